// The printed Kiro Ultra session summary: the report database's row, the
// report read back from PDF, and a print of every session that leaves the
// sessions and the settings as they were.
#include <gtest/gtest.h>

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>

#include "core/Global.h"
#include "core/Settings.h"
#include "families/vexaultra_kiroultra/KiroUltra_Codec.h"
#include "families/vexaultra_kiroultra/KiroUltra_Report.h"
#include "families/vexaultra_kiroultra/KiroUltra_Sessions.h"
#include "families/vexaultra_kiroultra/KiroUltraTestSessions.h"
#include "platform/Forms.h"
#include "reports/ReportTestSupport.h"
#include "reports/SummaryPrint.h"
#include "views/SessionViews.h"
#include "views/SummaryFamilies.h"
#include "views/frmVexaSummary.h"

using namespace fenlor;

namespace {

// A carbon monoxide sensor with the decimal-point option; the STEL level is
// passed by the hour-long session below.
KUHeaderData CoHeader(quint8 sensorCode = 0, quint8 sensorIndex = 0) {
    // Alarms in tenths: a ceiling of 20.0, a STEL level of 10.0 and a TWA level of 25.0. The
    // sensor code and type index pick the gas name; 0, 0 prints CO.
    KUHeaderData h;
    h.CeilingAlarm = 200;
    h.StelAlarm = 100;
    h.TwaAlarm = 250;
    h.OptionFlags = 1;
    h.SerialNumber = 1234;
    h.SensorCode = sensorCode;
    h.SensorTypeIndex = sensorIndex;
    return h;
}

// KUO2TwaMark in the TWA alarm marks the oxygen model; 195 is its low alarm and 235 its high one.
KUHeaderData O2Header() {
    KUHeaderData h;
    h.CeilingAlarm = 195;
    h.StelAlarm = 235;
    h.TwaAlarm = KUO2TwaMark;
    h.SerialNumber = 77;
    return h;
}

KUSession Session(std::vector<qint32> readings, const KUHeaderData& header, qint32 quarterHourSum = 0,
                  const QString& comment = {}) {
    KUSession s = test::KUTestSession(std::move(readings), 60, header, quarterHourSum);
    s.Comment = comment;
    return s;
}

// An hour of 12.5 ppm: peak and average 12.5 (printed whole, the session's
// decimal flag being clear), STEL 12.5 above its level, TWA 500 / 32 tenths.
KUSession HourAtTwelveAndAHalf(const KUHeaderData& h) { return Session(std::vector<qint32>(60, 125), h, 500); }

QVariantMap SummaryRow(const QString& path) {
    // The connection gets its own name and is closed with the inner scope before removeDatabase,
    // as Qt requires, so a stale connection cannot linger between tests.
    QVariantMap row;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "kiro-summary");
        db.setDatabaseName(path);
        EXPECT_TRUE(db.open());
        QSqlQuery rows(QStringLiteral("SELECT * FROM SumTable"), db);
        EXPECT_TRUE(rows.next());
        // Copies the table's single row into a map keyed by field name; a second row fails the
        // test.
        for (int i = 0; i < rows.record().count(); ++i) row[rows.record().fieldName(i)] = rows.value(i);
        EXPECT_FALSE(rows.next());
    }
    QSqlDatabase::removeDatabase("kiro-summary");
    return row;
}

QString Value(const ReportRow& row, const char* field) {
    for (const auto& [name, value] : row)
        if (name == QLatin1String(field)) return value.toString();
    // A field the row lacks returns "<unset>", so it fails the comparison instead of matching an
    // empty value.
    return QStringLiteral("<unset>");
}

class KiroUltraReport : public ::testing::Test {
protected:
    // The print type is saved and set to 0; the destructor restores it and clears the session
    // globals and the summary window.
    KiroUltraReport() : printType(PrintSummaryType) {
        test::LoadEnglishTables();
        PrintSummaryType = 0;
    }
    ~KiroUltraReport() override {
        UnloadForm<frmVexaSummary>();
        PrintSummaryType = printType;
        CurrentDataFilePath.clear();
        KUHeader = {};
        KU_NoteModel(KUHeader);
        KUSessions.clear();
    }

    QVariantMap PrintedRow() const { return SummaryRow(DataDir + "KiroSum.db"); }

    int printType;
    test::ReportFolderScope folders{{"KiroSum.rpt"}};
    // Collects message boxes over the whole test, so a test can expect none.
    test::MsgBoxRecorder boxes;
};

