#pragma once
#include <QString>
#include <functional>

class QLineEdit;

namespace desktop {

// What a one-line box holds of a text put into it: the text with each line
// break and each tab or other control character made one blank.
QString OneLineText(const QString& text);

// What the field a box feeds keeps of a text brought into the box: the text
// itself, or less (characters left out, or only its start), as the rule the
// text meets on its way to a file or an instrument keeps it. Asked of what a
// key, a paste, a drop or an input method brings, after OneLineText; what it
// keeps must pass it unchanged.
using FieldRule = std::function<QString(const QString& text)>;

// The rule that keeps each character `keeps` holds and leaves out the others.
FieldRule KeepingEach(std::function<bool(QChar)> keeps);

// The rule of a field that keeps every character: a box tied to it says so.
FieldRule EveryCharacter();

// Ties the box to the rule of the field it feeds, so that the box shows only
// what the field keeps, character for character: a key the field cannot
// hold is refused with the refusal beep, and a paste, a drop or an input
// method's text puts in what the field keeps of it (nothing, with the beep,
// when it keeps none), as an undo step of its own. What the program puts in
// the box is shown as it is. Called again, it ties the box to a new rule;
// an empty rule ties it to none.
void KeepOnly(QLineEdit& box, FieldRule rule);

// Whether the box is tied to the rule of a field.
bool FeedsAField(const QLineEdit& box);

// Holds every one-line box of the program (a QLineEdit, an editable combo
// box's too) to OneLineText and to the rule of its field, whatever puts text
// into it: a paste by the keys or the context menu, a drop, an input method,
// the program. `refused` sounds the beep of a refused key. Installed once, at
// start-up.
void GuardOneLineBoxes(std::function<void()> refused = {});

}  // namespace desktop
