#pragma once
// Reading printed reports back: PDF files through poppler's tools, print
// jobs sent to a stand-in printer, previews and printer dialogs answered.
#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QFile>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "core/Global.h"
#include "core/Settings.h"
#include "platform/Dialogs.h"
#include "platform/Printers.h"
#include "reports/ReportPrint.h"
#include "support/Responders.h"

namespace fenlor::test {

// The text of a PDF file as pdftotext reads it, in reading order.
inline QString PdfText(const QString& path) {
    QProcess tool;
    tool.start(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), path, QStringLiteral("-")});
    tool.waitForFinished(60000);
    // The font draws "fi" and "fl" as one glyph, which the tool reads back as one character.
    return QString::fromUtf8(tool.readAllStandardOutput())
        .replace(QChar(0xFB01), QStringLiteral("fi"))
        .replace(QChar(0xFB02), QStringLiteral("fl"));
}

// The pages of a PDF file, split at its form feeds.
inline QStringList PdfPages(const QString& path) {
    QStringList pages = PdfText(path).split(QChar('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty()) pages.removeLast();
    return pages;
}

// The page numbers a PDF file prints, page by page, as the footer of each
// reads them ("Page 2 of 3": 2; 0 for a page without).
inline QList<int> PrintedPageNumbers(const QString& path) {
    static const QRegularExpression footer(QStringLiteral("Page (\\d+) of \\d+"));
    QList<int> numbers;
    for (const QString& page : PdfPages(path)) numbers << footer.match(page).captured(1).toInt();
    return numbers;
}

// The program that made the PDF file, as its document information names it.
inline QString PdfCreator(const QString& path) {
    QProcess tool;
    tool.start(QStringLiteral("pdfinfo"), {path});
    tool.waitForFinished(60000);
    for (const QString& line : QString::fromUtf8(tool.readAllStandardOutput()).split('\n'))
        if (line.startsWith(QStringLiteral("Creator:"))) return line.mid(8).trimmed();
    return QString();
}

// How many pictures the PDF file holds.
inline int PdfImageCount(const QString& path) {
    QProcess tool;
    tool.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), path});
    tool.waitForFinished(60000);
    const QStringList lines = QString::fromUtf8(tool.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    return std::max(0, int(lines.size()) - 2);  // two heading lines
}

// A small picture file's bytes, as a company logo.
inline QByteArray PngPicture(const QColor& colour) {
    QImage image(60, 30, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A printer while it lives: every job goes to a PDF file of its own.
class PrinterStandInScope {
public:
    PrinterStandInScope() {
        SetPrinterStandIn([this](QPrinter& printer, const PrintJob& job) {
            const QString file = dir_.filePath(QStringLiteral("job%1.pdf").arg(jobs.size() + 1));
            QPrinter pdf(QPrinter::HighResolution);
            pdf.setOutputFormat(QPrinter::PdfFormat);
            pdf.setOutputFileName(file);
            pdf.setPageLayout(printer.pageLayout());
            pdf.setFullPage(printer.fullPage());
            copyCounts << printer.copyCount();
            jobs << file;
            return job(pdf);
        });
    }
    ~PrinterStandInScope() { SetPrinterStandIn({}); }
    QStringList jobs;
    QList<int> copyCounts;  // the printer's copy count during each job

private:
    QTemporaryDir dir_;
};

// Answers the printer dialog: OK with the copy count, or Cancel (copies < 0).
class PrinterDialogScope {
public:
    explicit PrinterDialogScope(int copies) {
        SetPrinterDialogResponder([this, copies](QPrinter& printer, int flags) {
            shownFlags << flags;
            if (copies < 0) return false;
            printer.setCopyCount(copies);
            return true;
        });
    }
    ~PrinterDialogScope() { SetPrinterDialogResponder({}); }
    QList<int> shownFlags;
};

// Answers every report preview by saving it as a PDF through its own
// "Save as PDF..." button, then closing it.
class PreviewToPdfScope {
public:
    PreviewToPdfScope()
        : files_([this](const FileDialogRequest&) { return pdfs.isEmpty() ? QString() : pdfs.last(); }),
          modal_([this](QDialog& dialog) {
              auto* preview = qobject_cast<QPrintPreviewDialog*>(&dialog);
              if (!preview) return 0;
              titles << preview->windowTitle();
              geometries << preview->geometry();
              if (auto* save = preview->findChild<QAction*>(QStringLiteral("SaveAsPdf"))) {
                  pdfs << dir_.filePath(QStringLiteral("preview%1.pdf").arg(pdfs.size() + 1));
                  save->trigger();
              }
              preview->reject();
              return 0;
          }) {}
    QStringList pdfs;
    QStringList titles;
    QList<QRect> geometries;

private:
    QTemporaryDir dir_;
    FileDialogScope files_;
    ModalResponderScope modal_;
};

// While it lives, DataDir and ReportsDir lie in a temporary folder, the
// reports holding the shipped designs named; reports go to the preview,
// without a logo, with "Acme Gas Safety" (blanks around it) as the company.
class ReportFolderScope {
public:
    explicit ReportFolderScope(const QStringList& designs)
        : dataDir_(DataDir), reportsDir_(ReportsDir), preview_(ShowPrintPreview), logo_(UserLogo),
          description_(UserDescription) {
        QDir(dir_.path()).mkpath("DB");
        QDir(dir_.path()).mkpath("Reports");
        DataDir = dir_.path() + "/DB/";
        ReportsDir = dir_.path() + "/Reports/";
        for (const QString& design : designs)
            QFile::copy(qEnvironmentVariable("FENLOR_BIN_DIR") + "/Reports/" + design, ReportsDir + design);
        ShowPrintPreview = true;
        UserLogo = "NONE";
        UserDescription = "  Acme Gas Safety  ";
    }
    ~ReportFolderScope() {
        DataDir = dataDir_;
        ReportsDir = reportsDir_;
        ShowPrintPreview = preview_;
        UserLogo = logo_;
        UserDescription = description_;
    }
    ReportFolderScope(const ReportFolderScope&) = delete;
    ReportFolderScope& operator=(const ReportFolderScope&) = delete;

    QString file(const QString& name) const { return dir_.filePath(name); }
    // Writes a file, replacing what it held.
    static void Write(const QString& path, const QByteArray& bytes) {
        QFile out(path);
        if (out.open(QIODevice::WriteOnly)) out.write(bytes);
    }
    static QByteArray Read(const QString& path) {
        QFile in(path);
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }

private:
    QTemporaryDir dir_;
    QString dataDir_, reportsDir_;
    bool preview_;
    QString logo_, description_;
};

}  // namespace fenlor::test
