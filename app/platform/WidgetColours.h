#pragma once
#include <QPalette>
#include <QString>

class QLabel;
class QWidget;

namespace fenlor {

// The colours the windows use, written &HBBGGRR.
namespace Bgr {
constexpr quint32 Black = 0;
constexpr quint32 Red = 255;
constexpr quint32 DarkRed = 0x80;
constexpr quint32 Green = 0x8000;
constexpr quint32 Blue = 0xFF0000;
constexpr quint32 Magenta = 0xFF00FF;
constexpr quint32 DarkBlue = 0x800000;
constexpr quint32 Grey = 0x808080;
constexpr quint32 LightGrey = 0xC0C0C0;
}  // namespace Bgr

// Gives a control a colour written &HBBGGRR for the given role.
void SetForeColour(QWidget* widget, QPalette::ColorRole role, quint32 bgr);

// A status line: shown or hidden, in a colour, with a text; pending events are
// pumped so the line repaints while a long operation runs.
void ShowStatusText(QLabel* label, bool visible, quint32 bgr, const QString& text);

}  // namespace fenlor
