#pragma once
#include <QDoubleSpinBox>
#include <optional>

namespace fenlor {

// The numeric spinner of the configuration dialog: a number with a fixed count
// of decimals and a unit text after it, or a text of its own for the value 0
// ("Disabled"). Its value is kept apart from its limits and its step:
// - a value the program sets is kept and shown as set, even outside the limits
//   or between two steps, so a value nobody edited goes back unchanged;
// - an arrow step lands on the next multiple of the step, stops at the limits
//   and never moves the value against its arrow;
// - a number the user types is taken only within the limits; anything else is
//   refused with a beep, the value held is shown again and the focus stays;
//   either way the box keeps its undo steps, so Undo brings back what was
//   typed.
// Leaving the control (or CommitEdit) first takes the typed text, then raises
// Validate, whose handler may cancel to keep the focus, then LostFocus.
class NumericSpinner : public QDoubleSpinBox {
    Q_OBJECT
public:
    explicit NumericSpinner(QWidget* parent = nullptr);

    double Value() const { return value_; }
    void SetValue(double value);
    double Min() const { return min_; }
    void SetMin(double min);
    double Max() const { return max_; }
    void SetMax(double max);
    int Decimals() const { return decimals_; }
    void SetDecimals(int decimals);
    double Increment() const { return increment_; }
    void SetIncrement(double increment);
    QString UnitText() const { return unitText_; }
    void SetUnitText(const QString& text);
    QString ZeroText() const { return zeroText_; }
    void SetZeroText(const QString& text);
    // The text shown.
    QString Text() const;

    // Everything a dialog fill sets at once: shown once, as the separate
    // setters would leave it.
    struct Setting {
        QString unitText;
        int decimals = 0;
        double increment = 1, min = 0, max = 100, value = 0;
    };
    void Set(const Setting& setting);

    // What leaving the control does. False when the typed text was refused or
    // the Validate handler cancelled.
    bool CommitEdit();

    void stepBy(int steps) override;

signals:
    void Validate(bool& cancel);
    void LostFocus();

protected:
    QValidator::State validate(QString& input, int& pos) const override;
    double valueFromText(const QString& text) const override;
    QString textFromValue(double value) const override;
    void fixup(QString& input) const override;
    StepEnabled stepEnabled() const override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The base class's value and range would bypass the value held here.
    using QDoubleSpinBox::setDecimals;
    using QDoubleSpinBox::setMaximum;
    using QDoubleSpinBox::setMinimum;
    using QDoubleSpinBox::setRange;
    using QDoubleSpinBox::setSingleStep;
    using QDoubleSpinBox::setValue;
    using QDoubleSpinBox::value;

    // The text for the value held, made by ShowValue (the base class asks for
    // it on every change, and a fill changes a spinner many times).
    const QString& DisplayText() const { return shownText_; }
    QString TextOfValue() const;
    void ShowValue();
    void AnswerTyping();
    // The number a text stands for; none when it is not a complete number
    // with at most the decimals shown.
    std::optional<double> Parse(const QString& text) const;
    // Takes the text the user typed; false (after a beep) when it is refused.
    bool TakeTypedText();
    double SteppedValue(int steps) const;
    bool HasRoom() const { return increment_ > 0 && min_ <= max_; }

    double value_ = 0;
    double min_ = 0;
    double max_ = 100;
    int decimals_ = 0;
    double increment_ = 1;
    QString unitText_;
    QString zeroText_;
    QString shownText_;
};

}  // namespace fenlor
