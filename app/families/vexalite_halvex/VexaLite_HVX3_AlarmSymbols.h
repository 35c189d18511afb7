#pragma once
#include "families/vexalite_halvex/VexaLite_HVX3.h"

#include <QString>

namespace fenlor {

// The alarm letters of a Vexa Lite or Halvex 3 session header or datalogger
// record: one character per alarm flag that is set, "z" first when any alarm
// is set, in the model's fixed order. The views test them by plain substring
// search, so every letter is one character and no two flags share one.

constexpr int AlarmLevelSession = 10;
constexpr int AlarmLevelRecord = 20;

// `flags`: the 4 alarm-flag bytes; `sessionFlags`: the session flag byte
// (a record passes 0). The needs-calibration letters n, o, p, q come from
// the session byte and only at session level.
QString VL_GetAlarmSymbols(int level, const Bytes4& flags, quint8 sessionFlags);
// The Halvex 3 has two flag arrays, A (the first) and B (the second).
QString HVX3_GetAlarmSymbols(int level, const Bytes4& flagsA, const Bytes4& flagsB, quint8 sessionFlags);

// The session-level letters of a header of either model.
QString HVX3_VL_SessionAlarmSymbols(int model, const HVX3VLSessionHeader& header);
// The letters of one record of a session of either model.
QString HVX3_VL_RecordAlarmSymbols(int model, const HVX3VLDataloggerRecord& record);

}  // namespace fenlor
