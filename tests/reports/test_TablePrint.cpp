// The printed session data table of the Vexa Lite and Halvex 3, from the
// table window's Print button to the report database, the preview, the
// printer and PDF.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include "core/Global.h"
#include "core/Settings.h"
#include "families/vexalite_halvex/VexaLite_HVX3.h"
#include "families/vexalite_halvex/VexaLite_HVX3_Summary.h"
#include "families/vexalite_halvex/VexaLite_HVX3_Table.h"
#include "families/vexalite_halvex/VexaLite_HVX3_TablePrint.h"
#include "platform/Forms.h"
#include "reports/ReportTestSupport.h"
#include "support/FullDisk.h"
#include "support/HVX3VLSessionFixtures.h"
#include "support/PdfLayout.h"
#include "support/PreviewPrint.h"
#include "views/SessionViews.h"
#include "views/TablePrint.h"
#include "views/frmVexaLiteDtable.h"
#include "views/frmVexaSummary.h"

using namespace fenlor;
using namespace fenlor::test;

namespace {

struct Column {
    QString name;
    QString type;
};

// A snapshot of a whole SQLite file: table names in the order db.tables() returns them, columns
// per table in declaration order, and rows per table in rowid order, with each row keyed by field
// name.
struct Database {
    QStringList tables;
    QMap<QString, QList<Column>> columns;
    QMap<QString, QList<QVariantMap>> rows;
};

// Reads the database the print wrote into memory, so the file and its connection are closed again
// before the test compares anything.
Database ReadDatabase(const QString& path) {
    Database read;
    {
        // The connection name is fixed, so calls must not overlap; each call adds it and removes
        // it again.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "table-print-test");
        db.setDatabaseName(path);
        // EXPECT rather than ASSERT because this function returns a value. If the open fails,
        // tables() is empty and the callers' own checks then fail.
        EXPECT_TRUE(db.open());
        read.tables = db.tables();
        for (const QString& table : read.tables) {
            // Ordering by cid gives the columns in the order the table declares them. The table
            // name spliced into the SQL comes from db.tables() itself.
            QSqlQuery info(QStringLiteral("SELECT name, type FROM pragma_table_info('%1') ORDER BY cid").arg(table), db);
            while (info.next()) read.columns[table].append({info.value(0).toString(), info.value(1).toString()});
            // Rows come back in rowid order, which the tests take as the order the print inserted
            // them: the labels row, then one row per point.
            QSqlQuery rows(QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(table), db);
            while (rows.next()) {
                QVariantMap row;
                // Each value stays a QVariant, so a NULL field such as User_Logo can still be told
                // apart from an empty string.
                for (int i = 0; i < rows.record().count(); ++i) row[rows.record().fieldName(i)] = rows.value(i);
                read.rows[table] << row;
            }
        }
    }
    QSqlDatabase::removeDatabase("table-print-test");
    return read;
}

QString Text(int size) { return QStringLiteral("VARCHAR(%1)").arg(size); }

// Blanks of any length read as one, as pdftotext lays words out.
QString Words(const QString& text) { return text.simplified(); }

// One Halvex 3 (or Vexa Lite) session of `points` points logging every
// channel, the Halvex 3 with HC; the summary window shows it and the table
// model is built, as the table window's Print button finds them.
class TablePrint : public ::testing::Test {
protected:
    // The summary state is reset both here and in the destructor, so shared globals from one test
    // never reach the next.
    TablePrint() { ResetSummaryState(); }
    // The two forms are unloaded and TableDataReady is cleared, so the next test's Load builds its
    // table model from scratch.
    ~TablePrint() override {
        UnloadForm<frmVexaLiteDtable>();
        UnloadForm<frmVexaSummary>();
        TableDataReady = false;
        ResetSummaryState();
    }

