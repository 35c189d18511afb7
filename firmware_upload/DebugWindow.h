#pragma once
#include <QWidget>

class QPlainTextEdit;

namespace romsmith {

// The trace window: one line per message sent or received.
class TForm2 : public QWidget {
    Q_OBJECT
public:
    explicit TForm2(QWidget* parent = nullptr);
    QPlainTextEdit* Debug = nullptr;
};

}  // namespace romsmith
