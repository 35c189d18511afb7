#pragma once

namespace fenlor {

// Puts the Vexa Lite (model 1) and Halvex 3 (model 3) into every registry of
// the shared windows: their operations in the search-results window, their
// ".vlt" and ".hx3" readers in the main window, and their session windows.
void RegisterVexaLiteHalvex();

}  // namespace fenlor
