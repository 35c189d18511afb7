// The dock system: detection, the docks' sort order and the monitoring thread.
#include "Docks.h"

#include "OneWireFiles.h"
#include "platform/Timing.h"

namespace romsmith {

TTarnSysConfig::TTarnSysConfig(QObject* parent) : TOneWireUnit(parent), Controller(new TController(this)) {
    // The controller's power-down reaches the window as the system's.
    Controller->OnPowerDown = [this](QObject*) {
        if (!OnTarnPowerDown) return;
        QMetaObject::invokeMethod(
            this, [this] { OnTarnPowerDown(this); }, Qt::QueuedConnection);
    };
}

TTarnSysConfig::~TTarnSysConfig() { StopThread(); }

void TTarnSysConfig::DetectSystem() {
    // The monitoring thread numbers the docks: it stops before the count
    // starts again, or a sort it is finishing would carry on the old count.
    StopThread();
    SortCounter = 1;
    if (!OneWire || !OneWire->FindNetwork()) return;
    if (FindMemoryDevices() > 0) {
        DockAddresses.clear();
        for (const QString& rom : std::as_const(MemoryDevices)) {
            const int role = ReadDeviceRole(rom);
            if (role == 1) ControllerAddress = rom;
            else if (role > 1) DockAddresses << rom;
        }
        Controller->OneWire = OneWire;
        Controller->SetMemoryAddress(ControllerAddress);
        Controller->OnPressureChange = OnPressureChange;
    }
    CreateDocks();
}

int TTarnSysConfig::FindMemoryDevices() {
    ClearLists = true;
    OneWireBus* bus = OneWire->Bus();
    const int session = OpenSession(0);
    if (session < 0) {
        Say("The Port Type does not have a driver!");
        return -1;
    }
    if (session == 0) return -1;
    if (bus->Setup(session) != 1) {
        bus->EndSession(session);
        Say("Failed to setup MicroLan!");
        return -1;
    }
    QString rom;
    const bool anyDS1995 = SearchFamily(FamilyDS1995, session, rom);
    ClearLists = false;
    const bool anyDS2433 = SearchFamily(FamilyDS2433, session, rom);
    bus->EndSession(session);
    if (!anyDS1995 && !anyDS2433) Say("Could not find any memory device, DS2433/DS1995, on the MicroLan!");
    return MemoryDevices.isEmpty() ? -1 : int(MemoryDevices.size());
}

QStringList& TTarnSysConfig::ListOf(quint8 family) {
    if (family == FamilyDS1995 || family == FamilyDS2433) return MemoryDevices;
    if (family == FamilyDS2406) return SwitchDevices;
    return OtherDevices;
}

bool TTarnSysConfig::SearchFamily(quint8 family, int session, QString& rom) {
    QStringList& list = ListOf(family);
    if (ClearLists) list.clear();
    QList<RomCode> found;
    if (OneWire->Bus()->FamilySearch(session, family, found) != 1) return false;
    bool any = false;
    for (const RomCode& code : std::as_const(found)) {
        // The search runs on past the family asked for.
        if ((code[0] & 0x7F) != (family & 0x7F)) continue;
        any = true;
        rom = RomText(code);
        if (&list != &OtherDevices || ClearLists) list << rom;
    }
    return any;
}

int TTarnSysConfig::ReadDeviceRole(const QString& rom) {
    if (rom.isEmpty()) return -1;
    QByteArray text;
    if (ReadMemoryFile(rom, DockConfigName, text, 0) != 1) return 0;
    return MemIniText(text).ReadInteger("Tarn", "TP", -2);
}

void TTarnSysConfig::FreeDocks() {
    // The monitoring thread works on the docks: it goes first.
    StopThread();
    SortedDocks.fill(nullptr);
    for (; DockCount > 0; --DockCount) {
        delete Docks[DockCount];
        Docks[DockCount] = nullptr;
    }
}

void TTarnSysConfig::CreateDocks() {
    FreeDocks();
    ++docksGeneration_;
    for (qsizetype i = 0; i < DockAddresses.size(); ++i) {
        if (DockCount == MaxDocks) {
            // No room to number this dock: say so with the position it would have had.
            Raise(OnError, int(i + 1), quint16(65535));
            continue;
        }
        auto* dock = new TDocks(this);
        Docks[++DockCount] = dock;
        dock->OneWire = OneWire;
        dock->SetMemoryAddress(DockAddresses[i]);
        dock->OnDetectedChange = OnDetectedChange;
        dock->OnChargingCharge = OnChargingCharge;
        dock->OnError = OnError;
        dock->OnSortEvent = [this](TDocks* sorted) { DockSortEvent(sorted); };
    }
}

void TTarnSysConfig::PumpAll() {
    Controller->MessagePump();
    for (int i = 1; i <= DockCount; ++i) Docks[i]->MessagePump();
    Raise(OnThreadExecute, quint16(10));
}

void TTarnSysConfig::DockSortEvent(TDocks* dock) {
    const int position = SortCounter;
    dock->Position = position;
    SortedDocks[position] = dock;
    // News that arrives after the docks were made anew is about docks that are gone.
    const int generation = docksGeneration_;
    if (OnDockSorted)
        Post([this, dock, position, generation] {
            if (generation == docksGeneration_) OnDockSorted(dock, position);
        });
    // The outputs stay held until the window has taken the news (it may ask
    // the user first); the monitoring thread does not wait for it.
    if (position == DockCount)
        QMetaObject::invokeMethod(
            this,
            [this, generation] {
                if (generation != docksGeneration_) return;
                if (OnAllDocksSorted) OnAllDocksSorted(this);
                ReleaseOutputs();
            },
            Qt::QueuedConnection);
    ++SortCounter;
}

void TTarnSysConfig::ReleaseOutputs() {
    Controller->OutputsHeld = false;
    for (int i = 1; i <= DockCount; ++i)
        if (SortedDocks[i]) SortedDocks[i]->OutputsHeld = false;
}

void TTarnSysConfig::StartThread() {
    if (MonitorThread) return;
    MonitorThread = new TTarnThread(this);
    MonitorThread->start();
}

void TTarnSysConfig::StopThread() {
    if (!MonitorThread) return;
    MonitorThread->requestInterruption();
    MonitorThread->wait();
    delete MonitorThread;
    MonitorThread = nullptr;
}

void TTarnThread::run() {
    while (!isInterruptionRequested()) {
        system_->PumpAll();
        msleep(MonitorPassSleepMs);
    }
    finished_ = true;
}

}  // namespace romsmith
