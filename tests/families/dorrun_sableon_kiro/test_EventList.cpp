// The event list window, loaded for Dorrun and Kiro events in memory as the
// summary's Events button and the downloads load it.
#include <gtest/gtest.h>

#include <QScreen>

#include "core/Global.h"
#include "core/UITexts.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_Kiro.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_KiroSummary.h"
#include "platform/Forms.h"
#include "platform/MSFlexGrid.h"
#include "support/GridTexts.h"
#include "support/LongestSessions.h"
#include "support/Responders.h"
#include "support/TextFit.h"
#include "views/SessionViews.h"
#include "views/frmEventTable.h"

using namespace fenlor;
using namespace fenlor::test;

namespace {

// Builds a UTC date and time. Hour and minute default to zero, so At(2000, 1, 1) is midnight of
// that day.
QDateTime At(int y, int mo, int d, int h = 0, int mi = 0) {
    return QDateTime(QDate(y, mo, d), QTime(h, mi), Qt::UTC);
}

// The fixture loads the English text tables and clears the current session and data file, so the
// list opens for the events held in memory. It unloads the list after each test.
class EventListTest : public ::testing::Test {
protected:
    void SetUp() override {
        LoadEnglishTables();
        // Counts the boxes already recorded, so Prompts returns only the messages that the test
        // itself causes.
        firstBox_ = int(boxes.calls().size());
        SessionCount = 0;
        CurrentSessionIndex = 0;
        CurrentDataFilePath.clear();
    }
    void TearDown() override { UnloadForm<frmEventTable>(); }

    // Sets the model first, because the form reads CurrentInstrumentType as it is built. Unloading
    // first means a second Load in the same test builds a fresh list from the current globals,
    // which the KiroPro reload in the methane test relies on.
    frmEventTable& Load(int model) {
        CurrentInstrumentType = model;
        UnloadForm<frmEventTable>();
        return LoadedForm<frmEventTable>();
    }
    // Moves the grid's current cell to the given row and column and reads its text. Row 0 is the
    // header and events start at row 1. The current cell stays moved afterwards.
    QString Cell(int row, int col) const {
        MSFlexGrid* grid = LoadedForm<frmEventTable>().grdEvents;
        grid->SetRow(row);
        grid->SetCol(col);
        return grid->Text();
    }
    // Works like Cell but returns the cell's foreground colour as the number the grid gives.
    std::uint32_t Colour(int row, int col) const {
        MSFlexGrid* grid = LoadedForm<frmEventTable>().grdEvents;
        grid->SetRow(row);
        grid->SetCol(col);
        return grid->CellForeColor();
    }
    QStringList Prompts() const {
        QStringList prompts;
        for (qsizetype i = firstBox_; i < boxes.calls().size(); ++i) prompts << boxes.calls()[i].prompt;
        return prompts;
    }

