/*
 * Runs the program's start-up and shut-down through the shared globals of Global.h. Main presets
 * the settings path, reads the command line for a QC keyword or the debug keyword, finds the
 * folders, reads the settings and texts, shows a splash line, queries the system and its infrared
 * port, and makes sure only one copy runs. It then either hands one QC instrument to the
 * search-results window or shows the main window. The order matters: ParseCommandLine may replace
 * IniPath before ReadIniFile reads it, the splash line and the QC station depend on QcMode, and
 * every early return goes through EndProgram.
 */
#include "core/Global.h"


#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QPointer>
#include <QDir>
#include <QFileInfo>
#include <QSysInfo>
#include <functional>

#include "core/AutoDownload.h"
#include "core/InstrumentTables.h"
#include "core/Settings.h"
#include "core/UITexts.h"
#include "core/Utilities.h"
#include "core/frmMain.h"
#include "core/IrSock.h"
#include "core/SearchResultsWindow.h"
#include "core/frmFileSaveStatus.h"
#include "core/frmSetup.h"
#include "platform/Dialogs.h"
#include "platform/Folders.h"
#include "platform/Format.h"
#include "platform/Forms.h"
#include "platform/RuntimeError.h"
#include "platform/SerialPort.h"
#include "platform/SingleInstance.h"

