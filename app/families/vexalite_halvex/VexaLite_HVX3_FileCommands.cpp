/*
 * Runs the open and save commands for Vexa Lite and Halvex 3 data files. Opening goes from a
 * dialog to HVX3_VL_OpenDataFile. That function reads the bytes under a size limit and decodes
 * them with progress texts. It turns each unfinished outcome into a message, and only after the
 * sessions are stored does it set the current-file globals and build the session list. Saving goes
 * from a dialog to HVX3_VL_WriteDataFile, which copies the loaded sessions and their records out
 * of the shared one-based stores, encodes them and writes the file. LastDirectory and
 * WriteDirectory remember the folders of the last open and save.
 */
#include "families/vexalite_halvex/VexaLite_HVX3_FileCommands.h"

#include <QAction>
#include <QApplication>

#include "core/File_IO.h"
#include "core/Global.h"
#include "core/Settings.h"
#include "core/UITexts.h"
#include "core/Utilities.h"
#include "core/frmMain.h"
#include "families/vexalite_halvex/VexaLite_HVX3_Files.h"
#include "families/vexalite_halvex/VexaLite_HVX3_Summary.h"
#include "link/frmDownload.h"
#include "platform/Dialogs.h"
#include "platform/Folders.h"
#include "platform/Format.h"
#include "platform/Forms.h"
#include "platform/SafeFile.h"
#include "platform/WaitCursor.h"
#include "views/FileProgress.h"
#include "views/frmVexaSummary.h"

