// The printed Vexa 5 data table and session summary: their report databases
// field by field, and what the PDF read back shows.
#include "core/Global.h"
#include "core/Settings.h"
#include "core/UITexts.h"
#include "families/vexa5/Vexa5.h"
#include "families/vexa5/Vexa5TestSessions.h"
#include "families/vexa5/Vexa5_Link.h"
#include "families/vexa5/Vexa5_Report.h"
#include "families/vexa5/Vexa5_Summary.h"
#include "families/vexa5/Vexa5_Table.h"
#include "families/vexa5/Vexa5_TablePrint.h"
#include "link/Instrument_IO_Codec.h"
#include "platform/Forms.h"
#include "reports/ReportTestSupport.h"
#include "reports/SummaryPrint.h"
#include "views/SessionViews.h"
#include "views/TablePrint.h"
#include "views/frmVexaLiteDtable.h"
#include "views/frmVexaSummary.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <gtest/gtest.h>

namespace fenlor {
namespace {

using test::V5Session;
using test::V5SensorSetup;

// The fields of each table in order ("name size"), and its rows.
struct Database {
    // For each table, its columns in cid order as "name type", such as "Run VARCHAR(50)".
    QMap<QString, QStringList> fields;
    // For each table, its rows in rowid order, each mapping a column name to its value.
    QMap<QString, QList<QVariantMap>> rows;
};

Database ReadDatabase(const QString& path) {
    Database read;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "vexa5-print-test");
        db.setDatabaseName(path);
        EXPECT_TRUE(db.open());
        for (const QString& table : db.tables()) {
            QSqlQuery info(QStringLiteral("SELECT name, type FROM pragma_table_info('%1') ORDER BY cid").arg(table), db);
            while (info.next()) read.fields[table] << info.value(0).toString() + " " + info.value(1).toString();
            QSqlQuery rows(QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(table), db);
            while (rows.next()) {
                QVariantMap row;
                for (int i = 0; i < rows.record().count(); ++i) row[rows.record().fieldName(i)] = rows.value(i);
                read.rows[table] << row;
            }
        }
    }
    QSqlDatabase::removeDatabase("vexa5-print-test");
    return read;
}

// All readings are fixed except the TOX1 peak, so printed rows can be told apart by it.
V5DataloggerRecord Record(qint32 tox1Peak) {
    V5DataloggerRecord r;
    r.SessionIndex = 1;
    r.RecordWord = 1;
    r.O2Peak = 209, r.O2Low = 195, r.O2Average = 201;
    r.LELPeak = 57, r.LELAverage = 40;
    r.TOX1Peak = tox1Peak, r.TOX1Average = 20, r.TOX1STEL = 30, r.TOX1TWA = 10;
    r.TOX2Peak = 47, r.TOX2Average = 11, r.TOX2STEL = 22, r.TOX2TWA = 5;
    r.TOX3Peak = 125, r.TOX3Average = 12, r.TOX3STEL = 23, r.TOX3TWA = 6;
    r.TempBatteryWord = 0x2345;  // 3.5 V, 69 °F
    return r;
}

// Sessions shown as the summary window shows them, with the data table
// model of the session shown built.
class Vexa5Printing : public ::testing::Test {
protected:
    void SetUp() override {
        test::LoadEnglishTables();
        Language = QStringLiteral("English");
        CurrentDataFilePath.clear();
        PrintSummaryType = 0;
    }
    void TearDown() override {
        UnloadForm<frmVexaLiteDtable>();
        UnloadForm<frmVexaSummary>();
        V5Sessions.assign(1, {});
        V5DataloggerRecords.assign(1, {});
        SessionCount = 0;
        CurrentSessionIndex = 0;
        CurrentInstrumentType = 0;
        CurrentDataFilePath.clear();
        Language = QStringLiteral("English");
        TableDataReady = false;
    }