    // The steps run in the order the table window needs: store the session, pick the instrument
    // type, load the session list, select session 1, fill the summary form, then build the table
    // model. For example, points = 3 gives O2Average values of 200, 201 and 202, and TOX1Peak
    // values of 10, 11 and 12.
    void Load(int model, int points) {
        HVX3VLSessionHeader h = MakeSession(model, 1);
        h.PointCount = points;
        h.RecordCount = qint16(points);
        if (model == Halvex3Model) h.AlarmFlags[1] = 0x20;  // the session logs HC
        // One record per point, filled below with the same readings apart from O2Average and
        // TOX1Peak.
        std::vector<HVX3VLDataloggerRecord> records{std::size_t(points)};
        for (int i = 0; i < points; ++i) {
            HVX3VLDataloggerRecord& r = records[std::size_t(i)];
            r.SessionNumber = 1;
            r.TempBatteryWord = (41 << 8) | 72;  // 4.1 V, 72 °F
            // O2Average cycles through 200 to 204 by i % 5, so neighbouring points print different
            // averages.
            r.O2Min = 209, r.O2Max = 195, r.O2Average = 200 + i % 5;
            r.LELPeak = 120, r.LELAverage = 50;
            r.HCPeak = 300, r.HCAverage = 150;
            // TOX1Peak grows with i, so each point's printed peak is its own; the check that rows
            // 0 and 1 differ depends on this.
            r.TOX1Peak = 10 + i, r.TOX1Min = 1, r.TOX1Average = 5, r.TOX1STEL = 6, r.TOX1TWA = 4;
            r.TOX2Peak = 20, r.TOX2Min = 2, r.TOX2Average = 7, r.TOX2STEL = 8, r.TOX2TWA = 3;
            r.TOX3Peak = 30, r.TOX3Min = 3, r.TOX3Average = 9, r.TOX3STEL = 11, r.TOX3TWA = 12;
        }
        ASSERT_TRUE(HVX3_VL_StoreDatalogger({{h}, records}));
        CurrentInstrumentType = qint16(model);
        HVX3_VL_LoadSessionList(HVX3_VL_ModelName(model));
        CurrentSessionIndex = 1;
        HVX3_VL_InitSessionSummaryForm(model);
        // Building the model sets SessionPointCount; the assertion after it ties that count to the
        // number of records stored.
        ASSERT_TRUE(HVX3_VL_BuildTableModel(model, HVX3VLSessions[1], HVX3VLDataloggerRecords, 1));
        ASSERT_EQ(SessionPointCount, points);
    }

    // The report database that each print rewrites; it lives in DataDir, beside the user's other
    // data files.
    QString DatabasePath() const { return DataDir + "VexaLiteDT.db"; }
    static void Write(const QString& path, const QByteArray& bytes) { ReportFolderScope::Write(path, bytes); }
    static QByteArray Read(const QString& path) { return ReportFolderScope::Read(path); }

    // Opens the session's table window and presses its Print button; the
    // titles of the previews that opened.
    static QStringList PressPrint() {
        QStringList previewTitles;
        // Every modal dialog that opens passes through this responder. The table window gets its
        // CB[1] clicked, a preview has its title recorded, and returning 0 closes each of them.
        ModalResponderScope answer([&](QDialog& dialog) {
            if (auto* table = dynamic_cast<frmVexaLiteDtable*>(&dialog)) table->CB[1]->click();
            if (auto* preview = qobject_cast<QPrintPreviewDialog*>(&dialog)) previewTitles << preview->windowTitle();
            return 0;
        });
        // Opening the table window runs its modal loop; the print happens inside that loop, driven
        // by the responder above.
        HVX3_VL_LoadDataTable("Vexa Lite", HVX3VLSessions[1], HVX3VLDataloggerRecords, 1);
        // The form is unloaded, so the next press opens a new table window instead of reusing this
        // one.
        UnloadForm<frmVexaLiteDtable>();
        return previewTitles;
    }

