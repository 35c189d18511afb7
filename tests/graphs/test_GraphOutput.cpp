// The graphs printed (to PDF files read back with pdftotext), saved as
// pictures and copied to the clipboard.
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <memory>

#include "GraphWindowFixture.h"
#include "KiroUltraGraphFixture.h"
#include "graphs/frmKIROGraph.h"
#include "reports/ReportTestSupport.h"
#include "support/FullDisk.h"
#include "support/PdfLayout.h"
#include "support/PreviewPrint.h"

using namespace fenlor;
using test::MsgBoxRecorder;
namespace Logged = test::Logged;

namespace {

// Fixture for the output tests: a three-graph session to print or save, and a temporary folder for
// the files the tests write.
class GraphOutput : public test::GraphWindowTest {
protected:
    // Loads a Vexa Lite session logging O2, LEL and TOX1 over 40 ramp records and opens its
    // window, so three graphs are drawn; the page counts below are built on these three.
    frmVexaLiteGraphs& OpenThreeGraphs() {
        LoadSession(VexaLiteModel, Logged::O2 | Logged::LEL | Logged::TOX1, test::RampRecords(40));
        return Open();
    }

    // Held by the fixture, so each test writes into a folder of its own that goes away with the
    // test.
    QTemporaryDir out;
};

// Answers the printer dialog with printing to a PDF file, `copies` copies.
using PrintToPdf = test::PrintToFileScope;

TEST_F(GraphOutput, PrintingAllGraphsTwiceGivesAPagePerGraphPerCopy) {
    frmVexaLiteGraphs& window = OpenThreeGraphs();
    const QString pdf = out.filePath("graphs.pdf");
    // The dialog answers two copies, so three graphs give 3 × 2 = 6 pages, each copy whole before
    // the next: O2, LEL, NO2, then O2, LEL, NO2 again.
    PrintToPdf dialog(pdf, 2);
    MsgBoxRecorder boxes;
    // Row 6 of the print menu prints every drawn graph in one job, as the page count shows.
    Item(window, "mnuPrintItem(6)")->trigger();
    // A print that works raises no message box.
    EXPECT_TRUE(boxes.calls().isEmpty());
    // No page range, no selection; printing to a file stays offered.
    ASSERT_EQ(dialog.shownFlags, QList<int>{Pd::NoPageNums | Pd::NoSelection | Pd::FollowsPageSetup});
    const QStringList pages = test::PdfPages(pdf);
    ASSERT_EQ(pages.size(), 6);
    // Every page carries the serial and the session's start stamp, so the check builds that same
    // text.
    const QString serial = "Serial #: 12345 - " + HVX3_VL_StampText(header.StartStamp, true);
    const QStringList gases{"O2", "LEL", "NO2", "O2", "LEL", "NO2"};
    for (int page = 0; page < 6; ++page) {
        EXPECT_TRUE(pages[page].contains(serial)) << page;
        // The TOX1 graph is headed NO2, so its pages start with that name rather than TOX1.
        EXPECT_TRUE(pages[page].trimmed().startsWith(gases[page])) << page << pages[page].left(40).toStdString();
        EXPECT_TRUE(pages[page].contains("Time of Day")) << page;
    }
}

// The printer is told one copy while the pages of every copy go to it.
TEST_F(GraphOutput, APrinterIsToldOneCopyAndGetsThePagesOfEach) {
    frmVexaLiteGraphs& window = OpenThreeGraphs();
    test::PrinterStandInScope printer;
    // The dialog answers three copies of the LEL graph alone (row 1): one job of three LEL pages,
    // while the printer is told a copy count of 1.
    test::PrinterDialogScope dialog(3);
    Item(window, "mnuPrintItem(1)")->trigger();
    ASSERT_EQ(printer.jobs.size(), 1);
    EXPECT_EQ(printer.copyCounts, QList<int>{1});
    const QStringList pages = test::PdfPages(printer.jobs[0]);
    ASSERT_EQ(pages.size(), 3);
    for (const QString& page : pages) EXPECT_TRUE(page.trimmed().startsWith("LEL")) << page.toStdString();
}

// Qt's own printer dialog, as a user answers it, over both graph windows:
// each choice it offers is followed in the PDF file (the copies, the page
// order, the page turned), it offers no page numbers, and the file names the
// program as its creator.
TEST_F(GraphOutput, ThePrinterDialogOffersOnlyWhatTheGraphPrintFollows) {
    // Each case names itself for the trace, prints through its own window, and lists the gas that
    // heads each page of one copy.
    struct Case {
        const char* what;
        std::function<void()> print;
        QStringList graphs;  // the graph on each page, as it starts
    };
    // Declared outside the lambda so the Kiro Ultra window outlives its print call and stays open
    // while its file is checked.
    std::unique_ptr<frmKIROGraph> kiro;
    const Case cases[] = {
        {"all three Vexa Lite graphs", [&] { Item(OpenThreeGraphs(), "mnuPrintItem(6)")->trigger(); },
         {"O2", "LEL", "NO2"}},
        {"the Kiro Ultra graph",
         [&] {
             // A Kiro Ultra session of 30 samples of 120; the window opened on it has a single
             // graph, headed NO2.
             test::LoadKiroUltraSession(std::vector<qint32>(30, 120), 350, 500);
             kiro = std::make_unique<frmKIROGraph>(KU_GraphDetails);
             kiro->show();
             QApplication::processEvents();
             // The window is shown and its events run before item 3 of its graph menu asks for the
             // print.
             kiro->mnuGraphItem[3]->trigger();
         },
         {"NO2"}},
    };
    // Counts the cases so each writes its own file, picked1.pdf then picked2.pdf, and neither
    // reads the other's.
    int file = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both windows get the same answers: two copies, last page first, landscape, and a page
        // range of 2 to 2.
        test::PrinterDialogPicks picks{.copies = 2,
                                       .lastPageFirst = true,
                                       .orientation = QPageLayout::Landscape,
                                       .pickOrientation = true,
                                       .fromPage = 2,
                                       .toPage = 2};
        picks.pdfPath = out.filePath(QStringLiteral("picked%1.pdf").arg(++file));
        test::QtPrinterDialogUser user(picks);
        MsgBoxRecorder boxes;
        c.print();
        EXPECT_TRUE(boxes.calls().isEmpty());
        // The dialog is shown once for each print.
        ASSERT_EQ(user.offers.size(), 1);
        const test::PrinterDialogOffer& offer = user.offers[0];
        // No page range is offered, so the 2 to 2 range picked here is not one the print can
        // follow.
        EXPECT_FALSE(offer.pageRange);
        EXPECT_TRUE(offer.copies);

        // PagesAsPicked gives 1-based page numbers within one copy's graphs, so page - 1 picks
        // that graph's gas from c.graphs.
        QStringList expected;
        for (const int page : test::PagesAsPicked(offer, picks, int(c.graphs.size())))
            expected << c.graphs[page - 1];
        QStringList printed;
        // The first word of each PDF page is its heading, the gas name, in the form c.graphs
        // lists.
        for (const QString& page : test::PdfPages(picks.pdfPath))
            printed << page.trimmed().split(QRegularExpression(QStringLiteral("\\s+"))).first();
        EXPECT_EQ(printed, expected);
        // Every page must have the orientation the picks give, as far as the dialog offered that
        // choice, and portrait otherwise.
        const auto orientation = test::OrientationAsPicked(offer, picks, QPageLayout::Portrait);
        EXPECT_EQ(test::PageOrientations(test::ReadPdf(picks.pdfPath).Pages),
                  test::Orientations(printed.size(), orientation));
        // The PDF's creator field must name the program, whichever window printed it.
        EXPECT_EQ(test::PdfCreator(picks.pdfPath), "Fenlor");
    }
}

