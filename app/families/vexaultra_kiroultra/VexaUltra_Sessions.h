#pragma once
#include "families/vexaultra_kiroultra/VexaUltra_Codec.h"

#include <QDate>
#include <QString>
#include <vector>

namespace fenlor {

// The Vexa Ultra datalogger: 45 session header slots and a ring of 3,600
// record slots, decoded from the "UD" reply (or a data file's image), and
// the list of the sessions that have records. Pure functions; the callers
// show the messages and keep what was shown when a build finds nothing.

constexpr int VUHeaderSlots = 45;
constexpr int VURecordSlots = 3600;
constexpr int VURecordsPerBlock = 360;
constexpr int VURecordBlocks = 10;
constexpr int VUHeaderBlockSize = VUHeaderSlots * VUHeaderSize;        // 7,200
constexpr int VURecordBlockSize = VURecordsPerBlock * VURecordSize;    // 11,520

// The 45 header slots of a header block, and the 3,600 record slots filled
// from slot 0 with the records of the blocks received; slots past them stay
// zero (word 0, which belongs to no session). Missing bytes read as 0.
std::vector<VUSessionHeader> VU_DecodeHeaderSlots(const QByteArray& headerBlock);
std::vector<VUDataloggerRecord> VU_DecodeRecordSlots(const QByteArray& recordBlocks);

// True when the block's last record slot is unused: no block follows it.
bool VU_BlockEndsUnused(const QByteArray& recordBlock);

// The session list: the header slots whose session number (low 13 bits,
// 1 to 45) is carried by at least one record, one slot per number (the
// first), latest end first. Equal ends keep header order; ends that are no
// valid stamp come after every valid one, in header order. Empty when the
// datalogger holds no valid session. Nothing is written to the headers.
std::vector<int> VU_BuildSessionList(const std::vector<VUSessionHeader>& headers,
                                     const std::vector<VUDataloggerRecord>& records);

// Any alarm level reached during the session, on the raw values: a level
// of 0 is no level and a reading below -998 never alarms.
bool VU_IsSessionInAlarm(const VUSessionHeader& session);

// A stamp as the views show it: general date (with the time when asked) or
// "N/A" when it holds no date or one not after `dateLimit`.
QString VU_DateText(const PackedTimestamp& stamp, bool withTime, const QDate& dateLimit);

// The session combo's line: "*" when in alarm, " 03  ", the start, a blank
// and the end.
QString VU_SessionListLine(int position, const VUSessionHeader& session, const QDate& dateLimit);

}  // namespace fenlor
