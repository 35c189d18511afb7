#pragma once
#include <QColor>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QRectF>
#include <QString>
#include <optional>
#include <vector>

namespace fenlor {

// Our report design: a JSON text in a ".rpt" file. Lengths are in points
// (1/72 inch), positions from the top left corner of their band.
//
//   { "table": "SumTable",                      default table of field names
//     "page": { "size": "Letter" | "A4", "orientation": "Portrait" | "Landscape",
//               "margins": [left, top, right, bottom] },
//     "fontSize": 9,
//     "reportHeader": band, "pageHeader": band,
//     "detail": band with "table": the table whose rows it repeats,
//     "reportFooter": band, "pageFooter": band }          (every band optional)
//   band: { "height": 40, "visibleIf": condition, "items": [ item, ... ],
//           "sections": [ band, ... ] }
//   A band's sections follow its own height one below another, each only
//   while its condition holds, so a section left out leaves no gap (one of
//   no height lays its items over what follows); they break onto a new page
//   as the band itself would. The page footer keeps to its own items.
//   item: { "kind": "text" | "image" | "line" | "box", "x", "y", "width", "height",
//           "text": "Page {#page} of {#pages}, {Table.Field} or {Field}",
//           "field": "Table.Field" (an image's picture),
//           "fontSize", "bold", "italic", "align": "left" | "center" | "right",
//           "wrap": true, "color": "#RRGGBB",
//           "colors": [ { "if": condition, "color": "#RRGGBB" } ], first that holds,
//           "visibleIf": condition, "lineWidth": 0.5 }
//   condition: { "field": "Table.Field", "op": "equals" | "notEquals" | "contains" |
//                "notContains" | "blank" | "notBlank" | "yes" | "no", "value": "..." }
//              or { "all": [ conditions ] } or { "any": [ conditions ] }
// A field name without a table is the detail table's inside the detail band,
// else the default table's; a table's first row serves outside its detail band.

struct ReportCondition {
    enum class Op { Equals, NotEquals, Contains, NotContains, Blank, NotBlank, Yes, No, All, Any };
    Op Operation = Op::Equals;
    QString Field;
    QString Value;
    std::vector<ReportCondition> Parts;  // All, Any
};

struct ReportColour {
    ReportCondition When;
    QColor Colour;
};

struct ReportItem {
    enum class Kind { Text, Image, Line, Box };
    Kind Type = Kind::Text;
    QRectF Rect;
    QString Text;
    QString Field;
    double FontSize = 0;  // 0: the design's
    bool Bold = false;
    bool Italic = false;
    Qt::Alignment Align = Qt::AlignLeft;
    bool Wrap = false;
    QColor Colour = Qt::black;
    std::vector<ReportColour> Colours;
    std::optional<ReportCondition> VisibleIf;
    double LineWidth = 0.5;
};

struct ReportBand {
    bool Present = false;
    double Height = 0;
    QString Table;  // the detail band's table
    std::optional<ReportCondition> VisibleIf;
    std::vector<ReportItem> Items;
    std::vector<ReportBand> Sections;
};

struct ReportDesign {
    QString Table;
    QPageSize::PageSizeId PageSize = QPageSize::Letter;
    QPageLayout::Orientation Orientation = QPageLayout::Portrait;
    QMarginsF Margins{36, 36, 36, 36};
    double FontSize = 9;
    ReportBand ReportHeader, PageHeader, Detail, ReportFooter, PageFooter;
};

// Reads a design file. A file that cannot be read or is not a sound design
// raises RuntimeError(ReportError::DesignUnreadable) naming the file and what
// is wrong in it.
ReportDesign LoadReportDesign(const QString& path);
// The same from the text of a design; `name` names it in the error.
ReportDesign ParseReportDesign(const QByteArray& text, const QString& name);

}  // namespace fenlor
