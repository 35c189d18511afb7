#pragma once

namespace fenlor {

// An infrared datalogger download reached its session stage.
inline bool DataloggerDownloadFlag = false;

}  // namespace fenlor
