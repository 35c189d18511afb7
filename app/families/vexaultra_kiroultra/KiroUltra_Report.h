#pragma once
#include <QDateTime>

#include "core/ReportTables.h"
#include "reports/SummaryPrint.h"

namespace fenlor {

struct KUSession;

// The printed summary of a Kiro Ultra session: the report database "KiroSum"
// (one table, "SumTable", of 39 fields, one row per print) and the design
// "KiroSum.rpt". The O2 model prints its peak in % and leaves the STEL, TWA,
// average and last span blank.

const ReportTable& KU_SummaryTable();

// The row of session `index` (from 0) of KUHeader's sessions, printed at
// `now`: every label and value but the logo. It reads the session and the
// settings and changes neither.
ReportRow KU_SummaryRow(const KUSession& session, int index, const QDateTime& now);

// Prints the session's summary to the output: a fresh database in DataDir,
// the logo, the design. False after a failure, which it has reported.
bool KU_MultipleSessionSummaryPrint(const KUSession& session, int index, const ReportOutput& output);

// The entry of the summary window's Print command: sessions of KUSessions,
// counted from 0.
SummaryReport KU_SummaryReport();

}  // namespace fenlor
