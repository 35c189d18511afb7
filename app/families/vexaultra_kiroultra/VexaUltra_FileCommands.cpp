/*
 * Opens and saves the Vexa Ultra's ".vxu" data files. Opening reads the file up to
 * VUDataFileMaxBytes, decodes it and builds the session list. Only when all of that succeeds does
 * Keep replace the global sessions, records and file path. The list and the summary window are
 * then filled from those globals, starting with the first listed session. Saving encodes the
 * global sessions and records, and Save As takes on the new path only once the write has
 * succeeded.
 */
#include "families/vexaultra_kiroultra/VexaUltra_FileCommands.h"

#include "core/File_IO.h"
#include "core/Global.h"
#include "core/Settings.h"
#include "core/UITexts.h"
#include "core/Utilities.h"
#include "families/vexaultra_kiroultra/VexaUltra.h"
#include "families/vexaultra_kiroultra/VexaUltra_Files.h"
#include "families/vexaultra_kiroultra/VexaUltra_Link.h"
#include "families/vexaultra_kiroultra/VexaUltra_Sessions.h"
#include "families/vexaultra_kiroultra/VexaUltra_Summary.h"
#include "link/frmDownload.h"
#include "platform/Dialogs.h"
#include "platform/Format.h"
#include "platform/Forms.h"
#include "platform/SafeFile.h"
#include "platform/WaitCursor.h"
#include "views/FileProgress.h"
#include "views/SessionViews.h"
#include "views/frmVexaSummary.h"

#include <QAction>

namespace fenlor {

namespace {

constexpr int OpenDialogFlags = 6148;
constexpr int SaveDialogFlags = 6150;

QString FileFilter() { return VUModelName + UITexts[1060]; }

// Dialogs are owned by the summary window while it is loaded; otherwise they have no owner.
QWidget* SummaryOwner() { return IsLoaded<frmVexaSummary>() ? &LoadedForm<frmVexaSummary>() : nullptr; }

void ShowOpenError(int number, const QString& description) {
    MsgBox(UITexts[442] + Str(number) + "\r\n" + UITexts[443] + description, Mb::Critical, UITexts[1106]);
}

// Why a file gives nothing to show, in the box its cause calls for.
bool ReportUnreadable(VUDataFileContent::Outcome outcome) {
    // True when a box was shown and the caller must stop. A file read whole gives false, and so
    // does any outcome the switch does not name.
    switch (outcome) {
    case VUDataFileContent::SessionsEnded: ShowSessionEofMessage(); return true;
    case VUDataFileContent::RecordsEnded: ShowDataloggerEofMessage(); return true;
    case VUDataFileContent::Read: return false;
    }
    return false;
}

// Commits a decoded file. Index 0 picks the first entry of the session list, and the flags say the
// data match the file on disk with no comment edited.
void Keep(VUDataFileContent content, std::vector<int> list, const QString& path) {
    VUSessions = std::move(content.Headers);
    VUDataloggerRecords = std::move(content.Records);
    VUSessionList = std::move(list);
    SessionCount = qint16(VUSessionList.size());
    CurrentSessionIndex = 0;
    CurrentInstrumentType = VUModelCode;
    CurrentDataFilePath = path;
    DataFileAvailable = true;
    SessionDataSaved = true;
    SessionCommentsModified = false;
}

}  // namespace

bool VU_OpenDataFile(const QString& path) {
    WaitCursor wait;
    // The folder is remembered even when the read below fails.
    LastDirectory = DirectoryOfPath(path);
    ShowFileReadProgress(UITexts[1103] + VUModelName + UITexts[1119]);
    QString reason;
    int number = 0;
    const std::optional<QByteArray> bytes = ReadChosenFile(path, VUDataFileMaxBytes, &reason, &number);
    if (!bytes) {
        ShowOpenError(number, reason);
        ShowSummaryAction(20, " ");
        return false;
    }
    VUDataFileContent content = VU_DecodeDataFile(*bytes);
    ShowSummaryAction(20, " ");
    // A truncated file stops here, before any global is touched.
    if (ReportUnreadable(content.outcome)) return false;
    std::vector<int> list = VU_BuildSessionList(content.Headers, content.Records);
    // A file whose headers list no session also leaves everything as it was.
    if (list.empty()) {
        MsgBox(UITexts[954], Mb::Exclamation, UITexts[955]);
        return false;
    }
    // From here on the globals hold the file, and the list and the summary below are built from
    // them.
    Keep(std::move(content), std::move(list), path);

    ShowFileReadProgress(UITexts[1120] + VUModelName + UITexts[1121]);
    VU_LoadSessionList();
    ShowFileReadProgress(UITexts[1120] + VUModelName + UITexts[1122]);
    // VUSessionList[0] exists, because an empty list has already returned above.
    VU_InitSessionSummaryForm(VUSessions[VUSessionList[0]]);
    frmVexaSummary& form = LoadedForm<frmVexaSummary>();
    form.mnuFileItem[2]->setEnabled(true);
    form.UpdateCaption(VUModelName);
    ShowFileReadProgress(" " + VUModelName + UITexts[1131]);
    ShowSummaryAction(20, " ");
    // Clears the download window's status line when that window is open.
    if (IsLoaded<frmDownload>()) LoadedForm<frmDownload>().DisplayStatusLine(true, 0, " ");
    return true;
}

void VU_OpenDataFileDialog() {
    const QString path =
        ShowFileDialog(SummaryOwner(), LastDirectory, UITexts[246], QStringLiteral("vxu"), FileFilter(), 1,
                       OpenDialogFlags, 1, QString());
    if (!path.isEmpty()) VU_OpenDataFile(path);
}

bool VU_WriteDataFile(const QString& path) {
    ShowSummaryAction(10, " 0%" + UITexts[574] + VUModelName + UITexts[1102]);
    QString error;
    const bool written = WriteFileSafely(path, VU_EncodeDataFile(VUSessions, VUDataloggerRecords), &error);
    ShowSummaryAction(20, " ");
    if (!written) {
        ShowDataFileSaveError(VUModelName, path, error);
        return false;
    }
    // Only a successful write marks the data saved; the status line is cleared either way.
    SessionDataSaved = true;
    return true;
}

bool VU_SaveDataFileAs(const QString& serialNumber) {
    QString serial = serialNumber.trimmed();
    const QString defaultName = BuildDefaultExportFileName(QString(), QString(), VUModelCode, serial, GasNameTOX1);
    const QString path = ShowFileDialog(SummaryOwner(), WriteDirectory, UITexts[489], QStringLiteral("vxu"),
                                        FileFilter(), 1, SaveDialogFlags, 2, defaultName);
    // A cancel keeps the data and the file they belong to.
    if (path.isEmpty()) return false;
    WaitCursor wait;
    // The folder is kept even if the write then fails, but the path of the data changes only after
    // success.
    WriteDirectory = DirectoryOfPath(path);
    if (!VU_WriteDataFile(path)) return false;
    CurrentDataFilePath = path;
    DataFileAvailable = true;
    return true;
}

void VU_OpenAndShowDataFile(const QString& path) {
    if (!VU_OpenDataFile(path)) return;
    frmVexaSummary& form = LoadedForm<frmVexaSummary>();
    // A window already showing is left as it is, and a failed open shows nothing.
    if (!form.isVisible()) ShowModal(form);
}

}  // namespace fenlor
