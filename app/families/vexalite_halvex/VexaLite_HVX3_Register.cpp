/*
 * Registers the Vexa Lite and Halvex 3 with the shared windows by building a set of callbacks for
 * each of the two models and handing them to the registries. The download and clock-setting
 * callbacks connect over the instrument link first and stop when the connect call returns nonzero.
 * The session-window callbacks capture the model number or name at registration. They read the
 * current session index, the session list and the data-file path from globals each time they run,
 * so they follow whichever session is current. Some registries are keyed by the model number and
 * others by the model name.
 */
#include "families/vexalite_halvex/VexaLite_HVX3_Register.h"

#include <QLabel>

#include "core/frmMain.h"
#include "families/vexalite_halvex/VexaLite_HVX3.h"
#include "families/vexalite_halvex/VexaLite_HVX3_AlarmViews.h"
#include "families/vexalite_halvex/VexaLite_HVX3_Config.h"
#include "families/vexalite_halvex/VexaLite_HVX3_FileCommands.h"
#include "families/vexalite_halvex/VexaLite_HVX3_Graphs.h"
#include "families/vexalite_halvex/VexaLite_HVX3_Operations.h"
#include "families/vexalite_halvex/VexaLite_HVX3_Report.h"
#include "families/vexalite_halvex/VexaLite_HVX3_Summary.h"
#include "families/vexalite_halvex/VexaLite_HVX3_Table.h"
#include "families/vexalite_halvex/VexaLite_HVX3_TableExport.h"
#include "families/vexalite_halvex/VexaLite_HVX3_TablePrint.h"
#include "link/Instrument_IO_Codec.h"
#include "link/frmDownload.h"
#include "platform/Forms.h"
#include "reports/SummaryPrint.h"
#include "views/SummaryFamilies.h"
#include "views/TablePrint.h"
#include "views/frmVexaSummary.h"

namespace fenlor {

namespace {

// Each call builds a fresh set of callbacks. The model arrives at call time as `chosen`, so one
// set serves both models.
FamilyOperations Operations() {
    FamilyOperations operations;
    operations.Download = [](frmDownload& window, int chosen) {
        // A nonzero result from the connect call means the link was not made, and nothing is
        // downloaded.
        if (window.IR_DEVICE_Connect(HVX3_VL_ModelName(chosen), 0) != 0) return;
        // The Vexa Lite has its own datalogger download; any other model chosen here takes the
        // Halvex 3 path.
        if (chosen == VexaLiteModel)
            VL_DataloggerDownload(window);
        else
            HVX3_DataloggerDownload(window);
    };
    operations.Configure = HVX3_VL_Configure;
    // The instrument goes to standby after setting its clock, however it went.
    operations.SetTime = [](frmDownload& window, int chosen) {
        const QString name = HVX3_VL_ModelName(chosen);
        if (window.IR_DEVICE_Connect(name, 0) != 0) return;
        HVX3_VL_SetTime(window, chosen);
        window.IR_DEVICE_PutToSleep(name, StrToHex("STB"));
    };
    return operations;
}

SummaryFamily SessionWindows(int model) {
    const QString name = HVX3_VL_ModelName(model);
    SummaryFamily family;
    family.ShowSession = [model] { HVX3_VL_InitSessionSummaryForm(model); };
    family.StoreComment = HVX3_VL_StoreSessionComment;
    family.PrepareAlarmSummary = [](const QString& modelName) {
        HVX3VLAlarmTexts texts;
        HVX3_VL_ShowSessionAlarmSummary(modelName, texts);
    };
    // The session index is read when the table is opened, not at registration, so the table shows
    // whichever session is current then.
    family.ShowDataTable = [name] {
        HVX3_VL_LoadDataTable(name, HVX3VLSessions[CurrentSessionIndex], HVX3VLDataloggerRecords,
                              CurrentSessionIndex);
    };
    family.OpenDataFile = [model] { model == VexaLiteModel ? VL_OpenDataFileDialog() : HVX3_OpenDataFileDialog(); };
    family.SaveDataFile = [name] { return HVX3_VL_WriteDataFile(name, CurrentDataFilePath); };
    family.SaveDataFileAs = [name, model] {
        // The serial number is read from the label of the loaded Vexa summary window at the moment
        // of saving.
        return HVX3_VL_SaveDataFileAs(name, model, LoadedForm<frmVexaSummary>().lbl_Serial_Num_Value->text());
    };
    family.ShowGraphs = [name] {
        HVX3_VL_ShowSessionGraph(name, HVX3VLSessions[CurrentSessionIndex], HVX3VLDataloggerRecords,
                                 CurrentSessionIndex);
    };
    family.FillTablePage = HVX3_VL_FillDataTablePage;
    family.ExportLayout = HVX3_VL_TableExportLayout;
    // Joins UI texts with the unit ID, the current index and the count. For unit 1234, session 2
    // of 5 it reads text 944, "1234", text 943, "2", text 574, "5".
    family.TableSessionCaption = [] {
        return UITexts[944] + " " + QString::number(HVX3VLCurrentSession.UnitID) + " " + UITexts[943] + " " +
               QString::number(CurrentSessionIndex) + UITexts[574] + QString::number(SessionCount);
    };
    family.FillAlarmSettings = [name](frmVexaAlarms& form) { HVX3_VL_ReadAlarmSettings(form, name); };
    family.PrintSummary = InitSummaryPrint;
    return family;
}

SummaryReport PrintedSummary(int model) {
    // The callback prints the stored session at the index it is given, which need not be the
    // current one.
    return {HVX3_VL_SummaryDesign(model), false, [model](int session, const ReportOutput& output) {
                return HVX3_VL_SessionSummaryPrint(model, HVX3VLSessions[session], session, output);
            }};
}

}  // namespace

void RegisterVexaLiteHalvex() {
    // Both models get the same kinds of callbacks; only the captured model number or name differs.
    for (const int model : {VexaLiteModel, Halvex3Model}) {
        const QString name = HVX3_VL_ModelName(model);
        RegisterFamilyOperations(model, Operations());
        // The summary and config registries are keyed by the model's name, the others by its
        // number.
        RegisterSummaryFamily(name, SessionWindows(model));
        RegisterSummaryReport(model, PrintedSummary(model));
        RegisterTablePrint(model, HVX3_VL_TablePrint);
        RegisterGraphFamily(model, HVX3_VL_GraphFamily(model));
        RegisterConfigFamily(name, HVX3_VL_ConfigFamily(model));
    }
    // Each reader passes its model name as a literal, chosen by the file extension.
    frmMain::RegisterDataFileReader(".VLT", [](const QString& path) { HVX3_VL_OpenAndShowDataFile("Vexa Lite", path); });
    frmMain::RegisterDataFileReader(".HX3", [](const QString& path) { HVX3_VL_OpenAndShowDataFile("Halvex 3", path); });
}

}  // namespace fenlor
