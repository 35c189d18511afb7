#pragma once
#include <QString>
#include <functional>
#include <vector>

#include "core/ReportTables.h"

namespace fenlor {

class frmVexaConfig;
struct RuntimeError;

// The printed configuration report of the configuration dialog: the design
// "VexaConfig.rpt" run on the database "VexaConfig" of twenty one-row
// tables, ten of labels and ten of settings, read from the dialog's controls
// as they show the configuration at that moment.

// What the report asks of the report engine, which the dialog does not
// include: set at start-up. Print makes the database of the job and runs it
// (raising RuntimeError); ShowCommonError shows the messages every report
// shows alike (a missing design, no printer, nothing for a cancel) and
// answers false for any other error. Empty: the Print button prints nothing.
struct ConfigReportEngine {
    std::function<void(const ReportJob& job)> Print;
    std::function<bool(const RuntimeError& error, const QString& designPath)> ShowCommonError;
};
inline ConfigReportEngine ConfigReportPrinting;

// The twenty tables, each with its one row, of the configuration the dialog
// shows for the model (its code and its family name). Reads the controls and
// the family's installed sensors, methane test and list sizes; changes
// nothing. A field no rule writes stays out of the row (NULL).
std::vector<FilledReportTable> ConfigurationReportTables(const frmVexaConfig& form, int modelCode,
                                                         const QString& familyName);

}  // namespace fenlor
