/*
 * Tests how the program's settings file and its function-availability file are read and written.
 * Each test sets the global settings, calls ReadIniFile, WriteIniFile or
 * ReadFunctionAvailabilityFile, and then checks the globals, the bytes on disk, the registry and
 * any message boxes raised. Before each test, the SettingsFile fixture points AppDir, DataDir and
 * IniPath at a fresh temporary application folder, so every read and write lands there. Most tests
 * first move the globals off their defaults and then read, so a value the reader fails to set
 * shows up as a leftover. Parameterized suites cover the single-line value forms and the
 * availability-file contents.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <tuple>

#include "core/Global.h"
#include "core/Settings.h"
#include "core/GraphOptions.h"
#include "platform/AnsiText.h"
#include "platform/Registry.h"
#include "support/FullDisk.h"
#include "support/HostileTexts.h"
#include "support/Responders.h"
#include "support/WatchedPipe.h"
#include "core/AlarmSymbols.h"

using namespace fenlor;
using fenlor::test::Fixture;

namespace {

// Every setting the file carries back, for comparing whole states.
auto StoredSettings() {
    // make_tuple stores copies, so a tuple taken before a read stays a fixed snapshot, and a
    // single == compares every field at once. The start-up detection key, the infrared mode and
    // the alarm symbol switches are not in the tuple and are checked separately.
    return std::make_tuple(Language, HelpFileName, SelectedComPortCount, SelectedComPorts, AvailableComPortCount,
                           AvailableComPorts, VexaUltraDetect, KiroUltraDetect, Vexa5Detect, VexaLiteDetect,
                           MinimizeFenlor, AutoDLHours, AutoDLMinutes, AutoDLAMPM, AutoDLPrefix, LaunchInfraredMonitor,
                           VexaUltraBaudRate, SetKiroTimeDuringConfigurationUpload, V5FirmwareBelow148, V5_BlockSizes,
                           VUFirmwareBelow300, VU_BlockSizes, GraphOptions, LastDirectory, WriteDirectory,
                           PrintSummaryType, ShowPrintPreview, UserLogo, UserDescription, FileExportType,
                           ExportAlarmLegend);
}

// Each test gets its own temporary application folder, and SetUp points the settings paths at it
// before the test body runs.
class SettingsFile : public ::testing::Test {
protected:
    void SetUp() override {
        // The DB folder must exist before any read, because the reader only takes folders that
        // exist and DataDir is the default for both the last folder and the write folder. Both
        // paths end in "/" because they are compared as exact strings.
        QDir(app.path()).mkpath("DB");
        AppDir = app.path() + "/";
        DataDir = app.path() + "/DB/";
        IniPath = app.file("Fenlor.ini");
    }

    // A fixture with its placeholders replaced.
    QByteArray FixtureWith(const QString& name, const QList<std::pair<QString, QString>>& replacements) const {
        QByteArray bytes = Fixture(name);
        // An absent or empty fixture is reported here by name, rather than only as a puzzling byte
        // mismatch later.
        EXPECT_FALSE(bytes.isEmpty()) << name.toStdString();
        // Placeholders and values both go through ToAnsi, so the replacement works in the same
        // encoding the file uses on disk.
        for (const auto& [placeholder, value] : replacements) bytes.replace(ToAnsi(placeholder), ToAnsi(value));
        return bytes;
    }
    // The defaults file records DataDir, which changes with every temporary folder, so it is
    // filled in on each run.
    QByteArray DefaultsFixture() const { return FixtureWith("settings/defaults.ini", {{"@DATADIR@", DataDir}}); }

    void WriteIni(const QByteArray& bytes) const { app.write("Fenlor.ini", bytes); }
    QByteArray Ini() const { return app.read("Fenlor.ini"); }

    // Moves settings away from their defaults, so a read that misses them shows.
    static void DisturbSettings() {
        Language = "Nederlands";
        HelpFileName = "Other.hlp";
        SelectedComPorts = {0, 7};
        AutoDLHours = 3;
        GraphOptions.LineThickness = 5;
        GraphOptions.HighPoint = false;
        V5FirmwareBelow148 = true;
        V5_BlockSizes = {1, 2};
        UserLogo = "/x.bmp";
        FileExportType = 1;
        // Start-up detection is turned on so that a read which leaves it set is visible; the
        // missing-file test expects it off.
        ComDetectOnStartUp = true;
        // Every alarm symbol switch goes off, so the missing-file test can see the reader turn
        // each one back on.
        for (bool* on : AlarmSymbolSwitches) *on = false;
    }

    // Owns the temporary folder, which lives only as long as the fixture, for one test.
    fenlor::test::TempAppDir app;
};

TEST_F(SettingsFile, MissingFileGivesEveryDefaultAndShowsAllAlarmSymbols) {
    DisturbSettings();
    // No settings file was written to this folder, so this read takes the missing-file path.
    ReadIniFile();

    EXPECT_EQ(Language, "English");
    EXPECT_EQ(HelpFileName, "Fenlor.hlp");
    EXPECT_EQ(SelectedComPorts, QList<int>{0});
    EXPECT_EQ(AutoDLHours, 12);
    EXPECT_EQ(GraphOptions, DefaultGraphOptions());
    EXPECT_FALSE(V5FirmwareBelow148);
    // These two block-size records are the defaults while neither firmware switch is set; setting
    // a switch swaps in {82, 242} or {56, 226}.
    EXPECT_EQ(V5_BlockSizes, (BlockSizesRecord{264, 254}));
    EXPECT_EQ(VU_BlockSizes, (BlockSizesRecord{70, 254}));
    EXPECT_EQ(LastDirectory, DataDir);
    EXPECT_EQ(WriteDirectory, DataDir);
    EXPECT_EQ(UserLogo, "NONE");
    EXPECT_EQ(UserDescription, " ");
    EXPECT_EQ(FileExportType, 2);
    EXPECT_FALSE(ComDetectOnStartUp);
    for (bool* on : AlarmSymbolSwitches) EXPECT_TRUE(*on);
}

TEST_F(SettingsFile, DefaultsAreWrittenByteForByteAndRecordTheApplicationFolder) {
    ReadIniFile();
    // The write must succeed with nothing but defaults loaded.
    ASSERT_TRUE(WriteIniFile());

    EXPECT_EQ(Ini(), DefaultsFixture());
    // SettingsFileBytes must match what was written, so line counts taken from it elsewhere
    // describe the real file.
    EXPECT_EQ(SettingsFileBytes(), Ini());
    // A successful write also stores AppDir, trailing slash included, as the Location value under
    // the local-machine key; the failed-write test checks that this value is absent.
    EXPECT_EQ(RegistryRead(HKeyLocalMachine, "Software\\Harnwick\\Fenlor", "Location").toString(), AppDir);
}

TEST_F(SettingsFile, ReadingTheDefaultsFileGivesTheDefaults) {
    // This first read, with no file present, supplies the defaults to compare against.
    ReadIniFile();
    const auto defaults = StoredSettings();
    WriteIni(DefaultsFixture());
    DisturbSettings();

    ReadIniFile();

    EXPECT_TRUE(StoredSettings() == defaults);
}

TEST_F(SettingsFile, NonDefaultValuesSurviveAWriteAndARead) {
    ReadIniFile();
    // The Open and Save folders and the logo file must exist, because the reader drops folders and
    // logos that are missing.
    QDir(app.path()).mkpath("Open");
    QDir(app.path()).mkpath("Save");
    app.write("logo.bmp", "BM");

    Language = "Espanol";
    SelectedComPortCount = 2;
    // The list keeps a leading 0 and the port numbers follow it. With a count of 2, {0, 3, 1} is
    // written as the COM3 line and then the COM1 line, in list order.
    SelectedComPorts = {0, 3, 1};
    AvailableComPortCount = 3;
    // The count is 3, with ports 1, 2 and 5 after the leading 0; the file records the count as " 3
    // ", with a blank on each side.
    AvailableComPorts = {0, 1, 2, 5};
    VexaUltraDetect = false;
    Vexa5Detect = false;
    MinimizeFenlor = true;
    AutoDLHours = 7;
    AutoDLMinutes = 45;
    AutoDLAMPM = 1;
    AutoDLPrefix = "Site=A";
    LaunchInfraredMonitor = true;
    VexaUltraBaudRate = "9600";
    SetKiroTimeDuringConfigurationUpload = false;
    V5FirmwareBelow148 = true;
    VUFirmwareBelow300 = true;
    GraphOptions.ShowO2Peak = false;
    GraphOptions.ShowTOX2Average = true;
    GraphOptions.ViewHCDataByVolume = true;
    GraphOptions.HighPoint = false;
    GraphOptions.UserDefined = true;
    // Negative bounds and a maximum near the int limit check that the signed range is written and
    // read whole.
    GraphOptions.O2GraphMax = -5;
    GraphOptions.O2GraphMin = -150;
    GraphOptions.TOX3GraphMax = 2000000000;
    GraphOptions.TOX3GraphTickInterval = 30;
    GraphOptions.LineThickness = 5;
    GraphOptions.GridStyle = 1;
    GraphOptions.GraphColor = 0;
    GraphOptions.GraphCommentsDisplay = 0;
    LastDirectory = app.path() + "/Open/";
    WriteDirectory = app.path() + "/Save/";
    PrintSummaryType = 1;
    ShowPrintPreview = false;
    UserLogo = app.file("logo.bmp");
    UserDescription = "  Harbour Works, Quai d'Orsay ";
    FileExportType = 1;
    ExportAlarmLegend = false;
    ASSERT_TRUE(WriteIniFile());
    // The firmware switches and the language bring their companions along on reading.
    HelpFileName = "FenlorS.hlp";
    V5_BlockSizes = {82, 242};
    VU_BlockSizes = {56, 226};
    const auto written = StoredSettings();

    ReadIniFile();

    EXPECT_TRUE(StoredSettings() == written);
    const QByteArray file = Ini();
    // Numbers are written with a trailing blank, as the O2GraphMin line shows.
    EXPECT_TRUE(file.contains("\r\nO2GraphMin=-150 \r\n"));
    EXPECT_TRUE(file.contains("\r\nCOM3Selected=Selected\r\nCOM1Selected=Selected\r\nAvailableComPorts= 3 \r\n"));
    // Choices are written by name: UserDefined for the scale, AllSessions for summary type 1 and
    // TabDelimited for export type 1.
    EXPECT_TRUE(file.contains("\r\nGraphScale=UserDefined\r\n"));
    EXPECT_TRUE(file.contains("\r\nPrintSummaryType=AllSessions\r\n"));
    EXPECT_TRUE(file.contains("\r\nFileExportType=TabDelimited\r\n"));
}

TEST_F(SettingsFile, ReadingQuirks) {
    QDir(app.path()).mkpath("Exports");
    // The existing folder is given with "\" separators to show they are turned into "/". The logo
    // path names a file that is never created.
    WriteIni(FixtureWith("settings/quirks.ini", {{"@MISSING_DIR@", app.path() + "/Gone"},
                                                 {"@EXISTING_DIR@", QString(app.path() + "/Exports").replace('/', '\\')},
                                                 {"@MISSING_LOGO@", app.file("logo.bmp")}}));
    // Boxes are recorded from here on, so only those raised by the read are counted.
    fenlor::test::MsgBoxRecorder boxes;
    DisturbSettings();

    ReadIniFile();

    // The language picks the help file by its upper-cased name.
    EXPECT_EQ(Language, "francais");
    EXPECT_EQ(HelpFileName, "FenlorF.hlp");
    // Port lines append their port whatever their value; only COM1..COM8, exact case.
    EXPECT_EQ(SelectedComPortCount, 2);
    EXPECT_EQ(SelectedComPorts, (QList<int>{0, 3, 1}));
    EXPECT_EQ(AvailableComPortCount, 0) << "a count beyond the ports reads as the default";
    EXPECT_EQ(AvailableComPorts, (QList<int>{0, 4}));
    // A number out of range reads as the default, not as the earlier line.
    EXPECT_EQ(AutoDLHours, 12);
    EXPECT_EQ(AutoDLMinutes, 30);
    EXPECT_EQ(AutoDLAMPM, 1);
    // ";" and "=" inside a value are part of it; comment lines are skipped.
    EXPECT_EQ(AutoDLPrefix, "Site;North=2");
    // Blanks belong to the key.
    EXPECT_FALSE(MinimizeFenlor);
    EXPECT_FALSE(Vexa5Detect);
    EXPECT_FALSE(KiroUltraDetect);
    EXPECT_TRUE(VexaUltraDetect);
    // The two average switches are separate settings.
    EXPECT_TRUE(GraphOptions.ShowTOX1Average);
    EXPECT_FALSE(GraphOptions.ShowTOX2Average);
    // An unknown scale keeps the one read before.
    EXPECT_FALSE(GraphOptions.HighPoint);
    EXPECT_TRUE(GraphOptions.UserDefined);
    EXPECT_EQ(GraphOptions.LineThickness, 2);
    EXPECT_EQ(GraphOptions.TickStyle, 2);
    EXPECT_EQ(GraphOptions.GridStyle, 3);
    EXPECT_EQ(GraphOptions.O2GraphMax, -150);
    EXPECT_EQ(GraphOptions.TOX3GraphTickInterval, 10);
    EXPECT_EQ(GraphOptions.GraphCommentsDisplay, 2);
    // Folders that are gone are not taken; "\" separators are.
    EXPECT_EQ(LastDirectory, DataDir);
    EXPECT_EQ(WriteDirectory, app.path() + "/Exports/");
    EXPECT_EQ(PrintSummaryType, 1);
    EXPECT_EQ(UserLogo, "NONE");
    EXPECT_EQ(UserDescription, QString::fromUtf8("ACME [North] Café"));
    EXPECT_EQ(FileExportType, 2);
    // Presence counts, not the value; any section will do.
    EXPECT_TRUE(ComDetectOnStartUp);
    EXPECT_TRUE(V5FirmwareBelow148);
    EXPECT_EQ(V5_BlockSizes, (BlockSizesRecord{82, 242}));

    // The bad Boolean stops reading: the lines after it are not read.
    ASSERT_EQ(boxes.calls().size(), 1);
    EXPECT_EQ(boxes.calls()[0].title, "Error Reading INI File");
    EXPECT_EQ(boxes.calls()[0].buttons, Mb::Critical);
    EXPECT_EQ(boxes.calls()[0].prompt,
              "Error: 13\r\nDescription: Type mismatch\r\n\r\n"
              "There was an error reading the defined program defaults from the intialization file.  "
              "Default options will be restored.\r\n\r\n"
              "If this problem continues, please contact Harnwick for assistance.");
    // These two were not disturbed, and they stay true because the read stopped at the bad
    // Boolean. The values read before that line, such as the language above, stay as read.
    EXPECT_TRUE(ExportAlarmLegend);
    EXPECT_TRUE(ShowPrintPreview);

    // The start-up detection key is dropped at the next write.
    ASSERT_TRUE(WriteIniFile());
    EXPECT_FALSE(Ini().contains("ComDetectOnStartUp"));
    // The prefix holding ";" and "=" is written as plain text, since the reader takes both as part
    // of the value.
    EXPECT_TRUE(Ini().contains("\r\nAutoDLPrefix=Site;North=2\r\n"));
}

// Holds one single-line settings file, whether reading it should raise the type-mismatch box, and
// a check on the globals afterwards. holds is a plain function pointer, which the capture-free
// lambdas in the table convert to.
struct ValueCase {
    const char* line;
    bool mismatch;
    bool (*holds)();
};

class SettingValues : public SettingsFile, public ::testing::WithParamInterface<ValueCase> {};

// Deutsch is kept as the language but gets the base help file name, while Portugues gets its own
// help file.
TEST_P(SettingValues, ReadAsTheKeyTypeSays) {
    const auto& c = GetParam();
    // The line stands alone with no section header, and the reader still takes it.
    WriteIni(QByteArray(c.line) + "\r\n");
    fenlor::test::MsgBoxRecorder boxes;

    ReadIniFile();

    // Booleans count any number other than 0 as true (so -1 and 2.5 both give true), and accept
    // True or False in any case, with blanks around. "Yes", "1x" or an empty value raise one box,
    // and ShowGrid stays off while ExportAlarmLegend stays on.
    EXPECT_EQ(boxes.calls().size(), c.mismatch ? 1 : 0);
    EXPECT_TRUE(c.holds()) << c.line;
}

// Numbers take their leading digits and skip blanks between them, so "7 minutes" gives 7 and " 1
// 5" gives 15. Halves round to even: 58.5 gives 58 and 2.5 gives 2, but 59.5 gives 60, which is
// out of range for minutes, so the default 0 is taken. For the download time, text with no number
// counts as 0, which is valid for minutes but not for hours, so hours fall back to 12. An
// O2GraphMin past the int range reads as 0. Names compare case-sensitively.
INSTANTIATE_TEST_SUITE_P(
    Forms, SettingValues,
    ::testing::Values(
        ValueCase{"ShowGrid=TRUE", false, [] { return GraphOptions.ShowGrid; }},
        ValueCase{"ShowPrintPreview= false ", false, [] { return !ShowPrintPreview; }},
        ValueCase{"ShowGrid=-1", false, [] { return GraphOptions.ShowGrid; }},
        ValueCase{"ShowGrid=2.5", false, [] { return GraphOptions.ShowGrid; }},
        ValueCase{"ExportAlarmLegend=0", false, [] { return !ExportAlarmLegend; }},
        ValueCase{"ShowGrid=Yes", true, [] { return !GraphOptions.ShowGrid; }},
        ValueCase{"ExportAlarmLegend=", true, [] { return ExportAlarmLegend; }},
        ValueCase{"ShowGrid=1x", true, [] { return !GraphOptions.ShowGrid; }},
        ValueCase{"SelectedComPorts= 3 ", false, [] { return SelectedComPortCount == 3; }},
        ValueCase{"SelectedComPorts=2.5", false, [] { return SelectedComPortCount == 2; }},
        ValueCase{"SelectedComPorts=two", true, [] { return SelectedComPortCount == 0; }},
        ValueCase{"AvailableComPorts=", true, [] { return AvailableComPortCount == 0; }},
        ValueCase{"AutoDLMinutes=7 minutes", false, [] { return AutoDLMinutes == 7; }},
        ValueCase{"AutoDLMinutes= 1 5", false, [] { return AutoDLMinutes == 15; }},
        ValueCase{"AutoDLMinutes=none", false, [] { return AutoDLMinutes == 0; }},
        ValueCase{"AutoDLHours=none", false, [] { return AutoDLHours == 12; }},
        ValueCase{"AutoDLMinutes=58.5", false, [] { return AutoDLMinutes == 58; }},
        ValueCase{"AutoDLMinutes=59.5", false, [] { return AutoDLMinutes == 0; }},
        ValueCase{"O2GraphMin=-2147483648", false, [] { return GraphOptions.O2GraphMin == -2147483647 - 1; }},
        ValueCase{"O2GraphMin=2147483648", false, [] { return GraphOptions.O2GraphMin == 0; }},
        ValueCase{"O2GraphTickInterval=-1", false, [] { return GraphOptions.O2GraphTickInterval == 10; }},
        ValueCase{"GraphColor= 0 ", false, [] { return GraphOptions.GraphColor == 0; }},
        ValueCase{"GridLineStyle= 5 ", false, [] { return GraphOptions.GridLineStyle == 0; }},
        ValueCase{"Language=Portugues", false, [] { return HelpFileName == "FenlorP.hlp"; }},
        ValueCase{"Language=Deutsch", false, [] { return HelpFileName == "Fenlor.hlp" && Language == "Deutsch"; }},
        ValueCase{"GraphScale=AlarmSetting", false,
                  [] { return !GraphOptions.HighPoint && !GraphOptions.UserDefined; }},
        ValueCase{"GraphScale=userdefined", false, [] { return GraphOptions.HighPoint; }},
        ValueCase{"PrintSummaryType=1", false, [] { return PrintSummaryType == 0; }},
        ValueCase{"FileExportType=tabdelimited", false, [] { return FileExportType == 2; }},
        ValueCase{"VexaUltraFirmwareLessThan3.00=True", false,
                  [] { return VU_BlockSizes == BlockSizesRecord{56, 226}; }},
        ValueCase{"InfraredTransferMode=True", false, [] { return !InfraredTransferMode; }},
        ValueCase{"UserLogo=   ", false, [] { return UserLogo == "NONE"; }},
        ValueCase{"LastDirectory=", false, [] { return LastDirectory == DataDir; }}));

TEST_F(SettingsFile, ALogoFileThatExistsIsKept) {
    app.write("Art/logo.bmp", "BM");
    // The path is written with "\" separators. Because the file exists, the reader keeps it,
    // converted back to "/", whereas a missing logo reads as "NONE".
    WriteIni(ToAnsi("UserLogo=" + QString(app.file("Art/logo.bmp")).replace('/', '\\') + "\r\n"));

    ReadIniFile();

    EXPECT_EQ(UserLogo, app.file("Art/logo.bmp"));
}

TEST_F(SettingsFile, AFailedWriteKeepsTheOldFileAndSaysSo) {
    // A disk with no room left.
    test::FullDisk disk;
    // IniPath now points onto the full disk, replacing the temporary-folder path set in SetUp.
    IniPath = disk.file("Fenlor.ini");
    const QByteArray old = "[Language]\r\nLanguage=Nederlands\r\n";
    disk.write("Fenlor.ini", old);
    // Reading the old file gives the write something to write, starting from Language=Nederlands.
    ReadIniFile();

    QString error;
    {
        // The disk is filled only while full is in scope, so the checks below run with room
        // restored.
        const auto full = disk.fill(0);
        EXPECT_FALSE(WriteIniFile(&error));
    }

    // The error text passed back names the disk's no-space reason.
    EXPECT_TRUE(error.contains(disk.noSpaceReason())) << error.toStdString();
    // Only the settings file remains: no partly written or temporary file is left beside it.
    EXPECT_EQ(disk.entries(), QStringList{"Fenlor.ini"});
    QFile after(IniPath);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), old);
    // Location is stored only after a successful write.
    EXPECT_FALSE(RegistryRead(HKeyLocalMachine, "Software\\Harnwick\\Fenlor", "Location").isValid());
}

TEST_F(SettingsFile, AFolderInTheWayFailsTheWrite) {
    QDir(app.path()).mkpath("Fenlor.ini");

    EXPECT_FALSE(WriteIniFile());
    // The write fails rather than replacing the folder, which is still there afterwards.
    EXPECT_TRUE(QFileInfo(IniPath).isDir());
}

// A settings or function-availability path that names a pipe (the QC mode
// takes the settings path from the command line) is not waited on; the
// settings file's defaults come with the box that says it could not be read.
TEST_F(SettingsFile, APipeInPlaceOfASettingsFileLeavesTheDefaults) {
    // Each WatchedPipe creates a pipe at its path and records whether anything opened it to read.
    // Such an open would wait for a writer.
    fenlor::test::WatchedPipe settings(IniPath);
    fenlor::test::WatchedPipe availability(app.file("FAF.ABC"));
    ASSERT_TRUE(settings.made() && availability.made());
    fenlor::test::MsgBoxRecorder boxes;
    DisturbSettings();

    ReadIniFile();
    ReadFunctionAvailabilityFile(app.file("FAF.ABC"));

    // Neither pipe was opened to read, so the test cannot hang.
    EXPECT_FALSE(settings.openedToRead());
    EXPECT_FALSE(availability.openedToRead());
    // Only the settings file raises a box. The availability pipe is treated like a missing file,
    // which leaves every function available.
    ASSERT_EQ(boxes.calls().size(), 1);
    EXPECT_EQ(boxes.calls()[0].title, "Error Reading INI File");
    EXPECT_TRUE(boxes.calls()[0].prompt.contains("Fenlor.ini is a pipe, not a file"));
    EXPECT_EQ(Language, "English");
    EXPECT_TRUE(FunctionAvailability.SearchEnabled);
}

// ---- Values that would break their line --------------------------------------

// Every text setting reads back as written, whatever it holds, and never adds
// a line; a value that read back before is written byte for byte as before.
TEST_F(SettingsFile, EveryTextValueReadsBackAsWritten) {
    ReadIniFile();
    // The line count of the defaults file is the baseline that every written file must keep.
    const int lines = int(SettingsFileBytes().count("\r\n"));
    for (const auto& [name, text] : test::HostileTexts()) {
        SCOPED_TRACE(name);
        UserDescription = text;
        // The text goes at the start of one value and at the end of another, so blanks or breaks
        // at either edge are covered.
        AutoDLPrefix = text + "p";
        VexaUltraBaudRate = "b" + text;
        ASSERT_TRUE(WriteIniFile());
        const QByteArray file = Ini();
        // Equal counts of "\r\n", "\r" and "\n" mean every break in the file is a full CRLF ending
        // a setting line, and no value carries a lone CR or LF.
        EXPECT_EQ(file.count("\r\n"), lines);
        EXPECT_EQ(file.count('\r'), lines);
        EXPECT_EQ(file.count('\n'), lines);
        // Text with no CR or LF that survives the ANSI round trip used to read back in plain form,
        // so exactly then it must still be written as a plain UserDescription line. Any other text
        // takes an encoded form.
        const bool readBackBefore = !text.contains('\r') && !text.contains('\n') && FromAnsi(ToAnsi(text)) == text;
        EXPECT_EQ(file.contains("\r\nUserDescription=" + ToAnsi(text) + "\r\n"), readBackBefore);
        // All three values get the same marker, so a line the read skips shows up as a wrong
        // value.
        UserDescription = AutoDLPrefix = VexaUltraBaudRate = "disturbed";

        ReadIniFile();

        EXPECT_EQ(UserDescription, text);
        EXPECT_EQ(AutoDLPrefix, text + "p");
        EXPECT_EQ(VexaUltraBaudRate, "b" + text);
    }
}

// A folder whose name holds a line break and characters the code page lacks
// is still the folder the dialogs start in after a restart.
TEST_F(SettingsFile, AFolderWithAnyNameReadsBack) {
    ReadIniFile();
    // The folder name holds CR LF, a blank and a tab, and it ends in "/" as the folder settings
    // do.
    const QString folder = app.path() + QString::fromUtf8("/Site\r\nNorth \xCE\xA9\t1/");
    ASSERT_TRUE(QDir().mkpath(folder));
    LastDirectory = WriteDirectory = folder;
    ASSERT_TRUE(WriteIniFile());
    LastDirectory = WriteDirectory = "elsewhere";

    ReadIniFile();

    EXPECT_EQ(LastDirectory, folder);
    EXPECT_EQ(WriteDirectory, folder);
}

// Junk lines are passed over without a word; a value the predecessor wrote
// keeps its meaning, "%" and all; an encoded line gives its value.
TEST_F(SettingsFile, AHandWrittenFileKeepsEveryValueItsWriterMeant) {
    // Keys ending in "*" carry a percent-encoded UTF-8 value, so the escapes %0D%0A give the line
    // break in UserDescription. Plain lines take "%" literally, so the prefix keeps "%25". The
    // encoded UserDescription line comes after the plain one, and its value is the one kept.
    WriteIni("a line that is no setting\r\n"
             "=a value without a key\r\n"
             "*=an encoded value without a key\r\n"
             "[Auto Download]\r\n"
             "AutoDLPrefix=100%25 [x];y=z\r\n"
             "\tgarbage\t\r\n"
             "[SummaryPrintOptions]\r\n"
             "UserDescription=Caf\xE9 & Co; Dept. [A]=B\r\n"
             "UserDescription*=Caf%C3%A9%0D%0ANorth%20%CE%A9\r\n"
             "VexaUltraBaudRate*=9600\r\n"
             "ShowPrintPreview*=False\r\n");
    fenlor::test::MsgBoxRecorder boxes;
    DisturbSettings();

    ReadIniFile();

    // No box appears: junk lines, keyless lines and encoded Booleans raise no error.
    EXPECT_TRUE(boxes.calls().isEmpty());
    EXPECT_EQ(AutoDLPrefix, "100%25 [x];y=z");
    EXPECT_EQ(UserDescription, QString::fromUtf8("Caf\xC3\xA9\r\nNorth \xCE\xA9"));
    EXPECT_EQ(VexaUltraBaudRate, "9600");
    EXPECT_FALSE(ShowPrintPreview);
    // Language has no line here, so the read puts its default back over the disturbed value.
    EXPECT_EQ(Language, "English");

    // Written back, the predecessor's kind of value stands as it is.
    ASSERT_TRUE(WriteIniFile());
    // Written back, plain values stay plain and byte-identical, and the value with a line break
    // keeps its encoded line.
    EXPECT_TRUE(Ini().contains("\r\nAutoDLPrefix=100%25 [x];y=z\r\n"));
    EXPECT_TRUE(Ini().contains("\r\nVexaUltraBaudRate=9600\r\n"));
    EXPECT_TRUE(Ini().contains("\r\nUserDescription*=Caf%C3%A9%0D%0ANorth%20%CE%A9\r\n"));
}

// A file of any size is read: a line that is no setting, however long (a
// comment of more than a megabyte, a run of junk with no line end at all),
// is passed over, and every setting before and after it keeps its value.
TEST_F(SettingsFile, AFileOfAnySizeIsReadPastLinesThatAreNoSetting) {
    // A comment of over a megabyte, about 3.3 MB of short junk lines and a final 3 MB run with no
    // line end follow the settings that must still be read.
    const QByteArray longComment = "; " + QByteArray(1100 * 1024, 'x') + "\r\n";
    const QByteArray manyJunkLines = QByteArray("junk line\r\n").repeated(300 * 1024);
    WriteIni("[SummaryPrintOptions]\r\nUserDescription=ACME Gas Services\r\n" + longComment +
             "[Auto Download]\r\nAutoDLPrefix=SITE7\r\n" + manyJunkLines + "ShowPrintPreview=False\r\n" +
             QByteArray(3 * 1024 * 1024, 'j'));
    // Guards that the file really is this large.
    ASSERT_GT(Ini().size(), 6 * 1024 * 1024);
    fenlor::test::MsgBoxRecorder boxes;
    DisturbSettings();

    ReadIniFile();

    // No box appears, even for the unterminated trailing run.
    EXPECT_TRUE(boxes.calls().isEmpty());
    EXPECT_EQ(UserDescription, "ACME Gas Services");
    EXPECT_EQ(AutoDLPrefix, "SITE7");
    EXPECT_FALSE(ShowPrintPreview);
}

// A settings file that is there but cannot be read (here a folder in its
// place, which no reading opens) is said so by the box for an unreadable
// settings file before its defaults are used; a missing file is no fault.
TEST_F(SettingsFile, AFileThatCannotBeReadIsSaidSoBeforeItsDefaultsAreUsed) {
    // A folder named like the settings file sits where the file belongs.
    ASSERT_TRUE(QDir(app.path()).mkpath("Fenlor.ini"));
    fenlor::test::MsgBoxRecorder boxes;
    DisturbSettings();

    ReadIniFile();

    ASSERT_EQ(boxes.calls().size(), 1);
    EXPECT_EQ(boxes.calls()[0].title, "Error Reading INI File");
    EXPECT_EQ(boxes.calls()[0].buttons, Mb::Critical);
    EXPECT_TRUE(boxes.calls()[0].prompt.contains("Fenlor.ini is a folder, not a file")) << boxes.calls()[0].prompt.toStdString();
    EXPECT_TRUE(boxes.calls()[0].prompt.contains("Default options will be restored"));
    EXPECT_EQ(Language, "English");

    ReadGraphSettings();
    EXPECT_EQ(boxes.calls().size(), 1) << "said once, at the start";
}

// A setting the reader would pass over is not written: the old file stays,
// and the user is told.
TEST_F(SettingsFile, SettingsTooLongToReadBackAreRefused) {
    ReadIniFile();
    ASSERT_TRUE(WriteIniFile());
    const QByteArray old = Ini();
    // 1 << 20 is 1,048,576 characters, a line longer than the reader takes as a setting, just like
    // the megabyte comment above.
    UserDescription = QString(1 << 20, QLatin1Char('x'));
    fenlor::test::MsgBoxRecorder boxes;

    // WriteIniFileOrSay returns false, leaves the old bytes in place and raises one critical box.
    EXPECT_FALSE(WriteIniFileOrSay());

    EXPECT_EQ(Ini(), old);
    ASSERT_EQ(boxes.calls().size(), 1);
    EXPECT_EQ(boxes.calls()[0].buttons, Mb::Critical);
    EXPECT_TRUE(boxes.calls()[0].prompt.contains("could not be saved")) << boxes.calls()[0].prompt.toStdString();
}

// ---- Function-availability file ---------------------------------------------

struct AvailabilityCase {
    // Holds the file contents to write and the switches expected after reading.
    // FunctionAvailabilityRecord{} stands for every function available, as the missing-file test
    // shows.
    const char* contents;
    FunctionAvailabilityRecord expected;
};

class FunctionAvailabilityFile : public ::testing::TestWithParam<AvailabilityCase> {
protected:
    fenlor::test::TempAppDir app;
};

TEST_P(FunctionAvailabilityFile, SwitchesOffOnlyWhatSaysFalse) {
    app.write("FAF.ABC", GetParam().contents);
    // All six switches start off, so any switch found on afterwards was set by the reader and not
    // left over.
    FunctionAvailability = {false, false, false, false, false, false};

    ReadFunctionAvailabilityFile(app.file("FAF.ABC"));

    EXPECT_TRUE(FunctionAvailability == GetParam().expected) << GetParam().contents;
}

// Values compare without regard to case and with blanks trimmed, and both a last line with no line
// end and a bare "\n" ending count. A lowercase key, a key with blanks before "=", a ";" comment
// line or a value of No switches nothing off. The later of two lines for a key decides, so False
// followed by True leaves configuration on. Field order follows the second case: downloading,
// configuration, set time, clear datalogger, search, computer setup.
INSTANTIATE_TEST_SUITE_P(
    Files, FunctionAvailabilityFile,
    ::testing::Values(
        AvailabilityCase{"", {}},
        AvailabilityCase{"DownloadingEnabled=FALSE\r\nConfigurationEnabled=false\r\nSetTimeEnabled=False\r\n"
                         "ClearDataloggerEnabled=fAlSe\r\nSearchEnabled=FALSE\r\nComputerSetupEnabled=False\r\n",
                         {false, false, false, false, false, false}},
        AvailabilityCase{"[Functions]\r\nSearchEnabled = false\r\n", {}},
        AvailabilityCase{"SearchEnabled=false", {true, true, true, true, false, true}},
        AvailabilityCase{"SetTimeEnabled=  False  \r\n", {true, true, false, true, true, true}},
        AvailabilityCase{"SetTimeEnabled=No\r\nsettimeenabled=False\r\n;ComputerSetupEnabled=False\r\n", {}},
        AvailabilityCase{"ConfigurationEnabled=False\r\nConfigurationEnabled=True\r\nstray line\n"
                         "ClearDataloggerEnabled=False\n",
                         {true, true, true, false, true, true}}));

TEST(FunctionAvailabilityMissing, EveryFunctionIsAvailable) {
    fenlor::test::TempAppDir app;
    // Search is switched off first, so the test shows the missing file turns it back on.
    FunctionAvailability.SearchEnabled = false;

    ReadFunctionAvailabilityFile(app.file("FAF.ABC"));

    EXPECT_TRUE(FunctionAvailability == FunctionAvailabilityRecord{});
}

}  // namespace
