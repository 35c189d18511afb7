#pragma once
#include <QPalette>
#include <QString>

class QLabel;
class QWidget;

namespace fenlor {

// Gives a control a colour written &HBBGGRR for the given role.
void SetForeColour(QWidget* widget, QPalette::ColorRole role, quint32 bgr);

// A status line: shown or hidden, in a colour, with a text; pending events are
// pumped so the line repaints while a long operation runs.
void ShowStatusText(QLabel* label, bool visible, quint32 bgr, const QString& text);

}  // namespace fenlor
