/*
 * Opens and saves Vexa 5 data files for the summary window. Reading goes through the bounded file
 * read and V5_DecodeDataFile, and only a file that decodes whole is moved by Keep into the shared
 * session, record and file-state globals; the session list, caption and first session are
 * refreshed after that. Saving encodes those same globals with V5_EncodeDataFile and writes them
 * through WriteFileSafely. ShowStatus sends each progress line to whichever of the file-save
 * status, summary and download windows is loaded, and ClearSummaryAction blanks the summary's
 * action panel after each step.
 */
#include "families/vexa5/Vexa5_FileCommands.h"

#include "core/File_IO.h"
#include "core/Global.h"
#include "core/Settings.h"
#include "core/UITexts.h"
#include "core/Utilities.h"
#include "core/frmFileSaveStatus.h"
#include "families/vexa5/Vexa5.h"
#include "families/vexa5/Vexa5_Files.h"
#include "families/vexa5/Vexa5_Link.h"
#include "families/vexa5/Vexa5_Summary.h"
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

const QString ModelName = QStringLiteral("Vexa 5");
constexpr int FileDialogFlags = 6150;

// A window gets the line only when it is loaded, so with none open nothing is shown; the summary
// window also needs SummaryWindowOpen.
void ShowStatus(const QString& text, quint32 colour = Bgr::Black) {
    if (IsLoaded<frmFileSaveStatus>()) LoadedForm<frmFileSaveStatus>().DisplayStatusLine(true, colour, text);
    if (SummaryWindowOpen && IsLoaded<frmVexaSummary>()) LoadedForm<frmVexaSummary>().UpdateACTIONPanel(10, text);
    if (IsLoaded<frmDownload>()) LoadedForm<frmDownload>().DisplayStatusLine(true, colour, text);
}

void ClearSummaryAction() {
    if (SummaryWindowOpen && IsLoaded<frmVexaSummary>()) LoadedForm<frmVexaSummary>().UpdateACTIONPanel(20, " ");
}

void ShowReadError(int number, const QString& description) {
    MsgBox(UITexts[602] + Str(number) + " (" + description + UITexts[630] + "\r\n" + UITexts[604] + "\r\n" +
               UITexts[605],
           Mb::Critical, ModelName + UITexts[631]);
}

// Called only for an outcome other than Read. Each outcome gets its own message box, and every
// path ends with the same red status line.
void ReportFailure(const V5DataFileContent& content) {
    switch (content.outcome) {
    case V5DataFileContent::SessionsEnded: ShowSessionEofMessage(); break;
    case V5DataFileContent::RecordsEnded: ShowDataloggerEofMessage(); break;
    case V5DataFileContent::Error: ShowReadError(content.errorNumber, content.errorDescription); break;
    case V5DataFileContent::NoAlarmRecord: MsgBox(UITexts[1095], Mb::Critical, UITexts[1096]); break;
    case V5DataFileContent::NoValidSession: MsgBox(UITexts[954], Mb::Exclamation, UITexts[955]); break;
    case V5DataFileContent::Unsupported:
        MsgBox(QStringLiteral("This version of Fenlor does not support this file format for Vexa 5.  Please contact "
                              "Harnwic for an upgrade."),
               Mb::Information, QStringLiteral("Unsupport Vexa 5 File Format"));
        break;
    case V5DataFileContent::Read: break;
    }
    ShowStatus(QStringLiteral("Vexa 5 File Was NOT Read successfully"), Bgr::Red);
}

// Moves the decoded set into the globals, so the set is empty afterwards. Element 0 of each vector
// is unused: a set holding sessions 1 to 3 has four elements and gives SessionCount 3. A file just
// read counts as saved, with no edited comments.
void Keep(V5SessionSet set, const QString& path) {
    V5Sessions = std::move(set.Sessions);
    V5DataloggerRecords = std::move(set.Records);
    V5SessionNumbers = std::move(set.SessionNumbers);
    SessionCount = qint16(V5Sessions.size() - 1);
    CurrentSessionIndex = 1;
    CurrentInstrumentType = V5ModelCode;
    CurrentDataFilePath = path;
    DataFileAvailable = true;
    SessionDataSaved = true;
    SessionCommentsModified = false;
}

}  // namespace

