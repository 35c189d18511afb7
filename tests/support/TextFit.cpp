#include "support/TextFit.h"

#include <QAbstractButton>
#include <QApplication>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QStyleOptionGroupBox>
#include <QTabBar>
#include <QTableView>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QToolButton>
#include <memory>
#include <vector>

#include "graphs/SessionChart.h"
#include "platform/LongText.h"
#include "platform/StatusLabel.h"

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

// Where a label's plain text lands, in the label's own pixels: its own
// lines, or the lines a status line shows of it.
QRect LabelTextRect(const QLabel& label) {
    QStringList lines = label.text().split(QLatin1Char('\n'));
    if (const auto* status = qobject_cast<const StatusLabel*>(&label)) lines = status->ShownText().lines;
    int width = 0;
    for (const QString& line : lines) width = std::max(width, Advance(label.font(), line));
    const QSize size(width, TextHeight(label.font(), int(lines.size())));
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

// A text as it reads on screen: a rich label's markup left out.
QString PlainText(const QLabel& label) {
    return IsRichText(label) ? QTextDocumentFragment::fromHtml(label.text()).toPlainText() : Drawn(label.text());
}

// The longest word of a text, which a wrapping control cannot break: it
// breaks lines at blanks and at the break opportunities a long run was
// given, nowhere else.
QString LongestWord(const QFont& font, const QString& text) {
    static const QRegularExpression breaks(QStringLiteral("[\\s\\x{200B}]+"));
    const QFontMetrics metrics(font);
    QString longest;
    for (const QString& word : text.split(breaks, Qt::SkipEmptyParts))
        if (metrics.horizontalAdvance(word) > metrics.horizontalAdvance(longest)) longest = word;
    return longest;
}

// The pixels an item view's delegate keeps blank on each side of a cell's
// or item's text.
int ItemTextMargin(const QWidget& view) {
    return view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1;
}

// The pixels an item's icon takes beside its text.
int IconRoom(const QAbstractItemView& view, const QModelIndex& item) {
    if (!item.data(Qt::DecorationRole).isValid()) return 0;
    const int size = view.iconSize().isValid() ? view.iconSize().width()
                                               : view.style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, &view);
    return size + ItemTextMargin(view);
}

class TextCheck {
public:
    TextCheck(const QWidget& window, TypedText typed) : window_(window), typed_(typed) {}

    QStringList Run() {
        for (const QWidget* control : window_.findChildren<QWidget*>())
            if (Shown(control)) CheckControl(*control);
        CheckOverlaps();
        return faults_;
    }

private:
    // Shown in this window: not hidden, and not part of another window (a
    // list's popup, a dialog the window owns).
    bool Shown(const QWidget* control) const {
        return control->isVisibleTo(&window_) && control->window() == window_.window();
    }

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

    void CheckControl(const QWidget& control) {
        CheckBounds(control);
        if (const auto* status = qobject_cast<const StatusLabel*>(&control)) CheckStatusLabel(*status);
        else if (const auto* label = qobject_cast<const QLabel*>(&control)) CheckLabel(*label);
        if (const auto* button = qobject_cast<const QAbstractButton*>(&control);
            button && !qobject_cast<const QToolButton*>(button))
            Fit(*button, button->text(), ButtonTextRoom(*button));
        if (const auto* frame = qobject_cast<const QGroupBox*>(&control)) CheckFrame(*frame);
        if (const auto* box = qobject_cast<const QLineEdit*>(&control);
            box && (typed_ == TypedText::ShownWhole || ShowsAValue(*box)))
            Fit(*box, box->text(), TextRoom(*box), 1);
        if (const auto* list = qobject_cast<const QComboBox*>(&control)) CheckDropDown(*list);
        if (const auto* box = qobject_cast<const QPlainTextEdit*>(&control); box && box->verticalScrollBar()->maximum() > 0)
            Fault(*box, box->toPlainText(), QStringLiteral("needs a scroll bar"));
        if (const auto* bar = qobject_cast<const QTabBar*>(&control)) CheckTabs(*bar);
        if (const auto* grid = qobject_cast<const QTableView*>(&control)) CheckGrid(*grid);
        if (const auto* list = qobject_cast<const QListView*>(&control)) CheckList(*list);
        if (const auto* chart = qobject_cast<const SessionChart*>(&control)) CheckChart(*chart);
    }

    // ---- A control within its panels and window ---------------------------------------------

