#pragma once
#include <QString>

namespace fenlor {

// Tells the user that this version does not have `what` ("The options dialog").
void SayNotAvailable(const QString& what);

// Entries of the main window whose windows this version does not have yet:
// each tells the user so instead of doing nothing.
void ShowOptionsDialog();
void ShowAboutBox();

}  // namespace fenlor