    // Sessions 1..n of `points` records each (the last the alarm record), the
    // first one shown.
    void Show(std::vector<V5SessionHeader> headers, int points) {
        // Both lists are rebuilt with slot 0 empty, since they are read from index 1.
        V5Sessions = {{}};
        V5DataloggerRecords = {{}};
        for (std::size_t s = 0; s < headers.size(); ++s) {
            V5SessionHeader h = headers[s];
            // Session number, serial and list position follow the order given, so the second
            // session has serial 4322.
            h.SessionNumber = int(s) + 1;
            h.SerialNumber = 4321 + int(s);
            h.ListIndex = int(s) + 1;
            h.PointCount = points;
            UnpackedTimestamp end{0, 0, 12, 10, 3, 0, 125};  // 10 March 2025, 12:00
            h.EndStamp = *PackTimestamp(end);
            h.O2Peak = 209, h.O2Low = 195, h.O2Average = 201;
            h.TOX1Peak = 355;
            V5Sessions.push_back(h);
            for (int i = 1; i <= points; ++i) {
                V5DataloggerRecord r = Record(100 + i);
                r.SessionIndex = h.ListIndex;
                // Only the last record of a session carries the alarm kind bit over its session
                // number; point i reads a TOX1 peak of 100 + i, so point 1 reads 101.
                r.RecordWord = i == points ? (h.SessionNumber | V5AlarmRecordKind) : h.SessionNumber;
                V5DataloggerRecords.push_back(r);
            }
        }
        SessionCount = int(headers.size());
        CurrentSessionIndex = 1;
        // Fills the session list, the summary form for session 1 and its table model; the table
        // print reads the model's globals TableColumnCells, TableRuntimes and TableTimes.
        V5_LoadSessionList();
        V5_InitSessionSummaryForm(V5Sessions[1], 1);
        V5_BuildTableModel(V5Sessions[1], V5DataloggerRecords);
    }

    // A field the row lacks reads as an empty string.
    static QString Field(const QVariantMap& row, const char* name) { return row.value(name).toString(); }

    test::ReportFolderScope folders{{"Vexa5tab.rpt", "Vexa5Sum.rpt"}};
    test::MsgBoxRecorder boxes;
};

// ---- The printed data table ----------------------------------------------------------------

TEST_F(Vexa5Printing, TheTableDatabaseHoldsItsFieldsInOrder) {
    Show({V5Session()}, 3);
    test::PreviewToPdfScope previews;
    V5_TablePrint(V5ModelCode);
    ASSERT_EQ(previews.pdfs.size(), 1);
    const Database db = ReadDatabase(DataDir + "Vexa5tab.db");
    // Labels table: three fixed columns, then 17 labels of VARCHAR(25), then the logo and
    // description, 22 columns in all.
    QStringList labels{"lbl_File_Name VARCHAR(100)", "File_Name VARCHAR(254)", "lbl_Report_Header VARCHAR(35)"};
    for (const char* name : {"lbl_Serial_Num", "lbl_User_ID", "lbl_Location", "lbl_Started", "lbl_Stopped",
                             "lbl_LEL_Name", "lbl_Run", "lbl_Time", "lbl_Pump", "lbl_Peak", "lbl_Max", "lbl_Min",
                             "lbl_Average", "lbl_STEL", "lbl_TWA", "lbl_Battery", "lbl_Page"})
        labels << QString(name) + " VARCHAR(25)";
    labels << "User_Logo BLOB" << "User_Description VARCHAR(25)";
    EXPECT_EQ(db.fields["LabelsTable"], labels);
    // 29 columns for each printed point.
    const QStringList intervals{
        "Run VARCHAR(50)",       "Time VARCHAR(50)",      "Pump VARCHAR(4)",       "O2_Min VARCHAR(6)",
        "O2_Max VARCHAR(6)",     "O2_Avg VARCHAR(6)",     "LEL VARCHAR(8)",        "LEL_Avg VARCHAR(8)",
        "TOX1 VARCHAR(6)",       "TOX1_Avg VARCHAR(6)",   "TOX1_Stel VARCHAR(6)",  "TOX2 VARCHAR(6)",
        "TOX2_Avg VARCHAR(6)",   "TOX2_Stel VARCHAR(6)",  "TOX3 VARCHAR(6)",       "TOX3_Avg VARCHAR(6)",
        "TOX3_Stel VARCHAR(6)",  "Temp_F VARCHAR(5)",     "Temp_C VARCHAR(5)",     "Battery VARCHAR(6)",
        "TOX1_Name VARCHAR(6)",  "TOX2_Name VARCHAR(5)",  "TOX3_Name VARCHAR(5)",  "Serial_Num VARCHAR(10)",
        "User_ID VARCHAR(25)",   "Location VARCHAR(25)",  "Session VARCHAR(25)",   "Stop_Time VARCHAR(50)",
        "Start_Time VARCHAR(50)"};
    EXPECT_EQ(db.fields["IntervalTable"], intervals);
}