    // A control's own pixels in the window's.
    QRect InWindow(const QWidget& control, const QRect& own) const {
        return own.translated(control.mapTo(&window_, QPoint(0, 0)));
    }

    // The viewport of a scrolling area: what lies in it scrolls into view.
    static bool Scrolls(const QWidget& panel) {
        const auto* area = qobject_cast<const QAbstractScrollArea*>(panel.parentWidget());
        return area && area->viewport() == &panel;
    }

    // Each control lies whole inside every panel that holds it and inside
    // the window; a panel draws nothing of a child past its edge.
    void CheckBounds(const QWidget& control) {
        const QRect at = InWindow(control, control.rect());
        if (at.isEmpty()) return;
        for (const QWidget* panel = control.parentWidget(); panel; panel = panel->parentWidget()) {
            if (Scrolls(*panel)) return;
            const QRect room = InWindow(*panel, panel->rect());
            if (!room.contains(at)) {
                Fault(control, Placed::TextOf(control),
                      QStringLiteral("%1 runs past the edge of %2 %3").arg(Rect(at), Name(*panel), Rect(room)));
                return;
            }
            if (panel == &window_) return;
        }
    }

    // ---- What each kind of control shows -----------------------------------------------------

    void CheckLabel(const QLabel& label) {
        if (label.text().isEmpty()) return;
        if (label.wordWrap() || IsRichText(label)) {
            const int need = label.heightForWidth(label.contentsRect().width());
            if (need > label.contentsRect().height())
                Fault(label, label.text(), QStringLiteral("needs %1 px of height, has %2").arg(need).arg(label.contentsRect().height()));
            // Lines break between words only: a word wider than the label is cut.
            const QString word = LongestWord(label.font(), PlainText(label));
            const int room = LabelRoom(label).width();
            if (const int wordNeed = Advance(label.font(), word); wordNeed > room)
                Fault(label, label.text(),
                      QStringLiteral("has the word \"%1\", which needs %2 px, has %3").arg(word).arg(wordNeed).arg(room));
            return;
        }
        const QRect room = LabelRoom(label);
        Fit(label, label.text(), room.width());
        const int height = TextHeight(label.font(), LineCount(label.text()));
        if (height > room.height())
            Fault(label, label.text(), QStringLiteral("needs %1 px of height, has %2").arg(height).arg(room.height()));
    }

    // A status line shows what fits of its text: each line it shows whole in
    // its width and all of them in its height. Lines said to hold the whole
    // text hold it; lines that cut it leave the whole text to the tool tip.
    void CheckStatusLabel(const StatusLabel& label) {
        if (label.text().isEmpty()) return;
        const StatusLabel::Shown shown = label.ShownText();
        const QRect room = LabelRoom(label);
        for (const QString& line : shown.lines) Fit(label, line, room.width());
        const int height = TextHeight(label.font(), int(shown.lines.size()));
        if (height > room.height())
            Fault(label, label.text(), QStringLiteral("needs %1 px of height, has %2").arg(height).arg(room.height()));
        static const QRegularExpression blanks(QStringLiteral("\\s+"));
        const auto squeezed = [](QString text) { return text.remove(blanks); };
        if (shown.whole && squeezed(shown.lines.join(QString())) != squeezed(label.text()))
            Fault(label, label.text(), QStringLiteral("shows \"%1\" as its whole text").arg(shown.lines.join('|')));
        if (!shown.whole && WithoutBreakOpportunities(label.ToolTipText()) != label.text())
            Fault(label, label.text(), QStringLiteral("is cut, and its tool tip \"%1\" does not hold it").arg(label.ToolTipText()));
    }

    void CheckFrame(const QGroupBox& frame) {
        const QRect title = GroupBoxTitle(frame);
        if (!title.isNull() && title.right() > frame.width() - 1)
            Fault(frame, frame.title(), QStringLiteral("title %1 runs past the frame's width %2").arg(Rect(title)).arg(frame.width()));
        // Inside a frame, texts keep off its title and its border lines,
        // however deep in its panels they lie.
        const QRect inside = InWindow(frame, GroupBoxInside(frame)), titleAt = InWindow(frame, title);
        for (const QWidget* control : frame.findChildren<QWidget*>()) {
            if (!Shown(control)) continue;
            const Placed area = Placed::Of(*control);
            if (area.box.isEmpty()) continue;
            const QRect box = InWindow(*control, area.box);
            if (!inside.contains(box))
                Fault(*control, area.text,
                      QStringLiteral("%1 runs over the border lines of %2 %3").arg(Rect(box), Name(frame), Rect(inside)));
            if (box.intersects(titleAt))
                Fault(*control, area.text,
                      QStringLiteral("%1 runs over the title \"%2\" %3").arg(Rect(box), frame.title(), Rect(titleAt)));
        }
    }

