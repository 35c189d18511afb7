// The printed session summary of the Vexa Lite and Halvex 3, from the
// summary window's Print command to the preview, the printer and PDF.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTextEdit>

#include "core/Global.h"
#include "core/Settings.h"
#include "families/vexalite_halvex/VexaLite_HVX3_Report.h"
#include "families/vexalite_halvex/VexaLite_HVX3_Summary.h"
#include "platform/Forms.h"
#include "reports/ReportPrint.h"
#include "reports/ReportTestSupport.h"
#include "reports/SummaryPrint.h"
#include "support/HVX3VLSessionFixtures.h"
#include "views/frmSessionAlarmSummary.h"
#include "views/frmVexaSummary.h"

using namespace fenlor;
using namespace fenlor::test;

namespace {

// The fields of "SumTable" in their order, with their sizes (0: the picture).
const std::vector<std::pair<QString, int>>& PartFields() {
    // Built once by a lambda into a function-local static; the order matters, as the database test
    // compares it column by column with the table's declaration order.
    static const std::vector<std::pair<QString, int>> fields = [] {
        // File name label first, at 100 where the label fields that follow are 50.
        std::vector<std::pair<QString, int>> f{{"lbl_File_Name", 100}};
        for (const char* name :
             {"lbl_Instru_Name", "lbl_Report_Type", "lbl_Date", "lbl_Time", "lbl_FW_Version", "lbl_Serial_Num",
              "lbl_User_ID", "lbl_Location", "lbl_Peak_Temp", "lbl_Low_Temp", "lbl_Start_Time", "lbl_Duration",
              "lbl_Stop_Time", "lbl_Interval", "lbl_Data_Points", "lbl_Sensor_Type", "lbl_Serial_Num2",
              "lbl_Sensor_Peak", "lbl_Sensor_Low", "lbl_Peak_Stel", "lbl_TWA", "lbl_Average", "lbl_Last_Zero",
              "lbl_Last_Span", "lbl_HC_Cal_Gas", "lbl_HC_Cal_Gas_Ratio", "lbl_Comments", "lbl_Alarm_Summary",
              "lbl_O2_Alarm_Summary", "lbl_LEL_Alarm_Summary", "lbl_HC_Alarm_Summary", "lbl_TOX1_Alarm_Summary",
              "lbl_TOX2_Alarm_Summary", "lbl_TOX3_Alarm_Summary", "lbl_PUMP_Alarm_Summary",
              "lbl_BATTERY_Alarm_Summary"})
            f.push_back({name, 50});
        // Size 0 marks the one column declared BLOB instead of VARCHAR: the logo picture.
        const std::pair<const char*, int> rest[] = {
            {"User_Logo", 0}, {"User_Description", 50}, {"File_Name", 254}, {"Current_Date", 50},
            {"Current_Time", 50}, {"FW_Version", 50}, {"Session_Num", 50}, {"Start_Time", 50}, {"Stop_Time", 50},
            {"Session_Duration", 50}, {"Session_Interval", 50}, {"Data_Points", 50}, {"Serial_Num", 10},
            {"User_ID", 16}, {"Location", 16}, {"Peak_Temp", 50}, {"Low_Temp", 50},
            {"O2_Name", 7}, {"O2_Serial_Num", 7}, {"O2_Peak", 10}, {"O2_Min", 10}, {"O2_Average", 10},
            {"O2_Last_Zero", 50},
            {"LEL_Name", 7}, {"LEL_Serial_Num", 7}, {"LEL_Peak", 10}, {"LEL_Average", 10}, {"LEL_Last_Zero", 50},
            {"LEL_Last_Span", 50},
            {"HC_Name", 7}, {"HC_Serial_Num", 7}, {"HC_Peak", 16}, {"HC_Min", 16}, {"HC_Peak_STEL", 16},
            {"HC_TWA", 16}, {"HC_Average", 16}, {"HC_Last_Zero", 50}, {"HC_Last_Span", 50}, {"HC_Cal_Gas", 50},
            {"HC_Cal_Gas_Ratio", 50}};
        for (const auto& [name, size] : rest) f.push_back({name, size});
        // Nine fields per TOX channel, 27 in all, each in the same suffix order.
        for (const char* tox : {"TOX1", "TOX2", "TOX3"}) {
            const QString t = tox;
            for (const auto& [suffix, size] : std::initializer_list<std::pair<const char*, int>>{
                     {"_Name", 7}, {"_Serial_Num", 7}, {"_Peak", 12}, {"_Min", 12}, {"_Peak_STEL", 12},
                     {"_TWA", 12}, {"_Average", 12}, {"_Last_Zero", 50}, {"_Last_Span", 50}})
                f.push_back({t + suffix, size});
        }
        f.push_back({"Comments", 80});
        // The alarm summaries run O2, HC, LEL, unlike the label fields' O2, LEL, HC, and add CO2;
        // the count comes to 1 + 36 + 40 + 27 + 1 + 9 = 114.
        for (const char* s : {"O2", "HC", "LEL", "TOX1", "TOX2", "TOX3", "CO2", "PUMP", "BATTERY"})
            f.push_back({QString(s) + "_Alarm_Summary", 254});
        return f;
    }();
    return fields;
}

// All of the report database a test needs: its table names, SumTable's columns with declared types
// in declaration order, and every row keyed by field name.
struct DbRow {
    QStringList tables;
    QList<std::pair<QString, QString>> columns;  // name, declared type
    QList<QVariantMap> rows;
};

DbRow ReadSummaryDatabase(const QString& path) {
    DbRow read;
    {
        // Opened under its own connection name inside a block, so the database handle and both
        // queries are destroyed before removeDatabase; Qt warns of a connection still in use
        // otherwise.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "summary-test");
        db.setDatabaseName(path);
        // EXPECT rather than ASSERT, as gtest's fatal assertions only work in functions returning
        // void.
        EXPECT_TRUE(db.open());
        read.tables = db.tables();
        QSqlQuery info(R"(SELECT name, type FROM pragma_table_info('SumTable') ORDER BY cid)", db);
        while (info.next()) read.columns.append({info.value(0).toString(), info.value(1).toString()});
        QSqlQuery rows(R"(SELECT * FROM "SumTable")", db);
        while (rows.next()) {
            QVariantMap row;
            // Each row becomes a map from field name to value, so tests look fields up by name
            // whatever their position.
            for (int i = 0; i < rows.record().count(); ++i) row[rows.record().fieldName(i)] = rows.value(i);
            read.rows << row;
        }
    }
    QSqlDatabase::removeDatabase("summary-test");
    return read;
}

// Takes the first field of that name; a missing field adds a non-fatal failure and returns an
// empty string, which also fails the caller's comparison.
QString RowValue(const ReportRow& row, const QString& field) {
    for (const auto& [name, value] : row)
        if (name == field) return value.toString();
    ADD_FAILURE() << "no field " << field.toStdString();
    return QString();
}

// Blanks of any length read as one, as pdftotext lays words out.
QString Words(const QString& text) { return text.simplified(); }

// Each test gets its own temporary data and report folders holding copies of the two summary
// designs; the six settings changed here are saved first and restored at destruction.
class SummaryPrint : public ::testing::Test {
protected:
    SummaryPrint()
        : oldDataDir_(DataDir), oldReportsDir_(ReportsDir), oldPreview_(ShowPrintPreview),
          oldType_(PrintSummaryType), oldLogo_(UserLogo), oldDescription_(UserDescription) {
        // Summary state is reset on the way in and again on the way out, after both windows are
        // unloaded.
        ResetSummaryState();
        QDir(dir_.path()).mkpath("DB");
        QDir(dir_.path()).mkpath("Reports");
        // Trailing slashes are needed, as paths are built by appending names, as in DataDir +
        // "VexaLiteSum.db".
        DataDir = dir_.path() + "/DB/";
        ReportsDir = dir_.path() + "/Reports/";
        for (const char* design : {"VexaLiteSum.rpt", "HVX3Sum.rpt"})
            QFile::copy(qEnvironmentVariable("FENLOR_BIN_DIR") + "/Reports/" + design, ReportsDir + design);
        // With the preview on, a print goes to the preview, which PreviewToPdfScope captures;
        // printer tests turn it off.
        ShowPrintPreview = true;
        // Type 0 prints the session shown; the tests that set 1 get one print per session.
        PrintSummaryType = 0;
        // "NONE" leaves the User_Logo column null, as the database test checks.
        UserLogo = "NONE";
        // Padded with blanks so the database test can check the printed copy is trimmed while the
        // setting keeps its blanks.
        UserDescription = "  Acme Gas Safety  ";
    }
    ~SummaryPrint() override {
        DataDir = oldDataDir_;
        ReportsDir = oldReportsDir_;
        ShowPrintPreview = oldPreview_;
        PrintSummaryType = oldType_;
        UserLogo = oldLogo_;
        UserDescription = oldDescription_;
        UnloadForm<frmVexaSummary>();
        UnloadForm<frmSessionAlarmSummary>();
        ResetSummaryState();
    }

