#pragma once
#include "families/vexaultra_kiroultra/VexaUltra_Codec.h"

#include <vector>

namespace fenlor {

// What the last good Vexa Ultra download gave, which the session views show:
// the 45 header slots and the 3,600 record slots as received, and the list
// of sessions, an index into the header slots in display order (latest end
// first). A failed download leaves all of them as they were; the views
// never write them.
inline std::vector<VUSessionHeader> VUSessions;
inline std::vector<VUDataloggerRecord> VUDataloggerRecords;
inline std::vector<int> VUSessionList;

// The session shown in the summary window, and what its records give: the
// point count, duration, TOX averages and the session's own sensor flags.
inline VUSessionHeader VUCurrentSession;
inline VUSessionPoints VUCurrentPoints;

}  // namespace fenlor
