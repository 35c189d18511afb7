// The Kiro Ultra's data table: the table model built from a session, and
// its own window showing the whole session, with the warnings where STEL or
// TWA cannot be computed.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/Global.h"
#include "core/UITexts.h"
#include "families/vexaultra_kiroultra/KiroUltra_Codec.h"
#include "families/vexaultra_kiroultra/KiroUltra_Sessions.h"
#include "families/vexaultra_kiroultra/KiroUltra_Table.h"
#include "platform/Forms.h"
#include "platform/MSFlexGrid.h"
#include "families/vexaultra_kiroultra/KiroUltraTestSessions.h"
#include "support/Responders.h"
#include "views/SummaryFamilies.h"
#include "views/frmKIRODtable.h"
#include "views/frmVexaLiteDtable.h"
#include "views/frmVexaSummary.h"

using namespace fenlor;

namespace {

// Builds the session through the shared test helper from readings in tenths and an interval in
// seconds. The same header must also go to KU_BuildTableModel, which takes the levels and options
// from it.
KUSession Session(std::vector<qint32> readings, qint32 interval, const KUHeaderData& header) {
    return test::KUTestSession(std::move(readings), interval, header);
}

// Levels are in the readings' tenths, so a ceiling of 100 is 10.0. Option bit 1 makes the table
// show one decimal, as 104 turning from "10*" into "10.4*" below shows.
KUHeaderData Header(quint16 ceiling, quint16 stel, quint16 twa, quint8 options = 0) {
    KUHeaderData h;
    h.CeilingAlarm = ceiling;
    h.StelAlarm = stel;
    h.TwaAlarm = twa;
    h.OptionFlags = options;
    return h;
}

// Reads the global column cells that KU_BuildTableModel fills. The index is unchecked, so a model
// must be built first. Here slot 13 holds the reading, 15 the STEL and 17 the TWA.
const TableCell& Cell(int slot, int point) { return TableColumnCells[slot][std::size_t(point)]; }

TEST(KiroUltraTableModel, ReadingsAreMarkedOnTheirRawValues) {
    struct Case {
        qint32 reading;
        quint8 options;
        QString text;
        bool alarm;
    } const cases[]{
        {104, 0, "10*", true},  // shown "10", yet above 10.0
        {106, 0, "11*", true},
        {100, 0, "10", false},
        {104, 1, "10.4*", true},
        {-990, 0, "-99", false},
    };
    // Marks follow the raw reading, not the shown text: 104 rounds to "10" yet lies above 100, so
    // it is starred with fore colour 255. -990 shows as "-99" and is not above the ceiling, so it
    // is unmarked.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reading);
        const KUHeaderData h = Header(100, 0, 0, c.options);
        KU_BuildTableModel(Session({c.reading}, 60, h), h);
        EXPECT_EQ(Cell(13, 0).Text, c.text);
        EXPECT_EQ(Cell(13, 0).Alarm, c.alarm);
        EXPECT_EQ(Cell(13, 0).ForeColor, c.alarm ? 255u : 0u);
    }
    // No ceiling: nothing is marked.
    const KUHeaderData none = Header(0, 0, 0);
    // A ceiling of 0 is no level at all, so even 500 stays unmarked.
    KU_BuildTableModel(Session({500}, 60, none), none);
    EXPECT_EQ(Cell(13, 0).Text, "50");
}

TEST(KiroUltraTableModel, TimesRunFromTheStartAndHoursOfRunTimeGoOn) {
    const KUHeaderData h = Header(100, 100, 100);
    KU_BuildTableModel(Session(std::vector<qint32>(100, 5), 900, h), h);
    EXPECT_EQ(TableRuntimes[0], "00:15:00");
    EXPECT_EQ(TableTimes[0], "13:15:00");
    // Run time does not wrap: point 99 is 100 × 900 s = 90,000 s, shown 25:00:00. The clock time,
    // which started at 13:00:00, wraps to 14:00:00 the next day.
    EXPECT_EQ(TableRuntimes[99], "25:00:00");
    EXPECT_EQ(TableTimes[99], "14:00:00");  // past midnight
    // A 900 s interval has a TWA but no STEL.
    EXPECT_EQ(Cell(15, 99).Text, " N/A");
    // A cell that cannot be computed gets fore colour 0xFF0000, not the alarm's 255.
    EXPECT_EQ(Cell(15, 99).ForeColor, 0xFF0000u);
    EXPECT_EQ(Cell(17, 3).Text, " N/A");
    EXPECT_EQ(Cell(17, 4).Text, "0");  // 25 / 32, from the second hour
}

TEST(KiroUltraTableModel, TheOxygenReadingIsMarkedOutsideItsLevels) {
    const KUHeaderData h = Header(195, 235, 0xFFFF);
    // Both levels count as outside, so 195 and 235 themselves are starred. Oxygen shows one
    // decimal without the option bit, and slot 16 is left empty for this model.
    KU_BuildTableModel(Session({209, 195, 235, 194, 236}, 60, h), h);
    const QStringList texts{"20.9", "19.5*", "23.5*", "19.4*", "23.6*"};
    for (int i = 0; i < texts.size(); ++i) EXPECT_EQ(Cell(13, i).Text, texts[i]) << i;
    EXPECT_TRUE(Cell(16, 0).Text.isEmpty());
}

