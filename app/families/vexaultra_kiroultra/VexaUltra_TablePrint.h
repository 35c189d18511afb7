#pragma once
#include "core/ReportTables.h"

#include <vector>

namespace fenlor {

struct PrintedSession;

// The printed Vexa Ultra session data table: the report database
// "Vexatable" (LabelsTable, one row; IntervalTable, one row per point of the
// table model, from index 0) and the design "Vexatable.rpt".

const ReportTable& VU_TableLabelsTable();
const ReportTable& VU_TableIntervalTable();

ReportRow VU_TableLabelsRow(const PrintedSession& session);
// One row per point of the table model, in point order, the cells as the
// grid shows them (marks included), trimmed and not cut.
std::vector<ReportRow> VU_TableIntervalRows(const PrintedSession& session);

// Prints the table of the session shown to the preview or the printer. It
// reads the table model and the session windows and changes neither. A
// failure it has no message of its own for goes to the caller.
void VU_TablePrint(int model);

}  // namespace fenlor
