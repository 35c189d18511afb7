#include "platform/LongText.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <functional>

#include "desktop/CopiedText.h"

namespace fenlor {

namespace {

using Span = std::pair<qsizetype, qsizetype>;

// A run of this many characters still fits the narrowest line a message
// is wrapped in, even in capitals.
constexpr int LongestUnbrokenRun = 20;

// A break may not split a character made of two code units or part a
// mark from the letter it belongs to.
bool MayBreakBefore(QChar c) { return !c.isLowSurrogate() && !c.isMark(); }

ShownText AsWritten(const QString& written) {
    ShownText shown{written, {}};
    shown.from.reserve(written.size());
    for (qsizetype i = 0; i < written.size(); ++i) shown.from << Span{i, i + 1};
    return shown;
}

// Appends characters [begin, end) of `source`, each standing for what it
// stood for there.
void Append(ShownText& shown, const ShownText& source, qsizetype begin, qsizetype end) {
    shown.text += QStringView(source.text).mid(begin, end - begin);
    shown.from += source.from.mid(begin, end - begin);
}

// A run of `source`, characters [begin, end), as `show` appends it to the
// shown text.
using RunShower = std::function<void(ShownText& shown, const ShownText& source, qsizetype begin, qsizetype end)>;

// The text with each run of characters between blanks as `show` shows it.
ShownText WithRuns(const ShownText& source, const RunShower& show) {
    ShownText shown;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= source.text.size(); ++i) {
        if (i < source.text.size() && !source.text[i].isSpace()) continue;
        show(shown, source, start, i);
        if (i < source.text.size()) Append(shown, source, i, i + 1);
        start = i + 1;
    }
    return shown;
}

// Where a run may be cut near `at` without splitting a character.
qsizetype CharacterStart(QStringView run, qsizetype at) {
    while (at > 0 && !MayBreakBefore(run[at])) --at;
    return at;
}

ShownText Breakable(const ShownText& source) {
    return WithRuns(source, [](ShownText& shown, const ShownText& from, qsizetype begin, qsizetype end) {
        if (end - begin <= LongestUnbrokenRun) return Append(shown, from, begin, end);
        for (qsizetype i = begin; i < end; ++i) {
            if (i > begin && MayBreakBefore(from.text[i])) {
                shown.text += BreakOpportunity;
                shown.from << Span{from.from[i].first, from.from[i].first};
            }
            Append(shown, from, i, i + 1);
        }
    });
}

ShownText Shortened(const ShownText& source, int longest) {
    return WithRuns(source, [longest](ShownText& shown, const ShownText& from, qsizetype begin, qsizetype end) {
        const QStringView run = QStringView(from.text).mid(begin, end - begin);
        if (run.size() <= longest) return Append(shown, from, begin, end);
        const qsizetype head = begin + CharacterStart(run, longest / 2);
        const qsizetype tail = begin + CharacterStart(run, run.size() - longest / 2);
        Append(shown, from, begin, head);
        shown.text += QChar(0x2026);
        shown.from << Span{from.from[head].first, from.from[tail - 1].second};
        Append(shown, from, tail, end);
    });
}

// One character of a view's document: the written characters it stands
// for, and what Qt copies of it.
struct Unit {
    Span written;
    QChar copied;
};

QList<Unit> DocumentOf(const ShownText& shown) {
    QList<Unit> units;
    for (const desktop::DocumentCharacter& c : desktop::DocumentCharacters(shown.text))
        units << Unit{{shown.from[c.first].first, shown.from[c.end - 1].second}, c.copied};
    return units;
}

// Puts the part of the text as written on the clipboard wherever Qt has
// just put the view's selection as the view holds it.
class WrittenCopies : public QObject {
public:
    // `selection` gives the selected characters of the view's document,
    // [first, second); empty when none are.
    WrittenCopies(QWidget& view, const ShownText& shown, QString written, std::function<Span()> selection)
        : QObject(&view), units_(DocumentOf(shown)), written_(std::move(written)), selection_(std::move(selection)) {
        connect(QGuiApplication::clipboard(), &QClipboard::changed, this, &WrittenCopies::Follow);
    }

