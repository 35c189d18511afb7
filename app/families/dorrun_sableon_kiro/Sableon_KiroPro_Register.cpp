/*
 * Wires the Dorrun, Sableon and four Kiro models into the program's per-model registries:
 * download, configure and set-time operations, session-window callbacks, file and table commands,
 * configuration, graph, table-print and summary-report entries. RegisterDorrunSableonKiro is the
 * single entry point; the helpers return structures of lambdas that read the shared session
 * globals (CurrentSessionIndex, SessionCount and the DRSB and KP session arrays) when they run,
 * not when they are registered. Sessions are numbered from 1, and each session callback indexes
 * the arrays only when CurrentSessionIndex lies in 1..SessionCount.
 */
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_Register.h"

#include <QLabel>

#include "core/Global.h"
#include "config_editor/ConfigFamilies.h"
#include "core/InstrumentTables.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_Config.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_Configure.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_EventReport.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_FileCommands.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_Graphs.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_Kiro.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_KiroSummary.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_Operations.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_Report.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_Summary.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_Table.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_TablePrint.h"
#include "link/Instrument_IO_Codec.h"
#include "link/frmDownload.h"
#include "reports/SummaryPrint.h"
#include "views/SummaryFamilies.h"
#include "views/TablePrint.h"
#include "views/frmEventTable.h"

