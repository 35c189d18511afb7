#include "support/TextFit.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QStyleOptionGroupBox>
#include <QTabBar>
#include <QTableView>
#include <QTextEdit>
#include <QToolButton>
#include <vector>

#include "graphs/SessionChart.h"

namespace fenlor::test {

namespace {

// The text as drawn: a single "&" marks the shortcut letter and takes no room.
QString Drawn(QString text) {
    text.replace(QLatin1String("&&"), QString(QChar(0x1)));
    text.remove(QLatin1Char('&'));
    text.replace(QChar(0x1), QLatin1Char('&'));
    return text;
}

int Advance(const QFont& font, const QString& text) {
    const QFontMetrics metrics(font);
    int widest = 0;
    for (const QString& line : Drawn(text).split(QLatin1Char('\n')))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest;
}

int LineCount(const QString& text) { return int(text.count(QLatin1Char('\n'))) + 1; }

// The height `lines` lines of text take at this font.
int TextHeight(const QFont& font, int lines) {
    const QFontMetrics metrics(font);
    return metrics.height() + (lines - 1) * metrics.lineSpacing();
}

QString Rect(const QRect& r) { return QStringLiteral("(%1,%2 %3x%4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()); }

// ---- What each kind of control has room for -------------------------------------------

// What is left of a button's width for its text once its own parts are drawn.
int ButtonTextRoom(const QAbstractButton& button) {
    const QStyle* style = button.style();
    if (qobject_cast<const QCheckBox*>(&button))
        return button.width() - style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, &button) -
               style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, &button);
    if (qobject_cast<const QRadioButton*>(&button))
        return button.width() - style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, &button) -
               style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, &button);
    QStyleOptionButton option;
    option.initFrom(&button);
    return style->subElementRect(QStyle::SE_PushButtonContents, &option, &button).width();
}

// Where a label draws: its contents less its margin, and half an "x" more
// inside a frame.
QRect LabelRoom(const QLabel& label) {
    const int indent = label.frameWidth() > 0 ? QFontMetrics(label.font()).horizontalAdvance(QLatin1Char('x')) / 2 : 0;
    return label.contentsRect().adjusted(label.margin() + indent, label.margin(), -label.margin() - indent,
                                         -label.margin());
}

// Where a label's plain text lands, in the label's own pixels.
QRect LabelTextRect(const QLabel& label) {
    const QSize size(Advance(label.font(), label.text()), TextHeight(label.font(), LineCount(label.text())));
    return QStyle::alignedRect(label.layoutDirection(), label.alignment(), size, LabelRoom(label));
}

bool IsRichText(const QLabel& label) {
    return label.textFormat() == Qt::RichText ||
           (label.textFormat() == Qt::AutoText && Qt::mightBeRichText(label.text()));
}

// Where a text box draws its text: the style's contents rectangle less the
// text margins and the box's own two pixels a side.
QRect TextRect(const QLineEdit& box) {
    QStyleOptionFrame frame;
    frame.initFrom(&box);
    frame.rect = box.contentsRect();
    frame.lineWidth = box.hasFrame() ? box.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame, &box) : 0;
    const QRect contents = box.style()->subElementRect(QStyle::SE_LineEditContents, &frame, &box);
    return contents.marginsRemoved(box.textMargins()).adjusted(2, 0, -2, 0);
}

// A box that shows a value: locked, or the field of a spinner or list.
bool ShowsAValue(const QLineEdit& box) {
    const QWidget* parent = box.parentWidget();
    return box.isReadOnly() || qobject_cast<const QAbstractSpinBox*>(parent) || qobject_cast<const QComboBox*>(parent);
}

QRect GroupBoxPart(const QGroupBox& frame, QStyle::SubControl part) {
    QStyleOptionGroupBox option;
    option.initFrom(&frame);
    option.text = frame.title();
    option.subControls = QStyle::SC_GroupBoxFrame | (frame.title().isEmpty() ? QStyle::SC_None : QStyle::SC_GroupBoxLabel);
    option.textAlignment = frame.alignment();
    option.lineWidth = 1;
    option.features = frame.isFlat() ? QStyleOptionFrame::Flat : QStyleOptionFrame::None;
    return frame.style()->subControlRect(QStyle::CC_GroupBox, &option, part, &frame);
}

