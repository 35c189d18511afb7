#include "config_editor/TypingLimit.h"

#include <QLineEdit>
#include <QValidator>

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
    }

    int Limit() const { return limit_; }
    void SetLimit(int limit) { limit_ = limit; }

    State validate(QString& input, int&) const override {
        if (!box_.isModified() || input.size() <= limit_ || OnlyTakenFrom(input, set_)) return Acceptable;
        return Invalid;
    }

private:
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
