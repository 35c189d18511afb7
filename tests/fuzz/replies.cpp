// Reply assembly and the page-reply decoder on any bytes, cut anywhere.
#include <QByteArray>
#include <QStringList>
#include <cstdint>
#include <cstdlib>

#include "VexaLink_Frame.h"
#include "VexaLink_KiroVisionLEL.h"

using namespace romsmith;

namespace {

// Feeds the bytes in chunks of step, draining every ready frame after each chunk, as a port would
// hand them over piece by piece.
void FeedFrames(TVexaType type, const QByteArray& bytes, int step) {
    FrameAssembler frames;
    QStringList trace;
    for (qsizetype at = 0; at < bytes.size(); at += step) {
        frames.Append(bytes.mid(at, step));
        QByteArray message;
        while (frames.FrameReady()) frames.Extract(type, message, trace);
        // After draining, at most one unfinished frame plus the newest chunk may remain; with step
        // 64 the buffer may hold MaxFrameBytes + 64 bytes.
        if (frames.Buffer().size() > MaxFrameBytes + step) abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    // Chunk size 1 to 64: a first byte of 200 gives 1 + 200 % 64 = 9.
    const int step = 1 + data[0] % 64;
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    FeedFrames(TVexaType::tpKiroPro, bytes, step);
    FeedFrames(TVexaType::tpDorrun, bytes, step);

    // A whole reply stays whole as more bytes come; a confirmed page needs a whole reply.
    bool whole = false;
    // Prefixes are checked in growing order, the empty one included, so whole carries the previous
    // prefix's completeness.
    for (qsizetype length = 0; length <= qMin<qsizetype>(bytes.size(), 64); ++length) {
        const QByteArray prefix = bytes.left(length);
        const bool complete = PageReplyComplete(prefix);
        if (whole && !complete) abort();
        whole = complete;
        const PageReplyResult result = DecodePageReply(prefix, 300);
        // A confirmed reply must be complete and echo the 300 passed in.
        if (result.kind == PageReplyKind::Confirmed && (!complete || result.echo != 300)) abort();
        // A wrong echo must still fit 16 bits.
        if (result.kind == PageReplyKind::WrongEcho && (result.echo < 0 || result.echo > 65535)) abort();
    }
    // Its result is ignored; it must only not crash.
    ProgFlashReplyComplete(bytes);
    return 0;
}
