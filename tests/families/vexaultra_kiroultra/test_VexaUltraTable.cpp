// The Vexa Ultra data table: the session's records found in the ring, the
// cells with their marks, the pages of the window, the times counting back
// from the end, and the export, which writes the cells the table shows.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QRegularExpression>
#include <functional>

#include "core/Global.h"
#include "families/vexaultra_kiroultra/KiroUltraTestSessions.h"
#include "families/vexaultra_kiroultra/KiroUltra_Graph.h"
#include "families/vexaultra_kiroultra/KiroUltra_Table.h"
#include "families/vexaultra_kiroultra/VexaUltra.h"
#include "families/vexaultra_kiroultra/VexaUltraTestBytes.h"
#include "families/vexaultra_kiroultra/VexaUltra_Link.h"
#include "families/vexaultra_kiroultra/VexaUltra_Sessions.h"
#include "families/vexaultra_kiroultra/VexaUltra_Graphs.h"
#include "families/vexaultra_kiroultra/VexaUltra_Table.h"
#include "families/vexaultra_kiroultra/VexaUltra_TablePrint.h"
#include "platform/Format.h"
#include "platform/Forms.h"
#include "platform/MSFlexGrid.h"
#include "support/Responders.h"
#include "views/SessionViews.h"
#include "views/TableExport.h"
#include "views/TablePrint.h"
#include "views/frmVexaLiteDtable.h"

