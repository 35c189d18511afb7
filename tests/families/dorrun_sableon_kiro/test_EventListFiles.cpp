// The event list's files: its File menu saving and reopening an event list
// under its own model, and the export files of the Dorrun and Kiro events.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "core/File_IO.h"
#include "core/Settings.h"
#include "core/UITexts.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_FileCommands.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_Kiro.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_KiroSummary.h"
#include "platform/Format.h"
#include "platform/Forms.h"
#include "platform/MSFlexGrid.h"
#include "platform/AnsiText.h"
#include "support/Responders.h"
#include "support/SeparatedText.h"
#include "views/SessionViews.h"
#include "views/frmEventTable.h"

using namespace fenlor;
using namespace fenlor::test;

namespace {

// Every stamp falls on one fixed UTC day; only the time of day changes.
QDateTime At(int h, int m, int s) { return QDateTime(QDate(2005, 3, 5), QTime(h, m, s), Qt::UTC); }

// Builds one 30-second Dorrun event at index 1 and leaves index 0 unused. LEL gets 5, but the
// fixture leaves LEL uninstalled, so the tests never see those values in an export.
void OneDorrunEvent(qint32 o2Peak, qint32 o2Average, qint32 tox1Peak, qint32 tox1Average) {
    DREvents.assign(2, {});
    DREventRecord& e = DREvents[1];
    e.StartTime = At(13, 1, 30);
    e.EndTime = At(13, 2, 0);
    e.Duration = 30;
    e.O2Peak = o2Peak;
    e.O2Average = o2Average;
    e.LELPeak = e.LELAverage = 5;
    e.TOX1Peak = tox1Peak;
    e.TOX1Average = tox1Average;
    EventCount = 1;
}

// The fixture installs O2 and TOX1, named CO, leaves LEL and TOX2 uninstalled, and marks the data
// unsaved. TearDown clears the event count and the path and marks the data saved, so later tests
// don't inherit this state.
class EventListFiles : public ::testing::Test {
protected:
    void SetUp() override {
        LoadEnglishTables();
        SessionCount = 0;
        CurrentSessionIndex = 0;
        O2Installed = TOX1Installed = true;
        LELInstalled = TOX2Installed = false;
        GasNameTOX1 = "CO";
        CurrentDataFilePath.clear();
        SessionDataSaved = false;
        FileExportType = 2;
    }
    void TearDown() override {
        UnloadForm<frmEventTable>();
        EventCount = 0;
        SessionDataSaved = true;
        CurrentDataFilePath.clear();
        FileExportType = 2;
    }
    // The event list of the Kiro data in memory, as a download leaves it.
    frmEventTable& KiroList(int model, const QString& modelName, quint8 option = 0) {
        KPUnit = {};
        KPUnit.UnitType = model;
        KPUnit.ModelName = modelName;
        KPUnit.SerialNumber = 87001;
        // A KiroPro gets sensor 1; every other model gets sensor 4.
        KPUnit.SensorType = model == KiroProModel ? 1 : 4;
        KPUnit.OptionBytes = {option, 0};
        KPEvents.assign(2, {});
        KPEvents[1].StartTime = At(9, 1, 0);
        KPEvents[1].EndTime = At(9, 2, 5);
        KPEvents[1].Duration = 65;
        // In a methane export, 400 and 300 are divided by 200 and become 2.00 and 1.50.
        KPEvents[1].Peak = 400;
        KPEvents[1].Average = 300;
        EventCount = 1;
        CurrentInstrumentType = model;
        // Unloads first so the form is rebuilt from the unit and events just set.
        UnloadForm<frmEventTable>();
        return LoadedForm<frmEventTable>();
    }
    TempAppDir dir;
};

}  // namespace

// ---- Exports -------------------------------------------------------------------------------

