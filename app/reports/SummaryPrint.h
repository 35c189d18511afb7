#pragma once
#include <QString>
#include <functional>

#include "core/ReportTables.h"
#include "reports/ReportPrint.h"

namespace fenlor {

// What a family gives the printed session summary of one of its models,
// registered by model code from the family's registration file. A model
// without an entry prints nothing.
struct SummaryReport {
    // The design's file name in ReportsDir ("VexaLiteSum.rpt").
    QString Design;
    // Sessions are numbered from 0 (else from 1), as CurrentSessionIndex counts them.
    bool ZeroBasedSessions = false;
    // Prints one session to the output. It works on copies: the sessions,
    // the session shown and its working state are as they were afterwards.
    // False when it failed and has said so; a run of all sessions stops there.
    std::function<bool(int session, const ReportOutput& output)> PrintSession;
};

void RegisterSummaryReport(int modelCode, SummaryReport report);

// Prints one session's summary: its database `databaseBase` made anew with
// the table and its one row, the company logo stored in it (a logo that
// cannot be stored leaves the report without it), and the design run on it
// to the output, titled "<model> Session Summary - Session <session> of <n>".
// Raises the RuntimeErrors of ReportDatabase and RunReport.
void RunSessionSummary(const ReportTable& table, const ReportRow& row, const QString& databaseBase,
                       const QString& design, const QString& modelName, int session, const ReportOutput& output);

// The captions every printed session summary holds, from "lbl_File_Name" to
// the pump and battery alarm headings, for the model named.
ReportRow SummaryReportLabels(const QString& modelName);
// Empties the registry (tests that registered stand-ins).
void ClearSummaryReports();

// The summary window's Print command for the model of the data shown: checks
// the design, asks for the printer when the report does not go to a preview,
// and prints the session shown or every session (PrintSummaryType), leaving
// the session shown as it was.
void InitSummaryPrint(int instrumentType);

}  // namespace fenlor
