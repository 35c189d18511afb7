/*
 * Wraps the 1-Wire adapter and the device operations the dock system builds on. TOneWire finds the
 * adapter's port by trying each port for a session whose setup answers 1 or 2, and makes the bus
 * object on first use. Each TOneWireUnit operation then opens its own session on that port,
 * retrying while the port is busy, selects the device by its ROM text and ends the session before
 * it returns. Messages raised off the window thread are queued to it; on the window thread they
 * run at once.
 */
#include "Docks.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include "OneWireFiles.h"
#include "platform/Boxes.h"
#include "platform/Timing.h"

namespace romsmith {

namespace {

bool OnWindowThread() { return QThread::currentThread() == QCoreApplication::instance()->thread(); }

}  // namespace

TOneWire::TOneWire(QObject* parent) : QObject(parent) {}

OneWireBus* TOneWire::Bus() {
    // busMade_ keeps a null result of MakeOneWireBus from being asked for again; a bus given by
    // SetBus is used as it is.
    if (!bus_ && !busMade_) {
        busMade_ = true;
        bus_ = MakeOneWireBus();
    }
    return bus_.get();
}

bool TOneWire::FindNetwork() {
    portType_ = OneWirePortType;
    found_ = false;
    if (OneWireBus* bus = Bus()) {
        for (int port = 1; port <= OneWireLastPort; ++port) {
            const int session = bus->StartSession(port, portType_);
            if (session > 0) {
                // A session whose setup fails is ended and the next port is tried. On success the
                // session is closed and ended too, so only the port number is kept.
                const int setup = bus->Setup(session);
                if (setup == 1 || setup == 2) {
                    bus->Close(session);
                    bus->EndSession(session);
                    found_ = true;
                    portNum_ = port;
                    return true;
                }
                bus->EndSession(session);
            }
            ProcessMessages();
        }
    }
    if (!Quiet) MsgBox("OneWire Network Not Found!");
    return false;
}

void TOneWireUnit::Post(std::function<void()> call) {
    // From another thread the call is queued to this object's thread and runs later, after the
    // caller has moved on.
    if (QThread::currentThread() == thread()) call();
    else QMetaObject::invokeMethod(this, std::move(call), Qt::QueuedConnection);
}

void TOneWireUnit::Say(const QString& text) {
    if (OnWindowThread()) MsgBox(text);
    else QMetaObject::invokeMethod(QCoreApplication::instance(), [text] { MsgBox(text); }, Qt::QueuedConnection);
}

int TOneWireUnit::OpenSession(int busyPauseMs) {
    OneWireBus* bus = OneWire->Bus();
    if (!bus) return -1;
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        const int session = bus->StartSession(OneWire->PortNum(), OneWire->PortType());
        // Any nonzero handle ends the loop, negatives included, so a missing driver is reported at
        // once while 0 (busy) is retried.
        if (session != 0) return session;
        // An interruption request lets StopThread end a monitoring pass that is stuck on a busy
        // port without waiting out the limit.
        if (clock.elapsed() >= ScaledMs(BusyRetryLimitMs) || QThread::currentThread()->isInterruptionRequested())
            return 0;
        // The window keeps working while a read on its thread waits.
        if (OnWindowThread()) ProcessMessages();
        QThread::msleep(busyPauseMs > 0 ? ScaledMs(busyPauseMs) : 1);
    }
}

void TOneWireUnit::SetupOnce() {
    // Setup is asked on each session until it once answers 1 or 2; after that no session of this
    // unit runs it again.
    if (setupDone_) return;
    const int setup = OneWire->Bus()->Setup(session_);
    if (setup == 1 || setup == 2) setupDone_ = true;
    else Say("Failed Setup");
}

int TOneWireUnit::SelectRom(const QString& rom) {
    const std::optional<RomCode> code = ParseRomText(rom);
    if (!code || !OneWire || !OneWire->Bus()) return 0;
    return OneWire->Bus()->SelectRom(session_, *code);
}

