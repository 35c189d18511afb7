#include "families/dorrun_sableon_kiro/Sableon_KiroPro_Register.h"

#include <QLabel>

#include "core/Global.h"
#include "core/InstrumentTables.h"
#include "core/PendingFeatures.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_Operations.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_Summary.h"
#include "link/Instrument_IO_Codec.h"
#include "link/frmDownload.h"
#include "views/SummaryFamilies.h"

namespace fenlor {

namespace {

// The instrument goes to standby after setting its clock, however it went.
void SetTime(frmDownload& window, int model) {
    const QString name = GetInstrumentName(model);
    if (window.IR_DEVICE_Connect(name, 0) != 0) return;
    DR_SB_KP_KVL_SetTime(window, name, true);
    window.IR_DEVICE_PutToSleep(name, StrToHex("STB"));
}

FamilyOperations DorrunSableonOperations() {
    FamilyOperations operations;
    operations.Download = [](frmDownload& window, int chosen) {
        if (window.IR_DEVICE_Connect(GetInstrumentName(chosen), 0) != 0) return;
        DR_SB_DataloggerDownload(window, chosen);
    };
    operations.SetTime = SetTime;
    return operations;
}

SummaryFamily SessionWindows(int model) {
    SummaryFamily family;
    family.ShowSession = [model] {
        if (CurrentSessionIndex >= 1 && CurrentSessionIndex <= SessionCount)
            DR_SB_InitSessionSummaryForm(model, DRSBSessions[CurrentSessionIndex]);
    };
    family.StoreComment = [](const QString& comment) {
        if (CurrentSessionIndex < 1 || CurrentSessionIndex > SessionCount) return;
        DRSBSessions[CurrentSessionIndex].Comment = comment;
        DRSBCurrentSession.Comment = comment;
    };
    family.PrepareAlarmSummary = [](const QString&) { DR_SB_PrepareAlarmSummary(); };
    family.FillAlarmSettings = [model](frmVexaAlarms& form) { DR_SB_ReadAlarmSettings(form, model); };
    // The Dorrun's events are kept; their window is not in this version.
    if (model == DorrunModel)
        family.LoadEventList = []() -> QDialog* {
            SayNotAvailable("The event list window");
            return nullptr;
        };
    return family;
}

}  // namespace

void RegisterDorrunSableonKiro() {
    for (const int model : {SableonModel, DorrunModel}) {
        RegisterFamilyOperations(model, DorrunSableonOperations());
        RegisterSummaryFamily(GetInstrumentName(model), SessionWindows(model));
    }
    // The Kiro models' own operations come later; setting their clock is the family's.
    for (const int model : {KiroProModel, KiroLtdModel, KiroVisionEXModel, KiroVisionIRModel}) {
        FamilyOperations operations;
        operations.SetTime = SetTime;
        RegisterFamilyOperations(model, operations);
    }
}

}  // namespace fenlor
