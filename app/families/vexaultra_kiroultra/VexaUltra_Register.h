#pragma once

namespace fenlor {

// Plugs the Vexa Ultra into the shared windows: its search-results
// operations, its port-scan probe and its session summary.
void RegisterVexaUltra();

}  // namespace fenlor
