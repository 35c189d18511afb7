/*
 * Opens and saves Kiro Ultra data files from the summary window. KU_OpenDataFile reads, decodes
 * and processes a file into a local KUDataFileContent. Only when all of that succeeds does Keep
 * move it into the shared globals and ShowNewestSession refill the summary window. Saving encodes
 * the sessions in memory and writes them through WriteFileSafely. Progress goes to the summary
 * window's action panel when it is open, and to the status lines of whichever of the download and
 * file-save windows are loaded.
 */
#include "families/vexaultra_kiroultra/KiroUltra_FileCommands.h"

#include "core/File_IO.h"
#include "core/Global.h"
#include "core/Settings.h"
#include "core/UITexts.h"
#include "core/Utilities.h"
#include "core/frmFileSaveStatus.h"
#include "families/vexaultra_kiroultra/KiroUltra_Files.h"
#include "families/vexaultra_kiroultra/KiroUltra_Link.h"
#include "families/vexaultra_kiroultra/KiroUltra_Summary.h"
#include "link/frmDownload.h"
#include "platform/Dialogs.h"
#include "platform/Format.h"
#include "platform/Forms.h"
#include "platform/SafeFile.h"
#include "platform/WaitCursor.h"
#include "platform/WidgetColours.h"
#include "views/FileProgress.h"
#include "views/SessionViews.h"
#include "views/frmVexaSummary.h"

#include <QAction>