bool V5_OpenDataFile(const QString& path) {
    WaitCursor wait;
    // The folder is remembered before the read, so it changes even when the file then fails to
    // read.
    LastDirectory = DirectoryOfPath(path);
    ShowStatus(UITexts[1103] + ModelName + UITexts[1119]);
    QString reason;
    int number = 0;
    const std::optional<QByteArray> bytes = ReadChosenFile(path, V5DataFileMaxBytes, &reason, &number);
    if (!bytes) {
        ShowReadError(number, reason);
        ClearSummaryAction();
        return false;
    }
    V5DataFileContent content = V5_DecodeDataFile(*bytes);
    ClearSummaryAction();
    // Any failed decode returns here before Keep, so the sessions shown, their path and the saved
    // flags stay as they were.
    if (content.outcome != V5DataFileContent::Read) {
        ReportFailure(content);
        return false;
    }
    Keep(std::move(content.set), path);
    ShowStatus(UITexts[1120] + ModelName + UITexts[1121]);
    V5_LoadSessionList();
    ShowStatus(UITexts[1120] + ModelName + UITexts[1122]);
    frmVexaSummary& form = LoadedForm<frmVexaSummary>();
    form.mnuFileItem[2]->setEnabled(true);
    form.UpdateCaption(ModelName);
    // A file with no sessions still loads, but no session is put into the summary form.
    if (SessionCount >= 1) V5_InitSessionSummaryForm(V5Sessions[1], 1);
    ShowStatus(" " + ModelName + UITexts[1123], Bgr::Green);
    ClearSummaryAction();
    return true;
}

void V5_OpenDataFileDialog() {
    QWidget* owner = IsLoaded<frmVexaSummary>() ? &LoadedForm<frmVexaSummary>() : nullptr;
    const QString path = ShowFileDialog(owner, LastDirectory, UITexts[246], QStringLiteral("vx5"),
                                        ModelName + UITexts[1114], 1, FileDialogFlags, 1, QString());
    // An empty path is a cancel and opens nothing.
    if (!path.isEmpty()) V5_OpenDataFile(path);
}

bool V5_WriteDataFile(const QString& path) {
    ShowStatus(Str(0) + UITexts[1189] + ModelName + UITexts[1190]);
    QString error;
    // Encodes the session and record globals. SessionDataSaved is set only after the write
    // succeeds, and CurrentDataFilePath is left to the caller.
    const bool written = WriteFileSafely(path, V5_EncodeDataFile(V5Sessions, V5DataloggerRecords), &error);
    ClearSummaryAction();
    if (!written) {
        ShowDataFileSaveError(ModelName, path, error);
        return false;
    }
    SessionDataSaved = true;
    return true;
}

bool V5_SaveDataFileAs(const QString& serialNumber) {
    QString serial = serialNumber.trimmed();
    const QString defaultName = BuildDefaultExportFileName(QString(), QString(), V5ModelCode, serial, GasNameTOX1);
    QWidget* owner = IsLoaded<frmVexaSummary>() ? &LoadedForm<frmVexaSummary>() : nullptr;
    const QString path = ShowFileDialog(owner, WriteDirectory, UITexts[489], QStringLiteral("vx5"),
                                        ModelName + UITexts[1114], 1, FileDialogFlags, 2, defaultName);
    if (path.isEmpty()) return false;
    WaitCursor wait;
    // The write folder is remembered before writing, so a failed write still changes it; the path
    // and DataFileAvailable change only on success.
    WriteDirectory = DirectoryOfPath(path);
    if (!V5_WriteDataFile(path)) return false;
    CurrentDataFilePath = path;
    DataFileAvailable = true;
    return true;
}

void V5_OpenAndShowDataFile(const QString& path) {
    if (!V5_OpenDataFile(path)) return;
    frmVexaSummary& form = LoadedForm<frmVexaSummary>();
    // A file with no sessions, or a summary window that is already showing, opens no new modal
    // window.
    if (SessionCount > 0 && !form.isVisible()) ShowModal(form);
}

}  // namespace fenlor