    // Three sessions of the model listed in the summary window, the second shown.
    void LoadAndShow(int model, int shown = 2) {
        std::vector<HVX3VLSessionHeader> sessions;
        // Sessions are numbered from 1, and CurrentSessionIndex is one-based here: shown 2 prints
        // "Session 2 of 3".
        for (int n = 1; n <= 3; ++n) sessions.push_back(MakeSession(model, n));
        sessions[1].AlarmFlags[3] = 0x03;  // alarms in the second session
        // The third session's TOX1 is CO, which prints in whole ppm where the others print tenths,
        // as the all-sessions test checks.
        sessions[2].TOX1GasName = QStringLiteral("CO");
        LoadSessions(sessions);
        // Sessions go in before the list is loaded and the index is set before the window is
        // initialised.
        HVX3_VL_LoadSessionList(HVX3_VL_ModelName(model));
        CurrentSessionIndex = qint16(shown);
        HVX3_VL_InitSessionSummaryForm(model);
    }

    // The same VexaLiteSum.db serves both models; the Halvex 3 test reads it too.
    QString Database() const { return DataDir + "VexaLiteSum.db"; }
    QString Path(const QString& name) const { return dir_.filePath(name); }

    // QTemporaryDir removes the folder and everything printed into it when the fixture ends.
    QTemporaryDir dir_;
    // Records message boxes for the whole test; tests that expect none check its calls are empty.
    MsgBoxRecorder boxes;

private:
    QString oldDataDir_, oldReportsDir_;
    bool oldPreview_;
    int oldType_;
    QString oldLogo_, oldDescription_;
};

// ---- The report database ------------------------------------------------------------

TEST_F(SummaryPrint, TheDatabaseHoldsThePartsTableAndOneRowOfTheSessionShown) {
    LoadAndShow(Halvex3Model);
    PreviewToPdfScope previews;
    // Preview is on and type is 0, so one print of the shown session is captured.
    InitSummaryPrint(Halvex3Model);
    ASSERT_EQ(previews.pdfs.size(), 1);

    const DbRow db = ReadSummaryDatabase(Database());
    EXPECT_EQ(db.tables, QStringList{"SumTable"});
    // 114 columns: the 37 label fields, 40 header, O2, LEL and HC fields, 27 TOX fields, the
    // comments and 9 alarm summaries of PartFields.
    ASSERT_EQ(db.columns.size(), 114);
    for (std::size_t i = 0; i < PartFields().size(); ++i) {
        const auto& [name, size] = PartFields()[i];
        EXPECT_EQ(db.columns[int(i)].first, name) << "field " << i + 1;
        // A size of 0 expects BLOB, any other n expects VARCHAR(n).
        EXPECT_EQ(db.columns[int(i)].second, size ? QStringLiteral("VARCHAR(%1)").arg(size) : QStringLiteral("BLOB"))
            << name.toStdString();
    }
    ASSERT_EQ(db.rows.size(), 1);
    const QVariantMap& row = db.rows[0];
    EXPECT_EQ(row["lbl_Instru_Name"].toString(), "Halvex 3");
    EXPECT_EQ(row["lbl_Report_Type"].toString(), " Session Summary");
    EXPECT_EQ(row["File_Name"].toString(), "Downloaded - Not Saved");
    EXPECT_EQ(row["Session_Num"].toString(), "Session 2 of 3");
    EXPECT_EQ(row["User_Description"].toString(), "Acme Gas Safety");
    EXPECT_EQ(UserDescription, "  Acme Gas Safety  ");  // the setting itself is not touched
    // The serial keeps its trailing blank; the user ID does the same on the next line.
    EXPECT_EQ(row["Serial_Num"].toString(), "12345 ");
    EXPECT_EQ(row["User_ID"].toString(), "USER2 ");
    EXPECT_EQ(row["lbl_O2_Alarm_Summary"].toString(), "O2 Alarms:");
    EXPECT_EQ(row["lbl_TOX3_Alarm_Summary"].toString(), "NH3 Alarms:");
    EXPECT_TRUE(row["User_Logo"].isNull());
    EXPECT_TRUE(row["CO2_Alarm_Summary"].isNull());
    // The comment is padded out to 80, the Comments column's declared size.
    EXPECT_EQ(row["Comments"].toString(), QStringLiteral("Comment of session 2").leftJustified(80));
    EXPECT_EQ(previews.titles, QStringList{"Halvex 3 Session Summary - Session 2 of 3"});
}

TEST_F(SummaryPrint, AVexaLiteLeavesTheHalvexChannelsBlank) {
    LoadAndShow(VexaLiteModel);
    const ReportRow row = HVX3_VL_SummaryRow(VexaLiteModel, HVX3VLSessions[1], 1);
    // On a VexaLiteModel the HC and TOX3 values print two blanks, while the labels and cal gas
    // fields on the next check print one.
    for (const char* field : {"HC_Name", "HC_Serial_Num", "HC_Peak", "HC_Last_Span", "TOX3_Name", "TOX3_Peak"})
        EXPECT_EQ(RowValue(row, field), "  ") << field;
    for (const char* field : {"lbl_HC_Alarm_Summary", "lbl_TOX3_Alarm_Summary", "HC_Cal_Gas", "lbl_HC_Cal_Gas"})
        EXPECT_EQ(RowValue(row, field), " ") << field;
}

// Values of one channel as the Part's edge cases give them.
TEST_F(SummaryPrint, ChannelValuesFollowTheSummarysTexts) {
    LoadAndShow(Halvex3Model, 1);
    struct Case {
        const char* what;
        std::function<void(HVX3VLSessionHeader&)> change;
        const char* field;
        const char* expected;
    };
    // Each case starts from a fresh session, so one change never carries into the next; -999
    // prints "N/A" while -998 is kept as a value and prints -99.8 in tenths.
    const Case cases[] = {
        {"no reading", [](auto& h) { h.O2Peak = -999; }, "O2_Peak", "N/A"},
        {"-998 is a value", [](auto& h) { h.O2Low = -998; }, "O2_Min", " -99.8 %"},
        {"99.9 %LEL rounds to 100", [](auto& h) { h.LELPeak = 999; }, "LEL_Peak", " 100 %"},
        {"over range", [](auto& h) { h.LELPeak = 1000; }, "LEL_Peak", "100+ %"},
        {"TOX1 minimum alone", [](auto& h) { h.TOX1Min = -999; }, "TOX1_Min", "N/A"},
        {"TOX1 peak unaffected", [](auto& h) { h.TOX1Min = -999; }, "TOX1_Peak", " 3.5 ppm"},
        {"CO reads whole ppm", [](auto& h) { h.TOX1GasName = QStringLiteral("CO"); }, "TOX1_Peak", " 4 ppm"},
        {"a hundredths sensor wins over CO",
         [](auto& h) {
             h.TOX1GasName = QStringLiteral("CO");
             // The serial ending in X is what makes the TOX1 peak print in hundredths, even with
             // the gas named CO.
             h.TOX1SerialNumber = QStringLiteral("A1B2CX");
         },
         "TOX1_Peak", " 0.35 ppm"},
        {"its serial without the mark",
         [](auto& h) { h.TOX1SerialNumber = QStringLiteral("A1B2CX"); }, "TOX1_Serial_Num", "A1B2C "},
        {"HC in ppm", [](auto& h) { h.HCPeak = 150; }, "HC_Peak", " 1500 ppm"},
        {"calibration date", [](auto&) {}, "TOX2_Last_Span", "2/2/2025"},
        {"invalid calibration date", [](auto& h) { h.TOX2ZeroCalStamp = {0xFF, 0xFF, 0xFF, 0xFF}; }, "TOX2_Last_Zero",
         "N/A"},
        {"cal gas", [](auto& h) { h.HCCalGasIndex = 1, h.HCCalGasRatio = 250; }, "HC_Cal_Gas_Ratio",
         "100% LEL = 2.50% by Volume"},
        {"cal gas index outside the table", [](auto& h) { h.HCCalGasIndex = 99; }, "HC_Cal_Gas", " "},
    };
    for (const Case& c : cases) {
        HVX3VLSessionHeader h = MakeSession(Halvex3Model, 1);
        c.change(h);
        EXPECT_EQ(RowValue(HVX3_VL_SummaryRow(Halvex3Model, h, 1), c.field), c.expected) << c.what;
    }
    HVX3VLSessionHeader lite = MakeSession(VexaLiteModel, 1);
    lite.TOX1SerialNumber = QStringLiteral("DUAL1X");
    // On a VexaLiteModel, an X-marked TOX1 serial prints as the TOX2 serial with its last
    // character blanked.
    EXPECT_EQ(RowValue(HVX3_VL_SummaryRow(VexaLiteModel, lite, 1), "TOX2_Serial_Num"), "DUAL1 ");
    CurrentDataFilePath = "/data/site/Tank.vlt";
    // Only the file name of the data path prints; with no path set the first test reads
    // "Downloaded - Not Saved".
    EXPECT_EQ(RowValue(HVX3_VL_SummaryRow(VexaLiteModel, lite, 1), "File_Name"), "Tank.vlt");
}

TEST_F(SummaryPrint, ASecondPrintReplacesTheFirstAndLeavesTheUsersFilesAlone) {
    LoadAndShow(VexaLiteModel);
    // Files with names next to the database's, which both prints must leave byte for byte as
    // written.
    const QStringList own{"VexaLiteSum.mdb", "VexaLiteSum.txt", "notes.db"};
    for (const QString& name : own) {
        QFile file(DataDir + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(name.toUtf8());
    }
    PreviewToPdfScope previews;
    InitSummaryPrint(VexaLiteModel);
    // The second print, of session 3, leaves one row in the database: it replaces the first
    // print's row.
    CurrentSessionIndex = 3;
    InitSummaryPrint(VexaLiteModel);
    ASSERT_EQ(previews.pdfs.size(), 2);
    const DbRow db = ReadSummaryDatabase(Database());
    ASSERT_EQ(db.rows.size(), 1);
    EXPECT_EQ(db.rows[0]["Session_Num"].toString(), "Session 3 of 3");
    for (const QString& name : own) {
        QFile file(DataDir + name);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), name.toUtf8());
    }
    EXPECT_TRUE(boxes.calls().isEmpty());
}

