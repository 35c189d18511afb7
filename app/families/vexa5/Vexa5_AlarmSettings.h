#pragma once

namespace fenlor {

class frmVexaAlarms;

// Fills the alarm settings window with the levels the Vexa 5 session shown
// (V5CurrentSession) was logged under: each installed sensor's frame named
// by its gas, its levels in the session's own scaling, the window sized to
// the last of them. A level of 0 shows as disabled.
void V5_ReadAlarmSettings(frmVexaAlarms& form);

}  // namespace fenlor