TEST_F(Vexa5Printing, EveryPointPrintsItsCellsAsTheTableShowsThem) {
    // 501 points with a dual sensor, whose X serial sits in slot 1.
    Show({V5Session({"COX  ", "10000X", "SO2  ", "200002", "H2S  "})}, 501);
    // Cells are changed after the model is built, so the print must copy the model's text rather
    // than work it out again: O2 max of point 2 and pump of point 3.
    TableColumnCells[3][2].Text = "20.9*";  // printed whole, its alarm mark included
    TableColumnCells[1][3].Text = "PLF";
    // A copy of the model, compared after printing.
    const auto modelBefore = TableColumnCells;
    test::PreviewToPdfScope previews;
    V5_TablePrint(V5ModelCode);
    EXPECT_TRUE(boxes.calls().isEmpty());
    EXPECT_EQ(previews.titles, QStringList{"Vexa 5 Session Data Table "});

    const Database db = ReadDatabase(DataDir + "Vexa5tab.db");
    const QVariantMap labels = db.rows["LabelsTable"].value(0);
    EXPECT_EQ(Field(labels, "File_Name"), "Downloaded - Not Saved");
    EXPECT_EQ(Field(labels, "lbl_Report_Header"), "Vexa 5 Session Data Table");
    EXPECT_EQ(Field(labels, "lbl_LEL_Name"), "LEL");
    EXPECT_EQ(Field(labels, "User_Description"), "Acme Gas Safety");
    const QList<QVariantMap>& rows = db.rows["IntervalTable"];
    // rows[k - 1] is point k.
    ASSERT_EQ(rows.size(), 501);  // every point, no page limit
    for (int k : {1, 2, 250, 501}) {
        SCOPED_TRACE(k);
        const QVariantMap& row = rows[k - 1];
        const std::size_t p = std::size_t(k);
        EXPECT_EQ(Field(row, "Run"), TableRuntimes[p]);
        EXPECT_EQ(Field(row, "Time"), TableTimes[p]);
        // Model column 13 prints as TOX1 and column 25 as TOX3_Stel, both trimmed.
        EXPECT_EQ(Field(row, "TOX1"), TableColumnCells[13][p].Text.trimmed());
        EXPECT_EQ(Field(row, "TOX3_Stel"), TableColumnCells[25][p].Text.trimmed());
        EXPECT_EQ(Field(row, "Temp_F"), "69°");
        EXPECT_EQ(Field(row, "Battery"), "3.5");
        EXPECT_EQ(Field(row, "TOX1_Name"), "TOX1");  // the table's own names
        EXPECT_EQ(Field(row, "TOX3_Name"), "TOX3");
        EXPECT_EQ(Field(row, "Serial_Num"), "4321");
    }
    // Point 1's TOX1 peak of 101 in hundredths prints as "1.01".
    EXPECT_EQ(Field(rows[0], "TOX1"), "1.01");  // hundredths by the "X" serial
    EXPECT_EQ(Field(rows[0], "TOX3"), "1.25");  // the dual gas follows the same serial
    // A pump cell with no mark prints as a single space.
    EXPECT_EQ(Field(rows[0], "Pump"), " ");
    EXPECT_EQ(Field(rows[2], "Pump"), "PLF");
    EXPECT_EQ(Field(rows[1], "O2_Max"), "20.9*");
    EXPECT_EQ(Field(rows[0], "O2_Min"), "19.5");
    EXPECT_EQ(Field(rows[0], "LEL"), "5");
    EXPECT_TRUE(TableColumnCells == modelBefore);  // printing changed nothing it read

    const QString text = test::PdfText(previews.pdfs.value(0));
    EXPECT_TRUE(text.contains("Vexa 5 Session Data Table"));
    EXPECT_TRUE(text.contains("Downloaded - Not Saved"));
    EXPECT_TRUE(text.contains(TableRuntimes[501].trimmed()));
}

