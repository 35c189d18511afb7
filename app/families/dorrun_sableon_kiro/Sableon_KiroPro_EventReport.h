#pragma once
#include <vector>

#include "core/ReportTables.h"

namespace fenlor {

// The printed event logs of the family: the Dorrun's ("DREventsOnly":
// tables Labels, Dorrun and Events) and the Kiro models' ("KPEventsOnly":
// Labels_Table, KiroPro and Events), each value as the event list shows it.
// Printing changes nothing loaded: the Kiro report names an instrument
// without sessions a KiroLtd in print only, and the event list keeps its
// model.

// The tables with their rows: the Dorrun's names and scales its TOX gases by
// the gas codes of the session shown (CO and H2S without one).
std::vector<FilledReportTable> DR_EventsDatabase();
std::vector<FilledReportTable> KP_KVL_KVR_EventsDatabase(int model);

// Print: "There is no Event data to Print" and nothing else without events.
void DR_EventsPrint();
void KP_KVL_KVR_EventsPrint(int model);

}  // namespace fenlor
