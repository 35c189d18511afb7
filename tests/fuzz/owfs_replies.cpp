// The owserver adapter on any replies the server might give, path by path:
// the directory listing, the devices' ROM texts, memory pages and the
// switch's properties. Devices found are those listed with a ROM text of
// 16 hex digits; a page read is never empty; a switch transaction gives
// nothing or a reply of its size whose CRC holds, as the device's would.
#include <QByteArray>
#include <QList>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "RomsmithPromise.h"
#include "OwfsBus.h"

using namespace romsmith;

namespace {

// Replies from the input, one per request in order: a length byte (FFh: the
// server has no such path) and that many bytes. The listing comes first.
class PlayedServer : public OwServerAccess {
public:
    explicit PlayedServer(QByteArray bytes) : bytes_(std::move(bytes)) {}

    bool Start(const QString&) override { return true; }
    std::optional<QByteArray> Get(const QString&) override { return Next(); }
    bool Put(const QString&, const QByteArray&) override { return Next().has_value(); }
    bool Present(const QString&) override { return Next().has_value(); }

private:
    std::optional<QByteArray> Next() {
        if (at_ >= bytes_.size()) return std::nullopt;
        const int length = quint8(bytes_[at_++]);
        if (length == 0xFF) return std::nullopt;
        const QByteArray reply = bytes_.mid(at_, length);
        at_ += length;
        return reply;
    }

    QByteArray bytes_;
    qsizetype at_ = 0;
};

void CheckTransaction(OneWireBus& bus, int session, const QByteArray& request, int replySize) {
    const QByteArray reply = bus.Transact(session, request, replySize);
    Require(reply.isEmpty() || ds2406::ReplyChecks(request, reply, replySize),
            "a switch reply has its size and its CRC holds");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const quint8 mode = data[0];
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    // A ROM text as the server's r_address gives it.
    if (const std::optional<RomCode> rom = ParseRomText(QString::fromLatin1(bytes)))
        Require(RomText(*rom) == QString::fromLatin1(bytes).toUpper(), "a ROM text read is 16 hex digits");

    const auto bus = MakeOwfsBus(QStringLiteral("fuzz:4304"), std::make_shared<PlayedServer>(bytes));
    const int session = bus->StartSession(1, 0);
    Require(session > 0, "the server's port starts a session");
    if (bus->Setup(session) != 1) return 0;
    QList<RomCode> found;
    if (bus->FamilySearch(session, FamilyDS2406, found) != 1) return 0;
    Require(found.size() <= bytes.count(',') + 1, "no more devices than the listing names");
    for (const RomCode& rom : found) {
        if (bus->SelectRom(session, rom) != 1 || bus->Access(session) != 1) continue;
        QByteArray page;
        for (int p = 0; p < 2; ++p)
            if (bus->ReadPage(session, p, page) == 1) Require(!page.isEmpty(), "a page read holds bytes");
        CheckTransaction(*bus, session, ds2406::ChannelAccessRequest(mode & 1), ds2406::ChannelAccessReplySize);
        CheckTransaction(*bus, session, ds2406::WriteStatusRequest(mode), ds2406::WriteStatusReplySize);
    }
    bus->EndSession(session);
    return 0;
}