    // The characters of the view's document.
    int Length() const { return int(units_.size()); }

    // The part of the text as written that the selection shows, and what
    // Qt copies of it; both null when nothing is selected.
    std::pair<QString, QString> Selected() const {
        const auto [first, end] = selection_();
        if (!Holds(first, end)) return {};
        return {WrittenOf(first, end), ViewCopyOf(first, end)};
    }

    void CopySelection() const { Copy(selection_()); }
    void CopyAll() const { Copy({0, units_.size()}); }

    // The view now holds `held` (its plain text): when the user edited the
    // text, what he made of it is the text as written from then on.
    void Hold(const QString& held) {
        if (held == ViewCopyOf(0, units_.size())) return;
        units_ = DocumentOf(AsWritten(held));
        written_ = held;
    }

private:
    bool Holds(qsizetype first, qsizetype end) const { return first >= 0 && end > first && end <= units_.size(); }

    // What Qt copies of characters [first, end) of the view's document.
    QString ViewCopyOf(qsizetype first, qsizetype end) const {
        QString viewCopy;
        for (qsizetype i = first; i < end; ++i) viewCopy += units_[i].copied;
        return viewCopy;
    }

    // The part of the text as written that characters [first, end) of the
    // view's document show.
    QString WrittenOf(qsizetype first, qsizetype end) const {
        const qsizetype from = units_[first].written.first;
        return written_.mid(from, units_[end - 1].written.second - from);
    }

    void Copy(Span characters) const {
        const auto [first, end] = characters;
        if (Holds(first, end)) QGuiApplication::clipboard()->setText(WrittenOf(first, end));
    }

    void Follow(QClipboard::Mode mode) {
        const auto [asWritten, viewCopy] = Selected();
        if (viewCopy.isNull() || asWritten == viewCopy) return;
        // Only a text view's copy (it carries the text as HTML too) that
        // reads as this view's selection, break opportunities and all, is
        // replaced: a plain text put there (this program's or another's) is
        // left alone.
        QClipboard* clipboard = QGuiApplication::clipboard();
        const QMimeData* data = clipboard->mimeData(mode);
        if (!data || !data->hasHtml() || data->text() != viewCopy) return;
        clipboard->setText(asWritten, mode);
    }

    QList<Unit> units_;
    QString written_;
    std::function<Span()> selection_;
};

// Whether the copy key, landing on a part of a message window (the window
// itself when it lands on its buttons), copies a selection there.
using SelectionCopier = std::function<bool(const QObject* part)>;

// The copy key on a window that serves as a message box, with nothing
// selected where it lands (on its buttons, its text, its details), copies
// the whole message as written, as a desktop message box does. A selection
// copies as it would without.
class WholeMessageCopies : public QObject {
public:
    // `parts`: the window and those of its parts the key may land on first.
    WholeMessageCopies(QWidget& window, const QList<QWidget*>& parts, SelectionCopier copiesASelection,
                       const WrittenCopies& copies)
        : QObject(&window), copiesASelection_(std::move(copiesASelection)), copies_(copies) {
        for (QWidget* part : parts)
            if (part) part->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress || !static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy) ||
            copiesASelection_(watched))
            return false;
        copies_.CopyAll();
        return true;
    }

private:
    SelectionCopier copiesASelection_;
    const WrittenCopies& copies_;
};

// A menu entry's caption with the keys that do the same, as Qt's own text
// views show them.
QString WithKeys(const char* caption, QKeySequence::StandardKey keys) {
    return QCoreApplication::translate("QWidgetTextControl", caption) + QLatin1Char('\t') +
           QKeySequence(keys).toString(QKeySequence::NativeText);
}