namespace fenlor {

namespace {

constexpr int FileDialogFlags = 6150;
constexpr int OpenAction = 1, SaveAction = 2;
constexpr int SubscriptOutOfRange = 9;

// The summary window owns the file dialogs when it is loaded; otherwise they have no parent.
QWidget* SummaryOwner() { return IsLoaded<frmVexaSummary>() ? &LoadedForm<frmVexaSummary>() : nullptr; }

// Both action-panel helpers do nothing unless the summary window is both marked open and loaded.
void ShowAction(const QString& text) {
    if (SummaryWindowOpen && IsLoaded<frmVexaSummary>()) LoadedForm<frmVexaSummary>().UpdateACTIONPanel(10, text);
}

void ClearAction() {
    if (SummaryWindowOpen && IsLoaded<frmVexaSummary>()) LoadedForm<frmVexaSummary>().UpdateACTIONPanel(20, " ");
}

// The search-results window's status line and the file-save status window.
void ShowStatusLines(const QString& text, quint32 colour = Bgr::Black) {
    if (IsLoaded<frmDownload>()) LoadedForm<frmDownload>().DisplayStatusLine(true, colour, text);
    if (IsLoaded<frmFileSaveStatus>())
        LoadedForm<frmFileSaveStatus>().DisplayStatusLine(true, colour, text);
}

void ShowReadError(int number, const QString& description) {
    MsgBox(UITexts[602] + Str(number) + " (" + description + UITexts[630] + "\r\n" + UITexts[604] + "\r\n" +
               UITexts[605],
           Mb::Critical, KUFamilyName + UITexts[631]);
}

// Read as the outcome here means the file decoded whole but processing its sessions failed.
void ReportFailure(KUDataFileContent::Outcome outcome) {
    switch (outcome) {
    case KUDataFileContent::HeaderEnded: ShowSessionEofMessage(); break;
    case KUDataFileContent::SessionsEnded: ShowDataloggerEofMessage(); break;
    case KUDataFileContent::TooMany: ShowReadError(SubscriptOutOfRange, QStringLiteral("Subscript out of range")); break;
    case KUDataFileContent::Read: MsgBox(UITexts[954], Mb::Exclamation, UITexts[955]); break;
    }
}

// The file's sessions, processed, or nothing when it does not read whole or
// holds no session worth keeping (reported).
bool ReadFile(const QString& path, KUDataFileContent& content) {
    QString reason;
    int number = 0;
    // ReadChosenFile is given the byte limit; when it gives nothing, its reason and number go into
    // the read-error box.
    const std::optional<QByteArray> bytes = ReadChosenFile(path, KUDataFileMaxBytes, &reason, &number);
    if (!bytes) {
        ShowReadError(number, reason);
        return false;
    }
    content = KU_DecodeDataFile(*bytes);
    // Processing works on the local content, so a failure here leaves KUHeader and KUSessions as
    // they were.
    if (content.outcome == KUDataFileContent::Read && KU_ProcessSessionData(content.sessions, content.header))
        return true;
    ReportFailure(content.outcome);
    return false;
}

void Keep(KUDataFileContent content, const QString& path) {
    KUHeader = content.header;
    KU_NoteModel(KUHeader);
    KUSessions = std::move(content.sessions);
    SessionCount = qint16(KUSessions.size());
    CurrentSessionIndex = 0;
    CurrentInstrumentType = KUModelCode;
    CurrentDataFilePath = path;
    DataFileAvailable = true;
    // The sessions now match the file, so they count as saved and the file as available; graph
    // data is marked as not ready.
    SessionDataSaved = true;
    SessionCommentsModified = false;
    GraphDataReady = false;
}

void ShowNewestSession() {
    KU_LoadSessionList();
    // The summary window opens on the first session in KUSessions.
    KU_InitSessionSummaryForm(KUSessions.front());
    frmVexaSummary& form = LoadedForm<frmVexaSummary>();
    form.mnuFileItem[2]->setEnabled(true);
    form.UpdateCaption(frmVexaSummary::ModelName());
}

}  // namespace

bool KU_OpenDataFile(const QString& path) {
    WaitCursor wait;
    // The folder is remembered even when the file then fails to read.
    LastDirectory = DirectoryOfPath(path);
    ShowAction(UITexts[1103] + KUFamilyName + UITexts[1165]);
    ShowStatusLines(UITexts[1103] + KUFamilyName + UITexts[1166]);
    KUDataFileContent content;
    const bool read = ReadFile(path, content);
    // The action panel is cleared before the outcome is shown on the status lines, whether the
    // read failed or not.
    ClearAction();
    if (!read) {
        ShowStatusLines(UITexts[1103] + KUFamilyName + " File Was NOT Read successfully", Bgr::Red);
        return false;
    }
    Keep(std::move(content), path);
    ShowAction(UITexts[1123]);
    ShowNewestSession();
    ShowStatusLines(UITexts[1103] + KUFamilyName + UITexts[1167], Bgr::Green);
    ClearAction();
    return true;
}

void KU_OpenDataFileDialog() {
    const QString path = ShowFileDialog(SummaryOwner(), LastDirectory, UITexts[246], QStringLiteral("fnl"),
                                        KUFamilyName + UITexts[1159], 1, FileDialogFlags, OpenAction, QString());
    if (!path.isEmpty()) KU_OpenDataFile(path);
}

bool KU_WriteDataFile(const QString& path) {
    ShowAction(UITexts[1169]);
    QString error;
    // Encoding also pads and trims each comment in KUSessions, before it is known whether the
    // write succeeds.
    const bool written = WriteFileSafely(path, KU_EncodeDataFile(KUHeader, KUSessions), &error);
    if (!written) {
        ClearAction();
        ShowDataFileSaveError(KUModelName, path, error);
        return false;
    }
    ShowAction(UITexts[1102]);
    ClearAction();
    return true;
}

bool KU_SaveDataFileAs() {
    const QString path = ShowFileDialog(SummaryOwner(), WriteDirectory, UITexts[489], QStringLiteral("fnl"),
                                        KUFamilyName + UITexts[1159], 1, FileDialogFlags, SaveAction, QString());
    if (path.isEmpty()) return false;
    WaitCursor wait;
    // The folder is remembered before the write, so a failed write still keeps it; the current
    // path changes only after a good write.
    WriteDirectory = DirectoryOfPath(path);
    if (!KU_WriteDataFile(path)) return false;
    CurrentDataFilePath = path;
    DataFileAvailable = true;
    return true;
}

void KU_OpenAndShowDataFile(const QString& path) {
    if (!KU_OpenDataFile(path)) return;
    frmVexaSummary& form = LoadedForm<frmVexaSummary>();
    // A summary window that is already visible is left as it is; a hidden one is shown modally.
    if (!form.isVisible()) ShowModal(form);
}

}  // namespace fenlor
