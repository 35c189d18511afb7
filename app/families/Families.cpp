// How a family plugs in
//
// A family is its folder under app/families/ plus one line in the list below.
// The folder has one registration file (<Family>_Register.cpp) whose function
// fills every registry of the shared windows that the family takes part in:
//   link/frmDownload.h       RegisterFamilyOperations   download, configure, set time
//                                                       and clear, by model code
//   link/PortScan.h          RegisterPortDetector       finding a docked model on a COM port
//   core/frmMain.h           RegisterDataFileReader     opening its data files, by ending
//   views/SummaryFamilies.h  RegisterSummaryFamily      the session summary, its data table,
//                                                       alarm windows, open and save dialogs
//   reports/SummaryPrint.h   RegisterSummaryReport      the printed session summary, by model code
//   views/TablePrint.h       RegisterTablePrint         the printed session data table, by model code
// and likewise the configuration editor's, the graphs' and the other reports'
// registries, each declared beside the window that calls it. An empty slot
// makes the window tell the user the command is not available for that model.
// No file outside a family's folder includes its headers, but this one.
#include "families/Families.h"

#include "config_editor/ConfigReport.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_Register.h"
#include "families/vexa5/Vexa5_Register.h"
#include "families/vexalite_halvex/VexaLite_HVX3_Register.h"
#include "families/vexaultra_kiroultra/VexaUltra_Register.h"
#include "graphs/frmGraphOptions.h"
#include "link/frmDownload.h"
#include "reports/ReportJob.h"
#include "views/SummaryFamilies.h"

namespace fenlor {

void PlugInFamilies() {
    InstallSearchResultsWindow();
    ShowGraphOptionsDialog = OpenGraphOptionsDialog;
    ConfigReportPrinting = {PrintReportJob, ShowCommonReportError};

    RegisterVexaLiteHalvex();
    RegisterDorrunSableonKiro();
    RegisterVexa5();
    RegisterVexaUltra();
}

}  // namespace fenlor
