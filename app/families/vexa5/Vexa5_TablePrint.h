#pragma once
#include <vector>

#include "core/ReportTables.h"

namespace fenlor {

struct PrintedSession;

// The printed session data table of the Vexa 5: the report database
// "Vexa5tab" (LabelsTable, one row; IntervalTable, one row per point of the
// table model) and the design "Vexa5tab.rpt".

const ReportTable& V5_LabelsTable();
const ReportTable& V5_IntervalTable();

// The captions, the title and the file name; the combustible caption follows
// V5CurrentSession.
ReportRow V5_TableLabelsRow(const PrintedSession& session);
// One row per point of the table model, in point order.
std::vector<ReportRow> V5_TableIntervalRows(const PrintedSession& session);

// Prints the table of the session shown to the preview or the printer. It
// reads the table model and the session windows and changes neither. A
// failure it has no message of its own for goes to the caller.
void V5_TablePrint(int model);

}  // namespace fenlor
