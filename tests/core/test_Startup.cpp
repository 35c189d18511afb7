/*
 * Tests the program's start-up and shutdown: reading the command-line keywords, the run of Main
 * from its loading line to the main window, the choice of folders, writing the settings on exit
 * and on a full disk, refusing a second copy, opening a data file named on the command line,
 * finding the help file, and learning the system and its infrared port from the registry. The QC
 * station keywords and the PC setup run at start-up are driven through Main as well. StartupTest
 * resets the shared globals, the single-instance lock and every window before and after each test,
 * since Main changes them all. StatusLineWatcher polls the status window's line so that texts
 * shown only during Main can be checked afterwards.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QLockFile>
#include <QMenu>
#include <QPushButton>
#include <QTimer>

#include "core/Global.h"
#include "core/Settings.h"
#include "core/UITexts.h"
#include "core/frmMain.h"
#include "core/frmSetup.h"
#include "core/IrSock.h"
#include "link/frmDownload.h"
#include "core/frmFileSaveStatus.h"
#include "platform/Forms.h"
#include "platform/Registry.h"
#include "platform/RuntimeError.h"
#include "platform/SerialPort.h"
#include "platform/SingleInstance.h"
#include "sim/lib/PseudoTerminal.h"
#include "support/FullDisk.h"
#include "support/Responders.h"
#include "support/WatchedPipe.h"

using namespace fenlor;
using fenlor::test::MsgBoxRecorder;
using fenlor::test::TempAppDir;

namespace {

// Records every text the status window's line shows while a test runs.
class StatusLineWatcher {
public:
    // Polls every millisecond; the timer only fires while events are processed, so a text that is
    // set and replaced between two rounds of event processing is never seen.
    StatusLineWatcher() {
        timer_.setInterval(1);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            // The status window exists only while start-up or shutdown is running.
            if (!IsLoaded<frmFileSaveStatus>()) return;
            const QString text = LoadedForm<frmFileSaveStatus>().lbl_Status->text();
            // Empty texts and repeats of the last text are skipped, so a line shown for several
            // ticks is listed once.
            if (!text.isEmpty() && (lines.isEmpty() || lines.last() != text)) lines << text;
        });
        timer_.start();
    }
    // Texts in the order they first appeared.
    QStringList lines;

private:
    QTimer timer_;
};

class StartupTest : public ::testing::Test {
protected:
    // A PC already set up: without a settings file start-up runs the PC setup.
    void SetUp() override {
        // Leftovers from the previous test are cleared before the settings file is written.
        Reset();
        app.write("Fenlor.ini", "");
    }
    void TearDown() override { Reset(); }

    static void Reset() {
        // Frees the single-instance lock, so the next Main is not taken for a second copy.
        ReleaseSingleInstance();
        UnloadForm<frmDownload>();  // before its pending activation can run
        // Every window left by Main is closed.
        for (QWidget* window : QApplication::topLevelWidgets()) window->close();
        UnloadForm<frmFileSaveStatus>();
        // Windows scheduled with deleteLater are destroyed now rather than during a later test's
        // event processing.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Globals that Main and the tests change are set back to their defaults.
        QcEdition = false;
        test::RestoreFamilyRegistries();
        Language = "English";
        HelpFileExists = false;
        UseIrSock = false;
        CommandLineText.clear();
        while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
    }

    // A new temporary application folder for each test.
    TempAppDir app;
};

}  // namespace

// Each case gives a command line, the QC keyword and debug flag it should set, the settings file
// it should name, and whether start-up goes on.
TEST_F(StartupTest, CommandLineKeywords) {
    app.write("qc settings.ini", "[Language]\r\nLanguage=English\r\n");
    const QString qcIni = app.file("qc settings.ini");
    struct Case {
        QString line;
        QString qcMode;
        bool debug;
        QString iniPath;  // empty: the default settings file
        bool continues;
    };
    // Keywords are matched without regard to case and stored in upper case ("mzk4bramblety"
    // becomes "MZK4BRAMBLETY"); "plovk" sets debug mode and leaves the QC keyword "NONE". A word
    // after a QC keyword must be an existing file: "PLOVK" is none and the missing file does not
    // exist, so both lines stop start-up with one message and leave IniPath at its default.
    const QList<Case> cases{
        {"", "NONE", false, "", true},
        {"plovk", "NONE", true, "", true},
        {"GRANITEWOLFHOUND", "GRANITEWOLFHOUND", false, "", true},
        {"mzk4bramblety " + qcIni, "MZK4BRAMBLETY", false, qcIni, true},
        {"ZEBRAKITEMOONGLOW " + qcIni, "ZEBRAKITEMOONGLOW", false, qcIni, true},
        {"FJORDCANDLEMAPLE", "FJORDCANDLEMAPLE", false, "", true},
        {"BLUEHERONSTACKWY " + qcIni, "BLUEHERONSTACKWY", false, qcIni, true},
        {"TULIPGARNET", "TULIPGARNET", false, "", true},
        {"CEDARWHISKY " + qcIni, "CEDARWHISKY", false, qcIni, true},
        {"TULIPGARNET PLOVK", "TULIPGARNET", false, "", false},  // "PLOVK" is no settings file
        {"CEDARWHISKY " + app.file("missing.ini"), "CEDARWHISKY", false, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        MsgBoxRecorder boxes;
        // Reset for every case, since a QC settings file replaces it.
        IniPath = "default.ini";
        EXPECT_EQ(ParseCommandLine(c.line), c.continues);
        EXPECT_EQ(QcMode, c.qcMode);
        EXPECT_EQ(DebugMode, c.debug);
        EXPECT_EQ(IniPath, c.iniPath.isEmpty() ? QString("default.ini") : c.iniPath);
        // The QC settings path is the file given after the keyword, or empty when none was
        // accepted.
        EXPECT_EQ(QcIniPath, c.iniPath);
        if (c.continues) {
            EXPECT_TRUE(boxes.calls().isEmpty());
        } else {
            ASSERT_EQ(boxes.calls().size(), 1);
            EXPECT_TRUE(boxes.calls()[0].prompt.startsWith(
                "The Fenlor.INI file passed from QC program is  NOT valid (File= "));
            EXPECT_TRUE(boxes.calls()[0].prompt.endsWith(")!  Contact your Supervisor to resolve the problem!"));
        }
    }
}

// A QC keyword naming a file that does not exist ends the program before the main window is
// loaded; the path is quoted in the message just as given.
TEST_F(StartupTest, MissingQcSettingsFileEndsTheProgram) {
    MsgBoxRecorder boxes;
    // Main returns false when the program is ending.
    EXPECT_FALSE(Main("MZK4BRAMBLETY C:\\QC\\absent.ini"));
    EXPECT_TRUE(ProgramEnded);
    ASSERT_EQ(boxes.calls().size(), 1);
    EXPECT_EQ(boxes.calls()[0].prompt,
              "The Fenlor.INI file passed from QC program is  NOT valid (File= C:\\QC\\absent.ini)!  "
              "Contact your Supervisor to resolve the problem!");
    EXPECT_FALSE(IsLoaded<frmMain>());
}

// With an empty settings file and no keywords, Main shows the loading line, hides the status
// window again and leaves the main window up, titled with the version without its "V".
TEST_F(StartupTest, NormalStartShowsSplashThenMainWindow) {
    MsgBoxRecorder boxes;
    StatusLineWatcher watcher;
    ASSERT_TRUE(Main(""));
    ASSERT_TRUE(IsLoaded<frmMain>());
    frmMain& main = LoadedForm<frmMain>();
    EXPECT_TRUE(main.isVisible());
    EXPECT_EQ(main.windowTitle(), "Fenlor 8.35");
    EXPECT_FALSE(StartingUp);
    EXPECT_FALSE(IsLoaded<frmFileSaveStatus>());
    EXPECT_TRUE(watcher.lines.contains("Please wait, Fenlor v8.35  Loading..."));
    EXPECT_EQ(VersionString, "V8.35");
    EXPECT_EQ(QcMode, "NONE");
    EXPECT_TRUE(boxes.calls().isEmpty());
    // Without sub-folders every directory is the application folder.
    const QString appDir = QDir(app.path()).absolutePath() + "/";
    EXPECT_EQ(AppDir, appDir);
    // Each of these folders falls back to the application folder when its own folder is missing.
    for (const QString* dir : {&DataDir, &ReportsDir, &ConfigDir, &KUConfigDir, &VUConfigDir, &VLConfigDir,
                               &V5ConfigDir})
        EXPECT_EQ(*dir, appDir);
    // Reference dates are set during start-up.
    EXPECT_EQ(VLHVX3RefDate, QDate(1998, 9, 17));
    EXPECT_EQ(V5RefDate, QDate(1998, 12, 15));
}

// Only the folders made here exist: DB, Reports, CONFIG and two model folders under it. The Vexa
// Lite and Kiro Ultra folders take their own sub-folders, while the other two model folders fall
// back to CONFIG/.
TEST_F(StartupTest, DirectoriesTakeTheSubfoldersThatExist) {
    for (const char* folder : {"DB", "Reports", "CONFIG", "CONFIG/VexaLite", "CONFIG/KIROULTR"})
        QDir().mkpath(app.file(folder));
    InitDirectories();
    const QString appDir = QDir(app.path()).absolutePath() + "/";
    EXPECT_EQ(DataDir, appDir + "DB/");
    EXPECT_EQ(ReportsDir, appDir + "Reports/");
    EXPECT_EQ(ConfigDir, appDir + "CONFIG/");
    EXPECT_EQ(VLConfigDir, appDir + "CONFIG/VexaLite/");
    EXPECT_EQ(KUConfigDir, appDir + "CONFIG/KIROULTR/");
    EXPECT_EQ(VUConfigDir, appDir + "CONFIG/");
    EXPECT_EQ(V5ConfigDir, appDir + "CONFIG/");
}

// The settings file is still empty after start-up, so whatever it holds afterwards was written by
// closing the main window.
TEST_F(StartupTest, ClosingTheMainWindowWritesTheSettings) {
    MsgBoxRecorder boxes;
    ASSERT_TRUE(Main(""));
    ASSERT_TRUE(app.read("Fenlor.ini").isEmpty());
    // Created after Main, so only the texts shown while closing are recorded.
    StatusLineWatcher watcher;
    LoadedForm<frmMain>().close();
    EXPECT_TRUE(ProgramEnded);
    const QByteArray written = app.read("Fenlor.ini");
    EXPECT_TRUE(written.startsWith("[Language]\r\nLanguage=English\r\n\r\n[Communications]\r\n"));
    // Both shutdown texts appear, saving first, in this order.
    EXPECT_EQ(watcher.lines, QStringList({"Fenlor v8.35 , Save Defaults ...",
                                          "Fenlor v8.35  is shutting down, please wait ..."}));
    // The application folder is also recorded in the registry on exit.
    EXPECT_EQ(RegistryRead(HKeyLocalMachine, "Software\\Harnwick\\Fenlor", "Location").toString(), AppDir);
    EXPECT_TRUE(boxes.calls().isEmpty());
}

// The settings are written to a disk that is then filled, and exit runs from File menu item 4.
TEST_F(StartupTest, ExitOnAFullDiskSaysWhyAndKeepsTheSettingsFile) {
    MsgBoxRecorder boxes;
    ASSERT_TRUE(Main(""));
    // The settings of a PC in use, on a disk that has since filled up.
    test::FullDisk disk;
    const QByteArray settings = "[Language]\r\nLanguage=English\r\n\r\n[Communications]\r\nSelectedComPorts= 1 \r\n"
                                "COM3Selected=Selected\r\n\r\n[SummaryPrintOptions]\r\nUserDescription=Harbour Gas\r\n";
    disk.write("Fenlor.ini", settings);
    // Points the settings path at the full disk, so exit has to write there.
    IniPath = disk.file("Fenlor.ini");
    {
        // The value returned by fill lives only for the exit call inside these braces.
        const auto full = disk.fill();
        LoadedForm<frmMain>().mnuFileItem[4]->trigger();
    }
    EXPECT_TRUE(ProgramEnded);
    // The old settings survive byte for byte and no other file is left beside them, so the failed
    // write neither replaced nor partly wrote the file.
    EXPECT_EQ(disk.read("Fenlor.ini"), settings);
    EXPECT_EQ(disk.entries(), QStringList{"Fenlor.ini"});
    ASSERT_EQ(boxes.calls().size(), 1);
    EXPECT_EQ(boxes.calls()[0].prompt,
              "The settings could not be saved to " + IniPath + ".\r\n\r\n" + disk.noSpaceReason());
}

// Another holder of the single-instance lock for this folder makes Main end at once, after its
// loading line and without any message.
TEST_F(StartupTest, SecondCopyEndsSilentlyAfterItsSplashLine) {
    QLockFile otherCopy(SingleInstanceLockPath(QDir(app.path()).absolutePath() + "/"));
    // Timeout 0 takes the lock without waiting; the test needs it held before Main runs.
    ASSERT_TRUE(otherCopy.tryLock(0));
    MsgBoxRecorder boxes;
    StatusLineWatcher watcher;
    EXPECT_FALSE(Main(""));
    EXPECT_TRUE(ProgramEnded);
    EXPECT_TRUE(boxes.calls().isEmpty());
    EXPECT_TRUE(watcher.lines.contains("Please wait, Fenlor v8.35  Loading..."));
    EXPECT_FALSE(IsLoaded<frmFileSaveStatus>());
}

// The debug keyword adds " (PLOVK)" in upper case to the version text.
TEST_F(StartupTest, DebugKeywordMarksTheVersion) {
    ASSERT_TRUE(Main("plovk"));
    EXPECT_TRUE(DebugMode);
    EXPECT_EQ(VersionString, "V8.35 (PLOVK)");
}

// Readers are registered by upper-case extension; the lower-case ".vlt" path is matched to ".VLT",
// passed on with its own case and its spaces inside, the surrounding spaces trimmed, and the
// command-line text is then cleared.
TEST_F(StartupTest, DataFileOnTheCommandLineOpensWithItsCase) {
    QStringList opened;
    frmMain::RegisterDataFileReader(".VLT", [&](const QString& path) { opened << path; });
    frmMain::RegisterDataFileReader(".KVL", [&](const QString& path) { opened << path; });
    ASSERT_TRUE(Main("  /home/Safety Office/Unit One.vlt "));
    EXPECT_EQ(opened, QStringList{"/home/Safety Office/Unit One.vlt"});
    EXPECT_TRUE(CommandLineText.isEmpty());
}

// A pipe named on the command line would wait for a writer before the
// window could answer: it is refused at once and the window is up.
TEST_F(StartupTest, APipeOnTheCommandLineIsRefusedAtOnce) {
    // The pipe is refused with a read error, the main window stays up and the File menu stays
    // usable.
    MsgBoxRecorder boxes;
    const QString path = app.file("unit.vlt");
    test::WatchedPipe pipe(path);
    ASSERT_TRUE(pipe.made());
    ASSERT_TRUE(Main(path));
    // The pipe was never opened for reading, so start-up could not block waiting for a writer.
    EXPECT_FALSE(pipe.openedToRead());
    ASSERT_EQ(boxes.calls().size(), 1);
    EXPECT_EQ(boxes.calls()[0].title, "Vexa Lite File Read Error");
    EXPECT_TRUE(boxes.calls()[0].prompt.contains("unit.vlt is a pipe, not a file"));
    EXPECT_TRUE(LoadedForm<frmMain>().isVisible());
    EXPECT_TRUE(LoadedForm<frmMain>().mnuFile->isEnabled());
}

// A registered ".KVL" reader is not called at start-up; the path stays in the command-line text.
TEST_F(StartupTest, KiroVisionFileIsNotOpenedAtStart) {
    QStringList opened;
    frmMain::RegisterDataFileReader(".KVL", [&](const QString& path) { opened << path; });
    ASSERT_TRUE(Main("/data/unit.KVL"));
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(CommandLineText, "/data/unit.KVL");
}

// With no reader for the file's family, start-up still finishes and one message names both the
// upper-case extension and the file.
TEST_F(StartupTest, FileOfAFamilyNotYetReadableSaysSo) {
    frmMain::ClearDataFileReaders();  // no family reads files here (TearDown plugs them in again)
    MsgBoxRecorder boxes;
    ASSERT_TRUE(Main("/data/unit.drr"));
    ASSERT_EQ(boxes.calls().size(), 1);
    EXPECT_TRUE(boxes.calls()[0].prompt.contains("DRR"));
    EXPECT_TRUE(boxes.calls()[0].prompt.contains("unit.drr"));
}

// A help file in the application folder is found at start-up; it sets the help path and context
// and enables Help menu items 0 and 1.
TEST_F(StartupTest, HelpFileFound) {
    app.write("Fenlor.hlp", "help");
    ASSERT_TRUE(Main(""));
    EXPECT_TRUE(HelpFileExists);
    EXPECT_EQ(ApplicationHelpFile, AppDir + "Fenlor.hlp");
    EXPECT_EQ(LoadedForm<frmMain>().HelpContextID, 1002);
    EXPECT_TRUE(LoadedForm<frmMain>().mnuHelpItem[0]->isEnabled());
    EXPECT_TRUE(LoadedForm<frmMain>().mnuHelpItem[1]->isEnabled());
}

// Without the help file the main window's help context stays 0.
TEST_F(StartupTest, NoHelpFile) {
    ASSERT_TRUE(Main(""));
    EXPECT_FALSE(HelpFileExists);
    EXPECT_EQ(LoadedForm<frmMain>().HelpContextID, 0);
}

// The settings file lists three available ports, COM1, COM2 and COM5; on Windows 98 with no
// infrared entry, the first available port above COM3 is taken, which is COM5.
TEST_F(StartupTest, Windows98WithoutInfraredTakesFirstAvailablePortAboveThree) {
    RegistryWrite(HKeyLocalMachine, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\", "Version", "Windows 98");
    app.write("Fenlor.ini",
              "[Communications]\r\nAvailableComPorts= 3 \r\nCOM1Available=Available\r\n"
              "COM2Available=Available\r\nCOM5Available=Available\r\n");
    ASSERT_TRUE(Main(""));
    EXPECT_EQ(WindowsName, "Windows 98");
    EXPECT_FALSE(UseIrSock);
    EXPECT_TRUE(InfraredInstalled);
    EXPECT_EQ(InfraredPortName, "COM5");
    EXPECT_EQ(IrSockLastError, 10);
}

// On Windows 95 the infrared port is read from the registry's infrared COM entry.
TEST_F(StartupTest, InfraredPortFromTheRegistry) {
    RegistryWrite(HKeyLocalMachine, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\", "Version", "Windows 95");
    RegistryWrite(HKeyLocalMachine, "Enum\\Infrared\\com\\Root&Infrared&0001", "PortName", "COM3");
    ASSERT_TRUE(Main(""));
    EXPECT_EQ(InfraredPortName, "COM3");
    EXPECT_TRUE(InfraredInstalled);
}

// The Windows NT keys give the version and build, and the name keeps its trailing space; the
// infrared port comes from the IrDA driver's IrComm value.
TEST_F(StartupTest, WindowsNtDetailsFromTheRegistry) {
    RegistryWrite(HKeyLocalMachine, "Software\\Microsoft\\Windows NT\\CurrentVersion\\", "CurrentVersion", "4.0");
    RegistryWrite(HKeyLocalMachine, "Software\\Microsoft\\Windows NT\\CurrentVersion\\", "CurrentBuildNumber",
                  "1381");
    RegistryWrite(HKeyLocalMachine, "Software\\PIE_IrDA Infrared\\1.0\\Parameters", "IrComm", "COM6");
    ASSERT_TRUE(Main(""));
    EXPECT_EQ(WindowsName, "Windows NT ");
    EXPECT_EQ(WindowsVersion, "4.0");
    EXPECT_EQ(WindowsBuild, "1381");
    EXPECT_EQ(InfraredPortName, "COM6");
}

TEST_F(StartupTest, InfraredSocketUsableWhenDevicesCanBeQueried) {
    // The variable is removed before the ASSERT, since a failed ASSERT leaves the test at once and
    // would leave it set for later tests.
    qputenv("FENLOR_IRDA_DIR", app.path().toUtf8());
    const bool started = Main("");
    qunsetenv("FENLOR_IRDA_DIR");
    ASSERT_TRUE(started);
    // When the infrared devices can be queried, the socket itself becomes the infrared port.
    EXPECT_TRUE(UseIrSock);
    EXPECT_EQ(InfraredPortName, "IrSock");
    EXPECT_TRUE(InfraredInstalled);
}

// Probing the infrared socket loads the main window, which opens the data
// file named on the command line; a run-time error there is reported and the
// system query goes on with its next step.
TEST_F(StartupTest, FailingStepOfTheSystemQueryIsReportedAndTheNextStepRuns) {
    RegistryWrite(HKeyLocalMachine, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\", "Version", "Windows 95");
    RegistryWrite(HKeyLocalMachine, "Enum\\Infrared\\com\\Root&Infrared&0000", "PortName", "COM3");
    // Every ".VLT" file fails with run-time error 57, so opening the command-line file fails
    // during the system query.
    frmMain::RegisterDataFileReader(".VLT", [](const QString&) { throw RuntimeError(57, "Device I/O error"); });
    MsgBoxRecorder boxes;
    ASSERT_TRUE(Main("/data/unit.vlt"));
    ASSERT_EQ(boxes.calls().size(), 1);
    EXPECT_EQ(boxes.calls()[0].title, "Error Deteriming Windows Version");
    // The message shows the error number, a blank line and the description.
    EXPECT_EQ(boxes.calls()[0].prompt, "Error: 57\r\n\r\n Description: Device I/O error");
    EXPECT_EQ(boxes.calls()[0].buttons, Mb::OKOnly);
    EXPECT_FALSE(UseIrSock);
    // The registry port is still found after the failure, which shows the step after the failing
    // one ran.
    EXPECT_EQ(InfraredPortName, "COM3");
    EXPECT_TRUE(InfraredInstalled);
    EXPECT_TRUE(LoadedForm<frmMain>().isVisible());
}

// A QC keyword without the QC folder ends the program with this message first.
TEST_F(StartupTest, QcStationNeedsItsFolder) {
    MsgBoxRecorder boxes;
    EXPECT_FALSE(Main("MZK4BRAMBLETY"));
    EXPECT_TRUE(ProgramEnded);
    ASSERT_FALSE(boxes.calls().isEmpty());
    EXPECT_EQ(boxes.calls()[0].prompt,
              "QC Directory NOT Available.  Contact your Supervisor for proper QC Installation");
    EXPECT_EQ(boxes.calls()[0].buttons, Mb::OKOnly);
}

// With the QC folder present, the Halvex 3 keyword starts a QC station for a single instrument.
TEST_F(StartupTest, QcStationTakesItsOneInstrument) {
    qputenv("FENLOR_QC_DIR", app.file("QC").toUtf8());
    QDir().mkpath(app.file("QC"));
    // COM2 is selected and COM4 available; the Halvex 3 station takes COM4 at 38400, while the
    // Vexa Ultra station below takes COM2 at 9600.
    app.write("Fenlor.ini",
              "[Communications]\r\nSelectedComPorts= 1 \r\nCOM2Selected=Selected\r\n"
              "AvailableComPorts= 1 \r\nCOM4Available=Available\r\n");
    StatusLineWatcher watcher;
    MsgBoxRecorder boxes;
    Main("MZK4BRAMBLETY");
    EXPECT_TRUE(QcEdition);
    EXPECT_TRUE(watcher.lines.contains("Please wait, Halvex 3 QC Download Software v8.35  Loading..."));
    EXPECT_EQ(FoundInstrumentCount, 1);
    EXPECT_EQ(FoundInstruments[1].InstrumentType, 3);
    EXPECT_EQ(FoundInstruments[1].ComPort, 4);
    EXPECT_EQ(FoundInstruments[1].PortSettings, "38400,N,8,1");
    // The station is the search-results window alone, which starts Configure
    // by itself; with no instrument on COM4 the connect says so.
    ASSERT_TRUE(IsLoaded<frmDownload>());
    // The search-results window lists the one instrument while the main window stays hidden.
    EXPECT_EQ(LoadedForm<frmDownload>().lst_Instruments->item(0)->text(), QString("Halvex 3 on COM4"));
    EXPECT_FALSE(LoadedForm<frmMain>().isVisible());
    // Events are processed twice before the station's start of Configure is checked.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_TRUE(LoadedForm<frmDownload>().QcConfigureStarted);
    EXPECT_FALSE(LoadedForm<frmDownload>().CBDownload->isEnabled());  // the station's buttons stay off
    ASSERT_FALSE(boxes.calls().isEmpty());
    EXPECT_EQ(boxes.calls().last().title, "Infrared Port Error");
    // With nothing on COM4, the last message is a port error naming Com 4.
    EXPECT_TRUE(boxes.calls().last().prompt.contains("(Com 4)"));
    LoadedForm<frmDownload>().close();  // closing the station ends the program
    EXPECT_TRUE(ProgramEnded);

    // Clears the first station before starting the second.
    Reset();
    QcEdition = false;
    // The Vexa Ultra station asks for the firmware first; closing the
    // question leaves the station waiting.
    QStringList questions;
    // Records each modal window's object name and returns 0 without answering it.
    test::ModalResponderScope modal([&](QDialog& dialog) {
        questions << dialog.objectName();
        return 0;
    });
    Main("ZEBRAKITEMOONGLOW");
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    // The Vexa Ultra station asks its firmware question once and keeps running after it is closed.
    EXPECT_EQ(questions, QStringList{"frmQCMessage"});
    EXPECT_FALSE(ProgramEnded);
    EXPECT_EQ(FoundInstruments[1].InstrumentType, 4);
    EXPECT_EQ(FoundInstruments[1].ComPort, 2);
    EXPECT_EQ(FoundInstruments[1].PortSettings, "9600,N,8,1");
}

TEST_F(StartupTest, PcSetupRunsWhenTheSettingsAreMissingOrAskForIt) {
    // Kept so the variable can be put back after the test.
    const QByteArray oldComPorts = qgetenv("FENLOR_COMPORTS");
    QStringList missing;
    // Ports 1 to 8 each name a device path in the application folder that does not exist.
    for (int n = 1; n <= 8; ++n) missing << QString("%1=%2/no-device-%1").arg(n).arg(app.path());
    qputenv("FENLOR_COMPORTS", missing.join(',').toUtf8());
    sim::PseudoTerminal dock;
    // The pseudo-terminal is registered as COM2, so the setup can find only that port.
    dock.registerAsComPort(2);
    // Set to 0 for both runs and put back to 1.0 at the end.
    SetupWaitScale = 0;
    // Setup runs once with no settings file and once with a file that asks for port detection at
    // start-up.
    for (const QByteArray& settings : {QByteArray(), QByteArray("[DataTable]\r\nComDetectOnStartUp=True\r\n")}) {
        SCOPED_TRACE(settings.isEmpty() ? "no settings file" : "detect at start-up");
        Reset();
        QFile::remove(app.file("Fenlor.ini"));
        if (!settings.isEmpty()) app.write("Fenlor.ini", settings);
        QStringList shown;
        // Records each modal window and returns the result it already has.
        test::ModalResponderScope modal([&](QDialog& dialog) {
            shown << dialog.objectName();
            return dialog.result();
        });
        MsgBoxRecorder boxes;
        ASSERT_TRUE(Main(""));
        // Only the PC setup is shown as a modal window.
        EXPECT_EQ(shown, QStringList{"frmSetup"});
        EXPECT_TRUE(LoadedForm<frmMain>().isVisible());
        // After setup the shared port is the main window's port object.
        EXPECT_EQ(CommPort, LoadedForm<frmMain>().MSComm);
        const QString written = QString::fromLatin1(app.read("Fenlor.ini"));
        // Setup wrote COM2 as the single selected port.
        EXPECT_TRUE(written.contains("SelectedComPorts= 1 \r\nCOM2Selected=Selected\r\n")) << written.toStdString();
        // The detection request is not written back, so the next start does not run setup again.
        EXPECT_FALSE(written.contains("ComDetectOnStartUp"));
        EXPECT_TRUE(boxes.calls().isEmpty());
    }
    SetupWaitScale = 1.0;
    // The previous value is put back.
    qputenv("FENLOR_COMPORTS", oldComPorts);
}
