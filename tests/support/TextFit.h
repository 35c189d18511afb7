#pragma once
#include <QStringList>

#include "platform/Dialogs.h"

class QComboBox;
class QLineEdit;
class QWidget;

namespace fenlor::test {

// What a shown window draws badly, one line a fault, each naming the window,
// the control (object name), the text and the sizes in pixels:
// - a text its control cannot show whole at the control's own font: labels
//   (a wrapping label's longest word included, words ending at blanks and
//   at the break opportunities a long run was given; a status line's
//   lines as it shows them, with the whole text in its tool tip when they
//   cut it), buttons, check boxes and option buttons, frame titles, text
//   boxes, spinners, tab captions, the items of lists and of the lists
//   boxes drop down (against the list's width), the headings and cells of
//   grids (every line of a cell in its column's width and its row's
//   height: a cell that wraps or elides is cut), the titles and axis labels
//   of charts;
// - a control that runs past the edge of a panel that holds it, or of the
//   window: the panel cuts it;
// - a text drawn over another, whichever panels hold the two (compared in
//   the window's pixels): two controls' texts that overlap, a control over
//   the title or border lines of a frame it lies in, two texts of a chart.
// The window must be shown, so that its layout has placed the controls. Only
// what is shown counts: hidden controls, hidden or zero-width grid columns;
// what lies in a scrolling area's viewport may run past it.
// A text box the user types free text into (or a list box he types into)
// scrolls as he types and need not hold its text whole, unless `typed` asks
// for it: a window that opens with stored names and numbers in such boxes
// must show them whole.
enum class TypedText { MayScroll, ShownWhole };
QStringList TextsThatDoNotFit(const QWidget& window, TypedText typed = TypedText::MayScroll);

// Pixels a text box has for its text, which must leave one more for the
// cursor after it; pixels a list has for the item shown.
int TextRoom(const QLineEdit& box);
int TextRoom(const QComboBox& list);

// The shown window's buttons that do not lie whole on the free area of its
// screen, one line each.
QStringList ButtonsOffScreen(const QWidget& window);

// What MsgBox shows for the call when no responder answers it, drawn badly:
// the check above over the box, its buttons off the screen, and a box wider
// or higher than the screen.
QStringList MessageBoxFaults(const MsgBoxCall& call);

}  // namespace fenlor::test
