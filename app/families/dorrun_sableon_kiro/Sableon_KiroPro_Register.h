#pragma once

namespace fenlor {

// Fills the shared windows' registries for the Dorrun and Sableon (download,
// set time, session windows, event list) and for the KiroPro, KiroLtd and
// KiroVision (download, set time, session windows, event list).
void RegisterDorrunSableonKiro();

}  // namespace fenlor
