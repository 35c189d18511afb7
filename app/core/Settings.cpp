#include "core/Settings.h"

#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <cmath>
#include <optional>
#include <utility>

#include "core/Global.h"
#include "core/GraphOptions.h"
#include "core/UITexts.h"
#include "platform/AnsiText.h"
#include "platform/Dialogs.h"
#include "platform/Folders.h"
#include "platform/Format.h"
#include "platform/Registry.h"
#include "platform/RuntimeError.h"
#include "platform/SafeFile.h"
#include "desktop/SettingLine.h"
#include "desktop/SettingsFiles.h"
#include "core/AlarmSymbols.h"

namespace fenlor {

namespace {

// COM1 .. COM8 are the ports the settings file can name.
constexpr int MaxComPorts = 8;

RuntimeError TypeMismatch() { return RuntimeError(ErrorNumber::TypeMismatch, QStringLiteral("Type mismatch")); }

bool IsNumeric(const QString& text) {
    static const QRegularExpression numeric(QStringLiteral("^[+-]?\\d+(\\.\\d+)?$"));
    return numeric.match(text).hasMatch();
}

bool ParseBoolean(const QString& value) {
    const QString text = value.trimmed();
    if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) return true;
    if (text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) return false;
    if (IsNumeric(text)) return text.toDouble() != 0;
    throw TypeMismatch();
}

QString BooleanText(bool value) { return value ? QStringLiteral("True") : QStringLiteral("False"); }

// Numbers carry a trailing blank besides the leading blank of a positive number.
QString NumberText(int value) { return Str(value) + ' '; }

int InRangeOr(double value, int lowest, int highest, int fallback) {
    const double whole = std::nearbyint(value);  // halves to even, as whole-number conversion does
    return whole >= lowest && whole <= highest ? int(whole) : fallback;
}

// The port counts must be whole numbers (blanks around them allowed).
IniKey CountKey(const QString& key, int& target) {
    return ValueKey(
        key,
        [&target](const QString& value) {
            const QString text = value.trimmed();
            if (!IsNumeric(text)) throw TypeMismatch();
            target = InRangeOr(text.toDouble(), 0, MaxComPorts, 0);
        },
        [&target] { return NumberText(target); });
}

// One line "COMn<suffix>=<suffix>" per listed port, in list order, after the
// count line; every such line read appends its port, whatever its value.
std::vector<IniKey> PortListKeys(const QString& countKey, int& count, const QString& suffix, QList<int>& ports) {
    std::vector<IniKey> keys{CountKey(countKey, count)};
    keys.push_back({QString(), {}, [suffix, &ports] {
                        QStringList lines;
                        for (qsizetype i = 1; i < ports.size(); ++i)
                            lines << QStringLiteral("COM%1%2=%2").arg(ports[i]).arg(suffix);
                        return lines;
                    }});
    for (int port = 1; port <= MaxComPorts; ++port)
        keys.push_back({QStringLiteral("COM%1%2").arg(port).arg(suffix), [port, &ports](const QString&) { ports.append(port); },
                        {}});
    return keys;
}

IniKey LanguageKey() {
    return ValueKey(
        QStringLiteral("Language"),
        [](const QString& value) {
            Language = value;
            ChooseHelpFileForLanguage();
        },
        [] { return Language; });
}

// A firmware switch read also picks its family's block sizes.
IniKey FirmwareKey(const QString& key, bool& target) {
    IniKey firmware = BooleanKey(key, target);
    firmware.read = [read = firmware.read](const QString& value) {
        read(value);
        ApplyFirmwareBlockSizes();
    };
    return firmware;
}

IniKey WrittenOnly(IniKey key) {
    key.read = {};
    return key;
}

// A folder read is taken only when it exists, so the file dialogs never start
// in a folder that has gone.
IniKey DirectoryKey(const QString& key, QString& target) {
    return ValueKey(
        key,
        [&target](const QString& value) {
            if (!value.isEmpty() && QFileInfo(NormalizeSeparators(value)).isDir()) target = WithTrailingSlash(value);
        },
        [&target] { return target; });
}

IniKey UserLogoKey() {
    return ValueKey(
        QStringLiteral("UserLogo"),
        [](const QString& value) {
            const QString path = NormalizeSeparators(value);
            UserLogo = !value.trimmed().isEmpty() && QFileInfo(path).isFile() ? path : QStringLiteral("NONE");
        },
        [] { return UserLogo; });
}

IniKey PrintSummaryTypeKey() {
    return ValueKey(
        QStringLiteral("PrintSummaryType"),
        [](const QString& value) {
            if (value == QLatin1String("CurrentSession")) PrintSummaryType = 0;
            if (value == QLatin1String("AllSessions")) PrintSummaryType = 1;
        },
        [] { return PrintSummaryType == 1 ? QStringLiteral("AllSessions") : QStringLiteral("CurrentSession"); });
}

IniKey FileExportTypeKey() {
    return ValueKey(
        QStringLiteral("FileExportType"),
        [](const QString& value) { FileExportType = value == QLatin1String("TabDelimited") ? 1 : 2; },
        [] { return FileExportType == 1 ? QStringLiteral("TabDelimited") : QStringLiteral("CommaDelimited"); });
}

IniKey ComDetectOnStartUpKey() {
    return {QStringLiteral("ComDetectOnStartUp"), [](const QString&) { ComDetectOnStartUp = true; }, {}};
}

struct IniSection {
    QString name;
    std::vector<IniKey> keys;
};

template <typename... Keys>
std::vector<IniKey> Concat(std::vector<IniKey> first, Keys... rest) {
    (first.insert(first.end(), rest.begin(), rest.end()), ...);
    return first;
}

// The settings file, section by section, in the order it is written. Its
// keys read and write the settings through references, so one layout serves
// every read and write of the run.
const std::vector<IniSection>& SettingsFileLayout() {
    static const std::vector<IniSection> layout{
        {"Language", {LanguageKey()}},
        {"Communications",
         Concat(PortListKeys("SelectedComPorts", SelectedComPortCount, "Selected", SelectedComPorts),
                PortListKeys("AvailableComPorts", AvailableComPortCount, "Available", AvailableComPorts))},
        {"Instrument Detection",
         {BooleanKey("VexaUltraDetect", VexaUltraDetect), BooleanKey("KiroUltraDetect", KiroUltraDetect),
          BooleanKey("Vexa5Detect", Vexa5Detect), BooleanKey("VexaLiteDetect", VexaLiteDetect)}},
        {"Auto Download",
         {BooleanKey("MinimizeFenlor", MinimizeFenlor), NumberKey("AutoDLHours", AutoDLHours, 1, 12, 12),
          NumberKey("AutoDLMinutes", AutoDLMinutes, 0, 59, 0), NumberKey("AutoDLAMPM", AutoDLAMPM, 0, 1, 0),
          TextKey("AutoDLPrefix", AutoDLPrefix)}},
        {"Infrared",
         {BooleanKey("LaunchInfraredMonitor", LaunchInfraredMonitor),
          WrittenOnly(BooleanKey("InfraredTransferMode", InfraredTransferMode))}},
        {"Vexa Ultra", {TextKey("VexaUltraBaudRate", VexaUltraBaudRate)}},
        {"Kiro Ultra", {BooleanKey("SetKiroTimeDuringConfigurationUpload", SetKiroTimeDuringConfigurationUpload)}},
        {"Vexa 5", {FirmwareKey("Vexa5FirmwareLessThan1.48", V5FirmwareBelow148)}},
        {"Vexa Ultra", {FirmwareKey("VexaUltraFirmwareLessThan3.00", VUFirmwareBelow300)}},
        {"Graph", GraphOptionsKeys(GraphOptions)},
        {"Files", {DirectoryKey("LastDirectory", LastDirectory), DirectoryKey("WriteDirectory", WriteDirectory)}},
        {"SummaryPrintOptions",
         {PrintSummaryTypeKey(), BooleanKey("ShowPrintPreview", ShowPrintPreview), UserLogoKey(),
          TextKey("UserDescription", UserDescription)}},
        // ComDetectOnStartUp is recognised in any section like every key, and never written.
        {"DataTable", {FileExportTypeKey(), BooleanKey("ExportAlarmLegend", ExportAlarmLegend), ComDetectOnStartUpKey()}},
    };
    return layout;
}

void SetSettingsDefaults() {
    Language = QStringLiteral("English");
    HelpFileName = QStringLiteral("Fenlor.hlp");
    SelectedComPortCount = 0;
    SelectedComPorts = {0};
    AvailableComPortCount = 0;
    AvailableComPorts = {0};
    VexaUltraDetect = KiroUltraDetect = Vexa5Detect = VexaLiteDetect = true;
    MinimizeFenlor = false;
    AutoDLHours = 12;
    AutoDLMinutes = 0;
    AutoDLAMPM = 0;
    AutoDLPrefix = QStringLiteral("BBBBBBBBBB");
    LaunchInfraredMonitor = false;
    InfraredTransferMode = false;
    VexaUltraBaudRate = QStringLiteral("38400");
    SetKiroTimeDuringConfigurationUpload = true;
    V5FirmwareBelow148 = false;
    VUFirmwareBelow300 = false;
    ApplyFirmwareBlockSizes();
    GraphOptions = DefaultGraphOptions();
    LastDirectory = DataDir;
    WriteDirectory = LastDirectory;
    PrintSummaryType = 0;
    ShowPrintPreview = true;
    UserLogo = QStringLiteral("NONE");
    UserDescription = QStringLiteral(" ");
    FileExportType = 2;
    ExportAlarmLegend = true;
    ComDetectOnStartUp = false;
    ShowAllAlarmSymbols();
}

// The longest setting line the program writes; a longer line is no setting
// and is passed over unread.
constexpr qint64 LongestSettingLine = qint64(1) << 20;

// Hands each line of a settings-style file to `take`, decoded, whatever the
// file's size. Nothing is read from a name that is not a file (the QC mode's
// settings path comes from the command line).
desktop::SettingsFileRead ReadIniLines(const QString& path, const std::function<void(const QString& line)>& take,
                                       QString* reason = nullptr, int* cause = nullptr) {
    return desktop::ReadSettingsLines(
        path, LongestSettingLine,
        [&take](const desktop::SettingsFileLine& line) {
            if (!line.passedOver) take(FromAnsi(line.bytes));
        },
        reason, cause);
}

// Splits a line at its first "=" into key and value (an encoded value
// decoded, see SettingLine). Empty lines, comments and section headings give
// nothing, as does a line without "=".
std::optional<desktop::SettingText> SplitIniLine(const QString& line) {
    const QString start = line.trimmed();
    if (start.isEmpty() || start.startsWith(';') || start.startsWith('[')) return std::nullopt;
    return desktop::ParseSettingLine(line);
}

// A value the Windows-1252 file holds character for character.
bool KeptInSettingsFile(const QString& value) { return FromAnsi(ToAnsi(value)) == value; }

QString IniReadErrorText(const RuntimeError& error) {
    return QStringLiteral("Error: %1\r\nDescription: %2\r\n\r\n"
                          "There was an error reading the defined program defaults from the intialization file.  "
                          "Default options will be restored.\r\n\r\n"
                          "If this problem continues, please contact Harnwick for assistance.")
        .arg(error.Number)
        .arg(error.Description);
}

}  // namespace

