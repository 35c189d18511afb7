#pragma once

namespace fenlor {

// Fills the shared windows' registries for the Dorrun and Sableon (download,
// set time, session windows) and Set Time for the Kiro models.
void RegisterDorrunSableonKiro();

}  // namespace fenlor
