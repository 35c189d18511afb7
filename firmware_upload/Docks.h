#pragma once
#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QThread>
#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <type_traits>

#include "OneWireBus.h"

namespace romsmith {

// The port type every session asks for.
inline constexpr int OneWirePortType = 5;
// Ports tried when looking for the adapter.
inline constexpr int OneWireLastPort = 14;
// A busy port is retried for this long (scaled), then the operation fails.
inline constexpr int BusyRetryLimitMs = 5000;
// Pause between session tries of a switch read while the port is busy.
inline constexpr int SwitchBusyPauseMs = 50;
// The monitoring thread sleeps this long between passes.
inline constexpr int MonitorPassSleepMs = 15;
// The system numbers at most this many docks; the Docks array has room for 40.
inline constexpr int MaxDocks = 10;
inline constexpr int DockSlots = 40;

class TTarnThread;
class TDocks;

// The 1-Wire adapter port.
class TOneWire : public QObject {
    Q_OBJECT
public:
    explicit TOneWire(QObject* parent = nullptr);

    // Tries ports 1 to 14 for a session whose setup answers 1 or 2.
    bool FindNetwork();

    bool Quiet = false;  // no "not found" message
    bool Found() const { return found_; }
    int PortNum() const { return portNum_; }
    int PortType() const { return portType_; }

    // The adapter: made on first use (MakeOneWireBus), or the one given.
    // Null when the program has no adapter backend.
    OneWireBus* Bus();
    void SetBus(std::shared_ptr<OneWireBus> bus) { bus_ = std::move(bus); }

private:
    std::shared_ptr<OneWireBus> bus_;
    bool busMade_ = false;
    int portNum_ = 0;
    int portType_ = OneWirePortType;
    bool found_ = false;
};

// What the system, the controller and the docks share: reading a memory
// file, selecting a device, reading and writing a DS2406 switch, each in a
// session of its own on the adapter of `OneWire`.
class TOneWireUnit : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    TOneWire* OneWire = nullptr;

    // 1 with the file's text (at most 2048 bytes); 0 without OneWire; -1
    // when no session starts or the device does not answer; -2 to -5 as
    // the file operations fail (each with its message).
    int ReadMemoryFile(const QString& rom, const QByteArray& name, QByteArray& text, int extension);
    // Makes the device current in the running session: 1 when done.
    int SelectRom(const QString& rom);
    // Channel access: 1 with the flags; 0 without OneWire; -1 no session,
    // -2 device not there, -3 reply failed its CRC.
    int ReadSwitch(const QString& rom, bool resetLatches, ds2406::SwitchFlags& flags);
    // Sets PIO-A's flip-flop to not b (when setA) and PIO-B's to not a
    // (when setB): the argument order the dock system has always used.
    // 1 done; 0 without OneWire; -1 no session, selection or CRC failure;
    // -2 device not there; -3 device lost between read and write.
    int WriteSwitch(const QString& rom, bool setA, bool a, bool b, bool setB);

protected:
    // Runs `call` on the window thread: at once when already there, queued
    // from the monitoring thread (which never waits for it).
    void Post(std::function<void()> call);
    // A message box, shown on the window thread.
    void Say(const QString& text);
    // Raises an event with this unit as its sender. Handlers are set before
    // the monitoring thread starts and run on the window thread.
    template <typename... Args>
    void Raise(const std::function<void(QObject*, Args...)>& handler, std::type_identity_t<Args>... args) {
        if (!handler) return;
        Post([this, handler, args...] { handler(this, args...); });
    }

    // A session handle, retrying a busy port for at most BusyRetryLimitMs:
    // > 0 started, 0 still busy, < 0 no driver (or no adapter backend).
    int OpenSession(int busyPauseMs);

private:
    void SetupOnce();
    int WriteFlipFlops(const QString& rom, bool setA, bool a, bool b, bool setB);

    int session_ = 0;
    bool setupDone_ = false;
};

// One unit's configuration file ("TNSY", extension 0).
inline const QByteArray DockConfigName = "TNSY";

class MemIniText;

// The controller and the docks: units configured by the file in their
// memory device, driving up to four switches U1 to U4.
class TSwitchUnit : public TOneWireUnit {
    Q_OBJECT
public:
    using TOneWireUnit::TOneWireUnit;

    QString MemoryAddress() const { return memoryAddress_; }
    // Loads the configuration of the memory device at `address` (an empty
    // address clears U1 to U4).
    void SetMemoryAddress(const QString& address);

    QString U1Address, U2Address, U3Address, U4Address;
    QByteArray ConfigText;

protected:
    virtual void ApplyConfig(const MemIniText& config) = 0;

private:
    QString memoryAddress_;
};

// The controller: air inlet, valves and pump, line pressure and supply.
class TController : public TSwitchUnit {
    Q_OBJECT
public:
    explicit TController(QObject* parent = nullptr);

    bool AirInlet() const { return airInlet_; }
    void SetAirInlet(bool value);
    bool Pump() const { return pump_; }
    void SetPump(bool value);
    // One pass: line switch, then the outputs unless held.
    void MessagePump();

    // U1 MAIN, U2 GAS_1, U3 GAS_3, U4 GAS_5.
    QString Gas7Address, Gas9Address, Gas11Address, PumpAddress, PumpSpeedAddress, LineSwitchAddress;
    QString ControllerID;
    bool IrdaCapable = false;
    int GasCount = 0;
    std::atomic<bool> OutputsHeld{true};
    std::array<bool, 13> Valves{};  // 1..12; nothing changes them

