/*
 * Prints a report design to a PDF file with the program's renderer, records where each text, blank
 * text, box and line of every page was placed, and reads the PDF back through pdftotext into words
 * with their boxes. Faults gives each word to the field whose drawn text covers the word's centre,
 * then compares the joined words with the field's text and checks that each word stays inside its
 * field, the paper, other words' room and clear of frame strokes. FaultList collects these so a
 * fault that recurs is told once with its count. PrintTablesForLayout first builds a fresh
 * database beside the PDF and then runs PrintForLayout, and the remaining queries let tests look
 * up lines, fields and boxes by their printed text.
 */
#include "support/PdfLayout.h"

#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QLineF>
#include <QProcess>
#include <QRegularExpression>
#include <algorithm>
#include <map>

#include "reports/ReportDatabase.h"
#include "reports/ReportDesign.h"
#include "reports/ReportPrint.h"
#include "reports/ReportRenderer.h"

namespace fenlor::test {

namespace {

// How far a word may stand past its field's edge, in points: what the PDF's
// glyph boxes and our font metrics disagree by.
constexpr double Slack = 0.75;
// pdftotext gives a word the height of its font's ascent and descent: a
// word owns the field it stands in even where its box stands a little above
// or below the field's.
constexpr double VerticalSlack = 2.0;
// The renderer cuts a text at its field's box, so a word's ascent and
// descent must lie inside it; what pdftotext's rounding of the font's
// metrics may add is allowed.
constexpr double HeightSlack = 0.1;

// pdftotext writes word text XML-escaped; "&amp;" is replaced last so that a literal "&amp;lt;"
// becomes "&lt;" and not "<".
QString Unescaped(QString text) {
    return text.replace(QStringLiteral("&lt;"), QStringLiteral("<"))
        .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
        .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
        .replace(QStringLiteral("&apos;"), QStringLiteral("'"))
        .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
}

// The font draws "ff", "fi", "fl", "ffi" and "ffl" as one glyph, which the
// tool reads back as one character.
QString WithoutLigatures(QString text) {
    // U+FB00 to U+FB04 are the Unicode ligature characters; spelling them out lets a word compare
    // equal to the field text it came from.
    return text.replace(QChar(0xFB00), QStringLiteral("ff"))
        .replace(QChar(0xFB01), QStringLiteral("fi"))
        .replace(QChar(0xFB02), QStringLiteral("fl"))
        .replace(QChar(0xFB03), QStringLiteral("ffi"))
        .replace(QChar(0xFB04), QStringLiteral("ffl"));
}

// The printer's resolution: fonts are measured as the PDF draws them, not
// rounded to whole points.
constexpr double DotsPerInch = 1200;
// 1200 / 72 gives about 16.67 device dots per point.
constexpr double DotsPerPoint = DotsPerInch / 72;

// A 1×1 image that serves only for its resolution, so that QFontMetricsF measures at 1200 dpi; it
// is built once, on the first call, and 1200 / 0.0254 rounds to 47244 dots per metre.
const QImage& PrinterDevice() {
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        const int dotsPerMetre = qRound(DotsPerInch / 0.0254);
        image.setDotsPerMeterX(dotsPerMetre);
        image.setDotsPerMeterY(dotsPerMetre);
        return image;
    }();
    return device;
}

// Where the renderer puts a field's text: its rectangle's alignment, not
// cut; a wrapping text flows inside its rectangle.
QRectF DrawnBox(const ReportDocument& document, const PlacedItem& placed) {
    // A wrapping text is taken to fill its rectangle. Otherwise the rectangle is scaled to dots,
    // measured with the item's alignment, and scaled back, so the result may be wider than Rect.
    // For example, a centred 120-point-wide text in a 100-point field yields a box about 10 points
    // past each side.
    const ReportItem& item = *placed.Item;
    if (item.Wrap) return placed.Rect;
    const QFontMetricsF metrics(document.ItemFont(item), &PrinterDevice());
    // The item's own alignment places the text horizontally, and the measurement starts at the
    // rectangle's top.
    const int flags = int(item.Align) | Qt::AlignTop;
    const QRectF& r = placed.Rect;
    const QRectF drawn = metrics.boundingRect(
        QRectF(r.x() * DotsPerPoint, r.y() * DotsPerPoint, r.width() * DotsPerPoint, r.height() * DotsPerPoint), flags,
        placed.Text);
    return {drawn.x() / DotsPerPoint, drawn.y() / DotsPerPoint, drawn.width() / DotsPerPoint,
            drawn.height() / DotsPerPoint};
}

QPointF Centre(const PdfWord& word) { return word.Box.center(); }

// Two boxes share a line when their vertical overlap exceeds half the shorter height: boxes at y
// 10–20 and 14–22 overlap 6 > 4, so they share a line, while 10–20 and 17–27 overlap 3 < 5, so
// they do not.
bool SameLine(const QRectF& a, const QRectF& b) {
    const double overlap = std::min(a.bottom(), b.bottom()) - std::max(a.top(), b.top());
    return overlap > 0.5 * std::min(a.height(), b.height());
}

// Words must overlap sideways by more than Slack, so neighbours that only touch within the
// metrics' disagreement are not reported.
bool DrawnOver(const QRectF& a, const QRectF& b) {
    const double across = std::min(a.right(), b.right()) - std::max(a.left(), b.left());
    return across > Slack && SameLine(a, b);
}

QString Quoted(const QString& text) { return QLatin1Char('"') + text + QLatin1Char('"'); }

// Pages are counted from 1 in messages, and coordinates are given in points to one decimal.
QString Where(const PlacedField& field) {
    return QStringLiteral("page %1, field %2 at (%3, %4) %5 wide")
        .arg(field.Page + 1)
        .arg(Quoted(field.Template))
        .arg(field.Rect.x(), 0, 'f', 1)
        .arg(field.Rect.y(), 0, 'f', 1)
        .arg(field.Rect.width(), 0, 'f', 1);
}

// The words in reading order: line by line from the top, left to right.
std::vector<PdfWord> InReadingOrder(std::vector<PdfWord> words) {
    // Words that share a line sort by left edge and the others by vertical centre; the stable sort
    // keeps pdftotext's order between words that compare equal.
    std::stable_sort(words.begin(), words.end(), [](const PdfWord& a, const PdfWord& b) {
        if (!SameLine(a.Box, b.Box)) return a.Box.center().y() < b.Box.center().y();
        return a.Box.left() < b.Box.left();
    });
    return words;
}

QString Joined(const std::vector<PdfWord>& words) {
    QStringList texts;
    for (const PdfWord& word : words) texts << word.Text;
    return texts.join(QLatin1Char(' '));
}

// The four sides of a box, or the line itself.
std::vector<QLineF> Strokes(const PlacedField& frame) {
    // Any frame that is not a box is drawn as the diagonal of its rectangle; for a horizontal line
    // the rectangle has no height, so the diagonal is the line itself.
    const QRectF& r = frame.Rect;
    if (frame.Template != u"box") return {QLineF(r.topLeft(), r.bottomRight())};
    return {QLineF(r.topLeft(), r.topRight()), QLineF(r.topRight(), r.bottomRight()),
            QLineF(r.bottomLeft(), r.bottomRight()), QLineF(r.topLeft(), r.bottomLeft())};
}

// A word's ink: its box without the blank above and below the letters and
// the slack at its sides.
QRectF Ink(const QRectF& box) {
    // A 30 by 12 point box leaves an ink of 28.5 by 6.6: 0.75 off each side, 3 off the top and 2.4
    // off the bottom.
    return box.adjusted(Slack, box.height() * 0.25, -Slack, -box.height() * 0.2);
}

bool Crosses(const QLineF& stroke, const QRectF& ink) {
    // A box no wider than twice Slack leaves an empty ink, which no stroke can cross.
    if (ink.isEmpty()) return false;
    // A stroke ending inside the ink may meet none of its sides, so its endpoints are checked
    // first.
    if (ink.contains(stroke.p1()) || ink.contains(stroke.p2())) return true;
    const QLineF sides[] = {{ink.topLeft(), ink.topRight()},
                            {ink.topRight(), ink.bottomRight()},
                            {ink.bottomLeft(), ink.bottomRight()},
                            {ink.topLeft(), ink.bottomLeft()}};
    for (const QLineF& side : sides)
        if (stroke.intersects(side, nullptr) == QLineF::BoundedIntersection) return true;
    return false;
}

// Faults in the order found, each told once with how often it recurs (a
// column's fault recurs on every row).
class FaultList {
public:
    // try_emplace inserts a count of 0 only for a new kind, so only the first message of a kind is
    // kept and later ones just raise its count.
    void Add(const QString& kind, const QString& message) {
        const auto [at, fresh] = counts_.try_emplace(kind, 0);
        if (fresh) order_.push_back({kind, message});
        ++at->second;
    }
    // Lines come in the order the kinds were first added, with "(n times)" only when a kind was
    // added more than once.
    QStringList Lines() const {
        QStringList lines;
        for (const auto& [kind, message] : order_) {
            const int count = counts_.at(kind);
            lines << (count > 1 ? message + QStringLiteral(" (%1 times)").arg(count) : message);
        }
        return lines;
    }

private:
    // Each kind with the message it was first added with.
    std::vector<std::pair<QString, QString>> order_;
    // How many times each kind was added.
    std::map<QString, int> counts_;
};

// A word past the paper's edge, and two words drawn over each other.
void AddPaperFaults(FaultList& faults, const PdfReading& text) {
    const std::vector<PdfWord>& words = text.Words;
    for (const PdfWord& word : words) {
        const QRectF paper(QPointF(0, 0), text.Pages.at(std::size_t(word.Page)));
        if (!paper.contains(word.Box))
            faults.Add("paper " + word.Text,
                       QStringLiteral("page %1: %2 runs past the paper's edge").arg(word.Page + 1).arg(Quoted(word.Text)));
    }
    // Every pair of words is compared; the kind holds both texts, so the same pair of texts drawn
    // over each other on every row is told once with its count.
    for (std::size_t a = 0; a < words.size(); ++a)
        for (std::size_t b = a + 1; b < words.size(); ++b)
            if (words[a].Page == words[b].Page && DrawnOver(words[a].Box, words[b].Box))
                faults.Add("over " + words[a].Text + " " + words[b].Text,
                           QStringLiteral("page %1: %2 and %3 are drawn over each other")
                               .arg(words[a].Page + 1)
                               .arg(Quoted(words[a].Text), Quoted(words[b].Text)));
}

}  // namespace

