// The Vexa 5 data table: its model cell by cell, its grid and its pages.
#include "core/Global.h"
#include "core/Settings.h"
#include "link/Instrument_IO_Codec.h"
#include "families/vexa5/Vexa5.h"
#include "families/vexa5/Vexa5TestSessions.h"
#include "families/vexa5/Vexa5_Table.h"
#include "platform/Forms.h"
#include "platform/MSFlexGrid.h"
#include "support/Responders.h"
#include "views/SessionViews.h"
#include "views/frmVexaLiteDtable.h"

#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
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

// In the temperature and battery cases, the low byte read signed gives °F (45h = 69, FBh = -5) and
// the high byte without its top bit gives tenths of a volt (23h = 3.5, 7Fh = 12.7, 80h = 0.0).
constexpr qint32 BatteryAndTemperature = 0x2345;  // 3.5 V, 69 °F

// A session of `points` records, each a copy of `record`; the last is its
// alarm record.
struct Logged {
    V5SessionHeader header;
    std::vector<V5DataloggerRecord> records;
};

Logged Session(int points, V5SensorSetup setup = {}, V5DataloggerRecord record = {}) {
    // The records vector starts with one empty element, since records are indexed from 1 like
    // sessions.
    Logged l{V5Session(setup), std::vector<V5DataloggerRecord>(1)};
    l.header.ListIndex = 1;
    l.header.PointCount = points;
    UnpackedTimestamp end{0, 0, 12, 10, 3, 0, 125};  // 10 March 2025, 12:00:00
    l.header.EndStamp = *PackTimestamp(end);
    // A record left at word 0 gets the default, so the temperature and battery columns always have
    // a value here.
    if (record.TempBatteryWord == 0) record.TempBatteryWord = BatteryAndTemperature;
    record.SessionIndex = 1;
    // Every record carries the session number as its record word; the last also gets
    // V5AlarmRecordKind, as a session's end record.
    record.RecordWord = l.header.SessionNumber;
    for (int i = 0; i < points; ++i) l.records.push_back(record);
    l.records.back().RecordWord |= V5AlarmRecordKind;
    return l;
}

// Cells are kept per column slot, then per point from 1; slots 33, 34 and 35 are °F, °C and
// battery.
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
    // Worked: 69 °F is (69 - 32) × 5 / 9 = 20.56, shown as 20.6 °C; -5 °F gives -20.6 and 0 °F
    // gives -17.8.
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
    // Battery marks combine: 04h is LB, 0Ch puts DB before it, and 1Ch with the shutdown bit
    // replaces the whole text with DBS. Pump 01h shows P, 03h PLF; byte 3 bit 02h stars the O2
    // peak 209 as 20.9*. In these cases every alarm mark has colour 255 and the plain pump mark
    // 8000h.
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
        // A pointer to member lets each case set a different reading field of the record.
        qint32 V5DataloggerRecord::*field;
        qint32 raw;
        const char* text;
    };
    // Whole-ppm gases round the raw tenths, so 355 shows 36; a slot-1 serial ending in X makes it
    // hundredths, 3.55. The dual sensor's TOX3 follows slot 1's serial only when it sits in slot
    // 1. LEL 999 shows 99, cut rather than rounded; with Methane set 1000 shows 5.0; -990 and -999
    // show N/A.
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
    // Only from firmware 1133h are the session's alarm letters built: the O2 ceiling bit gives
    // "zA" and the star on the O2 cell; at 1132h there are neither.
    for (const auto& [word, letters] : {std::pair{0x1133, "zA"}, std::pair{0x1132, ""}}) {
        const Logged l = Session(1, {.FirmwareWord = word}, WithFlags1(3, 0x02));
        V5_BuildTableModel(l.header, l.records);
        EXPECT_EQ(SessionAlarmCodes[1], letters) << word;
        EXPECT_EQ(Cell(3, 1).Text.endsWith('*'), QString(letters).contains('A')) << word;
    }
}

