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
    // Writes a design whose one header band, 200 points high on a Letter page at 9 points, holds
    // `items`, then builds a fresh database with one Labels row of `a`, `b` and `c`, and prints
    // both to Test.pdf. Each call in a test reuses the same file names, so every call overwrites
    // the earlier design and print.
    PrintedReport Print(const QString& items, const QString& a, const QString& b = "B", const QString& c = "C") {
        const QString design = QStringLiteral(R"({ "table": "Labels", "page": { "size": "Letter" }, "fontSize": 9,
            "reportHeader": { "height": 200, "items": [ %1 ] } })")
                                   .arg(items);
        QFile file(dir_.filePath("Test.rpt"));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(design.toUtf8());
        file.close();
        // Removes the database an earlier call in the same test left, so the Labels table holds
        // only this call's row.
        QFile::remove(dir_.filePath("Test.db"));
        {
            // The database object ends with this block, before PrintForLayout reads its file.
            ReportDatabase db(dir_.filePath("Test.db"), {{"Labels",
                                                          {{"A", FieldType::Text, 80},
                                                           {"B", FieldType::Text, 80},
                                                           {"C", FieldType::Text, 80}}}});
            db.AddRow("Labels", {{"A", a}, {"B", b}, {"C", c}});
        }
        return PrintForLayout(dir_.filePath("Test.rpt"), dir_.filePath("Test.db"), dir_.filePath("Test.pdf"));
    }

    // `extra` goes in after the text key, so it must begin with a comma, as in `, "align":
    // "right"`. For example, Text(0, 0, 200, "{A}") gives a text item at (0, 0), 200 wide and 12
    // high, that prints field A.
    static QString Text(double x, double y, double width, const QString& text, const QString& extra = {},
                        double height = 12) {
        return QStringLiteral(R"({ "kind": "text", "x": %1, "y": %2, "width": %3, "height": %4, "text": "%5" %6 })")
            .arg(x)
            .arg(y)
            .arg(width)
            .arg(height)
            .arg(text, extra);
    }

    // Holds each test's design, database and PDF. Every call to Print writes to the same three
    // names in it.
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
    // LineOf gives the words of one printed line from left to right. A's date splits at its
    // spaces, and B, right-aligned in its box at x 210, follows it.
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
        // A 9 point text is 10.5 points from its ascent to its descent: a
        // box 9 high cuts the tails of its "g", "j" and "y".
        {"a box that cuts its text's descenders", Text(0, 0, 100, "{A}", {}, 9), "Sgt. Jay", "runs out"},
        {"a box that cuts its text's descenders by a point", Text(0, 0, 100, "{A}", {}, 9.5), "Sgt. Jay", "runs out"},
    };
    // Each case prints alone, so the faults it finds come only from its own items.
    for (const FaultCase& c : cases) {
        const QStringList faults = Print(c.items, c.a).Faults();
        EXPECT_FALSE(faults.isEmpty()) << c.what;
        EXPECT_TRUE(faults.join('\n').contains(c.named)) << c.what << ":\n" << faults.join('\n').toStdString();
    }
}

TEST_F(PdfLayoutTest, ABoxAsHighAsItsTextsAscentAndDescentHoldsIt) {
    const PrintedReport report = Print(Text(0, 0, 100, "{A}", {}, 10.6) + "," + Text(0, 20, 100, "{B}", {}, 10.6),
                                       "Sgt. Jay", "gjpqy");
    EXPECT_TRUE(report.Faults().isEmpty()) << report.Faults().join('\n').toStdString();
}

