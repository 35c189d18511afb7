#include "platform/Registry.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>
#include <optional>
#include <vector>

#include "platform/AnsiText.h"
#include "platform/SafeFile.h"
#include "platform/SettingLine.h"

namespace fenlor {

namespace {

// Far more than the few values the file holds; a larger file is not one.
constexpr qint64 RegistryFileMaxBytes = qint64(4) << 20;

// The file: sections named by key paths, a value a line (see SettingLine),
//   [HKEY_LOCAL_MACHINE\Software\Harnwick\Fenlor]
//   Location=/opt/fenlor/
// in UTF-8. Blanks around names and values are not part of them, and lines
// that are empty, comments (";", "#") or no "name=value" are passed over. A
// value is the section's path, "\" and its name: "[HKEY_LOCAL_MACHINE]" with
// "Software\Harnwick\Fenlor\Location=" names the same value, as files of
// earlier versions have it. A value of bytes rather than text (a binary
// value of the registry) goes on a line whose name ends in ":hex", its bytes
// as hex digits: "Blob:hex=0102".

// A key path with its parts apart by one "\" whether "/" or "\" were given,
// and no empty parts: "Software\Harnwick\Fenlor".
QString KeyPathText(const QString& path) {
    return QString(path)
        .replace(QLatin1Char('/'), QLatin1Char('\\'))
        .split(QLatin1Char('\\'), Qt::SkipEmptyParts)
        .join(QLatin1Char('\\'));
}

// "HKEY_LOCAL_MACHINE", "Software\Harnwick\Fenlor\", "Location" as
// "hkey_local_machine\software\harnwick\fenlor\location": names match
// without regard to case, as in the registry.
QString EntryName(const QString& path) { return KeyPathText(path).toLower(); }

// A value without a name is the key's default value.
QString ValueNameText(const QString& valueName) {
    return valueName.isEmpty() ? QStringLiteral("(Default)") : valueName;
}

QString EntryName(const QString& root, const QString& keyPath, const QString& valueName) {
    return EntryName(root + '\\' + keyPath + '\\' + ValueNameText(valueName));
}

// Blanks would not survive the reading, which trims values.
bool KeptInRegistryFile(const QString& value) { return value.trimmed() == value; }

const QString BytesMark = QStringLiteral(":hex");

struct RegistryValue {
    QString name;
    QVariant value;  // a QString, or a QByteArray for bytes
};

std::optional<RegistryValue> ValueOfLine(const QString& bare) {
    const std::optional<SettingText> setting = ParseSettingLine(bare, true);
    if (!setting) return std::nullopt;
    if (setting->key.endsWith(BytesMark, Qt::CaseInsensitive))
        return RegistryValue{setting->key.chopped(BytesMark.size()), QByteArray::fromHex(setting->value.toLatin1())};
    return RegistryValue{setting->key, setting->value};
}

QString ValueLine(const QString& name, const QVariant& value) {
    if (value.typeId() == QMetaType::QByteArray) return name + BytesMark + '=' + value.toByteArray().toHex();
    return SettingLine(name, value.toString(), KeptInRegistryFile);
}

struct RegistryLine {
    QString text;
    QString section;                     // as given in the heading above the line
    std::optional<RegistryValue> value;  // for a value line
};

std::vector<RegistryLine> RegistryLines(const QString& text) {
    std::vector<RegistryLine> lines;
    QString section;
    for (const QString& line : SplitLines(text)) {
        const QString bare = line.trimmed();
        if (bare.startsWith('[') && bare.endsWith(']')) section = bare.mid(1, bare.size() - 2).trimmed();
        const bool passedOver = bare.isEmpty() || bare.startsWith(';') || bare.startsWith('#') || bare.startsWith('[');
        lines.push_back({line, section, passedOver ? std::nullopt : ValueOfLine(bare)});
    }
    return lines;
}

bool Names(const RegistryLine& line, const QString& entry) {
    return line.value && EntryName(line.section + '\\' + line.value->name) == entry;
}

// The file's text; empty when there is none, nothing when it cannot be read.
std::optional<QString> RegistryText() {
    const QString path = RegistryFilePath();
    if (!QFileInfo::exists(path)) return QString();
    const std::optional<QByteArray> bytes = ReadChosenFile(path, RegistryFileMaxBytes);
    if (!bytes) return std::nullopt;
    return QString::fromUtf8(*bytes);
}

// The lines with the value set: the line that named it last now holds it,
// else it ends its key's last section, else a new section at the end holds it.
QStringList WithValue(const std::vector<RegistryLine>& lines, const QString& root, const QString& keyPath,
                      const QString& valueName, const QVariant& value) {
    QStringList text;
    for (const RegistryLine& line : lines) text << line.text;
    const QString entry = EntryName(root, keyPath, valueName);
    for (qsizetype i = text.size() - 1; i >= 0; --i)
        if (Names(lines[std::size_t(i)], entry)) {
            text[i] = ValueLine(lines[std::size_t(i)].value->name, value);
            return text;
        }
    const QString newLine = ValueLine(ValueNameText(valueName), value);
    const QString section = EntryName(root + '\\' + keyPath);
    for (qsizetype i = text.size() - 1; i >= 0; --i)
        if (EntryName(lines[std::size_t(i)].section) == section && !text[i].trimmed().isEmpty()) {
            text.insert(i + 1, newLine);
            return text;
        }
    if (!text.isEmpty() && !text.last().trimmed().isEmpty()) text << QString();
    return text << '[' + KeyPathText(root + '\\' + keyPath) + ']' << newLine;
}

}  // namespace

QString RegistryFilePath() {
    const QString fromEnvironment = qEnvironmentVariable("FENLOR_REGISTRY");
    if (!fromEnvironment.isEmpty()) return fromEnvironment;
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/Fenlor/registry.ini";
}

QVariant RegistryRead(const QString& root, const QString& keyPath, const QString& valueName) {
    const std::optional<QString> text = RegistryText();
    if (!text) return {};
    const QString entry = EntryName(root, keyPath, valueName);
    QVariant found;
    for (const RegistryLine& line : RegistryLines(*text))
        if (Names(line, entry)) found = line.value->value;
    return found;
}

bool RegistryWrite(const QString& root, const QString& keyPath, const QString& valueName, const QVariant& value) {
    // A file that cannot be read is not written over: it holds other values.
    const std::optional<QString> text = RegistryText();
    if (!text) return false;
    const QString lineEnd = text->contains(QLatin1String("\r\n")) ? QStringLiteral("\r\n") : QStringLiteral("\n");
    const QStringList lines = WithValue(RegistryLines(*text), root, keyPath, valueName, value);
    const QString file = RegistryFilePath();
    QDir().mkpath(QFileInfo(file).absolutePath());
    return WriteFileSafely(file, (lines.join(lineEnd) + lineEnd).toUtf8());
}

}  // namespace fenlor
