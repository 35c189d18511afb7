#include "platform/RegistryFile.h"

#include <QDir>
#include <QStandardPaths>
#include <optional>
#include <utility>

#include "desktop/SettingLine.h"
#include "desktop/SettingsFiles.h"

namespace romsmith {

namespace {

QString EntryName(const QString& keyPath, const QString& valueName) {
    return (keyPath + '\\' + valueName).toLower();
}

// Blanks at a value's ends would not read back: the reader trims them.
bool StandsAsItIs(const QString& value) { return value.trimmed() == value; }

}  // namespace

QString RegistryFilePath() {
    const QString chosen = qEnvironmentVariable("ROMSMITH_REGISTRY");
    if (!chosen.isEmpty()) return chosen;
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)).filePath("Romsmith/registry.ini");
}

QString RegistryValueLine(const QString& valueName, const QString& value) {
    return desktop::SettingLine(valueName, value, StandsAsItIs);
}

namespace {

// Far more than any value line; a longer line is no value and is passed over.
constexpr qint64 LongestRegistryLine = qint64(1) << 20;

// Follows the file line by line: the section of the heading above each line,
// and the value a line names ("key path\value name" in lower case).
class RegistryReader {
public:
    std::optional<std::pair<QString, QString>> Read(QString line) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(';') || line.startsWith('#')) return std::nullopt;
        if (line.startsWith('[') && line.endsWith(']')) {
            section_ = line.mid(1, line.size() - 2).trimmed();
            return std::nullopt;
        }
        const std::optional<desktop::SettingText> setting = desktop::ParseSettingLine(line, true);
        if (!setting || section_.isEmpty()) return std::nullopt;
        return std::pair{EntryName(section_, setting->key), setting->value};
    }

private:
    QString section_;
};

}  // namespace

QHash<QString, QString> ParseRegistryText(const QString& text) {
    QHash<QString, QString> values;
    RegistryReader reader;
    // Every line end the file reader knows: CR LF, LF or CR.
    for (const QString& line : QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n")).replace('\r', '\n').split('\n'))
        if (const auto value = reader.Read(line)) values.insert(value->first, value->second);
    return values;
}

QString RegistryReadString(const QString& root, const QString& keyPath, const QString& valueName) {
    const QString entry = EntryName(root + '\\' + keyPath, valueName);
    RegistryReader reader;
    QString found;
    desktop::ReadSettingsLines(RegistryFilePath(), LongestRegistryLine, [&](const desktop::SettingsFileLine& line) {
        if (line.passedOver) return;
        const auto value = reader.Read(QString::fromUtf8(line.bytes));
        if (value && value->first == entry) found = value->second;
    });
    return found;
}

}  // namespace romsmith
