#pragma once
#include "families/vexa5/Vexa5_Codec.h"
#include "families/vexa5/Vexa5_Sessions.h"

#include <vector>

namespace fenlor {

// What the last good Vexa 5 download gave, which the session views show:
// the unit block (empty when the instrument had none to give), the sessions
// and their records (1-based, element 0 unused) and the session numbers in
// display order. A failed download leaves all of them as they were.
inline V5UnitData V5Unit;
inline std::vector<V5SessionHeader> V5Sessions(1);
inline std::vector<V5DataloggerRecord> V5DataloggerRecords(1);
inline std::vector<int> V5SessionNumbers;

// The session shown in the summary window, the slot of its dual TOX sensor
// (0 none, 1 or 2) and its alarm letters (empty when its firmware logs none
// or it has no alarm record).
inline V5SessionHeader V5CurrentSession;
inline int V5SessionTOX3Slot = 0;
inline QString V5SessionAlarmSymbols;

}  // namespace fenlor
