#pragma once
#include "families/vexaultra_kiroultra/VexaUltra_Codec.h"
#include "graphs/GraphFamilies.h"
#include "graphs/Vexa5Graphs.h"

#include <vector>

namespace fenlor {

// The graph series of a Vexa Ultra session.

// The series of `header` from the ring records of its data (the walk the
// data table takes), at most `maxPoints` of them. A value that is no reading
// stays no reading whatever the scaling; a session without records gives no
// points.
GraphArrays VU_BuildGraphArrays(const VUSessionHeader& header, const std::vector<VUDataloggerRecord>& records,
                                int maxPoints);

// Builds SessionGraphArrays for the session and makes it the session
// graphed. A session without data records in the ring is reported and
// leaves the arrays of the last graphed session as they were; false then.
bool VU_LoadGraphArrays(const VUSessionHeader& header, const std::vector<VUDataloggerRecord>& records);

// Builds the series unless GraphDataReady says they belong to the session
// already, then opens the session graph window; a failed build opens nothing.
void VU_ShowSessionGraph(const VUSessionHeader& header, const std::vector<VUDataloggerRecord>& records);

// What the graph options dialog and the graph window show for the session
// graphed (VUCurrentSession).
GraphOptionsLayout VU_GraphOptionsLayout();
GraphSession VU_GraphSession();

// Everything the graphs ask of the family.
GraphFamily VU_GraphFamily();

}  // namespace fenlor
