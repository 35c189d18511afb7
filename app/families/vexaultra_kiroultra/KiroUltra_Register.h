#pragma once

namespace fenlor {

// Plugs the Kiro Ultra (and Ozvi Ultra) into the search-results window, the
// port scan and the session windows.
void RegisterKiroUltra();

}  // namespace fenlor
