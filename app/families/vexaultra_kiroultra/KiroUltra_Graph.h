#pragma once
#include "graphs/GraphFamilies.h"
#include "graphs/Vexa5Graphs.h"
#include "graphs/frmKIROGraph.h"

namespace fenlor {

struct KUSession;
struct KUHeaderData;

// The Kiro Ultra's sessions as graphs: its one sensor's peak, running
// average, STEL and TWA as the TOX1 series, and the window that draws them.

// What a session logged besides its peak (the Ozvi Ultra logs none).
struct KULoggedSeries {
    bool Average = false;
    bool STEL = false;
    bool TWA = false;
};
KULoggedSeries KU_LoggedSeries(const KUSession& session, const KUHeaderData& header);

// The graph arrays of a session under `header`: values in ppm (or % for the
// Ozvi Ultra) with one decimal when the header's decimal point option is
// set, else whole; no reading (the fault floor, or a value not computed) is
// decided on the raw tenths and stays no reading. The peak sets the running
// extremes, and so do the STEL and TWA when shown (`showSTEL`, `showTWA`)
// and logged. The last point lies at the stop time.
GraphArrays KU_BuildGraphArrays(const KUSession& session, const KUHeaderData& header, bool showSTEL, bool showTWA);

// Builds SessionGraphArrays for the session shown; a session that cannot be
// graphed is reported and gives false.
bool KU_LoadGraphArrays(const KUSession& session);

// Opens the graph window over the session shown, loading it first unless
// GraphDataReady says the arrays are its own already.
void KU_ShowSessionGraph(const KUSession& session);

// What the graph window needs of the session shown and its header.
KiroGraphDetails KU_GraphDetails();
GraphFamily KU_GraphFamily();

}  // namespace fenlor