    // The two report designs that the print reads. Tests that spoil or delete them change only the
    // copies this scope manages.
    ReportFolderScope folders{{"VexaLiteDT.rpt", "Hvx3_dt.rpt"}};
    // Records every message box shown during a test; tests that need their own count open a local
    // MsgBoxRecorder.
    MsgBoxRecorder boxes;
};

// ---- The report database ------------------------------------------------------------

TEST_F(TablePrint, TheDatabaseHoldsBothTablesWithTheirFieldsInOrder) {
    // Three points are enough to fill IntervalTable; this test checks only the schema, and the
    // rows are checked in the next test.
    Load(Halvex3Model, 3);
    PreviewToPdfScope previews;
    HVX3_VL_TablePrint(Halvex3Model);
    ASSERT_EQ(previews.pdfs.size(), 1);
    const Database db = ReadDatabase(DatabasePath());
    // Exactly two tables are expected, in this order, so any extra table would fail the test.
    EXPECT_EQ(db.tables, QStringList({"LabelsTable", "IntervalTable"}));

    // The labels table holds 22 columns: three at its head, seventeen caption columns of
    // VARCHAR(25), then the logo as a BLOB and the description.
    QList<Column> labels{{"lbl_File_Name", Text(100)}, {"File_Name", Text(254)}, {"lbl_Report_Header", Text(35)}};
    for (const char* name : {"lbl_Serial_Num", "lbl_User_ID", "lbl_Location", "lbl_Started", "lbl_Stopped",
                             "lbl_LEL_Name", "lbl_Run", "lbl_Time", "lbl_Time2", "lbl_Pump", "lbl_Peak", "lbl_Min",
                             "lbl_Average", "lbl_STEL", "lbl_TWA", "lbl_Battery", "lbl_Page"})
        labels.append(Column{name, Text(25)});
    labels.append(Column{"User_Logo", "BLOB"});
    labels.append(Column{"User_Description", Text(25)});

    // The interval table holds 41 columns: twelve session columns of mixed widths, 26 reading
    // columns of VARCHAR(10), then the two temperatures and the battery.
    QList<Column> intervals{{"Stop_Time", Text(50)}, {"Start_Time", Text(50)}, {"Serial_Num", Text(10)},
                            {"User_ID", Text(25)},   {"Location", Text(25)},   {"Session", Text(25)},
                            {"HC_Name", Text(10)},   {"TOX1_Name", Text(10)},  {"TOX2_Name", Text(5)},
                            {"TOX3_Name", Text(5)},  {"Run", Text(8)},         {"Time", Text(8)}};
    for (const char* name : {"Pump_Data", "O2_Peak", "O2_Min", "O2_Avg", "LEL_Peak", "LEL_Avg", "HC_Peak", "HC_Min",
                             "HC_Avg", "HC_Stel", "HC_Twa", "TOX1_Peak", "TOX1_Min", "TOX1_Avg", "TOX1_Stel",
                             "TOX1_Twa", "TOX2_Peak", "TOX2_Min", "TOX2_Avg", "TOX2_Stel", "TOX2_Twa", "TOX3_Peak",
                             "TOX3_Min", "TOX3_Avg", "TOX3_Stel", "TOX3_Twa"})
        intervals.append(Column{name, Text(10)});
    intervals.append(Column{"Temp_F", Text(5)});
    intervals.append(Column{"Temp_C", Text(5)});
    intervals.append(Column{"Battery", Text(4)});

    // The column count is asserted first, so the index loop never reads past either list; each
    // failure message names the table and the 1-based field.
    for (const auto& [table, expected] : {std::pair{QString("LabelsTable"), labels}, {"IntervalTable", intervals}}) {
        const QList<Column>& got = db.columns[table];
        ASSERT_EQ(got.size(), expected.size()) << table.toStdString();
        for (int i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].name, expected[i].name) << table.toStdString() << " field " << i + 1;
            EXPECT_EQ(got[i].type, expected[i].type) << expected[i].name.toStdString();
        }
    }
}