IniKey ValueKey(const QString& key, std::function<void(const QString&)> read, std::function<QString()> value) {
    return {key, std::move(read),
            [key, value = std::move(value)] { return QStringList{desktop::SettingLine(key, value(), KeptInSettingsFile)}; }};
}

IniKey BooleanKey(const QString& key, bool& target) {
    return ValueKey(key, [&target](const QString& value) { target = ParseBoolean(value); },
                    [&target] { return BooleanText(target); });
}

IniKey NumberKey(const QString& key, int& target, int lowest, int highest, int fallback) {
    return ValueKey(
        key, [&target, lowest, highest, fallback](const QString& value) {
            target = InRangeOr(Val(value), lowest, highest, fallback);
        },
        [&target] { return NumberText(target); });
}

IniKey TextKey(const QString& key, QString& target) {
    return ValueKey(key, [&target](const QString& value) { target = value; }, [&target] { return target; });
}

void ChooseHelpFileForLanguage() {
    static const QHash<QString, QString> helpFiles{{"ENGLISH", "Fenlor.hlp"},
                                                   {"FRANCAIS", "FenlorF.hlp"},
                                                   {"PORTUGUES", "FenlorP.hlp"},
                                                   {"ESPANOL", "FenlorS.hlp"}};
    HelpFileName = helpFiles.value(Language.toUpper(), HelpFileName);
}

