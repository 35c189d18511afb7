#pragma once
#include <functional>

class QPrinter;

namespace fenlor {

// Draws a whole document on the printer; false when it could not start.
using PrintJob = std::function<bool(QPrinter& printer)>;

// Whether there is a printer to print on: one the system knows, or a stand-in.
bool PrinterInstalled();

// Sends one job to the printer. While a stand-in is set, the job goes to the
// stand-in instead of the system's printer.
bool RunPrintJob(QPrinter& printer, const PrintJob& job);

// Tests stand in for the system's printers (there are none where they run):
// the stand-in receives every job.
using PrinterStandIn = std::function<bool(QPrinter& printer, const PrintJob& job)>;
void SetPrinterStandIn(PrinterStandIn standIn);

}  // namespace fenlor
