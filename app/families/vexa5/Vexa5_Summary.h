#pragma once
#include <QString>

#include "link/Instrument_IO_Codec.h"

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

// The texts the summary shows, which the printed summary repeats.
// A stored user or location as typed, up to the first NUL.
QString V5_StoredText(const QByteArray& stored);
// A sensor serial: up to the first NUL, at most 6 characters.
QString V5_SerialText(const QByteArray& stored);
// A trailing "X" (the dual-sensor mark) made a blank.
QString V5_BlankTrailingX(const QString& text);
// A calibration date (date only), "N/A" when the stamp holds none.
QString V5_SessionCalDateText(const PackedTimestamp& stamp);
// Degrees F with their Celsius, "N/A" below -998.
QString V5_TemperatureText(qint32 fahrenheit);
// The combustible peak: methane in % by volume, else whole %LEL, "100+%*"
// from 100 %LEL on (the sensor's full scale).
QString V5_LELPeakText(const V5SessionHeader& h);

// The gas names the session views read, from the session's stored names
// (TOX3 only for a session with a dual sensor).
void V5_SetGasNames(const V5SessionHeader& header);

// Keeps a comment (already made printable and 80 long) with the session shown.
void V5_StoreSessionComment(const QString& comment);

// Lists the downloaded sessions, shows session 1 and the window (modally).
void V5_ShowDownloadedSessions();

}  // namespace fenlor