// ---- What is printed ------------------------------------------------------------------

TEST_F(SummaryPrint, ThePdfShowsWhatTheSummaryWindowShows) {
    // Both models run in one test, each with its own preview scope, so each model is checked
    // against its single PDF.
    for (const int model : {VexaLiteModel, Halvex3Model}) {
        LoadAndShow(model);
        frmVexaSummary& form = LoadedForm<frmVexaSummary>();
        PreviewToPdfScope previews;
        InitSummaryPrint(model);
        ASSERT_EQ(previews.pdfs.size(), 1);
        const QString text = Words(PdfText(previews.pdfs[0]));
        int checked = 0;
        for (QLineEdit* box : form.findChildren<QLineEdit*>()) {
            const QString shown = Words(box->text());
            // Hidden and blank boxes are skipped; the others must appear in the PDF text once runs
            // of blanks are collapsed.
            if (!box->isVisibleTo(&form) || shown.isEmpty()) continue;
            EXPECT_TRUE(text.contains(shown)) << box->objectName().toStdString() << " \"" << shown.toStdString() << "\"";
            ++checked;
        }
        // A floor on boxes checked, so a window that showed few values cannot pass by checking
        // nothing.
        EXPECT_GE(checked, model == Halvex3Model ? 45 : 30);
        EXPECT_TRUE(text.contains("Page 1 of 1"));
        EXPECT_TRUE(text.contains("Acme Gas Safety"));
        // The NH3 alarm label prints on the Halvex3Model only.
        EXPECT_EQ(model == Halvex3Model, text.contains("NH3 Alarms:"));
    }
}

