// The printed Kiro Ultra configuration: the two one-row tables read from the
// dialog, and the report itself read back from its PDF.
#include <gtest/gtest.h>

#include <QPushButton>

#include "config_editor/frmKIROConfig.h"
#include "core/Global.h"
#include "core/Settings.h"
#include "core/UITexts.h"
#include "families/vexaultra_kiroultra/KiroUltraConfigFixtures.h"
#include "families/vexaultra_kiroultra/KiroUltra_ConfigReport.h"
#include "families/vexaultra_kiroultra/KiroUltra_Configure.h"
#include "reports/ReportTestSupport.h"
#include "support/PdfLayout.h"
#include "views/SessionViews.h"

using namespace fenlor;
using test::CoConfiguration;
using test::O2Configuration;

namespace {

// A field of the one row of a table: its value, or a null QVariant when the
// row leaves it out (NULL in the database).
QVariant Value(const std::vector<FilledReportTable>& tables, const QString& table, const QString& field) {
    for (const FilledReportTable& t : tables)
        if (t.Table.Name == table)
            for (const auto& [name, value] : t.Rows.at(0))
                if (name == field) return value;
    return {};
}

// The tops of the printed lines of the first page from the line that reads
// `from` on, top to bottom, above the page footer.
std::vector<double> LineTops(const test::PdfReading& reading, const QString& from) {
    std::vector<double> tops;
    double start = -1;
    for (const test::PdfWord& word : reading.Words)
        if (word.Page == 0 && word.Text == from.section(' ', 0, 0) && start < 0) start = word.Box.top();
    for (const test::PdfWord& word : reading.Words) {
        const double footer = reading.Pages.front().height() - 50;
        if (word.Page != 0 || word.Box.top() < start - 1 || word.Box.top() > footer) continue;
        if (std::none_of(tops.begin(), tops.end(), [&](double top) { return std::abs(top - word.Box.top()) < 2; }))
            tops.push_back(word.Box.top());
    }
    std::sort(tops.begin(), tops.end());
    return tops;
}

class KiroUltraConfigReport : public ::testing::Test {
protected:
    void SetUp() override {
        test::LoadEnglishTables();
        CurrentDataFilePath.clear();
    }
    void TearDown() override {
        CurrentDataFilePath.clear();
        if (Language == english) return;
        Language = english;
        LoadUITexts();
    }
    std::vector<FilledReportTable> Tables(const KUHeaderData& h) {
        record = h;
        frmKIROConfig form(KU_ConfigBinding(record));
        return KU_ConfigReportTables(form, record);
    }
    QString Printed(const KUHeaderData& h) {
        record = h;
        frmKIROConfig form(KU_ConfigBinding(record));
        test::ReportFolderScope folders({"KiroConfig.rpt"});
        test::PreviewToPdfScope preview;
        form.CB[1]->click();
        EXPECT_EQ(preview.pdfs.size(), 1);
        if (preview.pdfs.isEmpty()) return QString();
        reading = test::ReadPdf(preview.pdfs.front());
        return test::PdfText(preview.pdfs.front());
    }

