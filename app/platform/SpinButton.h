#pragma once
#include <QWidget>

class QToolButton;

namespace fenlor {

// The spin-button control: two arrows and nothing else. Each arrow raises its
// own event, repeated while it is held down; the program keeps and steps the
// value it adjusts (a clock field, an interval, a concentration).
class SpinButton : public QWidget {
    Q_OBJECT
public:
    explicit SpinButton(QWidget* parent = nullptr);

    QToolButton* UpArrow() const { return up_; }
    QToolButton* DownArrow() const { return down_; }

signals:
    void SpinUp();
    void SpinDown();

private:
    QToolButton* up_ = nullptr;
    QToolButton* down_ = nullptr;
};

}  // namespace fenlor
