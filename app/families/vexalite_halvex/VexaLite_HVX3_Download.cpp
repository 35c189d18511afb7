#include "link/frmDownload.h"

namespace fenlor {

// Placeholders until the operations land.
void frmDownload::VL_DataloggerDownload() {}
void frmDownload::HVX3_DataloggerDownload() {}
void frmDownload::HVX3_VL_SetTime(int& model) { model = model == 1 ? 1 : 3; }

}  // namespace fenlor
