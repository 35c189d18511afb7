// The link's frame routines: byte stuffing, unstuffing and the checksum.
#include "FuzzInput.h"
#include "link/frmDownload.h"

using namespace fenlor;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes = fuzz::Input(data, size).Rest();
    const QString text = QString::fromLatin1(bytes);
    // The raw input as Latin-1 text goes through unstuffing, stuffing and the checksum only to see
    // that none of them crashes; their results are not checked.
    UnstuffHex(text);
    EncodeCHRs(text, true);
    qint32 sum = 0;
    CalculateChecksum(text, sum);
    const QString hex = fuzz::HexOf(bytes);
    // Hex digits of the input are stuffed with the flag off and then unstuffed, and must come back
    // unchanged.
    fuzz::Require(UnstuffHex(EncodeCHRs2(hex, false)) == hex, "unstuffing undoes the stuffing");
    const QString frame = EncodeCHRs2(hex, true);
    fuzz::Require(frame.startsWith("E6") && frame.endsWith("E7"), "a frame is wrapped in E6 ... E7");
    return 0;
}
