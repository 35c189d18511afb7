#pragma once
#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QHash>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

#include "reports/ReportDesign.h"

class QPainter;
class QPrinter;

namespace fenlor {

// Every table of a report database, read whole: the report is laid out from
// memory and the file is closed before anything is shown.
struct ReportData {
    struct Table {
        QStringList Columns;
        std::vector<QVariantList> Rows;
    };
    QHash<QString, Table> Tables;
};

// Reads the database; raises RuntimeError(ReportError::DatabaseUnusable) when
// it cannot be opened or read.
ReportData LoadReportData(const QString& databasePath);

// One item of a page as it is drawn: where it lies on the paper (points from
// the paper's top left corner) and, for a text, the text and its font.
struct PlacedItem {
    const ReportItem* Item = nullptr;
    QRectF Rect;
    QString Text;        // a text item's text, its fields filled in
    QByteArray Picture;  // an image item's picture
    QColor Colour;
};

// A design laid out over its data: the bands placed on pages (the detail band
// once per row of its table, onto further pages under the page header when a
// page is full), ready to draw on any printer.
class ReportDocument {
public:
    ReportDocument(ReportDesign design, ReportData data);

    int PageCount() const { return int(pages_.size()); }
    // What a page draws, in drawing order; hidden items are left out.
    std::vector<PlacedItem> PageItems(int page) const;
    // The font a text item is drawn in.
    QFont ItemFont(const ReportItem& item) const;
    // Sets the printer's paper, orientation and full-page drawing.
    void SetUpPrinter(QPrinter& printer) const;
    // Draws `copies` whole copies of the report, each in the page order the
    // printer was asked for; false when the printer could not start.
    bool Print(QPrinter& printer, int copies = 1) const;

private:
    struct Placement {
        const ReportBand* Band;
        double Top;
        int Row;  // the detail table's row, -1 outside the detail band
    };

    void Paginate();
    void PlaceItems(const Placement& at, int page, std::vector<PlacedItem>& items) const;
    void DrawItem(QPainter& painter, const PlacedItem& placed, double scale) const;

    QVariant Value(const QString& reference, const Placement& at) const;
    QString ValueText(const QString& reference, const Placement& at) const;
    bool Holds(const ReportCondition& condition, const Placement& at) const;
    bool Shown(const std::optional<ReportCondition>& condition, const Placement& at) const;
    QString Expand(const QString& text, const Placement& at, int page) const;

    ReportDesign design_;
    ReportData data_;
    std::vector<std::vector<Placement>> pages_;
};

// The family of the fonts reports draw with: one font shipped with the
// program's packages, so that a report lays out the same on every machine.
QString ReportFontFamily();

}  // namespace fenlor