void ApplyFirmwareBlockSizes() {
    V5_BlockSizes = V5FirmwareBelow148 ? BlockSizesRecord{82, 242} : BlockSizesRecord{264, 254};
    VU_BlockSizes = VUFirmwareBelow300 ? BlockSizesRecord{56, 226} : BlockSizesRecord{70, 254};
}

namespace {

// The keys of a layout that read a value, by key.
using IniKeyIndex = QHash<QString, const IniKey*>;

IniKeyIndex IndexOfKeys(const std::vector<IniSection>& layout) {
    IniKeyIndex keys;
    for (const IniSection& section : layout)
        for (const IniKey& key : section.keys)
            if (key.read) keys.insert(key.key, &key);
    return keys;
}

// Reads the lines of the settings file into the keys, in any order and
// section. A value of the wrong form shows a critical box and ends the
// reading there: the keys read so far keep their values, the rest their
// defaults. A file that is there but cannot be read says so by the same box
// when `sayUnreadable`, since its defaults will be written over it.
void ReadIniKeys(const IniKeyIndex& keys, bool sayUnreadable) {
    try {
        QString reason;
        int cause = 0;
        const desktop::SettingsFileRead read = ReadIniLines(
            IniPath,
            [&keys](const QString& line) {
                const auto keyValue = SplitIniLine(line);
                if (!keyValue) return;
                if (const IniKey* key = keys.value(keyValue->key)) key->read(keyValue->value);
            },
            &reason, &cause);
        if (read == desktop::SettingsFileRead::Failed && sayUnreadable)
            throw RuntimeError(ReadErrorNumber(cause), reason);
    } catch (const RuntimeError& error) {
        MsgBox(IniReadErrorText(error), Mb::Critical, QStringLiteral("Error Reading INI File"));
    }
}

}  // namespace

