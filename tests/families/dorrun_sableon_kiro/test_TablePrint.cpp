// The printed data tables of the Dorrun, Sableon and Kiro models, from the
// table window's Print button to the report database and the PDF.
#include <gtest/gtest.h>

#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QLabel>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>

#include "core/Global.h"
#include "core/Settings.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_Kiro.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_KiroSummary.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_Summary.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_Table.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_TablePrint.h"
#include "platform/Forms.h"
#include "reports/ReportTestSupport.h"
#include "support/Responders.h"
#include "views/SessionViews.h"
#include "views/frmVexaLiteDtable.h"
#include "views/frmVexaSummary.h"

using namespace fenlor;
using namespace fenlor::test;

namespace {

// Snapshot of one SQLite report database: its table names as Qt lists them, each table's columns
// in declared order, and its rows in insertion order.
struct Database {
    QStringList tables;
    QMap<QString, QStringList> columns;  // "name type"
    QMap<QString, QList<QVariantMap>> rows;
};

// Reads the whole file at `path` into a Database through a private connection named
// "family-table-print". A failed open marks the test failed but still returns whatever could be
// read.
Database ReadDatabase(const QString& path) {
    Database read;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "family-table-print");
        db.setDatabaseName(path);
        EXPECT_TRUE(db.open());
        read.tables = db.tables();
        for (const QString& table : read.tables) {
            QSqlQuery info(QStringLiteral("SELECT name, type FROM pragma_table_info('%1') ORDER BY cid").arg(table), db);
            while (info.next()) read.columns[table] << info.value(0).toString() + " " + info.value(1).toString();
            // Ordering by rowid returns rows as they were inserted, so list index k-1 is the k-th
            // table row printed.
            QSqlQuery rows(QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(table), db);
            while (rows.next()) {
                QVariantMap row;
                // Each value stays a QVariant keyed by its column name, so a NULL column can be
                // told apart from an empty text (see lbl_STEL below).
                for (int i = 0; i < rows.record().count(); ++i) row[rows.record().fieldName(i)] = rows.value(i);
                read.rows[table] << row;
            }
        }
    }
    QSqlDatabase::removeDatabase("family-table-print");
    return read;
}

// Collapses every run of whitespace, newlines included, into one space and trims the ends, so
// phrases broken across lines in extracted PDF text can still be found with contains().
QString Words(const QString& text) { return text.simplified(); }

// 5 March 2005 13:00:00.
constexpr PackedTimestamp StopAt13 = {60, 202, 182, 208};

// Fixture for printing the Dorrun, Sableon and Kiro data tables; it works on program-wide session
// state rather than on objects it owns.
class FamilyTablePrint : public ::testing::Test {
protected:
    // English texts are loaded so labels such as "Available Data:" and "Peak" match. Marking the
    // session saved keeps the program from treating it as unsaved.
    FamilyTablePrint() {
        LoadEnglishTables();
        SessionDataSaved = true;
    }
    // Resets the globals the tests change and unloads the table and summary forms, so the next
    // test starts with no session, no records and no file path.
    ~FamilyTablePrint() override {
        SessionDataSaved = true;
        SessionCommentsModified = false;
        UnloadForm<frmVexaLiteDtable>();
        UnloadForm<frmVexaSummary>();
        TableDataReady = false;
        SessionCount = 0;
        DRSBTotalRecordCount = KPTotalRecordCount = 0;
        CurrentDataFilePath.clear();
    }