QStringList PaperFaults(const PdfReading& text) {
    FaultList faults;
    AddPaperFaults(faults, text);
    return faults.Lines();
}

// pdftotext writes its -bbox HTML to standard output ("-"), and the wait lasts at most 60 seconds.
// If the tool cannot run, the output is empty and the reading holds no pages or words.
PdfReading ReadPdf(const QString& pdfPath) {
    QProcess tool;
    tool.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-enc"), QStringLiteral("UTF-8"),
                                             pdfPath, QStringLiteral("-")});
    tool.waitForFinished(60000);
    const QString html = QString::fromUtf8(tool.readAllStandardOutput());
    // One alternation matches page tags and word tags in document order; word coordinates may be
    // negative.
    static const QRegularExpression tag(
        QStringLiteral("<page width=\"([0-9.]+)\" height=\"([0-9.]+)\">|<word xMin=\"([-0-9.]+)\" "
                       "yMin=\"([-0-9.]+)\" xMax=\"([-0-9.]+)\" yMax=\"([-0-9.]+)\">([^<]*)</word>"));
    PdfReading text;
    for (auto match = tag.globalMatch(html); match.hasNext();) {
        const QRegularExpressionMatch m = match.next();
        // A page tag opens a new page, and the words after it belong to it, at index Pages.size()
        // - 1.
        if (m.captured(0).startsWith(u"<page ")) {
            text.Pages.emplace_back(m.captured(1).toDouble(), m.captured(2).toDouble());
            continue;
        }
        const QPointF topLeft(m.captured(3).toDouble(), m.captured(4).toDouble());
        const QPointF bottomRight(m.captured(5).toDouble(), m.captured(6).toDouble());
        text.Words.push_back(
            {int(text.Pages.size()) - 1, QRectF(topLeft, bottomRight), WithoutLigatures(Unescaped(m.captured(7)))});
    }
    return text;
}