TEST_F(KiroUltraReport, TheTableHoldsItsFieldsInOrder) {
    const ReportTable& table = KU_SummaryTable();
    ASSERT_EQ(table.Fields.size(), 39u);
    EXPECT_EQ(table.Name, "SumTable");
    // Each entry is a field's index, name and size; User_Logo has size 0 and is the long binary
    // field.
    const std::tuple<int, const char*, int> spots[] = {
        {0, "lbl_File_Name", 100}, {19, "User_Logo", 0},    {20, "User_Description", 40}, {21, "File_Name", 254},
        {31, "Sensor_Name", 7},    {36, "Sensor_Last_Zero", 40}, {38, "Comments", 80},
    };
    for (const auto& [index, name, size] : spots) {
        EXPECT_EQ(table.Fields[std::size_t(index)].Name, name);
        EXPECT_EQ(table.Fields[std::size_t(index)].Size, size) << name;
    }
    EXPECT_EQ(table.Fields[19].Type, FieldType::LongBinary);
}

TEST_F(KiroUltraReport, ASensorSessionPrintsWholePeaksAndOneDecimalExposures) {
    // The last argument, 1, shows the second session. Print type 0 prints only that one, and the
    // title pads the count: "Session 2 of  2".
    test::ShowKUSessions(CoHeader(), {Session({10, 20, 30}, CoHeader()), HourAtTwelveAndAHalf(CoHeader())}, 1);
    test::PreviewToPdfScope previews;
    InitSummaryPrint(KUModelCode);
    ASSERT_EQ(previews.pdfs.size(), 1);
    EXPECT_TRUE(boxes.calls().isEmpty());
    EXPECT_EQ(previews.titles, QStringList{"Kiro Ultra Session 2 of  2"});

    const QVariantMap row = PrintedRow();
    // The hour runs from 13:00 to 14:00. The STEL of 12.5 is above its 10.0 level and is starred,
    // and the TWA of 15.6 tenths prints as 1.6.
    const std::pair<const char*, QString> expected[] = {
        {"lbl_Instru_Name", "Kiro Ultra"},     {"lbl_Report_Type", " Session Summary"},
        {"lbl_Sensor_STEL", "STEL"},           {"lbl_Last_Span", "Last Span"},
        {"User_Description", "Acme Gas Safety"}, {"File_Name", "Downloaded - Not Saved"},
        {"Session_Num", "Session 2 of  2"},    {"Start_Time", "2024 Jan 01 13:00:00"},
        {"Stop_Time", "2024 Jan 01 14:00:00"}, {"Serial_Num", " 1234"},
        {"Sensor_Name", " CO"},                {"Sensor_Peak", " 12.5 ppm "},
        {"Sensor_STEL", " 12.5 ppm *"},        {"Sensor_TWA", " 1.6 ppm "},
        {"Sensor_Average", "  13 ppm"},
    };
    for (const auto& [field, value] : expected) EXPECT_EQ(row[field].toString(), value) << field;
    // The calibration dates as the window shows them: the date without its time.
    const frmVexaSummary& window = LoadedForm<frmVexaSummary>();
    EXPECT_EQ(row["Sensor_Last_Zero"].toString(), window.txt_TOX1_Last_Zero_Cal->text());
    EXPECT_EQ(row["Sensor_Last_Span"].toString(), window.txt_TOX1_Last_Span_Cal->text());
    // Dates and times in their fixed English forms, whatever the locale.
    EXPECT_TRUE(QRegularExpression(R"(^[A-Z][a-z]+day, [A-Z][a-z]+ \d\d, \d{4}$)")
                    .match(row["Current_Date"].toString())
                    .hasMatch())
        << row["Current_Date"].toString().toStdString();
    EXPECT_TRUE(QRegularExpression(R"(^\d\d:\d\d [AP]M$)").match(row["Current_Time"].toString()).hasMatch());

    // simplified collapses runs of spaces, so the PDF's "Session 2 of  2" reads as "Session 2 of
    // 2".
    const QString text = test::PdfText(previews.pdfs[0]).simplified();
    for (const char* shown : {"Kiro Ultra Session Summary", "Session 2 of 2", "Filename: Downloaded - Not Saved",
                              "12.5 ppm *", "1.6 ppm", "Acme Gas Safety"})
        EXPECT_TRUE(text.contains(shown)) << shown << "\n" << text.toStdString();
}

TEST_F(KiroUltraReport, WithoutAQuarterHourTheExposuresAreNotAvailable) {
    test::ShowKUSessions(CoHeader(), {Session({10, 20, 30}, CoHeader())});
    const ReportRow row = KU_SummaryRow(KUSessions[0], 0, QDateTime::currentDateTime());
    for (const char* field : {"Sensor_STEL", "Sensor_TWA", "Sensor_Average"})
        EXPECT_EQ(Value(row, field), " N/A") << field;
    // The peak of 30 tenths prints with one decimal as 3.0.
    EXPECT_EQ(Value(row, "Sensor_Peak"), " 3.0 ppm ");
}

