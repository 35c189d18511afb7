#include "platform/Format.h"

#include "platform/RuntimeError.h"

#include <QLocale>
#include <QRegularExpression>
#include <algorithm>
#include <charconv>
#include <cmath>

namespace fenlor {

namespace {

// Significant digits a double carries faithfully: every decimal of this many
// digits reads back from its double unchanged.
constexpr int FaithfulDigits = 15;

// |value| as a plain decimal text of at most 15 significant digits (whole
// numbers beyond them as they are). A value scaled from whole raw units is
// that decimal, even when the scaling took more than one binary step:
// 333 / 10 / 20 is the double just below 1.665, and reads "1.665" here.
QString DecimalText(double value) {
    char buffer[400];
    const double magnitude = std::fabs(value);
    if (magnitude >= 1e15) {
        auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::fixed);
        return QString::fromLatin1(buffer, int(result.ptr - buffer));
    }
    auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific,
                                FaithfulDigits - 1);
    // Back from the rounded scientific form to a plain one.
    double rounded = 0;
    std::from_chars(buffer, result.ptr, rounded);
    result = std::to_chars(buffer, buffer + sizeof buffer, rounded, std::chars_format::fixed);
    return QString::fromLatin1(buffer, int(result.ptr - buffer));
}

// The digits of |value| rounded to `decimals` places, halves away from zero.
// The decimal value is rounded, not its binary neighbour, so 2.675 rounds as
// written (2.68), not as 2.67499...
QString RoundedDigits(double value, int decimals) {
    QString text = DecimalText(value);
    int dot = text.indexOf('.');
    QString whole = dot < 0 ? text : text.left(dot);
    QString fraction = dot < 0 ? QString() : text.mid(dot + 1);
    QString digits = whole + fraction.leftJustified(decimals + 1, '0').left(decimals + 1);
    const bool roundUp = digits.back() >= '5';
    digits.chop(1);
    if (roundUp) {
        int i = digits.size() - 1;
        while (i >= 0 && digits[i] == '9') digits[i--] = '0';
        if (i < 0)
            digits.prepend('1');
        else
            digits[i] = QChar(digits[i].unicode() + 1);
    }
    if (decimals > 0) digits.insert(digits.size() - decimals, '.');
    return digits;
}

}  // namespace

QString Format(double value, const QString& pattern) {
    // Find the numeric part of the picture: the run from the first to the last
    // "0", "#" or "." (literals before and after are copied unchanged).
    int first = -1, last = -1;
    for (int i = 0; i < pattern.size(); ++i) {
        QChar c = pattern[i];
        if (c == '0' || c == '#' || c == '.') {
            if (first < 0) first = i;
            last = i;
        }
    }
    if (first < 0) return pattern;
    const QString prefix = pattern.left(first);
    const QString suffix = pattern.mid(last + 1);
    const QString picture = pattern.mid(first, last - first + 1);

    int dot = picture.indexOf('.');
    QString intPicture = dot < 0 ? picture : picture.left(dot);
    QString fracPicture = dot < 0 ? QString() : picture.mid(dot + 1);
    // Table builders and dialog fills format tens of thousands of values:
    // plain scans, no pattern matching.
    const auto notDigitPlace = [](QChar c) { return c != u'0' && c != u'#'; };
    intPicture.removeIf(notDigitPlace);
    fracPicture.removeIf(notDigitPlace);

    const int decimals = fracPicture.size();
    QString rounded = RoundedDigits(value, decimals);
    QString intDigits = decimals > 0 ? rounded.left(rounded.indexOf('.')) : rounded;
    QString fracDigits = decimals > 0 ? rounded.mid(rounded.indexOf('.') + 1) : QString();

    // Integer part: leading zeros are significant only where the picture has "0".
    qsizetype zeros = 0;
    while (zeros < intDigits.size() && intDigits[zeros] == u'0') ++zeros;
    intDigits.remove(0, zeros);
    int minDigits = intPicture.size() - intPicture.indexOf('0');
    if (intPicture.indexOf('0') < 0) minDigits = 0;
    if (intDigits.size() < minDigits) intDigits = intDigits.rightJustified(minDigits, '0');

    // Fraction: trailing "#" places drop trailing zeros.
    int required = fracPicture.lastIndexOf('0') + 1;
    while (fracDigits.size() > required && fracDigits.endsWith('0')) fracDigits.chop(1);

    QString number = intDigits;
    if (dot >= 0 && (!fracDigits.isEmpty() || decimals == 0)) number += '.' + fracDigits;
    const bool zero = std::none_of(number.begin(), number.end(), [](QChar c) { return c >= u'1' && c <= u'9'; });
    const bool negative = value < 0 && !zero;
    return prefix + (negative ? "-" : "") + number + suffix;
}

QString Str(double value) {
    if (value == std::floor(value) && std::fabs(value) < 1e15) return Str(static_cast<qint64>(value));
    QString text = QString::number(value, 'g', 15);
    if (text.startsWith("0.")) text.remove(0, 1);
    else if (text.startsWith("-0.")) text.remove(1, 1);
    return value < 0 ? text : " " + text;
}

QString Str(qint64 value) {
    return value < 0 ? QString::number(value) : " " + QString::number(value);
}

double Val(const QString& text) {
    QString compact;
    for (QChar c : text)
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r') compact += c;
    static const QRegularExpression leading("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?");
    auto match = leading.match(compact);
    return match.hasMatch() ? match.captured(0).toDouble() : 0.0;
}

qint64 RoundHalfEven(double value) {
    // 2^63 is the first whole number a qint64 cannot hold; NaN fails both tests.
    constexpr double Limit = 9223372036854775808.0;
    const double whole = std::nearbyint(value);
    if (!(whole >= -Limit && whole < Limit)) throw RuntimeError(ErrorNumber::Overflow, QStringLiteral("Overflow"));
    return static_cast<qint64>(whole);
}

QColor BgrToColor(std::uint32_t bgr) {
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

QString FormatGeneralDate(const QDateTime& moment) {
    const QLocale english = QLocale::c();
    const QString date = english.toString(moment.date(), QStringLiteral("M/d/yyyy"));
    if (moment.time() == QTime(0, 0)) return date;
    return date + QLatin1Char(' ') + english.toString(moment.time(), QStringLiteral("h:mm:ss AP"));
}

}  // namespace fenlor
