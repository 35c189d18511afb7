// The search-results window's part in the scheduled automatic download: the
// docked instruments found are downloaded one after another, the end is
// logged, the window unloads and the user may read the results file.
#include <QDialog>
#include <QFile>
#include <QListWidget>
#include <QTextEdit>
#include <QVBoxLayout>

#include "core/AutoDownload.h"
#include "core/DataOperations.h"
#include "core/Global.h"
#include "core/UITexts.h"
#include "core/frmFileSaveStatus.h"
#include "link/frmDebug.h"
#include "link/frmDownload.h"
#include "platform/AnsiText.h"
#include "platform/Dialogs.h"
#include "platform/Forms.h"

namespace fenlor {

namespace {

bool IsDockedModel(int model) { return model == 4 || model == 5 || model == 6; }

// The trace window, sized like the search-results window, shows the results
// file modally.
void ShowResultsFile(const QSize& size) {
    QFile file(AppDir + AutoDLResultsFileName);
    file.open(QIODevice::ReadOnly);
    frmDebug& trace = LoadedForm<frmDebug>();
    trace.txtDebug->setPlainText(FromAnsi(file.readAll()));
    QDialog viewer;
    viewer.setObjectName("AutoDLResults");
    viewer.setWindowTitle(trace.windowTitle());
    auto* layout = new QVBoxLayout(&viewer);
    layout->setContentsMargins(0, 0, 0, 0);
    trace.setParent(&viewer, Qt::Widget);
    layout->addWidget(&trace);
    viewer.resize(size);
    ShowModal(viewer);
}

void OfferDownloadDetails(const QSize& size) {
    const QString question = UITexts[270] + MediumTimeText(frmFileSaveStatus::Now()) + ".  " + UITexts[271];
    if (MsgBox(question, Mb::YesNo | Mb::Question, UITexts[272]) == Mb::Yes) ShowResultsFile(size);
}

}  // namespace

void frmDownload::DownloadAllAvailableInstruments() {
    WindowBusy = true;
    CommandBtnDisable();
    FileMenuInvisible();
    EnableCOMLights();
    for (int entry = 1; entry <= FoundInstrumentCount; ++entry) {
        lst_Instruments->setCurrentRow(entry - 1);
        const int model = FoundInstruments[entry].InstrumentType;
        if (!IsDockedModel(model)) continue;
        ++DataOperationNumber;
        if (const auto download = FamilyOperationsOf(model).Download) download(*this, model);
        // Cancel ends the whole run, not only the instrument it stopped.
        if (CancelRequested) break;
    }
    CommandBtnEnable();
    FileMenuVisible();
    DisableCOMLights();
    WindowBusy = false;
}

void frmDownload::FinishAutomaticDownload() {
    DownloadAllAvailableInstruments();
    WriteAutoDLResultsFile(UITexts[270] + LongTimeText(frmFileSaveStatus::Now()) + "!", 1);
    const QSize windowSize = size();
    WindowBusy = false;
    // The window unloads itself here; nothing below may touch it.
    close();
    OfferDownloadDetails(windowSize);
    AutoDownloadMode = false;
}

}  // namespace fenlor
