#pragma once

namespace fenlor {

// Writes the alarms of the Vexa 5 session shown (V5CurrentSession and its
// letters V5SessionAlarmSymbols), sensor by sensor in coloured blocks, into
// the session alarm summary window; the caller shows the window.
void V5_ShowSessionAlarmSummary();

}  // namespace fenlor
