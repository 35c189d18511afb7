#pragma once

namespace fenlor {

// Wires the program together at start-up, once, before any window opens:
// the search-results window's hooks for the layers below it, then every
// family's registration.
void PlugInFamilies();

}  // namespace fenlor