TEST_F(TablePrint, ALabelsRowAndOneRowPerPointInPointOrder) {
    Load(Halvex3Model, 4);
    // These gas names are longer than their five-character fields; the rows check later shows they
    // are stored in full.
    GasNameTOX2 = "H2S-LONG";  // longer than its field: stored whole
    GasNameTOX3 = "NH3-LONGER";
    // Column 13 holds the TOX1 peak and column 18 the TOX2 peak; grid row 2 is database row 1.
    // Surrounding blanks are trimmed, and marks such as "*" are kept.
    TableColumnCells[13][2].Text = "12345.6789*";  // a long alarm value, printed whole
    TableColumnCells[18][3].Text = " 99.5* ";
    // The pump mark is set only on point 2, so row 0 stores a single blank and row 1 stores "P".
    TableColumnCells[1][2].Text = "P";
    // Snapshots taken before the print, used below to show that the print only reads the model and
    // the shown session.
    const auto modelBefore = TableColumnCells;
    const HVX3VLSessionHeader shownBefore = HVX3VLCurrentSession;
    const frmVexaSummary& summary = LoadedForm<frmVexaSummary>();

    PreviewToPdfScope previews;
    HVX3_VL_TablePrint(Halvex3Model);
    ASSERT_EQ(previews.pdfs.size(), 1);
    // The preview title ends with a space, while the stored report header does not.
    EXPECT_EQ(previews.titles, QStringList{"Halvex 3 Session Data Table "});
    EXPECT_TRUE(boxes.calls().isEmpty());

    const Database db = ReadDatabase(DatabasePath());
    ASSERT_EQ(db.rows["LabelsTable"].size(), 1);
    const QVariantMap labels = db.rows["LabelsTable"][0];
    EXPECT_EQ(labels["lbl_File_Name"].toString(), "Filename:");
    // The text stored when CurrentDataFilePath is empty, as the first case of the next test shows.
    EXPECT_EQ(labels["File_Name"].toString(), "Downloaded - Not Saved ");
    EXPECT_EQ(labels["lbl_Report_Header"].toString(), "Halvex 3 Session Data Table");
    EXPECT_EQ(labels["lbl_LEL_Name"].toString(), "LEL");
    EXPECT_EQ(labels["lbl_Pump"].toString(), "P");
    EXPECT_EQ(labels["lbl_Time2"].toString(), "Time");
    EXPECT_EQ(labels["lbl_Page"].toString(), "Page");
    EXPECT_EQ(labels["User_Description"].toString(), "Acme Gas Safety");
    // No logo is set in this test, so the BLOB column stays NULL.
    EXPECT_TRUE(labels["User_Logo"].isNull());

    const QList<QVariantMap>& rows = db.rows["IntervalTable"];
    ASSERT_EQ(rows.size(), 4);
    // Grid rows count from 1 and database rows from 0, so point k is compared with rows[k - 1].
    for (int k = 1; k <= 4; ++k) {
        const QVariantMap& row = rows[k - 1];
        EXPECT_EQ(row["Run"].toString(), TableRuntimes[std::size_t(k)].trimmed()) << k;
        EXPECT_EQ(row["TOX1_Min"].toString(), TableColumnCells[14][std::size_t(k)].Text.trimmed()) << k;
        // Session columns repeat on every point row and match the summary window's labels after
        // trimming.
        EXPECT_EQ(row["Serial_Num"].toString(), summary.lbl_Serial_Num_Value->text().trimmed());
        EXPECT_EQ(row["User_ID"].toString(), "USER1");
        EXPECT_EQ(row["Location"].toString(), "TANK 1");
        EXPECT_EQ(row["Session"].toString(), summary.fra_Selected_Session->title().trimmed());
        EXPECT_EQ(row["Start_Time"].toString(), SessionStartedText);  // whole, its AM/PM too
        EXPECT_EQ(row["Stop_Time"].toString(), SessionCompletedText);
        EXPECT_EQ(row["HC_Name"].toString(), "HC");
        EXPECT_EQ(row["TOX2_Name"].toString(), "H2S-LONG");
        EXPECT_EQ(row["TOX3_Name"].toString(), "NH3-LONGER");  // whole, as the table shows it
        // HC columns that this session does not log are stored as a single blank, not as empty
        // text.
        for (const char* blank : {"HC_Min", "HC_Stel", "HC_Twa"}) EXPECT_EQ(row[blank].toString(), " ");
        // Fahrenheit is stored as the trimmed cell text with a degree sign added; a cell of " 72 "
        // would be stored as "72°".
        EXPECT_EQ(row["Temp_F"].toString(), TableColumnCells[33][std::size_t(k)].Text.trimmed() + "°");
    }
    EXPECT_NE(rows[0]["TOX1_Peak"], rows[1]["TOX1_Peak"]);  // the points' own values
    EXPECT_EQ(rows[1]["TOX1_Peak"].toString(), "12345.6789*");
    EXPECT_EQ(rows[2]["TOX2_Peak"].toString(), "99.5*");
    EXPECT_EQ(rows[0]["Pump_Data"].toString(), " ");
    EXPECT_EQ(rows[1]["Pump_Data"].toString(), "P");
    EXPECT_EQ(rows[0]["HC_Peak"].toString(), TableColumnCells[8][1].Text.trimmed());
    EXPECT_EQ(rows[0]["HC_Avg"].toString(), TableColumnCells[12][1].Text.trimmed());
    EXPECT_EQ(rows[0]["O2_Peak"].toString(), TableColumnCells[3][1].Text.trimmed());
    EXPECT_EQ(rows[0]["O2_Min"].toString(), TableColumnCells[2][1].Text.trimmed());

    // Printing changed nothing it read.
    EXPECT_TRUE(TableColumnCells == modelBefore);
    // The sensor options of the shown session are checked on their own, since the print reads them
    // to pick the combustible caption.
    EXPECT_EQ(HVX3VLCurrentSession.SensorOptions, shownBefore.SensorOptions);
    EXPECT_EQ(GasNameTOX2, "H2S-LONG");
}

TEST_F(TablePrint, TheFileNameAndTheCombustibleCaptionFollowTheSessionShown) {
    struct Case {
        int model;
        QString path;
        quint8 option1;
        QString fileName;
        QString combustible;
    };
    // The paths need not exist; only their last component is stored, even from a subfolder, as the
    // last case shows.
    const QString folder = QDir::tempPath();
    // A SensorOptions[1] value of 0 gives the caption LEL. The values 0x08 on one model and 0x20
    // on the other give CH4.
    for (const Case& c : {Case{VexaLiteModel, "", 0, "Downloaded - Not Saved ", "LEL"},
                          Case{VexaLiteModel, folder + "/unit7.vlt", 0, "unit7.vlt", "LEL"},
                          Case{VexaLiteModel, folder + "/unit7.vlt", 0x08, "unit7.vlt", "CH4"},
                          Case{Halvex3Model, folder + "/sub/Tank 12.hx3", 0x20, "Tank 12.hx3", "CH4"}}) {
        // Each case reloads its model with two points, so a case never reads the previous case's
        // table.
        Load(c.model, 2);
        CurrentDataFilePath = c.path;
        HVX3VLCurrentSession.SensorOptions[1] = c.option1;
        PreviewToPdfScope previews;
        HVX3_VL_TablePrint(c.model);
        // value(0) returns an empty map when there is no labels row, so the checks fail instead of
        // indexing past the list.
        const QVariantMap labels = ReadDatabase(DatabasePath()).rows["LabelsTable"].value(0);
        EXPECT_EQ(labels["File_Name"].toString(), c.fileName) << c.path.toStdString();
        EXPECT_EQ(labels["lbl_LEL_Name"].toString(), c.combustible) << c.model;
        EXPECT_EQ(labels["lbl_Report_Header"].toString(), HVX3_VL_ModelName(c.model) + " Session Data Table");
    }
}

