#include "desktop/OneLineBoxes.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QValidator>
#include <algorithm>
#include <utility>

namespace desktop {

namespace {

// A line break (CR, LF, VT, FF, NEL, the line and paragraph separators), a
// tab or any other control character.
bool BreaksTheLine(QChar c) {
    return c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
}

bool IsOneLine(const QString& text) { return std::none_of(text.begin(), text.end(), BreaksTheLine); }

// The rule of the field a box feeds, kept with the box.
class FieldRuleHolder : public QObject {
public:
    static constexpr const char* Name = "desktop-field-rule";

    FieldRuleHolder(QLineEdit& box, FieldRule rule) : QObject(&box), rule(std::move(rule)) { setObjectName(Name); }

    FieldRule rule;
};

const FieldRuleHolder* FieldOf(const QLineEdit& box) {
    for (QObject* child : box.children())
        if (child->objectName() == QLatin1String(FieldRuleHolder::Name))
            if (auto* holder = dynamic_cast<FieldRuleHolder*>(child)) return holder;
    return nullptr;
}

// What the box takes in of a text brought into it: one line, and of that
// what its field keeps.
QString Kept(const QLineEdit& box, const QString& text) {
    const QString line = OneLineText(text);
    const FieldRuleHolder* field = FieldOf(box);
    return field ? field->rule(line) : line;
}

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

// Whether a text brought into the box goes in as the box keeps it rather than
// as Qt puts it. A read-only box takes nothing, a text the box keeps whole
// goes in as Qt puts it, and a box that refuses breaks keeps refusing the
// text whole unless it feeds a field. Any other box takes what it keeps of
// the text (a limit then puts in what fits of that).
bool TakesAsKept(const QLineEdit& box, const QString& text) {
    return !box.isReadOnly() && Kept(box, text) != text && (FieldOf(box) || !RefusesBreaks(box, text));
}

// Splits the box's undo steps where its cursor stands, as Qt's own paste
// does, so that what goes in next is undone on its own: moving the cursor
// splits them, and so does clearing an empty box (which changes nothing
// else). A selection is split off anyway when it is replaced.
void SplitUndoSteps(QLineEdit& box) {
    if (box.hasSelectedText()) return;
    if (box.text().isEmpty()) {
        box.clear();
        return;
    }
    const int at = box.cursorPosition();
    box.setCursorPosition(at > 0 ? at - 1 : at + 1);
    box.setCursorPosition(at);
}

// Puts what the box keeps of a text brought in from outside into the box,
// in place of its selection, as an undo step of its own; a text it keeps
// nothing of is refused with the beep.
void InsertKept(QLineEdit& box, const QString& text, const std::function<void()>& refused) {
    const QString kept = Kept(box, text);
    if (kept.isEmpty() && !text.isEmpty()) {
        if (refused) refused();
        return;
    }
    SplitUndoSteps(box);
    box.insert(kept);
    SplitUndoSteps(box);
}

// The one-line box that an event sent to `target` edits: the box itself, or
// an editable combo box's, which takes its keys and input method from the
// combo box.
QLineEdit* EditedBox(QObject* target) {
    if (auto* combo = qobject_cast<QComboBox*>(target)) return combo->lineEdit();
    return qobject_cast<QLineEdit*>(target);
}

void HoldToOneLine(QLineEdit& box) {
    if (!IsOneLine(box.text())) box.setText(OneLineText(box.text()));
}

// Catches each route by which a text comes into a one-line box from outside
// and puts in what the box keeps of it instead, keeping the box's undo steps
// and showing its handlers only that. The text of any other route (the
// program's own, a completer's) is made one line once it is in: that sets
// the text anew, so the box forgets its undo steps then.
class OneLineGuard : public QObject {
public:
    OneLineGuard(QObject* parent, std::function<void()> refused) : QObject(parent), refused_(std::move(refused)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
            case QEvent::Polish:
                if (auto* box = qobject_cast<QLineEdit*>(watched)) Hold(*box);
                return false;
            case QEvent::KeyPress: {
                QLineEdit* box = EditedBox(watched);
                return box && Key(*box, static_cast<const QKeyEvent&>(*event));
            }
            case QEvent::InputMethod: {
                QLineEdit* box = EditedBox(watched);
                return box && InputMethod(*box, *watched, static_cast<const QInputMethodEvent&>(*event));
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
    bool PasteFrom(QLineEdit& box, QClipboard::Mode mode) const {
        const QString text = QGuiApplication::clipboard()->text(mode);
        if (!TakesAsKept(box, text)) return false;
        InsertKept(box, text, refused_);
        return true;
    }

    // The paste keys (Ctrl+V, Shift+Insert; Ctrl+Shift+Insert pastes the
    // selection where the keyboard has it so, as in Qt), and a typed key
    // that the box's field cannot hold, which is refused.
    bool Key(QLineEdit& box, const QKeyEvent& key) const {
        if (key.matches(QKeySequence::Paste)) {
            const bool selection =
                key.key() == Qt::Key_Insert && key.modifiers() == (Qt::ControlModifier | Qt::ShiftModifier);
            return PasteFrom(box, selection ? QClipboard::Selection : QClipboard::Clipboard);
        }
        const QString typed = key.text();
        const bool types = !typed.isEmpty() && QChar::isPrint(typed.toUcs4().front()) &&
                           !(key.modifiers() & (Qt::ControlModifier | Qt::MetaModifier));
        if (!types || box.isReadOnly() || Kept(box, typed) == typed) return false;
        if (refused_) refused_();
        return true;
    }

    // An input method's text goes to the box as the box keeps it, so that
    // no handler of the box ever sees more.
    bool InputMethod(QLineEdit& box, QObject& target, const QInputMethodEvent& event) const {
        const QString commit = event.commitString();
        if (box.isReadOnly() || Kept(box, commit) == commit) return false;
        const QString kept = Kept(box, commit);
        if (kept.isEmpty() && refused_) refused_();
        QInputMethodEvent keptEvent(event.preeditString(), event.attributes());
        keptEvent.setCommitString(kept, event.replacementStart(), event.replacementLength());
        QCoreApplication::sendEvent(&target, &keptEvent);
        return true;
    }

    // A middle click pastes the selection where the desktop keeps one.
    bool MiddleClickPaste(QLineEdit& box, const QMouseEvent& click) const {
        if (click.button() != Qt::MiddleButton || !QGuiApplication::clipboard()->supportsSelection()) return false;
        const QString text = QGuiApplication::clipboard()->text(QClipboard::Selection);
        if (!TakesAsKept(box, text)) return false;
        box.deselect();
        InsertKept(box, text, refused_);
        return true;
    }

    // A drop goes to the box again with the text it keeps in place of its
    // own, so that the box drops it where it would have dropped the text.
    bool Drop(QLineEdit& box, QDropEvent& drop) const {
        const QString text = drop.mimeData() ? drop.mimeData()->text() : QString();
        if (!TakesAsKept(box, text)) return false;
        const QString kept = Kept(box, text);
        if (kept.isEmpty()) {
            if (refused_) refused_();
            drop.ignore();
            return true;
        }
        QMimeData keptData;
        keptData.setText(kept);
        QDropEvent resent(drop.position(), drop.possibleActions(), &keptData, drop.buttons(), drop.modifiers());
        resent.setDropAction(drop.dropAction());
        SplitUndoSteps(box);
        QCoreApplication::sendEvent(&box, &resent);
        SplitUndoSteps(box);
        drop.setDropAction(resent.dropAction());
        drop.setAccepted(resent.isAccepted());
        return true;
    }

    // The Paste entry of a box's standard context menu (which newer Qt names).
    static bool IsPasteEntry(const QAction& entry) {
        return entry.objectName() == QLatin1String("edit-paste") ||
               entry.text().section(u'\t', 0, 0) == QLineEdit::tr("&Paste");
    }

    // The Paste entry of the box's context menu pastes as the paste keys do.
    void GuardPasteEntry(QMenu& menu, QLineEdit& box) const {
        for (QAction* entry : menu.actions()) {
            if (!IsPasteEntry(*entry) || !QObject::disconnect(entry, &QAction::triggered, &box, nullptr)) continue;
            entry->setObjectName(QStringLiteral("edit-paste"));
            QObject::connect(entry, &QAction::triggered, &box, [this, &box] {
                if (!PasteFrom(box, QClipboard::Clipboard)) box.paste();
            });
        }
    }

    // From the box's first showing on, whatever text it is given.
    void Hold(QLineEdit& box) {
        connect(&box, &QLineEdit::textChanged, this, &OneLineGuard::HoldSender, Qt::UniqueConnection);
        HoldToOneLine(box);
    }
    void HoldSender() {
        if (auto* box = qobject_cast<QLineEdit*>(sender())) HoldToOneLine(*box);
    }

    std::function<void()> refused_;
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

FieldRule KeepingEach(std::function<bool(QChar)> keeps) {
    return [keeps = std::move(keeps)](const QString& text) {
        QString kept;
        kept.reserve(text.size());
        for (const QChar c : text)
            if (keeps(c)) kept += c;
        return kept;
    };
}

FieldRule EveryCharacter() {
    return [](const QString& text) { return text; };
}

void KeepOnly(QLineEdit& box, FieldRule rule) {
    delete FieldOf(box);
    if (rule) new FieldRuleHolder(box, std::move(rule));
}

bool FeedsAField(const QLineEdit& box) { return FieldOf(box) != nullptr; }

void GuardOneLineBoxes(std::function<void()> refused) {
    static QPointer<OneLineGuard> guard;
    if (guard || !qApp) return;
    guard = new OneLineGuard(qApp, std::move(refused));
    qApp->installEventFilter(guard);
}

}  // namespace desktop
