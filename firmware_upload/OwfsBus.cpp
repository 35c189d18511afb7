/*
 * Implements OneWireBus over an owserver, with every server call going through an OwServerAccess,
 * the OWFS C library by default. A session only records which device path SelectRom made current,
 * and ReadPage and Transact act on that path. The two DS2406 transactions are emulated by reading
 * and writing the switch's properties. The code then builds the reply bytes, CRC included, that
 * the device itself would return, so callers' ReplyChecks still hold. The server address comes
 * from the registry.
 */
#include "OwfsBus.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QStringList>
#include <cstdlib>
#include <owcapi.h>

#include "platform/RegistryFile.h"

namespace romsmith {

namespace {

constexpr int ServerPort = 1;

// The library serves one server per process: the one it was started on
// last, started again when another is asked for.
class OwfsLibrary : public OwServerAccess {
public:
    bool Start(const QString& server) override {
        // These statics are shared by every instance: the library holds one server per process,
        // and the mutex makes restarts one at a time.
        static QMutex mutex;
        static QString started;
        QMutexLocker lock(&mutex);
        if (!started.isEmpty() && started == server) return true;
        // Switching servers first finishes the old one. Clearing `started` means a failed init
        // leaves no server recorded, so the next call tries again.
        if (!started.isEmpty()) OW_finish();
        started.clear();
        if (OW_init(server.toUtf8().constData()) < 0) return false;
        started = server;
        return true;
    }

    std::optional<QByteArray> Get(const QString& path) override {
        char* buffer = nullptr;
        size_t length = 0;
        const ssize_t result = OW_get(path.toUtf8().constData(), &buffer, &length);
        // std::free on null does nothing, so the buffer is released whether or not one came back.
        if (result < 0 || !buffer) {
            std::free(buffer);
            return std::nullopt;
        }
        // The bytes are copied into the QByteArray before the C buffer is released.
        QByteArray bytes(buffer, qsizetype(length));
        std::free(buffer);
        return bytes;
    }

    bool Put(const QString& path, const QByteArray& value) override {
        return OW_put(path.toUtf8().constData(), value.constData(), size_t(value.size())) >= 0;
    }

    // Only a zero result from OW_present counts as present.
    bool Present(const QString& path) override { return OW_present(path.toUtf8().constData()) == 0; }
};

// "0,1" -> the two flags of a two-channel property.
std::optional<std::pair<bool, bool>> Pair(const std::optional<QByteArray>& text) {
    if (!text) return std::nullopt;
    const QList<QByteArray> parts = text->trimmed().split(',');
    if (parts.size() != 2) return std::nullopt;
    // Any part other than "1", including blanks or other text, reads as false.
    return std::make_pair(parts[0].trimmed() == "1", parts[1].trimmed() == "1");
}

QString DevicePath(const RomCode& rom) {
    // Builds "/" + family + "." + bytes 1-6 in order, upper-cased, without the CRC byte. Example:
    // {0x12, 0x01, ..., 0x06, 0xAB} gives "/12.010203040506".
    QString path = QString("/%1.").arg(rom[0], 2, 16, QChar('0'));
    for (int i = 1; i <= 6; ++i) path += QString("%1").arg(rom[i], 2, 16, QChar('0'));
    return path.toUpper();
}

class OwfsBus : public OneWireBus {
public:
    OwfsBus(QString server, std::shared_ptr<OwServerAccess> access) : server_(std::move(server)), access_(std::move(access)) {}

    int StartSession(int port, int) override {
        // Only port 1 gets a session, and portType is ignored. Any other port, or a server that
        // will not start, gives -1, the no-driver result.
        if (port != ServerPort || !access_->Start(server_)) return -1;
        QMutexLocker lock(&mutex_);
        // Sessions are numbered upward from 1, each starting with no current device.
        const int session = nextSession_++;
        current_.insert(session, QString());
        return session;
    }
    // The server counts as ready when its root listing can be read.
    int Setup(int) override { return access_->Get("/").has_value() ? 1 : 0; }
    void Close(int) override {}
    void EndSession(int session) override {
        QMutexLocker lock(&mutex_);
        current_.remove(session);
    }

    // The family is ignored: every device the server lists is returned.
    int FamilySearch(int, quint8, QList<RomCode>& found) override {
        found.clear();
        const std::optional<QByteArray> listing = access_->Get("/");
        if (!listing) return -1;
        for (QByteArray entry : listing->split(',')) {
            entry = entry.trimmed();
            // Listing entries may end in '/', which is dropped before the name is checked.
            if (entry.endsWith('/')) entry.chop(1);
            // Devices are "FF.SSSSSSSSSSSS"; the rest are the server's own folders.
            if (entry.size() != 15 || entry[2] != '.') continue;
            // The ROM code is taken from r_address, because the directory name lacks the CRC byte.
            const std::optional<QByteArray> text = access_->Get("/" + QString::fromLatin1(entry) + "/r_address");
            // Entries whose address is missing or malformed are skipped silently.
            if (const std::optional<RomCode> rom = text ? ParseRomText(QString::fromLatin1(text->trimmed())) : std::nullopt)
                found << *rom;
        }
        return 1;
    }

