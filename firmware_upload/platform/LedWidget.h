#pragma once
#include <QColor>
#include <QWidget>

namespace romsmith {

// A round indicator lamp: lit in its on colour, dark in its off colour.
class LedWidget : public QWidget {
    Q_OBJECT
public:
    explicit LedWidget(QWidget* parent = nullptr);

    bool Lit() const { return lit_; }
    void SetLit(bool lit);
    void SetColours(const QColor& on, const QColor& off);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    bool lit_ = false;
    QColor on_ = Qt::red;
    QColor off_ = Qt::green;
};

}  // namespace romsmith
