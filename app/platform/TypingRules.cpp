#include "platform/TypingRules.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QTimer>
#include <QValidator>
#include <algorithm>
#include <utility>

namespace fenlor {

namespace {

// A line edit's own maximum length, which cuts nothing the instruments keep.
constexpr int UncutLength = 32767;

// True when `shorter` is `text` with nothing but characters taken out.
bool OnlyTakenFrom(const QString& shorter, const QString& text) {
    qsizetype at = 0;
    for (const QChar c : shorter) {
        at = text.indexOf(c, at);
        if (at < 0) return false;
        ++at;
    }
    return true;
}

QString Capitals(QString text) {
    for (QChar& c : text) c = c.toUpper();
    return text;
}

qsizetype CommonStart(QStringView a, QStringView b) {
    return std::mismatch(a.begin(), a.end(), b.begin(), b.end()).first - a.begin();
}

qsizetype CommonEnd(QStringView a, QStringView b) {
    return std::mismatch(a.rbegin(), a.rend(), b.rbegin(), b.rend()).first - a.rbegin();
}

// Makes the box show `text` by one edit, which replaces the part of its text
// between what the two share at the start and at the end, keeping at most
// `start` characters before that part and `end` after it.
void ReplaceBetween(QLineEdit& box, const QString& text, qsizetype start, qsizetype end) {
    const QString shown = box.text();
    const qsizetype before = std::min(start, CommonStart(shown, text));
    const qsizetype after = std::min(end, CommonEnd(QStringView(shown).mid(before), QStringView(text).mid(before)));
    box.setSelection(int(before), int(shown.size() - before - after));
    box.insert(text.mid(before, text.size() - before - after));
}

// What the user does next, to the box or elsewhere: the rules answer an edit
// before it.
bool GoesOn(QEvent::Type type) {
    switch (type) {
        case QEvent::KeyPress:
        case QEvent::ShortcutOverride:
        case QEvent::InputMethod:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::DragEnter:
        case QEvent::Drop:
        case QEvent::ContextMenu:
        case QEvent::FocusIn:
        case QEvent::FocusOut:
        case QEvent::Hide:
        case QEvent::Close: return true;
        default: return false;
    }
}

// A line edit resets its "modified" flag whenever the program sets its text,
// and raises it with each edit of the user: only the user's edits are held to
// the rules, and only what the program last put in may break them.
class TypingRulesValidator : public QValidator {
public:
    explicit TypingRulesValidator(QLineEdit& box) : QValidator(&box), box_(box), set_(box.text()) {
        connect(&box, &QLineEdit::textChanged, this, [this](const QString& text) {
            if (!box_.isModified()) set_ = text;
        });
        connect(&box, &QLineEdit::inputRejected, this, [this] { HoldRefusedEdit(); });
    }

    int Limit() const { return limit_; }
    void SetLimit(int limit) { limit_ = limit; }
    void SetCapitals() { capitals_ = true; }
    void SetCheck(TypingCheck check) { check_ = std::move(check); }

    State validate(QString& input, int&) const override {
        return answering_ || !box_.isModified() || Keeps(input) ? Acceptable : Invalid;
    }

    // Shows `text` by an edit that the rules let through as it is.
    void Answer(const QString& text, qsizetype start, qsizetype end) {
        const QScopedValueRollback<bool> answering(answering_, true);
        ReplaceBetween(box_, text, start, end);
    }

private:
    QString Shaped(const QString& text) const { return capitals_ ? Capitals(text) : text; }

    bool Fits(const QString& text) const {
        return limit_ <= 0 || text.size() <= limit_ || OnlyTakenFrom(text, Shaped(set_));
    }

    bool Keeps(const QString& text) const {
        return Shaped(text) == text && Fits(text) && (!check_.keep || check_.keep(text) == text);
    }

    // The box tells of an edit it refuses while it still holds the text the
    // edit made, then undoes the edit whole; nothing may edit it until it is
    // done. The rules answer the edit before the user goes on (an event filter
    // of the application's comes before every other), or else when the event
    // loop next runs.
    void HoldRefusedEdit() {
        refused_ = box_.text();
        if (QCoreApplication* application = QCoreApplication::instance()) application->installEventFilter(this);
        QTimer::singleShot(0, this, [this] { TakeRefusedEdit(); });
    }