// The label's context menu: Copy and Select All. Qt gives a label's text
// one only over a link.
void ShowCopyMenu(QLabel& view, const WrittenCopies& copies, const QPoint& at) {
    auto* menu = new QMenu(&view);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QAction* copy = menu->addAction(WithKeys("&Copy", QKeySequence::Copy));
    copy->setObjectName(QStringLiteral("edit-copy"));
    copy->setEnabled(view.hasSelectedText());
    QObject::connect(copy, &QAction::triggered, &copies, [&copies] { copies.CopySelection(); });
    menu->addSeparator();
    QAction* all = menu->addAction(WithKeys("Select All", QKeySequence::SelectAll));
    all->setObjectName(QStringLiteral("select-all"));
    QObject::connect(all, &QAction::triggered, &copies, [&view, &copies] { view.setSelection(0, copies.Length()); });
    menu->popup(view.mapToGlobal(at));
}

// The label's copies as written, and its context menu to copy by.
const WrittenCopies& LabelCopies(QLabel& view, const ShownText& shown, const QString& written) {
    auto* copies = new WrittenCopies(view, shown, written, [&view] {
        if (!view.hasSelectedText()) return Span{-1, -1};
        const qsizetype first = view.selectionStart();
        return Span{first, first + view.selectedText().size()};
    });
    view.setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(&view, &QWidget::customContextMenuRequested, copies,
                     [&view, copies](const QPoint& at) { ShowCopyMenu(view, *copies, at); });
    return *copies;
}

// The copies as written of a text view (a QTextEdit or QPlainTextEdit) that
// shows `written` as it is.
template <class TextView>
WrittenCopies& TextViewCopies(TextView& view, const QString& written) {
    return *new WrittenCopies(view, AsWritten(written), written, [&view] {
        const QTextCursor cursor = view.textCursor();
        return Span{cursor.selectionStart(), cursor.selectionEnd()};
    });
}

}  // namespace

QString BreakableText(const QString& text) { return Breakable(AsWritten(text)).text; }

QString ShortenedRuns(const QString& text, int longest) { return Shortened(AsWritten(text), longest).text; }

QString WithoutBreakOpportunities(QString text) { return text.remove(BreakOpportunity); }

ShownText ShownInBox(const QString& written, int longest) { return Breakable(Shortened(AsWritten(written), longest)); }

void CopyAsWritten(QLabel& view, const ShownText& shown, const QString& written) { LabelCopies(view, shown, written); }

void CopyAsWritten(QTextEdit& view, const QString& written) { TextViewCopies(view, written); }

void CopyAsWritten(QMessageBox& box, const ShownText& shown, const QString& written) {
    auto* text = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    if (!text) return;
    auto* details = box.findChild<QTextEdit*>();
    if (details) CopyAsWritten(*details, written);
    // The box itself copies the details' selection.
    const SelectionCopier copiesASelection = [text, details](const QObject* part) {
        if (part == text) return text->hasSelectedText();
        return details && details->isVisible() && details->textCursor().hasSelection();
    };
    new WholeMessageCopies(box, {&box, text, details}, copiesASelection, LabelCopies(*text, shown, written));
}

void CopyAsWritten(QWidget& window, QPlainTextEdit& text, const QString& written) {
    // The last message's copies give way to this one's.
    const QString name = QStringLiteral("WholeMessageCopies");
    delete window.findChild<QObject*>(name, Qt::FindDirectChildrenOnly);
    WrittenCopies& copies = TextViewCopies(text, written);
    const SelectionCopier copiesASelection = [&text](const QObject* part) {
        return part == &text && text.textCursor().hasSelection();
    };
    auto* whole = new WholeMessageCopies(window, {&window, &text}, copiesASelection, copies);
    whole->setObjectName(name);
    copies.setParent(whole);
    QObject::connect(&text, &QPlainTextEdit::textChanged, &copies,
                     [&text, &copies] { copies.Hold(text.toPlainText()); });
}

}  // namespace fenlor
