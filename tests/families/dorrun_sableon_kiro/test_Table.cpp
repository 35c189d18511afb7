// The family's data tables: cells, marks and times from a session's records,
// and the table window paging through them.
#include <gtest/gtest.h>

#include <QDialog>
#include <QPushButton>

#include "core/AlarmSymbols.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_Kiro.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_Table.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_TableExport.h"
#include "platform/Forms.h"
#include "platform/MSFlexGrid.h"
#include "support/GridTexts.h"
#include "support/Responders.h"
#include "views/SessionViews.h"
#include "views/frmVexaLiteDtable.h"

using namespace fenlor;
using namespace fenlor::test;

namespace {

// Colours as the grid stores them, with red in the low byte and blue in the third.
constexpr std::uint32_t Red = 255, Blue = 0xFF0000, Black = 0;
// The © sign marks a reading whose sensor needs calibration.
const QString Copyright = QString(QChar(0xA9));

// Status bits of a record: pump X 0, pump low flow Y 2, span data + 3,
// needs calibration n 4 (O2), o 5 (LEL), p 6 (TOX1), q 7 (TOX2).
constexpr int PumpBit = 1, SpanBit = 8, O2CalBit = 16, LELCalBit = 32;

// Alarm levels are in tenths, as the cells show: 195 is 19.5 and 350 is 35. Passing false for tox2
// clears the TOX2 flag bits, as the paging test needs for a Sableon without that sensor.
DRSBSessionHeader DorrunHeader(int points, bool tox2 = true) {
    DRSBSessionHeader h;
    h.SensorFlags = {quint8(tox2 ? 1 : 0), 16, 0, quint8(tox2 ? 15 : 7)};  // CO and H2S on a Dorrun
    h.Interval = 60;
    h.StopTime = {60, 202, 182, 208};  // 5 March 2005 13:00:00
    h.PointsReceived = points;
    h.O2LowAlarm = 195;
    h.O2HighAlarm = 235;
    h.LELDangerAlarm = 200;
    h.LELWarningAlarm = 100;
    h.TOX1DangerAlarm = 350;
    h.TOX1WarningAlarm = 250;
    h.FirmwareText = "2.10";
    return h;
}

// Readings are in tenths like the header's levels, and none of them reaches an alarm level, so
// edited cases differ from it in one field.
DRSBDataloggerRecord DorrunRecord(int session = 1) {
    DRSBDataloggerRecord r;
    r.SessionIndex = session;
    r.O2Max = 209;
    r.O2Min = 205;
    r.LELPeak = 12;
    r.LELMin = 0;
    r.TOX1Peak = 100;
    r.TOX1Min = 20;
    r.TOX1Average = 50;
    r.TOX2Peak = 4;
    r.TemperatureBattery = 0x4946;  // 7.3 V, 70 °F
    return r;
}

// Reads one cell by column slot and point; point defaults to the first row, 1.
const TableCell& Cell(int slot, int point = 1) { return TableColumnCells[std::size_t(slot)][std::size_t(point)]; }

void BuildDorrun(const DRSBSessionHeader& header, const std::vector<DRSBDataloggerRecord>& session,
                 int model = DorrunModel) {
    // Puts an empty record at index 0 so that the session's records start at index 1.
    std::vector<DRSBDataloggerRecord> records(1);
    records.insert(records.end(), session.begin(), session.end());
    DRSBSessionHeader h = header;
    DR_SB_BuildTableModel(model, h, records, qint32(session.size()), 1);
}

class FamilyTables : public ::testing::Test {
protected:
    void SetUp() override { LoadEnglishTables(); }
    // Restores the three mark switches and the ready flag and unloads the table window, since each
    // is global and any case may change it.
    void TearDown() override {
        ShowCeilingAlarm = ShowNeedsCalAlarm = ShowSpanCalPointsAlarm = true;
        TableDataReady = false;
        UnloadForm<frmVexaLiteDtable>();
    }
};

}  // namespace

