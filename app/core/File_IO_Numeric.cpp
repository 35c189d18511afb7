/*
 * Maps signed values to unsigned 16-bit words (the 16-bit overload forwards to the 32-bit one) and
 * rounds doubles into 16 bits.
 */
#include "core/File_IO_Numeric.h"

#include "platform/RuntimeError.h"

#include <cmath>

namespace fenlor {

qint32 IntToUnsigned16(qint16 value) {
    return LongToUnsigned16(value);
}

qint32 LongToUnsigned16(qint32 value) {
    return value < 0 ? value + 65536 : value;
}

qint16 RoundHalfUp(double value) {
    const double whole = std::floor(value);
    const double result = value - whole > 0.5 ? whole + 1 : whole;
    // The range test is negated so that NaN also raises Overflow.
    if (!(result >= -32768 && result <= 32767)) throw RuntimeError(ErrorNumber::Overflow, "Overflow");
    return static_cast<qint16>(result);
}

}  // namespace fenlor
