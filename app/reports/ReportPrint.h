#pragma once
#include <QRect>
#include <QString>

#include "platform/Dialogs.h"

class QPrinter;

namespace fenlor {

class ReportDocument;
struct RuntimeError;

// The printer dialog of a report's print: no selection, no page numbers, no
// print to file, and no page setup, a report's page layout being its
// design's.
constexpr int ReportPrinterDialogFlags = Pd::HidePrintToFile | Pd::NoPageNums | Pd::NoSelection;

// Where a report goes: a preview window, the printer chosen in the printer
// dialog (one run per copy of its copy count; a file printed to holds every
// copy), or a PDF file.
struct ReportOutput {
    enum class Destination { Preview, Printer, Pdf };
    Destination Where = Destination::Preview;
    QPrinter* Printer = nullptr;
    QString PdfPath;
};

// What the report engine runs: the design file on the database file.
struct ReportRequest {
    QString WindowTitle;
    QString DesignPath;
    QString DatabasePath;
};

// Lays the design out over the database and sends it to the output. Raises
// RuntimeError: ErrorNumber::PathNotFound for a missing design,
// ReportError::DesignUnreadable, ReportError::DatabaseUnusable,
// ReportError::NoPrinter when printing with no printer installed, and
// ReportError::PrinterFailed when the printer or the PDF file refuses the job.
// Nothing is sent anywhere until the whole report is laid out.
void RunReport(const ReportRequest& request, const ReportOutput& output);

// Writes the report as a PDF file, replacing an old one only once the whole
// new one is on the disk; false, with the reason in *error, when it cannot
// be written.
bool SaveReportAsPdf(const ReportDocument& document, const QString& path, QString* error = nullptr);

// The report window: 1 % of the screen from its top left corner, 95 % of its
// width and height.
QRect ReportWindowGeometry();

// The message for a design that is not in ReportsDir, and its title.
QString MissingDesignText(const QString& designPath);
QString MissingDesignTitle();
void ShowMissingDesignMessage(const QString& designPath);

// The message for a print with no printer installed, titled with the error's
// own description.
void ShowNoPrinterMessage(const RuntimeError& error);

// Why the company logo of the settings cannot be printed ("" when it can, or
// when no logo is set): its file is missing or holds no picture.
QString ReportLogoProblem(const QString& logoPath);

}  // namespace fenlor
