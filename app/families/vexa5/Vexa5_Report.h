#pragma once
#include "core/ReportTables.h"
#include "families/vexa5/Vexa5_Sessions.h"

#include <vector>

namespace fenlor {

struct ReportOutput;

// The printed session summary of the Vexa 5: the report database
// "Vexa5Sum" (one table, "SumTable2", of 95 fields, one row per print) and
// the design "Vexa5Sum.rpt".

const ReportTable& V5_SummaryTable();

// The row of session `index`, from the session alone (its own firmware,
// sensors and dual slot) and its alarm record among `records` (1-based):
// every label and value the design prints but the logo. With the dual sensor
// in slot 1 the TOX2 and TOX3 columns change places, as the summary shows
// them.
ReportRow V5_SummaryRow(const V5SessionHeader& header, int index, const std::vector<V5DataloggerRecord>& records);

// Prints the session's summary to the output: a fresh database in DataDir,
// the logo, the design. It changes nothing of the loaded data or of the
// session shown. False after a failure, which it has reported.
bool V5_SessionSummaryPrint(const V5SessionHeader& header, int index, const ReportOutput& output);

}  // namespace fenlor
