#pragma once
#include <QStringList>

class QComboBox;
class QLineEdit;
class QWidget;

namespace fenlor::test {

// What a shown window draws badly, one line a fault, each naming the window,
// the control (object name), the text and the sizes in pixels:
// - a text its control cannot show whole at the control's own font: labels,
//   buttons, check boxes and option buttons, frame titles, text boxes, lists,
//   spinners, tab captions, the headings and cells of grids, the titles and
//   axis labels of charts;
// - a text drawn over another: two sibling controls' texts that overlap, a
//   control over its frame's title or border lines, two texts of a chart.
// The window must be shown, so that its layout has placed the controls. Only
// what is shown counts: hidden controls, hidden or zero-width grid columns.
// A text box the user types free text into scrolls as he types and need not
// hold its text whole, unless `typed` asks for it: a window that opens with
// stored names and numbers in such boxes must show them whole.
enum class TypedText { MayScroll, ShownWhole };
QStringList TextsThatDoNotFit(const QWidget& window, TypedText typed = TypedText::MayScroll);

// Pixels a text box has for its text, which must leave one more for the
// cursor after it; pixels a list has for the item shown.
int TextRoom(const QLineEdit& box);
int TextRoom(const QComboBox& list);

}  // namespace fenlor::test