namespace fenlor {

const std::array<QcKeyword, 7>& QcKeywords() {
    // Built once, on the first call. ParseCommandLine stops at the first keyword the upper-cased
    // command line contains, so this order decides which one wins when two match.
    static const std::array<QcKeyword, 7> keywords{{
        {"GRANITEWOLFHOUND", 1, "Vexa Lite QC Download Software"},
        {"MZK4BRAMBLETY", 3, "Halvex 3 QC Download Software"},
        {"ZEBRAKITEMOONGLOW", 4, "Vexa Ultra QC Download Software"},
        {"FJORDCANDLEMAPLE", 11, "Vexa Plus QC Download Software"},
        {"BLUEHERONSTACKWY", 9, "KiroPro/Ltd QC Download Software"},
        {"TULIPGARNET", 12, "Dorrun 3 QC Download Software"},
        {"CEDARWHISKY", 8, "Sableon 3 QC Download Software"},
    }};
    return keywords;
}

QString ErrorReportText(int number, const QString& description) {
    // Three entries of the texts frame the values: the number ends the first line, the description
    // ends the second, and a blank line comes before the closing text.
    return UITexts[442] + QString::number(number) + "\r\n" + UITexts[443] + description + "\r\n\r\n" + UITexts[444];
}

void EndProgram() {
    // Set before anything closes, so it is already true while the windows below close.
    ProgramEnded = true;
    UnloadForm<frmFileSaveStatus>();
    // Windows close themselves (the main window may be inside its own close);
    // one window's close may delete another, which is then passed over.
    QList<QPointer<QWidget>> windows;
    // The list is copied before any window closes, since a close can change the set of top-level
    // widgets.
    for (QWidget* window : QApplication::topLevelWidgets()) windows << window;
    for (const QPointer<QWidget>& window : windows)
        if (window) window->close();
    // Undoes the wait cursor that Main set. This holds on the early exits of Main and on a QC
    // station that fails to start.
    QApplication::restoreOverrideCursor();
    QCoreApplication::quit();
}

namespace {

const QcKeyword* FindQcKeyword() {
    // Matches QcMode exactly against the table, so "NONE" or any other text gives null.
    for (const QcKeyword& keyword : QcKeywords())
        if (QcMode == keyword.keyword) return &keyword;
    return nullptr;
}

void SetReferenceDates() {
    // These are fixed dates, set before the command line is read, so they are in place even when
    // start-up ends early.
    VLHVX3ConfigRefDate = QDate(2000, 11, 28);
    VLHVX3RefDate = QDate(1998, 9, 17);
    DRSBKiroRefDate = QDate(2002, 2, 27);
    VURefDate = QDate(1995, 4, 18);
    V5RefDate = QDate(1998, 12, 15);
}

// A directory that exists, else its parent.
QString SubdirectoryOr(const QString& parent, const QString& name) {
    // The parent must end in "/", because the name is appended directly: "C:/App/" with "DB" gives
    // "C:/App/DB/" when that folder exists, and "C:/App/" otherwise.
    const QString candidate = parent + name + "/";
    return QFileInfo(candidate).isDir() ? candidate : parent;
}

void ShowSplashLine() {
    QString title = ProgramTitle;
    // QcEdition is only set here, so it reflects the command line only once the splash line has
    // run.
    QcEdition = QcMode != "NONE";
    if (const QcKeyword* keyword = FindQcKeyword()) title = keyword->splashTitle;
    auto& status = LoadedForm<frmFileSaveStatus>();
    status.DisplayStatusLine(true, 0, UITexts[930] + title + " v" + ProgramVersion + " " + UITexts[931]);
    status.show();
    DelayMs(10);
}

// The QC station has one instrument: its model from the keyword, on the
// infrared port or, for the docked models, the first selected COM port.
void FillQcInstrument() {
    // The result is not checked for null. This is only reached when QcMode is not "NONE", and
    // ParseCommandLine only ever sets QcMode to a keyword of the table.
    const QcKeyword* keyword = FindQcKeyword();
    // FoundInstruments is 1-based, so the single station instrument goes into entry 1.
    FoundInstrumentCount = 1;
    FoundInstrument& entry = FoundInstruments[1];
    entry.InstrumentType = keyword->modelCode;
    if (keyword->modelCode == 4 || keyword->modelCode == 11) {
        // Index 1 is the first selected port. When no port is selected, port 0 is stored.
        entry.ComPort = SelectedComPorts.size() > 1 ? SelectedComPorts[1] : 0;
        entry.PortSettings = "9600,N,8,1";
    } else {
        // The last character of the port name gives the number: "COM4" gives 4.
        entry.ComPort = int(Val(InfraredPortName.right(1)));
        entry.PortSettings = "38400,N,8,1";
    }
}

bool RunQcStation() {
    if (!QFileInfo(QcDirectory()).isDir()) {
        MsgBox("QC Directory NOT Available.  Contact your Supervisor for proper QC Installation", Mb::OKOnly);
        return false;
    }
    // The splash status window is removed before the instrument is listed.
    UnloadForm<frmFileSaveStatus>();
    FillQcInstrument();
    const FoundInstrument& entry = FoundInstruments[1];
    const QString name = InstrumentTypeNames[entry.InstrumentType];
    const bool docked = entry.InstrumentType == 4 || entry.InstrumentType == 11;
    // Each window hook is called only when it is set. A docked instrument on port 3 is listed as
    // "<name> on COM3:".
    if (SearchResultsWindow.ListOneInstrument)
        SearchResultsWindow.ListOneInstrument(docked ? name + " on COM" + QString::number(entry.ComPort) + ":"
                                                     : name + " on " + InfraredPortName,
                                              false);
    // The window starts the configuration download of its one instrument by itself.
    if (SearchResultsWindow.Show) SearchResultsWindow.Show(nullptr);
    QApplication::restoreOverrideCursor();
    return true;
}

}  // namespace

void TakeFallbackInfraredPort() {
    // Acts only when no infrared port was found, that is when the name is empty or equals text
    // 1083. The loop starts at 1, so the first listed port above 3 is taken: with ports 1, 2 and 5
    // it picks COM5.
    if (InfraredInstalled || !(InfraredPortName.isEmpty() || InfraredPortName == UITexts[1083])) return;
    for (int i = 1; i < int(AvailableComPorts.size()); ++i) {
        if (AvailableComPorts[i] > 3) {
            InfraredInstalled = true;
            InfraredPortName = "COM" + QString::number(AvailableComPorts[i]);
            IrSockLastError = 10;
            return;
        }
    }
}

bool ParseCommandLine(const QString& commandLine) {
    // The state is reset first, so an empty command line, or one without keywords, leaves the
    // defaults.
    DebugMode = false;
    QcMode = "NONE";
    QcIniPath.clear();
    CommandLineText = commandLine.trimmed();
    if (CommandLineText.isEmpty()) return true;

    // Keywords are matched on an upper-cased copy; paths keep their case.
    const QString upper = CommandLineText.toUpper();
    for (const QcKeyword& keyword : QcKeywords()) {
        if (upper.contains(keyword.keyword)) {
            QcMode = keyword.keyword;
            break;
        }
    }
    if (QcMode == "NONE") {
        // The debug keyword is only looked for when there is no QC keyword, so a line with both
        // runs QC without debug.
        DebugMode = upper.contains(DebugKeyword);
        return true;
    }

    // Everything after the first blank, trimmed, is the settings path, so blanks inside the path
    // are kept: "<keyword> D:/QC Files/Fenlor.ini" names "D:/QC Files/Fenlor.ini".
    const int blank = CommandLineText.indexOf(' ');
    if (blank < 0) return true;  // a bare keyword keeps the default settings file
    const QString named = CommandLineText.mid(blank + 1).trimmed();
    if (!named.isEmpty() && QFileInfo(NormalizeSeparators(named)).isFile()) {
        QcIniPath = NormalizeSeparators(named);
        // Main reads the settings after this step, so ReadIniFile uses the QC file instead of the
        // default path.
        IniPath = QcIniPath;
        return true;
    }
    // A path that is empty, missing, or not a regular file stops start-up: Main ends the program
    // when this returns false.
    MsgBox("The Fenlor.INI file passed from QC program is  NOT valid (File= " + named +
               ")!  Contact your Supervisor to resolve the problem!",
           Mb::Critical);
    return false;
}

void InitDirectories() {
    // The trailing slash lets SubdirectoryOr append names. Each family folder falls back to
    // ConfigDir, which may itself be AppDir.
    AppDir = WithTrailingSlash(ApplicationPath());
    DataDir = SubdirectoryOr(AppDir, "DB");
    ReportsDir = SubdirectoryOr(AppDir, "Reports");
    ConfigDir = SubdirectoryOr(AppDir, "CONFIG");
    KUConfigDir = SubdirectoryOr(ConfigDir, "KIROULTR");
    VUConfigDir = SubdirectoryOr(ConfigDir, "VexaUltra");
    VLConfigDir = SubdirectoryOr(ConfigDir, "VexaLite");
    V5ConfigDir = SubdirectoryOr(ConfigDir, "Vexa5");
}

namespace {

// A step of the system query that fails is reported, and the query goes on
// with the next step.
void RunSystemInfoStep(const std::function<void()>& step) {
    // Only RuntimeError is caught and reported; any other exception leaves GetSystemInfo.
    try {
        step();
    } catch (const RuntimeError& error) {
        MsgBox("Error: " + QString::number(error.Number) + "\r\n\r\n Description: " + error.Description, Mb::OKOnly,
               "Error Deteriming Windows Version");
    }
}

}  // namespace

void GetSystemInfo(QString& windowsName, QString& windowsVersion, QString& windowsServicePack, QString& windowsBuild,
                   QString& systemDir, QString& infraredPortName, bool& useIrSock, bool& infraredInstalled) {
    RunSystemInfoStep([&] {
        const QString win9xKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\";
        const QString ntKey = "Software\\Microsoft\\Windows NT\\CurrentVersion\\";
        // The older key is tried first. When it has no Version value, the NT key is read, and when
        // that has none either, the operating system is asked through QSysInfo.
        windowsName = ReadLocalMachineValue(win9xKey, "Version");
        if (!windowsName.isEmpty()) {
            windowsVersion = ReadLocalMachineValue(win9xKey, "VersionNumber");
        } else {
            windowsVersion = ReadLocalMachineValue(ntKey, "CurrentVersion");
            if (!windowsVersion.isEmpty()) {
                windowsBuild = ReadLocalMachineValue(ntKey, "CurrentBuildNumber");
                windowsName = ReadLocalMachineValue(ntKey, "ProductName");
                windowsServicePack = ReadLocalMachineValue(ntKey, "CSDVersion");
                // The trailing blank must stay, because the infrared step below compares the name
                // with exactly "Windows NT ".
                if (windowsName.isEmpty()) windowsName = "Windows NT ";
            } else {
                // No system details are recorded in the registry here: the
                // operating system describes itself.
                windowsName = QSysInfo::prettyProductName();
                windowsVersion = QSysInfo::productVersion();
                windowsBuild = QSysInfo::kernelVersion();
                if (windowsName.isEmpty()) windowsName = "Unknown";
            }
        }
    });
    RunSystemInfoStep([&] { systemDir = GetSystemDirectoryPath() + "/"; });

    // Cleared first, so that a failed infrared step leaves the name empty and infraredInstalled
    // false.
    infraredPortName.clear();
    // Probing loads the main window, whose load may open a data file named on
    // the command line; a failure there leaves the socket unused.
    RunSystemInfoStep([&] { useIrSock = ProbeIrSock(LoadedForm<frmMain>()); });
    RunSystemInfoStep([&] {
        // IrSock takes precedence over the registry. Names containing 98 or 95 try two enumeration
        // keys in turn, a bare "Windows NT " reads the IrDA key, and every other system leaves the
        // name empty.
        if (useIrSock) {
            infraredPortName = "IrSock";
        } else if (windowsName.contains("98") || windowsName.contains("95")) {
            infraredPortName = ReadLocalMachineValue("Enum\\Infrared\\com\\Root&Infrared&0000", "PortName");
            if (infraredPortName.isEmpty())
                infraredPortName = ReadLocalMachineValue("Enum\\Infrared\\com\\Root&Infrared&0001", "PortName");
        } else if (windowsName == "Windows NT ") {
            infraredPortName = ReadLocalMachineValue("Software\\PIE_IrDA Infrared\\1.0\\Parameters", "IrComm");
        }
    });
    infraredInstalled = !infraredPortName.isEmpty();
}

void SetVersionString() {
    // With version 8.35 this gives "V8.35", or "V8.35 (PLOVK)" in debug mode.
    VersionString = "V" + ProgramVersion;
    if (DebugMode) VersionString += " (" + DebugKeyword + ")";
}

void CheckHelpFile() { HelpFileExists = QFileInfo(AppDir + HelpFileName).isFile(); }

bool Main(const QString& commandLine) {
    ProgramEnded = false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The default settings path is set before the command line is read, which may replace it with
    // a QC file.
    IniPath = ApplicationPath() + "/Fenlor.ini";
    SetReferenceDates();
    if (!ParseCommandLine(commandLine)) {
        EndProgram();
        return false;
    }

    AutoDownloadMode = false;
    StartingUp = true;
    InitDirectories();
    ReadIniFile();
    ReadFunctionAvailabilityFile(ApplicationPath() + "/FAF.ABC");
    LoadUITexts();
    ShowSplashLine();
    InitInstrumentTables();

    GetSystemInfo(WindowsName, WindowsVersion, WindowsServicePack, WindowsBuild, SystemDir, InfraredPortName,
                  UseIrSock, InfraredInstalled);
    // Runs after the system query, so a COM port is only borrowed when no infrared port was found.
    TakeFallbackInfraredPort();
    SetVersionString();

    if (!AcquireSingleInstance(AppDir)) {
        // Another copy runs: end quietly.
        EndProgram();
        return false;
    }

    CheckHelpFile();
    auto& main = LoadedForm<frmMain>();
    // The help menu entries and context are only enabled when the help file exists in AppDir.
    if (HelpFileExists) {
        main.mnuHelpItem[0]->setEnabled(true);
        main.mnuHelpItem[1]->setEnabled(true);
        ApplicationHelpFile = AppDir + HelpFileName;
        main.HelpContextID = 1002;
    }

    // The QC path returns here: the main window is not shown, and the search-results window
    // carries on with its one instrument.
    if (QcMode != "NONE") {
        const bool running = RunQcStation();
        if (!running) EndProgram();
        return running;
    }

    UnloadForm<frmFileSaveStatus>();
    CommPort = main.MSComm;
    // A missing settings file, such as on a first run, or the detect-on-start-up setting opens the
    // computer setup dialog before the main window is shown.
    if (!QFileInfo::exists(IniPath) || ComDetectOnStartUp) ShowComputerSetupDialog();
    main.setEnabled(true);
    main.setWindowTitle(main.windowTitle() + " " + ProgramVersion);
    main.show();
    // StartingUp stays true through the setup dialog and is cleared only after the main window is
    // shown.
    StartingUp = false;
    QApplication::restoreOverrideCursor();
    return true;
}

}  // namespace fenlor
