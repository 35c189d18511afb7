#pragma once
#include <QString>

#include "core/Global.h"  // SummaryWindowOpen, the gas names

namespace fenlor {

// State of the data the session views show, shared by every family's fill
// and by the windows opened from the summary.

// The loaded sessions were saved, saved as or exported since the last download.
inline bool SessionDataSaved = true;
// The data came from or went to a data file (enables File > Save), and its path.
inline bool DataFileAvailable = false;
inline QString CurrentDataFilePath;
// The comment box was entered since the last save.
inline bool SessionCommentsModified = false;
// A family's session-list filler listed sessions.
inline bool SessionListFilled = false;
// 10: the alarm summary window shows a session alarm summary; 20: the peak-reset note.
inline int AlarmSummaryMode = 10;
// The graph arrays belong to the session shown.
inline bool GraphDataReady = false;

// The session shown: its channels, their display names, heading and times.
inline bool O2Installed = false;
inline bool LELInstalled = false;
inline bool HCInstalled = false;
inline bool TOX1Installed = false;
inline bool TOX2Installed = false;
inline bool TOX3Installed = false;
inline bool CO2Installed = false;
inline QString SessionCaption;
inline QString SessionStartedText;
inline QString SessionCompletedText;
// Point count of the session shown.
inline int SessionPointCount = 0;

}  // namespace fenlor