    MsgBoxRecorder boxes;

private:
    int firstBox_ = 0;
};

TEST_F(EventListTest, DorrunColumnsOfUninstalledSlotsAreZeroWideAndValuesReadByTheirSlot) {
    // Element 0 is never shown. Events are read from index 1 up to EventCount, so three elements
    // with EventCount 2 give two rows under the header.
    DREvents.assign(3, {});
    DREvents[1].StartTime = At(2010, 3, 4, 10);
    DREvents[1].EndTime = At(2010, 3, 4, 10, 2);
    DREvents[1].Duration = 120;
    // Row 1 traced: -998 shows as "R" in the O2 and TOX columns but as "ORX" in the LEL column,
    // and -999 shows as "N/A". 209 becomes "20.9", the TOX1 average 250 becomes "25", LEL 55
    // becomes "6" and TOX2 35 becomes "4".
    DREvents[1].O2Peak = -998, DREvents[1].O2Average = 209;
    DREvents[1].LELPeak = -998, DREvents[1].LELAverage = 55;
    DREvents[1].TOX1Peak = -999, DREvents[1].TOX1Average = 250;
    DREvents[1].TOX2Peak = -998, DREvents[1].TOX2Average = 35;
    DREvents[2].StartTime = DREvents[2].EndTime = At(2000, 1, 1);  // a stamp that held no date
    EventCount = 2;
    O2Installed = true;
    LELInstalled = false;
    TOX1Installed = true;
    TOX2Installed = false;
    // A blank TOX1 name still gives a "CO" header, as the expectation for column 8 shows.
    GasNameTOX1 = " ";
    GasNameTOX2 = "SO2";  // no session is current: TOX2 reads as H2S, whole ppm

    frmEventTable& list = Load(DorrunModel);
    MSFlexGrid* grid = list.grdEvents;
    EXPECT_EQ(grid->Cols(), 12);
    EXPECT_EQ(grid->Rows(), 3);
    EXPECT_EQ(Cell(0, 8), "CO " + UITexts[583] + " (ppm)");
    EXPECT_EQ(Cell(0, 10), "SO2 " + UITexts[583] + " (ppm)");
    // The uninstalled LEL (6, 7) and TOX2 (10, 11) columns are hidden by zero width. Row 1 below
    // shows their values are still written, each read from its own slot.
    for (int col : {6, 7, 10, 11}) EXPECT_EQ(grid->ColWidth(col), 0) << col;
    for (int col : {4, 5, 8, 9}) EXPECT_GT(grid->ColWidth(col), 0) << col;
    const QStringList row1 = {"1", "3/4/2010 10:00:00 AM", "3/4/2010 10:02:00 AM", " 2 m 00 s", "R", "20.9",
                              "ORX", "6", "N/A", "25", "R", "4"};
    for (int col = 0; col < 12; ++col) EXPECT_EQ(Cell(1, col), row1[col]) << col;
    EXPECT_EQ(Colour(1, 9), 255u);
    // Start and end both at midnight of 1/1/2000, so the start column shows "N/A" instead of a
    // date.
    EXPECT_EQ(Cell(2, 1), "N/A");
}

// Sets up three Kiro events. Events 1 and 2 last 65535 seconds. Event 3 lasts 30 seconds, with its
// start and end both at 1/1/2099. Each event peaks at 250 and averages -999.
class KiroEventListTest : public EventListTest {
protected:
    void SetUp() override {
        EventListTest::SetUp();
        KPUnit = {};
        KPUnit.SerialNumber = 61234;
        KPUnit.SensorType = 1;
        KPEvents.assign(4, {});
        for (int i = 1; i <= 3; ++i) {
            KPEvents[i].StartTime = At(2010, 3, 4, 8 + i);
            KPEvents[i].Duration = 65535;
            KPEvents[i].EndTime = KPEvents[i].StartTime.addSecs(65535);
            KPEvents[i].Peak = 250;
            KPEvents[i].Average = -999;
        }
        KPEvents[3].Duration = 30;
        KPEvents[3].StartTime = KPEvents[3].EndTime = At(2099, 1, 1);
        EventCount = 3;
    }
};

TEST_F(KiroEventListTest, LongEventsAreMarkedInMaroonWithOneMessage) {
    frmEventTable& list = Load(KiroLtdModel);
    EXPECT_EQ(list.windowTitle(), "KiroLtd Event List - (Serial #: 61234   Sensor Type: CO)");
    EXPECT_EQ(list.grdEvents->Cols(), 6);
    EXPECT_EQ(Cell(0, 5), "CO " + UITexts[573] + " ( ppm)");
    // A duration of 65535 gets an asterisk; event 3's 30 seconds does not.
    EXPECT_TRUE(Cell(1, 3).endsWith("*"));
    EXPECT_TRUE(Cell(2, 3).endsWith("*"));
    EXPECT_FALSE(Cell(3, 3).endsWith("*"));
    // Starred durations take colour 128, while an ordinary duration keeps 0.
    EXPECT_EQ(Colour(1, 3), 128u);
    EXPECT_EQ(Colour(3, 3), 0u);
    // 250 shows as "25" and -999 as "N/A", the same as in the Dorrun list.
    EXPECT_EQ(Cell(1, 4), "25");
    EXPECT_EQ(Cell(1, 5), "N/A");
    // The 2099 stamp reads as a removed battery, in both the start and end columns.
    EXPECT_EQ(Cell(3, 1), "N/A - Battery Removed");
    EXPECT_EQ(Cell(3, 2), "N/A - Battery Removed");
    // Two starred rows still produce exactly one message box.
    EXPECT_EQ(Prompts(), QStringList{"Any event with an * is longer than 18 hours and the exact duration can't be "
                                     "calculated."});
}

TEST_F(KiroEventListTest, AKiroVisionReadingMethaneDividesByTwentyMore) {
    // Sensor 13 with the first option byte set to 1 makes a KiroVision EX read its values as
    // methane, which EventValuesCH4 reports.
    KPUnit.SensorType = 13;
    KPUnit.OptionBytes = {0x01, 0x00};
    KPEvents[1].Peak = 1000;
    frmEventTable& list = Load(KiroVisionEXModel);
    EXPECT_TRUE(list.EventValuesCH4);
    EXPECT_EQ(list.windowTitle(), "KiroVision EX Event List - (Serial #: 61234   Sensor Type: CH4)");
    EXPECT_EQ(Cell(0, 4), "CH4 " + UITexts[583] + " ( %)");
    // 1000 is divided by ten and then by twenty: 1000 / 10 = 100, and 100 / 20 = 5.00, shown with
    // two decimals.
    EXPECT_EQ(Cell(1, 4), "5.00");
    // The same events of a KiroPro unit are not methane.
    Load(KiroProModel);
    // The same 1000 on a KiroPro stops after the division by ten, giving "100".
    EXPECT_EQ(Cell(1, 4), "100");
}

TEST_F(KiroEventListTest, CloseUnloadsTheList) {
    Load(KiroLtdModel);
    frmEventTable& list = LoadedForm<frmEventTable>();
    // Button 0 closes the list, after which the form no longer counts as loaded.
    list.CB_Click(0);
    EXPECT_FALSE(IsLoaded<frmEventTable>());
}

// What the user sees of a list as it opens: the columns he must scroll
// sideways to, the texts not shown whole (on one line), where the window
// stands and the room its screen has.
struct ShownList {
    // outOfView and notWhole hold the texts reported by the support checks. window is the list's
    // frame, and screen is the available area of the screen the list stands on.
    QStringList outOfView, notWhole;
    QRect window, screen;
};

// Calls open, which shows the list modally. The responder measures the list while it is on screen
// and returns 0 to end the dialog, so open returns and the measurements are read afterwards. Any
// dialog that is not an event list is answered 0 without being measured.
ShownList ShowList(const std::function<void()>& open) {
    ShownList shown;
    ModalResponderScope answer([&](QDialog& dialog) {
        if (auto* list = qobject_cast<frmEventTable*>(&dialog)) {
            shown.outOfView = ColumnsOutOfView(*list->grdEvents);
            shown.notWhole = TextsNotOnOneLine(*list->grdEvents) + TextsThatDoNotFit(*list);
            shown.window = list->frameGeometry();
            shown.screen = list->screen()->availableGeometry();
        }
        return 0;
    });
    open();
    return shown;
}

// The widest the Kiro lists get: a CO2 sensor in steps of ten ppm, or
// methane on a KiroVision, events of the longest duration at the largest
// readings on the widest dates.
TEST_F(KiroEventListTest, EveryColumnShowsWholeWithoutScrollingSideways) {
    struct Case {
        const char* what;
        int model;
        qint32 sensor;
        quint8 option;
    };
    for (const Case& c : {Case{"KiroLtd", KiroLtdModel, 15, 0}, Case{"KiroPro", KiroProModel, 15, 0},
                          Case{"KiroVision EX", KiroVisionEXModel, 15, 0},
                          Case{"KiroVision EX on methane", KiroVisionEXModel, 13, 1},
                          Case{"KiroVision IR", KiroVisionIRModel, 15, 0}}) {
        SCOPED_TRACE(c.what);
        KPUnit.SensorType = c.sensor;
        KPUnit.OptionBytes = {c.option, 0x00};
        // Uses four copies of the longest event, while EventCount stays at the 3 set in SetUp.
        KPEvents.assign(4, LongestKiroEvent());
        CurrentInstrumentType = qint16(c.model);
        // Opens the list through the same path as the summary's Events button, using the
        // instrument name of the case's model.
        const ShownList shown = ShowList([&] { KP_KVL_KVR_ShowEventList(GetInstrumentName(c.model)); });
        // A failing case prints the offending texts, one per line.
        EXPECT_TRUE(shown.outOfView.isEmpty()) << shown.outOfView.join("\n").toStdString();
        EXPECT_TRUE(shown.notWhole.isEmpty()) << shown.notWhole.join("\n").toStdString();
        // The whole frame, not just the grid, must lie within the screen's available area.
        EXPECT_TRUE(shown.screen.contains(shown.window));
    }
}

// A Dorrun list widens to its columns as far as its screen allows: with one
// sensor every column is in view; with more than the screen can hold the
// window takes the screen's whole width, never more.
TEST_F(EventListTest, ADorrunListWidensToItsColumnsWithinTheScreen) {
    DREvents.assign(3, LongestDorrunEvent());
    EventCount = 2;
    GasNameTOX1 = "CO";
    GasNameTOX2 = "H2S";
    CurrentInstrumentType = DorrunModel;
    struct Case {
        const char* what;
        bool o2, lel, tox1, tox2;
    };
    for (const Case& c : {Case{"H2S alone", false, false, false, true}, Case{"all four", true, true, true, true}}) {
        SCOPED_TRACE(c.what);
        // Each case changes which slots are installed before opening, because the column widths
        // follow the installed slots.
        O2Installed = c.o2, LELInstalled = c.lel, TOX1Installed = c.tox1, TOX2Installed = c.tox2;
        const ShownList shown = ShowList([] { DR_SB_KP_ShowEventListWindow("Dorrun Event List"); });
        EXPECT_TRUE(shown.notWhole.isEmpty()) << shown.notWhole.join("\n").toStdString();
        EXPECT_TRUE(shown.screen.contains(shown.window));
        // Columns out of view are accepted only when the window already spans the screen's full
        // width.
        if (shown.outOfView.isEmpty()) continue;
        EXPECT_EQ(shown.window.width(), shown.screen.width()) << shown.outOfView.join("\n").toStdString();
    }
}

}  // namespace