    const QString english = Language;
    KUHeaderData record;
    test::PdfReading reading;  // of the last print
    test::MsgBoxRecorder boxes;
};

TEST_F(KiroUltraConfigReport, ACoModelPrintsItsSettingsAsTheDialogShowsThem) {
    KUHeaderData h = CoConfiguration();
    h.DataLogInterval = 90;
    const QString text = Printed(h);
    EXPECT_TRUE(boxes.calls().isEmpty());
    for (const char* expected :
         {"Kiro Ultra Configuration Settings", "Acme Gas Safety", "CO Ceiling Alarm", "35.0 ppm", "CO STEL Alarm",
          "100.0 ppm", "CO TWA Alarm", "01:30 (mm:ss)", "BAY 4 TRUCK", "1234", "ABC", "Technician", "Disabled",
          "Last Span:", "50.0 ppm", "1/1/2024"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
}

TEST_F(KiroUltraConfigReport, TheO2ModelLeavesItsMissingRowsBlankOrNull) {
    const std::vector<FilledReportTable> tables = Tables(O2Configuration());
    EXPECT_EQ(Value(tables, "Labels", "lbl_Instru_Name").toString(), "Ozvi Ultra");
    EXPECT_EQ(Value(tables, "Labels", "lbl_Ceiling_Alarm").toString(), "O2 Low");
    EXPECT_EQ(Value(tables, "Labels", "lbl_STEL_Alarm").toString(), "O2 High");
    for (const char* blank : {"lbl_TWA_Alarm", "lbl_Decimal_PT", "lbl_Cal_Gas_Concentration"})
        EXPECT_EQ(Value(tables, "Labels", blank).toString(), " ") << blank;
    EXPECT_EQ(Value(tables, "Instrument", "TWA_Alarm").toString(), " ");
    EXPECT_EQ(Value(tables, "Instrument", "Decimal_Point_Enabled").toString(), "   ");
    EXPECT_EQ(Value(tables, "Instrument", "Ceiling_Alarm").toString(), "19.5%");
    for (const auto& [table, field] : {std::pair{"Labels", "lbl_Last_Span"}, {"Labels", "lbl_Display_Name_Text"},
                                       {"Labels", "lbl_MM_SS"}, {"Instrument", "Sensor_Last_Span"},
                                       {"Instrument", "Cal_Gas_Concent"}})
        EXPECT_TRUE(Value(tables, table, field).isNull()) << field;
    const QString text = Printed(O2Configuration());
    EXPECT_TRUE(text.contains("Ozvi Ultra Configuration Settings"));
    EXPECT_TRUE(text.contains("23.5%"));
    EXPECT_FALSE(text.contains("Last Span:"));
}

TEST_F(KiroUltraConfigReport, IntervalsOffDisplayNameAndFileName) {
    KUHeaderData h = CoConfiguration();
    h.BeepInterval = 0;
    h.OptionFlags &= quint8(~8);  // off-display name not shown
    std::vector<FilledReportTable> tables = Tables(h);
    EXPECT_EQ(Value(tables, "Instrument", "Security_Beep_Interval").toString(), "Disabled");
    EXPECT_EQ(Value(tables, "Instrument", "Session_Interval").toString(), " 01:00 (mm:ss)");
    EXPECT_EQ(Value(tables, "Instrument", "Display_Name_OFF_Enabled").toString(), "No");
    EXPECT_EQ(Value(tables, "Instrument", "Display_Name_OFF_Text").toString(), " ");
    EXPECT_EQ(Value(tables, "Instrument", "File_Name").toString(), " ");
    CurrentDataFilePath = "C:/data/truck.fnl";
    tables = Tables(h);
    EXPECT_EQ(Value(tables, "Instrument", "File_Name").toString(), "truck.fnl");
}

TEST_F(KiroUltraConfigReport, FrenchLabelsComeFromTheFrenchTable) {
    Language = "FRANCAIS";
    LoadUITexts();
    const std::vector<FilledReportTable> tables = Tables(CoConfiguration());
    EXPECT_EQ(Value(tables, "Labels", "lbl_Report_Type").toString(), UITexts[400]);
    // The alarm first, then the gas, as the French dialog shows it.
    EXPECT_EQ(Value(tables, "Labels", "lbl_Ceiling_Alarm").toString(), "Ceiling Alarm CO");
    EXPECT_EQ(Value(tables, "Labels", "lbl_TWA_Alarm").toString(), "TWA Alarm CO");
}

// Every line of settings prints only where the model has something on it:
// no line left blank between those printed (the O2 model's TWA, decimal
// point and calibration gas lines, a hidden off-display name), and the
// report ends on its one page.
TEST_F(KiroUltraConfigReport, OnlyTheLinesTheModelFillsPrintClosedUpOnOnePage) {
    KUHeaderData noName = CoConfiguration();
    noName.OptionFlags &= quint8(~8);  // off-display name not shown
    for (const auto& [name, header] : {std::pair{"CO", CoConfiguration()}, {"CO, no off-display name", noName},
                                       {"O2", O2Configuration()}}) {
        SCOPED_TRACE(name);
        const QString text = Printed(header);
        EXPECT_EQ(reading.Pages.size(), 1u);
        const std::vector<double> tops = LineTops(reading, UITexts[715]);
        ASSERT_GE(tops.size(), 10u);
        for (std::size_t i = 1; i < tops.size(); ++i)
            EXPECT_LE(tops[i] - tops[i - 1], 20.0) << "a gap above line " << i << "\n" << text.toStdString();
    }
}

}  // namespace
