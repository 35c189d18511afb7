#include "reports/SummaryPrint.h"

#include <QApplication>
#include <QFileInfo>
#include <QPrinter>
#include <map>

#include "core/Global.h"
#include "core/InstrumentTables.h"
#include "core/Settings.h"
#include "core/UITexts.h"
#include "platform/Dialogs.h"
#include "platform/Format.h"
#include "platform/RuntimeError.h"
#include "platform/WaitCursor.h"
#include "reports/ReportDatabase.h"
#include "reports/ReportDesign.h"

namespace fenlor {

namespace {

std::map<int, SummaryReport>& Registry() {
    static std::map<int, SummaryReport> reports;
    return reports;
}

const QString CrLf = QStringLiteral("\r\n");

// The printer dialog: no selection, no page numbers, no print to file.
constexpr int PrinterDialogFlags = Pd::HidePrintToFile | Pd::NoPageNums | Pd::NoSelection;

void ShowSummaryError(const RuntimeError& error, int instrumentType) {
    MsgBox(UIText(442) + " " + Str(error.Number) + CrLf + UIText(443) + " " + error.Description + CrLf + CrLf +
               UIText(444),
           Mb::Critical, GetIrInstrumentName(instrumentType) + " " + UIText(752));
}

void PrintSessions(const SummaryReport& report, const ReportOutput& output) {
    const int first = report.ZeroBasedSessions ? 0 : 1;
    if (PrintSummaryType == 0) {
        if (CurrentSessionIndex >= first && CurrentSessionIndex < first + SessionCount)
            report.PrintSession(CurrentSessionIndex, output);
        return;
    }
    for (int session = first; session < first + SessionCount; ++session)
        if (!report.PrintSession(session, output)) return;
}

}  // namespace

void RegisterSummaryReport(int modelCode, SummaryReport report) { Registry()[modelCode] = std::move(report); }

void ClearSummaryReports() { Registry().clear(); }

void InitSummaryPrint(int instrumentType) {
    const auto found = Registry().find(instrumentType);
    if (found == Registry().end() || !found->second.PrintSession) return;
    const SummaryReport& report = found->second;
    const QString designPath = ReportsDir + report.Design;
    WaitCursor wait;
    try {
        // A design that is missing or does not read stops the print before anything is printed.
        if (!QFileInfo(designPath).isFile()) throw RuntimeError(ErrorNumber::PathNotFound, "Path not found");
        LoadReportDesign(designPath);
        if (PrintSummaryType != 0 && PrintSummaryType != 1) return;
        if (const QString problem = ReportLogoProblem(UserLogo); !problem.isEmpty())
            MsgBox(problem + CrLf + CrLf + QStringLiteral("The report is printed without it."), Mb::Exclamation,
                   ProgramTitle);

        QPrinter printer(QPrinter::HighResolution);
        ReportOutput output;
        if (!ShowPrintPreview) {
            if (!ShowPrinterDialog(printer, PrinterDialogFlags, QApplication::activeWindow())) return;
            output.Where = ReportOutput::Destination::Printer;
            output.Printer = &printer;
        }
        PrintSessions(report, output);
    } catch (const RuntimeError& error) {
        switch (error.Number) {
        case ErrorNumber::DiskNotReady:
        case ErrorNumber::PathNotFound: ShowMissingDesignMessage(designPath); break;
        case ReportError::NoPrinter: ShowNoPrinterMessage(error); break;
        case ReportError::PrintCancelled: break;
        default: ShowSummaryError(error, instrumentType); break;
        }
    }
}

}  // namespace fenlor
