#pragma once
#include <QString>

#include "families/vexalite_halvex/VexaLite_HVX3.h"

namespace fenlor {

// The session list and summary of the Vexa Lite and Halvex 3: fills the
// session summary window from HVX3VLSessions after a download or a file open.

// A session list has been built; the show routines open the summary only then.
inline bool SessionListReady = false;
// Session-level alarm letters of the session shown.
inline QString SessionAlarmSymbols;

// "Vexa Lite" selects model 1, any other name model 3: lists the sessions in
// the summary window, selects the first and fills the window with it.
void HVX3_VL_LoadSessionList(const QString& modelName);
// The hand-over at the end of a successful datalogger download: list the
// sessions and show the summary window modally.
void VL_ShowDownloadedSessions();
void HVX3_ShowDownloadedSessions();
// Fills the window with session CurrentSessionIndex.
void HVX3_VL_InitSessionSummaryForm(int model);
// True when the fill ran to its end.
bool HVX3_VL_FillSessionSummaryForm(int model, const HVX3VLSessionHeader& header);

}  // namespace fenlor
