#include "platform/Registry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <optional>
#include <functional>

#include "platform/SafeFile.h"
#include "desktop/SettingLine.h"
#include "desktop/SettingsFiles.h"

namespace fenlor {

namespace {

// Far more than any value line the program writes; a longer line is no
// value and is passed over unread (and kept as it is when the file is written).
constexpr qint64 LongestRegistryLine = qint64(4) << 20;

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
    const std::optional<desktop::SettingText> setting = desktop::ParseSettingLine(bare, true);
    if (!setting) return std::nullopt;
    if (setting->key.endsWith(BytesMark, Qt::CaseInsensitive))
        return RegistryValue{setting->key.chopped(BytesMark.size()), QByteArray::fromHex(setting->value.toLatin1())};
    return RegistryValue{setting->key, setting->value};
}

QString ValueLine(const QString& name, const QVariant& value) {
    if (value.typeId() == QMetaType::QByteArray) return name + BytesMark + '=' + value.toByteArray().toHex();
    return desktop::SettingLine(name, value.toString(), KeptInRegistryFile);
}

// A line of the file as read: its value when it names one, and the section
// of the heading above it (or its own).
struct RegistryLine {
    QString section;
    std::optional<RegistryValue> value;
    bool blank = false;
};

// Follows the sections of the file line by line.
class RegistryReader {
public:
    RegistryLine Read(const desktop::SettingsFileLine& line) {
        if (line.passedOver) return {section_, std::nullopt, false};
        const QString bare = QString::fromUtf8(line.bytes).trimmed();
        if (bare.startsWith('[') && bare.endsWith(']')) section_ = bare.mid(1, bare.size() - 2).trimmed();
        const bool passedOver = bare.isEmpty() || bare.startsWith(';') || bare.startsWith('#') || bare.startsWith('[');
        return {section_, passedOver ? std::nullopt : ValueOfLine(bare), bare.isEmpty()};
    }

private:
    QString section_;
};

bool Names(const RegistryLine& line, const QString& entry) {
    return line.value && EntryName(line.section + '\\' + line.value->name) == entry;
}

// Reads the file line by line; a missing file has no lines. False when it
// cannot be read.
bool ReadRegistryLines(const std::function<void(const desktop::SettingsFileLine&, const RegistryLine&)>& take) {
    RegistryReader reader;
    return desktop::ReadSettingsLines(RegistryFilePath(), LongestRegistryLine,
                                      [&](const desktop::SettingsFileLine& line) { take(line, reader.Read(line)); }) !=
           desktop::SettingsFileRead::Failed;
}

// Where a write puts a value, found in a first reading: the line that named
// it last now holds it, else it follows its key's last line that is not
// blank, else a new section at the end holds it.
struct ValuePlace {
    qsizetype lines = 0;
    qsizetype naming = -1;        // the line that names it last
    QString name;                 // as that line spells it
    qsizetype endOfSection = -1;  // its key's last line that is not blank
    bool lastBlank = true;        // the file's last line is blank (or there is none)
    bool crlf = false;            // its lines end with CR LF
};

std::optional<ValuePlace> PlaceOf(const QString& entry, const QString& section) {
    ValuePlace place;
    const bool read = ReadRegistryLines([&](const desktop::SettingsFileLine& line, const RegistryLine& read) {
        if (Names(read, entry)) {
            place.naming = place.lines;
            place.name = read.value->name;
        }
        if (EntryName(read.section) == section && !read.blank) place.endOfSection = place.lines;
        place.lastBlank = read.blank;
        place.crlf = place.crlf || line.end - line.start - line.length == 2;
        ++place.lines;
    });
    if (!read) return std::nullopt;
    return place;
}

// Copies the bytes [from, from + length) of the file to `write`, a piece at a time.
bool CopyFromFile(QFile& file, qint64 from, qint64 length, const BytesWriter& write) {
    if (!file.isOpen() && !file.open(QIODevice::ReadOnly)) return false;
    if (!file.seek(from)) return false;
    while (length > 0) {
        const QByteArray piece = file.read(std::min<qint64>(length, 64 * 1024));
        if (piece.isEmpty() || !write(piece)) return false;
        length -= piece.size();
    }
    return true;
}

}  // namespace

QString RegistryFilePath() {
    const QString fromEnvironment = qEnvironmentVariable("FENLOR_REGISTRY");
    if (!fromEnvironment.isEmpty()) return fromEnvironment;
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/Fenlor/registry.ini";
}

QVariant RegistryRead(const QString& root, const QString& keyPath, const QString& valueName) {
    const QString entry = EntryName(root, keyPath, valueName);
    QVariant found;
    const bool read = ReadRegistryLines([&](const desktop::SettingsFileLine&, const RegistryLine& line) {
        if (Names(line, entry)) found = line.value->value;
    });
    return read ? found : QVariant();
}

bool RegistryWrite(const QString& root, const QString& keyPath, const QString& valueName, const QVariant& value) {
    // A file that cannot be read is not written over: it holds other values.
    const std::optional<ValuePlace> place = PlaceOf(EntryName(root, keyPath, valueName), EntryName(root + '\\' + keyPath));
    if (!place) return false;
    const QByteArray lineEnd = place->crlf ? "\r\n" : "\n";
    const QByteArray newLine = ValueLine(ValueNameText(valueName), value).toUtf8() + lineEnd;
    const QString file = RegistryFilePath();
    QDir().mkpath(QFileInfo(file).absolutePath());
    return WriteFileSafelyInPieces(file, [&](const BytesWriter& write) {
        // The file again, line by line, the value put in its place; a line
        // too long to be a value is copied from the file as it is.
        QFile old(file);
        qsizetype index = 0;
        bool written = true;
        const bool read = ReadRegistryLines([&](const desktop::SettingsFileLine& line, const RegistryLine&) {
            if (!written) return;
            if (index == place->naming)
                written = write(ValueLine(place->name, value).toUtf8() + lineEnd);
            else if (line.passedOver)
                written = CopyFromFile(old, line.start, line.length, write) && write(lineEnd);
            else
                written = write(line.bytes + lineEnd);
            if (written && place->naming < 0 && index == place->endOfSection) written = write(newLine);
            ++index;
        });
        if (!read || !written || index != place->lines) return false;
        if (place->naming >= 0 || place->endOfSection >= 0) return true;
        const QByteArray heading = '[' + KeyPathText(root + '\\' + keyPath).toUtf8() + ']' + lineEnd;
        return (place->lastBlank || write(lineEnd)) && write(heading + newLine);
    });
}

}  // namespace fenlor
