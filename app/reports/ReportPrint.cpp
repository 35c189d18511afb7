#include "reports/ReportPrint.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPaintEngine>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScreen>
#include <QToolBar>

#include "core/File_IO.h"
#include "core/Global.h"
#include "core/UITexts.h"
#include "platform/Dialogs.h"
#include "platform/Format.h"
#include "platform/Printers.h"
#include "platform/RuntimeError.h"
#include "reports/ReportDatabase.h"
#include "reports/ReportRenderer.h"

namespace fenlor {

namespace {

const QString CrLf = QStringLiteral("\r\n");

// The preview's printer dialog offers printing to a file, as a preview does.
constexpr int PreviewPrinterDialogFlags = ReportPrinterDialogFlags & ~Pd::HidePrintToFile;

QString NotSavedText(const QString& path, const QString& reason) {
    return QStringLiteral("The report could not be saved as ") + QDir::toNativeSeparators(path) + "." + CrLf + CrLf +
           reason;
}

void OfferPdfFromPreview(QPrintPreviewDialog& preview, const ReportDocument& document) {
    QToolBar* toolbar = preview.findChild<QToolBar*>();
    if (!toolbar) return;
    toolbar->addSeparator();
    QAction* save = toolbar->addAction(QStringLiteral("Save as PDF..."));
    save->setObjectName(QStringLiteral("SaveAsPdf"));
    QObject::connect(save, &QAction::triggered, &preview, [&preview, &document] {
        FileDialogRequest request;
        request.parent = &preview;
        request.initialDirectory = DataDir;
        request.title = QStringLiteral("Save Report as PDF");
        request.defaultExtension = QStringLiteral("pdf");
        request.filter = QStringLiteral("PDF File (*.pdf)|*.pdf");
        request.action = 2;
        request.fileName = preview.windowTitle().trimmed() + QStringLiteral(".pdf");
        const QString path = RunFileDialog(request);
        if (path.isEmpty()) return;
        QString reason;
        if (!SaveReportAsPdf(document, path, &reason)) MsgBox(NotSavedText(path, reason), Mb::Critical, ProgramTitle);
    });
}

// One run per copy, each printing one copy, on a printer; a file holds
// every copy, one after the other.
void PrintCopies(const ReportDocument& document, QPrinter& printer) {
    const bool toFile = !printer.outputFileName().isEmpty();
    // A printer dialog that chose printing to a file needs no printer.
    if (!toFile && !PrinterInstalled())
        throw RuntimeError(ReportError::NoPrinter, QStringLiteral("No printer is installed"));
    const int copies = printer.copyCount();
    const int runs = toFile ? 1 : copies;
    const int copiesPerRun = toFile ? copies : 1;
    for (int run = 1; run <= runs; ++run) {
        printer.setCopyCount(1);
        document.SetUpPrinter(printer);
        QString reason;
        const bool printed = RunPrintJob(
            printer, [&document, copiesPerRun](QPrinter& target) { return document.Print(target, copiesPerRun); },
            &reason);
        printer.setCopyCount(copies);
        if (printed) continue;
        if (toFile)
            throw RuntimeError(ReportError::PrinterFailed, NotSavedText(printer.outputFileName(), reason));
        throw RuntimeError(ReportError::PrinterFailed,
                           QStringLiteral("The printer %1 did not take the report").arg(printer.printerName()));
    }
}

// Prints from the preview; a print that fails says why in a box.
bool PrintCopiesOrSayWhy(const ReportDocument& document, QPrinter& printer) {
    try {
        PrintCopies(document, printer);
        return true;
    } catch (const RuntimeError& error) {
        if (error.Number == ReportError::NoPrinter)
            ShowNoPrinterMessage(error);
        else
            MsgBox(error.Description, Mb::Critical, ProgramTitle);
        return false;
    }
}

// A button of the preview's toolbar, by its caption.
QAction* PreviewAction(QPrintPreviewDialog& preview, const char* caption) {
    const QString text = QCoreApplication::translate("QPrintPreviewDialog", caption);
    for (QAction* action : preview.findChildren<QAction*>())
        if (action->text() == text) return action;
    return nullptr;
}

// A report's page layout is its design's: the preview offers no other
// orientation or page setup, which would show a page that is not printed.
void FixPageLayout(QPrintPreviewDialog& preview) {
    for (const char* caption : {"Portrait", "Landscape", "Page setup"})
        if (QAction* action = PreviewAction(preview, caption)) {
            action->setEnabled(false);
            action->setVisible(false);
        }
    // The separator that closed the orientation buttons' group goes with them.
    QToolBar* toolbar = preview.findChild<QToolBar*>();
    QAction* landscape = PreviewAction(preview, "Landscape");
    if (!toolbar || !landscape) return;
    const QList<QAction*> actions = toolbar->actions();
    const qsizetype next = actions.indexOf(landscape) + 1;
    if (next > 0 && next < actions.size() && actions[next]->isSeparator()) actions[next]->setVisible(false);
}

// The preview's own Print button. Left to itself the preview asks for a
// printer with a dialog of its own and draws straight into what was chosen,
// a file included, which it never checks was written; so the button prints
// as the program's Print does: the program's printer dialog, then one safe
// run per copy (a file holds every copy, whole or not at all), and any
// failure in a box.
void PrintFromPreview(QPrintPreviewDialog& preview, const ReportDocument& document) {
    QPrinter& printer = *preview.printer();
    if (!ShowPrinterDialog(printer, PreviewPrinterDialogFlags, &preview)) return;
    if (PrintCopiesOrSayWhy(document, printer)) preview.accept();
}

void TakeOverPrintButton(QPrintPreviewDialog& preview, const ReportDocument& document) {
    QAction* print = PreviewAction(preview, "Print");
    if (!print) return;
    QObject::disconnect(print, nullptr, &preview, nullptr);
    print->setObjectName(QStringLiteral("PreviewPrint"));
    QObject::connect(print, &QAction::triggered, &preview,
                     [&preview, &document] { PrintFromPreview(preview, document); });
}

// Draws the pages the preview shows. Anything else asked of it is a print
// that did not come through the Print button's own path: it is run safely.
void PaintPreviewPages(QPrinter& target, const ReportDocument& document) {
    if (target.paintEngine() && target.paintEngine()->type() == QPaintEngine::Picture) {
        document.Print(target);
        return;
    }
    PrintCopiesOrSayWhy(document, target);
}

void Preview(const ReportDocument& document, const QString& title) {
    QPrinter printer(QPrinter::HighResolution);
    document.SetUpPrinter(printer);
    QPrintPreviewDialog preview(&printer, QApplication::activeWindow());
    preview.setObjectName(QStringLiteral("ReportPreview"));
    preview.setWindowTitle(title);
    preview.setGeometry(ReportWindowGeometry());
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                     [&document](QPrinter* target) { PaintPreviewPages(*target, document); });
    FixPageLayout(preview);
    OfferPdfFromPreview(preview, document);
    TakeOverPrintButton(preview, document);
    ShowModal(preview);
}

}  // namespace

