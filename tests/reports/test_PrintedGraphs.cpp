// The graph window's graphs printed to PDF with the longest texts a graph
// holds, through the window's Print menu, and read back from paper: each
// title whole on its line, no text drawn over another or past the paper.
#include "graphs/GraphWindowFixture.h"
#include "reports/ReportTestSupport.h"
#include "support/PdfLayout.h"

using namespace fenlor;
using namespace fenlor::test;

namespace {

class PrintedGraphs : public GraphWindowTest {
protected:
    // Every graph of the Halvex 3 (O2, LEL, HC, CO, H2S and NO2 as it logs
    // them) over the longest session: the widest serial, the latest stamps,
    // readings from the least to the largest a word holds.
    frmVexaLiteGraphs& OpenLongestHalvex3() {
        header.UnitID = 999999999;
        header.DataloggerInterval = 60;
        header.StartStamp = header.StopStamp = Stamp(2053, 12, 31, 12, 59, 59);
        std::vector<HVX3VLDataloggerRecord> records;
        for (int i = 0; i < 300; ++i) records.push_back(GraphRecord(i % 2 ? 32767 : -998));
        LoadSession(Halvex3Model, Logged::Halvex3All, records);
        return Open();
    }

    // Prints every graph of the window to one PDF file and reads it back.
    PdfReading PrintAll(frmVexaLiteGraphs& window) {
        const QString pdf = out_.filePath("graphs.pdf");
        SetPrinterDialogResponder([&pdf](QPrinter& printer, int) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            return true;
        });
        MsgBoxRecorder boxes;
        Item(window, "mnuPrintItem(6)")->trigger();
        SetPrinterDialogResponder({});
        EXPECT_TRUE(boxes.calls().isEmpty());
        return ReadPdf(pdf);
    }

    QTemporaryDir out_;
};

TEST_F(PrintedGraphs, EveryGraphOfAFiveGraphSessionPrintsItsTitlesAndLabelsWhole) {
    frmVexaLiteGraphs& window = OpenLongestHalvex3();
    const PdfReading printed = PrintAll(window);
    ASSERT_FALSE(printed.Pages.empty());
    const QStringList faults = PaperFaults(printed);
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
    const QString stamp = HVX3_VL_StampText(header.StartStamp, true);
    const QStringList title = ("Serial #: 999999999 - " + stamp + " to " + stamp).split(' ');
    for (int page = 0; page < int(printed.Pages.size()); ++page) {
        // The title's line holds the title and nothing else.
        EXPECT_EQ(LineThrough(printed, [](const QString& word) { return word == u"Serial"; }, page), title)
            << "page " << page + 1;
        EXPECT_FALSE(LineThrough(printed, [](const QString& word) { return word == u"Time"; }, page).isEmpty())
            << "page " << page + 1 << " has no time axis title";
    }
}

}  // namespace