TEST_F(SummaryPrint, TheLogoIsPrintedWhenOneIsSet) {
    LoadAndShow(VexaLiteModel);
    const QByteArray logo = PngPicture(Qt::darkGreen);
    QFile file(Path("logo.png"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(logo);
    file.close();
    UserLogo = Path("logo.png");
    PreviewToPdfScope previews;
    InitSummaryPrint(VexaLiteModel);
    ASSERT_EQ(previews.pdfs.size(), 1);
    EXPECT_EQ(PdfImageCount(previews.pdfs[0]), 1);
    // The logo file's bytes go into User_Logo unchanged and the PDF holds one image.
    EXPECT_EQ(ReadSummaryDatabase(Database()).rows.value(0)["User_Logo"].toByteArray(), logo);
    EXPECT_TRUE(boxes.calls().isEmpty());
}

TEST_F(SummaryPrint, ALogoThatCannotBePrintedIsNamedAndTheReportPrintsWithoutIt) {
    LoadAndShow(VexaLiteModel);
    QFile text(Path("logo.png"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("these are not the pixels you are looking for");
    text.close();
    // A text file named as a PNG and a file that does not exist each give one exclamation box
    // naming the path, and the report still prints, with no image.
    for (const QString& logo : {Path("logo.png"), Path("gone.png")}) {
        UserLogo = logo;
        // A new recorder and preview scope for each logo, so the counts cover that print only.
        MsgBoxRecorder recorder;
        PreviewToPdfScope previews;
        InitSummaryPrint(VexaLiteModel);
        ASSERT_EQ(recorder.calls().size(), 1);
        EXPECT_TRUE(recorder.calls()[0].prompt.contains(logo));
        EXPECT_EQ(recorder.calls()[0].buttons, Mb::Exclamation);
        ASSERT_EQ(previews.pdfs.size(), 1);
        EXPECT_EQ(PdfImageCount(previews.pdfs[0]), 0);
    }
}

// ---- Failures ------------------------------------------------------------------------

TEST_F(SummaryPrint, AMissingDesignPrintsNothingAndSaysWhichFile) {
    LoadAndShow(Halvex3Model);
    QFile::remove(ReportsDir + "HVX3Sum.rpt");
    ShowPrintPreview = false;
    // Preview off and a dialog that would answer 1 put the print on the printer path, yet the
    // dialog is never shown.
    PrinterDialogScope dialog(1);
    PreviewToPdfScope previews;
    InitSummaryPrint(Halvex3Model);
    ASSERT_EQ(boxes.calls().size(), 1);
    EXPECT_EQ(boxes.calls()[0].title, "Fenlor Missing Files");
    EXPECT_EQ(boxes.calls()[0].prompt,
              ReportsDir + "HVX3Sum.rpt file is missing.\r\nFenlor will not be able to print reports until this file "
                           "is restored.\r\n\r\nPlease re-install Fenlor to restore the proper report files (*.rpt).");
    EXPECT_EQ(boxes.calls()[0].buttons, Mb::Critical);
    EXPECT_TRUE(dialog.shownFlags.isEmpty());
    EXPECT_TRUE(previews.titles.isEmpty());
    // The design is checked before the report database is made, so no database file is left.
    EXPECT_FALSE(QFile::exists(Database()));
}

TEST_F(SummaryPrint, ADesignThatDoesNotReadPrintsNothing) {
    LoadAndShow(VexaLiteModel);
    // All sessions are asked for, yet the unreadable design stops the print after one box.
    PrintSummaryType = 1;
    QFile design(ReportsDir + "VexaLiteSum.rpt");
    ASSERT_TRUE(design.open(QIODevice::WriteOnly));
    design.write("{ \"page\": { \"size\": \"Letter\" }, \"reportHeader\": { \"items\": [] } }");
    design.close();
    PreviewToPdfScope previews;
    InitSummaryPrint(VexaLiteModel);
    ASSERT_EQ(boxes.calls().size(), 1);
    EXPECT_EQ(boxes.calls()[0].title, "Vexa Lite Session Summary Printing Error");
    EXPECT_TRUE(boxes.calls()[0].prompt.startsWith("Error was #:  20525\r\nDescription:  The report design "));
    EXPECT_TRUE(boxes.calls()[0].prompt.contains("reportHeader: height is missing"));
    EXPECT_TRUE(previews.titles.isEmpty());
    EXPECT_FALSE(QFile::exists(Database()));
}

TEST_F(SummaryPrint, ADatabaseThatCannotBeMadeStopsAllSessionsAtTheFirst) {
    LoadAndShow(VexaLiteModel);
    PrintSummaryType = 1;
    // A folder that does not exist means the database cannot be made; all sessions stop at the
    // first, with one box and no preview.
    DataDir = Path("no such folder") + "/";
    PreviewToPdfScope previews;
    InitSummaryPrint(VexaLiteModel);
    ASSERT_EQ(boxes.calls().size(), 1);
    EXPECT_EQ(boxes.calls()[0].title, "Vexa Lite Printing Error");
    EXPECT_TRUE(boxes.calls()[0].prompt.startsWith("        Error was #: 3051\r\nDescription: The report database "));
    EXPECT_TRUE(boxes.calls()[0].prompt.contains("VexaLiteSum.db"));
    EXPECT_TRUE(previews.titles.isEmpty());
}

TEST_F(SummaryPrint, WithoutAPrinterThePrinterMessageIsShown) {
    LoadAndShow(VexaLiteModel);
    ShowPrintPreview = false;
    PrinterDialogScope dialog(1);
    // No PrinterStandInScope here: the dialog is still shown once, then the no-printer box
    // follows.
    InitSummaryPrint(VexaLiteModel);
    EXPECT_EQ(dialog.shownFlags, QList<int>{0x10000C});
    ASSERT_EQ(boxes.calls().size(), 1);
    EXPECT_EQ(boxes.calls()[0].title, "No printer is installed");
    EXPECT_EQ(boxes.calls()[0].prompt, "Error was #: 20526\r\nDescription: No printer is installed\r\n\r\n"
                                       "A printer MUST BE installed in order to print reports!");
}

TEST_F(SummaryPrint, CancellingThePrinterDialogPrintsNothingQuietly) {
    LoadAndShow(VexaLiteModel);
    ShowPrintPreview = false;
    PrintSummaryType = 1;
    PrinterStandInScope printer;
    // A dialog answering -1 cancels: no job, no box and no database.
    PrinterDialogScope dialog(-1);
    InitSummaryPrint(VexaLiteModel);
    EXPECT_EQ(dialog.shownFlags.size(), 1);
    EXPECT_TRUE(printer.jobs.isEmpty());
    EXPECT_TRUE(boxes.calls().isEmpty());
    EXPECT_FALSE(QFile::exists(Database()));
}

TEST_F(SummaryPrint, ThePrinterPrintsOneRunPerCopy) {
    struct Case {
        int type;
        int copies;
        int jobs;
    };
    // Jobs are copies times prints: 0 copies give no job, 3 give 3, and type 1 over three sessions
    // with 2 copies gives 6.
    for (const Case c : {Case{0, 0, 0}, Case{0, 1, 1}, Case{0, 3, 3}, Case{1, 2, 6}}) {
        LoadAndShow(Halvex3Model);
        ShowPrintPreview = false;
        PrintSummaryType = c.type;
        PrinterStandInScope printer;
        PrinterDialogScope dialog(c.copies);
        InitSummaryPrint(Halvex3Model);
        EXPECT_EQ(dialog.shownFlags.size(), 1) << c.type << "/" << c.copies;
        ASSERT_EQ(printer.jobs.size(), c.jobs) << c.type << "/" << c.copies;
        // Every job is one copy, so copies print as separate runs instead of a single job asking
        // for several copies.
        for (int copies : printer.copyCounts) EXPECT_EQ(copies, 1);
        if (c.jobs > 0) {
            EXPECT_TRUE(Words(PdfText(printer.jobs.last())).contains("Halvex 3 Session Summary"));
        }
        if (c.type == 1) {
            // Under type 1 the last job is the third session.
            EXPECT_TRUE(Words(PdfText(printer.jobs.last())).contains("Session 3 of 3"));
        }
        EXPECT_TRUE(boxes.calls().isEmpty());
    }
}

// ---- All sessions --------------------------------------------------------------------

TEST_F(SummaryPrint, AllSessionsPreviewEachInTurnAndComeBackToTheSessionShown) {
    LoadAndShow(Halvex3Model, 2);
    PrintSummaryType = 1;
    frmVexaSummary& form = LoadedForm<frmVexaSummary>();
    // The shown session, alarm symbols, TOX1 gas name, user ID box, alarm text and all three
    // stored sessions are saved, so the test can check printing every session changes none of
    // them.
    const HVX3VLSessionHeader shown = HVX3VLCurrentSession;
    const QString symbols = SessionAlarmSymbols;
    const QString gas = GasNameTOX1;
    const QString user = form.txt_User_ID->text();
    const QString alarms = LoadedForm<frmSessionAlarmSummary>().rtb_Session_Alarms->toPlainText();
    std::vector<HVX3VLSessionHeader> before(HVX3VLSessions.begin() + 1, HVX3VLSessions.begin() + 4);

    PreviewToPdfScope previews;
    InitSummaryPrint(Halvex3Model);
    // One preview per session in order, each opened with the report window geometry.
    EXPECT_EQ(previews.titles, (QStringList{"Halvex 3 Session Summary - Session 1 of 3",
                                            "Halvex 3 Session Summary - Session 2 of 3",
                                            "Halvex 3 Session Summary - Session 3 of 3"}));
    const QRect expected = ReportWindowGeometry();
    for (const QRect& geometry : previews.geometries) EXPECT_EQ(geometry, expected);
    ASSERT_EQ(previews.pdfs.size(), 3);
    // The third session's CO prints in whole ppm, the others' NO2 in tenths.
    EXPECT_TRUE(Words(PdfText(previews.pdfs[2])).contains(" 4 ppm"));
    EXPECT_TRUE(Words(PdfText(previews.pdfs[0])).contains(" 3.5 ppm"));

    // After the last session the index is back on the session shown, 2, not on 3.
    EXPECT_EQ(CurrentSessionIndex, 2);
    EXPECT_TRUE(HVX3VLCurrentSession == shown);
    EXPECT_EQ(SessionAlarmSymbols, symbols);
    EXPECT_EQ(GasNameTOX1, gas);
    EXPECT_EQ(form.txt_User_ID->text(), user);
    EXPECT_EQ(LoadedForm<frmSessionAlarmSummary>().rtb_Session_Alarms->toPlainText(), alarms);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(HVX3VLSessions[std::size_t(i + 1)] == before[std::size_t(i)]) << i + 1;
}

TEST_F(SummaryPrint, ThePrintButtonOfTheSummaryWindowPrintsTheSessionShown) {
    LoadAndShow(VexaLiteModel, 3);
    QStringList previewTitles;
    // Answers each modal dialog: the summary window has its Print button clicked and is closed,
    // and any other dialog, the preview, has its title recorded and is closed.
    ModalResponderScope modal([&](QDialog& dialog) {
        if (dialog.objectName() == "frmVexaSummary") {
            static_cast<frmVexaSummary&>(dialog).CB[5]->click();
            dialog.reject();
        } else {
            previewTitles << dialog.windowTitle();
            dialog.reject();
        }
        return 0;
    });
    ShowModal(LoadedForm<frmVexaSummary>());
    EXPECT_EQ(previewTitles, QStringList{"Vexa Lite Session Summary - Session 3 of 3"});
}

}  // namespace