    // The text shown in the box and every line of the list it drops down.
    void CheckDropDown(const QComboBox& list) {
        const bool typed = list.isEditable();
        // The list drops down at least as wide as the box, inside its frame.
        const QAbstractItemView* view = list.view();
        const int frame = view ? view->frameWidth() : 0;
        const int listRoom = list.width() - 2 * frame - 2 * ItemTextMargin(list);
        for (int i = 0; i < list.count(); ++i) {
            const QString text = list.itemText(i);
            if (!typed || typed_ == TypedText::ShownWhole) Fit(list, text, TextRoom(list));
            Fit(list, text, listRoom);
        }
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

    // A cell's or heading's text, each of its lines whole in the width and
    // all of them in the height: a cell that wraps or elides is cut.
    void FitCell(const QWidget& grid, const QString& where, const QString& text, const QFont& font, QSize room) {
        if (text.isEmpty()) return;
        const int need = Advance(font, text);
        if (need > room.width())
            Fault(grid, text, QStringLiteral("(%1) needs %2 px, has %3").arg(where).arg(need).arg(room.width()));
        const int height = TextHeight(font, LineCount(text));
        if (height > room.height())
            Fault(grid, text, QStringLiteral("(%1) needs %2 px of height, has %3").arg(where).arg(height).arg(room.height()));
    }

    void CheckGrid(const QTableView& grid) {
        const QAbstractItemModel* model = grid.model();
        if (!model) return;
        const int headingMargin = grid.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, grid.horizontalHeader());
        const int line = grid.showGrid() ? 1 : 0;
        const QHeaderView* top = grid.horizontalHeader();
        for (int col = 0; col < model->columnCount(); ++col) {
            const int width = grid.columnWidth(col);
            if (grid.isColumnHidden(col) || width <= 0) continue;
            if (top->isVisible())
                FitCell(grid, QStringLiteral("heading of column %1").arg(col), model->headerData(col, Qt::Horizontal).toString(),
                        ItemFont(model->headerData(col, Qt::Horizontal, Qt::FontRole), top->font()),
                        QSize(width - 2 * headingMargin, top->height()));
            for (int row = 0; row < model->rowCount(); ++row) {
                if (grid.isRowHidden(row)) continue;
                const QModelIndex cell = model->index(row, col);
                const QSize room(width - line - 2 * ItemTextMargin(grid) - IconRoom(grid, cell), grid.rowHeight(row) - line);
                FitCell(grid, QStringLiteral("row %1, column %2").arg(row + 1).arg(col), cell.data().toString(),
                        ItemFont(cell.data(Qt::FontRole), grid.font()), room);
            }
        }
        const QHeaderView* side = grid.verticalHeader();
        if (!side->isVisible()) return;
        for (int row = 0; row < model->rowCount(); ++row) {
            if (grid.isRowHidden(row)) continue;
            FitCell(grid, QStringLiteral("row %1 heading").arg(row + 1), model->headerData(row, Qt::Vertical).toString(),
                    ItemFont(model->headerData(row, Qt::Vertical, Qt::FontRole), side->font()),
                    QSize(side->width() - 2 * headingMargin, grid.rowHeight(row)));
        }
    }

