// The graph window's graphs printed to PDF with the longest texts a graph
// holds, through the window's Print menu, and read back from paper: each
// title whole on its line, no text drawn over another or past the paper.
#include <memory>

#include "families/vexaultra_kiroultra/KiroUltraTestSessions.h"
#include "families/vexaultra_kiroultra/KiroUltra_Graph.h"
#include "graphs/GraphWindowFixture.h"
#include "graphs/frmKIROGraph.h"
#include "reports/ReportTestSupport.h"
#include "support/LongestSessions.h"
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
        header.UnitID = Longest::SerialNumber;
        header.DataloggerInterval = 60;
        header.StartStamp = header.StopStamp = LatestStamp();
        std::vector<HVX3VLDataloggerRecord> records;
        for (int i = 0; i < 300; ++i) records.push_back(GraphRecord(i % 2 ? 32767 : -998));
        LoadSession(Halvex3Model, Logged::Halvex3All, records);
        return Open();
    }

    // Prints what the window's Print command prints to one PDF file and
    // reads it back.
    PdfReading Print(QAction* print) {
        const QString pdf = out_.filePath("graphs.pdf");
        QFile::remove(pdf);
        SetPrinterDialogResponder([&pdf](QPrinter& printer, int) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            return true;
        });
        MsgBoxRecorder boxes;
        print->trigger();
        SetPrinterDialogResponder({});
        EXPECT_TRUE(boxes.calls().isEmpty());
        return ReadPdf(pdf);
    }

    static void ExpectWholeTitles(const PdfReading& printed, const QStringList& title) {
        ASSERT_FALSE(printed.Pages.empty());
        ASSERT_FALSE(title.isEmpty());
        const QStringList faults = PaperFaults(printed);
        EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
        for (int page = 0; page < int(printed.Pages.size()); ++page) {
            // The title's line holds the title and nothing else.
            EXPECT_EQ(LineThrough(printed, [&](const QString& word) { return word == title.first(); }, page), title)
                << "page " << page + 1;
            EXPECT_FALSE(LineThrough(printed, [](const QString& word) { return word == u"Time"; }, page).isEmpty())
                << "page " << page + 1 << " has no time axis title";
        }
    }

    QTemporaryDir out_;
};

TEST_F(PrintedGraphs, EveryGraphOfAFiveGraphSessionPrintsItsTitlesAndLabelsWhole) {
    frmVexaLiteGraphs& window = OpenLongestHalvex3();
    const QString stamp = HVX3_VL_StampText(header.StartStamp, true);
    ExpectWholeTitles(Print(Item(window, "mnuPrintItem(6)")),
                      ("Serial #: " + Longest::Serial + " - " + stamp + " to " + stamp).split(' '));
}

// The Kiro window's one graph: a sensor of the second list over an hour at
// the largest readings a word holds, of the widest serial.
TEST_F(PrintedGraphs, TheKiroGraphPrintsItsTitlesAndLabelsWhole) {
    KUHeaderData h;
    h.SensorCode = KU_SecondListSensorCode;
    h.SensorTypeIndex = 3;  // ClO2
    h.OptionFlags = 1;
    h.SerialNumber = 65535;
    h.CeilingAlarm = h.StelAlarm = h.TwaAlarm = 32767;
    KUHeader = h;
    KU_NoteModel(h);
    KUSessions = {KUTestSession(std::vector<qint32>(60, 32767), 60, h, 32767)};
    {
        MsgBoxRecorder quiet;
        ASSERT_TRUE(KU_LoadGraphArrays(KUSessions.front()));
    }
    const auto window = std::make_unique<frmKIROGraph>(KU_GraphDetails);
    window->show();
    QApplication::processEvents();
    QString title;
    for (const QString& line : window->gra_Graph1->drawnScene().title.split('\n'))
        if (line.contains(u"Serial")) title = line;
    ExpectWholeTitles(Print(window->mnuGraphItem[3]), title.split(' ', Qt::SkipEmptyParts));
    window->close();
    KUSessions.clear();
    KUHeader = {};
}

}  // namespace
