#pragma once
// What a shown grid lets the user read without scrolling sideways: each
// heading and cell on one line within its column, and each column inside
// the grid's view.
#include <QStringList>

class QTableView;

namespace fenlor::test {

// The headings and cells of `grid` that do not fit their column on one
// line, one line a fault naming the grid, the place, the text and the
// pixels: the grid would wrap such a text onto a second line or cut it
// short. Texts are measured as the grid lays them out, in fractions of a
// pixel, in their own font (a bold cell in bold). Hidden rows and columns
// do not count.
QStringList TextsNotOnOneLine(const QTableView& grid);

// The shown columns of `grid` that stand wholly or partly outside its view,
// so that the user must scroll sideways to read them. The grid must be shown.
QStringList ColumnsOutOfView(const QTableView& grid);

}  // namespace fenlor::test
