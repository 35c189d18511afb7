#pragma once
#include <QStringList>
#include <QWidget>

class QPlainTextEdit;

namespace romsmith {

// The trace window: one line per message sent or received. While the window
// is hidden its lines wait and are laid out only when it is shown (an upload
// traces about a thousand lines of raw bytes).
class TForm2 : public QWidget {
    Q_OBJECT
public:
    explicit TForm2(QWidget* parent = nullptr);
    QPlainTextEdit* Debug = nullptr;

    void AddLine(const QString& line);
    void Clear();
    // Every line so far, the waiting ones included.
    QString Text();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Flush();
    QStringList waiting_;
};

}  // namespace romsmith
