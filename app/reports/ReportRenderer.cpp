/*
 * Reads a report database into memory, lays a report design out over it in pages, and draws those
 * pages on a printer. LoadReportData copies every table of the SQLite file into ReportData. The
 * ReportDocument constructor then paginates once, recording for each page which band sits at which
 * height and for which detail row. Printing turns each page's placements into items, resolving
 * conditions, colours, placeholders and pictures against the data, and paints them at the
 * printer's resolution.
 */
#include "reports/ReportRenderer.h"

#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTextOption>
#include <atomic>
#include <functional>

#include "platform/Printers.h"
#include "platform/RuntimeError.h"
#include "reports/ReportDatabase.h"

namespace fenlor {

namespace {

// Numbers the read connections so that every LoadReportData call opens one under a name no earlier
// call used.
std::atomic<int> readCounter{0};

[[noreturn]] void Unreadable(const QString& path, const QString& why) {
    throw RuntimeError(ReportError::DatabaseUnusable,
                       QStringLiteral("The report database %1 cannot be read: %2").arg(QDir::toNativeSeparators(path), why));
}

// Reads every table in full, columns in the record's order and rows in rowid order. The driver
// escapes each table name; a failed query raises DatabaseUnusable.
void ReadTables(QSqlDatabase& db, const QString& path, ReportData& data) {
    for (const QString& name : db.tables()) {
        ReportData::Table& table = data.Tables[name];
        QSqlQuery query(db);
        query.setForwardOnly(true);
        if (!query.exec(QStringLiteral("SELECT * FROM %1 ORDER BY rowid")
                            .arg(db.driver()->escapeIdentifier(name, QSqlDriver::TableName))))
            Unreadable(path, query.lastError().text());
        const QSqlRecord record = query.record();
        for (int i = 0; i < record.count(); ++i) table.Columns << record.fieldName(i);
        while (query.next()) {
            QVariantList row;
            row.reserve(record.count());
            for (int i = 0; i < record.count(); ++i) row << query.value(i);
            table.Rows.push_back(std::move(row));
        }
    }
}

// "Table.Field" or "Field".
std::pair<QString, QString> SplitReference(const QString& reference) {
    // Splits at the first dot only: "Orders.Total.Net" gives table "Orders" and field "Total.Net";
    // with no dot the table part is empty and the caller picks the table.
    const qsizetype dot = reference.indexOf('.');
    if (dot < 0) return {QString(), reference};
    return {reference.left(dot), reference.mid(dot + 1)};
}

QString TextOf(const QVariant& value) {
    if (value.isNull()) return QString();
    if (value.typeId() == QMetaType::Bool) return value.toBool() ? QStringLiteral("Yes") : QStringLiteral("No");
    return value.toString();
}

// Text counts as yes for "1", "yes" or "true" in any case and with surrounding blanks, so " TRUE "
// holds; other types go by QVariant's own conversion to bool.
bool IsYes(const QVariant& value) {
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString().trimmed();
        return text == u"1" || text.compare(u"yes", Qt::CaseInsensitive) == 0 ||
               text.compare(u"true", Qt::CaseInsensitive) == 0;
    }
    return value.toBool();
}

const QRegularExpression& Placeholder() {
    // One or more characters between braces, none of them a brace, so "{}" stays as written; the
    // pattern is compiled once.
    static const QRegularExpression pattern(QStringLiteral("\\{([^{}]+)\\}"));
    return pattern;
}

}  // namespace

// The family is settled once per process: an unknown family gets the four packaged files added
// from a fixed directory, and the name is returned either way.
QString ReportFontFamily() {
    static const QString family = [] {
        const QString wanted = QStringLiteral("DejaVu Sans");
        if (!QFontDatabase::hasFamily(wanted)) {
            // Not known to the font configuration: take the packaged files themselves.
            for (const char* file : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSans-Oblique.ttf",
                                     "DejaVuSans-BoldOblique.ttf"})
                QFontDatabase::addApplicationFont(QStringLiteral("/usr/share/fonts/truetype/dejavu/") + file);
        }
        return wanted;
    }();
    return family;
}

