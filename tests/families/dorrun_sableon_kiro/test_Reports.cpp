// The printed session summaries and event logs of the Dorrun, Sableon and
// Kiro models: their databases, read back from the report's tables, and the
// PDF files the shipped designs make of them.
#include <gtest/gtest.h>

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>

#include "core/File_IO.h"
#include "core/Settings.h"
#include "core/UITexts.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_EventReport.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_KiroSummary.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_Report.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_Summary.h"
#include "platform/Forms.h"
#include "reports/ReportTestSupport.h"
#include "reports/SummaryPrint.h"
#include "support/Responders.h"
#include "views/SummaryFamilies.h"
#include "views/frmEventTable.h"
#include "views/frmSessionAlarmSummary.h"
#include "views/frmVexaSummary.h"

using namespace fenlor;
using namespace fenlor::test;

namespace {

// The serial used for every Dorrun session. The summary prints it as "01234 " with a trailing
// blank, and the event report prints it as "01234".
constexpr qint32 DorrunSerial = 1234;

// Finds a filled table by name. Throwing when the table is absent fails the test at once, instead
// of reading from the wrong table.
const FilledReportTable& Table(const std::vector<FilledReportTable>& tables, const QString& name) {
    for (const FilledReportTable& t : tables)
        if (t.Table.Name == name) return t;
    throw std::runtime_error("no table " + name.toStdString());
}

// Reads a field from a row of name and value pairs. The EXPECT flags a field that is missing or
// repeated. With duplicates the last value is returned, and with none an invalid QVariant is
// returned.
QVariant Value(const ReportRow& row, const QString& field) {
    int found = 0;
    QVariant value;
    for (const auto& [name, v] : row)
        if (name == field) value = v, ++found;
    EXPECT_EQ(found, 1) << field.toStdString();
    return value;
}

// at() throws on a row index past the table's rows, so a short table fails the test instead of
// reading past its end.
QString Text(const std::vector<FilledReportTable>& tables, const QString& table, const QString& field, int row = 0) {
    return Value(Table(tables, table).Rows.at(std::size_t(row)), field).toString();
}

QStringList FieldNames(const ReportTable& table) {
    QStringList names;
    for (const ReportField& f : table.Fields) names << f.Name;
    return names;
}

// Sets the hour to 10 as well as the date. The year is stored from 1900. Dates print as M/D/YYYY,
// so Stamp(2009, 12, 1) reads "12/1/2009".
PackedTimestamp Stamp(int year, int month, int day) {
    UnpackedTimestamp parts{};
    parts[StampField::Year] = quint8(year - 1900);
    parts[StampField::Month] = quint8(month);
    parts[StampField::Day] = quint8(day);
    parts[StampField::Hours] = 10;
    return *PackTimestamp(parts);
}

// A Dorrun or Sableon session with all four sensors, CO and H2S.
DRSBSessionHeader DorrunSession(const QString& firmware = "3.90") {
    DRSBSessionHeader h;
    h.SerialNumber = DorrunSerial;
    h.Interval = 60;
    h.PointsReceived = 10;
    // Byte 3 (0x0F) marks the four sensors installed, and clearing it blanks all of them. Byte 2
    // carries the 0x80 TWA alarm option. Bytes 0 and 1 carry the TOX2 and TOX1 gas codes, which
    // later tests change to 0x02 and 0x40 for SO2 and PH3.
    h.SensorFlags = {0x01, 0x10, 0x80, 0x0F};
    h.StartTime = Stamp(2010, 3, 4);
    h.StopTime = Stamp(2010, 3, 5);
    h.FirmwareText = firmware;
    // Readings are kept in tenths. O2 209 prints "20.9 %", and LEL 56 prints "6 %" (5.6 rounded).
    // CO 250 prints "25 ppm", the STEL of 40 prints "4 ppm" and the TWA of 20 prints "2 ppm".
    h.O2Peak = 209, h.O2Low = 195;
    h.LELPeak = 56, h.LELAverage = 12;
    h.TOX1Peak = 250, h.TOX1Min = 0, h.TOX1Average = 30, h.TOX1TWA = 20, h.TOX1PeakSTEL = 40;
    h.TOX2Peak = 55, h.TOX2Min = 0, h.TOX2Average = 10, h.TOX2TWA = 5, h.TOX2PeakSTEL = 15;
    h.PeakTemperature = 80, h.LowTemperature = 60;
    for (PackedTimestamp* s : {&h.O2LastZeroCal, &h.O2LastSpanCal, &h.LELLastZeroCal, &h.LELLastSpanCal,
                               &h.TOX1LastZeroCal, &h.TOX1LastSpanCal, &h.TOX2LastZeroCal, &h.TOX2LastSpanCal})
        *s = Stamp(2009, 12, 1);
    // Padded to 80 characters. The tests compare the printed comment trimmed.
    h.Comment = "Tank 7" + QString(74, ' ');
    return h;
}

DREventRecord DorrunEvent(int n) {
    DREventRecord e;
    // Event n starts at 10:n, so the events keep their order.
    e.StartTime = QDateTime(QDate(2010, 3, 4), QTime(10, n));
    e.EndTime = e.StartTime.addSecs(90);
    e.O2Peak = 209, e.O2Average = 200, e.LELPeak = 56, e.LELAverage = 10;
    // TOX1 peaks of 351, 352 and so on print in tenths, rounded. So 354 prints 35 and 355 prints
    // 36 (35.5 rounded up), which is the switch the event rows test expects from the fifth event.
    e.TOX1Peak = 350 + n, e.TOX1Average = 100, e.TOX2Peak = 20, e.TOX2Average = 10;
    e.Duration = 90;
    // Odd events get "A" and even ones "N", so the first row reads "A" and the second "N".
    e.SessionMark = n % 2 ? "A" : "N";
    return e;
}

// CO readings are in tenths here too. Peak 250 prints "25 ppm", TWA 30 "3 ppm", STEL 70 "7 ppm"
// and peak STEL 90 "9 ppm". The firmware defaults to 6.92, the first version whose STEL column
// shows the peak STEL.
KPSessionHeader KiroSession(qint32 sensorType, const QString& firmware = "6.92") {
    KPSessionHeader h;
    h.SerialNumber = 5678;
    h.Interval = 60;
    h.PointCount = 10;
    h.StartTime = QDateTime(QDate(2012, 5, 6), QTime(8, 0));
    h.StopTime = h.StartTime.addSecs(600);
    h.SensorType = sensorType;
    h.FirmwareText = firmware;
    h.PeakReading = 250, h.MinReading = 0, h.AverageReading = 40, h.TwaReading = 30, h.StelReading = 70;
    h.PeakStel = 90;
    h.LastZeroCalDate = QDateTime(QDate(2012, 1, 2), QTime(9, 0));
    h.LastSpanCalDate = QDateTime(QDate(2012, 1, 3), QTime(9, 0));
    return h;
}

// DataDir and ReportsDir in a temporary folder with the family's designs;
// the loaded data emptied, English texts.
class ReportsTest : public ::testing::Test {
protected:
    // Names the four design files the scope puts in ReportsDir. It also keeps PrintSummaryType so
    // that TearDown can put it back.
    ReportsTest()
        : folders({"SBSum.rpt", "KPSum.rpt", "DREventsOnly.rpt", "KPEventsOnly.rpt"}), oldType_(PrintSummaryType) {}
    void SetUp() override {
        LoadEnglishTables();
        PrintSummaryType = 0;
        CurrentDataFilePath.clear();
        // The session and event arrays are 1-based, with slot 0 unused, so sizing them to max+1
        // makes the last index valid. A single event entry together with EventCount 0 means no
        // events.
        DRSBSessions.assign(DRSBMaxSessions + 1, {});
        KPSessions.assign(KPMaxSessions + 1, {});
        DREvents.assign(1, {});
        KPEvents.assign(1, {});
        KPUnit = {};
        EventCount = 0;
        SessionCount = 0;
        CurrentSessionIndex = 0;
    }
    // Restores the globals the tests change and unloads the forms that the session list and the
    // event list window leave loaded.
    void TearDown() override {
        PrintSummaryType = oldType_;
        Language = QStringLiteral("English");
        CurrentDataFilePath.clear();
        UnloadForm<frmEventTable>();
        UnloadForm<frmSessionAlarmSummary>();
        UnloadForm<frmVexaSummary>();
    }

