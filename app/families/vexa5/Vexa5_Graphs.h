#pragma once
#include "families/vexa5/Vexa5_Sessions.h"
#include "graphs/GraphFamilies.h"
#include "graphs/Vexa5Graphs.h"

#include <vector>

namespace fenlor {

// The graph series of a Vexa 5 session.

// The series of the session at list position `sessionNumber`, from its data
// records among `records` (1-based; its alarm record is no point), at most
// its point count of them. Every reading is the number its table cell shows;
// a record value that holds no reading stays no reading. Alarm letters are
// the records' own, and only when the session's firmware logs them.
GraphArrays V5_BuildGraphArrays(const V5SessionHeader& header, const std::vector<V5DataloggerRecord>& records,
                                int sessionNumber);

// Builds SessionGraphArrays for the session and makes it V5CurrentSession
// with the gas names of its channels. A session with fewer than 2 data points
// is reported and leaves the series of the last graphed session as they
// were; false then.
bool V5_LoadGraphArrays(const V5SessionHeader& header, const std::vector<V5DataloggerRecord>& records,
                        int sessionNumber);

// Builds the series unless GraphDataReady says they belong to the session
// already, then opens the session graph window; a failed build opens nothing.
void V5_ShowSessionGraph(const V5SessionHeader& header, const std::vector<V5DataloggerRecord>& records,
                         int sessionNumber);

// Everything the graphs ask of the family about the session graphed.
GraphFamily V5_GraphFamily();

}  // namespace fenlor
