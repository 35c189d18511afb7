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

// One line of the session list: " 01  start  stop", "*" at the end when the
// session has alarms.
QString HVX3_VL_SessionListLine(int model, int sessionNumber, const HVX3VLSessionHeader& header);

// Stores the summary window's comment (printable, 80 characters) into the
// session shown and its working copy.
void HVX3_VL_StoreSessionComment(const QString& comment);

// The texts the summary shows for a session's values (its printed summary
// prints the same): a packed stamp as the general date ("N/A" when it holds
// no date), O2 in % by volume, the combustible channel in %LEL (methane in %
// by volume), a TOX gas in ppm by its sensor's resolution.
QString HVX3_VL_StampText(const PackedTimestamp& stamp, bool withTime);
QString HVX3_VL_O2Text(qint32 value);
QString HVX3_VL_CombustibleText(qint32 value, bool methane);
QString HVX3_VL_ToxText(qint32 value, const QString& gasName, const QString& ownSerial);

// A gas name as stored in a header, up to its NUL and trimmed.
QString HVX3_VL_GasName(const QString& stored);
// The gas-name globals of the session shown, from its header.
void HVX3_VL_SetGasNames(const HVX3VLSessionHeader& header);

// The text with a trailing "X" replaced by one blank (a hundredths sensor's
// serial shown without its mark).
QString BlankTrailingX(const QString& text);

// The TOX3 channel of the session shown is the second gas of the TOX1 sensor
// (else of the TOX2 sensor).
bool HVX3_IsSessionTOX3OnTOX1Sensor();

// The session shown carries peak-reset information: Vexa Lite sessions that
// say so from flash 1.31 on; never the Halvex 3.
bool HVX3_VL_IsPeakResetInfoAvailable(int model);

}  // namespace fenlor