TEST_F(TablePrint, APointCountPastTheTableModelPrintsOnlyThePointsItHolds) {
    Load(VexaLiteModel, 4);
    SessionPointCount = 4000;  // a damaged count
    PreviewToPdfScope previews;
    HVX3_VL_TablePrint(VexaLiteModel);
    // Only the four points the model holds are written; the count of 4000 is never used as a row
    // bound.
    EXPECT_EQ(ReadDatabase(DatabasePath()).rows["IntervalTable"].size(), 4);
    EXPECT_EQ(previews.pdfs.size(), 1);
}

// This test uses no fixture: it writes the global TableColumnCells directly and clears each column
// afterwards.
TEST(TablePrintCells, ACellPrintsTheGridsTextWholeWithItsMarks) {
    struct Case {
        int column;
        const char* shown;
        const char* printed;
    };
    // Outer blanks are trimmed, while marks and other characters are kept as shown. An empty cell
    // prints as an empty string.
    const Case cases[] = {{13, " 1234.56*\u00A9 ", "1234.56*\u00A9"}, {35, "LB 8.1", "LB 8.1"}, {2, "", ""}};
    for (const Case& c : cases) {
        // Two cells are created because printing reads row 1; row 0 stays unused.
        TableColumnCells[std::size_t(c.column)].assign(2, TableCell{});
        TableColumnCells[std::size_t(c.column)][1].Text = QString::fromUtf8(c.shown);
        EXPECT_EQ(PrintedCell(c.column, 1), QString::fromUtf8(c.printed)) << c.shown;
        TableColumnCells[std::size_t(c.column)].clear();
    }
    TableColumnCells[34].assign(2, TableCell{});
    TableColumnCells[34][1].Text = QStringLiteral("-40.0 ");
    // PrintedTemperature keeps the cell text untrimmed, trailing blank included, and appends the
    // degree sign.
    EXPECT_EQ(PrintedTemperature(34, 1), QStringLiteral("-40.0 \u00B0"));
    TableColumnCells[34].clear();
}

// ---- What is printed ----------------------------------------------------------------

TEST_F(TablePrint, ThePdfShowsTheSessionAndItsValues) {
    Load(Halvex3Model, 3);
    PreviewToPdfScope previews;
    HVX3_VL_TablePrint(Halvex3Model);
    ASSERT_EQ(previews.pdfs.size(), 1);
    // Words is applied to both sides, including the start time, so line breaks and column gaps in
    // the PDF do not matter.
    const QString text = Words(PdfText(previews.pdfs[0]));
    // Three points fit on one page, so the footer must read Page 1 of 1. The last point's runtime
    // and a column 13 cell show that the values reach the PDF.
    for (const QString& shown :
         {QString("Halvex 3 Session Data Table"), QString("Filename: Downloaded - Not Saved"), QString("USER1"),
          QString("TANK 1"), Words(SessionStartedText), QString("Acme Gas Safety"), QString("Page 1 of 1"),
          QString("NH3"), TableRuntimes[3].trimmed(), TableColumnCells[13][3].Text.trimmed()})
        EXPECT_TRUE(text.contains(shown)) << shown.toStdString();
}

TEST_F(TablePrint, ALongTableFlowsOntoFurtherPagesEachWithItsCaptions) {
    // 1200 points fill more than twenty pages, which shows the table flowing across pages.
    Load(VexaLiteModel, 1200);
    PreviewToPdfScope previews;
    HVX3_VL_TablePrint(VexaLiteModel);
    ASSERT_EQ(previews.pdfs.size(), 1);
    EXPECT_EQ(ReadDatabase(DatabasePath()).rows["IntervalTable"].size(), 1200);
    const QStringList pages = PdfPages(previews.pdfs[0]);
    ASSERT_GT(pages.size(), 20);
    for (int page = 0; page < pages.size(); ++page) {
        const QString text = Words(pages[page]);
        // Each page's footer carries its own number and the same total, for example Page 3 of 25.
        EXPECT_TRUE(text.contains(QStringLiteral("Page %1 of %2").arg(page + 1).arg(pages.size()))) << page;
        // The column captions are repeated on every page, not printed on the first page only.
        for (const char* caption : {"Run", "Time", "Peak", "Batt", "NO2", "SO2"})
            EXPECT_TRUE(text.contains(caption)) << "page " << page + 1 << " " << caption;
    }
    EXPECT_TRUE(Words(pages.last()).contains(TableRuntimes[1200].trimmed()));
}

