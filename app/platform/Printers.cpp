#include "platform/Printers.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScopeGuard>
#include <cerrno>
#include <sys/mman.h>
#include <unistd.h>

#include "platform/SafeFile.h"

namespace fenlor {

namespace {
PrinterStandIn& standIn() {
    static PrinterStandIn printer;
    return printer;
}

// The whole of a file from its start; nothing when it cannot be read.
std::optional<QByteArray> ReadWhole(int fd) {
    QByteArray bytes;
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::pread(fd, buffer, sizeof buffer, off_t(bytes.size()));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return std::nullopt;
        if (got == 0) return bytes;
        bytes.append(buffer, got);
    }
}

// A PDF the printer finished: it ends in its trailer, whose start-of-xref
// offset finds the cross-reference table, so not a byte before it is missing.
bool WholePdf(const QByteArray& document) {
    const QByteArray end = document.trimmed();
    if (!end.endsWith("%%EOF")) return false;
    const qsizetype start = end.lastIndexOf("startxref");
    if (start < 0) return false;
    bool number = false;
    const qint64 xref = end.mid(start + 9, end.size() - 5 - start - 9).trimmed().toLongLong(&number);
    return number && xref >= 0 && document.mid(xref, 4) == "xref";
}

}  // namespace

bool PrinterInstalled() { return standIn() || !QPrinterInfo::availablePrinterNames().isEmpty(); }

bool RunPrintJob(QPrinter& printer, const PrintJob& job, QString* error) {
    if (standIn()) return standIn()(printer, job);
    if (!printer.outputFileName().isEmpty()) return PrintToFileSafely(printer, job, error);
    return job(printer);
}

bool PaintPages(QPrinter& printer, int pages, int copies,
                const std::function<void(QPainter& painter, int page)>& paintPage) {
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    const bool lastFirst = printer.pageOrder() == QPrinter::LastPageFirst;
    for (int sheet = 0; sheet < pages * copies; ++sheet) {
        if (sheet > 0 && !printer.newPage()) return false;
        const int page = sheet % pages;
        paintPage(painter, lastFirst ? pages - 1 - page : page);
    }
    return painter.end();
}

bool PrintToFileSafely(QPrinter& printer, const PrintJob& job, QString* error) {
    const auto fail = [error](const QString& reason) {
        if (error) *error = reason;
        return false;
    };
    // The printer does not tell of a write that failed, so it writes into
    // memory, where no disk runs out of room half way, and what it made is
    // checked to be whole before it goes to the disk.
    const QString path = printer.outputFileName();
    const int memory = ::memfd_create("fenlor-print", MFD_CLOEXEC);
    if (memory < 0) return fail(qt_error_string(errno));
    const auto closing = qScopeGuard([memory] { ::close(memory); });
    printer.setOutputFileName(QStringLiteral("/proc/self/fd/%1").arg(memory));
    printer.setCreator(QCoreApplication::applicationName());
    const bool printed = job(printer);
    printer.setOutputFileName(path);
    const std::optional<QByteArray> document = ReadWhole(memory);
    if (!document) return fail(qt_error_string(errno));
    if (!printed || !WholePdf(*document)) return fail(UnfinishedDocumentReason());
    return WriteFileSafely(path, *document, error);
}

QString UnfinishedDocumentReason() { return QStringLiteral("The document could not be made"); }

QString PrinterFailureText(const QPrinter& printer, const QString& what, const QString& reason) {
    const QString target = printer.printerName().isEmpty() ? printer.outputFileName() : printer.printerName();
    const QString text = QStringLiteral("Printer error: %1 did not take %2").arg(target, what);
    return reason.isEmpty() ? text : text + ": " + reason;
}

void SetPrinterStandIn(PrinterStandIn printer) { standIn() = std::move(printer); }

}  // namespace fenlor
