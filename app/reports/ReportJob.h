#pragma once
#include <QString>
#include <vector>

#include "core/ReportTables.h"

namespace fenlor {

struct RuntimeError;

// Checks that the design is there and reads, names a company logo that cannot
// be printed (the report goes on without it), makes the database anew with
// every row, stores the logo, and runs the design to the preview
// (ShowPrintPreview) or, after the printer dialog, once per copy to the
// printer. Raises RuntimeError: ErrorNumber::PathNotFound for a missing
// design (before anything is made), ReportError::DesignUnreadable,
// ReportError::DatabaseUnusable, ReportError::PrintCancelled when the printer
// dialog was cancelled, and the errors of RunReport. Nothing is printed
// unless the whole database was written.
void PrintReportJob(const ReportJob& job);

// What every report shows alike for an error of its run: the missing-file
// message for a missing design, the printer message, and nothing for a
// cancelled printer dialog. False for any other error, which the report
// names in a message of its own.
bool ShowCommonReportError(const RuntimeError& error, const QString& designPath);

}  // namespace fenlor