    // Each item of a list whole in the width of the list's viewport.
    void CheckList(const QListView& list) {
        const QAbstractItemModel* model = list.model();
        if (!model) return;
        const int room = list.viewport()->width() - 2 * ItemTextMargin(list);
        for (int row = 0; row < model->rowCount(list.rootIndex()); ++row) {
            if (list.isRowHidden(row)) continue;
            const QModelIndex item = model->index(row, list.modelColumn(), list.rootIndex());
            const QString text = item.data().toString();
            if (text.isEmpty()) continue;
            const int need = Advance(ItemFont(item.data(Qt::FontRole), list.font()), text) + IconRoom(list, item);
            if (need > room)
                Fault(list, text, QStringLiteral("(item %1) needs %2 px, has %3").arg(row + 1).arg(need).arg(room));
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
        QRect box;  // in the control's own pixels; empty for a control that draws no text

        // The part of a control its text is drawn in.
        static Placed Of(const QWidget& control) {
            if (const auto* label = qobject_cast<const QLabel*>(&control)) {
                if (label->text().isEmpty()) return {&control, {}, {}};
                const QRect box = label->wordWrap() || IsRichText(*label) ? label->contentsRect() : LabelTextRect(*label);
                return {&control, label->text(), box};
            }
            if (const auto* frame = qobject_cast<const QGroupBox*>(&control))
                return {&control, frame->title(), GroupBoxTitle(*frame)};
            if (const auto* button = qobject_cast<const QAbstractButton*>(&control))
                return {&control, button->text(), ButtonTextRect(*button)};
            if (const auto* box = qobject_cast<const QLineEdit*>(&control)) return {&control, box->text(), TextRect(*box)};
            if (const auto* list = qobject_cast<const QComboBox*>(&control))
                return {&control, list->currentText(), control.rect().adjusted(2, 2, -2, -2)};
            if (const auto* bar = qobject_cast<const QTabBar*>(&control)) {
                QRect tabs;
                for (int i = 0; i < bar->count(); ++i)
                    if (bar->isTabVisible(i)) tabs |= bar->tabRect(i);
                return {&control, bar->count() > 0 ? bar->tabText(bar->currentIndex()) : QString(), tabs};
            }
            if (qobject_cast<const QAbstractItemView*>(&control) || qobject_cast<const QTextEdit*>(&control) ||
                qobject_cast<const QPlainTextEdit*>(&control) || qobject_cast<const SessionChart*>(&control))
                return {&control, {}, control.rect()};
            return {&control, {}, {}};
        }

        // What a fault names a control by.
        static QString TextOf(const QWidget& control) { return Of(control).text; }
    };

    // The part of a text the window shows: its panels draw nothing past
    // their edges, in the window's pixels.
    QRect ShownPart(const Placed& area) const {
        QRect box = InWindow(*area.control, area.box);
        for (const QWidget* panel = area.control->parentWidget(); panel && !box.isEmpty(); panel = panel->parentWidget()) {
            box &= InWindow(*panel, panel->rect());
            if (panel == &window_) break;
        }
        return box;
    }

    // No two texts of the window over each other, whichever panels hold
    // them; a control and the controls it holds are one text.
    void CheckOverlaps() {
        std::vector<std::pair<Placed, QRect>> shown;
        for (const QWidget* control : window_.findChildren<QWidget*>()) {
            if (!Shown(control)) continue;
            const Placed area = Placed::Of(*control);
            if (area.box.isEmpty()) continue;
            if (const QRect part = ShownPart(area); !part.isEmpty()) shown.emplace_back(area, part);
        }
        for (std::size_t i = 0; i < shown.size(); ++i)
            for (std::size_t j = i + 1; j < shown.size(); ++j) {
                const auto& [a, atA] = shown[i];
                const auto& [b, atB] = shown[j];
                if (!atA.intersects(atB) || a.control->isAncestorOf(b.control) || b.control->isAncestorOf(a.control))
                    continue;
                Fault(*a.control, a.text,
                      QStringLiteral("%1 overlaps %2 \"%3\" %4").arg(Rect(atA), Name(*b.control), b.text, Rect(atB)));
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

QStringList ButtonsOffScreen(const QWidget& window) {
    QStringList faults;
    const QRect screen = window.screen()->availableGeometry();
    for (const QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
        if (!button->isVisibleTo(&window) || button->window() != window.window()) continue;
        const QRect at(button->mapToGlobal(QPoint(0, 0)), button->size());
        if (!screen.contains(at))
            faults << QStringLiteral("%1: %2 \"%3\" %4 lies off the screen %5")
                          .arg(window.objectName(), button->objectName(), button->text(), Rect(at), Rect(screen));
    }
    return faults;
}

QStringList MessageBoxFaults(const MsgBoxCall& call) {
    const std::unique_ptr<QMessageBox> box = MessageBoxFor(call);
    box->setObjectName(QStringLiteral("MsgBox \"%1\"").arg(call.title));
    // Looked at, not answered: no modal loop waits on it.
    box->setWindowModality(Qt::NonModal);
    box->show();
    QApplication::processEvents();
    QStringList faults = TextsThatDoNotFit(*box) + ButtonsOffScreen(*box);
    const QRect screen = box->screen()->availableGeometry();
    if (box->width() > screen.width() || box->height() > screen.height())
        faults << QStringLiteral("%1: %2 is larger than the screen %3").arg(box->objectName(), Rect(box->geometry()), Rect(screen));
    return faults;
}

}  // namespace fenlor::test
