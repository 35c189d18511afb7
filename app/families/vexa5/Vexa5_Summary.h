#pragma once

namespace fenlor {

struct V5SessionHeader;

// The Vexa 5's part in the session summary window.

// Fills the session list from V5Sessions, one line a session ("*" in front
// when the session reached an alarm level), and selects the first.
void V5_LoadSessionList();

// Fills the window with session `index`: identity, times, temperatures,
// comment, the rows of its installed sensors and its alarm colours. Sets
// V5CurrentSession, V5SessionTOX3Slot, V5SessionAlarmSymbols and the gas names the
// other session views read. Tells when the session was overwritten by newer
// recordings (no box in an unattended run).
void V5_InitSessionSummaryForm(const V5SessionHeader& header, int index);

// Lists the downloaded sessions, shows session 1 and the window (modally).
void V5_ShowDownloadedSessions();

}  // namespace fenlor
