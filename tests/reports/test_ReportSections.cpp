// Bands made of sections: each section placed below the one before only
// while its condition holds, so that a section left out leaves no gap.
#include <gtest/gtest.h>

#include "platform/RuntimeError.h"
#include "reports/ReportDesign.h"
#include "reports/ReportRenderer.h"

using namespace fenlor;

namespace {

// A heading with a line per sensor fitted, then the readings of each row of
// the data table as a line and a line of its note where it has one.
const char* SectionDesign = R"({
  "table": "Unit",
  "page": { "size": "Letter", "margins": [36, 36, 36, 36] },
  "reportHeader": { "height": 20, "items": [
      { "kind": "text", "x": 0, "y": 0, "width": 300, "height": 12, "text": "Sensors of {Serial}" } ],
    "sections": [
      { "height": 12, "visibleIf": { "field": "O2", "op": "notBlank" },
        "items": [ { "kind": "text", "x": 0, "y": 0, "width": 300, "height": 12, "text": "O2 {O2}" } ] },
      { "height": 12, "visibleIf": { "field": "LEL", "op": "notBlank" },
        "items": [ { "kind": "text", "x": 0, "y": 0, "width": 300, "height": 12, "text": "LEL {LEL}" } ] },
      { "height": 12, "visibleIf": { "field": "CO", "op": "notBlank" },
        "items": [ { "kind": "text", "x": 0, "y": 0, "width": 300, "height": 12, "text": "CO {CO}" } ] } ] },
  "detail": { "table": "Data", "height": 0, "sections": [
      { "height": 12, "items": [ { "kind": "text", "x": 0, "y": 0, "width": 300, "height": 12, "text": "Run {Run}" } ] },
      { "height": 12, "visibleIf": { "field": "Note", "op": "notBlank" },
        "items": [ { "kind": "text", "x": 0, "y": 0, "width": 300, "height": 12, "text": "Note {Note}" } ] } ] },
  "reportFooter": { "height": 12, "items": [
      { "kind": "text", "x": 0, "y": 0, "width": 300, "height": 12, "text": "End of {Unit.Serial}" } ] }
})";

ReportData Data(const QVariantList& sensors, int runs) {
    ReportData data;
    data.Tables.insert("Unit", {{"Serial", "O2", "LEL", "CO"}, {QVariantList{"SN-1"} + sensors}});
    ReportData::Table rows{{"Run", "Note"}, {}};
    for (int run = 1; run <= runs; ++run) rows.Rows.push_back({run, run % 2 ? QString("odd %1").arg(run) : " "});
    data.Tables.insert("Data", rows);
    return data;
}

// Each text of the page with the top of its line, top to bottom.
std::vector<std::pair<QString, double>> Lines(const ReportDocument& document, int page) {
    std::vector<std::pair<QString, double>> lines;
    for (const PlacedItem& item : document.PageItems(page)) lines.emplace_back(item.Text, item.Rect.top());
    return lines;
}

TEST(ReportSections, ASectionLeftOutLeavesNoGap) {
    const ReportDocument document(ParseReportDesign(SectionDesign, "Sections.rpt"), Data({"20.9", "", "35"}, 2));
    ASSERT_EQ(document.PageCount(), 1);
    const auto lines = Lines(document, 0);
    const std::vector<std::pair<QString, double>> expected = {
        {"Sensors of SN-1", 36}, {"O2 20.9", 56}, {"CO 35", 68},  // LEL left out
        {"Run 1", 80},           {"Note odd 1", 92},              // the detail's own row in its sections
        {"Run 2", 104},                                           // no note
        {"End of SN-1", 116}};
    EXPECT_EQ(lines, expected);
}

TEST(ReportSections, SectionsBreakOntoTheNextPageOneByOne) {
    const ReportDocument document(ParseReportDesign(SectionDesign, "Sections.rpt"), Data({"", "", ""}, 60));
    ASSERT_EQ(document.PageCount(), 2);
    // Below the header's line (36 to 56) the first page holds sections of
    // 12 points down to 756, 792 less the bottom margin: 58 of them.
    const auto first = Lines(document, 0);
    ASSERT_EQ(first.size(), 59u);
    EXPECT_EQ(first.back().second, 56 + 57 * 12.0);
    const auto second = Lines(document, 1);
    ASSERT_FALSE(second.empty());
    EXPECT_EQ(second.front().second, 36);  // the next section starts the next page
    EXPECT_EQ(second.back().first, "End of SN-1");
    int runs = 0;
    for (int page = 0; page < 2; ++page)
        for (const auto& [text, top] : Lines(document, page)) runs += text.startsWith("Run ");
    EXPECT_EQ(runs, 60);
}

TEST(ReportSections, ASectionWithoutAHeightSaysWhere) {
    try {
        ParseReportDesign(R"({"page": {"size": "A4"}, "reportHeader": {"height": 9, "sections": [{"items": []}]}})",
                          "Broken.rpt");
        ADD_FAILURE() << "accepted";
    } catch (const RuntimeError& error) {
        EXPECT_TRUE(error.Description.contains("reportHeader section 1: height is missing"))
            << error.Description.toStdString();
    }
}

}  // namespace