TEST_F(GraphOutput, ACancelledPrinterDialogPrintsNothing) {
    frmVexaLiteGraphs& window = OpenThreeGraphs();
    test::PrinterStandInScope printer;
    // An answer of -1 cancels the dialog: it is still shown once, but no job reaches the printer
    // and no message comes.
    test::PrinterDialogScope dialog(-1);
    MsgBoxRecorder boxes;
    Item(window, "mnuPrintItem(0)")->trigger();
    EXPECT_EQ(dialog.shownFlags.size(), 1);
    EXPECT_TRUE(printer.jobs.isEmpty());
    EXPECT_TRUE(boxes.calls().isEmpty());
}

TEST_F(GraphOutput, AGraphThatWasNotDrawnIsNotPrinted) {
    // Only O2 and LEL are logged, over 20 samples.
    LoadSession(VexaLiteModel, Logged::O2 | Logged::LEL, test::RampRecords(20));
    // Cutting the O2 peak series to 5 of the 20 samples makes the O2 drawing fail, so only LEL is
    // drawn.
    SessionGraphArrays.GraphO2Peak.resize(5);
    MsgBoxRecorder boxes;
    frmVexaLiteGraphs& window = Open();
    // The first box is the failed O2 drawing's report, raised while the window opens.
    ASSERT_EQ(boxes.calls().size(), 1);  // the drawing's own report
    test::PrinterStandInScope printer;
    test::PrinterDialogScope dialog(2);
    // The handler is called directly because a failed O2 drawing leaves mnuPrintItem(0) disabled,
    // as the window tests show; it must still stop before the printer dialog.
    window.mnuPrintItem_Click(0);
    ASSERT_EQ(boxes.calls().size(), 2);
    // One OK box names the graph that cannot be printed.
    EXPECT_EQ(boxes.calls()[1].prompt, "The O2 graph is not available for printing.\r\nO2 Not Available Error");
    EXPECT_EQ(boxes.calls()[1].buttons, Mb::OKOnly);
    EXPECT_TRUE(dialog.shownFlags.isEmpty());
    EXPECT_TRUE(printer.jobs.isEmpty());

    // Printing all prints what was drawn, and says nothing of the rest.
    Item(window, "mnuPrintItem(6)")->trigger();
    // No further box: the undrawn O2 graph is passed over without a word.
    EXPECT_EQ(boxes.calls().size(), 2);
    ASSERT_EQ(printer.jobs.size(), 1);
    // Only LEL was drawn, so the two copies the dialog answers give 1 × 2 = 2 pages.
    EXPECT_EQ(test::PdfPages(printer.jobs[0]).size(), 2);
}

