#include "platform/NumericSpinner.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTimer>
#include <algorithm>
#include <cmath>

#include "platform/Beep.h"
#include "platform/Format.h"
#include "platform/TypingRules.h"

namespace fenlor {

namespace {

// The base class only carries the text; its own range must never bind.
constexpr double BaseLimit = 1e15;

// A number as typed into a dialog: an optional sign, digits, and an optional
// "." with digits; while typing, any leading part of one.
const QRegularExpression& CompleteNumber() {
    static const QRegularExpression pattern(QStringLiteral(R"(^[+-]?\d+(\.\d+)?$)"));
    return pattern;
}
const QRegularExpression& PartialNumber() {
    static const QRegularExpression pattern(QStringLiteral(R"(^[+-]?\d*(\.\d*)?$)"));
    return pattern;
}

QString DecimalsPattern(int decimals) {
    return decimals > 0 ? QStringLiteral("0.") + QString(decimals, QChar('0')) : QStringLiteral("0");
}

// Drops the floating-point dust a step leaves behind (0.30000000000000004).
double Tidy(double value) {
    if (std::fabs(value) > 1e6) return value;
    return std::round(value * 1e9) / 1e9;
}

// A typed text split into its number and what follows it (a unit, perhaps cut).
struct TypedParts {
    QString number;
    QString rest;
};

TypedParts SplitTyped(const QString& text) {
    const QString trimmed = text.trimmed();
    qsizetype end = 0;
    while (end < trimmed.size() && QStringLiteral("+-.0123456789").contains(trimmed[end])) ++end;
    return {trimmed.left(end), trimmed.mid(end).trimmed()};
}

qsizetype DecimalsOf(const QString& number) {
    const qsizetype point = number.indexOf('.');
    return point < 0 ? 0 : number.size() - point - 1;
}

}  // namespace

NumericSpinner::NumericSpinner(QWidget* parent) : QDoubleSpinBox(parent) {
    // The base class asks for the text while it is being set up, before the
    // first ShowValue.
    shownText_ = TextOfValue();
    QDoubleSpinBox::setDecimals(9);
    QDoubleSpinBox::setRange(-BaseLimit, BaseLimit);
    setKeyboardTracking(false);
    setAccelerated(true);
    ShowValue();
}

void NumericSpinner::SetValue(double value) {
    value_ = value;
    ShowValue();
}

void NumericSpinner::SetMin(double min) {
    min_ = min;
    ShowValue();
}

void NumericSpinner::SetMax(double max) {
    max_ = max;
    ShowValue();
}

void NumericSpinner::SetDecimals(int decimals) {
    decimals_ = std::clamp(decimals, 0, 6);
    ShowValue();
}

void NumericSpinner::SetIncrement(double increment) { increment_ = increment; }

void NumericSpinner::SetUnitText(const QString& text) {
    unitText_ = text;
    ShowValue();
}

void NumericSpinner::SetZeroText(const QString& text) {
    zeroText_ = text;
    ShowValue();
}

void NumericSpinner::Set(const Setting& setting) {
    unitText_ = setting.unitText;
    decimals_ = std::clamp(setting.decimals, 0, 6);
    increment_ = setting.increment;
    max_ = setting.max;
    min_ = setting.min;
    value_ = setting.value;
    ShowValue();
}

QString NumericSpinner::Text() const { return lineEdit()->text(); }

QString NumericSpinner::TextOfValue() const {
    if (value_ == 0 && !zeroText_.isEmpty()) return zeroText_;
    return Format(value_, DecimalsPattern(decimals_)) + unitText_;
}

void NumericSpinner::ShowValue() {
    shownText_ = TextOfValue();
    QDoubleSpinBox::setValue(std::clamp(value_, -BaseLimit, BaseLimit));
    if (lineEdit()->text() != DisplayText()) lineEdit()->setText(DisplayText());
    update();
}

std::optional<double> NumericSpinner::Parse(const QString& text) const {
    if (!zeroText_.isEmpty() && text.trimmed() == zeroText_.trimmed()) return 0.0;
    const TypedParts parts = SplitTyped(text);
    if (!parts.rest.isEmpty() && !unitText_.trimmed().startsWith(parts.rest)) return std::nullopt;
    if (!CompleteNumber().match(parts.number).hasMatch() || DecimalsOf(parts.number) > decimals_)
        return std::nullopt;
    return parts.number.toDouble();
}

// The value held shown in answer to what the user typed: by an edit, before
// the base class would set the text (which makes the box forget its undo
// steps), so that Undo brings back what was typed.
void NumericSpinner::AnswerTyping() {
    shownText_ = TextOfValue();
    ShowByEdit(*lineEdit(), DisplayText());
    ShowValue();
}

bool NumericSpinner::TakeTypedText() {
    if (lineEdit()->text() == DisplayText()) return true;
    const std::optional<double> typed = Parse(lineEdit()->text());
    if (!typed || *typed < min_ || *typed > max_) {
        Beep();
        AnswerTyping();
        selectAll();
        return false;
    }
    value_ = *typed;
    AnswerTyping();
    return true;
}

bool NumericSpinner::CommitEdit() {
    if (!TakeTypedText()) return false;
    bool cancel = false;
    emit Validate(cancel);
    if (cancel) return false;
    emit LostFocus();
    return true;
}

double NumericSpinner::SteppedValue(int steps) const {
    if (!HasRoom() || (steps > 0 && value_ >= max_) || (steps < 0 && value_ <= min_)) return value_;
    // From a value between two steps the first step goes to the neighbour.
    constexpr double Tolerance = 1e-9;
    const double position = value_ / increment_;
    const double target = steps > 0 ? std::floor(position + Tolerance) + steps : std::ceil(position - Tolerance) + steps;
    return std::clamp(Tidy(target * increment_), min_, max_);
}

void NumericSpinner::stepBy(int steps) {
    if (steps == 0 || !TakeTypedText()) return;
    value_ = SteppedValue(steps);
    ShowValue();
}

QAbstractSpinBox::StepEnabled NumericSpinner::stepEnabled() const {
    if (isReadOnly() || !HasRoom()) return StepNone;
    StepEnabled enabled = StepNone;
    if (value_ < max_) enabled |= StepUpEnabled;
    if (value_ > min_) enabled |= StepDownEnabled;
    return enabled;
}

QValidator::State NumericSpinner::validate(QString& input, int&) const {
    const QString trimmed = input.trimmed();
    if (!zeroText_.isEmpty() && !trimmed.isEmpty() && zeroText_.trimmed().startsWith(trimmed))
        return trimmed == zeroText_.trimmed() ? QValidator::Acceptable : QValidator::Intermediate;
    const TypedParts parts = SplitTyped(input);
    if (!parts.rest.isEmpty() && !unitText_.trimmed().startsWith(parts.rest)) return QValidator::Invalid;
    if (!PartialNumber().match(parts.number).hasMatch() || DecimalsOf(parts.number) > decimals_)
        return QValidator::Invalid;
    const std::optional<double> typed = Parse(input);
    if (!typed || *typed < min_ || *typed > max_) return QValidator::Intermediate;
    return QValidator::Acceptable;
}

double NumericSpinner::valueFromText(const QString& text) const { return Parse(text).value_or(value_); }

// The line edit always shows the value held, whatever the base class passes.
QString NumericSpinner::textFromValue(double) const { return DisplayText(); }

void NumericSpinner::fixup(QString&) const {}

void NumericSpinner::focusOutEvent(QFocusEvent* event) {
    // Another window taking the focus (a message box, another program) is not
    // leaving the control.
    const bool leaving = event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason;
    if (leaving && !CommitEdit())
        QTimer::singleShot(0, this, [this] {
            setFocus();
            selectAll();
        });
    QDoubleSpinBox::focusOutEvent(event);
}

void NumericSpinner::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        TakeTypedText();
        selectAll();
        return;
    }
    QDoubleSpinBox::keyPressEvent(event);
}

}  // namespace fenlor
