#include "families/vexalite_halvex/VexaLite_HVX3_Summary.h"

namespace fenlor {

// Placeholders until the summary window lands.
void HVX3_VL_LoadSessionList(const QString&) { SessionListReady = true; }
void VL_ShowDownloadedSessions() { HVX3_VL_LoadSessionList("Vexa Lite"); }
void HVX3_ShowDownloadedSessions() { HVX3_VL_LoadSessionList("Halvex 3"); }
void HVX3_VL_InitSessionSummaryForm(int) {}
bool HVX3_VL_FillSessionSummaryForm(int, const HVX3VLSessionHeader&) { return true; }

}  // namespace fenlor