// Graphs printed to a file on a disk that fills up: the message gives the
// reason, and the file printed before stays whole.
TEST_F(GraphOutput, PrintingToAFileOnAFullDiskSaysWhyAndKeepsTheOldFile) {
    frmVexaLiteGraphs& window = OpenThreeGraphs();
    test::FullDisk disk;
    // An earlier PDF on the disk, which the failed print must leave as it was.
    disk.write("graphs.pdf", "old graphs");
    PrintToPdf dialog(disk.file("graphs.pdf"), 1);
    MsgBoxRecorder boxes;
    {
        // The disk stays full only inside this block; the guard frees it at the closing brace,
        // before the checks read the file back.
        const auto full = disk.fill(8192);
        Item(window, "mnuPrintItem(6)")->trigger();
    }
    ASSERT_EQ(boxes.calls().size(), 1);
    // The message names the file and the disk's own reason for the failed write.
    EXPECT_TRUE(boxes.calls()[0].prompt.contains("Printer error: " + disk.file("graphs.pdf") + " did not take the graphs: " +
                                                 disk.printReason()))
        << boxes.calls()[0].prompt.toStdString();
    EXPECT_EQ(disk.read("graphs.pdf"), "old graphs");
    // The folder holds only the old file, so the failed print left no partial file beside it.
    EXPECT_EQ(disk.entries(), QStringList{"graphs.pdf"});
}

TEST_F(GraphOutput, APrinterThatFailsIsReported) {
    frmVexaLiteGraphs& window = OpenThreeGraphs();
    // Every job the printer gets fails, so both the single-graph print and the all-graphs print
    // report an error.
    SetPrinterStandIn([](QPrinter&, const PrintJob&) { return false; });
    test::PrinterDialogScope dialog(1);
    MsgBoxRecorder boxes;
    Item(window, "mnuPrintItem(0)")->trigger();
    Item(window, "mnuPrintItem(6)")->trigger();
    // Cleared before the assertions, since a failing ASSERT returns at once and would leave the
    // failing printer in place for later tests.
    SetPrinterStandIn({});
    ASSERT_EQ(boxes.calls().size(), 2);
    // A single graph's failure comes under the graph's name joined to "Save As", with error number
    // 482 and a request to note it.
    EXPECT_EQ(boxes.calls()[0].title, "O2Save As");
    EXPECT_TRUE(boxes.calls()[0].prompt.startsWith("An Error 482 ("));
    EXPECT_TRUE(boxes.calls()[0].prompt.contains(") has occured while trying to print.\r\nPlease make note"));
    // The all-graphs failure comes as a critical box under the program title.
    EXPECT_EQ(boxes.calls()[1].title, ProgramTitle);
    EXPECT_TRUE(boxes.calls()[1].prompt.startsWith("Error was #: 482\r\nDescription:  Printer error"));
    EXPECT_EQ(boxes.calls()[1].buttons, Mb::Critical);
}

