#pragma once
#include <QString>
#include <functional>

class QPainter;
class QPrinter;

namespace fenlor {

// Draws a whole document on the printer; false when it could not start.
using PrintJob = std::function<bool(QPrinter& printer)>;

// Whether there is a printer to print on: one the system knows, or a stand-in.
bool PrinterInstalled();

// Sends one job to the printer. While a stand-in is set, the job goes to the
// stand-in instead of the system's printer. A printer that prints to a file
// writes it as PrintToFileSafely does; *error then says why it could not.
bool RunPrintJob(QPrinter& printer, const PrintJob& job, QString* error = nullptr);

// Paints a document of `pages` pages on the printer, each page (0 the first)
// on a sheet of its own by `paintPage`: `copies` whole copies, each last page
// first when the printer dialog asked so (Qt leaves the order to the
// program). False when the printer could not start or take a page.
bool PaintPages(QPrinter& printer, int pages, int copies,
                const std::function<void(QPainter& painter, int page)>& paintPage);

// Runs a job on a printer whose output is a file (its outputFileName): the
// pages are made in memory and the file is replaced only by a whole document
// (WriteFileSafely), so a disk that fills up never leaves a short one. The
// document names the program as its creator. False with the reason in
// *error when the job or the file failed.
bool PrintToFileSafely(QPrinter& printer, const PrintJob& job, QString* error = nullptr);

// Why PrintToFileSafely wrote nothing when the printer did not finish its
// document in memory (it tells no reason of its own).
QString UnfinishedDocumentReason();

// "Printer error: <printer, or the file printed to> did not take <what>",
// followed by the reason a file printed to could not be written, if any.
QString PrinterFailureText(const QPrinter& printer, const QString& what, const QString& reason);

// Tests stand in for the system's printers (there are none where they run):
// the stand-in receives every job.
using PrinterStandIn = std::function<bool(QPrinter& printer, const PrintJob& job)>;
void SetPrinterStandIn(PrinterStandIn standIn);

}  // namespace fenlor
