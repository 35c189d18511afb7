// The printed layout check itself: small designs printed to PDF whose faults
// it must name, and a sound one it must pass.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "reports/ReportDatabase.h"
#include "support/PdfLayout.h"

using namespace fenlor;
using namespace fenlor::test;

namespace {

// One header band of the items given, over a one-row table "Labels" whose
// fields A, B and C hold the texts given.
class PdfLayoutTest : public ::testing::Test {
protected:
    PrintedReport Print(const QString& items, const QString& a, const QString& b = "B", const QString& c = "C") {
        const QString design = QStringLiteral(R"({ "table": "Labels", "page": { "size": "Letter" }, "fontSize": 9,
            "reportHeader": { "height": 200, "items": [ %1 ] } })")
                                   .arg(items);
        QFile file(dir_.filePath("Test.rpt"));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(design.toUtf8());
        file.close();
        QFile::remove(dir_.filePath("Test.db"));
        {
            ReportDatabase db(dir_.filePath("Test.db"), {{"Labels",
                                                          {{"A", FieldType::Text, 80},
                                                           {"B", FieldType::Text, 80},
                                                           {"C", FieldType::Text, 80}}}});
            db.AddRow("Labels", {{"A", a}, {"B", b}, {"C", c}});
        }
        return PrintForLayout(dir_.filePath("Test.rpt"), dir_.filePath("Test.db"), dir_.filePath("Test.pdf"));
    }

    static QString Text(double x, double y, double width, const QString& text, const QString& extra = {}) {
        return QStringLiteral(R"({ "kind": "text", "x": %1, "y": %2, "width": %3, "height": 12, "text": "%4" %5 })")
            .arg(x)
            .arg(y)
            .arg(width)
            .arg(text, extra);
    }

    QTemporaryDir dir_;
};

TEST_F(PdfLayoutTest, ASoundReportHasNoFaultsAndItsLinesReadLeftToRight) {
    const PrintedReport report =
        Print(Text(0, 0, 200, "{A}") + "," + Text(210, 0, 60, "{B}", R"(, "align": "right")") + "," +
                  Text(0, 20, 300, "{C} and more words", R"(, "wrap": true)") +
                  R"(, { "kind": "box", "x": 0, "y": 40, "width": 300, "height": 30 },)" + Text(4, 50, 100, "{B}"),
              "12/31/2053 12:59:59 PM", "99999*©", "Serial 123456789");
    // The box holds the second "99999*©", not the first.
    EXPECT_TRUE(report.Faults().isEmpty()) << report.Faults().join('\n').toStdString();
    EXPECT_EQ(report.LineOf("12/31/2053"), QStringList({"12/31/2053", "12:59:59", "PM", "99999*©"}));
    EXPECT_EQ(report.FramesAround({"99999*©"}).size(), 1u);  // the second B lies in the box
}

// Each fault the check must name, by a word of its message.
struct FaultCase {
    const char* what;
    QString items;
    QString a;
    const char* named;
};

TEST_F(PdfLayoutTest, NamesEveryKindOfFault) {
    const FaultCase cases[] = {
        {"a value wider than its column", Text(0, 0, 40, "{A}") + "," + Text(42, 0, 60, "{B}"),
         "18 hr 12 min 15 sec", "runs out"},
        {"a centred title wider than its box", Text(100, 0, 60, "{A}", R"(, "align": "center", "fontSize": 14)"),
         "Vexa Ultra Session Summary", "runs out"},
        {"a title that runs into the text beside it",
         Text(0, 0, 100, "{A}", R"(, "fontSize": 14, "bold": true)") + "," + Text(100, 0, 60, "{B}"),
         "Kiro Ultra Session Summary", "{B}"},
        {"two fields drawn over each other", Text(0, 0, 100, "{A}") + "," + Text(10, 0, 100, "{B}"), "LB 8.1",
         "drawn"},
        {"a frame line through a text",
         Text(0, 0, 100, "{A}") + R"(, { "kind": "line", "x": 10, "y": 0, "width": 0, "height": 14 })", "Zero Cal.",
         "through"},
        {"wrapped words past the bottom of their box", Text(0, 0, 40, "{A}", R"(, "wrap": true)"),
         "one two three four five six", "prints"},
        {"a field past the paper's edge", Text(560, 0, 100, "{A}"), "LB 8.1", "paper's edge"},
    };
    for (const FaultCase& c : cases) {
        const QStringList faults = Print(c.items, c.a).Faults();
        EXPECT_FALSE(faults.isEmpty()) << c.what;
        EXPECT_TRUE(faults.join('\n').contains(c.named)) << c.what << ":\n" << faults.join('\n').toStdString();
    }
}

TEST_F(PdfLayoutTest, AFrameThatMissesPartOfItsGridIsNotAroundIt) {
    const PrintedReport report =
        Print(R"({ "kind": "box", "x": 0, "y": 0, "width": 200, "height": 28 },)" + Text(4, 2, 60, "{A}") + "," +
                  Text(4, 14, 60, "{B}") + "," + Text(4, 30, 60, "{C}"),
              "Sensor", "O2", "LEL");
    EXPECT_EQ(report.FramesAround({"Sensor", "O2"}).size(), 1u);
    EXPECT_TRUE(report.FramesAround({"Sensor", "O2", "LEL"}).empty());
}

}  // namespace
