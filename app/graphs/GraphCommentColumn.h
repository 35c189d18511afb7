#pragma once
#include <QWidget>
#include <vector>

#include "graphs/SessionChart.h"

namespace fenlor {

// The session comment of a window of graphs, shown once beside them at its
// right edge: turned to read downwards as a graph's right-hand title is,
// and on as many turned lines as its height needs, the first on the right,
// so that all of it shows. Blanks around the comment are no text: a blank
// one takes no room.
class GraphCommentColumn : public QWidget {
    Q_OBJECT
public:
    explicit GraphCommentColumn(QWidget* parent = nullptr);

    void setComment(const QString& comment);
    QString comment() const { return comment_; }

    // The width its lines take at `height`; 0 without a comment.
    int widthFor(int height) const;
    // Its lines as drawn, in its own pixels.
    std::vector<ChartText> texts() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QStringList lines(double height) const;

    QString comment_;
};

}  // namespace fenlor
