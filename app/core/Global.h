#pragma once
#include <QDate>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <array>

namespace fenlor {

// ---- Start-up globals -------------------------------------------------------

inline const QString ProgramVersion = QStringLiteral("8.35");
inline constexpr int ProgramRevision = 0;  // the build of this version
inline const QString DebugKeyword = QStringLiteral("PLOVK");

inline QString IniPath;          // the settings file in use
// The trimmed command line in the case it was typed; keywords are compared
// with an upper-cased copy so that paths keep their case.
inline QString CommandLineText;
inline QString QcMode = QStringLiteral("NONE");
inline QString QcIniPath;
inline bool QcEdition = false;
inline bool DebugMode = false;
inline bool StartingUp = false;
inline bool AutoDownloadMode = false;
// The session summary window is loaded; start-up clears it with the tables.
inline bool SummaryWindowOpen = false;
// An infrared datalogger download reached its session stage (the event list
// window then does not ask to save when it closes); each model entry clears it.
inline bool DataloggerDownloadFlag = false;

// Directories, each ending in "/".
inline QString AppDir;
inline QString DataDir;
inline QString ReportsDir;
inline QString ConfigDir;
inline QString KUConfigDir;
inline QString VUConfigDir;
inline QString VLConfigDir;
inline QString V5ConfigDir;

inline QString WindowsName;
inline QString WindowsVersion;
inline QString WindowsServicePack;
inline QString WindowsBuild;
inline QString SystemDir;
inline bool UseIrSock = false;
inline QString InfraredPortName;
inline bool InfraredInstalled = false;
inline QString VersionString;
inline bool HelpFileExists = false;
inline QString ApplicationHelpFile;  // the help file the help entries open

// An instrument date not later than its family's limit reads as not available.
inline QDate VLHVX3ConfigRefDate;
inline QDate VLHVX3RefDate;
inline QDate DRSBKiroRefDate;
inline QDate VURefDate;
inline QDate V5RefDate;

// The active serial port object (the main window's port-test control at
// start-up; the docked families switch it to their own). It lets go by
// itself of a port object that is destroyed with its window.
class SerialPort;
inline QPointer<SerialPort> CommPort;

// The model of the data shown in the views, kept apart from the found
// instrument that the search-results window talks to.
inline int CurrentInstrumentType = 0;
// Sessions loaded by the family of that model, and the one shown (1-based,
// or 0-based for a family that counts from 0).
inline qint16 SessionCount = 0;
inline qint16 CurrentSessionIndex = 0;

// Flash firmware (VFL reply) and OTP (VER reply) versions of the instrument
// the families last talked to or of the data file opened.
inline float FirmwareVersion = 0;
inline float OTPVersion = 0;

// The gas names of the sensor slots of the data shown, which the session
// views and the configuration dialog label their channels with.
inline QString GasNameO2;
inline QString GasNameLEL;
inline QString GasNameHC;
inline QString GasNameTOX1;
inline QString GasNameTOX2;
inline QString GasNameTOX3;
inline QString GasNameCO2;

// ---- Found instruments ------------------------------------------------------

struct FoundInstrument {
    int InstrumentType = 0;  // model code
    int ComPort = 0;
    QString PortSettings;    // "38400,N,8,1", "9600,N,8,1" or "IrSock"
};

constexpr int MaxFoundInstruments = 32;
inline std::array<FoundInstrument, MaxFoundInstruments + 1> FoundInstruments{};  // 1-based
inline int FoundInstrumentCount = 0;

// ---- QC station keywords ----------------------------------------------------

struct QcKeyword {
    QString keyword;
    int modelCode;
    QString splashTitle;
};

// In the order they are sought on the command line.
const std::array<QcKeyword, 7>& QcKeywords();

// ---- Start-up and shut-down ------------------------------------------------

// Runs the program's start-up with the command line text (the arguments after
// the program name). Returns false when the program is to end at once.
bool Main(const QString& commandLine);

// The command line and QC settings file steps; false when the program ends.
bool ParseCommandLine(const QString& commandLine);

void InitDirectories();
void GetSystemInfo(QString& windowsName, QString& windowsVersion, QString& windowsServicePack,
                   QString& windowsBuild, QString& systemDir, QString& infraredPortName, bool& useIrSock,
                   bool& infraredInstalled);
void SetVersionString();
void CheckHelpFile();

// Without an infrared port of its own, the PC takes the first available COM
// port above 3 as its infrared port (where such adapters usually sit).
void TakeFallbackInfraredPort();

// Ends the program: closes every window and leaves the event loop.
void EndProgram();

// True once EndProgram has run (tests read it instead of exiting).
inline bool ProgramEnded = false;

// The three-line error text of the program's critical boxes.
QString ErrorReportText(int number, const QString& description);

}  // namespace fenlor