// When saving fails, the report holds only PdfPath, so Faults reports that the file holds no
// words.
PrintedReport PrintForLayout(const QString& designPath, const QString& databasePath, const QString& pdfPath) {
    const ReportDocument document(LoadReportDesign(designPath), LoadReportData(databasePath));
    PrintedReport report;
    report.PdfPath = pdfPath;
    if (!SaveReportAsPdf(document, pdfPath)) return report;
    for (int page = 0; page < document.PageCount(); ++page)
        for (const PlacedItem& placed : document.PageItems(page)) {
            const ReportItem& item = *placed.Item;
            // Boxes and lines keep no text; their template is set to "box" or "line" so that
            // Strokes and FramesAround can tell them apart.
            if (item.Type == ReportItem::Kind::Box || item.Type == ReportItem::Kind::Line) {
                const QString kind = item.Type == ReportItem::Kind::Box ? QStringLiteral("box") : QStringLiteral("line");
                report.Frames.push_back({page, placed.Rect, QString(), kind, false, placed.Rect});
            }
            if (item.Type != ReportItem::Kind::Text) continue;
            // The stored text is simplified, collapsing runs of whitespace to single spaces, which
            // matches how Joined puts the words back together with one space; a text that
            // simplifies to nothing goes to Blanks.
            const QRectF drawn = DrawnBox(document, placed);
            (placed.Text.simplified().isEmpty() ? report.Blanks : report.Fields)
                .push_back({page, placed.Rect, placed.Text.simplified(), item.Text, item.Wrap, drawn});
        }
    PdfReading text = ReadPdf(pdfPath);
    report.Words = std::move(text.Words);
    report.Pages = std::move(text.Pages);
    return report;
}

