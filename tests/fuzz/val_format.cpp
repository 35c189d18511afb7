// Val, Format and the whole-number conversion: a flag byte (bit 0: the
// number is the first eight bytes as a double, else text for Val), the number,
// a line feed and the Format picture.
#include <cmath>
#include <cstring>

#include "FuzzInput.h"
#include "platform/AnsiText.h"
#include "platform/Format.h"
#include "platform/RuntimeError.h"

using namespace fenlor;

namespace {

// A whole number is the value rounded, or Overflow says it cannot be one.
void RequireWholeOrOverflow(double value) {
    try {
        const qint64 whole = RoundHalfEven(value);
        fuzz::Require(std::fabs(double(whole) - value) <= 0.5, "the whole number is the value rounded");
        Str(whole);
    } catch (const RuntimeError& error) {
        fuzz::Require(error.Number == ErrorNumber::Overflow, "a number too big raises Overflow");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input input(data, size);
    const bool rawDouble = input.Byte() & 1;
    const QByteArray rest = input.Rest();
    const qsizetype newline = rest.indexOf('\n');
    const QByteArray number = newline < 0 ? rest : rest.left(newline);
    const QString pattern = newline < 0 ? QString() : FromAnsi(rest.mid(newline + 1));
    double value = 0;
    if (rawDouble)
        std::memcpy(&value, number.leftJustified(sizeof value, '\0').constData(), sizeof value);
    else
        value = Val(FromAnsi(number));
    Format(value, pattern);
    Str(value);
    RequireWholeOrOverflow(value);
    return 0;
}