// Each case edits one field of a plain record and checks one slot. A mark comes when a reading
// reaches its level: O2Min 195 equals the 19.5 low alarm (19.5*), O2Max 235 the high (23.5W), TOX1
// 350 the danger (35*). LEL 104 is tested raw against the warning of 100 although shown as 10.
// Missing values are blue N/A. A calibration mark is red with no alarm. 70 °F shows as 21.1 °C.
TEST_F(FamilyTables, DorrunCellsCarryTheirMarks) {
    struct Case {
        const char* what;
        std::function<void(DRSBDataloggerRecord&)> edit;
        int slot;
        QString text;
        std::uint32_t colour;
        bool alarm;
    };
    const std::vector<Case> cases = {
        {"plain O2", [](DRSBDataloggerRecord&) {}, 2, "20.5", Black, false},
        {"O2 at its low level", [](DRSBDataloggerRecord& r) { r.O2Min = 195; }, 2, "19.5*", Red, true},
        {"O2 at its high level", [](DRSBDataloggerRecord& r) { r.O2Max = 235; }, 3, "23.5W", Red, true},
        {"LEL overrange needing calibration", [](DRSBDataloggerRecord& r) { r.LELPeak = -998; r.Status = LELCalBit; },
         5, "ORX" + Copyright, Red, true},
        {"LEL warning on the raw reading", [](DRSBDataloggerRecord& r) { r.LELPeak = 104; }, 5, "10W", Red, true},
        {"TOX1 danger", [](DRSBDataloggerRecord& r) { r.TOX1Peak = 350; }, 13, "35*", Red, true},
        {"TOX1 average without value", [](DRSBDataloggerRecord& r) { r.TOX1Average = -999; }, 16, "N/A", Blue, false},
        {"TOX1 peak without value", [](DRSBDataloggerRecord& r) { r.TOX1Peak = -999; }, 13, "N/A", Blue, false},
        {"TOX overrange", [](DRSBDataloggerRecord& r) { r.TOX2Peak = -998; }, 18, "R", Red, true},
        {"span data", [](DRSBDataloggerRecord& r) { r.Status = SpanBit; }, 14, "2!", Red, true},
        {"pump", [](DRSBDataloggerRecord& r) { r.Status = PumpBit; }, 1, "P", 0x8000, false},
        {"O2 needs calibration", [](DRSBDataloggerRecord& r) { r.Status = O2CalBit; }, 3, "20.9" + Copyright, Red, false},
        {"temperature", [](DRSBDataloggerRecord&) {}, 34, "21.1", Black, false},
        {"battery", [](DRSBDataloggerRecord&) {}, 35, "7.3", Black, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DRSBDataloggerRecord r = DorrunRecord();
        c.edit(r);
        BuildDorrun(DorrunHeader(1), {r});
        EXPECT_EQ(Cell(c.slot).Text, c.text);
        EXPECT_EQ(Cell(c.slot).ForeColor, c.colour);
        EXPECT_EQ(Cell(c.slot).Alarm, c.alarm);
    }
    // The build sets TableDataReady once it has filled the cells.
    EXPECT_TRUE(TableDataReady);
}

// O2Min 190 is below the 19.5 low alarm, yet with ceiling marks off it gets no * and no alarm. The
// © from the O2 calibration bit remains.
TEST_F(FamilyTables, CeilingSwitchOffLeavesReadingsPlainButCalibrationMarksStay) {
    ShowCeilingAlarm = false;
    DRSBDataloggerRecord r = DorrunRecord();
    r.O2Min = 190;
    r.Status = O2CalBit;
    BuildDorrun(DorrunHeader(1), {r});
    EXPECT_EQ(Cell(2).Text, "19.0" + Copyright);
    EXPECT_FALSE(Cell(2).Alarm);
}

// Points run over the three session-1 records and stop before the session-2 one. Times count back
// from the 13:00 stop: the last row is one interval earlier (12:59) and the first is 12:57. Point
// 2 is the record with O2Min 200, so the session-0 record placed first was skipped.
TEST_F(FamilyTables, RowsRunForwardToOneIntervalBeforeTheStopAndTakeOnlyTheSession) {
    std::vector<DRSBDataloggerRecord> records = {DorrunRecord(), DorrunRecord(), DorrunRecord(), DorrunRecord(2)};
    records[1].O2Min = 200;
    records.insert(records.begin(), DorrunRecord(0));  // another session's record before
    BuildDorrun(DorrunHeader(3), records);
    // Four entries: index 0 plus the three points.
    ASSERT_EQ(TableRuntimes.size(), 4u);
    EXPECT_EQ(TableRuntimes[1], "00:01:00");
    EXPECT_EQ(TableRuntimes[3], "00:03:00");
    EXPECT_EQ(TableDates[3] + " " + TableTimes[3], "03/05/05 12:59:00 PM");
    EXPECT_EQ(TableTimes[1], "12:57:00 PM");
    EXPECT_EQ(Cell(2, 2).Text, "20.0");
}

TEST_F(FamilyTables, RecordsPastThePointCountAreNotRead) {
    // There are three records but a count of 2, so the runtimes hold index 0 and two points only.
    BuildDorrun(DorrunHeader(2), {DorrunRecord(), DorrunRecord(), DorrunRecord()});
    EXPECT_EQ(TableRuntimes.size(), 3u);
}

TEST_F(FamilyTables, KiroCellsDivideMethaneAndMarkTheBattery) {
    struct Case {
        const char* what;
        int model;
        bool newGeneration;
        quint8 option;
        qint32 status;
        QString peak, average;
    };
    // The battery bit of a Kiro record (0x80) is "Z" on new firmware, "b" on older.
    const std::vector<Case> cases = {
        {"KiroPro new generation, battery", KiroProModel, true, 0, 0x80, "40LB", "30LB"},
        {"KiroPro older, battery", KiroProModel, false, 0, 0x80, "40DBS", "30DBS"},
        {"KiroVision EX on methane", KiroVisionEXModel, false, 1, 0, "2.00", "1.50"},
    };
    // Record values 400 and 300 land as peak and average in slots 13 and 16. The KiroPro shows
    // them in tenths, and the KiroVision EX on methane divides them by 200 (400 → 2.00, 300 →
    // 1.50). One point at 60 s before a 12:03 stop is stamped 12:02.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KPSessionHeader h;
        h.PointCount = 1;
        h.Interval = 60;
        h.StopTime = QDateTime(QDate(2013, 2, 1), QTime(12, 3), Qt::UTC);
        h.NewGeneration = c.newGeneration;
        h.OptionBytes = {c.option, 0};
        h.SensorType = c.model == KiroProModel ? 1 : 4;
        std::vector<KPDataloggerRecord> records(2);
        records[1] = {1, c.status, 400, 0, 300};
        KP_KVL_KVR_BuildTableModel(c.model, h, records, 1, 1);
        EXPECT_EQ(Cell(13).Text, c.peak);
        EXPECT_EQ(Cell(16).Text, c.average);
        EXPECT_EQ(TableTimes[1], "12:02:00 PM");
    }
}