    // A Dorrun (or Sableon) session of `points` points with CO and, when
    // `tox2`, H2S; the summary shows it and the table model is built.
    void LoadDorrun(int model, int points, bool tox2 = true) {
        DRSBSessionHeader h;
        // Only the first and last flag bytes depend on `tox2`; with `tox2` false the labels report
        // TOX2_Installed as 0.
        h.SensorFlags = {quint8(tox2 ? 1 : 0), 0x10, 0, quint8(tox2 ? 0x0F : 0x07)};
        h.Interval = 60;
        h.StartTime = {60, 202, 182, 200};
        h.StopTime = StopAt13;
        h.PointsReceived = points;
        h.RecordCount = points;
        h.SerialNumber = 41234;
        h.TOX1DangerAlarm = 350;
        h.FirmwareText = "2.10";
        // Sessions and records are 1-based: the vectors hold one spare slot at index 0, and the
        // session used is index 1.
        DRSBSessions.assign(DRSBMaxSessions + 1, {});
        DRSBSessions[1] = h;
        DRSBDataloggerRecords.assign(DRSBMaxRecords + 1, {});
        // Each record belongs to session 1. O2Min cycles as 195 + i % 10 and TOX1Peak grows as 100
        // + i, so rows differ; for i = 3 they are 198 and 103.
        for (int i = 1; i <= points; ++i) {
            DRSBDataloggerRecord& r = DRSBDataloggerRecords[std::size_t(i)];
            r.SessionIndex = 1;
            r.O2Max = 209, r.O2Min = 195 + i % 10;
            r.LELPeak = 57, r.LELMin = 3;
            r.TOX1Peak = 100 + i, r.TOX1Min = 20, r.TOX1Average = 50;
            r.TOX2Peak = 40, r.TOX2Min = 10, r.TOX2Average = 20;
            r.TemperatureBattery = 0x4946;  // 7.3 V, 70 °F
        }
        DRSBTotalRecordCount = points;
        SessionCount = 1;
        // The session list is loaded before the model is built, since the tests read the summary
        // window this step fills, e.g. its session title and duration.
        DR_SB_LoadSessionList(model);
        DR_SB_BuildTableModel(model, DRSBSessions[1], DRSBDataloggerRecords, DRSBTotalRecordCount, 1);
        DR_SB_SetupDataTableGrid(DRSBSessions[1]);
    }

    // The Kiro counterpart of LoadDorrun: one methane session of `points` records from 11:00 to
    // 13:00 at 60-second intervals, with the table model built. No grid setup step is called.
    void LoadKiro(int model, int points) {
        KPSessionHeader h;
        h.SensorType = 13;
        h.OptionBytes = {1, 0};  // methane
        h.PointCount = points;
        h.Interval = 60;
        h.SerialNumber = 5678;
        h.StartTime = QDateTime(QDate(2012, 6, 1), QTime(11, 0, 0));
        h.StopTime = QDateTime(QDate(2012, 6, 1), QTime(13, 0, 0));
        // Kiro sessions and records are also 1-based, with slot 0 unused.
        KPSessions.assign(KPMaxSessions + 1, {});
        KPSessions[1] = h;
        KPDataloggerRecords.assign(KPMaxRecords + 1, {});
        for (int i = 1; i <= points; ++i) {
            KPDataloggerRecord& r = KPDataloggerRecords[std::size_t(i)];
            r.Session = 1;
            // For i = 2 the raw peak is 502; the test reads it back as "2.51", with min 100 as
            // "0.50" and average 300 as "1.50".
            r.PeakValue = 500 + i, r.MinValue = 100, r.AverageValue = 300;
        }
        KPTotalRecordCount = points;
        SessionCount = 1;
        KP_KVL_KVR_LoadSessionList(model);
        KP_KVL_KVR_BuildTableModel(model, KPSessions[1], KPDataloggerRecords, KPTotalRecordCount, 1);
    }

    // Opens the session's table window and presses its Print button; the
    // PDFs of the previews that opened.
    static QStringList PressPrint(const std::function<void()>& showTable) {
        // Each entry is first the target path of one preview's PDF and is then replaced by that
        // PDF's text, so the caller receives texts, not paths.
        QStringList previews;
        // The temporary directory, and every PDF in it, is deleted when PressPrint returns; this
        // is why each PDF is read inside the responder.
        QTemporaryDir dir;
        // Any file dialog is answered with the newest entry, which at that moment is the path just
        // appended for the preview being saved.
        FileDialogScope files([&](const FileDialogRequest&) { return previews.last(); });
        ModalResponderScope answer([&](QDialog& dialog) {
            // When the table window comes up modally, its CB[1] button is clicked to start the
            // print.
            if (auto* table = dynamic_cast<frmVexaLiteDtable*>(&dialog)) table->CB[1]->click();
            if (auto* preview = qobject_cast<QPrintPreviewDialog*>(&dialog)) {
                // The path must be appended before the PDF action is triggered, because that
                // action's file dialog is answered from previews.last().
                previews << dir.filePath(QStringLiteral("table%1.pdf").arg(previews.size()));
                preview->findChild<QAction*>(QStringLiteral("SaveAsPdf"))->trigger();
                previews.last() = Words(PdfText(previews.last()));
            }
            return 0;
        });
        showTable();
        // Unloads the table window so no table form is left loaded for the test's later steps.
        UnloadForm<frmVexaLiteDtable>();
        return previews;
    }