TEST_F(Vexa5Printing, TheTableNamesItsFileAndTheMethaneChannel) {
    V5SensorSetup methane;
    methane.Methane = true;
    Show({V5Session(methane)}, 2);
    // The print shows only the file's name, without its folder.
    CurrentDataFilePath = QDir::tempPath() + "/site/Bay 3.vx5";
    test::PreviewToPdfScope previews;
    V5_TablePrint(V5ModelCode);
    const QVariantMap labels = ReadDatabase(DataDir + "Vexa5tab.db").rows["LabelsTable"].value(0);
    EXPECT_EQ(Field(labels, "File_Name"), "Bay 3.vx5");
    EXPECT_EQ(Field(labels, "lbl_LEL_Name"), "CH4");
}

TEST_F(Vexa5Printing, TheTablesPrintButtonPrintsTheVexa5Table) {
    Show({V5Session()}, 3);
    CurrentInstrumentType = V5ModelCode;
    QStringList titles;
    // The file dialog is answered with a path in the report folder, where the saved PDF is then
    // read.
    test::FileDialogScope files([this](const FileDialogRequest&) { return folders.file("table.pdf"); });
    test::ModalResponderScope answer([&titles](QDialog& dialog) {
        // The data table dialog clicks its print button; the preview records its title, saves as
        // PDF and is rejected.
        if (auto* table = dynamic_cast<frmVexaLiteDtable*>(&dialog)) table->CB[1]->click();
        if (auto* preview = qobject_cast<QPrintPreviewDialog*>(&dialog)) {
            titles << preview->windowTitle();
            if (auto* save = preview->findChild<QAction*>(QStringLiteral("SaveAsPdf"))) save->trigger();
            preview->reject();
        }
        return 0;
    });
    // Loading the table opens its dialog modally, and the responder drives the print from there.
    V5_LoadDataTable(V5Sessions[1], V5DataloggerRecords);
    EXPECT_EQ(titles, QStringList{"Vexa 5 Session Data Table "});
    EXPECT_TRUE(test::PdfText(folders.file("table.pdf")).contains("4321"));
}

// ---- The printed summary -------------------------------------------------------------------

TEST_F(Vexa5Printing, TheSummaryTableHas95FieldsInOrder) {
    const ReportTable& table = V5_SummaryTable();
    ASSERT_EQ(table.Fields.size(), 95u);
    const std::pair<int, const char*> spots[] = {
        {1, "lbl_File_Name"},   {27, "lbl_Alarm_Summary"}, {28, "lbl_O2_Alarm_Summary"}, {34, "lbl_BATTERY_Alarm_Summary"},
        {35, "User_Logo"},      {37, "File_Name"},         {51, "Low_Temp"},             {52, "O2_Name"},
        {58, "LEL_Name"},       {64, "TOX1_Name"},         {80, "TOX3_Name"},            {87, "TOX3_Last_Span"},
        {88, "Comments"},       {89, "O2_Alarm_Summary"},  {95, "BATTERY_Alarm_Summary"}};
    // Positions are 1-based, so each is one more than the vector index.
    for (const auto& [position, name] : spots) EXPECT_EQ(table.Fields[std::size_t(position - 1)].Name, name);
    // Index 34 is position 35, the User_Logo field.
    EXPECT_EQ(table.Fields[34].Type, FieldType::LongBinary);
}

