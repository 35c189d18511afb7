#pragma once
#include "views/TableExport.h"

namespace fenlor {

// The data table's export file of the session shown: the Dorrun and Sableon
// slots that are installed, or the Kiro sensor's maximum, minimum and average.
TableExportLayout DR_SB_TableExportLayout(int model);
TableExportLayout KP_KVL_KVR_TableExportLayout(int model);

}  // namespace fenlor
