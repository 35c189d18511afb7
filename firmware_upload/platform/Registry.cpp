/*
 * Reads registry-style string values from an INI text file whose sections are full key paths,
 * found through ROMSMITH_REGISTRY or the user's configuration folder. ParseRegistryText turns the
 * whole text into one map keyed by lower-case "key path\value name". RegistryValueLine writes
 * lines that this parser reads back unchanged: a value with line breaks or blanks at its ends gets
 * a "*" after its name and is percent-encoded. RegistryReadString reads and parses the file again
 * on each call, then looks up a single entry.
 */
#include "platform/Registry.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace romsmith {

namespace {

// A name ending in this mark tells the parser to chop the mark and percent-decode the value.
const QChar EncodedMark = QLatin1Char('*');

QString EntryName(const QString& keyPath, const QString& valueName) {
    // Lower-casing both sides makes lookups ignore case, e.g. "HKEY_LOCAL_MACHINE\Enum" and
    // "PortName" give "hkey_local_machine\enum\portname".
    return (keyPath + '\\' + valueName).toLower();
}

bool StandsAsItIs(const QString& value) {
    // The parser splits on line feeds and trims, so any other value would not read back as
    // written.
    return !value.contains(QLatin1Char('\r')) && !value.contains(QLatin1Char('\n')) && value.trimmed() == value;
}

QString PercentEncoded(const QString& value) {
    static const char hex[] = "0123456789ABCDEF";
    QString encoded;
    for (const char c : value.toUtf8()) {
        const auto byte = static_cast<unsigned char>(c);
        // Printable ASCII other than '%' stays; a blank, control bytes, DEL and every UTF-8 byte
        // of 0x80 or above are encoded, e.g. CR gives "%0D".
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

}  // namespace

QString RegistryFilePath() {
    const QString chosen = qEnvironmentVariable("ROMSMITH_REGISTRY");
    if (!chosen.isEmpty()) return chosen;
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)).filePath("Romsmith/registry.ini");
}

QString RegistryValueLine(const QString& valueName, const QString& value) {
    // "COM5" gives "IrComm=COM5"; " COM5" gives "IrComm*=%20COM5".
    if (StandsAsItIs(value)) return valueName + '=' + value;
    return valueName + EncodedMark + '=' + PercentEncoded(value);
}

QHash<QString, QString> ParseRegistryText(const QString& text) {
    QHash<QString, QString> values;
    QString section;
    for (QString line : text.split('\n')) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(';') || line.startsWith('#')) continue;
        if (line.startsWith('[') && line.endsWith(']')) {
            section = line.mid(1, line.size() - 2).trimmed();
            continue;
        }
        const qsizetype equals = line.indexOf('=');
        // Lines above the first heading are skipped; only the first '=' splits, so values may hold
        // '='.
        if (equals < 0 || section.isEmpty()) continue;
        QString name = line.left(equals).trimmed();
        QString value = line.mid(equals + 1).trimmed();
        if (name.endsWith(EncodedMark)) {
            name.chop(1);
            value = QString::fromUtf8(QByteArray::fromPercentEncoding(value.toUtf8()));
        }
        // A later duplicate of the same name replaces the earlier one.
        values.insert(EntryName(section, name), value);
    }
    return values;
}

QString RegistryReadString(const QString& root, const QString& keyPath, const QString& valueName) {
    QFile file(RegistryFilePath());
    // A missing or unreadable file reads as an empty value, the same as a missing entry.
    if (!file.open(QIODevice::ReadOnly)) return {};
    return ParseRegistryText(QString::fromUtf8(file.readAll())).value(EntryName(root + '\\' + keyPath, valueName));
}

}  // namespace romsmith