    std::function<void(QObject* sender, bool high, bool low)> OnPressureChange;
    // Called on the monitoring thread; the system passes it on.
    std::function<void(QObject* sender)> OnPowerDown;

protected:
    void ApplyConfig(const MemIniText& config) override;

private:
    void ReadLineSwitch();
    void WriteOutputs();
    void WriteValvePair(int first, const QString& address);

    std::atomic<bool> airInlet_{false}, pump_{false};
    std::atomic<bool> airInletDirty_{true}, pumpDirty_{true};
    std::array<std::atomic<bool>, 13> valveDirty_;
    bool pressureHigh_ = false, pressureLow_ = false;
};

// One dock: its lamps and solenoid, its detect and charge inputs, and the
// sort button that gives it its position.
class TDocks : public TSwitchUnit {
    Q_OBJECT
public:
    using TSwitchUnit::TSwitchUnit;

    bool ProcessingLED() const { return processingLed_; }
    void SetProcessingLED(bool value);
    bool FaultLED() const { return faultLed_; }
    void SetFaultLED(bool value);
    bool ReadyLED() const { return readyLed_; }
    void SetReadyLED(bool value);
    bool Solinoid() const { return solenoid_; }
    void SetSolinoid(bool value);
    // One pass: the sort button until sorted, then inputs and outputs.
    void MessagePump();

    // U1 IN_PROCESS, U2 FAULT, U3 READY, U4 SORT.
    QString DockID, DockType;
    int Role = 0;
    std::atomic<int> Counter{0};
    std::atomic<int> Position{0};  // 0 until sorted
    std::atomic<bool> OutputsHeld{true};

    std::function<void(QObject* sender, int position, bool value)> OnDetectedChange;
    std::function<void(QObject* sender, int position, bool value)> OnChargingCharge;
    std::function<void(QObject* sender, int position, quint16 error)> OnError;
    std::function<void(QObject* sender, quint16 error)> OnThreadExecute;
    // Called on the monitoring thread when the sort button was pressed.
    std::function<void(TDocks* dock)> OnSortEvent;

protected:
    void ApplyConfig(const MemIniText& config) override;

private:
    void WatchSortButton();
    void LightSortLamp();
    void ReadInputs();
    void WriteOutputs();
    void RaiseError(int result);
    // Writes a switch whose marks were cleared; a failure sets them again.
    void WriteOutput(const QString& address, bool a, bool b, std::initializer_list<std::atomic<bool>*> marks);

    std::atomic<bool> processingLed_{false}, faultLed_{false}, readyLed_{false}, solenoid_{false};
    std::atomic<bool> processingDirty_{true}, faultDirty_{true}, readyDirty_{true}, solenoidDirty_{false};
    bool sortArmed_ = false, sortLampSet_ = false;
    bool detected_ = false, charging_ = false;
};

// The dock system: finds the controller and docks, numbers the docks by
// their sort buttons and monitors them on a thread of its own. Events of
// the monitoring thread reach their handlers on the window thread.
class TTarnSysConfig : public TOneWireUnit {
    Q_OBJECT
public:
    explicit TTarnSysConfig(QObject* parent = nullptr);
    ~TTarnSysConfig() override;

    void DetectSystem();
    void StartThread();
    // Ends the monitoring thread within a pass and frees it.
    void StopThread();
    bool MonitorStarted() const { return MonitorThread != nullptr; }
    // The number of memory devices listed, or -1.
    int FindMemoryDevices();
    bool SearchFamily(quint8 family, int session, QString& rom);
    // [Tarn] TP of the device's configuration: -1 for no address, 0 when
    // the file cannot be read, -2 when TP is missing or not an integer.
    int ReadDeviceRole(const QString& rom);
    void CreateDocks();
    // One monitoring pass: the controller, then every dock.
    void PumpAll();
    void DockSortEvent(TDocks* dock);

    std::function<void(QObject* sender, int position, bool value)> OnDetectedChange;
    std::function<void(QObject* sender, int position, bool value)> OnChargingCharge;
    std::function<void(QObject* sender, int position, quint16 error)> OnError;
    std::function<void(QObject* sender, int position)> OnDockSorted;
    std::function<void(QObject* sender)> OnAllDocksSorted;
    std::function<void(QObject* sender)> OnTarnPowerDown;
    std::function<void(QObject* sender, bool high, bool low)> OnPressureChange;
    std::function<void(QObject* sender, quint16 error)> OnThreadExecute;

    QStringList OtherDevices, SwitchDevices, MemoryDevices;
    bool ClearLists = false;
    int SortCounter = 1;
    std::array<TDocks*, DockSlots + 1> Docks{};  // 1..DockCount, in creation order
    QStringList DockAddresses;
    std::array<TDocks*, MaxDocks + 1> SortedDocks{};  // 1..DockCount, by position
    TController* Controller = nullptr;
    QString ControllerAddress;
    int DockCount = 0;

private:
    void FreeDocks();
    void ReleaseOutputs();
    QStringList& ListOf(quint8 family);

    TTarnThread* MonitorThread = nullptr;
    int docksGeneration_ = 0;  // counts the times the docks were made
};

// The monitoring thread: a pass, a short sleep, until asked to stop.
class TTarnThread : public QThread {
    Q_OBJECT
public:
    explicit TTarnThread(TTarnSysConfig* system) : system_(system) {}
    bool Finished() const { return finished_; }

protected:
    void run() override;

private:
    TTarnSysConfig* system_;
    std::atomic<bool> finished_{false};
};

}  // namespace romsmith
