#pragma once
#include <QString>

namespace fenlor {

struct KUSession;
class frmVexaAlarms;

// The Kiro Ultra's part in the session windows: the session list, the
// summary of one session (its one sensor row) and the alarm settings of the
// header the sessions came with.

// " 2024 Jan 05 13:04:05" of a session time stamp (KUHeader's time base).
QString KU_SessionTimeText(double stamp);
// The sensor's gas in KUHeader's gas list ("" past its end).
QString KU_SessionGasName();
// The instrument ID as the summary shows and prints it: its Windows-1252
// bytes, after a blank.
QString KU_InstrumentIDText();

// The one sensor row of a session as the summary window shows it and its
// printed summary prints it, in tenths with KUHeader's decimal-point option
// (the average with the session's own decimal flag), alarmed values marked
// " *", " N/A" for a value not computed, calibration dates without their
// times. The O2 model logs no STEL, TWA or average and has no span: empty.
struct KUSensorTexts {
    QString Name, Peak, Stel, Twa, Average, LastZero, LastSpan;
};
KUSensorTexts KU_SensorTexts(const KUSession& session);

// Fills the session list from KUSessions, newest first, "*" in front of a
// session that alarmed.
void KU_LoadSessionList();

// Fills the summary window with session `session` (CurrentSessionIndex
// counts from 0).
void KU_InitSessionSummaryForm(const KUSession& session);

// Lists the sessions in memory, shows the newest and the window (modally).
void KU_ShowDownloadedSessions();

// Fills the alarm settings window from KUHeader.
void KU_ReadAlarmSettings(frmVexaAlarms& form);

}  // namespace fenlor
