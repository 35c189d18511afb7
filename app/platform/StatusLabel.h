#pragma once
#include <QLabel>
#include <QStringList>

namespace fenlor {

// A status line that shows what fits of any text and never asks for more
// room than its lines: its size does not follow its text, so no command,
// reply or path it is given widens or heightens its window. The text wraps
// at word boundaries, and anywhere within a run too long for a line; the
// last line it has ends in "…" when more would follow, and the tool tip then
// shows the whole text. text() is always the whole text.
class StatusLabel : public QLabel {
    Q_OBJECT
public:
    explicit StatusLabel(QWidget* parent = nullptr, int lines = 1);

    // The lines drawn at the label's present size, and whether they hold
    // the whole text.
    struct Shown {
        QStringList lines;
        bool whole = true;
    };
    Shown ShownText() const;
    // The tool tip: the whole text (wrappable) when the label cuts it, else
    // the label's own tip.
    QString ToolTipText() const;
    int LineCount() const { return lines_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    QRect TextRoom() const;
    QString FlowingText() const;
    int lines_;
};

}  // namespace fenlor
