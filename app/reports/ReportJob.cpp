/*
 * Runs a report job from start to end and sorts out the errors that every report shows alike.
 * PrintReportJob checks the design and reports a logo problem. It then writes the job's tables to
 * the report database and stores the logo in it. Finally it hands the design and database paths to
 * RunReport, either for the preview or for the printer chosen in the dialog.
 */
#include "reports/ReportJob.h"

#include <QApplication>
#include <QFileInfo>
#include <QPrinter>

#include "core/File_IO.h"
#include "core/Global.h"
#include "core/Settings.h"
#include "platform/Dialogs.h"
#include "platform/RuntimeError.h"
#include "platform/WaitCursor.h"
#include "reports/ReportDatabase.h"
#include "reports/ReportDesign.h"
#include "reports/ReportPrint.h"

namespace fenlor {

namespace {

// Every table's definition goes to the database's constructor first; only then are the rows added,
// table by table, under each table's own name.
void WriteDatabase(const QString& path, const std::vector<FilledReportTable>& tables) {
    std::vector<ReportTable> definitions;
    for (const FilledReportTable& table : tables) definitions.push_back(table.Table);
    ReportDatabase database(path, definitions);
    for (const FilledReportTable& table : tables) database.AddRows(table.Table.Name, table.Rows);
}

void SayLogoIsLeftOut() {
    if (const QString problem = ReportLogoProblem(UserLogo); !problem.isEmpty())
        MsgBox(problem + QStringLiteral("\r\n\r\nThe report is printed without it."), Mb::Exclamation, ProgramTitle);
}

}  // namespace

void PrintReportJob(const ReportJob& job) {
    WaitCursor wait;
    const QString designPath = ReportsDir + job.Design;
    if (!QFileInfo(designPath).isFile()) throw RuntimeError(ErrorNumber::PathNotFound, QStringLiteral("Path not found"));
    // The design read here is dropped; reading it makes an unsound design raise DesignUnreadable
    // before the database is written.
    LoadReportDesign(designPath);
    SayLogoIsLeftOut();

    const QString path = ReportDatabase::PathOf(job.DatabaseBase);
    WriteDatabase(path, job.Tables);
    // A logo that cannot be stored leaves the report without it; the print said so above.
    StoreUserLogoInReportDb(path, job.LogoTable, UserLogo);

    const ReportRequest request{job.Title, designPath, path};
    if (ShowPrintPreview) {
        RunReport(request, {});
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    if (!ShowPrinterDialog(printer, ReportPrinterDialogFlags, QApplication::activeWindow()))
        throw RuntimeError(ReportError::PrintCancelled, QStringLiteral("The print was cancelled"));
    RunReport(request, {ReportOutput::Destination::Printer, &printer, QString()});
}

// DiskNotReady is answered with the missing-design message, the same as PathNotFound.
bool ShowCommonReportError(const RuntimeError& error, const QString& designPath) {
    switch (error.Number) {
    case ErrorNumber::DiskNotReady:
    case ErrorNumber::PathNotFound: ShowMissingDesignMessage(designPath); return true;
    case ReportError::NoPrinter: ShowNoPrinterMessage(error); return true;
    case ReportError::PrintCancelled: return true;
    default: return false;
    }
}

}  // namespace fenlor