PrintedReport PrintTablesForLayout(const QString& designPath, const std::vector<FilledReportTable>& tables,
                                   const QString& pdfPath) {
    // For /tmp/out/report.pdf the database is /tmp/out/report.db; it is removed first so rows from
    // an earlier run cannot remain.
    const QString database = QFileInfo(pdfPath).path() + QLatin1Char('/') + QFileInfo(pdfPath).completeBaseName() + ".db";
    QFile::remove(database);
    {
        // The database object is destroyed at the end of this block, before PrintForLayout reads
        // the file.
        std::vector<ReportTable> definitions;
        for (const FilledReportTable& table : tables) definitions.push_back(table.Table);
        ReportDatabase db(database, definitions);
        for (const FilledReportTable& table : tables) db.AddRows(table.Table.Name, table.Rows);
    }
    return PrintForLayout(designPath, database, pdfPath);
}

QStringList PrintedReport::Faults() const {
    FaultList faults;
    if (Words.empty()) faults.Add(QStringLiteral("empty"), QStringLiteral("%1 holds no words").arg(PdfPath));
    // Each word belongs to the field whose text the renderer drew where the word lies.
    std::map<std::size_t, std::vector<PdfWord>> claimed;
    // A word's owners are the fields of its page whose drawn box, widened by Slack sideways and
    // VerticalSlack up and down, contains the word's centre.
    for (const PdfWord& word : Words) {
        std::vector<std::size_t> owners;
        for (std::size_t f = 0; f < Fields.size(); ++f)
            if (Fields[f].Page == word.Page &&
                Fields[f].Drawn.adjusted(-Slack, -VerticalSlack, Slack, VerticalSlack).contains(Centre(word)))
                owners.push_back(f);
        if (owners.empty()) {
            faults.Add("stray " + word.Text,
                       QStringLiteral("page %1: %2 lies in no field").arg(word.Page + 1).arg(Quoted(word.Text)));
            continue;
        }
        // A word in several fields is reported as shared, but it still goes to the first of them,
        // so that field's text check also sees it.
        if (owners.size() > 1) {
            QStringList names;
            for (std::size_t f : owners) names << Quoted(Fields[f].Template);
            faults.Add("shared " + names.join(' '), QStringLiteral("page %1: %2 is drawn where %3 print")
                                                        .arg(word.Page + 1)
                                                        .arg(Quoted(word.Text), names.join(QStringLiteral(" and "))));
        }
        claimed[owners.front()].push_back(word);
    }
    for (std::size_t f = 0; f < Fields.size(); ++f) {
        const PlacedField& field = Fields[f];
        // operator[] adds an empty list for a field that claimed no words, which then joins to ""
        // and fails the text check.
        const std::vector<PdfWord> words = InReadingOrder(claimed[f]);
        // A wrapping text may break a long word at a line's end.
        const auto same = [&field](const QString& printed) {
            if (!field.Wrap) return printed == field.Text;
            // Spaces are dropped on both sides, so "Calibra tion date", broken at a line's end,
            // still matches "Calibration date".
            return QString(printed).remove(QLatin1Char(' ')) == QString(field.Text).remove(QLatin1Char(' '));
        };
        if (const QString printed = Joined(words); !same(printed))
            faults.Add("text " + field.Template,
                       QStringLiteral("%1 prints %2, not %3").arg(Where(field), Quoted(printed), Quoted(field.Text)));
        // This check uses Rect rather than Drawn, with only HeightSlack vertically, so a text the
        // renderer draws past its field is reported here even though it was claimed above.
        const QRectF room = field.Rect.adjusted(-Slack, -HeightSlack, Slack, HeightSlack);
        for (const PdfWord& word : words)
            if (!room.contains(word.Box))
                faults.Add("out " + field.Template, QStringLiteral("%1: %2 runs out of it (%3 to %4)")
                                                        .arg(Where(field), Quoted(word.Text))
                                                        .arg(word.Box.left(), 0, 'f', 1)
                                                        .arg(word.Box.right(), 0, 'f', 1));
    }
    AddPaperFaults(faults, {Pages, Words});
    // Every stroke of every frame is tested against every word on the frame's page.
    for (const PlacedField& frame : Frames)
        for (const QLineF& stroke : Strokes(frame))
            for (const PdfWord& word : Words)
                if (word.Page == frame.Page && Crosses(stroke, Ink(word.Box)))
                    faults.Add("frame " + word.Text, QStringLiteral("page %1: a %2 at (%3, %4) is drawn through %5")
                                                         .arg(frame.Page + 1)
                                                         .arg(frame.Template)
                                                         .arg(frame.Rect.x(), 0, 'f', 1)
                                                         .arg(frame.Rect.y(), 0, 'f', 1)
                                                         .arg(Quoted(word.Text)));
    return faults.Lines();
}

