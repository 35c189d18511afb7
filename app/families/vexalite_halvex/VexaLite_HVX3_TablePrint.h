#pragma once
#include <vector>

#include "core/ReportTables.h"

namespace fenlor {

struct PrintedSession;

// The printed session data table of the Vexa Lite and Halvex 3: the report
// database "VexaLiteDT" (LabelsTable, one row; IntervalTable, one row per
// point of the table model) and the designs "VexaLiteDT.rpt" (model 1) and
// "Hvx3_dt.rpt" (model 3).

const ReportTable& HVX3_VL_LabelsTable();
const ReportTable& HVX3_VL_IntervalTable();

// The captions, the title and the file name of the model's table.
ReportRow HVX3_VL_TableLabelsRow(int model, const PrintedSession& session);
// One row per point of the table model, in point order.
std::vector<ReportRow> HVX3_VL_TableIntervalRows(const PrintedSession& session);

// Prints the table of the session shown to the preview or the printer. It
// reads the table model and the session windows and changes neither. A
// failure it has no message of its own for goes to the caller.
void HVX3_VL_TablePrint(int model);

}  // namespace fenlor
