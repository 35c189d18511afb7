#pragma once
#include <QtGlobal>

namespace fenlor {

// The numeric helpers of File_IO that every family codec shares. Values are
// 32-bit so that 16-bit words read as 0..65535 and their signed forms both fit.

// A signed 16-bit value as the unsigned word an instrument stores:
// negative values get 65536 added (-1 -> 65535); the inverse of WordToSigned.
qint32 IntToUnsigned16(qint16 value);
qint32 LongToUnsigned16(qint32 value);

// Rounds to a whole number, but an exact half rounds DOWN (2.5 -> 2,
// -2.5 -> -3); only a fraction above one half goes up (2.51 -> 3). Displays
// and stored values were produced this way, so the name is kept though the
// rule is not the usual half-up. A result outside 16 bits raises Overflow.
qint16 RoundHalfUp(double value);

}  // namespace fenlor
