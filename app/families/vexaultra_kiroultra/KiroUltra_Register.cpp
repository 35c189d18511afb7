/*
 * Plugs the Kiro Ultra family into the application's registries: the download operations, the port
 * detector, the summary-window callbacks, table export and print, the summary report, the ".FNL"
 * file reader and the graph family. Each download-window operation first shows the connection
 * instructions and runs only when they return 1. The summary callbacks act on KUSessions at
 * CurrentSessionIndex; without a shown session they do nothing, or give 0 points.
 */
#include "families/vexaultra_kiroultra/KiroUltra_Register.h"

#include "core/Global.h"
#include "core/frmMain.h"
#include "families/vexaultra_kiroultra/KiroUltra_Clear.h"
#include "families/vexaultra_kiroultra/KiroUltra_Codec.h"
#include "families/vexaultra_kiroultra/KiroUltra_Configure.h"
#include "families/vexaultra_kiroultra/KiroUltra_Download.h"
#include "families/vexaultra_kiroultra/KiroUltra_FileCommands.h"
#include "families/vexaultra_kiroultra/KiroUltra_Graph.h"
#include "families/vexaultra_kiroultra/KiroUltra_Link.h"
#include "families/vexaultra_kiroultra/KiroUltra_Report.h"
#include "families/vexaultra_kiroultra/KiroUltra_Sessions.h"
#include "families/vexaultra_kiroultra/KiroUltra_Summary.h"
#include "families/vexaultra_kiroultra/KiroUltra_Table.h"
#include "families/vexaultra_kiroultra/KiroUltra_TableExport.h"
#include "families/vexaultra_kiroultra/KiroUltra_TablePrint.h"
#include "link/PortScan.h"
#include "link/frmDownload.h"
#include "views/SessionViews.h"
#include "views/SummaryFamilies.h"
#include "views/TablePrint.h"
#include "views/frmKIRODtable.h"

namespace fenlor {

namespace {

// Same guard as the graph code: the index must name an existing element of KUSessions.
bool IsShownSession() { return CurrentSessionIndex >= 0 && std::size_t(CurrentSessionIndex) < KUSessions.size(); }

FamilyOperations Operations() {
    FamilyOperations operations;
    // The integer argument is ignored by all four operations.
    operations.Download = [](frmDownload& window, int) {
        if (KU_ShowConnectionInstructions() == 1) KU_DownloadDatalogger(window);
    };
    operations.SetTime = [](frmDownload& window, int) {
        if (KU_ShowConnectionInstructions() == 1) KU_SetTime(window);
    };
    operations.Configure = [](frmDownload& window, int) {
        if (KU_ShowConnectionInstructions() == 1) KU_ConfigurationDownload(window);
    };
    operations.Clear = [](frmDownload& window, int) {
        if (KU_ShowConnectionInstructions() == 1) KU_ClearDatalogger(window);
    };
    return operations;
}

SummaryFamily SessionWindows() {
    SummaryFamily family;
    // Matches KUSessions, which is indexed from 0.
    family.ZeroBasedSessions = true;
    family.ShowSession = [] {
        if (IsShownSession()) KU_InitSessionSummaryForm(KUSessions[std::size_t(CurrentSessionIndex)]);
    };
    family.StoreComment = [](const QString& comment) {
        // Only stores the comment. Unlike the graph's comment callback, it neither sets
        // SessionCommentsModified nor touches the form.
        if (IsShownSession()) KUSessions[std::size_t(CurrentSessionIndex)].Comment = comment;
    };
    family.SessionPoints = [] {
        return IsShownSession() ? KUSessions[std::size_t(CurrentSessionIndex)].PointCount : 0;
    };
    family.ShowDataTable = [] {
        if (IsShownSession()) KU_LoadDataTable(KUSessions[std::size_t(CurrentSessionIndex)]);
    };
    family.ShowLoadedTable = KU_ShowLoadedTable;
    family.ModelWord = [] { return KUModelName + " "; };
    family.FillAlarmSettings = KU_ReadAlarmSettings;
    family.AlarmSettingsModelName = [] { return KUModelName; };
    family.PrintSummary = InitSummaryPrint;
    family.OpenDataFile = KU_OpenDataFileDialog;
    // Saves under the current data file path without asking for a name.
    family.SaveDataFile = [] { return KU_WriteDataFile(CurrentDataFilePath); };
    family.SaveDataFileAs = KU_SaveDataFileAs;
    family.ShowGraphs = [] {
        if (IsShownSession()) KU_ShowSessionGraph(KUSessions[std::size_t(CurrentSessionIndex)]);
    };
    return family;
}

}  // namespace

void RegisterKiroUltra() {
    RegisterFamilyOperations(KUModelCode, Operations());
    RegisterPortDetector(DetectorSlot::KiroUltra, KU_DetectOnPort);
    // The summary family is registered under the family name text, while the other registries key
    // on KUModelCode or a detector slot.
    RegisterSummaryFamily(QStringLiteral("Kiro/Ozvi Ultra"), SessionWindows());
    RegisterKiroTableExport(KU_TableFileExport);
    RegisterTablePrint(KUModelCode, KU_PrintTable);
    RegisterSummaryReport(KUModelCode, KU_SummaryReport());
    frmMain::RegisterDataFileReader(".FNL", KU_OpenAndShowDataFile);
    RegisterGraphFamily(KUModelCode, KU_GraphFamily());
}

}  // namespace fenlor