int TOneWireUnit::ReadMemoryFile(const QString& rom, const QByteArray& name, QByteArray& text, int extension) {
    if (!OneWire) {
        Say("OneWire Not Set!");
        return 0;
    }
    session_ = OpenSession(0);
    if (session_ <= 0) return -1;
    OneWireBus* bus = OneWire->Bus();
    SetupOnce();
    int result = -1;
    if (SelectRom(rom) == 1) {
        // SelectRom answered 1, so the ROM text parsed; its first byte chooses the memory layout
        // that the file reader uses.
        const MemoryLayout layout = MemoryLayoutOf(ParseRomText(rom)->at(0));
        const auto readPage = [&](int page, QByteArray& bytes) { return bus->ReadPage(session_, page, bytes) == 1; };
        QByteArray data;
        result = onewirefs::ReadFile(layout, readPage, name, extension, data);
        switch (result) {
        case onewirefs::ReadDone: text = data; break;
        case onewirefs::CannotChangeDirectory: Say("Cannot change to the current directory!"); break;
        case onewirefs::NotFound:
            Say("Cannot find file in the current directory! " + QString::number(onewirefs::NoMoreEntries));
            break;
        case onewirefs::CannotOpen: Say("Cannot open file!"); break;
        default: Say("Cannot read file!"); break;
        }
    }
    // Every path past a started session ends it here, whatever the file result.
    bus->EndSession(session_);
    return result;
}

int TOneWireUnit::ReadSwitch(const QString& rom, bool resetLatches, ds2406::SwitchFlags& flags) {
    if (!OneWire) {
        Say("OneWire Not Set!");
        return 0;
    }
    session_ = OpenSession(SwitchBusyPauseMs);
    if (session_ <= 0) return -1;
    OneWireBus* bus = OneWire->Bus();
    SetupOnce();
    // Its result is not checked; an absent device shows up as the -2 from Access below.
    SelectRom(rom);
    int result = -2;
    if (bus->Access(session_) == 1) {
        const QByteArray request = ds2406::ChannelAccessRequest(resetLatches);
        const QByteArray reply = bus->Transact(session_, request, ds2406::ChannelAccessReplySize);
        result = -3;
        if (ds2406::ReplyChecks(request, reply, ds2406::ChannelAccessReplySize)) {
            flags = ds2406::DecodeChannelInfo(quint8(reply[0]));
            result = 1;
        }
    }
    bus->EndSession(session_);
    return result;
}

int TOneWireUnit::WriteSwitch(const QString& rom, bool setA, bool a, bool b, bool setB) {
    if (!OneWire) {
        Say("OneWire Not Set!");
        return 0;
    }
    session_ = OpenSession(0);
    if (session_ <= 0) return -1;
    const int result = WriteFlipFlops(rom, setA, a, b, setB);
    OneWire->Bus()->EndSession(session_);
    return result;
}

int TOneWireUnit::WriteFlipFlops(const QString& rom, bool setA, bool a, bool b, bool setB) {
    OneWireBus* bus = OneWire->Bus();
    if (SelectRom(rom) != 1) return -1;
    if (bus->Access(session_) != 1) return -2;
    bool flipFlopA = false, flipFlopB = false;
    // When both flip-flops are set nothing needs keeping, so the read is skipped and both come
    // from the arguments.
    if (!(setA && setB)) {
        // Keep the flip-flop that is not being set.
        const QByteArray request = ds2406::ChannelAccessRequest(false);
        const QByteArray reply = bus->Transact(session_, request, ds2406::ChannelAccessReplySize);
        if (!ds2406::ReplyChecks(request, reply, ds2406::ChannelAccessReplySize)) return -1;
        if (bus->Access(session_) != 1) return -3;
        // PIO-A's flip-flop is taken from bit 0 of the reply's first byte, PIO-B's from bit 1.
        flipFlopA = quint8(reply[0]) & 0x01;
        flipFlopB = quint8(reply[0]) & 0x02;
    }
    // Example: setA with b true and setB false leaves flip-flop A false and B as it was read.
    if (setA) flipFlopA = !b;
    if (setB) flipFlopB = !a;
    const QByteArray request = ds2406::WriteStatusRequest(ds2406::StatusByte(flipFlopA, flipFlopB));
    const QByteArray reply = bus->Transact(session_, request, ds2406::WriteStatusReplySize);
    return ds2406::ReplyChecks(request, reply, ds2406::WriteStatusReplySize) ? 1 : -1;
}

}  // namespace romsmith
