#pragma once

namespace fenlor {

// The session summary window is loaded.
inline bool SummaryWindowLoaded = false;

}  // namespace fenlor
