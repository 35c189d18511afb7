#include "config_editor/TypingLimit.h"

#include <QLineEdit>
#include <QTimer>
#include <QValidator>
#include <algorithm>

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

// A line edit resets its "modified" flag whenever the program sets its text,
// and raises it with each edit of the user: only the user's edits are held to
// the limit, and only what the program last put in may run past it.
class TypingLimitValidator : public QValidator {
public:
    TypingLimitValidator(QLineEdit& box, int limit) : QValidator(&box), box_(box), limit_(limit), set_(box.text()) {
        connect(&box, &QLineEdit::textChanged, this, [this](const QString& text) {
            if (!box_.isModified()) set_ = text;
        });
        // The box tells of an edit it refuses while it still holds the text
        // the edit made, then undoes the edit whole (a validator that cut the
        // text itself would have the box forget its undo steps): what fits of
        // it goes in afterwards, as an edit of its own.
        connect(&box, &QLineEdit::inputRejected, this, [this] {
            QTimer::singleShot(0, this, [this, edited = box_.text()] { InsertWhatFits(edited); });
        });
    }

    int Limit() const { return limit_; }
    void SetLimit(int limit) { limit_ = limit; }

    State validate(QString& input, int&) const override {
        if (!box_.isModified() || input.size() <= limit_ || OnlyTakenFrom(input, set_)) return Acceptable;
        return Invalid;
    }

private:
    // Puts in what fits of a refused edit, which made `edited` of the box's
    // text as it stands again: the start of what the edit put in place of
    // the selection, as a desktop edit box takes a paste too long for it.
    // The room is what the limit leaves beside the text that stays; where
    // that text is a longer value of the program, there is none, and the
    // value stays whole.
    void InsertWhatFits(const QString& edited) {
        const QString text = box_.text();
        const qsizetype at = box_.hasSelectedText() ? box_.selectionStart() : box_.cursorPosition();
        const qsizetype kept = text.size() - box_.selectedText().size();
        const qsizetype inserted = edited.size() - kept;
        const qsizetype room = limit_ - kept;
        const bool sameEdit = inserted > 0 && QStringView(edited).left(at) == QStringView(text).left(at) &&
                              QStringView(edited).right(kept - at) == QStringView(text).right(kept - at);
        if (!sameEdit || room <= 0) return;
        QString fits = edited.mid(at, std::min(inserted, room));
        // Never half a character made of two code units.
        if (fits.back().isHighSurrogate()) fits.chop(1);
        if (!fits.isEmpty()) box_.insert(fits);
    }

    QLineEdit& box_;
    int limit_;
    QString set_;  // the text the program last put in
};

TypingLimitValidator* HeldLimit(const QLineEdit& box) {
    return dynamic_cast<TypingLimitValidator*>(const_cast<QValidator*>(box.validator()));
}

}  // namespace

void LimitTyping(QLineEdit& box, int limit) {
    if (TypingLimitValidator* held = HeldLimit(box)) {
        held->SetLimit(limit);
        return;
    }
    box.setMaxLength(UncutLength);
    box.setValidator(new TypingLimitValidator(box, limit));
}

int TypingLimitOf(const QLineEdit& box) {
    const TypingLimitValidator* held = HeldLimit(box);
    return held ? held->Limit() : box.maxLength();
}

}  // namespace fenlor