// A KiroVision EX reading methane in alarm before its battery died: each
// reading shows on one line in a column as wide as its text.
TEST_F(FamilyTables, AKiroVisionMethaneReadingShowsOnOneLine) {
    // LoadDataTable reads the global session and record arrays, so they are filled at index 1 with
    // index 0 left empty.
    KPSessions.assign(2, {});
    KPSessions[1].PointCount = 2;
    KPSessions[1].Interval = 60;
    KPSessions[1].StopTime = QDateTime(QDate(2013, 2, 1), QTime(12, 3), Qt::UTC);
    KPSessions[1].OptionBytes = {0x01, 0x00};
    KPSessions[1].SensorType = 13;
    KPDataloggerRecords.assign(3, {});
    KPDataloggerRecords[1] = {1, 0x82, 980, 700, 980};  // danger alarm and dead battery
    KPDataloggerRecords[2] = {1, 0x82, 700, 700, 980};
    KPTotalRecordCount = 2;
    CurrentInstrumentType = KiroVisionEXModel;
    QStringList cells, faults;
    // The responder answers the modal table window in place of a user. It reads row 1, columns 3
    // to 5, and whatever TextsNotOnOneLine reports.
    ModalResponderScope answer([&](QDialog& dialog) {
        MSFlexGrid& grid = *static_cast<frmVexaLiteDtable&>(dialog).grd_Sessions;
        for (int col = 3; col <= 5; ++col) cells << grid.TextMatrix(1, col);
        faults = TextsNotOnOneLine(grid);
        return 0;
    });
    KP_KVL_KVR_LoadDataTable(KiroVisionEXModel, KPSessions[1], 1);
    // 980 and 700 divided by 200 give 4.90 and 3.50. Only the first two cells carry *, and every
    // cell carries DBS for the dead battery.
    EXPECT_EQ(cells, QStringList({"4.90*DBS", "3.50*DBS", "4.90DBS"}));
    EXPECT_TRUE(faults.isEmpty()) << faults.join("\n").toStdString();
    // Resets the globals to their full sizes so later tests see the usual arrays.
    KPSessions.assign(KPMaxSessions + 1, {});
    KPDataloggerRecords.assign(KPMaxRecords + 1, {});
    KPTotalRecordCount = 0;
    CurrentInstrumentType = 0;
}