namespace {

// Whether a field prints the value `name` names: its design's text, or a
// value its text fills in.
bool Prints(const PlacedField& field, const QString& name) {
    // A name matches a template equal to it, so "{Serial}" matches "{Serial}", or matches a
    // brace-wrapped use inside it, so "Serial" matches "S/N {Serial}".
    return field.Template == name || field.Template.contains(QLatin1Char('{') + name + QLatin1Char('}'));
}

}  // namespace

// Blank fields are checked first, so a name printed by a blank field is reported even when another
// field prints it. The lines are appended after the ones from FaultList and are not merged with
// them.
QStringList PrintedReport::Faults(const QStringList& shown) const {
    QStringList faults = Faults();
    for (const QString& name : shown) {
        const auto named = [&name](const PlacedField& field) { return Prints(field, name); };
        if (const auto blank = std::find_if(Blanks.begin(), Blanks.end(), named); blank != Blanks.end()) {
            const auto count = std::count_if(Blanks.begin(), Blanks.end(), named);
            faults << QStringLiteral("%1 prints nothing where the window shows a value").arg(Where(*blank)) +
                          (count > 1 ? QStringLiteral(" (%1 times)").arg(count) : QString());
        } else if (std::none_of(Fields.begin(), Fields.end(), named)) {
            faults << QStringLiteral("no field prints %1, which the window shows").arg(Quoted(name));
        }
    }
    return faults;
}

// Finds the first matching word on the page in pdftotext's order, then collects every word of that
// page on its line, itself included, sorted by left edge; the result is empty when no word
// matches.
QStringList LineThrough(const PdfReading& text, const std::function<bool(const QString&)>& matches, int page) {
    const std::vector<PdfWord>& words = text.Words;
    const auto first =
        std::find_if(words.begin(), words.end(), [&](const PdfWord& w) { return w.Page == page && matches(w.Text); });
    if (first == words.end()) return {};
    std::vector<PdfWord> line;
    for (const PdfWord& w : words)
        if (w.Page == page && SameLine(w.Box, first->Box)) line.push_back(w);
    std::sort(line.begin(), line.end(), [](const PdfWord& a, const PdfWord& b) { return a.Box.left() < b.Box.left(); });
    QStringList texts;
    for (const PdfWord& w : line) texts << w.Text;
    return texts;
}

QStringList PrintedReport::LineOf(const QString& word, int page) const {
    return LineThrough({Pages, Words}, [&word](const QString& text) { return text == word; }, page);
}

// The comparison is exact against the simplified text, so the given text must use single spaces.
std::vector<PlacedField> PrintedReport::FieldsReading(const QString& text, int page) const {
    std::vector<PlacedField> found;
    for (const PlacedField& field : Fields)
        if (field.Page == page && field.Text == text) found.push_back(field);
    return found;
}

// Only boxes count, and each text needs at least one field on the page lying wholly inside the
// box; with no texts, every box of the page is returned.
std::vector<PlacedField> PrintedReport::FramesAround(const QStringList& texts, int page) const {
    std::vector<PlacedField> found;
    for (const PlacedField& frame : Frames) {
        if (frame.Page != page || frame.Template != u"box") continue;
        const bool enclosesAll = std::all_of(texts.begin(), texts.end(), [&](const QString& text) {
            const std::vector<PlacedField> fields = FieldsReading(text, page);
            return std::any_of(fields.begin(), fields.end(),
                               [&](const PlacedField& field) { return frame.Rect.contains(field.Rect); });
        });
        if (enclosesAll) found.push_back(frame);
    }
    return found;
}

}  // namespace fenlor::test
