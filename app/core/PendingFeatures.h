#pragma once

namespace fenlor {

class frmMain;

// Entries of the main window whose windows this version does not have yet:
// each tells the user so instead of doing nothing.
void StartAutoDownloadWait();
void ShowOptionsDialog();
void ShowComputerSetupDialog();
void ShowAboutBox();

// Shows the search-results window modeless, owned by the main window.
void ShowSearchResults(frmMain& owner);

}  // namespace fenlor