    // Places the two report designs, SB_dt.rpt and KP_dt.rpt, where printing looks for them.
    ReportFolderScope folders{{"SB_dt.rpt", "KP_dt.rpt"}};
    // Records every message box, so tests can expect none, or exactly the one for a missing
    // design.
    MsgBoxRecorder boxes;
};

}  // namespace

// ---- The report databases -------------------------------------------------------------

TEST_F(FamilyTablePrint, TheDatabasesHoldTheirTablesWithTheirFieldsInOrder) {
    // Prints both families in one test; each print is expected to open exactly one preview.
    LoadDorrun(DorrunModel, 2);
    PreviewToPdfScope previews;
    DR_SB_TablePrint(DorrunModel);
    LoadKiro(KiroProModel, 2);
    KP_KVL_KVR_TablePrint(KiroProModel);
    ASSERT_EQ(previews.pdfs.size(), 2);
    EXPECT_TRUE(boxes.calls().isEmpty());

    QStringList sbLabels;
    for (const char* name : {"lbl_File_Name VARCHAR(100)", "File_Name VARCHAR(254)", "lbl_Report_Header VARCHAR(35)",
                             "lbl_Serial_Num VARCHAR(25)", "lbl_Started VARCHAR(25)", "lbl_Stopped VARCHAR(25)",
                             "O2_Name VARCHAR(10)", "LEL_Name VARCHAR(10)", "TOX1_Name VARCHAR(10)",
                             "TOX2_Name VARCHAR(10)"})
        sbLabels << name;
    for (const char* name : {"lbl_Run", "lbl_Time", "lbl_Time2", "lbl_Pump", "lbl_Peak", "lbl_Min", "lbl_Average",
                             "lbl_STEL", "lbl_TWA", "lbl_Battery", "lbl_Page"})
        sbLabels << QString(name) + " VARCHAR(25)";
    sbLabels << "Stop_Time VARCHAR(20)" << "Start_Time VARCHAR(20)" << "Serial_Num VARCHAR(10)"
             << "Session VARCHAR(25)" << "User_Logo BLOB" << "User_Description VARCHAR(25)"
             << "O2_Installed BOOLEAN" << "LEL_Installed BOOLEAN" << "TOX1_Installed BOOLEAN"
             << "TOX2_Installed BOOLEAN" << "lbl_Duration VARCHAR(25)" << "lbl_Wrapped_Info VARCHAR(100)"
             << "Duration VARCHAR(25)" << "SesWrap BOOLEAN";
    QStringList sbData{"Run VARCHAR(50)", "Time VARCHAR(50)"};
    for (const char* name : {"Pump_Data", "O2_Peak", "O2_Min", "LEL_Peak", "LEL_Min", "TOX1_Peak", "TOX1_Min",
                             "TOX1_Avg", "TOX2_Peak", "TOX2_Min", "TOX2_Avg", "Temp_F", "Temp_C"})
        sbData << QString(name) + " VARCHAR(10)";
    sbData << "Battery VARCHAR(4)";
    const Database sb = ReadDatabase(DataDir + "SB_DT.db");
    EXPECT_EQ(sb.tables, QStringList({"Labels_Table", "Data_Table"}));
    EXPECT_EQ(sb.columns["Labels_Table"], sbLabels);
    EXPECT_EQ(sb.columns["Data_Table"], sbData);

    // Kiro shares only the first six Dorrun labels: from lbl_File_Name through lbl_Stopped.
    QStringList kpLabels = sbLabels.mid(0, 6);
    kpLabels << "SENSOR_Name VARCHAR(10)";
    for (const char* name : {"lbl_Run", "lbl_Time", "lbl_Time2", "lbl_Max", "lbl_Min", "lbl_Average", "lbl_Page"})
        kpLabels << QString(name) + " VARCHAR(25)";
    kpLabels << "Stop_Time VARCHAR(20)" << "Start_Time VARCHAR(20)" << "Serial_Num VARCHAR(10)"
             << "Session VARCHAR(25)" << "User_Logo BLOB" << "User_Description VARCHAR(25)"
             << "lbl_Duration VARCHAR(25)" << "lbl_Wrapped_Info VARCHAR(100)" << "Duration VARCHAR(25)"
             << "SesWrap BOOLEAN";
    const Database kp = ReadDatabase(DataDir + "KP_DT.db");
    EXPECT_EQ(kp.columns["Labels_Table"], kpLabels);
    EXPECT_EQ(kp.columns["Data_Table"], (QStringList{"Run VARCHAR(50)", "Time VARCHAR(50)", "Max_Value VARCHAR(10)",
                                                     "Min_Value VARCHAR(10)", "Avg_Value VARCHAR(10)"}));
}