ReportData LoadReportData(const QString& databasePath) {
    if (!QFileInfo(databasePath).isFile()) Unreadable(databasePath, QStringLiteral("the file does not exist"));
    const QString connection = QStringLiteral("fenlor-report-read-%1").arg(readCounter.fetch_add(1));
    ReportData data;
    {
        // The handle lives in this block so that it is gone before removeDatabase, which wants no
        // copy of the connection left in use.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(databasePath);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        try {
            if (!db.open()) Unreadable(databasePath, db.lastError().text());
            ReadTables(db, databasePath, data);
        } catch (...) {
            db.close();
            // On failure the handle is emptied before removal for the same reason, and the error
            // then goes on to the caller.
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(connection);
            throw;
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
    return data;
}

// ---- Layout ---------------------------------------------------------------------------

ReportDocument::ReportDocument(ReportDesign design, ReportData data) : design_(std::move(design)), data_(std::move(data)) {
    Paginate();
}

void ReportDocument::Paginate() {
    // Page height in points with the orientation applied. Content stops above the bottom margin
    // and the page footer: for Letter portrait (792) with margins of 36 and a footer of 20, bottom
    // is 792 - 36 - 20 = 736.
    const QSizeF paper = QPageSize(design_.PageSize).size(QPageSize::Point);
    const double height = design_.Orientation == QPageLayout::Landscape ? paper.width() : paper.height();
    const double top = design_.Margins.top();
    const double bottom = height - design_.Margins.bottom() - (design_.PageFooter.Present ? design_.PageFooter.Height : 0);

    double y = top;
    const auto newPage = [&] {
        pages_.emplace_back();
        y = top;
    };
    // A band and then its sections; a flowing one that does not fit goes to
    // the next page, under that page's header.
    std::function<void(const ReportBand&, int, bool)> place = [&](const ReportBand& band, int row, bool flowing) {
        // A band that is left out or whose condition fails takes no space, and its sections go
        // with it.
        if (!band.Present || !Shown(band.VisibleIf, {&band, y, row})) return;
        // With bottom 736, a 30-point band at y 720 would end at 750, so a new page starts. The y
        // > top test places a band taller than the page anyway on an empty page instead of
        // breaking forever.
        if (flowing && y + band.Height > bottom && y > top) {
            newPage();
            // The repeated page header has row -1, so its fields read the default table even amid
            // detail rows.
            place(design_.PageHeader, -1, false);
        }
        pages_.back().push_back({&band, y, row});
        y += band.Height;
        // Sections inherit the band's row and whether it flows, and stack below it.
        for (const ReportBand& section : band.Sections) place(section, row, flowing);
    };

    newPage();
    place(design_.ReportHeader, -1, false);
    place(design_.PageHeader, -1, false);
    if (design_.Detail.Present) {
        const auto table = data_.Tables.constFind(design_.Detail.Table);
        const int rows = table == data_.Tables.cend() ? 0 : int(table->Rows.size());
        for (int row = 0; row < rows; ++row) place(design_.Detail, row, true);
    }
    place(design_.ReportFooter, -1, true);
}

// ---- Values ---------------------------------------------------------------------------

QVariant ReportDocument::Value(const QString& reference, const Placement& at) const {
    // Outside the detail band, or for another table, the table's first row is read; a missing
    // table, an empty table or an unknown field gives a null value. Example: "Customer.Name" in a
    // detail band over Orders reads Customer's first row.
    auto [tableName, field] = SplitReference(reference);
    const bool inDetail = at.Row >= 0;  // the detail band or one of its sections
    if (tableName.isEmpty()) tableName = inDetail ? design_.Detail.Table : design_.Table;
    const auto table = data_.Tables.constFind(tableName);
    if (table == data_.Tables.cend() || table->Rows.empty()) return QVariant();
    const qsizetype column = table->Columns.indexOf(field);
    if (column < 0) return QVariant();
    const bool ownRow = inDetail && tableName == design_.Detail.Table && at.Row >= 0;
    const QVariantList& row = table->Rows[std::size_t(ownRow ? at.Row : 0)];
    return row.value(column);
}

QString ReportDocument::ValueText(const QString& reference, const Placement& at) const {
    return TextOf(Value(reference, at));
}

bool ReportDocument::Holds(const ReportCondition& c, const Placement& at) const {
    using Op = ReportCondition::Op;
    // All with no parts holds and Any with no parts does not; the text comparisons below are exact
    // and case-sensitive.
    switch (c.Operation) {
    case Op::All:
        for (const ReportCondition& part : c.Parts)
            if (!Holds(part, at)) return false;
        return true;
    case Op::Any:
        for (const ReportCondition& part : c.Parts)
            if (Holds(part, at)) return true;
        return false;
    case Op::Equals: return ValueText(c.Field, at) == c.Value;
    case Op::NotEquals: return ValueText(c.Field, at) != c.Value;
    case Op::Contains: return ValueText(c.Field, at).contains(c.Value);
    case Op::NotContains: return !ValueText(c.Field, at).contains(c.Value);
    case Op::Blank: return ValueText(c.Field, at).trimmed().isEmpty();
    case Op::NotBlank: return !ValueText(c.Field, at).trimmed().isEmpty();
    case Op::Yes: return IsYes(Value(c.Field, at));
    case Op::No: return !IsYes(Value(c.Field, at));
    }
    return false;
}

bool ReportDocument::Shown(const std::optional<ReportCondition>& condition, const Placement& at) const {
    return !condition || Holds(*condition, at);
}

// Copies the text between placeholders and replaces each one. Example: "Page {#page} of {#pages}"
// on page index 0 of 3 gives "Page 1 of 3"; an unknown field becomes empty text.
QString ReportDocument::Expand(const QString& text, const Placement& at, int page) const {
    QString out;
    qsizetype last = 0;
    auto match = Placeholder().globalMatch(text);
    while (match.hasNext()) {
        const QRegularExpressionMatch m = match.next();
        out += text.mid(last, m.capturedStart() - last);
        const QString name = m.captured(1);
        if (name == u"#page")
            out += QString::number(page + 1);
        else if (name == u"#pages")
            out += QString::number(PageCount());
        else
            out += ValueText(name, at);
        last = m.capturedEnd();
    }
    return out + text.mid(last);
}

// ---- Drawing --------------------------------------------------------------------------

void ReportDocument::SetUpPrinter(QPrinter& printer) const {
    // A full page with zero margins puts the painter's origin at the paper's corner; PlaceItems
    // adds the design's own margins instead.
    printer.setFullPage(true);
    printer.setPageLayout(QPageLayout(QPageSize(design_.PageSize), design_.Orientation, QMarginsF(0, 0, 0, 0)));
}

bool ReportDocument::Print(QPrinter& printer, int copies) const {
    // Device pixels per point: at 600 dpi the scale is 600 / 72, so an item at x 36 is drawn at
    // 300.
    const double scale = printer.resolution() / 72.0;
    return PaintPages(printer, PageCount(), copies, [this, scale](QPainter& painter, int page) {
        for (const PlacedItem& placed : PageItems(page)) DrawItem(painter, placed, scale);
    });
}

std::vector<PlacedItem> ReportDocument::PageItems(int page) const {
    std::vector<PlacedItem> items;
    for (const Placement& at : pages_[std::size_t(page)]) PlaceItems(at, page, items);
    if (!design_.PageFooter.Present) return items;
    const QSizeF paper = QPageSize(design_.PageSize).size(QPageSize::Point);
    const double height = design_.Orientation == QPageLayout::Landscape ? paper.width() : paper.height();
    // The page footer fills the space Paginate kept free above the bottom margin, with row -1;
    // only its own items are placed.
    const Placement footer{&design_.PageFooter, height - design_.Margins.bottom() - design_.PageFooter.Height, -1};
    if (Shown(design_.PageFooter.VisibleIf, footer)) PlaceItems(footer, page, items);
    return items;
}

void ReportDocument::PlaceItems(const Placement& at, int page, std::vector<PlacedItem>& items) const {
    for (const ReportItem& item : at.Band->Items) {
        if (!Shown(item.VisibleIf, at)) continue;
        // Item rectangles are relative to the band: the left margin and the band's top on its page
        // move them onto the paper.
        PlacedItem placed{&item, item.Rect.translated(design_.Margins.left(), at.Top), QString(), QByteArray(),
                          item.Colour};
        for (const ReportColour& choice : item.Colours)
            if (Holds(choice.When, at)) {
                placed.Colour = choice.Colour;
                break;
            }
        if (item.Type == ReportItem::Kind::Text) placed.Text = Expand(item.Text, at, page);
        if (item.Type == ReportItem::Kind::Image) placed.Picture = Value(item.Field, at).toByteArray();
        items.push_back(std::move(placed));
    }
}

QFont ReportDocument::ItemFont(const ReportItem& item) const {
    QFont font(ReportFontFamily());
    font.setPointSizeF(item.FontSize > 0 ? item.FontSize : design_.FontSize);
    font.setBold(item.Bold);
    font.setItalic(item.Italic);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

void ReportDocument::DrawItem(QPainter& painter, const PlacedItem& placed, double scale) const {
    const ReportItem& item = *placed.Item;
    const QRectF rect(placed.Rect.x() * scale, placed.Rect.y() * scale, placed.Rect.width() * scale,
                      placed.Rect.height() * scale);
    // Points become device pixels here; the pen's colour also colours text, and no item is filled.
    painter.setPen(QPen(placed.Colour, item.LineWidth * scale));
    painter.setBrush(Qt::NoBrush);
    switch (item.Type) {
    // A line runs corner to corner, so a rectangle of height 0 gives a horizontal rule.
    case ReportItem::Kind::Line: painter.drawLine(rect.topLeft(), rect.bottomRight()); break;
    case ReportItem::Kind::Box: painter.drawRect(rect); break;
    case ReportItem::Kind::Image: {
        const QImage image = QImage::fromData(placed.Picture);
        if (image.isNull()) break;
        // The picture keeps its proportions and is anchored top left: a 200 by 100 picture in a 50
        // by 50 box draws 50 by 25.
        const QSizeF size = QSizeF(image.size()).scaled(rect.size(), Qt::KeepAspectRatio);
        painter.drawImage(QRectF(rect.topLeft(), size), image);
        break;
    }
    case ReportItem::Kind::Text: {
        painter.setFont(ItemFont(item));
        painter.save();
        painter.setClipRect(rect);
        if (item.Wrap) {
            // A word longer than the line (a comment without blanks) breaks
            // where the line ends rather than running out of its box.
            QTextOption option(item.Align | Qt::AlignTop);
            option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
            painter.drawText(rect, placed.Text, option);
        } else {
            painter.drawText(rect, int(item.Align) | Qt::AlignTop, placed.Text);
        }
        painter.restore();
        break;
    }
    }
}

}  // namespace fenlor
