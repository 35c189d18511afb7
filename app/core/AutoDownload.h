#pragma once

namespace fenlor {

// The search-results window runs the serial port scan when it activates.
inline bool SearchRequested = false;

}  // namespace fenlor