TEST_F(FamilyTablePrint, DorrunRowsAreTheTableCellsWithWholeTimes) {
    LoadDorrun(DorrunModel, 3);
    // Only the file name "Tank 4.drr" reaches File_Name; the directory is dropped.
    CurrentDataFilePath = QDir::tempPath() + "/Tank 4.drr";
    TableColumnCells[13][2].Text = "12345.678*";  // a long alarm value, printed whole
    // Cell [1][3] feeds row 3's Pump_Data. The other rows keep a single space there, not an empty
    // text.
    TableColumnCells[1][3].Text = "P";
    // Copies the model and gas name so that, after printing, the test can show nothing it read was
    // changed.
    const auto modelBefore = TableColumnCells;
    const QString tox1Before = GasNameTOX1;
    PreviewToPdfScope previews;
    DR_SB_TablePrint(DorrunModel);
    ASSERT_EQ(previews.pdfs.size(), 1);
    // The preview title keeps a trailing space, while lbl_Report_Header does not.
    EXPECT_EQ(previews.titles, QStringList{"Dorrun Session Data Table "});

    const Database db = ReadDatabase(DataDir + "SB_DT.db");
    ASSERT_EQ(db.rows["Labels_Table"].size(), 1);
    const QVariantMap labels = db.rows.value("Labels_Table").value(0);
    const frmVexaSummary& summary = LoadedForm<frmVexaSummary>();
    EXPECT_EQ(labels["File_Name"].toString(), "Tank 4.drr");
    EXPECT_EQ(labels["lbl_Report_Header"].toString(), "Dorrun Session Data Table");
    EXPECT_EQ(labels["TOX1_Name"].toString(), "CO");
    EXPECT_EQ(labels["TOX2_Name"].toString(), "H2S");
    EXPECT_EQ(labels["LEL_Name"].toString(), "LEL");
    // Dorrun prints no STEL column label; the field is NULL, not an empty string.
    EXPECT_TRUE(labels["lbl_STEL"].isNull());
    EXPECT_EQ(labels["lbl_TWA"].toString(), "TWA");
    EXPECT_EQ(labels["Serial_Num"].toString(), "41234");
    EXPECT_EQ(labels["Start_Time"].toString(), SessionStartedText);  // whole, its AM/PM too
    EXPECT_EQ(labels["Session"].toString(), summary.fra_Selected_Session->title().trimmed());
    EXPECT_EQ(labels["lbl_Duration"].toString(), "Available Data:");
    EXPECT_EQ(labels["Duration"].toString(), summary.txt_Duration->text());
    EXPECT_FALSE(labels["Duration"].toString().isEmpty());
    EXPECT_EQ(labels["SesWrap"].toInt(), 0);
    for (const char* installed : {"O2_Installed", "LEL_Installed", "TOX1_Installed", "TOX2_Installed"})
        EXPECT_EQ(labels[installed].toInt(), 1) << installed;
    EXPECT_EQ(labels["User_Description"].toString(), "Acme Gas Safety");

    const QList<QVariantMap> rows = db.rows.value("Data_Table");
    ASSERT_EQ(rows.size(), 3);
    for (int k = 1; k <= 3; ++k) {
        const QVariantMap& row = rows[k - 1];
        const std::size_t p = std::size_t(k);
        EXPECT_EQ(row["Run"].toString(), TableRuntimes[p].trimmed());
        // Each Time joins the session date "03/05/05 " with the table's time of day. The last of
        // the three rows is 12:59:00 PM, one interval before the 13:00 stop.
        EXPECT_EQ(row["Time"].toString(), "03/05/05 " + TableTimes[p]);
        EXPECT_TRUE(row["Time"].toString().endsWith(" PM"));
        EXPECT_EQ(row["O2_Peak"].toString(), TableColumnCells[3][p].Text.trimmed());
        EXPECT_EQ(row["O2_Min"].toString(), TableColumnCells[2][p].Text.trimmed());
        // The printed LEL_Min and TOX2_Avg are the model's converted texts, not the raw record
        // values of 3 and 20.
        EXPECT_EQ(row["LEL_Min"].toString(), "0");
        EXPECT_EQ(row["TOX2_Avg"].toString(), "2");
        EXPECT_EQ(row["Temp_F"].toString(), "70°");
        EXPECT_EQ(row["Temp_C"].toString(), "21.1°");
        EXPECT_EQ(row["Battery"].toString(), "7.3");
    }
    EXPECT_EQ(rows[1]["TOX1_Peak"].toString(), "12345.678*");
    EXPECT_EQ(rows[0]["Pump_Data"].toString(), " ");
    EXPECT_EQ(rows[2]["Pump_Data"].toString(), "P");
    EXPECT_EQ(rows[2]["Time"].toString(), "03/05/05 12:59:00 PM");

    // Printing changed nothing it read.
    EXPECT_TRUE(TableColumnCells == modelBefore);
    EXPECT_EQ(GasNameTOX1, tox1Before);
}