    int SelectRom(int session, const RomCode& rom) override {
        const QString path = DevicePath(rom);
        // The server is asked before the lock is taken, so the mutex is held only for the map
        // update.
        const bool there = access_->Present(path);
        QMutexLocker lock(&mutex_);
        // A failed selection clears the current path, so Access, ReadPage and Transact fail until
        // a device answers.
        current_[session] = there ? path : QString();
        return there ? 1 : 0;
    }

    int Access(int session) override {
        const QString path = Current(session);
        // Presence is checked again on every call, not remembered from SelectRom.
        return !path.isEmpty() && access_->Present(path) ? 1 : 0;
    }

    int ReadPage(int session, int page, QByteArray& bytes) override {
        const QString path = Current(session);
        if (path.isEmpty()) return 0;
        const std::optional<QByteArray> data = access_->Get(path + QString("/pages/page.%1").arg(page));
        // An empty reply counts as unread, the same as a missing path.
        if (!data || data->isEmpty()) return 0;
        bytes = *data;
        return 1;
    }

    QByteArray Transact(int session, const QByteArray& request, int replySize) override {
        const QString path = Current(session);
        if (path.isEmpty()) return {};
        QByteArray reply;
        // Requests are recognized by size and first byte: 3 bytes starting 0xF5, or 4 bytes
        // starting 0x55. Anything else gets an empty reply.
        if (request.size() == 3 && quint8(request[0]) == ds2406::ChannelAccess) reply = ChannelAccess(path, request);
        else if (request.size() == 4 && quint8(request[0]) == ds2406::WriteStatus) reply = WriteStatus(path, request);
        // A reply is dropped unless it has the size the caller expects, so a wrong replySize reads
        // as no answer.
        return reply.size() == replySize ? reply : QByteArray();
    }

private:
    QString Current(int session) {
        QMutexLocker lock(&mutex_);
        return current_.value(session);
    }

    // The channel info byte from the switch's properties, then the latches
    // reset when the control byte asks for it.
    QByteArray ChannelAccess(const QString& path, const QByteArray& request) {
        // The "/uncached" prefix makes the server read the device rather than serve cached values.
        const QString fresh = "/uncached" + path;
        const auto sensed = Pair(access_->Get(fresh + "/sensed.ALL"));
        const auto latch = Pair(access_->Get(fresh + "/latch.ALL"));
        const auto flipFlop = Pair(access_->Get(fresh + "/flipflop.ALL"));
        const std::optional<QByteArray> power = access_->Get(fresh + "/power");
        if (!sensed || !latch || !flipFlop || !power) return {};
        // Bits are placed where DecodeChannelInfo reads them: flip-flops in bits 0-1, sensed
        // levels in bits 2-3, latches in bits 4-5 and power in bit 7. Bit 6 stays 0.
        const quint8 info = quint8(flipFlop->first) | quint8(flipFlop->second) << 1 | quint8(sensed->first) << 2 |
                            quint8(sensed->second) << 3 | quint8(latch->first) << 4 | quint8(latch->second) << 5 |
                            quint8(power->trimmed() == "1") << 7;
        // Latches are reset only after they are read, so the reply reports them as they were. A
        // failed reset gives no reply at all.
        if (quint8(request[1]) == ds2406::ChannelControlResetLatches && !access_->Put(path + "/latch.BYTE", "0")) return {};
        QByteArray reply;
        reply += char(info);
        reply += char(sensed->first ? 0xFF : 0x00);  // one sample of channel A
        // The CRC covers the request and the made-up reply, just as the device's would.
        return reply + InvertedCrc16(request + reply);
    }

    // PIO on means the output transistor conducts: its flip-flop is 0.
    QByteArray WriteStatus(const QString& path, const QByteArray& request) {
        const quint8 status = quint8(request[3]);
        // Status bit 5 drives PIO A and bit 6 drives PIO B, with a set bit writing "0".
        // StatusByte(true, false) = 0x3F therefore writes "0,1".
        const QByteArray pio = QByteArray(status & 0x20 ? "0" : "1") + "," + (status & 0x40 ? "0" : "1");
        if (!access_->Put(path + "/PIO.ALL", pio)) return {};
        // The reply is the CRC of the request alone: two bytes, matching WriteStatusReplySize.
        return InvertedCrc16(request);
    }

    QString server_;
    std::shared_ptr<OwServerAccess> access_;
    // Guards current_ and nextSession_, which calls may reach from different threads.
    QMutex mutex_;
    QHash<int, QString> current_;
    int nextSession_ = 1;
};

}  // namespace

QString OwServerAddress() {
    const QString server = RegistryReadString(HKeyLocalMachine, "Software\\Romsmith\\OneWire", "OwServer");
    // A missing or empty registry value falls back to the local default server.
    return server.isEmpty() ? QStringLiteral("localhost:4304") : server;
}

std::shared_ptr<OneWireBus> MakeOwfsBus(const QString& server) { return MakeOwfsBus(server, std::make_shared<OwfsLibrary>()); }

std::shared_ptr<OneWireBus> MakeOwfsBus(const QString& server, std::shared_ptr<OwServerAccess> access) {
    return std::make_shared<OwfsBus>(server, std::move(access));
}

}  // namespace romsmith