    bool eventFilter(QObject*, QEvent* event) override {
        if (GoesOn(event->type())) TakeRefusedEdit();
        return false;
    }

    // Puts in what the rules make of a refused edit, which made `edited` of
    // the box's text as it stands again, its selection and cursor as they
    // were before the edit. An edit the box did not undo (an undo or a redo)
    // stays as it is.
    void TakeRefusedEdit() {
        if (QCoreApplication* application = QCoreApplication::instance()) application->removeEventFilter(this);
        if (!refused_) return;
        const QString edited = *std::exchange(refused_, std::nullopt);
        const QString shown = box_.text();
        if (edited == shown) return;
        const qsizetype from = box_.hasSelectedText() ? box_.selectionStart() : box_.cursorPosition();
        const qsizetype to = from + box_.selectedText().size();
        std::optional<QString> kept = WithinLimit(Shaped(edited), Shaped(shown), from, to);
        if (kept && check_.keep) {
            const std::optional<QString> checked = check_.keep(*kept);
            if (checked != kept && check_.warn) check_.warn(*kept);
            kept = checked;
        }
        if (kept && *kept != shown) Answer(*kept, from, shown.size() - to);
    }

    // What the limit leaves of an edit that made `edited` of `shown` by
    // replacing its part from `from` to `to`: all of it when it fits, else
    // the start of what it put in, as much as the limit leaves room for beside
    // the text that stays, as a desktop edit box takes a paste too long for
    // it. Where that text is a longer value of the program there is no room,
    // and the edit is dropped.
    std::optional<QString> WithinLimit(const QString& edited, const QString& shown, qsizetype from,
                                       qsizetype to) const {
        if (Fits(edited)) return edited;
        const qsizetype kept = shown.size() - (to - from);
        const qsizetype inserted = edited.size() - kept;
        const qsizetype room = limit_ - kept;
        const bool sameEdit = inserted > 0 && QStringView(edited).left(from) == QStringView(shown).left(from) &&
                              QStringView(edited).right(kept - from) == QStringView(shown).right(kept - from);
        if (!sameEdit || room <= 0) return std::nullopt;
        QString fits = edited.mid(from, std::min(inserted, room));
        // Never half a character made of two code units.
        if (fits.back().isHighSurrogate()) fits.chop(1);
        if (fits.isEmpty()) return std::nullopt;
        return shown.left(from) + fits + shown.mid(to);
    }

    QLineEdit& box_;
    int limit_ = 0;  // none
    bool capitals_ = false;
    TypingCheck check_;
    QString set_;                     // the text the program last put in
    std::optional<QString> refused_;  // the text of an edit the box refused, not yet answered
    bool answering_ = false;
};

TypingRulesValidator* HeldRules(const QLineEdit& box) {
    return dynamic_cast<TypingRulesValidator*>(const_cast<QValidator*>(box.validator()));
}

TypingRulesValidator& RulesOf(QLineEdit& box) {
    if (TypingRulesValidator* held = HeldRules(box)) return *held;
    box.setMaxLength(UncutLength);
    auto* rules = new TypingRulesValidator(box);
    box.setValidator(rules);
    return *rules;
}

}  // namespace

void LimitTyping(QLineEdit& box, int limit) { RulesOf(box).SetLimit(limit); }

int TypingLimitOf(const QLineEdit& box) {
    const TypingRulesValidator* held = HeldRules(box);
    return held && held->Limit() > 0 ? held->Limit() : box.maxLength();
}

void CapitaliseTyping(QLineEdit& box) { RulesOf(box).SetCapitals(); }

void CheckTyping(QLineEdit& box, TypingCheck check) { RulesOf(box).SetCheck(std::move(check)); }

void ShowByEdit(QLineEdit& box, const QString& text) {
    if (box.text() == text) return;
    const qsizetype anywhere = box.text().size();
    if (TypingRulesValidator* rules = HeldRules(box))
        rules->Answer(text, anywhere, anywhere);
    else
        ReplaceBetween(box, text, anywhere, anywhere);
    // A box whose own validator or maximum length refuses the edit shows the
    // value as the program's.
    if (box.text() != text) box.setText(text);
}

}  // namespace fenlor
