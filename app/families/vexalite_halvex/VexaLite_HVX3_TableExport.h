#pragma once
#include "views/TableExport.h"

namespace fenlor {

// The table export of the Vexa Lite (model 1) and Halvex 3 (model 3) session
// shown: the pump, the installed sensors' columns (HC, TOX3 and CO2 on the
// Halvex 3 only), temperatures and battery; points from index 1.
TableExportLayout HVX3_VL_TableExportLayout(int model);

}  // namespace fenlor