TEST_F(Vexa5DataTable, RunTimesKeepAllTheirHoursAndTimesCountBackFromTheEnd) {
    Logged l = Session(101);
    // One point an hour over 101 points.
    l.header.Interval = 3600;
    V5_BuildTableModel(l.header, l.records);
    // Runtimes are interval × point, so point 100 is 100:00:00, not wrapped at 24 hours.
    EXPECT_EQ(TableRuntimes[1].toStdString(), "01:00:00");
    EXPECT_EQ(TableRuntimes[100].toStdString(), "100:00:00");
    // Rows run forward in time up to an hour before the 12:00 end.
    EXPECT_EQ(TableTimes[101].toStdString(), "11:00:00");
    // Point i sits 102 - i intervals before the 12:00 end: point 101 at 11:00, point 1 at 101
    // hours earlier, 07:00 on 6 March.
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
    // The responder runs for each modal dialog shown while the table loads; it reads the grid and
    // the next-page button of the table window and ignores any other dialog.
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
    // A page holds at most 500 points plus the heading row: 500 and 501 points both give 501 rows,
    // and only 501 enables the next-page button CB[5].
    for (const auto& [points, rows, next] : {std::tuple{500, 501, false}, std::tuple{501, 501, true},
                                            std::tuple{3, 4, false}}) {
        const ShownTable shown = ShowTable(Session(points));
        EXPECT_EQ(shown.gridRows, rows) << points;
        EXPECT_EQ(shown.nextEnabled, next) << points;
    }
}

// The TOX groups are headed by their channel, the dual sensor's second gas
// as TOX3; the session's gas names stay as the summary set them, for the
// views that name the gases.
TEST_F(Vexa5DataTable, ADualSensorInSlot1ShowsItsGroupSecond) {
    V5DataloggerRecord r;
    r.TOX1Peak = 11;
    r.TOX2Peak = 22;
    r.TOX3Peak = 33;
    GasNameTOX1 = "CO";
    GasNameTOX2 = "SO2";
    GasNameTOX3 = "H2S";
    // With no X serial, whole ppm: 11 shows 1 and TOX3's 33 shows 3, while SO2 shows 22 as 2.2 in
    // tenths; 69° comes from the default battery word.
    const ShownTable shown = ShowTable(Session(2, {"COX  ", "100001", "SO2  ", "200002", "H2S  "}, r));
    // The 25 columns put the TOX3 group (from column 13) between TOX1 and TOX2 (from column 17).
    ASSERT_EQ(shown.headings.size(), 25);
    EXPECT_EQ(shown.headings[9], "TOX1 Peak");
    EXPECT_EQ(shown.headings[11], "TOX1 STEL");
    EXPECT_EQ(shown.headings[13], "TOX3 Peak");
    EXPECT_EQ(shown.headings[17], "TOX2 Peak");
    EXPECT_EQ(shown.headings[20], "TOX2 TWA");
    EXPECT_EQ(QStringList({GasNameTOX1, GasNameTOX2, GasNameTOX3}), QStringList({"CO", "SO2", "H2S"}));
    EXPECT_EQ(shown.firstRow[9], "1");
    EXPECT_EQ(shown.firstRow[13], "3");
    EXPECT_EQ(shown.firstRow[17], "2.2");
    EXPECT_EQ(shown.firstRow[21], "69°");
}

// The export's heading line and first point line, split at the separator
// and trimmed.
std::pair<QStringList, QStringList> ExportedLines(const QString& separator) {
    const QStringList lines = TableExportText(V5_TableExportLayout(), "4321", separator, false).split("\r\n");
    // The heading line is the one starting "Date:"; the first point line follows it.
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
    // Both separators must give the same fields once trimmed.
    for (const QString separator : {"\t", ","}) {
        SCOPED_TRACE(separator.toStdString());
        const auto [headings, values] = ExportedLines(separator);
        const QStringList expected = {"Date:",     "Runtime",   "Pump",      "O2_Min",    "O2_Max",    "O2_Avg",
                                      "LEL_Peak",  "LEL_Avg",   "TOX1_Peak", "TOX1_Avg",  "TOX1_STEL", "TOX1_TWA",
                                      "TOX3_Peak", "TOX3_Avg",  "TOX3_STEL", "TOX3_TWA",  "TOX2_Peak", "TOX2_Avg",
                                      "TOX2_STEL", "TOX2_TWA",  "°F",        "°C",        "Batt (V)"};
        EXPECT_EQ(headings, expected);
        ASSERT_GE(values.size(), 17);
        EXPECT_EQ(values[6].toStdString(), "99");     // LEL 999 cut, as the summary and table show it
        EXPECT_EQ(values[8].toStdString(), "3.55");   // CO by its X serial
        EXPECT_EQ(values[12].toStdString(), "0.47");  // H2S follows slot 1's serial
        // SO2's 47 in tenths is 4.7.
        EXPECT_EQ(values[16].toStdString(), "4.7");   // SO2 in tenths
    }
}