QRect GroupBoxTitle(const QGroupBox& frame) {
    return frame.title().isEmpty() ? QRect() : GroupBoxPart(frame, QStyle::SC_GroupBoxLabel);
}

// Inside a frame's border lines: the style keeps its contents three pixels
// inside its lines, and a line is a pixel wide.
QRect GroupBoxInside(const QGroupBox& frame) { return frame.contentsRect().adjusted(-2, -2, 2, 2); }

// Where a button's text stands: the style's place for its label, as high as
// the text, centred.
QRect ButtonTextRect(const QAbstractButton& button) {
    QStyle::SubElement contents = QStyle::SE_PushButtonContents;
    if (qobject_cast<const QCheckBox*>(&button)) contents = QStyle::SE_CheckBoxContents;
    if (qobject_cast<const QRadioButton*>(&button)) contents = QStyle::SE_RadioButtonContents;
    QStyleOptionButton option;
    option.initFrom(&button);
    option.text = button.text();
    const QRect room = button.style()->subElementRect(contents, &option, &button);
    const int height = std::min(room.height(), TextHeight(button.font(), LineCount(button.text())));
    return QRect(room.left(), room.top() + (room.height() - height) / 2, room.width(), height);
}

// A cell's or heading's font: the view's, with what the item sets of its own.
QFont ItemFont(const QVariant& own, const QFont& base) {
    return own.isValid() && own.canConvert<QFont>() ? qvariant_cast<QFont>(own).resolve(base) : base;
}

// ---- The check -------------------------------------------------------------------------------

class TextCheck {
public:
    TextCheck(const QWidget& window, TypedText typed) : window_(window), typed_(typed) {}

    QStringList Run() {
        for (const QLabel* label : window_.findChildren<QLabel*>())
            if (Shown(label)) CheckLabel(*label);
        for (const QAbstractButton* button : window_.findChildren<QAbstractButton*>())
            if (Shown(button) && !qobject_cast<const QToolButton*>(button)) Fit(*button, button->text(), ButtonTextRoom(*button));
        for (const QGroupBox* frame : window_.findChildren<QGroupBox*>())
            if (Shown(frame)) CheckFrame(*frame);
        for (const QLineEdit* box : window_.findChildren<QLineEdit*>())
            if (Shown(box) && (typed_ == TypedText::ShownWhole || ShowsAValue(*box)))
                Fit(*box, box->text(), TextRoom(*box), 1);
        for (const QComboBox* list : window_.findChildren<QComboBox*>())
            if (Shown(list) && !list->isEditable())
                for (int i = 0; i < list->count(); ++i) Fit(*list, list->itemText(i), TextRoom(*list));
        for (const QPlainTextEdit* box : window_.findChildren<QPlainTextEdit*>())
            if (Shown(box) && box->verticalScrollBar()->maximum() > 0)
                Fault(*box, box->toPlainText(), QStringLiteral("needs a scroll bar"));
        for (const QTabBar* bar : window_.findChildren<QTabBar*>())
            if (Shown(bar)) CheckTabs(*bar);
        for (const QTableView* grid : window_.findChildren<QTableView*>())
            if (Shown(grid)) CheckGrid(*grid);
        for (const SessionChart* chart : window_.findChildren<SessionChart*>())
            if (Shown(chart)) CheckChart(*chart);
        CheckSiblings(window_);
        for (const QWidget* parent : window_.findChildren<QWidget*>())
            if (Shown(parent)) CheckSiblings(*parent);
        return faults_;
    }

private:
    bool Shown(const QWidget* control) const { return control->isVisibleTo(&window_); }

    static QString Name(const QWidget& control) {
        if (!control.objectName().isEmpty()) return control.objectName();
        const QWidget* parent = control.parentWidget();
        return (parent ? Name(*parent) + "/" : QString()) + control.metaObject()->className();
    }

    void Fault(const QWidget& control, const QString& text, const QString& what) {
        faults_ << QStringLiteral("%1: %2 \"%3\" %4").arg(window_.objectName(), Name(control), text, what);
    }

    // `extra`: pixels the control needs beside the text (a text box's cursor).
    void Fit(const QWidget& control, const QString& text, int room, int extra = 0) {
        if (text.isEmpty()) return;
        const int need = Advance(control.font(), text) + extra;
        if (need > room) Fault(control, text, QStringLiteral("needs %1 px, has %2").arg(need).arg(room));
    }

