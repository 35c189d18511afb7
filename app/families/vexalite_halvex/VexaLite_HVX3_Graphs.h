#pragma once
#include <QString>
#include <span>

#include "families/vexalite_halvex/VexaLite_HVX3.h"
#include "families/vexalite_halvex/VexaLite_HVX3_Table.h"
#include "graphs/GraphFamilies.h"
#include "graphs/Vexa5Graphs.h"

namespace fenlor {

// The graph series of a Vexa Lite or Halvex 3 session.

// The series of session `sessionNumber` of `model` from `records` (the
// family's store from slot 1, in order): the session's records, at most its
// point count of them, scaled to the units the graphs show. A value that is
// no reading stays no reading whatever the scaling. Raises RuntimeError on
// values the scalings cannot take.
GraphArrays HVX3_VL_BuildGraphArrays(int model, const HVX3VLSessionHeader& header,
                                     std::span<const HVX3VLDataloggerRecord> records, int sessionNumber);

// Builds SessionGraphArrays for the session and sets HVX3VLCurrentSession and
// the gas names of its channels. A session with fewer than 2 points, or one
// whose values cannot be scaled, is reported and leaves the arrays of the
// last graphed session as they were; false then.
bool HVX3_VL_LoadGraphArrays(const QString& modelName, const HVX3VLSessionHeader& header,
                             const HVX3VLRecordStore& records, int sessionNumber);

// Builds the series unless GraphDataReady says they belong to the session
// already, then opens the session graph window; a failed build opens nothing.
void HVX3_VL_ShowSessionGraph(const QString& modelName, const HVX3VLSessionHeader& header,
                              const HVX3VLRecordStore& records, int sessionNumber);

// What the graph options dialog shows for a session of `model`
// (HVX3VLCurrentSession).
GraphOptionsLayout HVX3_VL_GraphOptionsLayout(int model);

// The session graphed (HVX3VLCurrentSession) as the graph window draws it.
GraphSession HVX3_VL_GraphSession(int model);

// Keeps a comment typed over the graphs with the session shown and in the
// summary's comment box, and marks the comments as modified.
void HVX3_VL_StoreGraphComment(const QString& comment);

// Everything the graphs ask of the family for a model.
GraphFamily HVX3_VL_GraphFamily(int model);

}  // namespace fenlor