TEST_F(KiroUltraReport, TheOxygenModelLeavesItsUnusedColumnsBlank) {
    CurrentDataFilePath = "/data/ozvi7.fnl";
    test::ShowKUSessions(O2Header(), {Session({209, 180}, O2Header())});
    test::PreviewToPdfScope previews;
    InitSummaryPrint(KUModelCode);
    ASSERT_EQ(previews.pdfs.size(), 1);
    const QVariantMap row = PrintedRow();
    EXPECT_EQ(row["lbl_Instru_Name"].toString(), "Ozvi Ultra");
    // File_Name prints the data file's name without its folder.
    EXPECT_EQ(row["File_Name"].toString(), "ozvi7.fnl");
    EXPECT_EQ(row["Sensor_Name"].toString(), " O2");
    EXPECT_EQ(row["Sensor_Peak"].toString(), " 20.9 % *");
    // Labels of the columns the oxygen model does not use become one space, and their values
    // become two.
    for (const char* label : {"lbl_Sensor_STEL", "lbl_Sensor_TWA", "lbl_Sensor_Average", "lbl_Last_Span"})
        EXPECT_EQ(row[label].toString(), " ") << label;
    for (const char* value : {"Sensor_STEL", "Sensor_TWA", "Sensor_Average", "Sensor_Last_Span"})
        EXPECT_EQ(row[value].toString(), "  ") << value;
    const QString text = test::PdfText(previews.pdfs[0]).simplified();
    EXPECT_TRUE(text.contains("Ozvi Ultra Session Summary")) << text.toStdString();
    EXPECT_TRUE(text.contains("20.9 % *"));
    EXPECT_FALSE(text.contains("STEL"));
}

TEST_F(KiroUltraReport, GasNamesPrintWholeFromTheSensorsOwnList) {
    // The same type index gives another name under code 170. " ALL TYPES" is longer than the
    // seven-character Sensor_Name field, yet prints whole.
    const std::tuple<quint8, quint8, QString> cases[] = {
        {0, 3, " NH3"}, {170, 3, " ClO2"}, {0, 11, " ALL TYPES"},  // longer than its field
    };
    for (const auto& [code, index, name] : cases) {
        SCOPED_TRACE(name.toStdString());
        test::ShowKUSessions(CoHeader(code, index), {Session({10}, CoHeader(code, index))});
        test::PreviewToPdfScope previews;
        InitSummaryPrint(KUModelCode);
        ASSERT_EQ(previews.pdfs.size(), 1);
        EXPECT_EQ(PrintedRow()["Sensor_Name"].toString(), name);
        EXPECT_TRUE(test::PdfText(previews.pdfs[0]).contains(name.trimmed()));
    }
}

TEST_F(KiroUltraReport, AllSessionsPrintInTurnAndNothingIsWrittenBack) {
    // Print type 1 prints every session in turn.
    PrintSummaryType = 1;
    const QString comment = QStringLiteral("zero\tcheck");  // printed filtered, "zerocheck"
    test::ShowKUSessions(CoHeader(), {Session({10}, CoHeader(), 0, comment), Session({20, 30}, CoHeader()),
                      HourAtTwelveAndAHalf(CoHeader())},
         1);
    // The caption and the description are captured before printing, so the checks can show that
    // printing left them unchanged.
    const QString captionShown = LoadedForm<frmVexaSummary>().fra_Selected_Session->title();
    const QString descriptionBefore = UserDescription;

    test::PreviewToPdfScope previews;
    InitSummaryPrint(KUModelCode);

    EXPECT_EQ(previews.titles, (QStringList{"Kiro Ultra Session 1 of  3", "Kiro Ultra Session 2 of  3",
                                            "Kiro Ultra Session 3 of  3"}));
    ASSERT_EQ(previews.pdfs.size(), 3);
    EXPECT_TRUE(test::PdfText(previews.pdfs[0]).contains("zerocheck"));
    // Walking the sessions leaves the current index on the session shown, index 1, and leaves the
    // stored comment unfiltered.
    EXPECT_EQ(CurrentSessionIndex, 1);
    EXPECT_EQ(LoadedForm<frmVexaSummary>().fra_Selected_Session->title(), captionShown);
    EXPECT_EQ(KUSessions[0].Comment, comment);
    EXPECT_EQ(UserDescription, descriptionBefore);
}

TEST_F(KiroUltraReport, TheSummaryWindowsPrintButtonPrintsTheSessionShown) {
    test::ShowKUSessions(CoHeader(), {Session({10}, CoHeader()), Session({20, 30}, CoHeader())}, 1);
    test::PreviewToPdfScope previews;
    // CB[5] is the summary window's print button; with print type 0 it prints only the session
    // shown.
    LoadedForm<frmVexaSummary>().CB[5]->click();
    EXPECT_EQ(previews.titles, QStringList{"Kiro Ultra Session 2 of  2"});
    EXPECT_TRUE(boxes.calls().isEmpty());
}

}  // namespace
