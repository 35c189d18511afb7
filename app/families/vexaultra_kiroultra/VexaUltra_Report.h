#pragma once
#include "families/vexaultra_kiroultra/VexaUltra_Codec.h"
#include "core/ReportTables.h"

#include <vector>

namespace fenlor {

struct ReportOutput;

// The printed Vexa Ultra session summary: the report database "VexaSum" (one
// table, "SumTable2", of 70 fields, one row per print) and the design
// "VexaSum.rpt".

const ReportTable& VU_SummaryTable();

// The row of the session of list position `index` (0-based): every label and
// value the design prints but the logo. Readings below -998 print "N/A";
// alarm marks come from the raw values (a level of 0 is no level).
ReportRow VU_SummaryRow(const VUSessionHeader& header, const std::vector<VUDataloggerRecord>& records, int index);

// Prints the session's summary to the output: a fresh database in DataDir,
// the logo, the design. Changes none of the loaded data or the session
// shown. False after a failure, which it has reported.
bool VU_SessionSummaryPrint(const VUSessionHeader& header, int index, const ReportOutput& output);

}  // namespace fenlor
