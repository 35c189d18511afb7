// The Vexa 5 data table: its model cell by cell, its grid and its pages.
#include "core/Global.h"
#include "link/Instrument_IO_Codec.h"
#include "families/vexa5/Vexa5.h"
#include "families/vexa5/Vexa5TestSessions.h"
#include "families/vexa5/Vexa5_Table.h"
#include "platform/Forms.h"
#include "platform/MSFlexGrid.h"
#include "support/Responders.h"
#include "views/SessionViews.h"
#include "views/frmVexaLiteDtable.h"

#include <QPushButton>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace fenlor {
namespace {

using test::V5Session;
using test::V5SensorSetup;

// Headings and marks are texts of the tables: each test loads them itself.
class Vexa5DataTable : public ::testing::Test {
protected:
    void SetUp() override { test::LoadEnglishTables(); }
};

constexpr qint32 BatteryAndTemperature = 0x2345;  // 3.5 V, 69 °F

// A session of `points` records, each a copy of `record`; the last is its
// alarm record.
struct Logged {
    V5SessionHeader header;
    std::vector<V5DataloggerRecord> records;
};

Logged Session(int points, V5SensorSetup setup = {}, V5DataloggerRecord record = {}) {
    Logged l{V5Session(setup), std::vector<V5DataloggerRecord>(1)};
    l.header.ListIndex = 1;
    l.header.PointCount = points;
    UnpackedTimestamp end{0, 0, 12, 10, 3, 0, 125};  // 10 March 2025, 12:00:00
    l.header.EndStamp = *PackTimestamp(end);
    if (record.TempBatteryWord == 0) record.TempBatteryWord = BatteryAndTemperature;
    record.SessionIndex = 1;
    record.RecordWord = l.header.SessionNumber;
    for (int i = 0; i < points; ++i) l.records.push_back(record);
    l.records.back().RecordWord |= V5AlarmRecordKind;
    return l;
}

const TableCell& Cell(int slot, int point) { return TableColumnCells[std::size_t(slot)][std::size_t(point)]; }

// Alarm bits of a point record: byte b of AlarmFlags1.
V5DataloggerRecord WithFlags1(int byte, quint8 bits, qint32 word = BatteryAndTemperature) {
    V5DataloggerRecord r;
    r.AlarmFlags1[3] = 0x01;  // alarm data present
    r.AlarmFlags1[std::size_t(byte)] |= bits;
    r.TempBatteryWord = word;
    return r;
}

TEST_F(Vexa5DataTable, TemperatureAndBatteryWord) {
    struct Case {
        qint32 word;
        const char* fahrenheit;
        const char* celsius;
        const char* battery;
    };
    const Case cases[] = {{0x80FB, "-5", "-20.6", "0.0"}, {0x2345, "69", "20.6", "3.5"}, {0x7F00, "0", "-17.8", "12.7"}};
    for (const Case& c : cases) {
        V5DataloggerRecord r;
        r.TempBatteryWord = c.word;
        const Logged l = Session(1, {}, r);
        V5_BuildTableModel(l.header, l.records);
        EXPECT_EQ(Cell(33, 1).Text, c.fahrenheit) << c.word;
        EXPECT_EQ(Cell(34, 1).Text, c.celsius) << c.word;
        EXPECT_EQ(Cell(35, 1).Text, c.battery) << c.word;
    }
}

TEST_F(Vexa5DataTable, BatteryAndPumpMarks) {
    struct Case {
        const char* what;
        int byte;
        quint8 bits;
        int slot;
        const char* text;
        std::uint32_t colour;
    };
    const Case cases[] = {
        {"low battery", 0, 0x04, 35, "LB 3.5", 255},
        {"low and dead battery", 0, 0x0C, 35, "DB LB 3.5", 255},
        {"dead battery shutdown", 0, 0x1C, 35, "DBS", 255},
        {"pump attached", 0, 0x01, 1, "P", 0x8000},
        {"pump low flow", 0, 0x03, 1, "PLF", 255},
        {"O2 ceiling", 3, 0x02, 3, "20.9*", 255},
        {"O2 missing sensor", 3, 0x20, 2, "MX", 255},
        {"LEL leak detection", 2, 0x20, 5, "L 123%v", 255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        V5DataloggerRecord r = WithFlags1(c.byte, c.bits);
        r.O2Peak = 209;
        r.O2Low = 200;
        r.LELPeak = 123;
        const Logged l = Session(1, {}, r);
        V5_BuildTableModel(l.header, l.records);
        EXPECT_EQ(Cell(c.slot, 1).Text, c.text);
        EXPECT_EQ(Cell(c.slot, 1).ForeColor, c.colour);
    }
}

TEST_F(Vexa5DataTable, ReadingsScaleAsEveryOtherView) {
    struct Case {
        const char* what;
        V5SensorSetup setup;
        int slot;
        qint32 V5DataloggerRecord::*field;
        qint32 raw;
        const char* text;
    };
    const Case cases[] = {
        {"CO whole ppm", {}, 13, &V5DataloggerRecord::TOX1Peak, 355, "36"},
        {"CO in hundredths", {"CO   ", "10000X"}, 13, &V5DataloggerRecord::TOX1Peak, 355, "3.55"},
        {"H2S in hundredths", {"CO   ", "100001", "H2S  ", "2X0002"}, 22, &V5DataloggerRecord::TOX2TWA, 47, "0.47"},
        {"TOX3 by slot 1's serial", {"COX  ", "10000X", "SO2  ", "200002", "H2S  "}, 23,
         &V5DataloggerRecord::TOX3Peak, 47, "0.47"},
        {"TOX3 in slot 2", {"SO2  ", "10000X", "COX  ", "200002", "H2S  "}, 23, &V5DataloggerRecord::TOX3Peak, 47,
         "5"},
        {"LEL 999", {}, 5, &V5DataloggerRecord::LELPeak, 999, "99"},
        {"LEL 1000", {}, 5, &V5DataloggerRecord::LELPeak, 1000, "100"},
        {"CH4 1000", {.Methane = true}, 5, &V5DataloggerRecord::LELPeak, 1000, "5.0"},
        {"LEL -990", {}, 5, &V5DataloggerRecord::LELPeak, -990, "N/A"},
        {"O2 -999", {}, 4, &V5DataloggerRecord::O2Average, -999, "N/A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        V5DataloggerRecord r;
        r.*c.field = c.raw;
        const Logged l = Session(1, c.setup, r);
        V5_BuildTableModel(l.header, l.records);
        EXPECT_EQ(Cell(c.slot, 1).Text, c.text);
    }
}

TEST_F(Vexa5DataTable, LettersOnlyFromFirmware133) {
    for (const auto& [word, letters] : {std::pair{0x1133, "zA"}, std::pair{0x1132, ""}}) {
        const Logged l = Session(1, {.FirmwareWord = word}, WithFlags1(3, 0x02));
        V5_BuildTableModel(l.header, l.records);
        EXPECT_EQ(SessionAlarmCodes[1], letters) << word;
        EXPECT_EQ(Cell(3, 1).Text.endsWith('*'), QString(letters).contains('A')) << word;
    }
}

TEST_F(Vexa5DataTable, RunTimesKeepAllTheirHoursAndTimesCountBackFromTheEnd) {
    Logged l = Session(101);
    l.header.Interval = 3600;
    V5_BuildTableModel(l.header, l.records);
    EXPECT_EQ(TableRuntimes[1].toStdString(), "01:00:00");
    EXPECT_EQ(TableRuntimes[100].toStdString(), "100:00:00");
    // Rows run forward in time up to an hour before the 12:00 end.
    EXPECT_EQ(TableTimes[101].toStdString(), "11:00:00");
    EXPECT_EQ(TableTimes[1].toStdString(), "07:00:00");
    EXPECT_EQ(TableDates[1].toStdString(), "03/06/25");
}

// The table window as the user sees it when it opens.
struct ShownTable {
    int gridRows = 0;
    bool nextEnabled = false;
    QStringList headings;
    QStringList firstRow;
};

ShownTable ShowTable(const Logged& l) {
    ShownTable shown;
    test::ModalResponderScope answer([&](QDialog& dialog) {
        auto* window = qobject_cast<frmVexaLiteDtable*>(&dialog);
        if (!window) return 0;
        MSFlexGrid& grid = *window->grd_Sessions;
        shown.gridRows = grid.Rows();
        shown.nextEnabled = window->CB[5]->isEnabled();
        for (int c = 0; c < grid.Cols(); ++c) {
            shown.headings << grid.TextMatrix(0, c);
            shown.firstRow << grid.TextMatrix(1, c);
        }
        return 0;
    });
    V5Sessions = {V5SessionHeader{}, l.header};
    V5_LoadDataTable(l.header, l.records);
    return shown;
}

TEST_F(Vexa5DataTable, PagesHoldAtMost500Points) {
    for (const auto& [points, rows, next] : {std::tuple{500, 501, false}, std::tuple{501, 501, true},
                                            std::tuple{3, 4, false}}) {
        const ShownTable shown = ShowTable(Session(points));
        EXPECT_EQ(shown.gridRows, rows) << points;
        EXPECT_EQ(shown.nextEnabled, next) << points;
    }
}

TEST_F(Vexa5DataTable, ADualSensorInSlot1ShowsItsGasSecond) {
    V5DataloggerRecord r;
    r.TOX1Peak = 11;
    r.TOX2Peak = 22;
    r.TOX3Peak = 33;
    const ShownTable shown = ShowTable(Session(2, {"COX  ", "100001", "SO2  ", "200002", "H2S  "}, r));
    ASSERT_EQ(shown.headings.size(), 25);
    EXPECT_EQ(shown.headings[9], "CO Peak");
    EXPECT_EQ(shown.headings[13], "H2S Peak");
    EXPECT_EQ(shown.headings[17], "SO2 Peak");
    EXPECT_EQ(shown.firstRow[9], "1");
    EXPECT_EQ(shown.firstRow[13], "3");
    EXPECT_EQ(shown.firstRow[17], "2.2");
    EXPECT_EQ(shown.firstRow[21], "69°");
}

// The export's heading line and first point line, split at the separator
// and trimmed.
std::pair<QStringList, QStringList> ExportedLines(const QString& separator) {
    const QStringList lines = TableExportText(V5_TableExportLayout(), "4321", separator, false).split("\r\n");
    const qsizetype headings = lines.indexOf(QRegularExpression("^Date:.*"));
    const auto fields = [&](const QString& line) {
        QStringList out;
        for (const QString& f : line.split(separator)) out << f.trimmed();
        return out;
    };
    return {fields(lines.value(headings)), fields(lines.value(headings + 1))};
}

TEST_F(Vexa5DataTable, ExportPutsTheDualSensorsGasBeforeTOX2InSlot1) {
    V5DataloggerRecord r;
    r.TOX1Peak = 355;
    r.TOX2Peak = 47;
    r.TOX3Peak = 47;
    r.LELPeak = 999;
    const Logged l = Session(1, {"COX  ", "10000X", "SO2  ", "200002", "H2S  "}, r);
    V5CurrentSession = l.header;
    V5_BuildTableModel(l.header, l.records);
    SessionPointCount = 1;
    for (const QString separator : {"\t", ","}) {
        SCOPED_TRACE(separator.toStdString());
        const auto [headings, values] = ExportedLines(separator);
        const QStringList expected = {"Date:",    "Runtime", "Pump",     "O2_Min",  "O2_Max",  "O2_Avg",
                                      "LEL_Peak", "LEL_Avg", "CO_Peak",  "CO_Avg",  "CO_STEL", "CO_TWA",
                                      "H2S_Peak", "H2S_Avg", "H2S_STEL", "H2S_TWA", "SO2_Peak", "SO2_Avg",
                                      "SO2_STEL", "SO2_TWA", "°F",       "°C",      "Batt (V)"};
        ASSERT_GE(headings.size(), expected.size());
        for (qsizetype i = 0; i < expected.size(); ++i) EXPECT_TRUE(headings[i].contains(expected[i])) << i;
        ASSERT_GE(values.size(), 17);
        EXPECT_EQ(values[6].toStdString(), "99");     // LEL 999 cut, as the summary and table show it
        EXPECT_EQ(values[8].toStdString(), "3.55");   // CO by its X serial
        EXPECT_EQ(values[12].toStdString(), "0.47");  // H2S follows slot 1's serial
        EXPECT_EQ(values[16].toStdString(), "4.7");   // SO2 in tenths
    }
}

}  // namespace
}  // namespace fenlor
