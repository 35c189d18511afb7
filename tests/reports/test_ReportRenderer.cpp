// Our report designs laid out over a report database and printed to PDF,
// read back with poppler's tools.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QFontInfo>
#include <QImage>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QRadioButton>
#include <QTemporaryDir>

#include "core/Global.h"
#include "core/UITexts.h"
#include "platform/RuntimeError.h"
#include "reports/ReportDatabase.h"
#include "reports/ReportDesign.h"
#include "reports/ReportPrint.h"
#include "reports/ReportRenderer.h"
#include "reports/ReportTestSupport.h"
#include "support/FullDisk.h"
#include "support/PdfLayout.h"
#include "support/PreviewPrint.h"
#include "support/Responders.h"

using namespace fenlor;
using namespace fenlor::test;

namespace {

// A table report: a labels row and a data table of readings.
const char* TableDesign = R"({
  "table": "Labels",
  "page": { "size": "Letter", "orientation": "Portrait", "margins": [36, 36, 36, 36] },
  "fontSize": 9,
  "reportHeader": { "height": 30, "items": [
    { "kind": "text", "x": 0, "y": 0, "width": 540, "height": 20, "text": "{Title} for {Labels.Serial}", "fontSize": 14 },
    { "kind": "image", "x": 440, "y": 0, "width": 100, "height": 28, "field": "User_Logo" } ] },
  "pageHeader": { "height": 16, "items": [
    { "kind": "text", "x": 0, "y": 0, "width": 100, "height": 12, "text": "{lbl_Run} Column" },
    { "kind": "text", "x": 120, "y": 0, "width": 100, "height": 12, "text": "Reading Column" },
    { "kind": "text", "x": 240, "y": 0, "width": 100, "height": 12, "text": "Hidden heading",
      "visibleIf": { "field": "Wrapped", "op": "yes" } } ] },
  "detail": { "table": "Data", "height": 14,
    "visibleIf": { "field": "Reading", "op": "notEquals", "value": "SUPRESS" },
    "items": [
      { "kind": "text", "x": 0, "y": 0, "width": 100, "height": 12, "text": "{Run}" },
      { "kind": "text", "x": 120, "y": 0, "width": 100, "height": 12, "text": "{Reading}" },
      { "kind": "text", "x": 240, "y": 0, "width": 200, "height": 12, "text": "serial {Labels.Serial}" } ] },
  "reportFooter": { "height": 14, "items": [
    { "kind": "text", "x": 0, "y": 0, "width": 300, "height": 12, "text": "End of the readings" } ] },
  "pageFooter": { "height": 14, "items": [
    { "kind": "text", "x": 400, "y": 0, "width": 140, "height": 12, "text": "Page {#page} of {#pages}", "align": "right" } ] }
})";

// One big text, red while it holds an alarm mark.
const char* ColourDesign = R"({
  "table": "Labels",
  "page": { "size": "A4" },
  "reportHeader": { "height": 100, "items": [
    { "kind": "text", "x": 0, "y": 0, "width": 500, "height": 90, "text": "{Title}", "fontSize": 60, "bold": true,
      "colors": [ { "if": { "field": "Title", "op": "contains", "value": "*" }, "color": "#FF0000" } ] } ] }
})";

// Each test gets its own temporary folder, which holds Test.rpt, Test.db and the PDFs it prints,
// so no print sees another test's files.
class ReportRendererTest : public ::testing::Test {
protected:
    QString File(const QString& name) const { return dir_.filePath(name); }