TEST_F(EventListFiles, DorrunExportWritesInstalledSlotsEachFieldFollowedByItsSeparator) {
    // Traced: O2 195 and 200 become "19.5" and "20.0", right-aligned in ten characters. TOX1 -998
    // becomes "R" and -999 becomes "N/A", padded the same way. The 30-second duration becomes " 30
    // s".
    OneDorrunEvent(195, 200, -998, -999);
    const QString start = FormatGeneralDate(At(13, 1, 30)), end = FormatGeneralDate(At(13, 2, 0));
    for (const QString& sep : {QString(","), QString("\t")}) {
        SCOPED_TRACE(sep == "," ? "comma" : "tab");
        // The header gives the type, the serial and the file name without its folder. Only
        // installed slots get columns, and every field, including the last, is followed by the
        // separator. A blank line comes before the events.
        const QString expected = "Type: Dorrun\r\nSerial #: 41234\r\nFilename: events.csv\r\n"
                                 "Event Start" + sep + "Event End" + sep + "Duration" + sep +
                                 "O2 Peak (%)" + sep + "O2 Avg (%)" + sep + "CO Peak (ppm)" + sep + "CO Avg (ppm)" + sep +
                                 "\r\n\r\n" + start + sep + end + sep + " 30 s" + sep + "      19.5" + sep +
                                 "      20.0" + sep + "         R" + sep + "       N/A" + sep + "\r\n";
        EXPECT_EQ(DR_EventsExportText("41234", "/data/events.csv", sep), expected);
    }
    EventCount = 0;
    // With no events, the export holds only the three header lines, the column line and the blank
    // line: five line breaks.
    EXPECT_EQ(DR_EventsExportText("7", "x.txt", ",").count("\r\n"), 5);
}

TEST_F(EventListFiles, KiroExportDividesMethaneAndEndsLinesWithoutSeparator) {
    frmEventTable& list = KiroList(KiroVisionEXModel, "KiroVision EX", 1);
    // The methane values below depend on this flag, so the test stops here if it is not set.
    ASSERT_TRUE(list.EventValuesCH4);
    const QString text = KP_KVL_KVR_EventsExportText(list, "87001", "/x/kv.csv", ",");
    const QStringList lines = text.split("\r\n");
    // The seven parts are type, serial, file name, columns, a blank line, the event, and the empty
    // text after the final line break.
    ASSERT_EQ(lines.size(), 7);
    EXPECT_EQ(lines[0], "Type: KiroVision EX");
    // The Kiro column line has " Duration" with a leading space and no separator after its last
    // field.
    EXPECT_EQ(lines[3], "Event Start,Event End, Duration,CH4 Peak,CH4 Average");
    EXPECT_EQ(lines[4], "");
    // 400 / 200 = 2.00 and 300 / 200 = 1.50, and the line ends at the average with no trailing
    // separator.
    EXPECT_TRUE(lines[5].endsWith("," + FormatDurationTranslated(65) + ",2.00,1.50")) << lines[5].toStdString();
}

// A serial, a file name or a gas name holding the separator, quotes or line
// breaks keeps its line and its column in both exports and both forms.
TEST_F(EventListFiles, TextsWithSeparatorsOrLineBreaksKeepTheirColumns) {
    const QString serial = "4,\"1\"\r\n2\t3";
    const QString path = "/data/site, \"north\"\r\n\t1.csv";
    for (const QString& sep : {QString(","), QString("\t")}) {
        SCOPED_TRACE(sep == "," ? "comma" : "tab");
        // Gives the text a field must parse back to. Line breaks are removed, and in the tab form
        // tabs also become spaces. Commas and quotes come back unchanged in the comma form.
        const auto inField = [&](const QString& text) {
            const QString line = WithoutLineBreaks(text);
            return sep == "," ? line : QString(line).replace('\t', ' ');
        };
        OneDorrunEvent(195, 200, 5, 5);
        GasNameTOX1 = "C,\"O\"\t\r\n";
        // SeparatedLines parses the ANSI text with the separator and gives no result if it cannot.
        // Six lines means no break inside a field started a new line.
        const auto dorrun = SeparatedLines(ToAnsi(DR_EventsExportText(serial, path, sep)), sep[0]);
        ASSERT_TRUE(dorrun);
        ASSERT_EQ(dorrun->size(), 6);
        EXPECT_EQ((*dorrun)[1], QStringList{inField("Serial #: " + serial)});
        // Only the part of the path after the last slash is kept, even though that part contains a
        // line break.
        EXPECT_EQ((*dorrun)[2], QStringList{inField("Filename: site, \"north\"\r\n\t1.csv")});
        // Eight fields: seven columns plus the empty field after the trailing separator.
        ASSERT_EQ((*dorrun)[3].size(), 8);
        EXPECT_EQ((*dorrun)[3][5], inField(GasNameTOX1 + " Peak (ppm)"));
        EXPECT_EQ((*dorrun)[5].size(), 8);

        frmEventTable& list = KiroList(KiroProModel, "KiroPro");
        GasNameTOX1 = "C,\"O\"\t\r\n";
        const auto kiro = SeparatedLines(ToAnsi(KP_KVL_KVR_EventsExportText(list, serial, path, sep)), sep[0]);
        ASSERT_TRUE(kiro);
        ASSERT_EQ(kiro->size(), 6);
        EXPECT_EQ((*kiro)[1], QStringList{inField("Serial #: " + serial)});
        // Five fields, since Kiro lines have no trailing separator. The KiroPro column line takes
        // its gas name from GasNameTOX1.
        ASSERT_EQ((*kiro)[3].size(), 5);
        EXPECT_EQ((*kiro)[3][4], inField(GasNameTOX1 + " Average"));
        EXPECT_EQ((*kiro)[5].size(), 5);
    }
}

