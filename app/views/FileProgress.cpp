#include "views/FileProgress.h"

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
    MsgBox(QStringLiteral("The data could not be saved to\r\n%1\r\n\r\n%2\r\n\r\nThe file was not changed.")
               .arg(NormalizeSeparators(path), reason),
           Mb::Critical, modelName + " Data File Save Error");
}

}  // namespace fenlor