// Each test shows one session through the summary window as session 1 of 1. TearDown unloads the
// table before the summary and then clears the global header and sessions, so no window or session
// outlives its test.
class KiroUltraTableWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::LoadEnglishTables();
        CurrentSessionIndex = 0;
        SessionCaption = "Session 1 of 1";
    }
    void TearDown() override {
        UnloadForm<frmKIRODtable>();
        UnloadForm<frmVexaSummary>();
        KUHeader = {};
        KUSessions.clear();
    }
    // Shows session `s` in the summary and opens its table from there.
    void ShowTable(const KUSession& s, const KUHeaderData& h) {
        SummaryFamily& family = test::ShowKUSessions(h, {s});
        ASSERT_TRUE(family.ShowDataTable);
        // An already built table is shown again when ShowLoadedTable succeeds. Only otherwise is
        // it built through ShowDataTable, the path that raises the warning boxes.
        if (!family.ShowLoadedTable()) family.ShowDataTable();
    }
    frmKIRODtable& Table() { return LoadedForm<frmKIRODtable>(); }
    QString Heading(int col) { return Table().grd_Sessions->TextMatrix(0, col); }
    QStringList BoxTitles() const {
        QStringList titles;
        for (const MsgBoxCall& call : boxes.calls()) titles << call.title;
        return titles;
    }

    test::MsgBoxRecorder boxes;
    int tablesShown = 0;
    // Modal windows are answered with 0 at once, so the test never blocks. Each table dialog,
    // found by its object name, is counted.
    test::ModalResponderScope modal{[this](QDialog& dialog) {
        if (dialog.objectName() == "frmKIRODtable") ++tablesShown;
        return 0;
    }};
};

TEST_F(KiroUltraTableWindowTest, AnHourAtAMinuteHasEveryColumnAndTheDerivedMarks) {
    const KUHeaderData h = Header(100, 100, 100, 1);
    ShowTable(Session(std::vector<qint32>(60, 12), 60, h), h);
    EXPECT_EQ(tablesShown, 1);
    EXPECT_TRUE(boxes.calls().isEmpty()) << BoxTitles().join(", ").toStdString();
    // Seven columns, and a heading row plus 60 points. The STEL and TWA headings carry "**" and
    // the TWA/average warning label is shown. With option bit 1 the reading 12 reads "1.2".
    EXPECT_EQ(Table().grd_Sessions->Cols(), 7);
    EXPECT_EQ(Table().grd_Sessions->Rows(), 61);
    EXPECT_EQ(Heading(3), "CO");
    EXPECT_EQ(Heading(5), UITexts[361] + "**");
    EXPECT_EQ(Heading(6), UITexts[362] + "**");
    EXPECT_FALSE(Table().lbl_TWA_AVE_Warning->isHidden());
    EXPECT_EQ(Table().lbl_Num_Of_Records_Value->text(), "60");
    EXPECT_EQ(Table().grd_Sessions->TextMatrix(60, 0), "60");
    EXPECT_EQ(Table().grd_Sessions->TextMatrix(60, 1), "01:00:00");
    EXPECT_EQ(Table().grd_Sessions->TextMatrix(60, 3), "1.2");
    EXPECT_TRUE(Table().windowTitle().startsWith("Kiro Ultra")) << Table().windowTitle().toStdString();
}

TEST_F(KiroUltraTableWindowTest, ASixtyOneSecondIntervalWarnsTwiceAndHasNoStel) {
    const KUHeaderData h = Header(100, 100, 100);
    ShowTable(Session(std::vector<qint32>(60, 12), 61, h), h);
    // Past 60 s each warning box comes once, in this order. Every STEL cell reads " N/A" since
    // STEL needs a minute or less.
    EXPECT_EQ(BoxTitles(), (QStringList{UITexts[513], UITexts[515]}));
    // 3,660 s: a running TWA, derived as ever.
    EXPECT_EQ(Heading(6), UITexts[362] + "**");
    for (int row = 1; row <= 60; ++row) ASSERT_EQ(Table().grd_Sessions->TextMatrix(row, 5), " N/A") << row;
}

TEST_F(KiroUltraTableWindowTest, AnOzviUltraTableHasFourColumns) {
    const KUHeaderData h = Header(195, 235, 0xFFFF);
    ShowTable(Session({209, 180}, 60, h), h);
    EXPECT_TRUE(boxes.calls().isEmpty());
    // The oxygen model has four columns instead of seven. Its second reading, 180, is below the
    // 195 low level and so is starred.
    EXPECT_EQ(Table().grd_Sessions->Cols(), 4);
    EXPECT_EQ(Heading(3), "O2");
    EXPECT_EQ(Table().grd_Sessions->TextMatrix(2, 3), "18.0*");
    EXPECT_TRUE(Table().windowTitle().startsWith("Ozvi Ultra"));
}

TEST_F(KiroUltraTableWindowTest, BackHidesTheTableAndTheButtonShowsItAgainUnchanged) {
    const KUHeaderData h = Header(100, 100, 100);
    ShowTable(Session(std::vector<qint32>(20, 3), 60, h), h);
    frmKIRODtable* first = &Table();
    // The chosen row and the window object survive Back (button 2), which only hides the table;
    // showing it again reuses the same form.
    first->grd_Sessions->SetRow(5);
    first->CB[2]->click();
    EXPECT_TRUE(first->isHidden());
    const qsizetype boxesBefore = boxes.calls().size();
    ShowTable(KUSessions.front(), h);
    EXPECT_EQ(&Table(), first);
    EXPECT_EQ(tablesShown, 2);
    EXPECT_EQ(Table().grd_Sessions->Row(), 5);
    // Shown again, not rebuilt: no warning boxes a second time.
    EXPECT_EQ(boxes.calls().size(), boxesBefore);
}

}  // namespace
