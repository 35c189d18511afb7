#include "platform/OneLineBoxes.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QValidator>
#include <algorithm>

namespace fenlor {

namespace {

// A line break (CR, LF, VT, FF, NEL, the line and paragraph separators), a
// tab or any other control character.
bool BreaksTheLine(QChar c) {
    return c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
}

bool IsOneLine(const QString& text) { return std::none_of(text.begin(), text.end(), BreaksTheLine); }

// Whether the box's validator refuses the box's text with `text` in place of
// its selection (at its cursor when nothing is selected), cut to the box's
// maximum length as an edit is.
bool Refuses(const QLineEdit& box, const QString& text) {
    const QValidator* validator = box.validator();
    if (!validator) return false;
    QString edited = box.text();
    const int from = box.hasSelectedText() ? box.selectionStart() : box.cursorPosition();
    const int selected = int(box.selectedText().size());
    const QString put = text.left(std::max(0, box.maxLength() - int(edited.size()) + selected));
    edited.replace(from, selected, put);
    int cursor = from + int(put.size());
    return validator->validate(edited, cursor) == QValidator::Invalid;
}

// Whether the box refuses the text for its breaks and control characters
// themselves, as a box that takes printable ASCII only does: it refuses the
// text as it stands, yet not with a blank in place of each of them.
bool RefusesBreaks(const QLineEdit& box, const QString& text) {
    QString blanked = text;
    std::replace_if(blanked.begin(), blanked.end(), BreaksTheLine, QChar(u' '));
    return Refuses(box, text) && !Refuses(box, blanked);
}

// Whether a text brought into the box takes its one-line form. A read-only
// box takes nothing, a text already of one line goes in as Qt puts it, and
// a box that refuses breaks keeps refusing the text whole. Any other box
// takes the one-line text (a limit then puts in what fits of that).
bool TakesAsOneLine(const QLineEdit& box, const QString& text) {
    return !box.isReadOnly() && !IsOneLine(text) && !RefusesBreaks(box, text);
}

// Splits the box's undo steps where its cursor stands, as Qt's own paste
// does, so that what goes in next is undone on its own: moving the cursor
// splits them. A selection is split off anyway when it is replaced.
void SplitUndoSteps(QLineEdit& box) {
    if (box.hasSelectedText() || box.text().isEmpty()) return;
    const int at = box.cursorPosition();
    box.setCursorPosition(at > 0 ? at - 1 : at + 1);
    box.setCursorPosition(at);
}

// Puts the one-line form of a text brought in from outside into the box, in
// place of its selection, as an undo step of its own.
void InsertAsOneLine(QLineEdit& box, const QString& text) {
    SplitUndoSteps(box);
    box.insert(OneLineText(text));
    SplitUndoSteps(box);
}

bool PasteFrom(QLineEdit& box, QClipboard::Mode mode) {
    const QString text = QGuiApplication::clipboard()->text(mode);
    if (!TakesAsOneLine(box, text)) return false;
    InsertAsOneLine(box, text);
    return true;
}

// The paste keys (Ctrl+V, Shift+Insert; Ctrl+Shift+Insert pastes the
// selection where the keyboard has it so, as in Qt).
bool PasteKey(QLineEdit& box, const QKeyEvent& key) {
    if (!key.matches(QKeySequence::Paste)) return false;
    const bool selection =
        key.key() == Qt::Key_Insert && key.modifiers() == (Qt::ControlModifier | Qt::ShiftModifier);
    return PasteFrom(box, selection ? QClipboard::Selection : QClipboard::Clipboard);
}

// A middle click pastes the selection where the desktop keeps one.
bool MiddleClickPaste(QLineEdit& box, const QMouseEvent& click) {
    if (click.button() != Qt::MiddleButton || !QGuiApplication::clipboard()->supportsSelection()) return false;
    const QString text = QGuiApplication::clipboard()->text(QClipboard::Selection);
    if (!TakesAsOneLine(box, text)) return false;
    box.deselect();
    InsertAsOneLine(box, text);
    return true;
}

// A drop goes to the box again with the one-line text in place of its own,
// so that the box drops it where it would have dropped the text.
bool Drop(QLineEdit& box, QDropEvent& drop) {
    const QString text = drop.mimeData() ? drop.mimeData()->text() : QString();
    if (!TakesAsOneLine(box, text)) return false;
    QMimeData oneLine;
    oneLine.setText(OneLineText(text));
    QDropEvent resent(drop.position(), drop.possibleActions(), &oneLine, drop.buttons(), drop.modifiers());
    resent.setDropAction(drop.dropAction());
    SplitUndoSteps(box);
    QCoreApplication::sendEvent(&box, &resent);
    SplitUndoSteps(box);
    drop.setDropAction(resent.dropAction());
    drop.setAccepted(resent.isAccepted());
    return true;
}

// The Paste entry of a box's standard context menu (which newer Qt names).
bool IsPasteEntry(const QAction& entry) {
    return entry.objectName() == QLatin1String("edit-paste") ||
           entry.text().section(u'\t', 0, 0) == QLineEdit::tr("&Paste");
}

// The Paste entry of the box's context menu pastes as the paste keys do.
void GuardPasteEntry(QMenu& menu, QLineEdit& box) {
    for (QAction* entry : menu.actions()) {
        if (!IsPasteEntry(*entry) || !QObject::disconnect(entry, &QAction::triggered, &box, nullptr)) continue;
        entry->setObjectName(QStringLiteral("edit-paste"));
        QObject::connect(entry, &QAction::triggered, &box, [&box] {
            if (!PasteFrom(box, QClipboard::Clipboard)) box.paste();
        });
    }
}

// The one-line box that a key pressed on `target` edits: the box itself, or
// an editable combo box's, which takes its keys from the combo box.
QLineEdit* KeyedBox(QObject* target) {
    if (auto* combo = qobject_cast<QComboBox*>(target)) return combo->lineEdit();
    return qobject_cast<QLineEdit*>(target);
}

void HoldToOneLine(QLineEdit& box) {
    if (!IsOneLine(box.text())) box.setText(OneLineText(box.text()));
}

// Catches each route by which a text comes into a one-line box from outside
// and puts in its one-line form instead, keeping the box's undo steps. The
// text of any other route (the program's own, a completer's, an input
// method's) is made one line once it is in: that sets the text anew, so the
// box forgets its undo steps then.
class OneLineGuard : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
            case QEvent::Polish:
                if (auto* box = qobject_cast<QLineEdit*>(watched)) Hold(*box);
                return false;
            case QEvent::KeyPress: {
                QLineEdit* box = KeyedBox(watched);
                return box && PasteKey(*box, static_cast<const QKeyEvent&>(*event));
            }
            case QEvent::MouseButtonRelease: {
                auto* box = qobject_cast<QLineEdit*>(watched);
                return box && MiddleClickPaste(*box, static_cast<const QMouseEvent&>(*event));
            }
            case QEvent::Drop: {
                auto* box = qobject_cast<QLineEdit*>(watched);
                return box && Drop(*box, static_cast<QDropEvent&>(*event));
            }
            case QEvent::Show:
                if (auto* menu = qobject_cast<QMenu*>(watched))
                    if (auto* box = qobject_cast<QLineEdit*>(menu->parent())) GuardPasteEntry(*menu, *box);
                return false;
            default:
                return false;
        }
    }

private:
    // From the box's first showing on, whatever text it is given.
    void Hold(QLineEdit& box) {
        connect(&box, &QLineEdit::textChanged, this, &OneLineGuard::HoldSender, Qt::UniqueConnection);
        HoldToOneLine(box);
    }
    void HoldSender() {
        if (auto* box = qobject_cast<QLineEdit*>(sender())) HoldToOneLine(*box);
    }
};

}  // namespace

// The one rule for every one-line box of the program, as a desktop one-line
// edit box keeps a text it cannot show as it stands: each line break (CR LF
// counts as one) and each tab or other control character becomes one blank.
QString OneLineText(const QString& text) {
    QString line;
    line.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
        line += BreaksTheLine(text[i]) ? QChar(u' ') : text[i];
    }
    return line;
}

void GuardOneLineBoxes() {
    static QPointer<OneLineGuard> guard;
    if (guard || !qApp) return;
    guard = new OneLineGuard(qApp);
    qApp->installEventFilter(guard);
}

}  // namespace fenlor