TEST_F(EventListFiles, ExportFailuresSayTheirCauseAndAreNoSave) {
    OneDorrunEvent(195, 200, 5, 5);
    dir.write("old.csv", "old");
    // Makes the existing file read-only, so writing over it must fail.
    QFile::setPermissions(dir.file("old.csv"), QFile::ReadOwner);
    struct Case {
        QString path;
        int number;
    };
    // Each failing path is paired with the error number whose message is expected.
    for (const Case& c : {Case{dir.file("old.csv"), 70}, Case{dir.file("gone/events.csv"), 68}}) {
        SCOPED_TRACE(c.number);
        FileDialogScope save([&](const FileDialogRequest&) { return c.path; });
        MsgBoxRecorder boxes;
        DR_EventsExport("41234");
        ASSERT_EQ(boxes.calls().size(), 1);
        // A second recorder captures what ShowFileErrorMessage shows for that number, so the two
        // prompts are compared without spelling out the text.
        MsgBoxRecorder expected;
        ShowFileErrorMessage(c.number);
        EXPECT_EQ(boxes.calls()[0].prompt, expected.calls()[0].prompt);
        EXPECT_FALSE(SessionDataSaved);
    }
    // The read-only file keeps its old text, and the missing folder is not created.
    EXPECT_EQ(dir.read("old.csv"), "old");
    EXPECT_FALSE(QDir(dir.file("gone")).exists());
}

TEST_F(EventListFiles, ExportThroughTheButtonWritesTheFileAndLeavesTheDataUnsaved) {
    frmEventTable& list = KiroList(KiroProModel, "KiroPro");
    FileDialogScope save([this](const FileDialogRequest&) { return dir.file("pro.csv"); });
    MsgBoxRecorder boxes;
    // Button 2 exports through the save dialog and then shows one box, titled with the model name
    // followed by UITexts[497].
    list.CB_Click(2);
    EXPECT_TRUE(dir.read("pro.csv").startsWith("Type: KiroPro\r\nSerial #: 87001\r\nFilename: pro.csv\r\n"));
    ASSERT_EQ(boxes.calls().size(), 1);
    EXPECT_EQ(boxes.calls()[0].title, "KiroPro " + UITexts[497]);
    // Exporting leaves SessionDataSaved false; only saving the event list itself sets it.
    EXPECT_FALSE(SessionDataSaved);
}

// ---- File menu -------------------------------------------------------------------------------

