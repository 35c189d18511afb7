// A checked block as a docked instrument sends it: head, sum, data, end byte.
#include "FuzzInput.h"
#include "link/Instrument_IO_Serial.h"

using namespace fenlor;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray block = fuzz::Input(data, size).Rest();
    // Both sums are taken before the length check, so each must accept a block of any length,
    // including an empty one.
    const quint16 carried = CarriedBlockSum(block);
    const quint16 computed = ComputedBlockSum(block);
    if (block.size() < CheckedBlockExtraBytes) {
        fuzz::Require(computed == 0, "a block too short for its frame sums to nothing");
        return 0;
    }
    // The carried sum is big-endian: the byte at index 4 is the high byte and the one at index 5
    // the low.
    fuzz::Require(carried == (quint8(block[4]) << 8 | quint8(block[5])), "the carried sum is bytes 5 and 6");
    // The data starts at index 6 and holds size minus CheckedBlockExtraBytes bytes, which leaves
    // the frame's trailing bytes out of the sum.
    fuzz::Require(computed == SerialBlockSum(block.mid(6, block.size() - CheckedBlockExtraBytes)),
                  "the computed sum is that of the data between the sum and the end byte");
    return 0;
}
