#pragma once
// Where a printed report's texts land on paper: the report printed to a PDF
// file by our renderer and read back word by word with its positions
// (pdftotext -bbox), set beside the fields and frames its design places.
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "core/ReportTables.h"

namespace fenlor::test {

// A word of a PDF page as pdftotext reads it, in points from the page's top
// left corner.
struct PdfWord {
    int Page = 0;
    QRectF Box;
    QString Text;
};

// The pages of a PDF file, their sizes in points, and the words of every
// page in the order pdftotext reads them.
struct PdfReading {
    std::vector<QSizeF> Pages;
    std::vector<PdfWord> Words;
};
PdfReading ReadPdf(const QString& pdfPath);

// What lies wrong on any printed page, whatever drew it, one line per fault:
// a word past the paper's edge, and two words drawn over each other.
QStringList PaperFaults(const PdfReading& text);

// The words of the printed line through the first word of `page` that
// `matches`, left to right.
QStringList LineThrough(const PdfReading& text, const std::function<bool(const QString&)>& matches, int page = 0);

// A text field or a frame (box or line) of the design as a page places it.
struct PlacedField {
    int Page = 0;
    QRectF Rect;
    QString Text;      // a field's text, its values filled in
    QString Template;  // the design's text ("{Peak}"), naming the field in faults
    bool Wrap = false;
    QRectF Drawn;  // where the renderer draws the text, which may run past Rect
};

struct PrintedReport {
    QString PdfPath;
    std::vector<PlacedField> Fields;  // texts with something to print
    std::vector<PlacedField> Blanks;  // texts that print nothing
    std::vector<PlacedField> Frames;  // boxes and lines
    std::vector<PdfWord> Words;
    std::vector<QSizeF> Pages;

    // What lies wrong on paper, one line per fault ("" never): a field that
    // prints other words than its text (cut, or joined with a neighbour), a
    // word that runs out of its field (past its sides, or above or below it
    // so that its box cuts the letters' tops or descenders) or lies in no
    // field, a word past the paper's edge, two words drawn over each other,
    // and a frame line drawn through a word.
    QStringList Faults() const;
    // The same, and each value the window shows must print: `shown` names
    // fields by the design's text ("{Serial}") or by the value they print
    // ("Serial", "Sessions.Serial"). A field among them that prints nothing
    // is a fault, and so is a name no field of the report prints.
    QStringList Faults(const QStringList& shown) const;

    // The words of the printed line through the first word that reads
    // `word` on the page, left to right.
    QStringList LineOf(const QString& word, int page = 0) const;
    // The fields of a page whose text is exactly `text`.
    std::vector<PlacedField> FieldsReading(const QString& text, int page = 0) const;
    // The boxes of a page that enclose a field reading each of `texts`.
    std::vector<PlacedField> FramesAround(const QStringList& texts, int page = 0) const;
};

// Prints the design over the report database to `pdfPath` with the program's
// renderer and reads it back.
PrintedReport PrintForLayout(const QString& designPath, const QString& databasePath, const QString& pdfPath);
// The same over a database made anew beside the PDF file from the tables and
// their rows, as a family's print routine fills it.
PrintedReport PrintTablesForLayout(const QString& designPath, const std::vector<FilledReportTable>& tables,
                                   const QString& pdfPath);

}  // namespace fenlor::test
