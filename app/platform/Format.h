#pragma once
#include <QColor>
#include <QDateTime>
#include <QString>
#include <cstdint>

namespace fenlor {

// Formats a number with a picture such as " ##0 ", "00000" or "0.00":
// "0" is a digit always written, "#" a digit written only when significant,
// "." places the decimal point; every other character is copied unchanged.
// Exact halves round away from zero (2.5 -> "3"), as the stored files expect.
QString Format(double value, const QString& pattern);

// Plain number-to-text: a value that is not negative carries one leading blank.
QString Str(double value);
QString Str(qint64 value);
inline QString Str(int value) { return Str(static_cast<qint64>(value)); }

// The leading number of a text, blanks ignored; a text without one gives 0.
// A number beyond the range of a double ("1e999") reads as an infinity of
// its sign, which every whole-number conversion then refuses.
double Val(const QString& text);

// Rounds an exact half to the even neighbour, as the program's whole-number
// conversions do (12.5 -> 12, 13.5 -> 14). A value whose whole number does
// not fit 64 bits, an infinity or not-a-number raises RuntimeError 6
// (Overflow), so the caller's handler refuses the input it came from.
qint64 RoundHalfEven(double value);

// A date and time in the one general form of the program's windows, files and
// reports, whatever the machine's locale: "3/5/2005 1:02:03 PM". Midnight
// shows the date alone ("3/5/2005").
QString FormatGeneralDate(const QDateTime& moment);

// Colours are written as &HBBGGRR values: 255 is red, &H8000 green, &HFF0000 blue.
QColor BgrToColor(std::uint32_t bgr);

}  // namespace fenlor
