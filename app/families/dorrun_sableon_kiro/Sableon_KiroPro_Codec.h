#pragma once
#include <QDateTime>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "families/dorrun_sableon_kiro/Sableon_KiroPro.h"

namespace fenlor {

// The Dorrun and Sableon image codec: replies as hex text (two upper-case
// digits a byte, frame and checksum removed) to the family's records, and the
// edited unit and sensor records back to hex text. Block replies start with
// the echo "41434B"; record and event text starts at the record itself.
// A field whose digits are missing or not hex raises RuntimeError 13; an
// encoder raises RuntimeError 6 for a byte field outside 0..255.

// The pivot of the family's two-digit years in dates.
constexpr int DRSBPivotYear = 90;
// A complete block reply: the echo and 128 bytes.
constexpr int DRSBBlockReplyLength = 262;
// Hex digits of one datalogger record and one event.
constexpr int DRSBRecordHexLength = 50;
constexpr int DREventHexLength = 44;

void DR_SB_DecodeUnitData(int model, DRSBUnitData& unit, const QString& reply);
QString DR_SB_EncodeUnitData(int model, const DRSBUnitData& unit);

void DR_SB_DecodeSensorData(DRSBSensorData& sensor, const QString& reply);
QString DR_SB_EncodeSensorData(const DRSBSensorData& sensor);

// Fills the header, sets Comment to 80 blanks, clears the wrap fields and,
// when asked, checks whether the datalogger wrapped over this session.
void DR_SB_DecodeSessionHeader(DRSBSessionHeader& header, const QString& reply, bool checkWrap,
                               qint32 earlierRecords);
// The wrap check alone: runs when the records of all sessions up to this one
// lie between 2492 and 2500. An interval of 0 or a date that is not one
// leaves the session unwrapped.
void DR_SB_CheckWrap(DRSBSessionHeader& header, qint32 earlierRecords);

void DR_SB_DecodeDataloggerRecord(DRSBDataloggerRecord& record, const QString& text, int sessionIndex);

// Reads one event from the start of the text and marks it "A" when it lies in
// an available part of one of the first `sessionCount` sessions (1-based).
void DR_DecodeEventRecord(const std::vector<DRSBSessionHeader>& sessions, int sessionCount, DREventRecord& event,
                          const QString& text);
// The mark alone: "A" when the event starts inside the available part of
// one of the first `sessionCount` sessions, else "N".
void DR_MarkEventSession(const std::vector<DRSBSessionHeader>& sessions, int sessionCount, DREventRecord& event);

// A session's start or stop as a date (and time), or nullopt for a stamp that
// holds no date. Dates before the family's reference date are dates too.
std::optional<QDateTime> DR_SB_StampToDate(const PackedTimestamp& stamp, bool withTime);

// "03/05/2005 02:07:09 PM" (without time "03/05/2005"); "N/A" for a stamp
// that holds no date.
QString DR_SB_KP_TimestampToText(const PackedTimestamp& stamp, bool withTime, int pivot);
// A month/day/year text (with or without its time) as a date; any other text
// gives 1 January 2000.
QDateTime DR_SB_KP_TextToDate(const QString& text);

// Fills InstrumentClock from a clock reply ("41434B" and seven bytes).
void DR_SB_KP_DecodeRealTimeClock(const QString& reply);

// The PC clock the family's clock commands read; tests replace it.
inline std::function<QDateTime()> DR_SB_KP_PCClock = [] { return QDateTime::currentDateTime(); };

// The seven set-time bytes of a moment as hex text: second, minute, hour
// (0-23), day, month, weekday (1 Sunday), year offset. nullopt for a year the
// two-digit field cannot carry (before 1990 or after 2089).
std::optional<QString> DR_SB_KP_EncodeClock(const QDateTime& moment);
// Source -1: one reading of the PC clock, also stored into InstrumentClock.
// Any other source: the InstrumentClock fields (12-hour with AmPm, four-digit
// year), nullopt when they name no real date and time.
std::optional<QString> DR_SB_KP_EncodeRealTimeClock(int source);

}  // namespace fenlor
