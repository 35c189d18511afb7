/*
 * Sets a control's colour from a &HBBGGRR value, and updates a status line so it shows at once.
 */
#include "platform/WidgetColours.h"

#include <QCoreApplication>
#include <QLabel>

#include "platform/Format.h"

namespace fenlor {

void SetForeColour(QWidget* widget, QPalette::ColorRole role, quint32 bgr) {
    QPalette palette = widget->palette();
    palette.setColor(role, BgrToColor(bgr));
    widget->setPalette(palette);
}

void ShowStatusText(QLabel* label, bool visible, quint32 bgr, const QString& text) {
    label->setVisible(visible);
    SetForeColour(label, QPalette::WindowText, bgr);
    label->setText(text);
    // Runs pending events so that the new visibility, colour and text paint before the caller goes
    // on.
    QCoreApplication::processEvents();
}

}  // namespace fenlor
