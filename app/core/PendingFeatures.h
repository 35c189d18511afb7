#pragma once
#include <QString>

namespace fenlor {

// Tells the user that `what` is not in this version of the program.
void NotAvailableInThisVersion(const QString& what);

// Entries of the main window whose windows this version does not have yet:
// each tells the user so instead of doing nothing.
void StartAutoDownloadWait();
void ShowOptionsDialog();
void ShowComputerSetupDialog();
void ShowAboutBox();

}  // namespace fenlor