namespace fenlor {
namespace {

// The foreground colours a cell's ForeColor is compared against: plain text, a marked reading, and
// a reading shown as N/A, as the cases below pair them.
constexpr std::uint32_t Black = 0, Red = 255, Blue = 0xFF0000;

// An empty ring, and session `n` placed in it: its start record at `at`,
// then `points` data records every `stride` walk, wrapping at the end.
struct Ring {
    // One record per slot, VURecordSlots of them. Every test starts from this ring and places its
    // sessions into it.
    std::vector<VUDataloggerRecord> records = std::vector<VUDataloggerRecord>(VURecordSlots);
    Ring() {
        // Every slot starts as VUUnusedWord, so only records that place writes belong to any
        // session.
        for (auto& r : records) r.RecordWord = VUUnusedWord;
    }
    // Record k of the session gets O2 maximum k, so rows can be told apart.
    void place(int n, int at, int points, int stride = 1) {
        // The start record carries the session number ORed with VUStartRecordKind. That sets it
        // apart from the session's data records, whose RecordWord is the plain number.
        records[std::size_t(at)].RecordWord = VUStartRecordKind | n;
        for (int k = 1; k <= points; ++k) {
            // Record k goes to slot (at + k*stride) modulo the slot count. place(1, 3598, 5) with
            // 3600 slots writes 3599, 0, 1, 2, 3. A stride of 2 leaves every other slot free for a
            // second session.
            VUDataloggerRecord& r = records[std::size_t((at + k * stride) % VURecordSlots)];
            // Clears the slot whole, so every reading but O2 maximum starts at zero and anything
            // placed there earlier is gone.
            r = {};
            r.RecordWord = n;
            r.Readings[1] = k;
        }
    }
    // Gives a slot to change after placing, either to set one reading or to write a stray record.
    VUDataloggerRecord& data(int slot) { return records[std::size_t(slot)]; }
};

// Serial 4321, a 60-second interval and an end stamp at 12:00; the rows' clock times count back
// from that stamp.
VUSessionHeader Header(int n, VUFlagArray flags) {
    VUSessionHeader h;
    h.SessionNumber = n;
    h.SerialNumber = 4321;
    h.DatalogInterval = 60;
    h.SensorFlags = flags;
    h.EndStamp = test::StampAt(2024, 3, 5, 12, 0);
    h.O2Name = "O2  ";
    h.TOX1Name = "CO   ";
    h.TOX2Name = "H2S  ";
    return h;
}

// Flags with 0x0F in the last byte are the ordinary set in the cases. 0x07 leaves TOX2 showing
// N/A, and 0x4F shows TOX1 with its decimal.
constexpr VUFlagArray AllFour{0, 0, 0, 0x0F};

// Builds the model of `header` from `ring` as the window does.
int Build(const VUSessionHeader& header, const Ring& ring) {
    // Sets the global current session to the header first, as the window holds it when it builds.
    VUCurrentSession = header;
    const auto walk = VU_SessionRingWalk(header, ring.records, VURecordSlots);
    // With no walk (no start record for the session) the result is -1, so any ASSERT_EQ on a point
    // count fails.
    if (!walk) return -1;
    VU_BuildTableModel(header, ring.records, *walk);
    // The model leaves its row count in the global SessionPointCount, which TearDown resets to 0.
    return SessionPointCount;
}

// Cells are indexed by column slot, then by point from 0. The slots checked are 2 O2 min, 3 O2
// max, 5 LEL or CH4, 13 TOX1 peak, 15 TOX1 STEL, 16 TOX1 average, 17 TOX1 TWA, 18 TOX2 peak, 20
// TOX2 STEL, and 33 to 35 °F, °C and volts.
const TableCell& Cell(int slot, int point = 0) { return TableColumnCells[std::size_t(slot)][std::size_t(point)]; }

class VexaUltraTable : public ::testing::Test {
protected:
    void SetUp() override {
        test::LoadEnglishTables();
        VURefDate = QDate(1990, 1, 1);
        CurrentInstrumentType = VUModelCode;
    }
    // Unloads any table window a test opened and clears the point count, so one test's globals do
    // not reach the next.
    void TearDown() override {
        UnloadForm<frmVexaLiteDtable>();
        SessionPointCount = 0;
    }
    // Records each message box instead of showing it; tests read its calls for titles and prompts.
    test::MsgBoxRecorder boxes;
};

TEST_F(VexaUltraTable, TheRingWalkTakesTheSessionsOwnRecordsInRingOrder) {
    Ring ring;
    ring.place(1, 3598, 5);  // 3599, 0, 1, 2, 3
    ring.place(2, 100, 50, 2);
    ring.place(3, 101, 50, 2);  // interleaved with session 2
    ring.place(4, 300, 3);
    ring.data(304).RecordWord = 4;  // past session 5's start: not session 4's
    // Session 5's start overwrites slot 303. Session 4's walk stops at that start and keeps only
    // 301 and 302, so the stray 304 is left out.
    ring.place(5, 303, 0);

    // Session 1 is walked from 3599 across the ring's end to 0, not in slot order.
    EXPECT_EQ(*VU_SessionRingWalk(Header(1, AllFour), ring.records, 3600), (std::vector<int>{3599, 0, 1, 2, 3}));
    // Session 2 holds the even slots 102 to 200 and session 3 the odd ones. The walk skips 3's
    // records and keeps all 50 of 2's.
    const auto two = *VU_SessionRingWalk(Header(2, AllFour), ring.records, 3600);
    ASSERT_EQ(two.size(), 50u);
    for (std::size_t k = 0; k < two.size(); ++k) EXPECT_EQ(two[k], 102 + 2 * int(k));
    EXPECT_EQ(*VU_SessionRingWalk(Header(4, AllFour), ring.records, 3600), (std::vector<int>{301, 302}));
    // A slot count of 3 limits the walk to three records.
    EXPECT_EQ(VU_SessionRingWalk(Header(1, AllFour), ring.records, 3)->size(), 3u);
    // With no start record for session 9, the walk gives an empty optional rather than an empty
    // list.
    EXPECT_FALSE(VU_SessionRingWalk(Header(9, AllFour), ring.records, 3600));
}

TEST_F(VexaUltraTable, CellsShowTheirReadingsAndAreMarkedFromRawValues) {
    struct Case {
        const char* what;
        VUFlagArray flags;
        int reading;  // the word set
        qint32 value;
        // Sets alarm levels on the header; none leaves them unset.
        std::function<void(VUSessionHeader&)> levels;
        int slot;
        const char* text;
        std::uint32_t colour;
    };
    const auto none = [](VUSessionHeader&) {};
    // Marks come from raw values. 195 at a low level of 195 shows 19.5 unmarked, while 194 shows
    // 19.4* in red. LEL 47 shows 5 and 44 shows 4. 104 over a level of 100 shows 10*. -999 shows
    // N/A in blue, and a TOX1 average is never marked even over its level.
    const Case cases[] = {
        {"O2 min at its low level", AllFour, 2, 195, [](VUSessionHeader& h) { h.O2LowAlarm = 195; }, 2, "19.5", Black},
        {"O2 min below it", AllFour, 2, 194, [](VUSessionHeader& h) { h.O2LowAlarm = 195; }, 2, "19.4*", Red},
        {"O2 min without a level", AllFour, 2, 5, none, 2, "00.5", Black},
        {"O2 max above its high level", AllFour, 1, 236, [](VUSessionHeader& h) { h.O2HighAlarm = 235; }, 3, "23.6*",
         Red},
        {"LEL 47", AllFour, 3, 47, none, 5, "5", Black},
        {"LEL 44", AllFour, 3, 44, none, 5, "4", Black},
        {"LEL 104 over 100 shown 10", AllFour, 3, 104, [](VUSessionHeader& h) { h.LELAlarm = 100; }, 5, "10*", Red},
        {"CH4 25", {0, 0, 0x20, 0x0F}, 3, 25, none, 5, "0.1", Black},
        {"CH4 over its level", {0, 0, 0x20, 0x0F}, 3, 25, [](VUSessionHeader& h) { h.LELAlarm = 20; }, 5, "0.1*", Red},
        {"TOX1 104 over 100", AllFour, 4, 104, [](VUSessionHeader& h) { h.TOX1Alarm = 100; }, 13, "10*", Red},
        {"TOX1 123 whole", AllFour, 4, 123, none, 13, "12", Black},
        {"TOX1 123 with its decimal", {0, 0, 0, 0x4F}, 4, 123, none, 13, "12.3", Black},
        {"TOX1 STEL -999", AllFour, 7, -999, [](VUSessionHeader& h) { h.TOX1STELAlarm = 1; }, 15, "N/A", Blue},
        {"TOX1 TWA over its level", AllFour, 8, 60, [](VUSessionHeader& h) { h.TOX1TWAAlarm = 50; }, 17, "6*", Red},
        {"TOX1 average never marked", AllFour, 6, 999, [](VUSessionHeader& h) { h.TOX1Alarm = 1; }, 16, "100", Black},
        {"TOX2 STEL", {0, 0, 0, 0x8F}, 12, 75, [](VUSessionHeader& h) { h.TOX2STELAlarm = 70; }, 20, "7.5*", Red},
        {"TOX2 peak -999", AllFour, 9, -999, none, 18, "N/A", Blue},
        {"TOX2 not fitted", {0, 0, 0, 0x07}, 9, 50, none, 18, "N/A", Blue},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ring ring;
        // One data record in slot 1 after the start in slot 0; the case's reading is written to
        // that record.
        ring.place(1, 0, 1);
        ring.data(1).Readings[std::size_t(c.reading)] = c.value;
        VUSessionHeader h = Header(1, c.flags);
        c.levels(h);
        // A point count other than 1 stops the case before its cell is read.
        ASSERT_EQ(Build(h, ring), 1);
        EXPECT_EQ(Cell(c.slot).Text.toStdString(), c.text);
        EXPECT_EQ(Cell(c.slot).ForeColor, c.colour);
    }
}

TEST_F(VexaUltraTable, TemperatureAndBatteryWord) {
    // Each word set in TemperatureBattery gives the °F, °C and volts cells at slots 33, 34 and 35.
    // The second word gives negative temperatures and 0.0 V.
    for (const auto& [word, f, c, volts] : {std::tuple{0x2A48, "72", "22.2", "4.2"}, std::tuple{0x80F6, "-10", "-23.3", "0.0"}}) {
        Ring ring;
        ring.place(1, 0, 1);
        ring.data(1).TemperatureBattery = word;
        ASSERT_EQ(Build(Header(1, AllFour), ring), 1);
        EXPECT_EQ(Cell(33).Text.toStdString(), f);
        EXPECT_EQ(Cell(34).Text.toStdString(), c);
        EXPECT_EQ(Cell(35).Text.toStdString(), volts);
    }
}

TEST_F(VexaUltraTable, RowTimesCountBackFromTheEndOverTheRowsTaken) {
    Ring ring;
    // Ninety records run from 3599 across the ring's end to slot 88.
    ring.place(1, 3598, 90);
    ASSERT_EQ(Build(Header(1, AllFour), ring), 90);
    // Runtimes count up from the first row by the 60-second interval: row 0 is 00:01:00 and row 89
    // is 01:30:00.
    EXPECT_EQ(TableRuntimes[0].toStdString(), "00:01:00");
    EXPECT_EQ(TableRuntimes[89].toStdString(), "01:30:00");
    // Clock times count back from the 12:00 end stamp. The last row, 89, is 11:59:00, and row 0 is
    // 89 minutes earlier, 10:30:00.
    EXPECT_EQ(TableTimes[89].toStdString(), "11:59:00");
    EXPECT_EQ(TableTimes[0].toStdString(), "10:30:00");
    EXPECT_EQ(TableDates[0].toStdString(), "03/05/24");
    // In ring order across the ring's end.
    for (int k = 0; k < 90; ++k) ASSERT_EQ(Cell(3, k).Text, Format(double(k + 1) / 10, "00.0")) << k;
}

// The table window as the user sees it when it opens.
struct ShownTable {
    bool shown = false;
    int gridRows = 0;
    // Whether CB[5] is enabled when the window opens; the paging test reads it as the next-page
    // button.
    bool nextEnabled = false;
    // The headings, first row and last row hold each grid column's text from row 0, row 1 and the
    // grid's last row.
    QStringList headings;
    QStringList firstRow;
    QStringList lastRow;
};

// Opens the table through VU_LoadDataTable. The modal responder reads the grid while the dialog is
// up and returns 0 to close it. When no table window opens, shown stays false and its lists stay
// empty.
ShownTable ShowTable(const VUSessionHeader& header, const Ring& ring, int summaryPoints) {
    ShownTable shown;
    test::ModalResponderScope answer([&](QDialog& dialog) {
        auto* window = qobject_cast<frmVexaLiteDtable*>(&dialog);
        // Other dialogs are answered with 0 and left unread.
        if (!window) return 0;
        MSFlexGrid& grid = *window->grd_Sessions;
        shown.shown = true;
        shown.gridRows = grid.Rows();
        shown.nextEnabled = window->CB[5]->isEnabled();
        for (int c = 0; c < grid.Cols(); ++c) {
            shown.headings << grid.TextMatrix(0, c);
            shown.firstRow << grid.TextMatrix(1, c);
            shown.lastRow << grid.TextMatrix(grid.Rows() - 1, c);
        }
        return 0;
    });
    // The summary's point count is set as the caller passes it, and the paging test expects it
    // unchanged afterwards.
    SessionPointCount = summaryPoints;
    VU_LoadDataTable(header, ring.records);
    return shown;
}

TEST_F(VexaUltraTable, PagesHoldAtMost500Points) {
    // 500 points fill one page: 501 grid rows with the heading and no next page. 501 points still
    // show 501 rows but enable Next. 3 points show 4 rows.
    for (const auto& [points, rows, next] :
         {std::tuple{500, 501, false}, std::tuple{501, 501, true}, std::tuple{3, 4, false}}) {
        SCOPED_TRACE(points);
        Ring ring;
        ring.place(1, 10, points);
        const ShownTable shown = ShowTable(Header(1, AllFour), ring, points + 1);
        ASSERT_TRUE(shown.shown);
        EXPECT_EQ(shown.gridRows, rows);
        EXPECT_EQ(shown.nextEnabled, next);
        // The first column numbers rows from 1, so the last row's number is rows - 1.
        EXPECT_EQ(shown.lastRow[0].toInt(), rows - 1);
        // The summary keeps the count it showed.
        EXPECT_EQ(SessionPointCount, points + 1);
    }
}

TEST_F(VexaUltraTable, TheGridShowsAnInterleavedSessionsOwnRowsUnderItsHeadings) {
    Ring ring;
    ring.place(2, 100, 4, 2);
    ring.place(3, 101, 4, 2);
    for (int slot : {103, 105, 107, 109}) ring.data(slot).Readings[1] = 999;  // session 3's rows
    ring.data(102).TemperatureBattery = 0x2A48;
    ring.data(102).Readings[4] = 104;
    // With 0x07 flags TOX2 is not fitted and its peak shows N/A. A TOX1 level of 100 marks the 104
    // in slot 102 as 10*.
    VUSessionHeader h = Header(2, {0, 0, 0, 0x07});
    h.TOX1Alarm = 100;
    // A summary count of 5 gives 5 grid rows: the heading and session 2's four points.
    const ShownTable shown = ShowTable(h, ring, 5);
    ASSERT_TRUE(shown.shown);
    EXPECT_EQ(shown.gridRows, 5);
    const QStringList headings = {"",         "Runtime",   "Time",      "O2 Min",    "O2 Max",    "LEL Peak",
                                  "TOX1 Peak", "TOX1 Avg",  "TOX1 STEL", "TOX1 TWA",  "TOX2 Peak", "TOX2 Avg",
                                  "TOX2 STEL", "TOX2 TWA",  "°F",        "°C",        "Batt (V)"};
    EXPECT_EQ(shown.headings, headings);
    EXPECT_EQ(shown.firstRow[0], "1");
    // Session 2's first point is four rows from the end, so its time is 11:56:00.
    EXPECT_EQ(shown.firstRow[2], "11:56:00");
    // These are session 2's own O2 maximums, 1 and 4, not session 3's 999.
    EXPECT_EQ(shown.firstRow[4], "00.1");
    EXPECT_EQ(shown.firstRow[6], "10*");
    EXPECT_EQ(shown.firstRow[10], "N/A");
    // The grid's °F cell carries a degree sign that the model's cell at slot 33 ("72") does not.
    EXPECT_EQ(shown.firstRow[14], "72°");
    EXPECT_EQ(shown.firstRow[16], "4.2");
    EXPECT_EQ(shown.lastRow[4], "00.4");
    // The table's gas names stay in the table.
    EXPECT_NE(GasNameTOX1, "TOX1");
}

TEST_F(VexaUltraTable, ASessionWithoutItsStartRecordShowsNoTable) {
    Ring ring;
    ring.place(1, 0, 3);
    // The header asks for session 7, which has no start record. No window opens, and exactly one
    // error box is shown instead.
    const ShownTable shown = ShowTable(Header(7, AllFour), ring, 4);
    EXPECT_FALSE(shown.shown);
    ASSERT_EQ(boxes.calls().size(), 1);
    EXPECT_EQ(boxes.calls()[0].title, "Data Table Error");
}

// The export's heading line and point lines, split at the separator and trimmed.
QList<QStringList> ExportedLines(const QString& separator) {
    // Serial 4321, the chosen separator and false as the last argument; the text is split on CR
    // LF.
    const QStringList lines = TableExportText(VU_TableExportLayout(), "4321", separator, false).split("\r\n");
    // Lines before the one starting Date: are skipped, and the loop takes lines up to the first
    // empty one. With no such line, indexOf gives -1 and nothing is taken.
    const qsizetype headings = lines.indexOf(QRegularExpression("^Date:.*"));
    QList<QStringList> out;
    for (qsizetype i = headings; i >= 0 && i < lines.size() && !lines[i].isEmpty(); ++i) {
        QStringList fields;
        for (const QString& f : lines[i].split(separator)) fields << f.trimmed();
        out << fields;
    }
    return out;
}

TEST_F(VexaUltraTable, TheExportWritesTheCellsTheTableShows) {
    Ring ring;
    // The start is at 3599 and the points are in slots 0 and 1, so slot 0 is row 0.
    ring.place(1, 3599, 2);
    ring.data(0).Readings[2] = 194;
    ring.data(0).Readings[4] = 104;
    ring.data(0).Readings[7] = -999;
    ring.data(0).TemperatureBattery = 0x2A48;
    // With 0x05 flags, O2 and TOX1 are the only gas columns in the headings.
    VUSessionHeader h = Header(1, {0, 0, 0, 0x05});
    h.O2LowAlarm = 195;
    h.TOX1Alarm = 100;
    ASSERT_EQ(Build(h, ring), 2);
    for (const QString separator : {"\t", ","}) {
        SCOPED_TRACE(separator.toStdString());
        const QList<QStringList> lines = ExportedLines(separator);
        ASSERT_EQ(lines.size(), 3);
        const QStringList headings = {"Date:", "Runtime", "O2_Min", "O2_Max", "TOX1_Peak", "TOX1_Avg",
                                      "TOX1_STEL", "TOX1_TWA", "°F", "°C", "Batt (V)"};
        EXPECT_EQ(lines[0], headings);
        EXPECT_EQ(lines[1][1], "00:01:00");
        // The export writes values without marks or degree signs: 19.4 where the cell shows 19.4*,
        // 10 for 10*, and 72 for the grid's 72°.
        EXPECT_EQ(lines[1][2], "19.4");
        EXPECT_EQ(lines[1][4], "10");
        EXPECT_EQ(lines[1][6], "N/A");
        EXPECT_EQ(lines[1][8], "72");
        EXPECT_EQ(lines[1][10], "4.2");
        EXPECT_EQ(lines[2][1], "00:02:00");
    }
}

// Finds a field by name among the row's pairs. A missing name fails the test and gives an empty
// string.
QString ReportValue(const ReportRow& row, const QString& field) {
    for (const auto& [name, value] : row)
        if (name == field) return value.toString();
    ADD_FAILURE() << "no field " << field.toStdString();
    return QString();
}

// The printed table and the graph series take the rows the table shows, with
// the same values: a mark stays in the printed cell, and a reading the table
// shows as "N/A" is no reading in a graph.
TEST_F(VexaUltraTable, ThePrintedTableAndTheGraphSeriesAgreeWithTheCells) {
    Ring ring;
    ring.place(1, 3598, 3);  // 3599, 0 and 1
    ring.place(2, 2, 2);     // the next session: nothing of it is taken
    // The TOX1 peak and STEL words of rows 0 to 2; each -999 is shown as N/A.
    const qint32 tox1Peaks[] = {104, 95, -999};
    const qint32 tox1Stels[] = {-999, 30, 31};
    // The slots of rows 0 to 2 in walk order, across the ring's end.
    const int walk[] = {3599, 0, 1};
    for (int k = 0; k < 3; ++k) {
        VUDataloggerRecord& r = ring.data(walk[k]);
        r.Readings[2] = 194 + k;
        r.Readings[3] = 47;
        r.Readings[4] = tox1Peaks[k];
        r.Readings[7] = tox1Stels[k];
        r.TemperatureBattery = 0x2A48;
    }
    VUSessionHeader h = Header(1, {0, 0, 0, 0x07});
    h.O2LowAlarm = 195;
    h.TOX1Alarm = 100;
    ASSERT_EQ(Build(h, ring), 3);

    // The report rows take the cells as the table shows them, marks included.
    const std::vector<ReportRow> rows = VU_TableIntervalRows({"4321", "ANN", "", "Session 1 of 1", "a", "b", ""});
    ASSERT_EQ(rows.size(), 3u);
    // A summary count of 4 gives three graph points numbered from 1, hence k + 1 below.
    const GraphArrays graph = VU_BuildGraphArrays(h, ring.records, 4);
    ASSERT_EQ(graph.PointCount, 3);
    // Strips the mark so a marked cell compares as a number: 19.4* becomes 19.4.
    const auto value = [](const QString& text) { return QString(text).remove('*').toDouble(); };
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(ReportValue(rows[std::size_t(k)], "o2_min"), Cell(2, k).Text);
        EXPECT_EQ(ReportValue(rows[std::size_t(k)], "tox1"), Cell(13, k).Text);
        EXPECT_EQ(ReportValue(rows[std::size_t(k)], "tox1_stel"), Cell(15, k).Text);
        EXPECT_EQ(ReportValue(rows[std::size_t(k)], "tempf"), "72°");
        // TOX2 is not fitted with 0x07 flags, so its name field is a single space.
        EXPECT_EQ(ReportValue(rows[std::size_t(k)], "TOX2_Name"), " ");
        EXPECT_EQ(graph.GraphO2Peak[std::size_t(k + 1)], value(Cell(2, k).Text));
        EXPECT_EQ(graph.GraphLELPeak[std::size_t(k + 1)], value(Cell(5, k).Text));
        for (const auto& [series, slot] : {std::pair{&graph.GraphTOX1Peak, 13}, std::pair{&graph.GraphTOX1STEL, 15}}) {
            const double point = (*series)[std::size_t(k + 1)];
            if (Cell(slot, k).Text == "N/A") {
                EXPECT_FALSE(IsGraphReading(point));
            } else {
                EXPECT_EQ(point, value(Cell(slot, k).Text));
            }
        }
    }
    EXPECT_EQ(ReportValue(rows[0], "tox1"), "10*");
    EXPECT_EQ(ReportValue(rows[0], "o2_min"), "19.4*");
    EXPECT_TRUE(graph.GraphTOX2Peak.empty());
}

TEST_F(VexaUltraTable, ASessionWithoutDataRecordsDrawsNoGraph) {
    Ring ring;
    ring.place(1, 10, 0);
    SessionPointCount = 1;
    // PointCount is preset to 77 so the test can show that a refused graph leaves the arrays
    // untouched.
    SessionGraphArrays.PointCount = 77;
    EXPECT_FALSE(VU_LoadGraphArrays(Header(1, AllFour), ring.records));
    ASSERT_EQ(boxes.calls().size(), 1);
    EXPECT_EQ(boxes.calls()[0].prompt, " No Records Found to Graph!");
    EXPECT_EQ(SessionGraphArrays.PointCount, 77);
}

// One session's readings have one time in its data table and its graph:
// the Vexa Ultra's rows count back from the end, the Kiro Ultra's on from
// the start to the stop.
TEST_F(VexaUltraTable, EachReadingHasTheTimeOfItsTableRow) {
    struct Case {
        const char* model;
        std::function<GraphArrays()> tableAndGraph;
    };
    const Case cases[] = {
        {"Vexa Ultra",
         [] {
             Ring ring;
             ring.place(1, 3598, 4);  // across the ring's end
             const VUSessionHeader h = Header(1, AllFour);
             // Build leaves SessionPointCount set, and the graph takes it as its count.
             Build(h, ring);
             return VU_BuildGraphArrays(h, ring.records, SessionPointCount);
         }},
        {"Kiro Ultra",
         [] {
             KUHeaderData h;
             h.CeilingAlarm = 100;
             // Four Kiro Ultra readings at a 60-second interval, with a ceiling alarm of 100.
             const KUSession s = test::KUTestSession({10, 20, 30, 40}, 60, h);
             KU_BuildTableModel(s, h);
             return KU_BuildGraphArrays(s, h, false, false);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        const GraphArrays graph = c.tableAndGraph();
        ASSERT_EQ(graph.PointCount, 4);
        // The tables of this family count their rows from 0, the graphs their points from 1.
        for (int j = 1; j <= 4; ++j)
            EXPECT_EQ(GraphTimeText(graph.GraphSampleTime[std::size_t(j)]), TableTimes[std::size_t(j - 1)]) << j;
    }
}

}  // namespace
}  // namespace fenlor
