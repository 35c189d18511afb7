// The Kiro Ultra's header reply and datalogger blocks as the serial line
// brings them, on any bytes: read off a real port (a pseudo-terminal), their
// sums checked, a header that checks decoded. A block or reply is the bytes
// the line brought, whole; what came after it is not kept for the next
// read; a block whose sum holds stops holding with any data bit flipped.
#include "FuzzInput.h"
#include "core/Global.h"
#include "families/vexaultra_kiroultra/KiroUltra_Codec.h"
#include "families/vexaultra_kiroultra/KiroUltra_Configure.h"
#include "families/vexaultra_kiroultra/KiroUltra_Link.h"
#include "platform/SerialPort.h"

using namespace fenlor;

namespace {

constexpr int kPort = 6;
constexpr int kHeaderReplyBytes = 96;  // the instrument's answer to "read header"

fuzz::InstrumentLine* line = nullptr;

// The bytes on the line and in the port's buffer, as when the reply has
// come by the time the program looks: the reads here never wait.
void Arrive(const QByteArray& bytes) {
    line->Send(bytes);
    fuzz::Require(fuzz::PumpUntil([&] { return CommPort->InBufferCount() >= bytes.size(); }),
                  "the bytes sent reach the port");
}

quint8 CheckBlock(const QByteArray& bytes, QByteArray& block) {
    Arrive(bytes);
    const quint8 result = KU_CheckDataloggerBlock(block);
    fuzz::Require(block == bytes.left(KUBlockSize), "a block is the bytes the line brought, whole");
    fuzz::Require(CommPort->InBufferCount() == 0, "nothing after a block is kept for the next read");
    return result;
}

void CheckHeader(const QByteArray& bytes) {
    Arrive(bytes);
    QByteArray reply;
    const quint8 result = KU_CheckHeaderReply(reply);
    fuzz::Require(reply == bytes.left(kHeaderReplyBytes), "a header reply is the bytes the line brought, whole");
    fuzz::Require(CommPort->InBufferCount() == 0, "nothing after a reply is kept for the next read");
    if (result != 1) return;
    const KUHeaderData header = KU_AssignHeaderData(reply);
    fuzz::Require(header.UnitID.size() == 32 && header.OffName.size() == 8, "a header's texts have their sizes");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::StartApplication();
    line = new fuzz::InstrumentLine(kPort);
    CommPort = new SerialPort;
    CommPort->SetCommPort(kPort);
    CommPort->SetSettings(QStringLiteral("1200,N,8,1"));
    CommPort->SetPortOpen(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input input(data, size);
    const quint8 mode = input.Byte();
    QByteArray bytes = input.Rest();
    // Never fewer bytes than a whole reply: a short one only waits out its time.
    const int needed = mode & 1 ? kHeaderReplyBytes : KUBlockSize;
    if (bytes.size() < needed) bytes = fuzz::RepeatedImage(bytes, 0, needed);
    if (mode & 1) {
        CheckHeader(bytes);
        return 0;
    }
    QByteArray block;
    if (CheckBlock(bytes, block) != 1) return 0;
    QByteArray flipped = bytes.left(KUBlockSize);
    const int bit = (mode >> 1) % (8 * KUBlockDataBytes);
    flipped[bit / 8] = char(flipped[bit / 8] ^ (1 << (bit % 8)));
    fuzz::Require(CheckBlock(flipped, block) != 1, "a block with a data bit flipped fails its sum");
    return 0;
}
