#pragma once
#include <QString>
#include <span>
#include <vector>

#include "families/dorrun_sableon_kiro/Sableon_KiroPro.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_Kiro.h"
#include "graphs/GraphFamilies.h"
#include "graphs/Vexa5Graphs.h"

namespace fenlor {

// The graph series of Dorrun, Sableon and Kiro sessions.

// The series of session `sessionNumber` of a Dorrun or Sableon from
// `records` (the family's store from slot 1, in order): at most the points
// the header says were received, in the units the data table shows. A value
// that is no reading (below -998) or an overrange (-998) is left out of every
// line and extreme whatever the scaling. Raises RuntimeError on values the
// scalings cannot take.
GraphArrays DR_SB_BuildGraphArrays(int model, const DRSBSessionHeader& header,
                                   std::span<const DRSBDataloggerRecord> records, int sessionNumber);

// The one sensor of a Kiro session as the TOX1 series, divided by the
// session's display scale (and by 20 for a KiroVision reading methane). No
// temperature or battery texts: the Kiro records carry none.
GraphArrays KP_KVL_KVR_BuildGraphArrays(int model, const KPSessionHeader& header,
                                        std::span<const KPDataloggerRecord> records, int sessionNumber);

// Build SessionGraphArrays for the session, keep its header as the session
// shown and set the gas names. A session with fewer than 2 points, or whose
// values cannot be scaled, is reported and leaves the arrays of the last
// graphed session as they were; false then.
bool DR_SB_LoadGraphArrays(int model, const QString& modelName, const DRSBSessionHeader& header,
                           const std::vector<DRSBDataloggerRecord>& records, int sessionNumber);
bool KP_KVL_KVR_LoadGraphArrays(int model, const QString& modelName, const KPSessionHeader& header,
                                const std::vector<KPDataloggerRecord>& records, int sessionNumber);

// Build the series unless GraphDataReady says they belong to the session
// already, then open the session graph window; a failed build opens nothing.
void DR_SB_ShowSessionGraph(int model, const QString& modelName, const DRSBSessionHeader& header,
                            const std::vector<DRSBDataloggerRecord>& records, int sessionNumber);
void KP_KVL_KVR_ShowSessionGraph(int model, const QString& modelName, const KPSessionHeader& header,
                                 const std::vector<KPDataloggerRecord>& records, int sessionNumber);

// The session shown (DRSBCurrentSession, KPCurrentSession) as the graph
// window and the graph options dialog see it.
GraphSession DR_SB_GraphSession(int model);
GraphSession KP_KVL_KVR_GraphSession(int model);
GraphOptionsLayout DR_SB_GraphOptionsLayout();
GraphOptionsLayout KP_KVL_KVR_GraphOptionsLayout();

// Everything the graphs ask of the family for a model.
GraphFamily DR_SB_GraphFamily(int model);
GraphFamily KP_KVL_KVR_GraphFamily(int model);

}  // namespace fenlor