TEST_F(TablePrint, TheLogoIsPrintedWhenOneIsSetAndLeftOutWhenItIsNoPicture) {
    Load(VexaLiteModel, 2);
    // A real PNG and a text file under an image-like role: the first should print as one image,
    // the second should produce one message box naming its path.
    Write(folders.file("logo.png"), PngPicture(Qt::darkBlue));
    Write(folders.file("logo.txt"), "not a picture");
    struct Case {
        QString logo;
        int images;
        int messages;
    };
    for (const Case& c : {Case{folders.file("logo.png"), 1, 0}, Case{folders.file("logo.txt"), 0, 1}}) {
        UserLogo = c.logo;
        // A local recorder counts this case's boxes only; the fixture's recorder still sees all of
        // them.
        MsgBoxRecorder recorder;
        PreviewToPdfScope previews;
        HVX3_VL_TablePrint(VexaLiteModel);
        ASSERT_EQ(previews.pdfs.size(), 1) << c.logo.toStdString();
        EXPECT_EQ(PdfImageCount(previews.pdfs[0]), c.images) << c.logo.toStdString();
        ASSERT_EQ(recorder.calls().size(), c.messages);
        if (c.messages) {
            EXPECT_TRUE(recorder.calls()[0].prompt.contains(c.logo));
        }
    }
}

// ---- The Print button --------------------------------------------------------------

TEST_F(TablePrint, ThePrintButtonPrintsTheTableOfItsModelAndNothingForOthers) {
    Load(VexaLiteModel, 5);
    // Only type 1 opens a preview and writes the database; for 7 and 11 the button does nothing
    // and shows no message.
    for (const int model : {1, 7, 11}) {
        CurrentInstrumentType = qint16(model);
        // The database is removed first, so its existence afterwards proves that this press wrote
        // it.
        QFile::remove(DatabasePath());
        MsgBoxRecorder recorder;
        EXPECT_EQ(PressPrint(), model == 1 ? QStringList{"Vexa Lite Session Data Table "} : QStringList()) << model;
        EXPECT_EQ(QFile::exists(DatabasePath()), model == 1) << model;
        EXPECT_TRUE(recorder.calls().isEmpty()) << model;
    }
}

// ---- Printer and failures ----------------------------------------------------------

// Table..., Print..., then the preview's own Print button, printing to a PDF
// file: on a full disk a box says why and the old file stays as it was; with
// room the file holds the whole table.
TEST_F(TablePrint, ThePreviewsPrintButtonPrintsToAFileWholeOrSaysWhyNot) {
    Load(VexaLiteModel, 40);
    // 0 bytes is a full disk and 4 << 20 is 4 MiB of room; the same steps run for each case.
    for (const qint64 room : {qint64(0), qint64(4) << 20}) {
        SCOPED_TRACE(room == 0 ? "a full disk" : "room");
        FullDisk disk;
        const QByteArray old = "%PDF-1.4 the report printed before";
        // An earlier report already sits at the target path; the full-disk case checks its bytes
        // are untouched.
        disk.write("smallrep.pdf", old);
        PrintToFileScope printerDialog(disk.file("smallrep.pdf"), 1);
        MsgBoxRecorder recorder;
        bool pressed = false;
        ModalResponderScope answer([&](QDialog& dialog) {
            if (auto* table = dynamic_cast<frmVexaLiteDtable*>(&dialog)) table->CB[1]->click();
            if (auto* preview = qobject_cast<QPrintPreviewDialog*>(&dialog)) {
                // The disk fills only once the preview is up, so only the preview's print meets
                // it. The returned value is held until the press returns.
                const auto full = disk.fill(room);
                pressed = PressPreviewPrint(*preview);
                // Rejecting the preview ends its modal loop, so control can return to the table
                // window.
                preview->reject();
            }
            return 0;
        });
        HVX3_VL_LoadDataTable("Vexa Lite", HVX3VLSessions[1], HVX3VLDataloggerRecords, 1);
        UnloadForm<frmVexaLiteDtable>();
        ASSERT_TRUE(pressed);
        // No temporary or partial file is left beside the target, whether or not the print
        // succeeded.
        EXPECT_EQ(disk.entries(), QStringList{"smallrep.pdf"});
        if (room > 0) {
            EXPECT_TRUE(recorder.calls().isEmpty());
            const QString text = Words(PdfText(disk.file("smallrep.pdf")));
            EXPECT_TRUE(text.contains("Vexa Lite Session Data Table")) << text.toStdString();
            EXPECT_TRUE(text.contains(TableRuntimes[40].trimmed())) << text.toStdString();
            continue;
        }
        ASSERT_EQ(recorder.calls().size(), 1);
        // The message ends with the reason the disk itself gives for the failure.
        EXPECT_TRUE(recorder.calls()[0].prompt.endsWith(disk.printReason())) << recorder.calls()[0].prompt.toStdString();
        EXPECT_EQ(disk.read("smallrep.pdf"), old);
    }
}


