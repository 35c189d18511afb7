/*
 * Draws a round lamp in one of two colours. SetLit and SetColours store the state and schedule a
 * repaint, and paintEvent draws from that state.
 */
#include "platform/LedWidget.h"

#include <QPainter>

namespace romsmith {

LedWidget::LedWidget(QWidget* parent) : QWidget(parent) {}

void LedWidget::SetLit(bool lit) {
    // An unchanged state skips the repaint.
    if (lit_ == lit) return;
    lit_ = lit;
    update();
}

void LedWidget::SetColours(const QColor& on, const QColor& off) {
    on_ = on;
    off_ = off;
    update();
}

void LedWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The unlit colour is darkened so the lamp reads as off; both states get a lighter highlight
    // toward the upper left.
    const QColor colour = lit_ ? on_ : off_.darker(180);
    QRadialGradient glow(QPointF(width() * 0.35, height() * 0.35), width() * 0.7);
    glow.setColorAt(0, colour.lighter(160));
    glow.setColorAt(1, colour);
    painter.setBrush(glow);
    painter.setPen(QPen(Qt::darkGray, 1));
    painter.drawEllipse(rect().adjusted(1, 1, -1, -1));
}

}  // namespace romsmith