struct SummaryCase {
    const char* what;
    // Applied to a fresh header before the row is built.
    std::function<void(V5SessionHeader&)> change;
    const char* field;
    const char* value;
};

TEST_F(Vexa5Printing, SummaryValuesFollowTheSessionsOwnScaling) {
    // Worked values: LEL 999 is 99.9 and prints rounded as "100 %" while the graph cuts it to 99;
    // 7 gives "1 %"; methane 1000 divided by 200 gives "5.0 %"; CO 355 gives " 36 ppm", or " 3.55
    // ppm" with an X serial.
    const SummaryCase cases[] = {
        {"O2 low below the peak", [](V5SessionHeader&) {}, "O2_Min", "19.5 %"},
        {"O2 low not below the peak", [](V5SessionHeader& h) { h.O2Low = 209; }, "O2_Min", "N/A"},
        {"O2 peak", [](V5SessionHeader&) {}, "O2_Peak", "20.9 %"},
        {"LEL 999 rounds", [](V5SessionHeader& h) { h.LELPeak = 999; }, "LEL_Peak", "100 %"},
        {"LEL 7 rounds", [](V5SessionHeader& h) { h.LELPeak = 7; }, "LEL_Peak", "1 %"},
        {"LEL 1000 as the window marks it", [](V5SessionHeader& h) { h.LELPeak = 1000; }, "LEL_Peak", "100+%*"},
        {"LEL average greyed in the window", [](V5SessionHeader& h) { h.LELAverage = 57; }, "LEL_Average", "  "},
        {"O2 average greyed in the window", [](V5SessionHeader& h) { h.O2Average = 201; }, "O2_Average", "  "},
        {"CH4 1000", [](V5SessionHeader& h) { h.LELPeak = 1000, h.SensorFlags[0] = 1; }, "LEL_Peak", "5.0 %"},
        {"CH4 name", [](V5SessionHeader& h) { h.SensorFlags[0] = 1; }, "LEL_Name", "CH4"},
        {"CO in tenths", [](V5SessionHeader& h) { h.TOX1Peak = 355; }, "TOX1_Peak", " 36 ppm"},
        {"CO with an X serial", [](V5SessionHeader& h) { h.TOX1Peak = 355, h.TOX1Serial = "10000X"; }, "TOX1_Peak",
         " 3.55 ppm"},
        {"H2S in tenths", [](V5SessionHeader& h) { h.TOX2TWA = 47; }, "TOX2_TWA", " 5 ppm"},
        {"no reading", [](V5SessionHeader& h) { h.TOX2Average = -999; }, "TOX2_Average", "N/A"},
        {"no TOX3 without a dual sensor", [](V5SessionHeader&) {}, "TOX3_Peak", "  "},
        {"TOX2 not installed", [](V5SessionHeader& h) { h.SensorFlags[3] = 0x07; }, "TOX2_Name", "  "},
        {"its alarm label is a blank", [](V5SessionHeader& h) { h.SensorFlags[3] = 0x07; }, "lbl_TOX2_Alarm_Summary",
         " "},
        {"English alarm label", [](V5SessionHeader&) {}, "lbl_TOX1_Alarm_Summary", "CO Alarms:"},
        {"firmware", [](V5SessionHeader& h) { h.FirmwareWord = 0x1148; }, "FW_Version", " 1.48"},
        {"unsaved", [](V5SessionHeader&) {}, "File_Name", "Downloaded - Not Saved"},
        {"position", [](V5SessionHeader&) {}, "Session_Num", "Session 1 of 1"},
    };
    for (const SummaryCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a fresh header whose O2 low is below its peak.
        V5SessionHeader h = V5Session();
        h.O2Peak = 209, h.O2Low = 195;
        c.change(h);
        // The session count gives the "of 1" in "Session 1 of 1".
        SessionCount = 1;
        // The record list holds only the empty slot 0, so the session has no alarm record.
        const ReportRow row = V5_SummaryRow(h, 1, {{}});
        const auto found = std::find_if(row.begin(), row.end(), [&](const auto& e) { return e.first == c.field; });
        ASSERT_NE(found, row.end());
        EXPECT_EQ(found->second.toString(), c.value);
    }
}