// Table..., Print..., the preview's Print button, and Qt's own printer
// dialog as a user answers it: pages 2 to 3, two copies, last page first,
// portrait. The file holds what was picked where the dialog offered it, on
// the table's landscape page where it offered no other.
TEST_F(TablePrint, ThePreviewsPrinterDialogOffersOnlyWhatTheTablePrintFollows) {
    // 120 points give at least three pages, so a range of pages 2 to 3 is meaningful.
    Load(VexaLiteModel, 120);
    PrinterDialogPicks picks{.copies = 2,
                             .lastPageFirst = true,
                             .orientation = QPageLayout::Portrait,
                             .pickOrientation = true,
                             .fromPage = 2,
                             .toPage = 3};
    // The PDF path is set after the designated initializer, because it depends on the folder
    // scope.
    picks.pdfPath = folders.file("table.pdf");
    QtPrinterDialogUser user(picks);
    int pages = 0;
    ModalResponderScope answer([&](QDialog& dialog) {
        if (auto* table = dynamic_cast<frmVexaLiteDtable*>(&dialog)) table->CB[1]->click();
        if (auto* preview = qobject_cast<QPrintPreviewDialog*>(&dialog)) {
            // The preview's page count is read before printing; the expected page numbers below
            // are derived from it.
            pages = preview->findChild<QPrintPreviewWidget*>()->pageCount();
            PreviewButton(*preview, "Print")->trigger();
            preview->reject();
        }
        return 0;
    });
    HVX3_VL_LoadDataTable("Vexa Lite", HVX3VLSessions[1], HVX3VLDataloggerRecords, 1);
    UnloadForm<frmVexaLiteDtable>();
    EXPECT_TRUE(boxes.calls().isEmpty());
    ASSERT_GE(pages, 3);
    ASSERT_EQ(user.offers.size(), 1);
    // The dialog offers neither a page range nor page setup, so those picks have no effect.
    EXPECT_FALSE(user.offers[0].pageRange);
    EXPECT_FALSE(user.offers[0].pageSetup);
    // PagesAsPicked and OrientationAsPicked apply a pick only where the dialog offered it.
    // Orientation falls back to the table's Landscape.
    EXPECT_EQ(PrintedPageNumbers(picks.pdfPath), PagesAsPicked(user.offers[0], picks, pages));
    const auto orientation = OrientationAsPicked(user.offers[0], picks, QPageLayout::Landscape);
    const std::vector<QSizeF> printed = ReadPdf(picks.pdfPath).Pages;
    EXPECT_EQ(PageOrientations(printed), Orientations(qsizetype(printed.size()), orientation));
}

// Printed straight to the printer, the table's printer dialog offers no
// page numbers and no page setup either.
TEST_F(TablePrint, ThePrinterDialogOffersNoPageNumbersAndNoPageSetup) {
    Load(Halvex3Model, 2);
    // With the preview off, the print goes straight to the printer dialog and then to the printer.
    ShowPrintPreview = false;
    PrinterStandInScope printer;
    QtPrinterDialogUser user({});
    HVX3_VL_TablePrint(Halvex3Model);
    ASSERT_EQ(user.offers.size(), 1);
    EXPECT_FALSE(user.offers[0].pageRange);
    EXPECT_FALSE(user.offers[0].pageSetup);
    // Copies is the one choice the dialog offers here.
    EXPECT_TRUE(user.offers[0].copies);
    EXPECT_EQ(printer.jobs.size(), 1);
}

TEST_F(TablePrint, ThePrinterPrintsOneRunPerCopyAndACancelPrintsNothingQuietly) {
    Load(Halvex3Model, 2);
    ShowPrintPreview = false;
    // Counts of -1 and 0 print nothing, while 3 prints three separate jobs, each with a copy count
    // of 1.
    for (const int copies : {-1, 0, 1, 3}) {
        PrinterStandInScope printer;
        PrinterDialogScope dialog(copies);
        HVX3_VL_TablePrint(Halvex3Model);
        // The dialog is shown once per print with these exact flags.
        EXPECT_EQ(dialog.shownFlags, QList<int>{0x10000C});
        EXPECT_EQ(printer.jobs.size(), std::max(copies, 0)) << copies;
        for (int count : printer.copyCounts) EXPECT_EQ(count, 1);
        if (!printer.jobs.isEmpty()) {
            EXPECT_TRUE(Words(PdfText(printer.jobs.last())).contains("Halvex 3 Session Data Table"));
        }
    }
    // None of the four runs, cancels included, shows a message box.
    EXPECT_TRUE(boxes.calls().isEmpty());
}

