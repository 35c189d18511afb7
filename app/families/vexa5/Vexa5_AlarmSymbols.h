#pragma once
#include "families/vexa5/Vexa5_Sessions.h"

#include <QString>
#include <array>
#include <vector>

namespace fenlor {

// The alarm letters of a Vexa 5 point or session: "z" first when the record
// holds alarm data, then one letter per alarm flag set, in a fixed order.
// Views test them by plain substring search; every letter is one character
// and no two flags share one.

// The seven per-sensor texts of a session's alarms: O2, LEL, TOX1, TOX2,
// TOX3, pump, battery. Each is its alarms' names joined by " | ", or "None".
using V5AlarmTexts = std::array<QString, 7>;

// A data record's letters: empty without alarm data.
QString V5_GetRecordAlarmSymbols(const V5DataloggerRecord& record);

// A session's alarm record's letters, and its texts.
QString V5_DecodeSessionAlarmRecord(const V5DataloggerRecord& alarmRecord, V5AlarmTexts& texts);

// The letters of a session, from its own alarm record among `records`
// (1-based). A session whose alarm record is missing has no letters, and
// every text reads "None". Sessions logged by firmware before 1.33 carry no
// alarm letters either.
QString V5_GetSessionAlarmSymbols(const V5SessionHeader& session, const std::vector<V5DataloggerRecord>& records,
                                  V5AlarmTexts& texts);
QString V5_GetSessionAlarmSymbols(const V5SessionHeader& session, const std::vector<V5DataloggerRecord>& records);

// The session's firmware logs alarm letters (1.33 and later).
bool V5_LogsAlarmLetters(const V5SessionHeader& session);

}  // namespace fenlor
