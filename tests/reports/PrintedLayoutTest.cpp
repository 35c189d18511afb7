/*
 * Sets up and tears down the global state the printed layout tests need, and prints a design with
 * it. The fixture saves the gas names, data file path and session count, then puts the longest
 * values in; its destructor puts them back. Print hands a design and filled tables to the report
 * printer, writing the PDF into the folder scope's temporary folder.
 */
#include "reports/PrintedLayoutTest.h"

#include "core/Utilities.h"

namespace fenlor::test {

namespace {

// Every design the layout tests print.
const QStringList Designs = {"VexaLiteDT.rpt", "Hvx3_dt.rpt",      "Vexa5tab.rpt",     "Vexatable.rpt",   "SB_dt.rpt",
                             "KP_dt.rpt",      "KiroDT.rpt",       "KiroDtO2.rpt",     "SBSum.rpt",       "KPSum.rpt",
                             "DREventsOnly.rpt", "KPEventsOnly.rpt", "Vexa5Sum.rpt",   "VexaLiteSum.rpt", "HVX3Sum.rpt",
                             "VexaSum.rpt",    "KiroSum.rpt",      "KiroConfig.rpt"};

}  // namespace

// Formats the date and time once, then writes the same two texts into every Current_Date and
// Current_Time field of every row; other fields are left as they are.
void AtLongestPrintMoment(std::vector<FilledReportTable>& tables) {
    const QString date = FormatDateTime(Longest::PrintMoment, QStringLiteral("dddd, mmmm dd, yyyy"));
    const QString time = FormatDateTime(Longest::PrintMoment, QStringLiteral("hh:nn AM/PM"));
    for (FilledReportTable& table : tables)
        for (ReportRow& row : table.Rows)
            for (auto& [field, value] : row) {
                if (field == u"Current_Date") value = date;
                if (field == u"Current_Time") value = time;
            }
}

// The initialiser list copies the globals before the body overwrites them, so the destructor can
// restore the values from before the test.
PrintedLayout::PrintedLayout()
    : folders_(Designs),
      names_{GasNameO2, GasNameLEL, GasNameHC, GasNameTOX1, GasNameTOX2, GasNameTOX3},
      dataFile_(CurrentDataFilePath),
      sessionCount_(SessionCount) {
    LoadEnglishTables();
    GasNameO2 = QStringLiteral("O2");
    GasNameLEL = QStringLiteral("LEL");
    GasNameHC = QStringLiteral("Cyclohexane");
    // All three toxic gas names share one longest text.
    GasNameTOX1 = GasNameTOX2 = GasNameTOX3 = Longest::Gas;
    // UserDescription is restored by folders_, which saved it in its own constructor before this
    // line changed it.
    UserDescription = Longest::Description;
    CurrentDataFilePath = DataDir + Longest::FileName;
}

PrintedLayout::~PrintedLayout() {
    GasNameO2 = names_[0], GasNameLEL = names_[1], GasNameHC = names_[2];
    GasNameTOX1 = names_[3], GasNameTOX2 = names_[4], GasNameTOX3 = names_[5];
    CurrentDataFilePath = dataFile_;
    SessionCount = sessionCount_;
    // Empties the table globals so the next test starts without this one's rows.
    for (auto& column : TableColumnCells) column.clear();
    TableRuntimes.clear();
    TableTimes.clear();
    TableDates.clear();
    SessionPointCount = 0;
}

PrintedReport PrintedLayout::Print(const QString& design, const std::vector<FilledReportTable>& tables) const {
    // The PDF takes the design's base name, so "KP_dt.rpt" prints to "KP_dt.pdf".
    return PrintTablesForLayout(ReportsDir + design, tables, folders_.file(QFileInfo(design).completeBaseName() + ".pdf"));
}

void PrintedLayout::ExpectSound(const PrintedReport& report, const QString& design) {
    const QStringList faults = report.Faults();
    EXPECT_TRUE(faults.isEmpty()) << design.toStdString() << ":\n" << faults.join('\n').toStdString();
}

void PrintedLayout::ExpectWhole(const PrintedReport& report, const QString& design, const QStringList& texts) {
    for (const QString& text : texts)
        EXPECT_FALSE(report.FieldsReading(text).empty()) << design.toStdString() << " cuts " << text.toStdString();
}

}  // namespace fenlor::test
