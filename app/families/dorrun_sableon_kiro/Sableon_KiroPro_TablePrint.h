#pragma once
#include <vector>

#include "core/ReportTables.h"

namespace fenlor {

struct PrintedSession;

// The printed session data tables of the Dorrun and Sableon (database
// "SB_DT", design "SB_dt.rpt") and of the Kiro models (database "KP_DT",
// design "KP_dt.rpt"): one labels row with the session's captions, and one
// row per point of the table model.

const ReportTable& DR_SB_TableLabelsTable();
const ReportTable& DR_SB_TableDataTable();
const ReportTable& KP_KVL_KVR_TableLabelsTable();
const ReportTable& KP_KVL_KVR_TableDataTable();

ReportRow DR_SB_TableLabelsRow(int model, const PrintedSession& session);
ReportRow KP_KVL_KVR_TableLabelsRow(int model, const PrintedSession& session);
// One row per point of the table model, in point order.
std::vector<ReportRow> DR_SB_TableDataRows();
std::vector<ReportRow> KP_KVL_KVR_TableDataRows();

// Print the table of the session shown to the preview or the printer. They
// read the table model and the session windows and change neither. A failure
// they have no message of their own for goes to the caller.
void DR_SB_TablePrint(int model);
void KP_KVL_KVR_TablePrint(int model);

}  // namespace fenlor
