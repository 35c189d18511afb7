#pragma once

namespace fenlor {

struct V5SessionHeader;

// The Vexa 5's part in the session summary window.

// Fills the session list from V5Sessions, one line a session ("*" in front
// when the session reached an alarm level), and selects the first.
void V5_LoadSessionList();

// Fills the window with session `index`: number, times, serial, user,
// location, points, duration, interval, temperatures, firmware and comment.
// The sensor rows are not shown by this version.
void V5_InitSessionSummaryForm(const V5SessionHeader& header, int index);

// Lists the downloaded sessions, shows session 1 and the window (modally).
void V5_ShowDownloadedSessions();

}  // namespace fenlor
