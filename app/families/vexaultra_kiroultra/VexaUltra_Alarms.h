#pragma once

namespace fenlor {

class frmVexaAlarms;

// Fills the alarm settings window with the levels recorded in the session
// shown (VUCurrentSession), names its gases as the session does, and sizes
// the window to the sensors the session had. A level of 0 shows as disabled.
void VU_ReadAlarmSettings(frmVexaAlarms& form);

}  // namespace fenlor
