#pragma once

namespace fenlor {

// Puts the Vexa 5 (model 5) into the registries of the shared windows: its
// download in the search-results window, its probe in the port scan, and its
// session list in the summary window.
void RegisterVexa5();

}  // namespace fenlor
