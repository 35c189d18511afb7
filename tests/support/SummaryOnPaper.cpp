/*
 * Compares a printed session summary, read back from a PDF as placed fields and positioned words,
 * with the live summary window it was printed from. SummaryBoxOfField maps a design field to the
 * object name of a window box. PrintedColumn gathers the words that lie inside each place a field
 * was drawn. SummaryPaperMismatches checks each header item's printed text against its box's text
 * and state. FieldsRunTogether uses the same placed fields to find neighbours on a line that stand
 * too close.
 */
#include "support/SummaryOnPaper.h"

#include <QColor>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <algorithm>
#include <map>

#include "reports/ReportDesign.h"

namespace fenlor::test {

namespace {

// How far a word's centre may stand outside the place its field was drawn in.
constexpr double Slack = 1.0;
// A field's place is grown by 2 points above and below but only 1 point to each side.
constexpr double VerticalSlack = 2.0;

// The grey the window paints behind a box whose reading the session lacks.
const QColor GreyBox(0xC0, 0xC0, 0xC0);

// Printed text for a reading the session lacks; the checks treat it like a blank.
const QString NotAvailable = QStringLiteral("N/A");

QString Quoted(const QString& text) { return QLatin1Char('"') + text + QLatin1Char('"'); }

// The text a box of the window holds: a text box's, a label's, a frame's title.
QString BoxText(const QWidget& box) {
    if (const auto* edit = qobject_cast<const QLineEdit*>(&box)) return edit->text();
    if (const auto* label = qobject_cast<const QLabel*>(&box)) return label->text();
    if (const auto* frame = qobject_cast<const QGroupBox*>(&box)) return frame->title();
    // Any other kind of widget gives empty text, which the checks treat as a blank box.
    return {};
}

// A box the window hides, disables or paints grey shows no reading.
bool ShowsReading(const QWidget& window, const QWidget& box) {
    // isVisibleTo also counts a box inside a hidden parent as hidden. Only text boxes are tested
    // for the grey background.
    if (!box.isVisibleTo(&window) || !box.isEnabled()) return false;
    const auto* edit = qobject_cast<const QLineEdit*>(&box);
    return !edit || edit->palette().color(QPalette::Base) != GreyBox;
}

bool Absent(const QString& printed) { return printed.isEmpty() || printed == NotAvailable; }

bool SameLine(const QRectF& a, const QRectF& b) {
    // Boxes share a line when they overlap vertically by more than half the shorter height:
    // heights 10 and 4 overlapping by 2.5 points share one, since 2.5 > 2.
    const double overlap = std::min(a.bottom(), b.bottom()) - std::max(a.top(), b.top());
    return overlap > 0.5 * std::min(a.height(), b.height());
}

}  // namespace

QString SummaryBoxOfField(const QString& field, const QString& sensorRow) {
    static const std::map<QString, QString> header = {
        {"Serial_Num", "lbl_Serial_Num_Value"},  {"User_ID", "txt_User_ID"},
        {"Location", "txt_Location"},            {"FW_Version", "txt_SW_Version"},
        {"Peak_Temp", "txt_Peak_Temp"},          {"Low_Temp", "txt_Low_Temp"},
        {"Start_Time", "txt_Started"},           {"Stop_Time", "txt_Completed"},
        {"Session_Duration", "txt_Duration"},    {"Session_Interval", "txt_DL_Interval"},
        {"Data_Points", "txt_Session_Data_Points"}, {"Session_Num", "fra_Selected_Session"},
        {"Comments", "txt_Comments"},            {"LEL_Min", "txt_LEL_PPM_Min"},
        {"O2_Min", "txt_O2_Low"},
    };
    // Header names are looked up first, so "Serial_Num", "O2_Min" and "LEL_Min" get their header
    // boxes and never reach the sensor pattern.
    if (const auto found = header.find(field); found != header.end()) return found->second;
    static const std::map<QString, QString> columns = {
        {"Name", "Name"},       {"Serial_Num", "Serial_Num"}, {"Peak", "Peak"},
        {"Min", "Min"},         {"STEL", "Peak_Stel"},        {"Peak_STEL", "Peak_Stel"},
        {"TWA", "Twa"},         {"Average", "Ave"},           {"Last_Zero", "Last_Zero_Cal"},
        {"Last_Span", "Last_Span_Cal"},
    };
    static const QRegularExpression sensorField(
        QStringLiteral("^(O2|LEL|HC|TOX1|TOX2|TOX3|Sensor)_(Name|Serial_Num|Peak|Min|STEL|Peak_STEL|TWA|Average|"
                       "Last_Zero|Last_Span)$"));
    const QRegularExpressionMatch match = sensorField.match(field);
    if (!match.hasMatch()) return {};
    // "TOX1_STEL" gives row TOX1 and column Peak_Stel, so txt_TOX1_Peak_Stel; "Sensor_Peak" with
    // sensorRow "O2" gives txt_O2_Peak.
    const QString row = match.captured(1) == u"Sensor" ? sensorRow : match.captured(1);
    if (row.isEmpty()) return {};
    // at cannot throw here, because the pattern admits only column names that are keys of columns.
    return QStringLiteral("txt_%1_%2").arg(row, columns.at(match.captured(2)));
}

QStringList PrintedColumn(const PrintedReport& paper, const QString& itemText) {
    std::vector<const PlacedField*> places;
    for (const PlacedField& field : paper.Fields)
        if (field.Template == itemText) places.push_back(&field);
    // Sorts places by page, then by top; the stable sort keeps design order when tops are equal.
    std::stable_sort(places.begin(), places.end(), [](const PlacedField* a, const PlacedField* b) {
        return a->Page != b->Page ? a->Page < b->Page : a->Drawn.top() < b->Drawn.top();
    });
    QStringList column;
    for (const PlacedField* place : places) {
        // A word belongs to a place when its centre falls inside the place's drawn box grown by
        // the slack.
        const QRectF room = place->Drawn.adjusted(-Slack, -VerticalSlack, Slack, VerticalSlack);
        std::vector<PdfWord> words;
        for (const PdfWord& word : paper.Words)
            if (word.Page == place->Page && room.contains(word.Box.center())) words.push_back(word);
        std::stable_sort(words.begin(), words.end(), [](const PdfWord& a, const PdfWord& b) {
            if (!SameLine(a.Box, b.Box)) return a.Box.center().y() < b.Box.center().y();
            return a.Box.left() < b.Box.left();
        });
        QStringList texts;
        for (const PdfWord& word : words) texts << word.Text;
        // A place with no words still adds an empty entry, so there is one entry per place.
        column << texts.join(QLatin1Char(' '));
    }
    return column;
}

QString PrintedAt(const PrintedReport& paper, const QString& itemText) {
    return PrintedColumn(paper, itemText).value(0);
}

QStringList SummaryPaperMismatches(const QWidget& window, const PrintedReport& paper, const QString& designPath,
                                   const QString& sensorRow) {
    // Matches an item whose whole text is one field, with or without a table prefix:
    // "{Data_Table.TOX1_Peak}" captures TOX1_Peak.
    static const QRegularExpression oneField(QStringLiteral("^\\{(?:\\w+\\.)?(\\w+)\\}$"));
    QStringList mismatches;
    for (const ReportItem& item : LoadReportDesign(designPath).ReportHeader.Items) {
        const QRegularExpressionMatch match = oneField.match(item.Text);
        if (item.Type != ReportItem::Kind::Text || !match.hasMatch()) continue;
        const QString field = match.captured(1);
        const QString boxName = SummaryBoxOfField(field, sensorRow);
        if (boxName.isEmpty()) continue;
        const QString printed = PrintedAt(paper, item.Text);
        const QWidget* box = window.findChild<QWidget*>(boxName);
        if (!box) {
            // A place the window leaves to a grey panel (the O2 row's STEL, TWA and span).
            if (!Absent(printed)) mismatches << field + " prints " + Quoted(printed) + " where the window has no box";
            continue;
        }
        // simplified collapses runs of whitespace, so a line break in a box compares as a single
        // blank.
        const QString shown = BoxText(*box).simplified();
        const auto same = [&] {
            // A wrapping field may break a long word at its line's end.
            return item.Wrap ? QString(printed).remove(' ') == QString(shown).remove(' ') : printed == shown;
        };
        if (!ShowsReading(window, *box)) {
            if (!Absent(printed))
                mismatches << boxName + " is greyed or hidden, but " + field + " prints " + Quoted(printed);
        } else if (shown.isEmpty() ? !Absent(printed) : !same()) {
            mismatches << boxName + " shows " + Quoted(shown) + ", " + field + " prints " + Quoted(printed);
        }
    }
    return mismatches;
}

QStringList FieldsRunTogether(const PrintedReport& paper, double gap) {
    QStringList runs;
    for (const PlacedField& left : paper.Fields) {
        const PlacedField* next = nullptr;
        // The next field is the nearest one on the same page and line that starts no further left
        // than this one and whose centre lies past this one's right edge.
        for (const PlacedField& right : paper.Fields)
            if (right.Page == left.Page && &right != &left && SameLine(left.Drawn, right.Drawn) &&
                right.Drawn.left() >= left.Drawn.left() && right.Drawn.center().x() > left.Drawn.right() &&
                (!next || right.Drawn.left() < next->Drawn.left()))
                next = &right;
        // An overlap gives a negative distance and is reported too. For example, a field ending at
        // 100 with the next starting at 102 and a gap of 4 is reported as 2.0 pt.
        if (!next || next->Drawn.left() - left.Drawn.right() >= gap) continue;
        runs << QStringLiteral("page %1: %2 (%3) ends %4 pt before %5 (%6)")
                    .arg(left.Page + 1)
                    .arg(Quoted(left.Text), left.Template)
                    .arg(next->Drawn.left() - left.Drawn.right(), 0, 'f', 1)
                    .arg(Quoted(next->Text), next->Template);
    }
    // Pairs with the same texts, templates and distance give identical lines, and each is kept
    // only once.
    runs.removeDuplicates();
    return runs;
}

}  // namespace fenlor::test
