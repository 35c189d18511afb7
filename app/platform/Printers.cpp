#include "platform/Printers.h"

#include <QPrinter>
#include <QPrinterInfo>

namespace fenlor {

namespace {
PrinterStandIn& standIn() {
    static PrinterStandIn printer;
    return printer;
}
}  // namespace

bool PrinterInstalled() { return standIn() || !QPrinterInfo::availablePrinterNames().isEmpty(); }

bool RunPrintJob(QPrinter& printer, const PrintJob& job) {
    if (standIn()) return standIn()(printer, job);
    return job(printer);
}

void SetPrinterStandIn(PrinterStandIn printer) { standIn() = std::move(printer); }

}  // namespace fenlor
