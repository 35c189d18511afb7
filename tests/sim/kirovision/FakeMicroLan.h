#pragma once
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QString>
#include <atomic>

#include "OneWireBus.h"

namespace romsmith::sim {

// One file of a memory device image.
struct FakeFile {
    QByteArray name;  // 4 characters
    int extension = 0;
    QByteArray data;
};

// A page holding one packet: length, data, continuation pointer, CRC.
QByteArray MakePacketPage(int pageSize, const QByteArray& data, int nextPage);
// A device image in the file structure the dock system reads: the root
// directory from page 0, then each file's chain of pages.
QByteArray MakeFileImage(const MemoryLayout& layout, const QList<FakeFile>& files);

// A 1-Wire network in memory: memory devices (families 0x0A and 0x23)
// holding file images, and DS2406 switches that answer channel access and
// write status with their CRC. It can be told to be busy, to have no
// driver, to send bad CRCs and to lose devices. Safe to use from the
// monitoring thread and the test at once.
class FakeMicroLan : public OneWireBus {
public:
    RomCode AddMemory(quint8 family, const QByteArray& image);
    // A memory device whose only file is "TNSY" with this text.
    RomCode AddConfigMemory(quint8 family, const QByteArray& configText);
    RomCode AddSwitch();
    // The device leaves the network (or comes back).
    void SetPresent(const RomCode& rom, bool present);

    // A switch's sensed input levels (the sort button pressed is A 1, B 0).
    void SetLevels(const RomCode& rom, bool levelA, bool levelB);
    void SetSupply(const RomCode& rom, bool supply);
    // Every status byte written to the switch, in order.
    QList<quint8> StatusWrites(const RomCode& rom) const;
    int ChannelReads(const RomCode& rom) const;

    // Misbehaviour: the next `tries` session starts find the port busy
    // (-1: busy for good); no driver for the port type; the answer of setup;
    // replies of a switch carry a wrong CRC.
    void SetBusy(int tries);
    void SetNoDriver(bool noDriver);
    void SetSetupResult(int result);
    void SetBadCrc(const RomCode& rom, bool bad);

    // Sessions started and not ended yet, and every session start.
    int OpenSessions() const;
    int SessionStarts() const;
    int Transactions() const;

    int StartSession(int port, int portType) override;
    int Setup(int session) override;
    void Close(int session) override;
    void EndSession(int session) override;
    int FamilySearch(int session, quint8 family, QList<RomCode>& found) override;
    int SelectRom(int session, const RomCode& rom) override;
    int Access(int session) override;
    int ReadPage(int session, int page, QByteArray& bytes) override;
    QByteArray Transact(int session, const QByteArray& request, int replySize) override;

private:
    struct Device {
        RomCode rom{};
        bool present = true;
        QByteArray image;  // memory devices
        // Switches: flip-flops, sensed levels, activity latches, supply.
        bool flipFlopA = true, flipFlopB = true;
        bool levelA = false, levelB = false;
        bool latchA = false, latchB = false;
        bool supply = true;
        bool badCrc = false;
        QList<quint8> statusWrites;
        int channelReads = 0;
    };
    RomCode Add(Device device, quint8 family);
    Device* Find(const RomCode& rom);
    const Device* Find(const RomCode& rom) const;
    Device* Current(int session);
    QByteArray SwitchReply(Device& device, const QByteArray& request);

    mutable QMutex mutex_;
    QList<Device> devices_;
    QHash<int, RomCode> selected_;  // per open session
    QHash<int, bool> selectedValid_;
    int nextSession_ = 1;
    int nextSerial_ = 1;
    int busyTries_ = 0;
    bool noDriver_ = false;
    int setupResult_ = 1;
    int sessionStarts_ = 0;
    int transactions_ = 0;
};

// A controller and its docks on a fake network, as the dock system expects
// them: each unit's memory device holds its configuration, its switches
// are on the network too.
struct TarnNetwork {
    struct Controller {
        RomCode memory{}, main{}, pump{}, lineSwitch{}, gas1{};
    } controller;
    struct Dock {
        RomCode memory{}, inProcess{}, fault{}, ready{}, sort{};
        QString id;
        int role = 0;
    };
    QList<Dock> docks;
};
// Adds a controller (role 1; IRDA=1 unless told otherwise) and one dock per
// role given, with IDs "D1", "D2" ... and types "TYPE<role>".
TarnNetwork AddTarnNetwork(FakeMicroLan& lan, const QList<int>& dockRoles, bool irdaCapable = true);
QByteArray ControllerConfigText(const TarnNetwork::Controller& controller, bool irdaCapable);
QByteArray DockConfigText(const TarnNetwork::Dock& dock);

}  // namespace romsmith::sim
