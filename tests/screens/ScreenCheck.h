#pragma once
// What the screen tests do with each window they show: save its picture for
// a reviewer (FENLOR_SCREENS_DIR names the folder, default "screens" in the
// working folder) and check that each of its texts shows whole, over no other.
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace fenlor::test {

// Saves the picture of `window` as `name`.png.
void SaveScreen(QWidget& window, const QString& name);

// Saves `window` as `name`.png and fails the test for each text that does
// not fit and for each box the user can type into that is tied to no
// field's rule, naming `name`.
void CheckScreen(QWidget& window, const QString& name);

// Shows a family's session windows as a user opens them from the summary
// window: the summary, its alarm summary, alarm settings, data table (first
// and last page) and its alarm legend, graphs and event list (also widened),
// each checked by
// CheckScreen under "`family` window-name". `showSummary` shows the summary
// window of the session loaded; returns the windows checked, in order.
QStringList WalkSessionWindows(const QString& family, const std::function<void()>& showSummary);

}  // namespace fenlor::test
