#pragma once
#include <QtGlobal>

namespace fenlor {

// Every download, configuration read and file open takes the next number, so
// that an interrupted download can tell whether anything came between it and
// its retry (only the same attempt may be resumed).
inline quint64 DataOperationNumber = 0;

}  // namespace fenlor