// The export the user writes from the table window's Export button: the TOX
// groups under the table's names, every field padded as laid out, byte for
// byte; the session's gas names stay as they were.
TEST_F(Vexa5DataTable, ExportFromTheWindowNamesTheToxGroupsAsTheTableDoes) {
    // The settings this test changes are kept here and put back at the end.
    const auto settings = std::tuple{FileExportType, ExportAlarmLegend, WriteDirectory};
    FileExportType = 1;
    ExportAlarmLegend = false;
    CurrentDataFilePath.clear();
    CurrentInstrumentType = 5;
    CurrentSessionIndex = 1;
    SessionStartedText = "03/10/25 11:57:00";
    SessionCompletedText = "03/10/25 12:00:00";
    GasNameTOX1 = "CO";
    GasNameTOX2 = "H2S";
    GasNameTOX3.clear();
    V5DataloggerRecord r;
    r.O2Low = 195, r.O2Peak = 209, r.O2Average = 201;
    r.LELPeak = 57, r.LELAverage = 40;
    r.TOX1Peak = 120, r.TOX1Average = 20, r.TOX1STEL = 30, r.TOX1TWA = 10;
    r.TOX2Peak = 70, r.TOX2Average = 10, r.TOX2STEL = 20, r.TOX2TWA = 40;
    const Logged l = Session(2, {}, r);
    SessionPointCount = 2;

    QTemporaryDir folder;
    const QString path = folder.filePath("table.txt");
    test::MsgBoxRecorder boxes;
    test::FileDialogScope dialog([&](const FileDialogRequest&) { return path; });
    // Clicks CB[0], the table window's export button, while the window is shown; the file dialog
    // answers with `path`.
    test::ModalResponderScope answer([](QDialog& window) {
        if (auto* table = qobject_cast<frmVexaLiteDtable*>(&window)) table->CB[0]->click();
        return 0;
    });
    V5Sessions = {V5SessionHeader{}, l.header};
    V5_LoadDataTable(l.header, l.records);

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // With no dual sensor the groups are TOX1 then TOX2, each value right-aligned in its field: O2
    // 195 as 19.5, LEL 57 cut to 5, TOX1 120 as 12, and the degree sign written as Latin-1 B0h.
    // The points fall at 11:58 and 11:59, counting back from the 12:00 end one minute apart.
    const QByteArray expected =
        "Type: \tVexa 5\r\n"
        "Serial #: \t\r\n"
        "Filename: \t\r\n"
        "Start: \t03/10/25 11:57:00\r\n"
        "End: \t03/10/25 12:00:00\r\n"
        "\r\n"
        "Date:\tRuntime\tPump\tO2_Min\tO2_Max\tO2_Avg\tLEL_Peak\tLEL_Avg\tTOX1_Peak\tTOX1_Avg\tTOX1_STEL\t"
        "TOX1_TWA\tTOX2_Peak\tTOX2_Avg\tTOX2_STEL\tTOX2_TWA\t\xB0" "F\t\xB0" "C\tBatt (V)\r\n"
        " 03/10/25 11:58:00\t00:01:00\t     \t   19.5\t   20.9\t   20.1\t         5\t        4\t"
        "      12\t      2\t       3\t       1\t        7\t       1\t        2\t       4\t   69\t 20.6\t  3.5\r\n"
        " 03/10/25 11:59:00\t00:02:00\t     \t   19.5\t   20.9\t   20.1\t         5\t        4\t"
        "      12\t      2\t       3\t       1\t        7\t       1\t        2\t       4\t   69\t 20.6\t  3.5\r\n";
    EXPECT_EQ(file.readAll(), expected);
    EXPECT_EQ(QStringList({GasNameTOX1, GasNameTOX2, GasNameTOX3}), QStringList({"CO", "H2S", ""}));
    std::tie(FileExportType, ExportAlarmLegend, WriteDirectory) = settings;
    // The globals set for the export are cleared for later tests.
    SessionPointCount = 0;
    CurrentInstrumentType = 0;
}

}  // namespace
}  // namespace fenlor
