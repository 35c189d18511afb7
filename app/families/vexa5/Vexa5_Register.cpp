/*
 * Wires the Vexa 5 into the program's shared registries: download commands, the port-scan probe,
 * the session summary window, graphs, table printing, the summary report, the .VX5 file reader and
 * configuration. The session commands act on the global CurrentSessionIndex into V5Sessions, with
 * records from V5DataloggerRecords. Each of them does nothing when that index lies outside 1 to
 * SessionCount. Download-window commands first show the connection steps and run only when that
 * box returns 1.
 */
#include "families/vexa5/Vexa5_Register.h"

#include "core/Global.h"
#include "core/frmMain.h"
#include "core/UITexts.h"
#include "families/vexa5/Vexa5.h"
#include "families/vexa5/Vexa5_AlarmSettings.h"
#include "families/vexa5/Vexa5_AlarmSummary.h"
#include "families/vexa5/Vexa5_Clear.h"
#include "families/vexa5/Vexa5_Config.h"
#include "families/vexa5/Vexa5_Configure.h"
#include "families/vexa5/Vexa5_Download.h"
#include "families/vexa5/Vexa5_FileCommands.h"
#include "families/vexa5/Vexa5_Graphs.h"
#include "families/vexa5/Vexa5_Link.h"
#include "families/vexa5/Vexa5_Report.h"
#include "families/vexa5/Vexa5_SetTime.h"
#include "families/vexa5/Vexa5_Summary.h"
#include "families/vexa5/Vexa5_Table.h"
#include "families/vexa5/Vexa5_TablePrint.h"
#include "graphs/GraphFamilies.h"
#include "link/PortScan.h"
#include "reports/SummaryPrint.h"
#include "link/frmDownload.h"
#include "views/SessionViews.h"
#include "views/SummaryFamilies.h"
#include "views/TablePrint.h"
#include "views/frmVexaSummary.h"
#include "platform/Forms.h"

#include <QLabel>

namespace fenlor {

namespace {

// Session indices are 1-based: with SessionCount 3 only 1, 2 and 3 pass, so 0 means no session is
// shown.
bool IsShownSession() { return CurrentSessionIndex >= 1 && CurrentSessionIndex <= SessionCount; }

FamilyOperations Operations() {
    FamilyOperations operations;
    // Every command ignores its int argument and runs only when the instruction box returns 1 (OK,
    // or automatically in the QC edition and unattended runs).
    operations.Download = [](frmDownload& window, int) {
        if (V5_ShowConnectionInstructions() == 1) V5_DownloadDatalogger(window);
    };
    operations.Configure = [](frmDownload& window, int) {
        if (V5_ShowConnectionInstructions() == 1) V5_ConfigurationDownload(window);
    };
    operations.SetTime = [](frmDownload& window, int) {
        if (V5_ShowConnectionInstructions() == 1) V5_SetTime(window);
    };
    operations.Clear = [](frmDownload& window, int) {
        if (V5_ShowConnectionInstructions() == 1) V5_ClearDatalogger(window);
    };
    return operations;
}

// The session list, the summary, its alarm summary, data table, graphs and
// files; the other commands say they are not available.
SummaryFamily SessionWindows() {
    SummaryFamily family;
    family.ShowSession = [] {
        if (IsShownSession()) V5_InitSessionSummaryForm(V5Sessions[CurrentSessionIndex], CurrentSessionIndex);
    };
    family.StoreComment = V5_StoreSessionComment;
    family.PrepareAlarmSummary = [](const QString&) { V5_ShowSessionAlarmSummary(); };
    family.FillAlarmSettings = V5_ReadAlarmSettings;
    family.ShowDataTable = [] {
        if (IsShownSession()) V5_LoadDataTable(V5Sessions[CurrentSessionIndex], V5DataloggerRecords);
    };
    family.OpenDataFile = V5_OpenDataFileDialog;
    family.SaveDataFile = [] { return V5_WriteDataFile(CurrentDataFilePath); };
    // V5_SaveDataFileAs gets the serial number text shown on the summary form, not the one in
    // V5CurrentSession.
    family.SaveDataFileAs = [] { return V5_SaveDataFileAs(LoadedForm<frmVexaSummary>().lbl_Serial_Num_Value->text()); };
    family.ShowGraphs = [] {
        if (IsShownSession()) V5_ShowSessionGraph(V5Sessions[CurrentSessionIndex], V5DataloggerRecords, CurrentSessionIndex);
    };
    family.PrintSummary = InitSummaryPrint;
    // The first int argument is ignored; only the first row and row count reach the page fill.
    family.FillTablePage = [](int, int first, int count) { V5_FillDataTablePage(first, count); };
    family.ExportLayout = [](int) { return V5_TableExportLayout(); };
    // Example: serial 1234, session 2 of 5 gives the serial caption, 1234, the session caption, 2,
    // the separator text and 5.
    family.TableSessionCaption = [] {
        return UITexts[944] + " " + QString::number(V5CurrentSession.SerialNumber) + " " + UITexts[943] + " " +
               QString::number(CurrentSessionIndex) + UITexts[574] + QString::number(SessionCount);
    };
    return family;
}

}  // namespace

void RegisterVexa5() {
    // Operations, graphs, table print and the summary report are keyed by model code 5, while the
    // summary and config windows are keyed by the name "Vexa 5".
    RegisterFamilyOperations(V5ModelCode, Operations());
    RegisterPortDetector(DetectorSlot::Vexa5, V5_DetectOnPort);
    RegisterSummaryFamily(QStringLiteral("Vexa 5"), SessionWindows());
    RegisterGraphFamily(V5ModelCode, V5_GraphFamily());
    RegisterTablePrint(V5ModelCode, V5_TablePrint);
    // The report indexes V5Sessions with the session number it is given, in the same 1-based way
    // as CurrentSessionIndex.
    RegisterSummaryReport(V5ModelCode, {QStringLiteral("Vexa5Sum.rpt"), false, [](int session, const ReportOutput& output) {
                                            return V5_SessionSummaryPrint(V5Sessions[session], session, output);
                                        }});
    // Files ending in .VX5 open through V5_OpenAndShowDataFile.
    frmMain::RegisterDataFileReader(".VX5", V5_OpenAndShowDataFile);
    RegisterConfigFamily(QStringLiteral("Vexa 5"), V5_ConfigFamily());
}

}  // namespace fenlor