QString RowValue(const ReportRow& row, const QString& field) {
    for (const auto& [name, value] : row)
        if (name == field) return value.toString();
    return QStringLiteral("<none>");
}

TEST_F(Vexa5Printing, ADualSensorInSlot1PrintsItsSecondGasAsTOX2) {
    V5SessionHeader h = V5Session({"COX  ", "10000X", "SO2  ", "200002", "H2S  "});
    h.TOX3Peak = 125;
    h.TOX2Peak = 47;
    const ReportRow slot1 = V5_SummaryRow(h, 1, {{}});
    // The TOX2 fields show the dual sensor's second gas with the TOX1 serial, and 125 in
    // hundredths prints as " 1.25 ppm".
    EXPECT_EQ(RowValue(slot1, "TOX2_Name"), "H2S");
    EXPECT_EQ(RowValue(slot1, "TOX2_Serial_Num"), "10000X");
    EXPECT_EQ(RowValue(slot1, "TOX2_Peak"), " 1.25 ppm");
    // The TOX3 fields show SO2 with its own serial, and 47 tenths prints as " 4.7 ppm".
    EXPECT_EQ(RowValue(slot1, "TOX3_Name"), "SO2");
    EXPECT_EQ(RowValue(slot1, "TOX3_Serial_Num"), "200002");
    EXPECT_EQ(RowValue(slot1, "TOX3_Peak"), " 4.7 ppm");
    // The TOX1 serial prints with its X as a space.
    EXPECT_EQ(RowValue(slot1, "TOX1_Serial_Num"), "10000 ");
    // The alarm labels keep their own sensors.
    EXPECT_EQ(RowValue(slot1, "lbl_TOX2_Alarm_Summary"), "SO2 Alarms:");
    EXPECT_EQ(RowValue(slot1, "lbl_TOX3_Alarm_Summary"), "H2S Alarms:");

    // In slot 2 nothing changes places; the second gas takes the TOX2 serial.
    const ReportRow slot2 = V5_SummaryRow(V5Session({"SO2  ", "100001", "COX  ", "20000X", "H2S  "}), 1, {{}});
    EXPECT_EQ(RowValue(slot2, "TOX2_Name"), "CO");
    EXPECT_EQ(RowValue(slot2, "TOX3_Name"), "H2S");
    EXPECT_EQ(RowValue(slot2, "TOX3_Serial_Num"), "20000X");
}