    void LoadDorrunEvents(int count) {
        DREvents.assign(std::size_t(count + 1), {});
        for (int i = 1; i <= count; ++i) DREvents[std::size_t(i)] = DorrunEvent(i);
        EventCount = count;
    }
    // Fills sessions 1 to count with the same header, then selects session 1 for the given model.
    void LoadDorrunSessions(int model, int count) {
        for (int i = 1; i <= count; ++i) DRSBSessions[std::size_t(i)] = DorrunSession();
        SessionCount = count;
        CurrentSessionIndex = 1;
        CurrentInstrumentType = model;
    }
    // Lists only files, so a folder made by a test does not appear.
    QStringList DataDirFiles() const { return QDir(DataDir).entryList(QDir::Files); }

    ReportFolderScope folders;
    MsgBoxRecorder boxes;

private:
    int oldType_;
};

// ---- The databases' tables --------------------------------------------------------------

TEST_F(ReportsTest, EachSummaryHasItsThreeTablesInTheirOrder) {
    struct Case {
        std::vector<FilledReportTable> tables;
        int labels, data, events;
        const char* lastLabel;
        const char* lastData;
        const char* lastEvent;
    };
    // Set before the cases are built, since each database call reads SessionCount for its "Session
    // n of m" text.
    SessionCount = 1;
    const Case cases[] = {
        {DR_SB_SummaryDatabase(DorrunModel, DorrunSession(), 1), 44, 53, 13, "lblSesAvail", "LEL_Min", "SesNum"},
        {KP_KVL_KVR_SummaryDatabase(KiroProModel, KiroSession(1), 1), 36, 26, 7, "lblSesAvail", "SesWrapped",
         "SesNum"},
    };
    // Checks the table order, each table's field count and its last field, so any added or moved
    // field shows up here.
    for (const Case& c : cases) {
        ASSERT_EQ(c.tables.size(), 3u);
        EXPECT_EQ(c.tables[0].Table.Name, "Labels");
        EXPECT_EQ(c.tables[1].Table.Name, "Data_Table");
        EXPECT_EQ(c.tables[2].Table.Name, "Event_Table");
        EXPECT_EQ(c.tables[0].Table.Fields.size(), std::size_t(c.labels));
        EXPECT_EQ(c.tables[1].Table.Fields.size(), std::size_t(c.data));
        EXPECT_EQ(c.tables[2].Table.Fields.size(), std::size_t(c.events));
        EXPECT_EQ(FieldNames(c.tables[0].Table).last(), c.lastLabel);
        EXPECT_EQ(FieldNames(c.tables[1].Table).last(), c.lastData);
        EXPECT_EQ(FieldNames(c.tables[2].Table).last(), c.lastEvent);
        // Every field of the tables gets its value (the logo comes afterwards).
        for (std::size_t t = 0; t < 2; ++t)
            for (const ReportField& f : c.tables[t].Table.Fields)
                if (f.Type != FieldType::LongBinary) Value(c.tables[t].Rows.at(0), f.Name);
    }
    const std::vector<FilledReportTable> dorrun = DR_SB_SummaryDatabase(DorrunModel, DorrunSession(), 1);
    // InstrumentType sits at position 48 as a Long. The readings test shows it holds "12" for a
    // Dorrun.
    EXPECT_EQ(FieldNames(dorrun[1].Table).indexOf("InstrumentType"), 48);
    EXPECT_EQ(dorrun[1].Table.Fields[48].Type, FieldType::Long);
    EXPECT_EQ(dorrun[2].Table.Fields[0].Type, FieldType::DateTime);
}

// ---- Dorrun and Sableon summary -----------------------------------------------------------

TEST_F(ReportsTest, DorrunReadingsPrintAsTheSummaryShowsThem) {
    struct Case {
        const char* what;
        std::function<void(DRSBSessionHeader&)> change;
        const char* field;
        const char* expected;
    };
    // Each case changes one header field from DorrunSession. A value of -999 reads as N/A, and
    // -998 as over range, printed "R" for O2 and TOX and "ORX" for LEL. An LEL of 1000 prints
    // "100+ %".
    const Case cases[] = {
        {"O2 209", [](DRSBSessionHeader&) {}, "O2_Peak", "20.9 %"},
        {"O2 -999", [](DRSBSessionHeader& h) { h.O2Peak = -999; }, "O2_Peak", "N/A"},
        {"O2 overrange", [](DRSBSessionHeader& h) { h.O2Low = -998; }, "O2_Min", "R"},
        {"LEL 56", [](DRSBSessionHeader&) {}, "LEL_Peak", "6 %"},
        {"LEL 1000", [](DRSBSessionHeader& h) { h.LELPeak = 1000; }, "LEL_Peak", "100+ %"},
        {"LEL overrange", [](DRSBSessionHeader& h) { h.LELAverage = -998; }, "LEL_Average", "ORX"},
        {"LEL low as the window's Low", [](DRSBSessionHeader& h) { h.LELMin = 0; }, "LEL_Min", "0 %"},
        {"CO 250", [](DRSBSessionHeader&) {}, "TOX1_Peak", "25 ppm"},
        {"CO -999", [](DRSBSessionHeader& h) { h.TOX1TWA = -999; }, "TOX1_TWA", "N/A"},
        {"H2S overrange", [](DRSBSessionHeader& h) { h.TOX2Average = -998; }, "TOX2_Average", "R"},
        {"Dorrun STEL", [](DRSBSessionHeader&) {}, "TOX1_STEL", "4 ppm"},
        {"serial", [](DRSBSessionHeader&) {}, "Serial_Num", "01234"},
        {"invalid date", [](DRSBSessionHeader& h) { h.TOX2LastSpanCal = {0xFF, 0xFF, 0xFF, 0xFF}; }, "TOX2_Last_Span",
         "N/A"},
        {"comment", [](DRSBSessionHeader&) {}, "Comments", "Tank 7"},
        {"no sensor serials", [](DRSBSessionHeader&) {}, "LEL_Serial_Num", "N/A"},
    };
    // Three sessions with session 2 printed give "Session 2 of 3".
    SessionCount = 3;
    for (const Case& c : cases) {
        DRSBSessionHeader h = DorrunSession();
        c.change(h);
        const auto tables = DR_SB_SummaryDatabase(DorrunModel, h, 2);
        EXPECT_EQ(Text(tables, "Data_Table", c.field).trimmed(), c.expected) << c.what;
    }
    const auto tables = DR_SB_SummaryDatabase(DorrunModel, DorrunSession(), 2);
    EXPECT_EQ(Text(tables, "Data_Table", "Session_Num"), "Session 2 of 3");
    // Untrimmed, the serial keeps its trailing blank, unlike the Kiro's "05678".
    EXPECT_EQ(Text(tables, "Data_Table", "Serial_Num"), "01234 ");
    // No data file path is set, so the file name says the data were downloaded and not saved.
    EXPECT_EQ(Text(tables, "Data_Table", "File_Name"), "Downloaded - Not Saved");
    EXPECT_EQ(Text(tables, "Data_Table", "FW_Version"), "3.90");
    EXPECT_EQ(Text(tables, "Data_Table", "InstrumentType"), "12");
    EXPECT_EQ(Text(tables, "Labels", "lbl_Instru_Name"), "Dorrun");
    EXPECT_EQ(Text(tables, "Labels", "User_Description"), "Acme Gas Safety");
    EXPECT_EQ(Text(tables, "Labels", "lbl_TOX1EventName"), "CO ( ppm)");
    EXPECT_EQ(Text(tables, "Labels", "lbl_O2EventName"), "O2(%)");
    // The label is trimmed, while the global keeps its padding, so building the tables leaves
    // UserDescription unchanged.
    EXPECT_EQ(UserDescription, "  Acme Gas Safety  ");
}

TEST_F(ReportsTest, SableonStelFromFirmware341ComparedExactly) {
    SessionCount = 1;
    // The firmware is compared as a number from 3.41. "3.410" equals 3.41 and prints the STEL,
    // while "3.40" and the non-number "x" print a blank.
    for (const auto& [firmware, stel] :
         {std::pair{"3.40", "  "}, std::pair{"3.41", "4 ppm"}, std::pair{"3.410", "4 ppm"}, std::pair{"x", "  "}}) {
        const auto tables = DR_SB_SummaryDatabase(SableonModel, DorrunSession(firmware), 1);
        EXPECT_EQ(Text(tables, "Data_Table", "TOX1_STEL"), stel) << firmware;
        EXPECT_EQ(Text(tables, "Labels", "lbl_Instru_Name"), "Sableon");
    }
}

// The TWA prints where the window shows it, while the session's TWA alarms
// were on; the window greys it otherwise and the paper leaves it blank, the
// word read there (0) being no reading.
TEST_F(ReportsTest, TwaPrintsOnlyWhereTheWindowShowsIt) {
    struct Case {
        const char* what;
        int model;
        const char* firmware;
        quint8 options;
        const char* tox1Twa;
    };
    const Case cases[] = {
        {"Dorrun with TWA alarms", DorrunModel, "3.90", 0x80, "2 ppm"},
        {"Dorrun without", DorrunModel, "2.10", 0x00, "  "},
        {"Sableon 3.40 without", SableonModel, "3.40", 0x00, "  "},
        {"Sableon 3.90 with", SableonModel, "3.90", 0x80, "2 ppm"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The window and the tables are built from the same session, so each case checks that the
        // two agree.
        DRSBSessions[1] = DorrunSession(c.firmware);
        // The whole options byte is replaced, and 0x80 turns the TWA alarms on.
        DRSBSessions[1].SensorFlags[2] = c.options;
        // Without the option, the TWA words are set to 0, which both the window and the paper
        // treat as no reading.
        if (!c.options) DRSBSessions[1].TOX1TWA = DRSBSessions[1].TOX2TWA = 0;
        SessionCount = 1;
        // Loading the session list loads frmVexaSummary for the current session, and its TWA box
        // is compared with the paper.
        DR_SB_LoadSessionList(c.model);
        const frmVexaSummary& window = LoadedForm<frmVexaSummary>();
        EXPECT_EQ(window.txt_TOX1_Twa->text().trimmed(), QString(c.tox1Twa).trimmed());
        const auto tables = DR_SB_SummaryDatabase(c.model, DRSBSessions[1], 1);
        // Untrimmed, a blank TWA is two spaces, the same blank that other suppressed fields use.
        EXPECT_EQ(Text(tables, "Data_Table", "TOX1_TWA"), c.tox1Twa);
        EXPECT_EQ(Text(tables, "Data_Table", "TOX2_TWA").trimmed().isEmpty(), !c.options);
    }
}

// The window has no O2 span box (a grey panel stands there): no date prints
// under it, though the session header holds one.
TEST_F(ReportsTest, TheO2SpanPrintsBlankAsTheWindowHasNone) {
    SessionCount = 1;
    for (const int model : {DorrunModel, SableonModel}) {
        // For both models the O2 span date is blank, while the O2 zero date and the LEL span date
        // print.
        const auto tables = DR_SB_SummaryDatabase(model, DorrunSession("2.10"), 1);
        EXPECT_EQ(Text(tables, "Data_Table", "O2_Last_Span"), "  ");
        EXPECT_EQ(Text(tables, "Data_Table", "O2_Last_Zero"), "12/1/2009");
        EXPECT_EQ(Text(tables, "Data_Table", "LEL_Last_Span"), "12/1/2009");
    }
}

TEST_F(ReportsTest, UninstalledSensorsAreBlankAndTheirCaptionsSuppressed) {
    DRSBSessionHeader h = DorrunSession();
    // Clearing byte 3 leaves no sensor installed.
    h.SensorFlags[3] = 0;
    SessionCount = 1;
    const auto tables = DR_SB_SummaryDatabase(DorrunModel, h, 1);
    for (const char* field : {"O2_Name", "O2_Peak", "LEL_Last_Span", "TOX1_Serial_Num", "TOX1_STEL", "TOX2_TWA"})
        EXPECT_EQ(Text(tables, "Data_Table", field), "  ") << field;
    for (const char* gas : {"O2", "LEL", "TOX1", "TOX2"}) {
        // The captions read "SUPRESS", spelled as the designs expect, and the alarm summary texts
        // are a single blank.
        EXPECT_EQ(Text(tables, "Labels", QString("lbl_%1EventName").arg(gas)), "SUPRESS");
        EXPECT_EQ(Text(tables, "Labels", QString("lbl_%1_Alarm_Summary").arg(gas)), " ");
        EXPECT_EQ(Text(tables, "Data_Table", QString("%1_Alarm_Summary").arg(gas)), " ");
    }
}

TEST_F(ReportsTest, GasNamesFollowTheGasCodesAndFrenchPutsTheNameLast) {
    DRSBSessionHeader h = DorrunSession();
    h.SensorFlags[1] = 0x40;  // TOX1 PH3
    h.SensorFlags[0] = 0x02;  // TOX2 SO2
    // PH3 prints in hundredths, so 125 gives "1.25 ppm". SO2 prints in tenths, so 25 gives "2.5
    // ppm".
    h.TOX1Peak = 125, h.TOX2Peak = 25;
    SessionCount = 1;
    auto tables = DR_SB_SummaryDatabase(DorrunModel, h, 1);
    EXPECT_EQ(Text(tables, "Data_Table", "TOX1_Name"), "PH3");
    EXPECT_EQ(Text(tables, "Data_Table", "TOX1_Peak"), "1.25 ppm");
    EXPECT_EQ(Text(tables, "Data_Table", "TOX2_Name"), "SO2");
    EXPECT_EQ(Text(tables, "Data_Table", "TOX2_Peak"), "2.5 ppm");
    EXPECT_EQ(Text(tables, "Labels", "lbl_TOX2EventName"), "SO2 ( ppm)");
    EXPECT_EQ(Text(tables, "Labels", "lbl_TOX2_Alarm_Summary"), "SO2 Alarms:");
    EXPECT_EQ(Text(tables, "Labels", "lbl_O2_Alarm_Summary"), "O2 Alarms:");

    // Put back to English in TearDown. In French the alarm word from UIText(1185) comes before the
    // gas name.
    Language = QStringLiteral("French");
    tables = DR_SB_SummaryDatabase(DorrunModel, h, 1);
    EXPECT_EQ(Text(tables, "Labels", "lbl_O2_Alarm_Summary"), UIText(1185) + " O2");
    EXPECT_EQ(Text(tables, "Labels", "lbl_TOX2_Alarm_Summary"), UIText(1185) + " SO2");
}

TEST_F(ReportsTest, AWrappedSessionMarksItsTotalsAndSaysWhereItsDataBegin) {
    DRSBSessionHeader h = DorrunSession();
    // Wrapped adds "*" after the duration, the point count and the temperatures, and SesWrapped is
    // set true for the design.
    h.Wrapped = true;
    h.WrapText = "Data available from 03/04/2010";
    SessionCount = 1;
    const auto tables = DR_SB_SummaryDatabase(SableonModel, h, 1);
    for (const char* field : {"Session_Duration", "Data_Points", "Peak_Temp", "Low_Temp"})
        EXPECT_TRUE(Text(tables, "Data_Table", field).endsWith("*")) << field;
    EXPECT_EQ(Text(tables, "Data_Table", "Data_Points"), "10*");
    EXPECT_EQ(Value(Table(tables, "Data_Table").Rows[0], "SesWrapped").toBool(), true);
    // The wrap text gets the "* = " prefix.
    EXPECT_EQ(Text(tables, "Labels", "lblSesWrap"), "* = Data available from 03/04/2010");
}

TEST_F(ReportsTest, DorrunEventRowsWithValuesAsTheEventListShowsThem) {
    // Twelve events, which the label counts as "Last 12 Events".
    LoadDorrunEvents(12);
    // As in the summary, -998 shows "R" for O2 and "ORX" for LEL, and -999 shows "N/A", but the
    // event rows carry no units.
    DREvents[3].O2Peak = -998;
    DREvents[3].LELPeak = -998;
    DREvents[3].TOX2Average = -999;
    SessionCount = 1;
    const auto tables = DR_SB_SummaryDatabase(DorrunModel, DorrunSession(), 1);
    EXPECT_EQ(Text(tables, "Labels", "lbl_Events"), "Last 12 Events for Dorrun #01234");
    const std::vector<ReportRow>& rows = Table(tables, "Event_Table").Rows;
    ASSERT_EQ(rows.size(), 12u);
    // The rows keep event order, so row i is event i+1 with a TOX1 peak of 351+i. Rows 0 to 3 read
    // 35, and from row 4 (peak 355) they read 36.
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(Value(rows[std::size_t(i)], "TOX1_Peak").toString(), QString::number(35 + (i + 1 >= 5 ? 1 : 0)))
            << i;
    EXPECT_EQ(Value(rows[0], "O2_Peak").toString(), "20.9");
    EXPECT_EQ(Value(rows[0], "LEL_Peak").toString(), "6");
    EXPECT_EQ(Value(rows[0], "Duration").toString(), FormatDurationHMS(90));
    EXPECT_EQ(Value(rows[0], "SesNum").toString(), "A");
    EXPECT_EQ(Value(rows[1], "SesNum").toString(), "N");
    EXPECT_EQ(Value(rows[2], "O2_Peak").toString(), "R");
    EXPECT_EQ(Value(rows[2], "LEL_Peak").toString(), "ORX");
    EXPECT_EQ(Value(rows[2], "TOX2_Avg").toString(), "N/A");

    // A Sableon logs no events: one row the design hides.
    const auto sableon = DR_SB_SummaryDatabase(SableonModel, DorrunSession(), 1);
    const std::vector<ReportRow>& placeholder = Table(sableon, "Event_Table").Rows;
    ASSERT_EQ(placeholder.size(), 1u);
    EXPECT_TRUE(Value(placeholder[0], "Start_Time").isNull());
    for (const char* field : {"O2_Peak", "TOX2_Avg", "Duration", "Comments", "SesNum"})
        EXPECT_EQ(Value(placeholder[0], field).toString(), "SUPRESS") << field;
}

// ---- Kiro summary -------------------------------------------------------------------------

TEST_F(ReportsTest, KiroValuesByModelSensorAndFirmware) {
    struct Case {
        const char* what;
        int model;
        KPSessionHeader header;
        const char* field;
        const char* expected;
    };
    // Sensor type 13 with option bit 0x01 reads as CH4, and without the bit as LEL. A peak of 1000
    // prints "5.00 %".
    KPSessionHeader methane = KiroSession(13);
    methane.OptionBytes[0] = 0x01;
    methane.PeakReading = 1000;
    KPSessionHeader lel = KiroSession(13);
    KPSessionHeader o2 = KiroSession(0);
    KPSessionHeader oldCal = KiroSession(1);
    oldCal.LastZeroCalDate = QDateTime(QDate(2000, 1, 1), QTime(0, 0));
    // A PeakStel of -999 prints N/A under firmware 6.92.
    KPSessionHeader noStel = KiroSession(0);
    noStel.PeakStel = -999;
    // Unlike on a Dorrun, a Kiro -998 is no over-range code. It prints in tenths, with -99.8
    // rounded to "-100 ppm".
    KPSessionHeader overrange = KiroSession(1);
    overrange.PeakReading = -998;
    const Case cases[] = {
        {"KiroPro 6.92 prints the peak STEL", KiroProModel, KiroSession(1, "6.92"), "TOX1_STEL", "9 ppm"},
        {"KiroPro 6.91 prints the STEL", KiroProModel, KiroSession(1, "6.91"), "TOX1_STEL", "7 ppm"},
        {"firmware not a number", KiroProModel, KiroSession(1, "?.??"), "TOX1_STEL", "7 ppm"},
        {"TWA undivided", KiroProModel, KiroSession(1), "TOX1_TWA", "3 ppm"},
        {"CH4 divides by 20", KiroVisionEXModel, methane, "TOX1_Peak", "5.00 %"},
        {"CH4 name", KiroVisionEXModel, methane, "TOX1_Name", "CH4"},
        {"LEL without methane", KiroVisionEXModel, lel, "TOX1_Name", "LEL"},
        {"O2 has no TWA", KiroProModel, o2, "TOX1_TWA", "  "},
        {"O2 has no STEL", KiroProModel, o2, "TOX1_STEL", "  "},
        {"missing STEL", KiroProModel, noStel, "TOX1_STEL", "N/A"},
        {"Kiro -998 is a number", KiroProModel, overrange, "TOX1_Peak", "-100 ppm"},
        {"2000-01-01 is no date", KiroProModel, oldCal, "TOX1_Last_Zero", "N/A"},
        {"serial without blank", KiroProModel, KiroSession(1), "Serial_Num", "05678"},
    };
    SessionCount = 1;
    for (const Case& c : cases) {
        const auto tables = KP_KVL_KVR_SummaryDatabase(c.model, c.header, 1);
        EXPECT_EQ(Text(tables, "Data_Table", c.field), c.expected) << c.what;
    }
    const auto o2Tables = KP_KVL_KVR_SummaryDatabase(KiroProModel, o2, 1);
    // For an O2 sensor, the STEL and TWA captions are single blanks and the alarm caption names
    // O2.
    EXPECT_EQ(Text(o2Tables, "Labels", "lbl_Peak_Stel"), " ");
    EXPECT_EQ(Text(o2Tables, "Labels", "lbl_TWA"), " ");
    EXPECT_EQ(Text(o2Tables, "Labels", "lbl_TOX1_Alarm_Summary"), "O2 Alarms:");
    // KiroPro and KiroLtd share one name on the summary.
    for (const int model : {KiroProModel, KiroLtdModel})
        EXPECT_EQ(Text(KP_KVL_KVR_SummaryDatabase(model, KiroSession(1), 1), "Labels", "lbl_Instru_Name"),
                  "KiroPro/Ltd");
    EXPECT_EQ(Text(KP_KVL_KVR_SummaryDatabase(KiroVisionIRModel, lel, 1), "Labels", "lbl_Instru_Name"),
              "KiroVision IR");
}

// The window's STEL box and the paper's STEL column show one reading: the
// peak STEL, but the session's STEL for a KiroPro or KiroLtd below firmware
// 6.92, whose versions the KiroVision's own (1.x, 2.x) never reach.
TEST_F(ReportsTest, KiroStelBoxAndPaperShowOneReading) {
    struct Case {
        const char* what;
        int model;
        qint32 sensorType;
        const char* firmware;
        qint32 peakStel, stel;
        const char* shown;
        const char* tip;
    };
    // The IR carbon dioxide sensor (type 15) shows its readings tenfold, so a peak STEL of 300
    // gives " 3000 ppm". Firmware below 6.92 changes only the KiroPro and KiroLtd. The KiroVision
    // at 1.40 and 2.05 still shows the peak STEL. The tooltip names which reading the box holds.
    const Case cases[] = {
        {"KiroVision IR carbon dioxide, tenfold", KiroVisionIRModel, 15, "1.40", 300, 90, " 3000 ppm", "Peak STEL"},
        {"the next IR session", KiroVisionIRModel, 15, "1.40", 1005, 800, " 10050 ppm", "Peak STEL"},
        {"KiroVision EX", KiroVisionEXModel, 1, "2.05", 90, 70, " 9 ppm", "Peak STEL"},
        {"KiroPro from 6.92", KiroProModel, 1, "6.92", 90, 70, " 9 ppm", "Peak STEL"},
        {"KiroPro before 6.92", KiroProModel, 1, "6.91", 90, 70, " 7 ppm", "STEL"},
        {"KiroLtd before 6.92", KiroLtdModel, 1, "5.00", 90, 70, " 7 ppm", "STEL"},
        {"firmware text no number", KiroLtdModel, 1, "?.??", 90, 70, " 7 ppm", "STEL"},
        {"no STEL logged", KiroProModel, 1, "6.91", 90, -999, "N/A", "STEL"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KPSessions[1] = KiroSession(c.sensorType, c.firmware);
        KPSessions[1].PeakStel = c.peakStel;
        KPSessions[1].StelReading = c.stel;
        SessionCount = 1;
        KP_KVL_KVR_LoadSessionList(c.model);
        const frmVexaSummary& window = LoadedForm<frmVexaSummary>();
        // The window text has a leading blank, so the paper's value is compared trimmed.
        EXPECT_EQ(window.txt_TOX1_Peak_Stel->text(), c.shown);
        EXPECT_EQ(window.txt_TOX1_Peak_Stel->toolTip(), c.tip);
        EXPECT_EQ(Text(KP_KVL_KVR_SummaryDatabase(c.model, KPSessions[1], 1), "Data_Table", "TOX1_STEL"),
                  QString(c.shown).trimmed());
    }
}

TEST_F(ReportsTest, KiroEventRowsDivideMethaneAndShowAPlaceholderWithoutEvents) {
    KPSessionHeader methane = KiroSession(13);
    methane.OptionBytes[0] = 0x01;
    SessionCount = 1;
    // With no events (EventCount 0 from SetUp), the table has one placeholder row.
    const auto none = KP_KVL_KVR_SummaryDatabase(KiroVisionEXModel, methane, 1);
    const std::vector<ReportRow>& placeholder = Table(none, "Event_Table").Rows;
    ASSERT_EQ(placeholder.size(), 1u);
    EXPECT_EQ(Value(placeholder[0], "Comments").toString(), "SUPRESS");
    EXPECT_EQ(Value(placeholder[0], "Peak").toString(), " ");
    EXPECT_TRUE(Value(placeholder[0], "Stop_Time").isNull());

    KPEvents.assign(3, {});
    // Event 1's peak of 1000 and average of 400 print as "5.00 %" and "2.00 %", scaled like the
    // methane summary. Event 2's -999 prints N/A.
    KPEvents[1].Peak = 1000, KPEvents[1].Average = 400, KPEvents[1].StartTime = QDateTime(QDate(2012, 5, 6), QTime(8, 1));
    KPEvents[2].Peak = -999, KPEvents[2].SessionMark = "A";
    EventCount = 2;
    const auto two = KP_KVL_KVR_SummaryDatabase(KiroVisionEXModel, methane, 1);
    const std::vector<ReportRow>& rows = Table(two, "Event_Table").Rows;
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(Value(rows[0], "Peak").toString(), "5.00 %");
    EXPECT_EQ(Value(rows[0], "Avg").toString(), "2.00 %");
    EXPECT_EQ(Value(rows[1], "Peak").toString(), "N/A");
    EXPECT_EQ(Value(rows[1], "SesNum").toString(), "A");
}

// ---- Printing ------------------------------------------------------------------------------

TEST_F(ReportsTest, PrintingAllSessionsChangesNothingAndComesBackToTheSessionShown) {
    // Five identical sessions. Session 2 gets an alarm flag, so its alarm window has content to
    // compare after printing.
    LoadDorrunSessions(DorrunModel, 5);
    DRSBSessions[2].AlarmFlags = {0, 0, 0, 0x01};
    LoadDorrunEvents(3);
    DR_SB_LoadSessionList(DorrunModel);
    CurrentSessionIndex = 2;
    DR_SB_InitSessionSummaryForm(DorrunModel, DRSBSessions[2]);
    // A marker value that printing must put back on the TOX1 gas name.
    GasNameTOX1 = "shown";
    const QString letters = DRSBSessionAlarmSymbols;
    const QString alarmWindow = LoadedForm<frmSessionAlarmSummary>().rtb_Session_Alarms->toPlainText();
    const qint32 code = DRSBSessions[4].TOX1GasCode;
    // A print type of 1 prints every session, with one preview per session titled "Session n of
    // 5".
    PrintSummaryType = 1;

    PreviewToPdfScope previews;
    InitSummaryPrint(DorrunModel);
    QStringList expected;
    for (int i = 1; i <= 5; ++i) expected << QString("Dorrun Session Summary - Session %1 of 5").arg(i);
    EXPECT_EQ(previews.titles, expected);
    ASSERT_EQ(previews.pdfs.size(), 5);
    // Session 4's readings, labels and event caption are checked in its PDF text.
    const QString text = PdfText(previews.pdfs[3]).simplified();
    for (const char* shown : {"Session 4 of 5", "20.9 %", "25 ppm", "CO ( ppm)", "Last 3 Events for Dorrun #01234",
                              "Acme Gas Safety", "Tank 7", "Downloaded - Not Saved"})
        EXPECT_TRUE(text.contains(shown)) << shown;
    EXPECT_TRUE(boxes.calls().isEmpty());

    // Printing walks every session, yet the current index, alarm symbols, alarm window text and
    // per-session gas code end as they were.
    EXPECT_EQ(CurrentSessionIndex, 2);
    EXPECT_EQ(GasNameTOX1, "shown");
    EXPECT_EQ(DRSBSessionAlarmSymbols, letters);
    EXPECT_EQ(LoadedForm<frmSessionAlarmSummary>().rtb_Session_Alarms->toPlainText(), alarmWindow);
    EXPECT_EQ(DRSBSessions[4].TOX1GasCode, code);
    EXPECT_EQ(UserDescription, "  Acme Gas Safety  ");
    // Only the summary database is left in DataDir.
    EXPECT_EQ(DataDirFiles(), QStringList{"SBSum.db"});
}

TEST_F(ReportsTest, TheSummaryButtonPrintsTheKiroSessionShown) {
    KPSessions[1] = KiroSession(1);
    SessionCount = 1;
    CurrentSessionIndex = 1;
    CurrentInstrumentType = KiroLtdModel;
    // The summary shows only the last part of this path, "unit7.kpr".
    CurrentDataFilePath = "C:\\Data\\unit7.kpr";
    const KPSensorData sensor = KPSensor;
    PreviewToPdfScope previews;
    // PrintSummaryType is 0 from SetUp, so only the session shown prints.
    InitSummaryPrint(SummaryPrintCode("KiroLtd"));
    EXPECT_EQ(previews.titles, QStringList{"KiroPro/Ltd Session Summary - Session 1 of 1"});
    ASSERT_EQ(previews.pdfs.size(), 1);
    const QString text = PdfText(previews.pdfs[0]).simplified();
    for (const char* shown : {"25 ppm", "unit7.kpr", "05678", "6.92", "Events"})
        EXPECT_TRUE(text.contains(shown)) << shown;
    // Printing leaves the sensor's display resolution and the instrument type unchanged.
    EXPECT_EQ(KPSensor.Display.Resolution, sensor.Display.Resolution);
    EXPECT_EQ(CurrentInstrumentType, KiroLtdModel);
}

TEST_F(ReportsTest, ThePrinterGetsOneRunPerCopyAndAMissingDesignStopsThePrint) {
    LoadDorrunSessions(SableonModel, 1);
    // With no preview, each copy chosen in the dialog sends one run to the printer, so 0 copies
    // send nothing.
    ShowPrintPreview = false;
    for (const int copies : {0, 3}) {
        PrinterStandInScope printer;
        PrinterDialogScope dialog(copies);
        InitSummaryPrint(SableonModel);
        ASSERT_EQ(printer.jobs.size(), copies);
        // The Sableon's placeholder event row is hidden by the design.
        for (const QString& job : printer.jobs) {
            const QString text = PdfText(job);
            EXPECT_TRUE(text.contains("Sableon Session Summary"));
            EXPECT_FALSE(text.contains("SUPRESS"));
        }
    }
    // With the design and the database both removed, the print stops before writing a database and
    // names the missing design.
    QFile::remove(ReportsDir + "SBSum.rpt");
    QFile::remove(DataDir + "SBSum.db");
    PrinterStandInScope printer;
    PrinterDialogScope dialog(1);
    InitSummaryPrint(SableonModel);
    EXPECT_TRUE(printer.jobs.isEmpty());
    ASSERT_EQ(boxes.calls().size(), 1);
    EXPECT_TRUE(boxes.calls()[0].prompt.contains("SBSum.rpt"));
    EXPECT_TRUE(DataDirFiles().isEmpty());
}

TEST_F(ReportsTest, ADatabaseThatCannotBeWrittenIsNamedInTheModelsErrorBox) {
    LoadDorrunSessions(DorrunModel, 1);
    // A directory in the database's place makes the write fail. No preview is made, and the box
    // title is the model name plus UIText(1187).
    QDir(DataDir).mkdir("SBSum.db");  // a folder where the database goes
    PreviewToPdfScope previews;
    InitSummaryPrint(DorrunModel);
    EXPECT_TRUE(previews.pdfs.isEmpty());
    ASSERT_EQ(boxes.calls().size(), 1);
    EXPECT_EQ(boxes.calls()[0].title, "Dorrun" + UIText(1187));
    EXPECT_TRUE(boxes.calls()[0].prompt.contains("SBSum.db"));
}

// ---- Event reports ------------------------------------------------------------------------------

TEST_F(ReportsTest, DorrunEventReportNamesAndScalesGasesByTheGasCodes) {
    LoadDorrunSessions(DorrunModel, 1);
    DRSBSessions[1].SensorFlags[1] = 0x40;  // TOX1 PH3
    DRSBSessions[1].SensorFlags[0] = 0x02;  // TOX2 SO2
    InstrumentSerialNumber = DorrunSerial;
    // Event values follow the session's gas codes. PH3 125 prints "1.25", SO2 25 prints "2.5" and
    // O2 -998 prints "R".
    LoadDorrunEvents(2);
    DREvents[1].TOX1Peak = 125, DREvents[1].TOX2Peak = 25, DREvents[2].O2Peak = -998;
    CurrentDataFilePath = "C:\\Data\\unit7.drr";
    const auto tables = DR_EventsDatabase();
    EXPECT_EQ(Text(tables, "Dorrun", "TOX1SensorName"), "PH3");
    EXPECT_EQ(Text(tables, "Dorrun", "TOX2SensorName"), "SO2");
    EXPECT_EQ(Text(tables, "Dorrun", "InstrSerialNum"), "01234");
    EXPECT_EQ(Text(tables, "Labels", "lbl_TOX1EventName"), "PH3 (ppm)");
    // The Dorrun event report suppresses the last full calibration caption.
    EXPECT_EQ(Text(tables, "Labels", "lbl_Last_FullCal"), "SUPRESS");
    EXPECT_EQ(Text(tables, "Labels", "File_Name"), "unit7.drr");
    EXPECT_EQ(Text(tables, "Events", "TOX1_Peak", 0), "1.25");
    EXPECT_EQ(Text(tables, "Events", "TOX2_Peak", 0), "2.5");
    EXPECT_EQ(Text(tables, "Events", "O2_Peak", 1), "R");
    // These sizes tie the database to the design: 24 label fields, 9 instrument fields and 13
    // event fields.
    EXPECT_EQ(FieldNames(Table(tables, "Labels").Table).size(), 24);
    EXPECT_EQ(FieldNames(Table(tables, "Dorrun").Table).size(), 9);
    EXPECT_EQ(FieldNames(Table(tables, "Events").Table).size(), 13);

    // The event list's Print button.
    CurrentInstrumentType = DorrunModel;
    // Clicking it prints through the preview scope, and the PDF must not show the suppression
    // word.
    frmEventTable& list = DR_SB_KP_LoadEventListWindow();
    PreviewToPdfScope previews;
    list.CB[1]->click();
    EXPECT_EQ(previews.titles, QStringList{"Dorrun Event Summary"});
    ASSERT_EQ(previews.pdfs.size(), 1);
    const QString text = PdfText(previews.pdfs[0]).simplified();
    for (const char* shown : {"PH3 (ppm)", "SO2 (ppm)", "1.25", "unit7.drr", "01234", "Event Summary"})
        EXPECT_TRUE(text.contains(shown)) << shown;
    EXPECT_FALSE(text.contains("SUPRESS"));
}

TEST_F(ReportsTest, NoEventsSaysSoAndTouchesNothing) {
    // An earlier events database in DataDir must survive a print that has no events.
    ReportFolderScope::Write(DataDir + "DREventsOnly.db", "an earlier report");
    // EventCount is 0 from SetUp, so both the Dorrun and the KiroPro event prints show the same
    // box and make no PDF.
    for (const auto& print : {std::function<void()>(DR_EventsPrint), std::function<void()>([] {
                                  KP_KVL_KVR_EventsPrint(KiroProModel);
                              })}) {
        PreviewToPdfScope previews;
        print();
        EXPECT_TRUE(previews.pdfs.isEmpty());
    }
    ASSERT_EQ(boxes.calls().size(), 2);
    EXPECT_EQ(boxes.calls()[0].prompt, "There is no Event data to Print");
    EXPECT_EQ(boxes.calls()[0].title, "No Event Data");
    // Nothing new is written, and the earlier file keeps its contents.
    EXPECT_EQ(DataDirFiles(), QStringList{"DREventsOnly.db"});
    EXPECT_EQ(ReportFolderScope::Read(DataDir + "DREventsOnly.db"), "an earlier report");
}

TEST_F(ReportsTest, KiroEventReportOfAnInstrumentWithoutSessionsKeepsTheListsModel) {
    KPUnit.SensorType = 1;
    KPUnit.SerialNumber = 777;
    // Without sessions the report reads the unit record: firmware code 52 prints "5.20" and serial
    // 777 prints "00777".
    KPUnit.FirmwareCode = 52;
    KPUnit.LastFullCalDate = QDateTime(QDate(2011, 2, 3), QTime(4, 5));
    KPEvents.assign(2, {});
    KPEvents[1].Peak = 350, KPEvents[1].Average = 120, KPEvents[1].Duration = 75;
    EventCount = 1;
    CurrentInstrumentType = KiroVisionEXModel;
    frmEventTable& list = DR_SB_KP_LoadEventListWindow();
    // The list's model is KiroVisionEX, yet the report names a KiroLtd of type "10". After
    // printing, the list and CurrentInstrumentType still hold KiroVisionEX.
    list.EventInstrumentType = KiroVisionEXModel;

    const auto tables = KP_KVL_KVR_EventsDatabase(KiroVisionEXModel);
    EXPECT_EQ(Text(tables, "KiroPro", "InstrType"), "10");
    EXPECT_EQ(Text(tables, "KiroPro", "InstrName"), "KiroLtd");
    EXPECT_EQ(Text(tables, "KiroPro", "SensorName"), "CO");
    EXPECT_EQ(Text(tables, "KiroPro", "InstrSerialNum"), "00777");
    EXPECT_EQ(Text(tables, "KiroPro", "FirmwareVersion"), "5.20");
    // Without sessions the last full calibration caption is shown. With sessions it reads
    // "SUPRESS", as the next test shows.
    EXPECT_EQ(Text(tables, "Labels_Table", "lbl_Last_FullCal"), "Last Full Cal");
    // The instrument row carries no SensorType field.
    for (const auto& [field, value] : Table(tables, "KiroPro").Rows[0]) EXPECT_NE(field, "SensorType");
    EXPECT_EQ(Text(tables, "Events", "Peak"), "35 ppm");
    EXPECT_EQ(Text(tables, "Events", "Duration"), FormatDurationTranslated(75));

    PreviewToPdfScope previews;
    list.CB[1]->click();
    EXPECT_EQ(previews.titles, QStringList{"KiroLtd Event Summary"});
    ASSERT_EQ(previews.pdfs.size(), 1);
    EXPECT_TRUE(PdfText(previews.pdfs[0]).simplified().contains("35 ppm"));
    EXPECT_EQ(list.EventInstrumentType, KiroVisionEXModel);
    EXPECT_EQ(CurrentInstrumentType, KiroVisionEXModel);
}

TEST_F(ReportsTest, KiroEventReportOfAKiroProOrAMethaneKiroVisionWithSessions) {
    // Session 1 has the methane option bit, so the report names CH4 and prints a peak of 1000 as
    // "5.00 %".
    KPSessions[1] = KiroSession(13);
    KPSessions[1].OptionBytes[0] = 0x01;
    KPSessions[1].SerialNumber = 4321;
    SessionCount = 1;
    CurrentSessionIndex = 1;
    KPUnit.SensorType = 13;
    KPEvents.assign(2, {});
    KPEvents[1].Peak = 1000;
    EventCount = 1;
    auto tables = KP_KVL_KVR_EventsDatabase(KiroVisionEXModel);
    EXPECT_EQ(Text(tables, "KiroPro", "SensorName"), "CH4");
    EXPECT_EQ(Text(tables, "Events", "Peak"), "5.00 %");

    // A model name of "KIROVISION IR 2" changes the instrument type to "14".
    KPUnit.ModelName = "KIROVISION IR 2";
    EXPECT_EQ(Text(KP_KVL_KVR_EventsDatabase(KiroVisionEXModel), "KiroPro", "InstrType"), "14");

    KPUnit.ModelName.clear();
    // KiroSession sets the serial to 5678, printed "05678", while KPUnit's serial is left at its
    // reset value. So with sessions the serial and firmware come from the session.
    KPSessions[1] = KiroSession(1, "6.92");
    tables = KP_KVL_KVR_EventsDatabase(KiroProModel);
    EXPECT_EQ(Text(tables, "KiroPro", "InstrName"), "KiroPro");
    EXPECT_EQ(Text(tables, "KiroPro", "InstrSerialNum"), "05678");
    EXPECT_EQ(Text(tables, "KiroPro", "FirmwareVersion"), "6.92");
    EXPECT_EQ(Text(tables, "Labels_Table", "lbl_Last_FullCal"), "SUPRESS");
}

}  // namespace