// A value the window shows must print: a field whose value is lost (its
// name no longer one the report's data hold) prints nothing, and a check
// that looks only at what printed passes it.
TEST_F(PdfLayoutTest, AValueTheWindowShowsMustPrint) {
    // The Labels table has no Serial field, so "{Serial}" prints nothing. Faults() with no shown
    // values finds no fault in that.
    const PrintedReport report = Print(Text(0, 0, 60, "Serial:") + "," + Text(60, 0, 100, "{Serial}") + "," +
                                           Text(0, 20, 60, "User:") + "," + Text(60, 20, 100, "{A}"),
                                       "Sgt. Jay");
    EXPECT_TRUE(report.Faults().isEmpty()) << report.Faults().join('\n').toStdString();
    // A, "{A}" and "User:" all print, so passing them as shown values adds no fault.
    EXPECT_TRUE(report.Faults({"A", "{A}", "User:"}).isEmpty()) << report.Faults({"A"}).join('\n').toStdString();

    // The fault places "{Serial}", drawn at x 60 and y 0, at (96.0, 36.0), 36 points in from the
    // paper's corner. Naming the field by "Serial" or "{Serial}" gives the same fault. No item
    // prints B, so "B" is reported as a value no field prints.
    const struct {
        QString shown;
        const char* named;
    } lost[] = {
        {"Serial", "\"{Serial}\" at (96.0, 36.0) 100.0 wide prints nothing"},
        {"{Serial}", "prints nothing"},
        {"B", "no field prints \"B\""},
    };
    for (const auto& c : lost) {
        const QStringList faults = report.Faults({"A", c.shown});
        // Only one fault is expected, since the other shown value, "A", does print.
        EXPECT_EQ(faults.size(), 1) << c.shown.toStdString() << ":\n" << faults.join('\n').toStdString();
        EXPECT_TRUE(faults.join('\n').contains(c.named)) << c.shown.toStdString() << ":\n"
                                                        << faults.join('\n').toStdString();
    }
}

// A detail field empty on some rows is told once, with how often.
TEST_F(PdfLayoutTest, AValueLostOnEveryPageIsToldOnce) {
    // A page header prints the missing "{Serial}" field. Each of the three detail rows is 300
    // points high, and the test expects them to take two pages, so the header prints nothing
    // twice.
    const QString design = R"({ "table": "Labels", "page": { "size": "Letter" }, "fontSize": 9,
        "pageHeader": { "height": 20, "items": [ { "kind": "text", "x": 0, "y": 0, "width": 100, "height": 12,
                                                    "text": "{Serial}" } ] },
        "detail": { "table": "Labels", "height": 300, "items": [ { "kind": "text", "x": 0, "y": 0, "width": 100,
                                                                  "height": 12, "text": "{A}" } ] } })";
    QFile file(dir_.filePath("Pages.rpt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(design.toUtf8());
    file.close();
    {
        ReportDatabase db(dir_.filePath("Pages.db"), {{"Labels", {{"A", FieldType::Text, 80}}}});
        for (const char* user : {"Sgt. Jay", "Cpl. Gray", "Pvt. Quay"}) db.AddRow("Labels", {{"A", user}});
    }
    const PrintedReport report =
        PrintForLayout(dir_.filePath("Pages.rpt"), dir_.filePath("Pages.db"), dir_.filePath("Pages.pdf"));
    ASSERT_EQ(report.Pages.size(), 2u);
    // The two empty page headers come back as a single fault, placed at its first page, with the
    // count "(2 times)".
    EXPECT_EQ(report.Faults({"A", "Serial"}),
              QStringList({"page 1, field \"{Serial}\" at (36.0, 36.0) 100.0 wide prints nothing where the window "
                           "shows a value (2 times)"}));
}

// The box spans y 0 to 28. A and B, drawn 12 high from y 2 and y 14, end at 14 and 26 and lie
// inside it. C, drawn from y 30, lies below it.
TEST_F(PdfLayoutTest, AFrameThatMissesPartOfItsGridIsNotAroundIt) {
    const PrintedReport report =
        Print(R"({ "kind": "box", "x": 0, "y": 0, "width": 200, "height": 28 },)" + Text(4, 2, 60, "{A}") + "," +
                  Text(4, 14, 60, "{B}") + "," + Text(4, 30, 60, "{C}"),
              "Sensor", "O2", "LEL");
    EXPECT_EQ(report.FramesAround({"Sensor", "O2"}).size(), 1u);
    // Asking for a frame around all three texts finds none, because no frame covers C as well.
    EXPECT_TRUE(report.FramesAround({"Sensor", "O2", "LEL"}).empty());
}

}  // namespace
