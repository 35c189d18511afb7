#pragma once
#include <QDateTime>
#include <QString>
#include <vector>

#include "families/dorrun_sableon_kiro/Sableon_KiroPro_Kiro.h"

namespace fenlor {

// The Kiro image codec: replies as hex text to the records of
// Sableon_KiroPro_Kiro.h, and the unit and sensor records back to the 128 hex
// digits of their block. Block replies begin with the echo "41434B"; record
// and event text begins at the record itself. Dates are decoded by the model
// code the caller passes: packed stamps on a KiroPro, seconds counters on the
// others; any other model code is refused (RuntimeError 5) rather than read
// with its fields shifted. A field whose digits are missing or not hex raises
// RuntimeError 13; an encoder raises RuntimeError 6 for a byte field outside
// 0..255 before anything could be sent.

// A complete unit, sensor or session header reply: the echo and 64 bytes.
constexpr int KPBlockReplyLength = 134;
// Hex digits of one datalogger record and one event.
constexpr int KPRecordHexLength = 16;
constexpr int KPEventHexLength = 20;
// The counter's marker of a date that is not known.
QDateTime KP_KVL_KVR_UnknownDate();
// 1 January 2000, the date of an empty event log.
QDateTime KP_KVL_KVR_BaseDate();

bool KP_IsKiroModel(int model);

// The counter value of a date field's four bytes.
qint32 KP_KVL_KVR_RawCounter(const KiroRawDate& raw);

// A counter value as a date: the PC time less the counter at that time, plus
// the value, in seconds. A value below 0 gives 1 January 2099.
QDateTime KP_KVL_KVR_SecondsCounterToDate(const QDateTime& pcTime, qint64 counterAtPcTime, qint64 counter);

void KP_KVL_KVR_DecodeUnitData(int model, float firmwareVersion, KPUnitData& unit, const QString& reply);
void KP_KVL_KVR_DecodeSensorData(int model, KPSensorData& sensor, const QString& reply);
// Fills the header, its comment from FirmwareFlavor and, when asked (the last
// header of a download), checks whether the datalogger wrapped over it.
void KP_KVL_KVR_DecodeSessionHeader(int model, KPSessionHeader& header, const QString& reply, bool checkWrap);
// The wrap check alone; an interval of 0 leaves the session unwrapped.
void KP_KVL_KVR_CheckWrap(KPSessionHeader& header);
void KP_KVL_KVR_DecodeDataloggerRecord(KPDataloggerRecord& record, const QString& text, int session);
// Reads one event and marks it "A" when it lies in the available part of one
// of the first `sessionCount` sessions (1-based). `longDuration` (a
// new-generation unit) reads the duration unsigned, 65535 meaning 18 hours or
// more.
void KP_KVL_KVR_DecodeEventRecord(int model, const std::vector<KPSessionHeader>& sessions, int sessionCount,
                                  KPEventRecord& event, const QString& text, bool longDuration);
// The mark alone, as the decoder sets it.
void KP_KVL_KVR_MarkEventSession(const std::vector<KPSessionHeader>& sessions, int sessionCount,
                                 KPEventRecord& event);

// "KiroPro", "KiroLtd" (with " NG" on a new-generation unit), "KiroVision EX",
// "KiroVision IR"; "KiroPro" for any other code.
QString KP_GetModelName(int model, bool newGeneration);
// Firmware 9.0 or more on a KiroPro or KiroLtd, compared exactly.
bool KP_IsNewGeneration(int model, double firmwareVersion);

QString KP_KVL_EncodeUnitData(const KPUnitData& unit);
QString KP_KVL_EncodeSensorData(const KPSensorData& sensor);

}  // namespace fenlor