    void CheckLabel(const QLabel& label) {
        if (label.text().isEmpty()) return;
        if (label.wordWrap() || IsRichText(label)) {
            const int need = label.heightForWidth(label.contentsRect().width());
            if (need > label.contentsRect().height())
                Fault(label, label.text(), QStringLiteral("needs %1 px of height, has %2").arg(need).arg(label.contentsRect().height()));
            return;
        }
        const QRect room = LabelRoom(label);
        Fit(label, label.text(), room.width());
        const int height = TextHeight(label.font(), LineCount(label.text()));
        if (height > room.height())
            Fault(label, label.text(), QStringLiteral("needs %1 px of height, has %2").arg(height).arg(room.height()));
    }

    void CheckFrame(const QGroupBox& frame) {
        const QRect title = GroupBoxTitle(frame);
        if (title.isNull()) return;
        const int right = frame.width() - 1;
        if (title.right() > right)
            Fault(frame, frame.title(), QStringLiteral("title %1 runs past the frame's width %2").arg(Rect(title)).arg(frame.width()));
    }

    void CheckTabs(const QTabBar& bar) {
        const int space = bar.style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, &bar);
        for (int i = 0; i < bar.count(); ++i) {
            if (!bar.isTabVisible(i)) continue;
            const QRect tab = bar.tabRect(i);
            Fit(bar, bar.tabText(i), tab.width() - space);
            if (!bar.rect().contains(tab))
                Fault(bar, bar.tabText(i), QStringLiteral("tab %1 lies outside its bar %2").arg(Rect(tab), Rect(bar.rect())));
        }
    }

    void CheckGrid(const QTableView& grid) {
        const QAbstractItemModel* model = grid.model();
        if (!model) return;
        const QStyle* style = grid.style();
        const int headingMargin = style->pixelMetric(QStyle::PM_HeaderMargin, nullptr, grid.horizontalHeader());
        const int cellMargin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &grid) + 1;
        const auto cellFault = [&](const QString& where, const QString& text, int need, int room) {
            Fault(grid, text, QStringLiteral("(%1) needs %2 px, has %3").arg(where).arg(need).arg(room));
        };
        const QHeaderView* top = grid.horizontalHeader();
        for (int col = 0; col < model->columnCount(); ++col) {
            const int width = grid.columnWidth(col);
            if (grid.isColumnHidden(col) || width <= 0) continue;
            if (top->isVisible()) {
                const QString heading = model->headerData(col, Qt::Horizontal).toString();
                const int need = Advance(ItemFont(model->headerData(col, Qt::Horizontal, Qt::FontRole), top->font()), heading);
                if (!heading.isEmpty() && need > width - 2 * headingMargin)
                    cellFault(QStringLiteral("heading of column %1").arg(col), heading, need, width - 2 * headingMargin);
            }
            const int room = width - (grid.showGrid() ? 1 : 0) - 2 * cellMargin;
            for (int row = 0; row < model->rowCount(); ++row) {
                if (grid.isRowHidden(row)) continue;
                const QModelIndex cell = model->index(row, col);
                const QString text = cell.data().toString();
                if (text.isEmpty()) continue;
                const int need = Advance(ItemFont(cell.data(Qt::FontRole), grid.font()), text);
                if (need > room) cellFault(QStringLiteral("row %1, column %2").arg(row + 1).arg(col), text, need, room);
            }
        }
        const QHeaderView* side = grid.verticalHeader();
        if (!side->isVisible()) return;
        const int room = side->width() - 2 * headingMargin;
        for (int row = 0; row < model->rowCount(); ++row) {
            const QString text = model->headerData(row, Qt::Vertical).toString();
            const int need = Advance(ItemFont(model->headerData(row, Qt::Vertical, Qt::FontRole), side->font()), text);
            if (!text.isEmpty() && need > room) cellFault(QStringLiteral("row %1 heading").arg(row + 1), text, need, room);
        }
    }

    void CheckChart(const SessionChart& chart) {
        const std::vector<ChartText> texts = chart.texts();
        const QRectF area = QRectF(chart.rect()).adjusted(-0.5, -0.5, 0.5, 0.5);
        for (std::size_t i = 0; i < texts.size(); ++i) {
            const QRectF box = texts[i].box;
            if (!area.contains(box))
                Fault(chart, texts[i].text, QStringLiteral("lies outside the chart %1: %2").arg(Rect(chart.rect()), Rect(box.toRect())));
            for (std::size_t j = i + 1; j < texts.size(); ++j)
                if (box.intersects(texts[j].box))
                    Fault(chart, texts[i].text, QStringLiteral("%1 overlaps \"%2\" %3").arg(Rect(box.toRect()), texts[j].text, Rect(texts[j].box.toRect())));
        }
    }

    // ---- Texts drawn over each other ----------------------------------------------------------

    struct Placed {
        const QWidget* control;
        QString text;
        QRect box;  // in the parent's pixels
    };

    // The part of a control its text is drawn in, in its parent's pixels;
    // empty for a control that draws no text.
    static Placed TextArea(const QWidget& control) {
        const QPoint at = control.pos();
        if (const auto* label = qobject_cast<const QLabel*>(&control)) {
            if (label->text().isEmpty()) return {&control, {}, {}};
            const QRect box = label->wordWrap() || IsRichText(*label) ? label->contentsRect() : LabelTextRect(*label);
            return {&control, label->text(), box.translated(at)};
        }
        if (const auto* frame = qobject_cast<const QGroupBox*>(&control))
            return {&control, frame->title(), GroupBoxTitle(*frame).translated(at)};
        if (const auto* button = qobject_cast<const QAbstractButton*>(&control))
            return {&control, button->text(), ButtonTextRect(*button).translated(at)};
        if (const auto* box = qobject_cast<const QLineEdit*>(&control))
            return {&control, box->text(), TextRect(*box).translated(at)};
        if (const auto* list = qobject_cast<const QComboBox*>(&control))
            return {&control, list->currentText(), control.geometry().adjusted(2, 2, -2, -2)};
        if (qobject_cast<const QAbstractItemView*>(&control) || qobject_cast<const QTextEdit*>(&control) ||
            qobject_cast<const QPlainTextEdit*>(&control) || qobject_cast<const SessionChart*>(&control))
            return {&control, {}, control.geometry()};
        return {&control, {}, {}};
    }

    void CheckSiblings(const QWidget& parent) {
        std::vector<Placed> placed;
        for (const QWidget* child : parent.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (!Shown(child) || child->isWindow()) continue;
            Placed area = TextArea(*child);
            if (!area.box.isEmpty()) placed.push_back(area);
        }
        for (std::size_t i = 0; i < placed.size(); ++i)
            for (std::size_t j = i + 1; j < placed.size(); ++j)
                if (placed[i].box.intersects(placed[j].box))
                    Fault(*placed[i].control, placed[i].text,
                          QStringLiteral("%1 overlaps %2 \"%3\" %4")
                              .arg(Rect(placed[i].box), Name(*placed[j].control), placed[j].text, Rect(placed[j].box)));
        const auto* frame = qobject_cast<const QGroupBox*>(&parent);
        if (!frame) return;
        // Inside a frame, texts keep off its title and its border lines.
        const QRect inside = GroupBoxInside(*frame), title = GroupBoxTitle(*frame);
        for (const Placed& area : placed) {
            if (!inside.contains(area.box))
                Fault(*area.control, area.text,
                      QStringLiteral("%1 runs over the border lines of %2 %3").arg(Rect(area.box), Name(*frame), Rect(inside)));
            if (area.box.intersects(title))
                Fault(*area.control, area.text,
                      QStringLiteral("%1 runs over the title \"%2\" %3").arg(Rect(area.box), frame->title(), Rect(title)));
        }
    }

    const QWidget& window_;
    const TypedText typed_;
    QStringList faults_;
};

}  // namespace

QStringList TextsThatDoNotFit(const QWidget& window, TypedText typed) { return TextCheck(window, typed).Run(); }

int TextRoom(const QLineEdit& box) { return TextRect(box).width(); }

int TextRoom(const QComboBox& list) {
    QStyleOptionComboBox option;
    option.initFrom(&list);
    option.editable = list.isEditable();
    option.frame = list.hasFrame();
    return list.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &list).width();
}

}  // namespace fenlor::test