TEST_F(Vexa5Printing, AlarmSummariesComeFromTheSessionsAlarmRecord) {
    V5SessionHeader h = V5Session();
    // Session number 3 matches the alarm record's word, 3 with the alarm kind bit.
    h.SessionNumber = 3;
    V5DataloggerRecord alarm;
    alarm.RecordWord = 3 | V5AlarmRecordKind;
    alarm.AlarmFlags3[3] = 0x03;  // alarm data, O2 ceiling
    alarm.AlarmFlags3[0] = 0x03;  // pump attached, pump low flow
    const std::vector<V5DataloggerRecord> records{{}, alarm};

    const ReportRow row = V5_SummaryRow(h, 1, records);
    // O2 shows an alarm rather than the "None" text; LEL, with no bit set, reads "None"; TOX3 is a
    // space, as there is no dual sensor.
    EXPECT_NE(RowValue(row, "O2_Alarm_Summary"), UIText(1083));
    EXPECT_EQ(RowValue(row, "LEL_Alarm_Summary"), UIText(1083));
    EXPECT_EQ(RowValue(row, "TOX3_Alarm_Summary"), " ");
    // The pump text is text 1088 trimmed, with its last character dropped and trimmed again.
    EXPECT_EQ(RowValue(row, "PUMP_Alarm_Summary"), UIText(1088).trimmed().chopped(1).trimmed());

    alarm.AlarmFlags3[0] = 0x01;  // only attached: nothing left to print
    EXPECT_EQ(RowValue(V5_SummaryRow(h, 1, {{}, alarm}), "PUMP_Alarm_Summary"), "");
    // Firmware before 1.33 logs no letters: every sensor reads "None".
    h.FirmwareWord = 0x1132;
    // At firmware 0x1132 even the set O2 and pump bits give the "None" text.
    EXPECT_EQ(RowValue(V5_SummaryRow(h, 1, records), "O2_Alarm_Summary"), UIText(1083));
    EXPECT_EQ(RowValue(V5_SummaryRow(h, 1, records), "PUMP_Alarm_Summary"), UIText(1083));

    // In French the label is text 1185 followed by the gas name; TearDown sets English back.
    Language = QStringLiteral("Francais");
    EXPECT_EQ(RowValue(V5_SummaryRow(h, 1, records), "lbl_O2_Alarm_Summary"), UIText(1185) + " O2");
}

TEST_F(Vexa5Printing, AllSessionsPrintAndTheSessionShownStays) {
    Show({V5Session(), V5Session({"COX  ", "10000X", "SO2  ", "200002", "H2S  "})}, 3);
    CurrentInstrumentType = V5ModelCode;
    // Type 1 prints every session; it is set back to 0 right after the print.
    PrintSummaryType = 1;
    const frmVexaSummary& summary = LoadedForm<frmVexaSummary>();
    // The values shown before printing, compared afterwards to prove the print left the shown
    // session alone.
    const QString shownSerial = summary.lbl_Serial_Num_Value->text();
    const QString shownTox1 = summary.txt_TOX1_Peak->text();
    const QString names = GasNameTOX1 + GasNameTOX2 + GasNameTOX3;
    test::PreviewToPdfScope previews;
    // One preview and PDF per session, titled with its position out of two.
    InitSummaryPrint(V5ModelCode);
    PrintSummaryType = 0;
    EXPECT_TRUE(boxes.calls().isEmpty());
    ASSERT_EQ(previews.pdfs.size(), 2);
    EXPECT_EQ(previews.titles,
              (QStringList{"Vexa 5 Session Summary - Session 1 of 2", "Vexa 5 Session Summary - Session 2 of 2"}));
    const QString first = test::PdfText(previews.pdfs[0]);
    const QString second = test::PdfText(previews.pdfs[1]);
    EXPECT_TRUE(first.contains("Downloaded - Not Saved"));
    EXPECT_TRUE(first.contains("4321"));
    EXPECT_TRUE(first.contains(shownTox1.trimmed()));
    EXPECT_TRUE(second.contains("4322"));
    EXPECT_TRUE(second.contains("Session 2 of 2"));
    // The second session's dual sensor brings the H2S alarm label into its print.
    EXPECT_TRUE(second.contains("H2S Alarms:"));
    // Nothing shown changed.
    EXPECT_EQ(CurrentSessionIndex, 1);
    EXPECT_EQ(V5CurrentSession.SerialNumber, 4321);
    EXPECT_EQ(summary.lbl_Serial_Num_Value->text(), shownSerial);
    EXPECT_EQ(GasNameTOX1 + GasNameTOX2 + GasNameTOX3, names);
}

}  // namespace
}  // namespace fenlor
