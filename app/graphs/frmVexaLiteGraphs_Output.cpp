// The graphs on paper, in picture files and on the clipboard.
#include <QDir>
#include <QPrinter>

#include "core/Settings.h"
#include "core/UITexts.h"
#include "core/Utilities.h"
#include "graphs/SessionChart.h"
#include "graphs/frmVexaLiteGraphs.h"
#include "platform/Dialogs.h"
#include "platform/Printers.h"
#include "platform/RuntimeError.h"
#include "platform/WaitCursor.h"

namespace fenlor {

namespace {

// Puts the graphs on paper, in picture files and on the clipboard. PrintGraph and PrintALLGraphs
// choose the slots and hand them to PrintCharts, which raises RuntimeError with PrinterError when
// printing fails; each caller turns that into its own message box. Saving and copying act only on
// the graph shown full size: FullSizeGraph holds its slot plus one, and 0 means none.
constexpr int PrinterError = 482;
// Ask before overwriting, no read-only box, the folder must exist.
constexpr int SaveDialogFlags = 2054;

// Line breaks inside the message boxes.
const QString CrLf = QStringLiteral("\r\n");

}  // namespace

// One page per graph for each copy asked for, in one job. False when the
// user cancelled the printer dialog; a printer that fails raises.
bool frmVexaLiteGraphs::PrintCharts(const std::vector<int>& shown) {
    QPrinter printer(QPrinter::HighResolution);
    if (!ShowPrinterDialog(printer, ChartPrinterDialogFlags, this)) return false;
    WaitCursor wait;
    // Prints in colour only when GraphColor is 1.
    const bool monochrome = GraphOptions.GraphColor != 1;
    std::vector<const SessionChart*> pages;
    for (int slot : shown) pages.push_back(gra[std::size_t(slot)]);
    QString reason;
    if (!PrintChartPages(printer, pages, monochrome, &reason))
        throw RuntimeError(PrinterError, PrinterFailureText(printer, QStringLiteral("the graphs"), reason));
    return true;
}

// A graph marked not available is refused with a message, and nothing is printed.
void frmVexaLiteGraphs::PrintGraph(int slot) {
    const QString name = GraphGasName(Session, slot);
    if (!GraphAvailable[std::size_t(slot)]) {
        MsgBox(UITexts[609] + name + UITexts[610] + CrLf + name + UITexts[611]);
        return;
    }
    try {
        PrintCharts({slot});
    } catch (const RuntimeError& error) {
        MsgBox(UITexts[602] + QString::number(error.Number) + " (" + error.Description + UITexts[603] + CrLf +
                   UITexts[604] + CrLf + UITexts[605],
               Mb::Critical, name + UITexts[606]);
    }
}

// Prints the slots the session logged that drew successfully. When there are none, nothing happens
// and no message is shown.
void frmVexaLiteGraphs::PrintALLGraphs() {
    std::vector<int> shown;
    for (int slot = 0; slot < GraphSlot::Count; ++slot)
        if (Session.Has[std::size_t(slot)] && GraphAvailable[std::size_t(slot)]) shown.push_back(slot);
    if (shown.empty()) return;
    try {
        PrintCharts(shown);
    } catch (const RuntimeError& error) {
        MsgBox(UITexts[442] + " " + QString::number(error.Number) + CrLf + UITexts[443] + " " + error.Description + CrLf +
                   CrLf + UITexts[444],
               Mb::Critical, ProgramTitle);
    }
}

void frmVexaLiteGraphs::SaveGraphToFile() {
    if (FullSizeGraph == 0) return;
    const QString path =
        ShowFileDialog(this, WriteDirectory, UITexts[606], "bmp", UITexts[607], 1, SaveDialogFlags, 2, QString());
    if (path.isEmpty()) return;
    WaitCursor wait;
    // The folder is remembered even when the save then fails or the ending is rejected.
    WriteDirectory = DirectoryOfPath(path);
    // The last four characters, upper-cased, choose the format: ".WMF" writes a metafile and
    // ".BMP" a bitmap.
    const QString ending = path.right(4).toUpper();
    // FullSizeGraph is one more than the slot, so subtracting 1 gives the chart's index.
    const SessionChart* chart = gra[std::size_t(FullSizeGraph - 1)];
    QString error;
    bool saved = false;
    if (ending == ".WMF") {
        saved = chart->saveMetafile(path, &error);
    } else if (ending == ".BMP") {
        saved = chart->saveBitmap(path, &error);
    } else {
        MsgBox(UITexts[608], Mb::Critical, ProgramTitle);
        return;
    }
    if (!saved)
        MsgBox("The graph could not be saved to " + QDir::toNativeSeparators(path) + "." + CrLf + CrLf + error,
               Mb::Critical, ProgramTitle);
}

void frmVexaLiteGraphs::SaveGraphToClipboard() {
    if (FullSizeGraph == 0) return;
    gra[std::size_t(FullSizeGraph - 1)]->copyToClipboard();
}

}  // namespace fenlor
