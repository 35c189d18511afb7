#pragma once
#include <QStringList>

class QWidget;

namespace fenlor::test {

// The texts of a window's shown labels, buttons, check boxes, option buttons,
// frames, text boxes and tabs that their control cannot show whole at its own
// font, each as "object name: text". The window must be shown, so that its
// layout has placed the controls.
QStringList TextsThatDoNotFit(const QWidget& window);

}  // namespace fenlor::test