void RunReport(const ReportRequest& request, const ReportOutput& output) {
    if (!QFileInfo(request.DesignPath).isFile())
        throw RuntimeError(ErrorNumber::PathNotFound, QStringLiteral("Path not found"));
    const ReportDocument document(LoadReportDesign(request.DesignPath), LoadReportData(request.DatabasePath));
    switch (output.Where) {
    case ReportOutput::Destination::Preview: Preview(document, request.WindowTitle); break;
    case ReportOutput::Destination::Printer: PrintCopies(document, *output.Printer); break;
    case ReportOutput::Destination::Pdf: {
        QString reason;
        if (!SaveReportAsPdf(document, output.PdfPath, &reason))
            throw RuntimeError(ReportError::PrinterFailed, NotSavedText(output.PdfPath, reason));
        break;
    }
    }
}

bool SaveReportAsPdf(const ReportDocument& document, const QString& path, QString* error) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    document.SetUpPrinter(printer);
    return PrintToFileSafely(printer, [&document](QPrinter& target) { return document.Print(target); }, error);
}

QRect ReportWindowGeometry() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
    const auto part = [](int length, double share) { return int(RoundHalfEven(length * share)); };
    return QRect(part(area.width(), 0.01), part(area.height(), 0.01), part(area.width(), 0.95),
                 part(area.height(), 0.95));
}

QString MissingDesignText(const QString& designPath) {
    return QDir::toNativeSeparators(designPath) + UIText(1177) + CrLf + ProgramTitle + UIText(1178) + CrLf + CrLf +
           UIText(1174) + ProgramTitle + UIText(1179);
}

QString MissingDesignTitle() { return ProgramTitle + UIText(1180); }

void ShowMissingDesignMessage(const QString& designPath) {
    MsgBox(MissingDesignText(designPath), Mb::Critical, MissingDesignTitle());
}

void ShowNoPrinterMessage(const RuntimeError& error) {
    MsgBox(UIText(442) + Str(error.Number) + CrLf + UIText(443) + error.Description + CrLf + CrLf + UIText(1188),
           Mb::Critical, error.Description);
}

QString ReportLogoProblem(const QString& logoPath) {
    if (logoPath.toUpper() == QLatin1String("NONE")) return QString();
    QString reason;
    const std::optional<QByteArray> bytes = ReadUserLogo(logoPath, &reason);
    if (!bytes)
        return QStringLiteral("The company logo %1 cannot be read: %2.").arg(QDir::toNativeSeparators(logoPath), reason);
    if (QImage::fromData(*bytes).isNull())
        return QStringLiteral("The company logo %1 is not a picture.").arg(QDir::toNativeSeparators(logoPath));
    return QString();
}

}  // namespace fenlor
