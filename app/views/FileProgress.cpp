#include "views/FileProgress.h"

#include <QFileInfo>

#include "core/Global.h"
#include "core/frmFileSaveStatus.h"
#include "link/frmDownload.h"
#include "platform/Dialogs.h"
#include "platform/Folders.h"
#include "platform/Forms.h"
#include "views/frmVexaSummary.h"

namespace fenlor {

void ShowFileReadProgress(const QString& text) {
    if (IsLoaded<frmFileSaveStatus>()) LoadedForm<frmFileSaveStatus>().DisplayStatusLine(true, 0, text);
    ShowSummaryAction(10, text);
    if (IsLoaded<frmDownload>()) LoadedForm<frmDownload>().DisplayStatusLine(true, 0, text);
}

void ShowSummaryAction(int action, const QString& text) {
    if (SummaryWindowOpen && IsLoaded<frmVexaSummary>()) LoadedForm<frmVexaSummary>().UpdateACTIONPanel(action, text);
}

void ShowDataFileSaveError(const QString& modelName, const QString& path, const QString& reason) {
    if (AutoDownloadMode) return;
    // A failed save leaves whatever was there as it was, so a file there now
    // is the old one; where there was none, there is nothing to reassure about.
    const QString kept =
        QFileInfo::exists(path) ? QStringLiteral("\r\n\r\nThe file was not changed.") : QString();
    MsgBox(QStringLiteral("The data could not be saved to\r\n%1\r\n\r\n%2").arg(NormalizeSeparators(path), reason) + kept,
           Mb::Critical, modelName + " Data File Save Error");
}

}  // namespace fenlor
