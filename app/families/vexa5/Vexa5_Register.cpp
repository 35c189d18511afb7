#include "families/vexa5/Vexa5_Register.h"

#include "core/Global.h"
#include "families/vexa5/Vexa5.h"
#include "families/vexa5/Vexa5_Clear.h"
#include "families/vexa5/Vexa5_Config.h"
#include "families/vexa5/Vexa5_Configure.h"
#include "families/vexa5/Vexa5_Download.h"
#include "families/vexa5/Vexa5_Link.h"
#include "families/vexa5/Vexa5_SetTime.h"
#include "families/vexa5/Vexa5_Summary.h"
#include "link/PortScan.h"
#include "link/frmDownload.h"
#include "views/SummaryFamilies.h"

namespace fenlor {

namespace {

bool IsShownSession() { return CurrentSessionIndex >= 1 && CurrentSessionIndex <= SessionCount; }

FamilyOperations Operations() {
    FamilyOperations operations;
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

// The session list and the session's identity and times; the other commands
// say they are not available.
SummaryFamily SessionWindows() {
    SummaryFamily family;
    family.ShowSession = [] {
        if (IsShownSession()) V5_InitSessionSummaryForm(V5Sessions[CurrentSessionIndex], CurrentSessionIndex);
    };
    family.StoreComment = [](const QString& comment) {
        if (!IsShownSession()) return;
        V5Sessions[CurrentSessionIndex].Comment = comment;
        V5CurrentSession.Comment = comment;
    };
    return family;
}

}  // namespace

void RegisterVexa5() {
    RegisterFamilyOperations(V5ModelCode, Operations());
    RegisterPortDetector(DetectorSlot::Vexa5, V5_DetectOnPort);
    RegisterSummaryFamily(QStringLiteral("Vexa 5"), SessionWindows());
    RegisterConfigFamily(QStringLiteral("Vexa 5"), V5_ConfigFamily());
}

}  // namespace fenlor