    void WriteDesign(const char* text) {
        QFile file(File("Test.rpt"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    // A labels row and `rows` readings; every tenth reading suppressed when asked.
    void MakeDatabase(int rows, const QVariant& logo = QVariant(QMetaType::fromType<QByteArray>()),
                      bool suppressTenths = false, const QString& title = "Readings") {
        // Each call rebuilds Test.db, so a test can call it again to change the data between
        // prints. The default logo is a null QByteArray variant, which the logo test expects to
        // draw no picture.
        ReportDatabase db(File("Test.db"),
                          {{"Labels", {{"Title", FieldType::Text, 50}, {"Serial", FieldType::Text, 10},
                                       {"lbl_Run", FieldType::Text, 10}, {"Wrapped", FieldType::YesNo},
                                       {"User_Logo", FieldType::LongBinary}}},
                           {"Data", {{"Run", FieldType::Text, 8}, {"Reading", FieldType::Text, 10}}}});
        db.AddRow("Labels", {{"Title", title}, {"Serial", "SN-4711"}, {"lbl_Run", "Run"}, {"Wrapped", false},
                             {"User_Logo", logo}});
        std::vector<ReportRow> data;
        // Runs are zero-padded to four digits, R0001 to R0150 for 150 rows, and readings go "1
        // ppm" upward. With suppressTenths set, rows 10, 20, 30 and so on hold SUPRESS, the value
        // the detail band's visibleIf hides.
        for (int i = 1; i <= rows; ++i)
            data.push_back({{"Run", QStringLiteral("R%1").arg(i, 4, 10, QChar('0'))},
                            {"Reading", suppressTenths && i % 10 == 0 ? QStringLiteral("SUPRESS")
                                                                      : QStringLiteral("%1 ppm").arg(i)}});
        db.AddRows("Data", data);
    }

    // Prints straight to Test.pdf with no printer and no preview. Errors from RunReport reach the
    // caller, which is what the error tests catch through ErrorOf.
    QString Print() {
        RunReport({"Test", File("Test.rpt"), File("Test.db")},
                  {ReportOutput::Destination::Pdf, nullptr, File("Test.pdf")});
        return File("Test.pdf");
    }

    QTemporaryDir dir_;
};

TEST_F(ReportRendererTest, ALongTableFlowsOntoFurtherPagesUnderItsHeaders) {
    WriteDesign(TableDesign);
    MakeDatabase(150);
    // 150 rows of 14-point detail bands on a Letter page with half-inch margins need at least
    // three pages.
    const QStringList pages = PdfPages(Print());
    ASSERT_GE(pages.size(), 3);
    const QString last = QString::number(pages.size());
    int rowsSeen = 0;
    for (int p = 0; p < pages.size(); ++p) {
        const QString& page = pages[p];
        // Page headers repeat on every page, the report header appears only on the first and the
        // report footer only on the last. "Page N of M" on page 1 shows the total is already known
        // when the first page is drawn.
        EXPECT_TRUE(page.contains("Run Column")) << "page " << p + 1;
        EXPECT_TRUE(page.contains("Reading Column")) << "page " << p + 1;
        EXPECT_TRUE(page.contains(QStringLiteral("Page %1 of %2").arg(p + 1).arg(last))) << page.toStdString();
        EXPECT_EQ(page.contains("Readings for SN-4711"), p == 0);
        EXPECT_EQ(page.contains("End of the readings"), p == pages.size() - 1);
        // "serial SN-4711" occurs only in detail rows, because the title reads "Readings for
        // SN-4711". The sum over pages therefore counts printed rows, and 150 means no row is lost
        // or printed twice at a break.
        rowsSeen += int(page.count("serial SN-4711"));
    }
    EXPECT_EQ(rowsSeen, 150);
    // Rows keep their order across the page breaks.
    const QString all = pages.join("");
    EXPECT_LT(all.indexOf("R0049"), all.indexOf("R0050"));
    EXPECT_LT(all.indexOf("R0050"), all.indexOf("R0051"));
    EXPECT_TRUE(all.contains("150 ppm"));
}

TEST_F(ReportRendererTest, ConditionsHideBandsAndItems) {
    WriteDesign(TableDesign);
    // With 30 rows and every tenth suppressed, rows 10, 20 and 30 are hidden, which leaves 27
    // detail rows. Wrapped is false, so the heading shown only when Wrapped is yes stays hidden.
    MakeDatabase(30, QVariant(QMetaType::fromType<QByteArray>()), true);
    const QString text = PdfText(Print());
    EXPECT_FALSE(text.contains("SUPRESS"));
    EXPECT_FALSE(text.contains("R0010"));
    EXPECT_TRUE(text.contains("R0011"));
    EXPECT_EQ(text.count("serial SN-4711"), 27);
    EXPECT_FALSE(text.contains("Hidden heading"));
}

TEST_F(ReportRendererTest, ThePictureOfTheLogoFieldIsDrawnWhenThereIsOne) {
    WriteDesign(TableDesign);
    MakeDatabase(1, PngPicture(Qt::darkGreen));
    // A real PNG gives one image in the PDF. A null logo and bytes that are no picture both give
    // none, and the print still completes.
    EXPECT_EQ(PdfImageCount(Print()), 1);
    MakeDatabase(1);
    EXPECT_EQ(PdfImageCount(Print()), 0);
    MakeDatabase(1, QByteArray("not a picture"));
    EXPECT_EQ(PdfImageCount(Print()), 0);
}

// Red pixels of the first page, rendered small.
int RedPixels(const QString& pdf, const QString& stem) {
    QProcess tool;
    // pdftoppm renders only the first page, at 20 dpi, to stem.png; -singlefile keeps it from
    // adding a page number to the name. The wait is capped at one minute.
    tool.start("pdftoppm", {"-r", "20", "-png", "-singlefile", pdf, stem});
    tool.waitForFinished(60000);
    const QImage page(stem + ".png");
    int red = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) {
            const QColor c = page.pixelColor(x, y);
            // Only strongly red pixels count, so grey or dark anti-aliased edges do not.
            if (c.red() > 200 && c.green() < 80 && c.blue() < 80) ++red;
        }
    return red;
}

TEST_F(ReportRendererTest, AColourConditionColoursTheItemOnlyWhileItHolds) {
    WriteDesign(ColourDesign);
    MakeDatabase(0, QVariant(QMetaType::fromType<QByteArray>()), false, "ALARM*");
    // The title holds "*", so the colour rule turns the 60-point bold text #FF0000, and more than
    // 20 red pixels at 20 dpi show the rule took effect. QUIET holds no "*" and must draw no red
    // pixels.
    EXPECT_GT(RedPixels(Print(), File("alarm")), 20);
    MakeDatabase(0, QVariant(QMetaType::fromType<QByteArray>()), false, "QUIET");
    EXPECT_EQ(RedPixels(Print(), File("quiet")), 0);
}

TEST_F(ReportRendererTest, ReportsDrawWithTheFontShippedForThem) {
    // QFontInfo reports the family actually resolved, so equality shows Qt has the report font and
    // has not replaced it with a fallback.
    EXPECT_EQ(QFontInfo(QFont(ReportFontFamily())).family(), ReportFontFamily());
    WriteDesign(TableDesign);
    MakeDatabase(1);
    QProcess tool;
    tool.start("pdffonts", {Print()});
    tool.waitForFinished(60000);
    const QString fonts = QString::fromUtf8(tool.readAllStandardOutput());
    // pdffonts lists the fonts the PDF uses; DejaVuSans among them shows the text was drawn in
    // that font.
    EXPECT_TRUE(fonts.contains("DejaVuSans")) << fonts.toStdString();
}

TEST_F(ReportRendererTest, AMissingOrBrokenDesignOrDatabasePrintsNothing) {
    MakeDatabase(1);
    // No design has been written yet, so Test.rpt is missing.
    EXPECT_EQ(ErrorOf([&] { Print(); }), ErrorNumber::PathNotFound);
    WriteDesign("{ \"page\": ");
    // A design cut off in the middle of an object fails to parse.
    EXPECT_EQ(ErrorOf([&] { Print(); }), ReportError::DesignUnreadable);
    WriteDesign(TableDesign);
    QFile::remove(File("Test.db"));
    EXPECT_EQ(ErrorOf([&] { Print(); }), ReportError::DatabaseUnusable);
    // None of the three failed prints may leave a Test.pdf, and no earlier print in this test made
    // one.
    EXPECT_FALSE(QFile::exists(File("Test.pdf")));
}

// A report written to a file, saved as PDF or printed to a file from the
// printer dialog: whole where there is room; onto a disk that fills up, the
// old file stays whole and the error says there is no room.
TEST_F(ReportRendererTest, AReportWrittenToAFileIsWholeOrNotWritten) {
    WriteDesign(TableDesign);
    MakeDatabase(150);
    struct Case {
        const char* what;
        ReportOutput::Destination where;
        qint64 room;
        bool fits;
    };
    // 4 << 20 is 4 MiB, enough room for the 150-row report; 8192 bytes is not, so those cases must
    // fail.
    const qint64 plenty = 4 << 20;
    const Case cases[] = {
        {"saved as PDF on a full disk", ReportOutput::Destination::Pdf, 0, false},
        {"saved as PDF with 8 KB free", ReportOutput::Destination::Pdf, 8192, false},
        {"saved as PDF with room", ReportOutput::Destination::Pdf, plenty, true},
        {"printed to a file on a full disk", ReportOutput::Destination::Printer, 0, false},
        {"printed to a file with 8 KB free", ReportOutput::Destination::Printer, 8192, false},
        {"printed to a file with room", ReportOutput::Destination::Printer, plenty, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a fresh FullDisk, then an old Test.pdf is written whose bytes must
        // survive every failed print.
        FullDisk disk;
        disk.write("Test.pdf", "old report");
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(disk.file("Test.pdf"));
        // The printer destination gets a HighResolution QPrinter that writes PDF to the same file;
        // the PDF destination is given the path directly.
        const bool toPrinter = c.where == ReportOutput::Destination::Printer;
        // Number 0 stands for no error, so it stays 0 in any case that raises nothing.
        RuntimeError error(0, QString());
        {
            // The disk is held at the case's free space only while full lives, which is the print
            // itself; it is released before the checks below.
            const auto full = disk.fill(c.room);
            try {
                RunReport({"Test", File("Test.rpt"), File("Test.db")},
                          {c.where, toPrinter ? &printer : nullptr, toPrinter ? QString() : disk.file("Test.pdf")});
            } catch (const RuntimeError& raised) {
                error = raised;
            }
        }
        // Only Test.pdf remains, with no temporary or partial file beside it, whether the print
        // succeeded or failed.
        EXPECT_EQ(disk.entries(), QStringList{"Test.pdf"});
        if (c.fits) {
            EXPECT_EQ(error.Number, 0) << error.Description.toStdString();
            EXPECT_TRUE(PdfPages(disk.file("Test.pdf")).join("").contains("End of the readings"));
            // Every PDF the program writes names it as its creator.
            EXPECT_EQ(PdfCreator(disk.file("Test.pdf")), "Fenlor");
            continue;
        }
        // A failed write to a file reports PrinterFailed for both destinations, with a description
        // ending in the disk's reason, and the old bytes stay.
        EXPECT_EQ(error.Number, ReportError::PrinterFailed);
        EXPECT_TRUE(error.Description.endsWith(disk.printReason())) << error.Description.toStdString();
        EXPECT_EQ(disk.read("Test.pdf"), "old report");
    }
}

// The preview's own Print button prints to a file as every other print does:
// whole, or not at all with the reason in a box and the old file as it was.
TEST_F(ReportRendererTest, ThePreviewsPrintButtonPrintsToAFileWholeOrNotAtAll) {
    WriteDesign(TableDesign);
    MakeDatabase(150);
    struct Case {
        const char* what;
        qint64 room;
        int copies;
        bool fits;
    };
    const qint64 plenty = 4 << 20;
    const Case cases[] = {
        {"on a full disk", 0, 1, false},
        {"with 8 KB free", 8192, 1, false},
        {"two copies with 8 KB free", 8192, 2, false},
        {"with room", plenty, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FullDisk disk;
        const QByteArray old = "%PDF-1.4 an old report of 329 bytes";
        disk.write("smallrep.pdf", old);
        // Answers the printer dialog that the preview opens by printing to smallrep.pdf with the
        // case's copies, and records the flags the dialog was shown with.
        PrintToFileScope printerDialog(disk.file("smallrep.pdf"), c.copies);
        MsgBoxRecorder boxes;
        bool pressed = false;
        int stillOpen = -1;
        ModalResponderScope modal([&](QDialog& dialog) {
            auto* preview = qobject_cast<QPrintPreviewDialog*>(&dialog);
            if (!preview) return 0;
            // Space is filled only now, after the preview has opened, so the failure falls on the
            // print from the Print button alone.
            const auto full = disk.fill(c.room);
            pressed = PressPreviewPrint(*preview);
            // This is read before reject(): 0 means the preview closed itself after printing, 1
            // that it stayed open.
            stillOpen = preview->isVisible() ? 1 : 0;
            preview->reject();
            return 0;
        });
        // An empty output asks RunReport for the preview. The responder above drives the preview
        // and then rejects it, so RunReport returns.
        RunReport({"Test", File("Test.rpt"), File("Test.db")}, {});
        ASSERT_TRUE(pressed) << "the preview printed through a printer dialog of its own";
        // Printing to a file stays offered; no page range, no selection.
        EXPECT_EQ(printerDialog.shownFlags, QList<int>{Pd::NoPageNums | Pd::NoSelection});
        EXPECT_EQ(disk.entries(), QStringList{"smallrep.pdf"});
        if (c.fits) {
            EXPECT_TRUE(boxes.calls().isEmpty());
            EXPECT_EQ(stillOpen, 0);
            EXPECT_TRUE(PdfPages(disk.file("smallrep.pdf")).join("").contains("End of the readings"));
            EXPECT_EQ(PdfCreator(disk.file("smallrep.pdf")), "Fenlor");
            continue;
        }
        // A failure shows exactly one critical box, naming the target file and ending with the
        // disk's reason. Two copies fail the same way.
        ASSERT_EQ(boxes.calls().size(), 1);
        EXPECT_EQ(boxes.calls()[0].buttons, Mb::Critical);
        EXPECT_TRUE(boxes.calls()[0].prompt.startsWith("The report could not be saved as " + disk.file("smallrep.pdf")))
            << boxes.calls()[0].prompt.toStdString();
        EXPECT_TRUE(boxes.calls()[0].prompt.endsWith(disk.printReason())) << boxes.calls()[0].prompt.toStdString();
        // The preview stays, so the user can print elsewhere.
        EXPECT_EQ(stillOpen, 1);
        EXPECT_EQ(disk.read("smallrep.pdf"), old);
    }
}

// Whatever else asks the preview to print its printer for real draws no page
// straight into a file either: the file is written whole or not at all.
TEST_F(ReportRendererTest, APreviewAskedToPrintToAFileWritesItWholeOrSaysWhy) {
    WriteDesign(TableDesign);
    MakeDatabase(150);
    FullDisk disk;
    const QByteArray old = "%PDF-1.4 an old report";
    disk.write("smallrep.pdf", old);
    MsgBoxRecorder boxes;
    ModalResponderScope modal([&](QDialog& dialog) {
        auto* preview = qobject_cast<QPrintPreviewDialog*>(&dialog);
        if (!preview) return 0;
        // The preview's own printer is set to write a PDF file directly. Then the widget's print()
        // is called instead of the toolbar button, the path any other caller would take.
        preview->printer()->setOutputFormat(QPrinter::PdfFormat);
        preview->printer()->setOutputFileName(disk.file("smallrep.pdf"));
        const auto full = disk.fill(8192);
        preview->findChild<QPrintPreviewWidget*>()->print();
        preview->reject();
        return 0;
    });
    RunReport({"Test", File("Test.rpt"), File("Test.db")}, {});
    // With 8 KB free the write fails: one box is shown, the old bytes stay intact and no other
    // file sits beside them.
    ASSERT_EQ(boxes.calls().size(), 1);
    EXPECT_TRUE(boxes.calls()[0].prompt.endsWith(disk.printReason())) << boxes.calls()[0].prompt.toStdString();
    EXPECT_EQ(disk.read("smallrep.pdf"), old);
    EXPECT_EQ(disk.entries(), QStringList{"smallrep.pdf"});
}

// The table report on its page turned as asked.
QByteArray TableDesignTurned(QPageLayout::Orientation orientation) {
    // "Portrait" in quotes occurs once in TableDesign, as the page orientation. For Portrait the
    // design comes back unchanged.
    return QByteArray(TableDesign)
        .replace("\"Portrait\"", orientation == QPageLayout::Landscape ? "\"Landscape\"" : "\"Portrait\"");
}

// Whatever the preview's toolbar lets the user do to the page before
// printing (turn it, set it up), the file printed holds the pages the
// preview shows, turned as it shows them: no button shows a page that is not
// printed. Reports on a portrait and on a landscape page.
TEST_F(ReportRendererTest, ThePreviewPrintsThePagesAsItShowsThem) {
    MakeDatabase(150);
    int file = 0;
    for (const auto designed : {QPageLayout::Portrait, QPageLayout::Landscape}) {
        WriteDesign(TableDesignTurned(designed).constData());
        // An empty name presses no toolbar button. With two designs this makes eight cases, and
        // each prints to its own shownN.pdf.
        for (const char* button : {"", "Portrait", "Landscape", "Page setup"}) {
            SCOPED_TRACE(std::string(designed == QPageLayout::Landscape ? "landscape" : "portrait") + " report, " +
                         (*button ? button : "no button"));
            const QString pdf = File(QStringLiteral("shown%1.pdf").arg(++file));
            PrintToFileScope printerDialog(pdf, 1);
            MsgBoxRecorder boxes;
            QPageLayout::Orientation shown = designed;
            int shownPages = 0;
            ModalResponderScope modal([&](QDialog& dialog) {
                auto* preview = qobject_cast<QPrintPreviewDialog*>(&dialog);
                if (!preview) return 0;
                QAction* action = *button ? PreviewButton(*preview, button) : nullptr;
                // A disabled or missing action is skipped, and the case then checks the preview as
                // it stands.
                if (action && action->isEnabled()) {
                    // Page setup turns the page the other way.
                    const char* other = designed == QPageLayout::Landscape ? "portrait" : "landscape";
                    // This is registered before the action fires, so a page setup dialog it opens
                    // is answered by clicking the radio button named for the other orientation and
                    // accepting.
                    AnswerNextModal("QPageSetupDialog", [other](QDialog& setup) {
                        setup.findChild<QRadioButton*>(QLatin1String(other))->click();
                        setup.accept();
                    });
                    action->trigger();
                }
                // Orientation and page count are read after the button took effect, as the user
                // would see them before printing.
                shown = preview->printer()->pageLayout().orientation();
                shownPages = preview->findChild<QPrintPreviewWidget*>()->pageCount();
                PressPreviewPrint(*preview);
                preview->reject();
                return 0;
            });
            RunReport({"Test", File("Test.rpt"), File("Test.db")}, {});
            EXPECT_TRUE(boxes.calls().isEmpty());
            const PdfReading printed = ReadPdf(pdf);
            ASSERT_GE(shownPages, 3);
            // The file must hold exactly the pages shown, each turned as the preview showed it.
            ASSERT_EQ(int(printed.Pages.size()), shownPages);
            EXPECT_EQ(PageOrientations(printed.Pages), Orientations(shownPages, shown));
        }
    }
}

// Qt's own printer dialog, shown by the preview's Print button, as a user
// answers it: each choice it offers is followed in the file printed, and it
// offers none that the print would not follow. A report has no page numbers
// to pick from and keeps its design's page.
TEST_F(ReportRendererTest, ThePreviewsPrinterDialogOffersOnlyWhatThePrintFollows) {
    WriteDesign(TableDesign);
    MakeDatabase(150);
    // A direct PDF print gives the page count the picks are checked against. There must be at
    // least three pages, so that pages 2 to 3 are fewer than the whole report.
    const int pages = int(PdfPages(Print()).size());
    ASSERT_GE(pages, 3);
    struct Case {
        const char* what;
        PrinterDialogPicks picks;
    };
    const Case cases[] = {
        {"two copies", {.copies = 2}},
        {"three copies, last page first", {.copies = 3, .lastPageFirst = true}},
        {"landscape", {.orientation = QPageLayout::Landscape, .pickOrientation = true}},
        {"pages 2 to 3", {.fromPage = 2, .toPage = 3}},
    };
    int file = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PrinterDialogPicks picks = c.picks;
        picks.pdfPath = File(QStringLiteral("picked%1.pdf").arg(++file));
        // Plays a user at Qt's printer dialog: it records what each dialog offers and answers with
        // the picks, printing to picks.pdfPath.
        QtPrinterDialogUser user(picks);
        MsgBoxRecorder boxes;
        ModalResponderScope modal([&](QDialog& dialog) {
            auto* preview = qobject_cast<QPrintPreviewDialog*>(&dialog);
            if (!preview) return 0;
            // The toolbar's Print action makes the preview open Qt's printer dialog.
            PreviewButton(*preview, "Print")->trigger();
            preview->reject();
            return 0;
        });
        RunReport({"Test", File("Test.rpt"), File("Test.db")}, {});
        EXPECT_TRUE(boxes.calls().isEmpty());
        // Exactly one printer dialog appeared, and it offered copies and reverse order but no page
        // range or page setup.
        ASSERT_EQ(user.offers.size(), 1);
        const PrinterDialogOffer& offer = user.offers[0];
        EXPECT_FALSE(offer.pageRange);
        EXPECT_FALSE(offer.pageSetup);
        EXPECT_TRUE(offer.copies);
        EXPECT_TRUE(offer.reverse);

        const QList<int> printed = PrintedPageNumbers(picks.pdfPath);
        // The expected pages and orientation come from what the dialog offered together with the
        // picks, with Portrait as the design's own page.
        EXPECT_EQ(printed, PagesAsPicked(offer, picks, pages));
        const auto orientation = OrientationAsPicked(offer, picks, QPageLayout::Portrait);
        EXPECT_EQ(PageOrientations(ReadPdf(picks.pdfPath).Pages), Orientations(printed.size(), orientation));
        EXPECT_EQ(PdfCreator(picks.pdfPath), "Fenlor");
    }
}

TEST(ReportDesignTest, ADesignThatIsNotSoundSaysWhereAndWhy) {
    struct Case {
        const char* design;
        const char* says;
    };
    // Each broken design must be rejected with DesignUnreadable, and its description must name the
    // file and the fault. Items in the messages count from 1, so the first item is reported as
    // item 1.
    const Case cases[] = {
        {"not json", "at character"},
        {"[1, 2]", "it is not a design"},
        {R"({"fontSize": 9})", "page: is not an object"},
        {R"({"page": {"size": "Tabloid"}})", "size \"Tabloid\" is unknown"},
        {R"({"page": {"size": "A4", "margins": [1, 2]}})", "margins are not"},
        {R"({"page": {"size": "A4"}, "reportHeader": {"items": []}})", "reportHeader: height is missing"},
        {R"({"page": {"size": "A4"}, "pageHeader": {"height": 9, "items": [{"kind": "txt", "x": 0, "y": 0}]}})",
         "pageHeader item 1: kind \"txt\" is unknown"},
        {R"({"page": {"size": "A4"}, "pageHeader": {"height": 9, "items": [{"kind": "text", "y": 0}]}})",
         "x is missing"},
        {R"({"page": {"size": "A4"}, "pageHeader": {"height": 9, "items": [{"kind": "image", "x": 0, "y": 0}]}})",
         "an image names no field"},
        {R"({"page": {"size": "A4"}, "pageHeader": {"height": 9, "items": [{"kind": "text", "x": 0, "y": 0, "color": "red"}]}})",
         "colour \"red\" is not #RRGGBB"},
        {R"({"page": {"size": "A4"}, "pageHeader": {"height": 9, "items": [{"kind": "text", "x": 0, "y": 0,
            "visibleIf": {"field": "A", "op": "bigger"}}]}})",
         "op \"bigger\" is unknown"},
        {R"({"page": {"size": "A4"}, "detail": {"height": 9, "items": []}})", "detail: names no table"},
    };
    for (const Case& c : cases) {
        try {
            ParseReportDesign(c.design, "Broken.rpt");
            ADD_FAILURE() << c.design << ": accepted";
        } catch (const RuntimeError& error) {
            EXPECT_EQ(error.Number, ReportError::DesignUnreadable);
            EXPECT_TRUE(error.Description.contains("Broken.rpt")) << error.Description.toStdString();
            EXPECT_TRUE(error.Description.contains(c.says)) << c.design << " -> " << error.Description.toStdString();
        }
    }
}

TEST(ReportDesignTest, TheShippedDesignsAreSound) {
    // The shipped designs are read from the Reports folder under FENLOR_BIN_DIR. Each must name
    // SumTable as its table and have a report header.
    const QString reports = qEnvironmentVariable("FENLOR_BIN_DIR") + "/Reports/";
    for (const char* name : {"VexaLiteSum.rpt", "HVX3Sum.rpt"}) {
        const ReportDesign design = LoadReportDesign(reports + name);
        EXPECT_EQ(design.Table, "SumTable") << name;
        EXPECT_TRUE(design.ReportHeader.Present) << name;
    }
}

}  // namespace
