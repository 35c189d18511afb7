#pragma once
#include <vector>

#include "core/ReportTables.h"

namespace fenlor {

struct PrintedSession;

// The printed data table of a Kiro Ultra session: the report database
// "Rtable" (LabelsTable, one row; IntervalTable, one row per point of the
// table model, from index 0) and the design "KiroDT.rpt", or "KiroDtO2.rpt"
// for the O2 model, which prints only the reading.

const ReportTable& KU_TableLabelsTable();
const ReportTable& KU_TableIntervalTable();

// The captions, the title, the data file's name and the company description.
ReportRow KU_TableLabelsRow(const PrintedSession& session);
// One row per point, values whole and alarm marks kept; the O2 model leaves
// STEL, Average and TWA empty.
std::vector<ReportRow> KU_TableIntervalRows(const PrintedSession& session, bool oxygen, const QString& gasName);

// The Print button of the table window: the table of the session shown to
// the preview or the printer. It reads the table model and the session
// windows and changes neither. A failure it has no message of its own for
// goes to the caller.
void KU_PrintTable(int model);

}  // namespace fenlor