TEST_F(EventListFiles, KiroProEventListSavedAsAndReopenedStaysKiroPro) {
    frmEventTable& list = KiroList(KiroProModel, "KiroPro");
    {
        FileDialogScope cancel;
        // Item 3 with a cancelled dialog offers a KiroPro list the KiroLtd .kxl filter, ending in
        // a bar, and changes nothing.
        list.mnuFileItem_Click(3);
        ASSERT_EQ(cancel.requests.size(), 1);
        EXPECT_EQ(cancel.requests[0].filter, "KiroLtd DL files (*.kxl)|*.kxl|");
    }
    EXPECT_FALSE(SessionDataSaved);
    EXPECT_TRUE(CurrentDataFilePath.isEmpty());

    FileDialogScope save([this](const FileDialogRequest&) { return dir.file("pro.kxl"); });
    list.mnuFileItem_Click(3);
    // A completed save marks the data saved and makes the file current.
    EXPECT_TRUE(SessionDataSaved);
    EXPECT_EQ(CurrentDataFilePath, dir.file("pro.kxl"));

    // Clears the unit and sets KiroLtd, so the model, name and serial checked below can only come
    // from the file.
    KPUnit = {};
    CurrentInstrumentType = KiroLtdModel;
    MsgBoxRecorder boxes;
    // Opening restores the KiroPro model without showing any message.
    ASSERT_TRUE(KL_OpenEventListFile(dir.file("pro.kxl")));
    EXPECT_EQ(CurrentInstrumentType, KiroProModel);
    EXPECT_EQ(KPUnit.ModelName, "KiroPro");
    EXPECT_EQ(KPUnit.SerialNumber, 87001);
    EXPECT_TRUE(boxes.calls().isEmpty());
}

TEST_F(EventListFiles, OpenWhileUnsavedAsksFirstAndACancelledSaveOpensNothing) {
    frmEventTable& list = KiroList(KiroLtdModel, "KiroLtd");
    ASSERT_TRUE(list.mnuFileItem[0]->isEnabled());
    // Yes, then the save dialog cancelled: no open dialog, nothing saved.
    {
        MsgBoxRecorder boxes;
        FileDialogScope dialogs;
        // The unsaved-data question is the only box. The one file dialog that follows is the save
        // (action 2), and cancelling it ends the command before any open dialog.
        list.mnuFileItem_Click(0);
        ASSERT_EQ(boxes.calls().size(), 1);
        EXPECT_EQ(boxes.calls()[0].title, UITexts[791]);
        ASSERT_EQ(dialogs.requests.size(), 1);
        EXPECT_EQ(dialogs.requests[0].action, 2);
        EXPECT_FALSE(SessionDataSaved);
    }
    // No: the open dialog follows and the chosen list is shown.
    dir.write("ltd.kxl", Fixture("dorrun_sableon_kiro/kiroltd_events.kxl"));
    MsgBoxRecorder boxes;
    // Answering No skips the save. The responder returns the fixture path only for the open
    // dialog, action 1.
    boxes.queueAnswers({Mb::No});
    FileDialogScope open([this](const FileDialogRequest& request) {
        return request.action == 1 ? dir.file("ltd.kxl") : QString();
    });
    list.mnuFileItem_Click(0);
    ASSERT_EQ(open.requests.size(), 1);
    // This open filter has no trailing bar, unlike the Save As filter.
    EXPECT_EQ(open.requests[0].filter, "KiroLtd DL files (*.kxl)|*.kxl");
    // 31007 comes from the fixture. Opening marks the data saved, and two rows means the header
    // plus one event.
    EXPECT_EQ(KPUnit.SerialNumber, 31007);
    EXPECT_TRUE(SessionDataSaved);
    EXPECT_EQ(list.grdEvents->Rows(), 2);
}

TEST_F(EventListFiles, SaveWithoutFileSaysSoAndAKiroVisionOpensNothing) {
    frmEventTable& list = KiroList(KiroVisionEXModel, "KiroVision EX");
    // A KiroVision EX list has item 0 disabled, so it cannot open files.
    EXPECT_FALSE(list.mnuFileItem[0]->isEnabled());
    MsgBoxRecorder boxes;
    // Item 2 with no current data file shows the text UITexts[789] and saves nothing.
    list.mnuFileItem_Click(2);
    ASSERT_EQ(boxes.calls().size(), 1);
    EXPECT_EQ(boxes.calls()[0].prompt, UITexts[789]);
    EXPECT_FALSE(SessionDataSaved);
}
