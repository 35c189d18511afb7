/*
 * Writes and reads the key=value lines of the settings files. A value that cannot stand on its
 * line goes under a key ending in the mark, its UTF-8 bytes percent-encoded. ParseSettingLine
 * decodes such a key back under its plain name.
 */
#include "desktop/SettingLine.h"

#include <QByteArray>

namespace desktop {

namespace {

const QChar EncodedMark = QLatin1Char('*');

QString PercentEncoded(const QString& value) {
    static const char hex[] = "0123456789ABCDEF";
    QString encoded;
    for (const char c : value.toUtf8()) {
        const auto byte = static_cast<unsigned char>(c);
        // Printable ASCII other than the blank and '%' stays as it is. Every byte of a multi-byte
        // UTF-8 character lies above 0x7F and is encoded, and a LF becomes "%0A".
        if (byte > ' ' && byte < 0x7F && byte != '%') {
            encoded += QLatin1Char(c);
        } else {
            encoded += QLatin1Char('%');
            encoded += QLatin1Char(hex[byte >> 4]);
            encoded += QLatin1Char(hex[byte & 0x0F]);
        }
    }
    return encoded;
}

QString PercentDecoded(QStringView encoded) {
    return QString::fromUtf8(QByteArray::fromPercentEncoding(encoded.toUtf8()));
}

}  // namespace

bool HoldsNoLineBreak(const QString& value) {
    return !value.contains(QLatin1Char('\r')) && !value.contains(QLatin1Char('\n'));
}

QString SettingLine(const QString& key, const QString& value,
                    const std::function<bool(const QString& value)>& keptAsItIs) {
    if (HoldsNoLineBreak(value) && (!keptAsItIs || keptAsItIs(value))) return key + QLatin1Char('=') + value;
    return key + EncodedMark + QLatin1Char('=') + PercentEncoded(value);
}

std::optional<SettingText> ParseSettingLine(QStringView line, bool trimmed) {
    const qsizetype equals = line.indexOf(QLatin1Char('='));
    if (equals < 0) return std::nullopt;
    QStringView key = line.left(equals);
    QStringView value = line.mid(equals + 1);
    // Trimming comes before the test for the mark, so "key* = v" still decodes.
    if (trimmed) {
        key = key.trimmed();
        value = value.trimmed();
    }
    if (key.endsWith(EncodedMark)) return SettingText{key.chopped(1).toString(), PercentDecoded(value)};
    return SettingText{key.toString(), value.toString()};
}

}  // namespace desktop