namespace fenlor {

namespace {

constexpr int OpenDialogFlags = 2054;

// Builds one critical message from the error number, its description and fixed texts, captioned
// with the model name; read, decode and store failures all use it.
void ShowReadError(const QString& modelName, int number, const QString& description) {
    MsgBox(UITexts[602] + Str(number) + " (" + description + UITexts[630] + "\r\n" + UITexts[604] + "\r\n" +
               UITexts[605],
           Mb::Critical, modelName + UITexts[631]);
}

// Vexa Lite takes "vlt"; any other model number takes "hx3".
QString Extension(int model) { return model == VexaLiteModel ? QStringLiteral("vlt") : QStringLiteral("hx3"); }

// False on a cancel, with LastDirectory left as it was; otherwise the result of the open itself.
bool OpenDataFileDialog(const QString& modelName) {
    const int model = HVX3_VL_ModelOfName(modelName);
    // With no summary window loaded, the dialog is shown without an owner.
    QWidget* owner = IsLoaded<frmVexaSummary>() ? &LoadedForm<frmVexaSummary>() : nullptr;
    const QString filter = modelName + UITexts[model == VexaLiteModel ? 258 : 183];
    const QString path = ShowFileDialog(owner, LastDirectory, UITexts[246], Extension(model), filter, 1,
                                        OpenDialogFlags, 1, QString());
    if (path.isEmpty()) return false;
    WaitCursor wait;
    LastDirectory = DirectoryOfPath(path);
    return HVX3_VL_OpenDataFile(modelName, path);
}

}  // namespace

// Every failing path returns before CurrentDataFilePath or any other current-file global below is
// touched.
bool HVX3_VL_OpenDataFile(const QString& modelName, const QString& path) {
    WaitCursor wait;
    const int model = HVX3_VL_ModelOfName(modelName);
    LastDirectory = DirectoryOfPath(path);
    ShowFileReadProgress(UITexts[1103] + modelName + UITexts[1119]);

    QString reason;
    int number = 0;
    // HVX3VLDataFileMaxBytes is passed as the limit of the read; with no bytes back, reason and
    // number carry what the message reports.
    const std::optional<QByteArray> bytes = ReadChosenFile(path, HVX3VLDataFileMaxBytes, &reason, &number);
    if (!bytes) {
        ShowReadError(modelName, number, reason);
        ShowSummaryAction(20, " ");
        return false;
    }
    // Only the Read outcome carries data to store; the other three return false with the earlier
    // data left in place.
    const HVX3VLDataFileContent content = HVX3_VL_DecodeDataFile(model, *bytes, ShowFileReadProgress);
    ShowSummaryAction(20, " ");
    // A file that does not read whole leaves the sessions shown before as they were.
    switch (content.outcome) {
    case HVX3VLDataFileContent::SessionsEnded: ShowSessionEofMessage(); return false;
    case HVX3VLDataFileContent::RecordsEnded: ShowDataloggerEofMessage(); return false;
    case HVX3VLDataFileContent::Error:
        ShowReadError(modelName, content.errorNumber, content.errorDescription);
        return false;
    case HVX3VLDataFileContent::Read: break;
    }
    // A refusal by the store is reported as error 9, with the wording the decoder uses for counts
    // that do not fit.
    if (!HVX3_VL_StoreDatalogger(content.data)) {
        ShowReadError(modelName, 9, QStringLiteral("Subscript out of range"));
        return false;
    }

    // Set before the list is built: a summary window loaded by it takes its
    // caption and File > Save from them (the list and the window clear the
    // table, graphs and session shown themselves).
    CurrentDataFilePath = path;
    DataFileAvailable = true;
    SessionDataSaved = true;
    SessionCommentsModified = false;

    ShowFileReadProgress(UITexts[1120] + modelName + UITexts[1121]);
    PauseMs(100);
    HVX3_VL_LoadSessionList(modelName);
    ShowFileReadProgress(UITexts[1120] + modelName + UITexts[1122]);
    PauseMs(150);
    // File item 2 of the summary window is enabled only once a file has been read.
    if (IsLoaded<frmVexaSummary>()) LoadedForm<frmVexaSummary>().mnuFileItem[2]->setEnabled(true);
    PauseMs(100);
    ShowSummaryAction(20, " ");
    if (IsLoaded<frmDownload>()) LoadedForm<frmDownload>().DisplayStatusLine(true, 0, " ");
    return true;
}

bool VL_OpenDataFileDialog() { return OpenDataFileDialog(QStringLiteral("Vexa Lite")); }
bool HVX3_OpenDataFileDialog() { return OpenDataFileDialog(QStringLiteral("Halvex 3")); }

bool HVX3_VL_WriteDataFile(const QString& modelName, const QString& path) {
    const int model = HVX3_VL_ModelOfName(modelName);
    ShowSummaryAction(10, Str(0) + UITexts[1189] + modelName + UITexts[1190]);
    HVX3VLDatalogger data;
    // A negative SessionCount copies no sessions; the store is one-based, so a SessionCount of 3
    // copies elements 1 to 3.
    const int sessions = std::clamp<int>(SessionCount, 0, HVX3VLMaxSessions);
    data.Sessions.assign(HVX3VLSessions.begin() + 1, HVX3VLSessions.begin() + 1 + sessions);
    qint64 records = 0;
    // The record total is the sum of the copied sessions' RecordCount, with negatives counting 0,
    // capped at HVX3VLMaxRecords; counts 10, -1 and 5 take records 1 to 15 of the store.
    for (const HVX3VLSessionHeader& header : data.Sessions) records += std::max<qint64>(header.RecordCount, 0);
    records = std::min<qint64>(records, HVX3VLMaxRecords);
    data.Records.assign(HVX3VLDataloggerRecords.begin() + 1, HVX3VLDataloggerRecords.begin() + 1 + records);

    QString error;
    // A failed write leaves SessionDataSaved unchanged and shows the returned error text.
    const bool written = WriteFileSafely(path, HVX3_VL_EncodeDataFile(model, data), &error);
    ShowSummaryAction(20, " ");
    if (!written) {
        ShowDataFileSaveError(modelName, path, error);
        return false;
    }
    SessionDataSaved = true;
    return true;
}

bool HVX3_VL_SaveDataFileAs(const QString& modelName, int model, QString serialNumber) {
    const QString defaultName = BuildDefaultExportFileName(QString(), QString(), model, serialNumber, GasNameTOX1);
    QWidget* owner = IsLoaded<frmVexaSummary>() ? &LoadedForm<frmVexaSummary>() : nullptr;
    const QString filter = modelName + UITexts[model == VexaLiteModel ? 257 : 182];
    const QString path = ShowFileDialog(owner, WriteDirectory, UITexts[489], Extension(model), filter, 1,
                                        OpenDialogFlags, 2, defaultName);
    // A cancel keeps the data and the file they belong to.
    if (path.isEmpty()) return false;
    WaitCursor wait;
    WriteDirectory = DirectoryOfPath(path);
    // A failed write keeps CurrentDataFilePath and DataFileAvailable as they were;
    // SessionDataSaved is set by the write itself.
    if (!HVX3_VL_WriteDataFile(modelName, path)) return false;
    CurrentDataFilePath = path;
    DataFileAvailable = true;
    return true;
}

void HVX3_VL_OpenAndShowDataFile(const QString& modelName, const QString& path) {
    // The summary window is brought up only when the open succeeded, the list is ready, there is
    // at least one session and the window is not already visible.
    if (!HVX3_VL_OpenDataFile(modelName, path)) return;
    if (SessionListReady && SessionCount > 0 && !LoadedForm<frmVexaSummary>().isVisible())
        ShowModal(LoadedForm<frmVexaSummary>());
}

}  // namespace fenlor
