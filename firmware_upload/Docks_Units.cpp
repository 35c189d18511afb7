// The controller's and the docks' configuration and monitoring passes.
#include "Docks.h"

#include "OneWireFiles.h"

namespace romsmith {

namespace {

// Sets an output's value, then marks it for the next pass to write: the
// monitoring thread must never see the mark before the value.
void SetOutput(std::atomic<bool>& value, std::atomic<bool>& dirty, bool newValue) {
    value.store(newValue);
    dirty.store(true);
}

}  // namespace

TController::TController(QObject* parent) : TSwitchUnit(parent) {
    // Every valve starts marked, so the first pass after the outputs are released writes every
    // configured pair.
    for (std::atomic<bool>& dirty : valveDirty_) dirty = true;
}

void TController::SetAirInlet(bool value) { SetOutput(airInlet_, airInletDirty_, value); }

void TController::SetPump(bool value) { SetOutput(pump_, pumpDirty_, value); }

void TSwitchUnit::SetMemoryAddress(const QString& address) {
    memoryAddress_ = address;
    // An empty address clears only U1 to U4; the other addresses and ConfigText keep what they
    // had.
    if (address.isEmpty()) {
        U1Address = U2Address = U3Address = U4Address = QString();
        return;
    }
    const int result = ReadMemoryFile(address, DockConfigName, ConfigText, 0);
    // The message carries ReadMemoryFile's code, e.g. "Error Reading File -1" when no session
    // started.
    if (result != 1) Say("Error Reading File " + QString::number(result));
    else ApplyConfig(MemIniText(ConfigText));
}

void TController::ApplyConfig(const MemIniText& config) {
    U1Address = config.ReadString("Controller", "MAIN", {});
    U2Address = config.ReadString("Controller", "GAS_1", {});
    U3Address = config.ReadString("Controller", "GAS_3", {});
    U4Address = config.ReadString("Controller", "GAS_5", {});
    Gas7Address = config.ReadString("Controller", "GAS_7", {});
    Gas9Address = config.ReadString("Controller", "GAS_9", {});
    Gas11Address = config.ReadString("Controller", "GAS_11", {});
    PumpAddress = config.ReadString("Controller", "PUMP", {});
    PumpSpeedAddress = config.ReadString("Controller", "PUMP_SPEED", {});
    LineSwitchAddress = config.ReadString("Controller", "SW_L", {});
    ControllerID = config.ReadString("Controller", "CONTROLLER_ID", "Error");
    GasCount = 0;
    GasCount = config.ReadInteger("Controller", "GAS_COUNT", 2);
    IrdaCapable = config.ReadInteger("Controller", "IRDA", 0) != 0;
}

void TController::MessagePump() {
    // Without a line switch the controller does nothing, and does not write its outputs either.
    if (LineSwitchAddress.isEmpty()) return;
    ReadLineSwitch();
    if (!OutputsHeld) WriteOutputs();
}

void TController::ReadLineSwitch() {
    ds2406::SwitchFlags flags;
    // Only a negative result skips the pass; the switch's latches are reset on each read.
    if (ReadSwitch(LineSwitchAddress, true, flags) < 0) return;
    // Called on every pass in which the supply reads off, directly on the calling thread.
    if (!flags.supply && OnPowerDown) OnPowerDown(this);
    // The levels are inverted: level B low means high pressure, level A low means low pressure.
    // Only a change is raised.
    const bool high = !flags.levelB;
    const bool low = !flags.levelA;
    if (high == pressureHigh_ && low == pressureLow_) return;
    pressureHigh_ = high;
    pressureLow_ = low;
    Raise(OnPressureChange, high, low);
}

void TController::WriteOutputs() {
    // Each mark is cleared before its write and set again on failure, so the next pass retries.
    // PIO-A's flip-flop becomes airInlet_ (not b) and PIO-B's stays on (not a, a being false).
    if (airInletDirty_.exchange(false) && WriteSwitch(U1Address, true, false, !airInlet_, true) < 0)
        airInletDirty_ = true;
    if (pumpDirty_.exchange(false) && WriteSwitch(PumpAddress, true, !pump_, !pump_, true) < 0) pumpDirty_ = true;
    const QString valveSwitches[] = {U2Address, U3Address, U4Address, Gas7Address, Gas9Address, Gas11Address};
    // Pair 0 is valves 1 and 2 on U2; pair 5 is valves 11 and 12 on Gas11Address.
    for (int pair = 0; pair < 6; ++pair) WriteValvePair(1 + 2 * pair, valveSwitches[pair]);
}

void TController::WriteValvePair(int first, const QString& address) {
    const bool firstDirty = valveDirty_[first].exchange(false);
    const bool secondDirty = valveDirty_[first + 1].exchange(false);
    // Both marks are cleared even when the pair has no address, so an unconfigured pair is
    // dropped. A failed write sets only the first mark again, which is enough for the next pass to
    // rewrite both valves.
    if (!(firstDirty || secondDirty) || address.isEmpty()) return;
    // PIO-A takes the second valve of the pair, PIO-B the first.
    if (WriteSwitch(address, true, !Valves[first], !Valves[first + 1], true) < 0) valveDirty_[first] = true;
}

void TDocks::SetProcessingLED(bool value) { SetOutput(processingLed_, processingDirty_, value); }

void TDocks::SetFaultLED(bool value) { SetOutput(faultLed_, faultDirty_, value); }

void TDocks::SetReadyLED(bool value) { SetOutput(readyLed_, readyDirty_, value); }

void TDocks::SetSolinoid(bool value) { SetOutput(solenoid_, solenoidDirty_, value); }

void TDocks::ApplyConfig(const MemIniText& config) {
    Role = config.ReadInteger("Tarn", "TP", 0);
    U1Address = config.ReadString("Dock", "IN_PROCESS", {});
    U2Address = config.ReadString("Dock", "FAULT", {});
    U3Address = config.ReadString("Dock", "READY", {});
    U4Address = config.ReadString("Dock", "SORT", {});
    DockID = config.ReadString("Dock", "ID", "Error");
    DockType = config.ReadString("Dock", "TYPE", "Error");
}

void TDocks::MessagePump() {
    ++Counter;
    if (Position == 0 && !U4Address.isEmpty()) WatchSortButton();
    // A dock sorted just now lights its lamp in the same pass.
    if (Position != 0 && !U4Address.isEmpty() && !sortLampSet_) LightSortLamp();
    // Inputs and outputs wait until the dock has a position and the system has released its
    // outputs.
    if (Position != 0 && !OutputsHeld) {
        ReadInputs();
        WriteOutputs();
    }
    Raise(OnThreadExecute, quint16(0));
}

// The code is sent as quint16, so -2 arrives as 65534 and -3 as 65533.
void TDocks::RaiseError(int result) { Raise(OnError, int(Position), quint16(result)); }

// The button counts once it is seen pressed on two passes in a row; until
// then the lamp's switch keeps both flip-flops set.
void TDocks::WatchSortButton() {
    constexpr int kAttempts = 6;
    ds2406::SwitchFlags flags;
    int result = -1;
    for (int attempt = 0; attempt < kAttempts && result < 0; ++attempt) result = ReadSwitch(U4Address, false, flags);
    if (result < 0) {
        RaiseError(result);
        return;
    }
    // Any successful reading clears the lamp mark, so the lamp is lit afresh once the dock gets
    // its position.
    sortLampSet_ = false;
    // Pressed means level A high and level B low. The first pressed reading arms the button; the
    // next pressed reading raises OnSortEvent and disarms it.
    if (flags.levelA && !flags.levelB) {
        if (sortArmed_) {
            sortArmed_ = false;
            if (OnSortEvent) OnSortEvent(this);
        } else {
            sortArmed_ = true;
        }
        return;
    }
    result = -1;
    // Not pressed: the lamp switch is written with both flip-flops on, in up to six tries, and a
    // failure is not raised.
    for (int attempt = 0; attempt < kAttempts && result < 0; ++attempt)
        result = WriteSwitch(U4Address, true, false, false, true);
}

void TDocks::LightSortLamp() {
    // With a false and b true, PIO-A's flip-flop goes off and PIO-B's on. A success is remembered,
    // so the lamp is written only once.
    const int result = WriteSwitch(U4Address, true, false, true, true);
    if (result < 0) RaiseError(result);
    else sortLampSet_ = true;
}

void TDocks::ReadInputs() {
    ds2406::SwitchFlags flags;
    if (!U3Address.isEmpty()) {
        // The READY switch is also the detect input: a failed read marks the READY output so it is
        // written again, and level B gives detection.
        const int result = ReadSwitch(U3Address, true, flags);
        if (result < 0) {
            readyDirty_ = true;
            RaiseError(result);
        } else if (flags.levelB != detected_) {
            detected_ = flags.levelB;
            Raise(OnDetectedChange, int(Position), detected_);
        }
    }
    if (!U2Address.isEmpty()) {
        // The FAULT switch likewise carries the charge input, read without resetting its latches.
        const int result = ReadSwitch(U2Address, false, flags);
        if (result < 0) {
            faultDirty_ = true;
            RaiseError(result);
        } else if (flags.levelB != charging_) {
            charging_ = flags.levelB;
            Raise(OnChargingCharge, int(Position), charging_);
        }
    }
}

// Each mark is cleared before its value is read, so a value the window sets
// meanwhile is written on the next pass.
void TDocks::WriteOutputs() {
    const bool processing = processingDirty_.exchange(false);
    const bool solenoid = solenoidDirty_.exchange(false);
    // U1 carries both: PIO-A's flip-flop becomes processingLed_ (not b) and PIO-B's becomes
    // solenoid_ (not a).
    if (processing || solenoid) WriteOutput(U1Address, !solenoid_, !processingLed_, {&processingDirty_, &solenoidDirty_});
    // With a false, PIO-B's flip-flop stays on; PIO-A's follows the fault lamp.
    if (faultDirty_.exchange(false)) WriteOutput(U2Address, false, !faultLed_, {&faultDirty_});
    if (readyDirty_.exchange(false)) WriteOutput(U3Address, false, !readyLed_, {&readyDirty_});
}

void TDocks::WriteOutput(const QString& address, bool a, bool b, std::initializer_list<std::atomic<bool>*> marks) {
    const int result = WriteSwitch(address, true, a, b, true);
    if (result >= 0) return;
    // Every mark given is set again, e.g. both processing and solenoid for U1.
    for (std::atomic<bool>* mark : marks) *mark = true;
    RaiseError(result);
}

}  // namespace romsmith
