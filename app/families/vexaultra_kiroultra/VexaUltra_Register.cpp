#include "families/vexaultra_kiroultra/VexaUltra_Register.h"

#include "core/Global.h"
#include "families/vexaultra_kiroultra/VexaUltra.h"
#include "families/vexaultra_kiroultra/VexaUltra_Clear.h"
#include "families/vexaultra_kiroultra/VexaUltra_ConfigForm.h"
#include "families/vexaultra_kiroultra/VexaUltra_Configure.h"
#include "families/vexaultra_kiroultra/VexaUltra_Download.h"
#include "families/vexaultra_kiroultra/VexaUltra_Link.h"
#include "families/vexaultra_kiroultra/VexaUltra_QC.h"
#include "families/vexaultra_kiroultra/VexaUltra_SetTime.h"
#include "families/vexaultra_kiroultra/VexaUltra_Summary.h"
#include "link/PortScan.h"
#include "platform/AnsiText.h"
#include "link/frmDownload.h"
#include "views/SummaryFamilies.h"

namespace fenlor {

namespace {

bool IsShownSession() { return CurrentSessionIndex >= 0 && CurrentSessionIndex < int(VUSessionList.size()); }

VUSessionHeader& ShownHeader() { return VUSessions[VUSessionList[CurrentSessionIndex]]; }

constexpr int VexaPlusModelCode = 11;

// In the QC edition Configure is the QC download, of a Vexa Ultra or a Vexa
// Plus.
FamilyOperations Operations() {
    FamilyOperations operations;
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

// The session list and the summary; the table, graphs, save and print say
// they are not available.
SummaryFamily SessionWindows() {
    SummaryFamily family;
    family.ZeroBasedSessions = true;
    family.ShowSession = [] {
        if (IsShownSession()) VU_InitSessionSummaryForm(ShownHeader());
    };
    family.StoreComment = [](const QString& comment) {
        if (!IsShownSession()) return;
        ShownHeader().Comment = ToAnsi(comment);
        VUCurrentSession.Comment = ShownHeader().Comment;
    };
    family.SessionPoints = [] { return VUCurrentPoints.Count; };
    return family;
}

}  // namespace

void RegisterVexaUltra() {
    RegisterFamilyOperations(VUModelCode, Operations());
    FamilyOperations vexaPlus;
    vexaPlus.Configure = [](frmDownload& window, int model) {
        if (QcEdition) VU_QCDownload(window, model);
    };
    RegisterFamilyOperations(VexaPlusModelCode, vexaPlus);
    RegisterConfigFamily(VUModelName, VU_ConfigFamily());
    RegisterPortDetector(DetectorSlot::VexaUltra, VU_DetectOnPort);
    RegisterSummaryFamily(VUModelName, SessionWindows());
}

}  // namespace fenlor
