// The DS2406 reply check on any request and reply: a reply followed by its
// own CRC always passes, a single flipped bit never does, and the channel
// info byte decodes to its bits.
#include <QByteArray>
#include <cstdint>
#include <cstdlib>

#include "OneWireBus.h"

using namespace romsmith;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const quint8 mode = data[0];
    const bool channelAccess = mode & 1;
    const QByteArray request =
        channelAccess ? ds2406::ChannelAccessRequest(mode & 2) : ds2406::WriteStatusRequest(data[1]);
    const int replySize = channelAccess ? ds2406::ChannelAccessReplySize : ds2406::WriteStatusReplySize;
    const QByteArray reply(reinterpret_cast<const char*>(data + 2), qsizetype(size - 2));

    const bool checks = ds2406::ReplyChecks(request, reply, replySize);
    if (checks && reply.size() != replySize) abort();

    const QByteArray body = reply.left(replySize - 2).leftJustified(replySize - 2, '\0');
    const QByteArray mended = body + InvertedCrc16(request + body);
    if (!ds2406::ReplyChecks(request, mended, replySize)) abort();
    const int bit = int(mode >> 2) % (replySize * 8);
    QByteArray flipped = mended;
    flipped[bit / 8] = char(flipped[bit / 8] ^ (1 << (bit % 8)));
    if (ds2406::ReplyChecks(request, flipped, replySize)) abort();

    const quint8 info = quint8(mended[0]);
    const ds2406::SwitchFlags flags = ds2406::DecodeChannelInfo(info);
    if (flags.supply != bool(info & 0x80) || flags.levelA != bool(info & 0x04) ||
        flags.notFlipFlopA == bool(info & 0x01) || flags.notFlipFlopB == bool(info & 0x02))
        abort();
    return 0;
}