namespace fenlor {

namespace {

// The instrument goes to standby after setting its clock, however it went.
void SetTime(frmDownload& window, int model) {
    const QString name = GetInstrumentName(model);
    // A nonzero result means no connection, and then neither the clock nor the standby command is
    // sent.
    if (window.IR_DEVICE_Connect(name, 0) != 0) return;
    DR_SB_KP_KVL_SetTime(window, name, true);
    // Standby is sent whatever DR_SB_KP_KVL_SetTime returned, since its result is ignored.
    window.IR_DEVICE_PutToSleep(name, StrToHex("STB"));
}

// Download connects to the chosen model first and returns quietly when the connection fails;
// Configure and SetTime are shared by the Sableon and Dorrun.
FamilyOperations DorrunSableonOperations() {
    FamilyOperations operations;
    operations.Download = [](frmDownload& window, int chosen) {
        if (window.IR_DEVICE_Connect(GetInstrumentName(chosen), 0) != 0) return;
        DR_SB_DataloggerDownload(window, chosen);
    };
    operations.Configure = DR_SB_Configure;
    operations.SetTime = SetTime;
    return operations;
}

// The model is captured by value, so the Sableon and Dorrun families each keep their own.
SummaryFamily SessionWindows(int model) {
    SummaryFamily family;
    family.ShowSession = [model] {
        if (CurrentSessionIndex >= 1 && CurrentSessionIndex <= SessionCount)
            DR_SB_InitSessionSummaryForm(model, DRSBSessions[CurrentSessionIndex]);
    };
    // The comment goes both to the listed session and to DRSBCurrentSession; an index out of range
    // stores nothing.
    family.StoreComment = [](const QString& comment) {
        if (CurrentSessionIndex < 1 || CurrentSessionIndex > SessionCount) return;
        DRSBSessions[CurrentSessionIndex].Comment = comment;
        DRSBCurrentSession.Comment = comment;
    };
    // The string argument is ignored.
    family.PrepareAlarmSummary = [](const QString&) { DR_SB_PrepareAlarmSummary(); };
    family.FillAlarmSettings = [model](frmVexaAlarms& form) { DR_SB_ReadAlarmSettings(form, model); };
    family.PrintSummary = InitSummaryPrint;
    family.ShowGraphs = [model] {
        if (CurrentSessionIndex >= 1 && CurrentSessionIndex <= SessionCount)
            DR_SB_ShowSessionGraph(model, GetInstrumentName(model), DRSBSessions[CurrentSessionIndex],
                                   DRSBDataloggerRecords, CurrentSessionIndex);
    };
    // Only the Dorrun gets event-list callbacks; the Sableon's family leaves them unset.
    if (model == DorrunModel) {
        family.LoadEventList = []() -> QDialog* { return &DR_SB_KP_LoadEventListWindow(); };
        family.EventListCaption = [] {
            // With no session in range, the caption falls back to InstrumentSerialNumber.
            const qint32 serial = CurrentSessionIndex >= 1 && CurrentSessionIndex <= SessionCount
                                      ? DRSBSessions[CurrentSessionIndex].SerialNumber
                                      : InstrumentSerialNumber;
            return "Dorrun Event List - (Serial #: " + FormatSerialNumber(serial) + ")";
        };
        family.FillEventList = [](frmEventTable& list) {
            DR_EventGridSetup(list);
            // The count loaded is the global EventCount.
            DR_LoadEvents(list, EventCount);
        };
        family.PrintEventList = [](frmEventTable&) { DR_EventsPrint(); };
    }
    return family;
}

// Same connect-then-download pattern as the Dorrun/Sableon; the download's result is discarded.
FamilyOperations KiroOperations() {
    FamilyOperations operations;
    operations.Download = [](frmDownload& window, int chosen) {
        if (window.IR_DEVICE_Connect(GetInstrumentName(chosen), 0) != 0) return;
        KP_KVL_KVR_DownloadDatalogger(window, chosen);
    };
    operations.Configure = KP_KVL_KVR_Configure;
    operations.SetTime = SetTime;
    return operations;
}

// The session windows follow the model of the data shown (CurrentInstrumentType).
SummaryFamily KiroSessionWindows() {
    SummaryFamily family;
    family.ShowSession = [] {
        if (CurrentSessionIndex >= 1 && CurrentSessionIndex <= SessionCount)
            KP_KVL_KVR_InitSessionSummaryForm(CurrentInstrumentType, KPSessions[CurrentSessionIndex]);
    };
    family.StoreComment = [](const QString& comment) {
        if (CurrentSessionIndex < 1 || CurrentSessionIndex > SessionCount) return;
        KPSessions[CurrentSessionIndex].Comment = comment;
        KPCurrentSession.Comment = comment;
    };
    family.PrepareAlarmSummary = [](const QString&) { KP_KVL_KVR_PrepareAlarmSummary(); };
    family.FillAlarmSettings = [](frmVexaAlarms& form) { KP_KVL_KVR_ReadAlarmSettings(form); };
    // A session whose sensor type code is 0 names the KiroPro and KiroLtd together.
    family.AlarmSettingsModelName = [] {
        // With no session in range, the name always follows CurrentInstrumentType.
        const bool shown = CurrentSessionIndex >= 1 && CurrentSessionIndex <= SessionCount;
        return shown && KPSessions[CurrentSessionIndex].SensorType == 0 ? QStringLiteral("KiroPro/Ltd")
                                                                        : GetInstrumentName(CurrentInstrumentType);
    };
    family.PrintSummary = InitSummaryPrint;
    family.ShowGraphs = [] {
        if (CurrentSessionIndex >= 1 && CurrentSessionIndex <= SessionCount)
            KP_KVL_KVR_ShowSessionGraph(CurrentInstrumentType, GetInstrumentName(CurrentInstrumentType),
                                        KPSessions[CurrentSessionIndex], KPDataloggerRecords, CurrentSessionIndex);
    };
    family.LoadEventList = []() -> QDialog* { return &DR_SB_KP_LoadEventListWindow(); };
    family.FillEventList = KP_KVL_KVR_FillEventList;
    // Printing follows the list's own EventInstrumentType, not CurrentInstrumentType.
    family.PrintEventList = [](frmEventTable& list) { KP_KVL_KVR_EventsPrint(list.EventInstrumentType); };
    return family;
}

}  // namespace

// The Sableon and Dorrun share one set of builders with the model as a parameter; the four Kiro
// models share another.
void RegisterDorrunSableonKiro() {
    for (const int model : {SableonModel, DorrunModel}) {
        RegisterFamilyOperations(model, DorrunSableonOperations());
        SummaryFamily family = SessionWindows(model);
        // File and table commands are added to the family before it is registered under the
        // instrument name.
        DR_SB_KP_AddFileCommands(family, model);
        DR_SB_KP_AddTableCommands(family, model);
        RegisterSummaryFamily(GetInstrumentName(model), family);
        RegisterConfigFamily(GetInstrumentName(model), DR_SB_ConfigFamily(model));
        RegisterGraphFamily(model, DR_SB_GraphFamily(model));
        RegisterTablePrint(model, DR_SB_TablePrint);
        // Both models use the same report file, and the lambda indexes DRSBSessions directly with
        // the session number it is given.
        RegisterSummaryReport(model, {QStringLiteral("SBSum.rpt"), false, [model](int session, const ReportOutput& output) {
                                          return DR_SB_SessionSummaryPrint(model, DRSBSessions[session], session, output);
                                      }});
    }
    for (const int model : {KiroProModel, KiroLtdModel, KiroVisionEXModel, KiroVisionIRModel}) {
        // Each Kiro model gets its own copy of the same operations and session windows.
        RegisterFamilyOperations(model, KiroOperations());
        SummaryFamily family = KiroSessionWindows();
        DR_SB_KP_AddFileCommands(family, model);
        DR_SB_KP_AddTableCommands(family, model);
        RegisterSummaryFamily(GetInstrumentName(model), family);
        RegisterConfigFamily(GetInstrumentName(model), KP_KVL_KVR_ConfigFamily(model));
        // The KiroLtd logs events only: it has no graphs.
        if (model != KiroLtdModel) RegisterGraphFamily(model, KP_KVL_KVR_GraphFamily(model));
        RegisterTablePrint(model, KP_KVL_KVR_TablePrint);
    }
    // The KiroLtd prints under the KiroPro's code; the data keep their own model.
    for (const int printCode : {KiroProModel, KiroVisionEXModel, KiroVisionIRModel})
        RegisterSummaryReport(printCode, {QStringLiteral("KPSum.rpt"), false, [](int session, const ReportOutput& output) {
                                              // The model printed is CurrentInstrumentType, not
                                              // the print code, so KiroLtd data keep their own
                                              // model.
                                              return KP_KVL_KVR_SessionSummaryPrint(CurrentInstrumentType,
                                                                                    KPSessions[session], session, output);
                                          }});
    // Data file readers and event-list families are registered once, after all models.
    DR_SB_KP_RegisterDataFileReaders();
    DR_SB_KP_RegisterEventListFamilies();
}

}  // namespace fenlor
