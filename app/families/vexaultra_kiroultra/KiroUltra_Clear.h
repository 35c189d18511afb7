#pragma once

namespace fenlor {

class frmDownload;

// Clears the datalogger of the docked Kiro Ultra after the user's Yes: the
// wake-up, the clear command (37), the input emptied and the port closed.
// The instrument never answers the command, so the status says it was sent,
// never that it was done.
void KU_ClearDatalogger(frmDownload& window);

}  // namespace fenlor
