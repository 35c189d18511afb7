#pragma once

namespace fenlor {

// Entries of the main window whose windows this version does not have yet:
// each tells the user so instead of doing nothing.
void StartAutoDownloadWait();
void ShowOptionsDialog();
void ShowComputerSetupDialog();
void ShowAboutBox();

}  // namespace fenlor
