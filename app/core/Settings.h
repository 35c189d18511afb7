#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace fenlor {

// Settings of "Fenlor.ini", each a global named after its key. ReadIniFile
// sets the defaults given here (and those that depend on other globals).

// [Language]
inline QString Language = QStringLiteral("English");
inline QString HelpFileName = QStringLiteral("Fenlor.hlp");  // follows Language

// Sets HelpFileName for Language ("FRANCAIS" "FenlorF.hlp" ...); a language
// without a help file of its own keeps the help file chosen before.
void ChooseHelpFileForLanguage();

// [Communications]: the port lists count from 1 (element 0 is unused) and
// grow by one entry per COMnSelected / COMnAvailable line, independently of
// the counts.
inline int SelectedComPortCount = 0;
inline QList<int> SelectedComPorts{0};
inline int AvailableComPortCount = 0;
inline QList<int> AvailableComPorts{0};

// [Instrument Detection]: which docked models the serial port scan tries.
inline bool VexaUltraDetect = true;
inline bool KiroUltraDetect = true;
inline bool Vexa5Detect = true;
inline bool VexaLiteDetect = true;

// [Auto Download]
inline bool MinimizeFenlor = false;
inline int AutoDLHours = 12;    // 1..12
inline int AutoDLMinutes = 0;   // 0..59
inline int AutoDLAMPM = 0;      // 0 AM, 1 PM
inline QString AutoDLPrefix = QStringLiteral("BBBBBBBBBB");

// [Infrared]
inline bool LaunchInfraredMonitor = false;
inline bool InfraredTransferMode = false;  // written, never read back

// [Vexa Ultra], [Kiro Ultra]
inline QString VexaUltraBaudRate = QStringLiteral("38400");
inline bool SetKiroTimeDuringConfigurationUpload = true;

// The unit and sensor block lengths the docked families exchange; older
// firmware uses shorter blocks.
struct BlockSizesRecord {
    int Unit = 0;
    int Sensor = 0;
    bool operator==(const BlockSizesRecord&) const = default;
};

// [Vexa 5]: key "Vexa5FirmwareLessThan1.48".
inline bool V5FirmwareBelow148 = false;
inline BlockSizesRecord V5_BlockSizes{264, 254};
// The second [Vexa Ultra] section: key "VexaUltraFirmwareLessThan3.00".
inline bool VUFirmwareBelow300 = false;
inline BlockSizesRecord VU_BlockSizes{70, 254};

// Sets the block sizes that go with each firmware switch.
void ApplyFirmwareBlockSizes();

// [Files]: folders ending in "/"; a folder read is taken only when it exists.
inline QString LastDirectory;   // default DataDir
inline QString WriteDirectory;  // default LastDirectory

// [SummaryPrintOptions]
inline int PrintSummaryType = 0;  // 0 "CurrentSession", 1 "AllSessions"
inline bool ShowPrintPreview = true;
inline QString UserLogo = QStringLiteral("NONE");  // picture file, or "NONE"
inline QString UserDescription = QStringLiteral(" ");

// [DataTable]
inline int FileExportType = 2;  // 1 "TabDelimited", 2 "CommaDelimited"
inline bool ExportAlarmLegend = true;

// Set by any ComDetectOnStartUp line, whatever its value; never written, so
// the key disappears from the file at the next write.
inline bool ComDetectOnStartUp = false;

// Sets every default, then reads IniPath. A value that is not a Boolean where
// one is expected shows a critical box and stops reading there; a file that
// cannot be read leaves the defaults silently.
void ReadIniFile();

// Reads only the [Graph] keys into GraphOptions (their defaults first, and
// the unstored Changed flag kept); every other setting stays as it is.
void ReadGraphSettings();

// The whole settings file as WriteIniFile writes it, from the settings as
// they stand.
QByteArray SettingsFileBytes();

// Rewrites IniPath whole, then records AppDir in the registry. On failure the
// old file is left as it was and false is returned (with the reason in *error);
// settings too long for ReadIniFile to take back are such a failure.
bool WriteIniFile(QString* error = nullptr);

// WriteIniFile, telling the user in a critical box when the file could not be
// written; true when it was.
bool WriteIniFileOrSay();

// ---- Function-availability file ("FAF.ABC") ---------------------------------

// Functions of the search-results window an administrator may switch off.
struct FunctionAvailabilityRecord {
    bool DownloadingEnabled = true;
    bool ConfigurationEnabled = true;
    bool SetTimeEnabled = true;
    bool ClearDataloggerEnabled = true;
    bool SearchEnabled = true;
    bool ComputerSetupEnabled = true;
    bool operator==(const FunctionAvailabilityRecord&) const = default;
};

inline FunctionAvailabilityRecord FunctionAvailability;

// Each switch is on unless its value, trimmed and upper-cased, is "FALSE". A
// missing or unreadable file leaves every function available.
void ReadFunctionAvailabilityFile(const QString& path);

// ---- Value forms of the settings file --------------------------------------

// One key of the settings file: how a value read is stored and which lines
// write the setting back. A key without `read` is not read back; one without
// `lines` is not written.
struct IniKey {
    QString key;
    // Throws RuntimeError (type mismatch) when the value has the wrong form.
    std::function<void(const QString& value)> read;
    std::function<QStringList()> lines;
};

// A key written as the one line key "=" value, or, for a value that line
// would not give back, its encoded line (see SettingLine).
IniKey ValueKey(const QString& key, std::function<void(const QString&)> read, std::function<QString()> value);

// "True"/"False" in any case or a number (0 False, any other True).
IniKey BooleanKey(const QString& key, bool& target);
// The leading number of the value, rounded to a whole number; a number
// outside lowest..highest reads as the fallback.
IniKey NumberKey(const QString& key, int& target, int lowest, int highest, int fallback);
IniKey TextKey(const QString& key, QString& target);

// Range of the stored 32-bit whole numbers.
constexpr int LongMin = -2147483647 - 1;
constexpr int LongMax = 2147483647;

}  // namespace fenlor