// ---- Saving -------------------------------------------------------------------------------------

class GraphSaving : public GraphOutput {
protected:
    // Saving works on the graph shown full size, so each saving test first shows O2 (row 0) full
    // size.
    frmVexaLiteGraphs& OpenFullSize() {
        frmVexaLiteGraphs& window = OpenThreeGraphs();
        Item(window, "mnuFullSizeItem(0)")->trigger();
        return window;
    }
    // Saves the full-size graph to `path` as the user would name it.
    void SaveAs(frmVexaLiteGraphs& window, const QString& path) {
        // Every file dialog request is answered with path, and the requests it received are kept.
        test::FileDialogScope dialog([path](const FileDialogRequest&) { return path; });
        Item(window, "mnuSaveItem(0)")->trigger();
        requests << dialog.requests;
    }
    // Grows with each SaveAs call, so a test that saves twice sees both requests in order.
    QList<FileDialogRequest> requests;
};

TEST_F(GraphSaving, AnEndingOtherThanBmpOrWmfIsRefusedAndNothingIsWritten) {
    frmVexaLiteGraphs& window = OpenFullSize();
    MsgBoxRecorder boxes;
    // .jpg is neither of the two endings the save accepts.
    SaveAs(window, out.filePath("x.jpg"));
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].title, "Save As");
    EXPECT_EQ(requests[0].filter, "Windows BMP (*.bmp)|*.bmp|Windows MetaFile (*.wmf)|*.wmf");
    // BMP is the default ending and comes first in the filter.
    EXPECT_EQ(requests[0].defaultExtension, "bmp");
    EXPECT_EQ(requests[0].action, 2);
    ASSERT_EQ(boxes.calls().size(), 1);
    EXPECT_EQ(boxes.calls()[0].prompt, "File extension must either .BMP or .WMF.  Graph was not saved.");
    EXPECT_EQ(boxes.calls()[0].buttons, Mb::Critical);
    EXPECT_TRUE(QDir(out.path()).entryList(QDir::Files).isEmpty());
    // The folder of the chosen name becomes WriteDirectory even though the save was refused.
    EXPECT_EQ(WriteDirectory, out.path());
}

TEST_F(GraphSaving, NewBitmapAndMetafileHoldTheFullSizeGraph) {
    frmVexaLiteGraphs& window = OpenFullSize();
    const SessionChart* o2 = Chart(window, "O2");
    MsgBoxRecorder boxes;
    SaveAs(window, out.filePath("g.bmp"));
    // The upper-case .WMF ending is accepted too, so the ending is matched without regard to case.
    SaveAs(window, out.filePath("g.WMF"));
    EXPECT_TRUE(boxes.calls().isEmpty());

    QImageReader bitmap(out.filePath("g.bmp"));
    EXPECT_EQ(bitmap.format(), "bmp");
    const QImage image = bitmap.read();
    // The bitmap has the O2 chart's size and, converted to RGB32 to match the chart's image, the
    // same pixels.
    EXPECT_EQ(image.size(), o2->size());
    EXPECT_EQ(image.convertToFormat(QImage::Format_RGB32), o2->toImage());

    QFile metafile(out.filePath("g.WMF"));
    ASSERT_TRUE(metafile.open(QIODevice::ReadOnly));
    const QByteArray bytes = metafile.readAll();
    EXPECT_TRUE(bytes.startsWith(QByteArray::fromHex("d7cdc69a")));  // the placeable header's key
    // The metafile holds its text as text, so the serial and the axis title can be found among its
    // bytes.
    EXPECT_TRUE(bytes.contains("Serial #: 12345"));
    EXPECT_TRUE(bytes.contains("Time of Day"));
}

