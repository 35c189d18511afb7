#pragma once
#include <vector>

#include "core/ReportTables.h"
#include "families/vexaultra_kiroultra/KiroUltra_Codec.h"

namespace fenlor {

class frmKIROConfig;

// The printed configuration of the Kiro Ultra configuration dialog: the
// design "KiroConfig.rpt" on the one-row tables "Labels" and "Instrument",
// read from the dialog's captions and boxes as they show the configuration,
// and from the record it edits. Nothing is changed.
std::vector<FilledReportTable> KU_ConfigReportTables(const frmKIROConfig& form, const KUHeaderData& record);

// Prints them (preview or printer, as the settings say); a failure is shown.
void KU_PrintCurrentConfiguration(const frmKIROConfig& form, const KUHeaderData& record);

}  // namespace fenlor
