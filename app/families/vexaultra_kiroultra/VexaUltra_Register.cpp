#include "families/vexaultra_kiroultra/VexaUltra_Register.h"

#include "core/Global.h"
#include "families/vexaultra_kiroultra/VexaUltra.h"
#include "families/vexaultra_kiroultra/VexaUltra_Download.h"
#include "families/vexaultra_kiroultra/VexaUltra_Link.h"
#include "families/vexaultra_kiroultra/VexaUltra_Summary.h"
#include "link/PortScan.h"
#include "platform/AnsiText.h"
#include "link/frmDownload.h"
#include "views/SummaryFamilies.h"

namespace fenlor {

namespace {

bool IsShownSession() { return CurrentSessionIndex >= 0 && CurrentSessionIndex < int(VUSessionList.size()); }

VUSessionHeader& ShownHeader() { return VUSessions[VUSessionList[CurrentSessionIndex]]; }

// Configure, Set Time and Clear stay empty: the search-results window says
// this version cannot do them for the Vexa Ultra yet.
FamilyOperations Operations() {
    FamilyOperations operations;
    operations.Download = [](frmDownload& window, int) {
        if (VU_ShowConnectionInstructions() == 1) VU_DownloadDatalogger(window);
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
    RegisterPortDetector(DetectorSlot::VexaUltra, VU_DetectOnPort);
    RegisterSummaryFamily(VUModelName, SessionWindows());
}

}  // namespace fenlor