TEST_F(TablePrint, WithoutAPrinterThePrinterMessageIsShown) {
    Load(VexaLiteModel, 2);
    ShowPrintPreview = false;
    // No printer scope is open here, so no printer is installed when the dialog returns.
    PrinterDialogScope dialog(1);
    HVX3_VL_TablePrint(VexaLiteModel);
    ASSERT_EQ(boxes.calls().size(), 1);
    EXPECT_EQ(boxes.calls()[0].title, "No printer is installed");
    // The message carries error number 20526, CRLF line breaks and a critical icon.
    EXPECT_EQ(boxes.calls()[0].prompt, "Error was #: 20526\r\nDescription: No printer is installed\r\n\r\n"
                                       "A printer MUST BE installed in order to print reports!");
    EXPECT_EQ(boxes.calls()[0].buttons, Mb::Critical);
}

TEST_F(TablePrint, AMissingOrBrokenDesignPrintsNothingAndLeavesTheOldDatabase) {
    Load(Halvex3Model, 2);
    // The old database bytes must survive a print that fails before writing anything.
    Write(DatabasePath(), "the last print");
    // This design lacks what a readable design needs, so printing with it raises error 20525.
    Write(ReportsDir + "VexaLiteDT.rpt", "{ \"page\": { \"size\": \"Letter\" }, \"detail\": { \"items\": [] } }");
    // With this design deleted, printing shows the missing-files box instead of raising an error.
    QFile::remove(ReportsDir + "Hvx3_dt.rpt");
    PreviewToPdfScope previews;
    HVX3_VL_TablePrint(Halvex3Model);
    // The design that does not read goes up to the table window, which names it.
    EXPECT_EQ(ErrorOf([] { HVX3_VL_TablePrint(VexaLiteModel); }), 20525);
    ASSERT_EQ(boxes.calls().size(), 1);
    EXPECT_EQ(boxes.calls()[0].title, "Fenlor Missing Files");
    EXPECT_EQ(boxes.calls()[0].prompt,
              ReportsDir + "Hvx3_dt.rpt file is missing.\r\nFenlor will not be able to print reports until this file "
                           "is restored.\r\n\r\nPlease re-install Fenlor to restore the proper report files (*.rpt).");
    // Neither failure touched the old database.
    EXPECT_EQ(Read(DatabasePath()), "the last print");
    EXPECT_TRUE(previews.titles.isEmpty());
}

// Failures that only the table window names: through its Print button.
TEST_F(TablePrint, ADesignThatDoesNotReadOrADatabaseInUseIsNamedByTheWindow) {
    Load(VexaLiteModel, 2);
    // A user file beside the database must survive both failures.
    Write(DataDir + "VexaLiteDT.txt", "the user's own notes");
    struct Case {
        const char* what;
        std::function<void()> spoil;
        const char* error;
        const char* named;
    };
    // An item of an unknown kind makes the design unreadable and gives error 20525. A directory at
    // the database path makes it unusable and gives error 3051.
    const Case cases[] = {
        {"design", [&] { Write(ReportsDir + "VexaLiteDT.rpt", "{ \"detail\": { \"items\": [ { \"kind\": \"sound\" } ] } }"); },
         "Error was #: 20525\r\nDescription: The report design ", "VexaLiteDT.rpt"},
        {"database", [&] { QDir(DataDir).mkpath("VexaLiteDT.db"); },
         "Error was #: 3051\r\nDescription: The report database ", "VexaLiteDT.db"},
    };
    for (const Case& c : cases) {
        c.spoil();
        MsgBoxRecorder recorder;
        // No preview opens; the table window shows one box that names the file at fault.
        EXPECT_TRUE(PressPrint().isEmpty()) << c.what;
        ASSERT_EQ(recorder.calls().size(), 1) << c.what;
        EXPECT_EQ(recorder.calls()[0].title, "Vexa Lite Data Table Printing Error");
        EXPECT_TRUE(recorder.calls()[0].prompt.startsWith(c.error)) << recorder.calls()[0].prompt.toStdString();
        EXPECT_TRUE(recorder.calls()[0].prompt.contains(c.named)) << c.what;
        EXPECT_TRUE(recorder.calls()[0].prompt.endsWith("Please Contact Harnwick Customer Support for assistance"));
        // The installed design is copied in through a .new file and renamed into place, so the
        // next case starts from a readable design.
        QFile::copy(qEnvironmentVariable("FENLOR_BIN_DIR") + "/Reports/VexaLiteDT.rpt", ReportsDir + "VexaLiteDT.rpt.new");
        QFile::remove(ReportsDir + "VexaLiteDT.rpt");
        QFile::rename(ReportsDir + "VexaLiteDT.rpt.new", ReportsDir + "VexaLiteDT.rpt");
    }
    // Neither failure wrote to the user's own file next to the database.
    EXPECT_EQ(Read(DataDir + "VexaLiteDT.txt"), "the user's own notes");
}

}  // namespace
