// A report design file; when it reads, laid out over a small summary table
// and a detail table of a few rows.
#include "FuzzInput.h"
#include "platform/RuntimeError.h"
#include "reports/ReportDatabase.h"
#include "reports/ReportDesign.h"
#include "reports/ReportRenderer.h"

using namespace fenlor;

namespace {

// Summary table SumTable with one row, and three detail rows (1, 1.5), (2, 3.0), (3, 4.5) under
// the table name the design's detail section gives, so the detail band finds its table.
ReportData SmallReportData(const QString& detailTable) {
    ReportData data;
    data.Tables.insert(QStringLiteral("SumTable"), {{"Serial", "Comment"}, {{"1234", "A comment"}}});
    ReportData::Table detail{{"Point", "Reading"}, {}};
    for (int row = 1; row <= 3; ++row) detail.Rows.push_back({row, row * 1.5});
    data.Tables.insert(detailTable, detail);
    return data;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ReportDesign design;
    try {
        design = ParseReportDesign(fuzz::Input(data, size).Rest(), QStringLiteral("Fuzzed.rpt"));
    } catch (const RuntimeError& error) {
        // A design that fails to parse must raise DesignUnreadable; any other error number fails
        // the check.
        fuzz::Require(error.Number == ReportError::DesignUnreadable, "a design that does not read says so");
        return 0;
    }
    // Read before design is moved into the document.
    const QString detailTable = design.Detail.Table;
    const ReportDocument document(std::move(design), SmallReportData(detailTable));
    fuzz::Require(document.PageCount() >= 1, "a design lays out on at least one page");
    return 0;
}