TEST_F(FamilyTablePrint, ASableonWithoutTox2OrAWrappedSessionSaySoInTheLabels) {
    LoadDorrun(SableonModel, 2, false);
    // Setting the summary's wrap label is the only change from the Dorrun test. It yields SesWrap
    // 1 and the same text copied into lbl_Wrapped_Info.
    LoadedForm<frmVexaSummary>().lblWrapInfo->setText("Data available from 3/5/2005 12:00:00 PM");
    PreviewToPdfScope previews;
    DR_SB_TablePrint(SableonModel);
    const QVariantMap labels = ReadDatabase(DataDir + "SB_DT.db").rows["Labels_Table"].value(0);
    EXPECT_EQ(labels["TOX2_Installed"].toInt(), 0);
    EXPECT_EQ(labels["TOX1_Installed"].toInt(), 1);
    EXPECT_EQ(labels["SesWrap"].toInt(), 1);
    EXPECT_EQ(labels["lbl_Wrapped_Info"].toString(), "Data available from 3/5/2005 12:00:00 PM");
    EXPECT_EQ(labels["lbl_Report_Header"].toString(), "Sableon Session Data Table");
    ASSERT_EQ(previews.pdfs.size(), 1);
    const QString text = Words(PdfText(previews.pdfs[0]));
    EXPECT_TRUE(text.contains("Data available from 3/5/2005 12:00:00 PM"));
    EXPECT_TRUE(text.contains("CO"));
    EXPECT_FALSE(text.contains("H2S"));  // the missing channel's columns are not printed
}

