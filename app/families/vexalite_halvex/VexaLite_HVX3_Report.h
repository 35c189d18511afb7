#pragma once
#include <QString>

#include "families/vexalite_halvex/VexaLite_HVX3.h"
#include "reports/ReportDatabase.h"

namespace fenlor {

struct ReportOutput;

// The printed session summary of the Vexa Lite and Halvex 3: the report
// database "VexaLiteSum" (one table, "SumTable", of 114 fields, one row per
// print) and the designs "VexaLiteSum.rpt" and "HVX3Sum.rpt".

// The table and its fields, in order.
const ReportTable& HVX3_VL_SummaryTable();

// The row of one session: every label and value the design prints, but the
// logo (written into the database afterwards).
ReportRow HVX3_VL_SummaryRow(int model, const HVX3VLSessionHeader& header, int sessionNumber);

// The design of a model: "VexaLiteSum.rpt" for model 1, "HVX3Sum.rpt" for any other.
QString HVX3_VL_SummaryDesign(int model);

// Prints the session's summary to the output: a fresh database in DataDir,
// the logo, the model's design. The loaded data, the session shown and its
// working state are left as they were. False after a failure, which it has
// reported.
bool HVX3_VL_SessionSummaryPrint(int model, const HVX3VLSessionHeader& header, int sessionNumber,
                                 const ReportOutput& output);

}  // namespace fenlor