TEST_F(GraphSaving, AFolderInTheWayIsReported) {
    frmVexaLiteGraphs& window = OpenFullSize();
    MsgBoxRecorder boxes;
    // A folder with the target's name makes the write fail, and the folder must survive it.
    ASSERT_TRUE(QDir(out.path()).mkdir("taken.bmp"));
    SaveAs(window, out.filePath("taken.bmp"));
    ASSERT_EQ(boxes.calls().size(), 1);
    EXPECT_TRUE(boxes.calls()[0].prompt.startsWith("The graph could not be saved to "));
    EXPECT_TRUE(boxes.calls()[0].prompt.contains("taken.bmp"));
    EXPECT_EQ(boxes.calls()[0].buttons, Mb::Critical);
    EXPECT_TRUE(QFileInfo(out.filePath("taken.bmp")).isDir());
}

TEST_F(GraphSaving, AReadOnlyFolderIsReportedAndKeepsTheOldFile) {
    frmVexaLiteGraphs& window = OpenFullSize();
    MsgBoxRecorder boxes;
    QFile old(out.filePath("old.wmf"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old graph");
    old.close();
    // The folder can be read and entered but not written, so replacing old.wmf there must fail.
    QFile::setPermissions(out.path(), QFile::ReadOwner | QFile::ExeOwner);
    SaveAs(window, out.filePath("old.wmf"));
    // Write access is given back before any assertion, so the temporary folder can be removed even
    // when a check fails.
    QFile::setPermissions(out.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // An account that writes regardless of folder permissions raises no box, and the test has
    // nothing left to check.
    if (boxes.calls().isEmpty()) GTEST_SKIP() << "running with rights that ignore folder permissions";
    ASSERT_EQ(boxes.calls().size(), 1);
    EXPECT_TRUE(boxes.calls()[0].prompt.contains("old.wmf"));
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    // The old file keeps its content after the failed save.
    EXPECT_EQ(old.readAll(), "old graph");
}

// A bitmap or a metafile onto a disk that fills up: the message says there
// is no room and the old picture stays whole.
TEST_F(GraphSaving, AFullDiskIsReportedAndKeepsTheOldPicture) {
    frmVexaLiteGraphs& window = OpenFullSize();
    for (const char* name : {"g.bmp", "g.wmf"}) {
        // Each ending is tried with no room and with 4096 bytes free, four saves in all, each on a
        // fresh disk.
        for (const qint64 room : {0, 4096}) {
            SCOPED_TRACE(std::string(name) + " with " + std::to_string(room) + " bytes free");
            test::FullDisk disk;
            disk.write(name, "old graph");
            MsgBoxRecorder boxes;
            {
                const auto full = disk.fill(room);
                SaveAs(window, disk.file(name));
            }
            ASSERT_EQ(boxes.calls().size(), 1);
            EXPECT_TRUE(boxes.calls()[0].prompt.startsWith("The graph could not be saved to "));
            // Whatever comes before it, the message ends with the disk's own no-space reason.
            EXPECT_TRUE(boxes.calls()[0].prompt.endsWith(disk.noSpaceReason())) << boxes.calls()[0].prompt.toStdString();
            EXPECT_EQ(disk.read(name), "old graph");
            // No partial file is left beside the old picture.
            EXPECT_EQ(disk.entries(), QStringList{name});
        }
    }
}

TEST_F(GraphSaving, ACancelledDialogSavesNothing) {
    frmVexaLiteGraphs& window = OpenFullSize();
    MsgBoxRecorder boxes;
    // An empty path answers the dialog as cancelled: no message and no file.
    SaveAs(window, QString());
    EXPECT_TRUE(boxes.calls().isEmpty());
    EXPECT_TRUE(QDir(out.path()).entryList(QDir::Files).isEmpty());
}

TEST_F(GraphSaving, TheClipboardGetsTheFullSizeGraph) {
    frmVexaLiteGraphs& window = OpenFullSize();
    // Cleared first, so the image read back can only have come from the copy command.
    QGuiApplication::clipboard()->clear();
    // Row 1 of the save menu copies the full-size graph to the clipboard.
    Item(window, "mnuSaveItem(1)")->trigger();
    const QImage copied = QGuiApplication::clipboard()->image();
    EXPECT_EQ(copied.size(), Chart(window, "O2")->size());
}

}  // namespace