void ReadIniFile() {
    static const IniKeyIndex keys = IndexOfKeys(SettingsFileLayout());
    SetSettingsDefaults();
    ReadIniKeys(keys, true);
}

void ReadGraphSettings() {
    // Like the whole file's, the [Graph] keys work through references.
    static const std::vector<IniSection> layout{{QStringLiteral("Graph"), GraphOptionsKeys(GraphOptions)}};
    static const IniKeyIndex keys = IndexOfKeys(layout);
    const bool changed = GraphOptions.Changed;
    GraphOptions = DefaultGraphOptions();
    GraphOptions.Changed = changed;
    ReadIniKeys(keys, false);
}

namespace {

qsizetype LongestLine(const QByteArray& bytes) {
    qsizetype longest = 0;
    for (qsizetype start = 0; start < bytes.size();) {
        qsizetype end = bytes.indexOf("\r\n", start);
        if (end < 0) end = bytes.size();
        longest = std::max(longest, end - start);
        start = end + 2;
    }
    return longest;
}

}  // namespace

QByteArray SettingsFileBytes() {
    QStringList lines;
    for (const IniSection& section : SettingsFileLayout()) {
        lines << '[' + section.name + ']';
        for (const IniKey& key : section.keys)
            if (key.lines) lines << key.lines();
        lines << QString();
    }
    return ToAnsi(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

bool WriteIniFile(QString* error) {
    const QByteArray bytes = SettingsFileBytes();
    // A line the reader would pass over would lose its setting at the next start.
    if (LongestLine(bytes) > LongestSettingLine) {
        if (error) *error = QStringLiteral("A setting would take more than the %1 bytes a line of the settings file may hold.")
                                .arg(LongestSettingLine);
        return false;
    }
    if (!WriteFileSafely(IniPath, bytes, error)) return false;
    RegistryWrite(HKeyLocalMachine, QStringLiteral("Software\\Harnwick\\Fenlor"), QStringLiteral("Location"), AppDir);
    return true;
}

bool WriteIniFileOrSay() {
    QString error;
    if (WriteIniFile(&error)) return true;
    MsgBox(QStringLiteral("The settings could not be saved to %1.\r\n\r\n%2").arg(IniPath, error), Mb::Critical,
           ProgramTitle);
    return false;
}

void ReadFunctionAvailabilityFile(const QString& path) {
    using F = FunctionAvailabilityRecord;
    static const std::pair<QString, bool F::*> switches[] = {
        {"DownloadingEnabled", &F::DownloadingEnabled},         {"ConfigurationEnabled", &F::ConfigurationEnabled},
        {"SetTimeEnabled", &F::SetTimeEnabled},                 {"ClearDataloggerEnabled", &F::ClearDataloggerEnabled},
        {"SearchEnabled", &F::SearchEnabled},                   {"ComputerSetupEnabled", &F::ComputerSetupEnabled},
    };
    FunctionAvailability = FunctionAvailabilityRecord{};
    ReadIniLines(path, [](const QString& line) {
        const auto keyValue = SplitIniLine(line);
        if (!keyValue) return;
        for (const auto& [key, field] : switches)
            if (keyValue->key == key) FunctionAvailability.*field = keyValue->value.trimmed().toUpper() != "FALSE";
    });
}

}  // namespace fenlor