TEST_F(FamilyTables, WindowPagesFiveHundredPointsAtATime) {
    // 500 points fill one page exactly, while 501 need a second page, which enables Next (CB[5]).
    // Either way the grid holds 501 rows, a heading row plus 500 points, and column 0 of row 500
    // reads 500.
    for (const int points : {500, 501}) {
        SCOPED_TRACE(points);
        DRSBSessions.assign(DRSBMaxSessions + 1, {});
        DRSBSessions[1] = DorrunHeader(points, false);
        // Every record is a copy of the same session-1 record, so every point belongs to the
        // session.
        DRSBDataloggerRecords.assign(DRSBMaxRecords + 1, DorrunRecord());
        DRSBTotalRecordCount = points;
        TableDataReady = false;
        bool next = false, bottom = false;
        int rows = 0, tox2Width = 0;
        QString lastCell;
        ModalResponderScope answer([&](QDialog& dialog) {
            auto& window = static_cast<frmVexaLiteDtable&>(dialog);
            next = window.CB[5]->isEnabled();
            bottom = window.CB[4]->isEnabled();
            rows = window.grd_Sessions->Rows();
            tox2Width = window.grd_Sessions->ColWidth(11);
            lastCell = window.grd_Sessions->TextMatrix(500, 0);
            return 0;
        });
        DR_SB_LoadDataTable(SableonModel, DRSBSessions[1], 1);
        EXPECT_EQ(next, points > 500);
        EXPECT_TRUE(bottom);
        EXPECT_EQ(rows, 501);
        EXPECT_EQ(lastCell, "500");
        EXPECT_LE(tox2Width, 1);  // a Sableon without TOX2 keeps its columns one twip wide
    }
}

TEST_F(FamilyTables, SessionWithoutPointsIsRefused) {
    // A header with zero points gets a Data Table Error box and no table window.
    DRSBSessionHeader h = DorrunHeader(0);
    MsgBoxRecorder boxes;
    bool shown = false;
    ModalResponderScope answer([&](QDialog&) {
        shown = true;
        return 0;
    });
    DR_SB_LoadDataTable(DorrunModel, h, 1);
    EXPECT_FALSE(shown);
    ASSERT_EQ(boxes.calls().size(), 1);
    EXPECT_EQ(boxes.calls()[0].title, "Data Table Error");
}

TEST_F(FamilyTables, TableExportWritesTheCellsOfTheTable) {
    DRSBDataloggerRecord r = DorrunRecord();
    r.O2Min = 190;     // marked: the export writes the bare reading
    r.TOX1Peak = -999;  // no value
    const DRSBSessionHeader header = DorrunHeader(1, false);
    BuildDorrun(header, {r});
    DR_SB_SetupDataTableGrid(header);  // names the gases, as the table shown before an export does
    // The export reads these globals to choose its columns. With LEL and TOX2 off, the value row
    // has ten entries.
    SessionPointCount = 1;
    O2Installed = TOX1Installed = true;
    LELInstalled = TOX2Installed = false;
    const QStringList lines = TableExportText(DR_SB_TableExportLayout(DorrunModel), "41234", ",", false).split("\r\n");
    ASSERT_GE(lines.size(), 8);
    EXPECT_EQ(lines[0], "Type: ,Dorrun");
    EXPECT_EQ(lines[6].split(","), QStringList({"Date:", "Runtime", "O2_Min", "O2_Max", "CO_Peak", "CO_Min", "CO_Avg",
                                                "\u00B0F", "\u00B0C", "Batt (V)"}));
    const QStringList values = lines[7].split(",");
    ASSERT_EQ(values.size(), 10);
    EXPECT_EQ(values[2].trimmed(), "19.0");
    EXPECT_EQ(values[4].trimmed(), "N/A");
    // values[5] is the CO minimum, checked against the table cell in slot 14 so that export and
    // table agree.
    EXPECT_EQ(values[5].trimmed(), Cell(14).Text);
    EXPECT_EQ(values[9].trimmed(), "7.3");

    KPSessionHeader h;
    h.PointCount = 1;
    h.Interval = 60;
    h.SensorType = 4;
    h.OptionBytes = {1, 0};
    std::vector<KPDataloggerRecord> records(2);
    records[1] = {1, 0, 400, 100, 300};
    // For the KiroVision EX on methane, 400, 100 and 300 divided by 200 export as 2.00, 0.50 and
    // 1.50.
    KP_KVL_KVR_BuildTableModel(KiroVisionEXModel, h, records, 1, 1);
    const QStringList kiro =
        TableExportText(KP_KVL_KVR_TableExportLayout(KiroVisionEXModel), "55002", ",", false).split("\r\n");
    EXPECT_EQ(kiro[0], "Type:,KiroVision EX");
    EXPECT_EQ(kiro[6], "Date:,Runtime,CH4_Max,CH4_Min,CH4_Avg");
    EXPECT_EQ(kiro[7].split(",").mid(2).replaceInStrings(" ", ""), QStringList({"2.00", "0.50", "1.50"}));
}
