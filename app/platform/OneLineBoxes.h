#pragma once
#include <QString>

namespace fenlor {

// What a one-line box holds of a text put into it: the text with each line
// break and each tab or other control character made one blank.
QString OneLineText(const QString& text);

// Holds every one-line box of the program (a QLineEdit, an editable combo
// box's too) to OneLineText, whatever puts text into it: a paste by the keys
// or the context menu, a drop, the program. Installed once, at start-up.
void GuardOneLineBoxes();

}  // namespace fenlor
