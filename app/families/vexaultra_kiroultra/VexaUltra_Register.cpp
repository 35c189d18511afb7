/*
 * Registers the Vexa Ultra and the Vexa Plus with the program's shared tables. Both model codes
 * get download-window operations. The Vexa Ultra alone also gets its configuration family, port
 * probe, session summary windows, ".VXU" data file reader, summary report, table printing and
 * graphs. The summary callbacks act on the session that CurrentSessionIndex picks through
 * VUSessionList into VUSessions, and do nothing when that index is out of range.
 */
#include "families/vexaultra_kiroultra/VexaUltra_Register.h"

#include "core/Global.h"
#include "core/UITexts.h"
#include "core/frmMain.h"
#include "families/vexaultra_kiroultra/VexaUltra.h"
#include "families/vexaultra_kiroultra/VexaUltra_Alarms.h"
#include "families/vexaultra_kiroultra/VexaUltra_Clear.h"
#include "families/vexaultra_kiroultra/VexaUltra_ConfigForm.h"
#include "families/vexaultra_kiroultra/VexaUltra_Configure.h"
#include "families/vexaultra_kiroultra/VexaUltra_Download.h"
#include "families/vexaultra_kiroultra/VexaUltra_FileCommands.h"
#include "families/vexaultra_kiroultra/VexaUltra_Graphs.h"
#include "families/vexaultra_kiroultra/VexaUltra_Link.h"
#include "families/vexaultra_kiroultra/VexaUltra_Report.h"
#include "families/vexaultra_kiroultra/VexaUltra_QC.h"
#include "families/vexaultra_kiroultra/VexaUltra_SetTime.h"
#include "families/vexaultra_kiroultra/VexaUltra_Summary.h"
#include "families/vexaultra_kiroultra/VexaUltra_Table.h"
#include "families/vexaultra_kiroultra/VexaUltra_TablePrint.h"
#include "link/PortScan.h"
#include "platform/AnsiText.h"
#include "link/frmDownload.h"
#include "reports/SummaryPrint.h"
#include "views/SummaryFamilies.h"
#include "views/TablePrint.h"
#include "views/frmVexaSummary.h"
#include "platform/Forms.h"

#include <QLabel>

namespace fenlor {

namespace {

// False for -1 or an index past the list, so the callbacks below skip instead of indexing out of
// range.
bool IsShownSession() { return CurrentSessionIndex >= 0 && CurrentSessionIndex < int(VUSessionList.size()); }

// Requires IsShownSession() to be true; VUSessionList maps the shown index to an entry of
// VUSessions.
VUSessionHeader& ShownHeader() { return VUSessions[VUSessionList[CurrentSessionIndex]]; }

constexpr int VexaPlusModelCode = 11;

// In the QC edition Configure is the QC download, of a Vexa Ultra or a Vexa
// Plus.
FamilyOperations Operations() {
    FamilyOperations operations;
    // In the QC edition Configure skips the instruction box; otherwise each operation runs only
    // after the operator answers OK (1).
    operations.Configure = [](frmDownload& window, int model) {
        if (QcEdition) VU_QCDownload(window, model);
        else if (VU_ShowConnectionInstructions() == 1) VU_ConfigurationDownload(window);
    };
    operations.Download = [](frmDownload& window, int) {
        if (VU_ShowConnectionInstructions() == 1) VU_DownloadDatalogger(window);
    };
    operations.SetTime = [](frmDownload& window, int) {
        if (VU_ShowConnectionInstructions() == 1) VU_SetTime(window);
    };
    operations.Clear = [](frmDownload& window, int) {
        if (VU_ShowConnectionInstructions() == 1) VU_ClearDatalogger(window);
    };
    return operations;
}

// The session list, the summary and every command of its window.
SummaryFamily SessionWindows() {
    SummaryFamily family;
    family.ZeroBasedSessions = true;
    family.ShowSession = [] {
        if (IsShownSession()) VU_InitSessionSummaryForm(ShownHeader());
    };
    // The comment is stored in ANSI form on the header and copied to VUCurrentSession so that both
    // hold the same text.
    family.StoreComment = [](const QString& comment) {
        if (!IsShownSession()) return;
        ShownHeader().Comment = ToAnsi(comment);
        VUCurrentSession.Comment = ShownHeader().Comment;
    };
    family.SessionPoints = [] { return VUCurrentPoints.Count; };
    family.OpenDataFile = VU_OpenDataFileDialog;
    family.SaveDataFile = [] { return VU_WriteDataFile(CurrentDataFilePath); };
    // The serial shown on the summary window is passed on as the suggested name text.
    family.SaveDataFileAs = [] { return VU_SaveDataFileAs(LoadedForm<frmVexaSummary>().lbl_Serial_Num_Value->text()); };
    family.ShowDataTable = [] {
        if (IsShownSession()) VU_LoadDataTable(ShownHeader(), VUDataloggerRecords);
    };
    family.FillTablePage = [](int, int first, int count) { VU_FillDataTablePage(first, count); };
    family.ExportLayout = [](int) { return VU_TableExportLayout(); };
    family.FillAlarmSettings = VU_ReadAlarmSettings;
    family.PrintSummary = InitSummaryPrint;
    family.ShowGraphs = [] {
        if (IsShownSession()) VU_ShowSessionGraph(ShownHeader(), VUDataloggerRecords);
    };
    // Sessions are zero-based, so index 0 is shown as session 1 of SessionCount.
    family.TableSessionCaption = [] {
        return UITexts[944] + " " + QString::number(VUCurrentSession.SerialNumber) + " " + UITexts[943] + " " +
               QString::number(CurrentSessionIndex + 1) + UITexts[574] + QString::number(SessionCount);
    };
    return family;
}

}  // namespace

void RegisterVexaUltra() {
    RegisterFamilyOperations(VUModelCode, Operations());
    // The Vexa Plus gets only Configure, which acts only in the QC edition; outside it the button
    // does nothing.
    FamilyOperations vexaPlus;
    vexaPlus.Configure = [](frmDownload& window, int model) {
        if (QcEdition) VU_QCDownload(window, model);
    };
    RegisterFamilyOperations(VexaPlusModelCode, vexaPlus);
    RegisterConfigFamily(VUModelName, VU_ConfigFamily());
    RegisterPortDetector(DetectorSlot::VexaUltra, VU_DetectOnPort);
    RegisterSummaryFamily(VUModelName, SessionWindows());
    frmMain::RegisterDataFileReader(".VXU", VU_OpenAndShowDataFile);
    // An index out of range returns false, and && stops before VUSessions is touched.
    RegisterSummaryReport(VUModelCode, {QStringLiteral("VexaSum.rpt"), true, [](int index, const ReportOutput& output) {
                              return index >= 0 && index < int(VUSessionList.size()) &&
                                     VU_SessionSummaryPrint(VUSessions[VUSessionList[index]], index, output);
                          }});
    RegisterTablePrint(VUModelCode, VU_TablePrint);
    RegisterGraphFamily(VUModelCode, VU_GraphFamily());
}

}  // namespace fenlor