TEST_F(FamilyTablePrint, KiroRowsAreTheTableCells) {
    LoadKiro(KiroVisionEXModel, 2);
    PreviewToPdfScope previews;
    KP_KVL_KVR_TablePrint(KiroVisionEXModel);
    ASSERT_EQ(previews.pdfs.size(), 1);
    const Database db = ReadDatabase(DataDir + "KP_DT.db");
    const QVariantMap labels = db.rows["Labels_Table"].value(0);
    // CH4 comes from the methane option byte set in LoadKiro.
    EXPECT_EQ(labels["SENSOR_Name"].toString(), "CH4");
    EXPECT_EQ(labels["lbl_Max"].toString(), "Peak");
    EXPECT_EQ(labels["lbl_Report_Header"].toString(), "KiroVision EX Session Data Table");
    ASSERT_EQ(db.rows["Data_Table"].size(), 2);
    // Row index 1 is the second and last record, stamped 12:59, one interval before the 13:00
    // stop.
    const QVariantMap row = db.rows.value("Data_Table").value(1);
    EXPECT_EQ(row["Max_Value"].toString(), "2.51");  // 502 / 20 / 10
    EXPECT_EQ(row["Min_Value"].toString(), "0.50");
    EXPECT_EQ(row["Avg_Value"].toString(), "1.50");
    EXPECT_EQ(row["Time"].toString(), "06/01/12 12:59:00 PM");
    const QString text = Words(PdfText(previews.pdfs[0]));
    for (const char* shown : {"KiroVision EX Session Data Table", "CH4", "2.51", "0.50", "12:59:00 PM", "Page 1 of 1"})
        EXPECT_TRUE(text.contains(shown)) << shown;
}

// ---- The Print button ------------------------------------------------------------------

TEST_F(FamilyTablePrint, ALongDorrunTableFlowsOntoFurtherPagesFromThePrintButton) {
    // 1200 records give a table long enough to span more than 20 pages.
    LoadDorrun(DorrunModel, 1200);
    // Cleared so that opening the window loads its table afresh.
    TableDataReady = false;
    const QStringList pdfs = PressPrint([] { DR_SB_LoadDataTable(DorrunModel, DRSBSessions[1], 1); });
    ASSERT_EQ(pdfs.size(), 1);
    EXPECT_TRUE(boxes.calls().isEmpty());
    EXPECT_EQ(ReadDatabase(DataDir + "SB_DT.db").rows["Data_Table"].size(), 1200);
    const QString& text = pdfs[0];
    EXPECT_TRUE(text.contains("Dorrun Session Data Table"));
    EXPECT_TRUE(text.contains(TableRuntimes[1200].trimmed()));
    // Each page prints "Page n of N" once, so counting "Page " gives the page count N. The last
    // page must then read "Page N of N".
    const qsizetype pages = text.count("Page ");
    EXPECT_GT(pages, 20);
    EXPECT_TRUE(text.contains(QStringLiteral("Page %1 of %1").arg(pages)));
}

TEST_F(FamilyTablePrint, AKiroProTableIsPrintedFromItsWindow) {
    LoadKiro(KiroProModel, 3);
    TableDataReady = false;
    const QStringList pdfs = PressPrint([] { KP_KVL_KVR_LoadDataTable(KiroProModel, KPSessions[1], 1); });
    ASSERT_EQ(pdfs.size(), 1);
    EXPECT_TRUE(pdfs[0].contains("KiroPro Session Data Table"));
    EXPECT_TRUE(boxes.calls().isEmpty());
}

TEST_F(FamilyTablePrint, AMissingDesignIsNamedAndNothingIsPrinted) {
    LoadDorrun(DorrunModel, 2);
    // With the design removed, printing must stop before it creates SB_DT.db or opens a preview,
    // and must show one box naming the missing file.
    QFile::remove(ReportsDir + "SB_dt.rpt");
    PreviewToPdfScope previews;
    DR_SB_TablePrint(DorrunModel);
    EXPECT_TRUE(previews.pdfs.isEmpty());
    EXPECT_FALSE(QFile::exists(DataDir + "SB_DT.db"));
    ASSERT_EQ(boxes.calls().size(), 1);
    EXPECT_EQ(boxes.calls()[0].title, "Fenlor Missing Files");
    EXPECT_TRUE(boxes.calls()[0].prompt.startsWith(ReportsDir + "SB_dt.rpt file is missing."));
}
