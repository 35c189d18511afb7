#pragma once

namespace fenlor {

class frmDownload;

// The Kiro Ultra's datalogger download: the header and the ring in 144-byte
// blocks, then the clock set from the PC, then the sessions split, computed
// and shown. Only a download that went through replaces the sessions and
// the header in memory. 1 done, -1 failed (reported, port closed).
int KU_DownloadDatalogger(frmDownload& window);

// Sets the instrument's clock from one reading of the PC's: true when the
// instrument answered the four time bytes.
bool KU_SetTime(frmDownload& window);

}  // namespace fenlor
