/*
 * Reads and writes the family's data files and connects them to the main window, the summary
 * window and the event list. Each open reads the whole file, decodes it into a local file struct,
 * and replaces the global stores and counts only after a Read outcome. Any earlier failure returns
 * before the stores are touched. Each save copies slot 0 through the current count of the global
 * stores into a file struct, encodes it and hands the bytes to WriteDataBytes. Save As asks for a
 * path first and makes it CurrentDataFilePath only when the write succeeds. The registration
 * functions at the end bind these routines to summary commands, file-ending readers and event-list
 * entries, and OpeningFromEventList is the only state kept in this file.
 */
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_FileCommands.h"

#include <QAction>
#include <QLabel>
#include <QScopedValueRollback>

#include "core/File_IO.h"
#include "core/Global.h"
#include "core/InstrumentTables.h"
#include "core/Settings.h"
#include "core/UITexts.h"
#include "core/Utilities.h"
#include "core/frmMain.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_Files.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_Kiro.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_KiroSummary.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_Summary.h"
#include "link/Instrument_IO_Codec.h"
#include "platform/Dialogs.h"
#include "platform/Folders.h"
#include "platform/Format.h"
#include "platform/Forms.h"
#include "platform/SafeFile.h"
#include "platform/WaitCursor.h"
#include "views/FileProgress.h"
#include "views/SessionViews.h"
#include "views/SummaryFamilies.h"
#include "views/frmEventTable.h"
#include "views/frmVexaSummary.h"

namespace fenlor {

namespace {

// The same flags are passed to ShowFileDialog by every open and save dialog of this file.
constexpr int FileDialogFlags = 2054;

// Called after each read or write so that no progress text stays on the summary window's action
// line.
void ClearSummaryAction() { ShowSummaryAction(20, " "); }

// Dialogs belong to the summary window when it is loaded, and to no window otherwise.
QWidget* SummaryOwner() { return IsLoaded<frmVexaSummary>() ? &LoadedForm<frmVexaSummary>() : nullptr; }

// The number and the description sit between two fixed texts, and this one line is shared by the
// read-failure, item-default and whole-file messages.
QString ErrorText(int number, const QString& description) {
    return UITexts[602] + Str(number) + " (" + description + UITexts[630];
}

// Why a file could not be read. The Dorrun and Sableon reader closes every
// failure with its own line.
void ShowReadFailure(const QString& modelName, const DRKPFileReadResult& result, bool closingLine) {
    // Running out of sessions and running out of datalogger records each have their own message.
    // Every other outcome shows the number and description the decoder reported.
    switch (result.outcome) {
    case DRKPFileReadResult::SessionsEnded: ShowSessionEofMessage(); break;
    case DRKPFileReadResult::RecordsEnded: ShowDataloggerEofMessage(); break;
    default:
        MsgBox(ErrorText(result.errorNumber, result.errorDescription) + "\r\n" + UITexts[604] + "\r\n" + UITexts[605],
               Mb::Critical, modelName + UITexts[631]);
        break;
    }
    // Only the Dorrun and Sableon open passes true; the Kiro and event-list opens pass false and
    // show no closing line.
    if (closingLine) MsgBox(QStringLiteral("An error occurred while reading the file"), Mb::OKOnly, ProgramTitle);
}

// One message a file for the items that took their defaults.
void ShowItemDefaults(const DRKPFileReadResult& result) {
    // An empty itemPlace means no item took a default, so no message is shown.
    if (result.itemPlace.isEmpty()) return;
    MsgBox(ErrorText(result.itemErrorNumber, result.itemErrorDescription) + "\r\n" +
               "A default value will be used in " + result.itemPlace,
           Mb::Critical, "Instrument" + UITexts[631]);
}

// The whole file, or nullopt after the read message.
std::optional<QByteArray> ReadWholeFile(const QString& modelName, const QString& path) {
    QString reason;
    int number = 0;
    // The size limit DRKPDataFileMaxBytes goes to ReadChosenFile. When it returns no bytes, its
    // reason and number fill the message, and the caller returns false before any decoding.
    std::optional<QByteArray> bytes = ReadChosenFile(path, DRKPDataFileMaxBytes, &reason, &number);
    if (!bytes)
        MsgBox(ErrorText(number, reason) + "\r\n" + UITexts[604] + "\r\n" + UITexts[605], Mb::Critical,
               modelName + UITexts[631]);
    return bytes;
}

// The data of an opened file are the data shown, saved in that file.
void CommitOpenedFile(int model, const QString& path) {
    // This runs only after every store has been replaced, so the type, the path and the Save state
    // all describe the data now held.
    CurrentInstrumentType = model;
    // Session slots are 1-based and slot 0 is unused. A file with sessions therefore selects
    // session 1, and one without sessions gets index 0.
    CurrentSessionIndex = SessionCount >= 1 ? 1 : 0;
    CurrentDataFilePath = path;
    DataFileAvailable = true;
    // The data just came from this file, so they count as saved and their comments as unmodified.
    SessionDataSaved = true;
    SessionCommentsModified = false;
    // The next open dialog starts in the folder of this file.
    LastDirectory = DirectoryOfPath(path);
}

void EnableSummarySave() {
    // The summary window's menu item 2 is enabled only on the session branch of an open.
    if (IsLoaded<frmVexaSummary>()) LoadedForm<frmVexaSummary>().mnuFileItem[2]->setEnabled(true);
}

// Writes the bytes through a temporary file; a failure says so and is no save.
bool WriteDataBytes(const QString& modelName, const QString& path, const QByteArray& bytes) {
    QString error;
    const bool written = WriteFileSafely(path, bytes, &error);
    ClearSummaryAction();
    // On failure SessionDataSaved keeps its old value, so unsaved data still count as unsaved.
    if (!written) {
        ShowDataFileSaveError(modelName, path, error);
        return false;
    }
    SessionDataSaved = true;
    return true;
}

void ShowSaveStart(const QString& modelName) {
    // The save progress line starts at 0 for the named model, before the data are encoded.
    ShowSummaryAction(10, " " + Str(0) + UITexts[1189] + modelName + UITexts[1190]);
}

// The open dialog of one file type; empty when cancelled.
QString AskOpenPath(const QString& typeName, const QString& extension) {
    // The dialog starts in LastDirectory, and the filter lists only the given ending, e.g. "Dorrun
    // DL files (*.drr)|*.drr".
    return ShowFileDialog(SummaryOwner(), LastDirectory, QStringLiteral("Open"), extension,
                          typeName + " DL files (*." + extension + ")|*." + extension, 1, FileDialogFlags, 1,
                          QString());
}

// The save dialog of one file type with the proposed name; empty when cancelled.
QString AskSavePath(QWidget* owner, const QString& typeName, const QString& extension, int model,
                    QString& serialNumber) {
    // The proposed name is built from the model, the serial number and GasNameTOX1; serialNumber
    // is passed on by reference.
    const QString proposed = BuildDefaultExportFileName(QString(), QString(), model, serialNumber, GasNameTOX1);
    const QString path = ShowFileDialog(owner, WriteDirectory, UITexts[489], extension,
                                        typeName + " DL files (*." + extension + ")|*." + extension + "|", 1,
                                        FileDialogFlags, 2, proposed);
    // Save dialogs keep their own folder, WriteDirectory, apart from the LastDirectory used by
    // opens. A cancel leaves it unchanged.
    if (!path.isEmpty()) WriteDirectory = DirectoryOfPath(path);
    return path;
}

// The file was written: it is the file of the data shown.
bool TakeSavedPath(bool written, const QString& path) {
    // Only a written file becomes the current file; after a failed write the previous path stays.
    if (!written) return false;
    CurrentDataFilePath = path;
    DataFileAvailable = true;
    return true;
}

// Every model other than DorrunModel gets the Sableon ending.
QString DorrunSableonExtension(int model) { return model == DorrunModel ? QStringLiteral("drr") : QStringLiteral("sb1"); }

QString KiroExtension(int model) {
    // KiroPro, and any model not listed here, takes "kxp".
    switch (model) {
    case KiroVisionEXModel: return QStringLiteral("kvl");
    case KiroVisionIRModel: return QStringLiteral("kir");
    default: return QStringLiteral("kxp");
    }
}

// Set while the event list's own Open reads a file: the list then shows
// the events itself (a new list would replace the one asking).
bool OpeningFromEventList = false;

// Events without sessions are shown in the event list.
void ShowEventsAlone(const std::function<void()>& show) {
    // While the event list's own Open runs, show is skipped; that Open then retitles the list that
    // asked.
    if (!OpeningFromEventList) show();
}

// A Dorrun file of events alone: the sensors its last event read.
void SetSensorsFromLastEvent() {
    // All four flags are cleared first so that no sensor from an earlier file stays installed,
    // including when there are no events.
    O2Installed = LELInstalled = TOX1Installed = TOX2Installed = false;
    if (EventCount < 1) return;
    // Events are 1-based, so the last one is at EventCount. A peak of -998 or above marks its
    // sensor as installed, so an O2Peak of -999 gives O2Installed false.
    const DREventRecord& last = DREvents[EventCount];
    O2Installed = last.O2Peak >= -998;
    LELInstalled = last.LELPeak >= -998;
    TOX1Installed = last.TOX1Peak >= -998;
    TOX2Installed = last.TOX2Peak >= -998;
}

}  // namespace

// ---- Dorrun and Sableon --------------------------------------------------------------

bool DR_SB_OpenDataFile(int model, const QString& modelName, const QString& path) {
    // The wait cursor stays until the function returns, whatever path it takes.
    WaitCursor wait;
    ShowFileReadProgress(UITexts[1103] + modelName + UITexts[1119]);
    const std::optional<QByteArray> bytes = ReadWholeFile(modelName, path);
    if (!bytes) return false;
    DRSBDataFile data;
    // Decoding fills only the local data; the global stores stay as they were unless the outcome
    // is Read.
    const DRKPFileReadResult result = DR_SB_DecodeDataFile(model, modelName, *bytes, data, ShowFileReadProgress);
    ClearSummaryAction();
    if (result.outcome != DRKPFileReadResult::Read) {
        ShowReadFailure(modelName, result, true);
        return false;
    }
    // Slot 0 of each decoded vector is a placeholder, so a file with 3 sessions has
    // Sessions.size() 4 and sessions 3.
    const int sessions = int(data.Sessions.size()) - 1;
    // A Sableon logs no events: a file without sessions holds nothing.
    if (sessions == 0 && model != DorrunModel) {
        MsgBox(QStringLiteral("An error occurred while reading the file"), Mb::OKOnly, ProgramTitle);
        return false;
    }
    // Item defaults are reported only once the file has been accepted.
    ShowItemDefaults(result);

    // Each store is cleared whole before the copy, so slots past the new count hold nothing from
    // an earlier file. Copying from begin()+1 leaves the store's slot 0 at its default.
    std::fill(DRSBSessions.begin(), DRSBSessions.end(), DRSBSessionHeader{});
    std::copy(data.Sessions.begin() + 1, data.Sessions.end(), DRSBSessions.begin() + 1);
    std::fill(DRSBDataloggerRecords.begin(), DRSBDataloggerRecords.end(), DRSBDataloggerRecord{});
    std::copy(data.Records.begin() + 1, data.Records.end(), DRSBDataloggerRecords.begin() + 1);
    // The event store takes the whole vector, slot 0 included, so EventCount is its size minus 1.
    DREvents = data.Events;
    SessionCount = qint16(sessions);
    EventCount = qint16(data.Events.size() - 1);
    DRSBTotalRecordCount = qint32(data.Records.size() - 1);
    InstrumentSerialNumber = data.InstrumentSerialNumber;
    CommitOpenedFile(model, path);

    // Only a Dorrun file can reach here without sessions, because a Sableon file without sessions
    // returned above. Its sensors come from the last event, and its events go to the event list.
    if (sessions == 0) {
        SetSensorsFromLastEvent();
        ShowEventsAlone([&] {
            DR_SB_KP_ShowEventListWindow(modelName + " Event List - (Serial #: " +
                                         FormatSerialNumber(InstrumentSerialNumber) + ")");
        });
    } else {
        ShowFileReadProgress(UITexts[1120] + modelName + UITexts[1121]);
        DR_SB_LoadSessionList(model);
        ShowFileReadProgress(UITexts[1120] + modelName + UITexts[1122]);
        EnableSummarySave();
    }
    // Clears the progress text on both branches.
    ClearSummaryAction();
    return true;
}

bool DR_SB_OpenDataFileDialog(int model, const QString& modelName) {
    const QString path = AskOpenPath(modelName, DorrunSableonExtension(model));
    if (path.isEmpty()) return false;
    return DR_SB_OpenDataFile(model, modelName, path);
}

bool DR_SB_WriteDataFile(int model, const QString& modelName, const QString& path) {
    ShowSaveStart(modelName);
    DRSBDataFile data;
    // Clamping keeps begin()+1+count inside the stores. Slot 0 is copied too, so a SessionCount of
    // 3 writes 4 elements, matching the opener, which skips slot 0.
    const int sessions = std::clamp<int>(SessionCount, 0, DRSBMaxSessions);
    data.Sessions.assign(DRSBSessions.begin(), DRSBSessions.begin() + 1 + sessions);
    const int records = std::clamp<int>(DRSBTotalRecordCount, 0, DRSBMaxRecords);
    data.Records.assign(DRSBDataloggerRecords.begin(), DRSBDataloggerRecords.begin() + 1 + records);
    // Only Dorrun data carry events and a serial number; a Sableon's vectors for them stay empty.
    if (model == DorrunModel) {
        // An EventCount of 0 writes slot 0 alone.
        const int events = std::clamp<int>(EventCount, 0, int(DREvents.size()) - 1);
        data.Events.assign(DREvents.begin(), DREvents.begin() + 1 + events);
        data.InstrumentSerialNumber = InstrumentSerialNumber;
    }
    return WriteDataBytes(modelName, path, DR_SB_EncodeDataFile(model, data));
}

// serialNumber is taken by value because AskSavePath takes it by reference.
bool DR_SB_SaveDataFileAs(int model, const QString& modelName, QString serialNumber) {
    const QString path = AskSavePath(SummaryOwner(), modelName, DorrunSableonExtension(model), model, serialNumber);
    if (path.isEmpty()) return false;
    WaitCursor wait;
    // The wait cursor appears only after the dialog has closed with a path.
    return TakeSavedPath(DR_SB_WriteDataFile(model, modelName, path), path);
}

void DR_SB_OpenAndShowDataFile(int model, const QString& path) {
    // The summary window is shown after any successful open, including one of events alone.
    if (DR_SB_OpenDataFile(model, GetInstrumentName(model), path)) DR_SB_KP_ShowSummaryWindow();
}

// ---- Kiro -------------------------------------------------------------------------

bool KP_KVL_KVR_OpenDataFile(int model, const QString& path) {
    WaitCursor wait;
    const QString name = GetInstrumentName(model);
    ShowFileReadProgress(UITexts[1103] + name + UITexts[1119]);
    const std::optional<QByteArray> bytes = ReadWholeFile(name, path);
    if (!bytes) return false;
    KPDataFile data;
    // A Kiro failure shows no closing line, and a Kiro file without sessions is not rejected.
    const DRKPFileReadResult result = KP_KVL_KVR_DecodeDataFile(model, *bytes, data, ShowFileReadProgress);
    ClearSummaryAction();
    if (result.outcome != DRKPFileReadResult::Read) {
        ShowReadFailure(name, result, false);
        return false;
    }
    ShowItemDefaults(result);

    // A KiroPro file holds no unit record: none of an earlier instrument stays.
    KPUnit = data.Unit;
    std::fill(KPSessions.begin(), KPSessions.end(), KPSessionHeader{});
    std::copy(data.Sessions.begin() + 1, data.Sessions.end(), KPSessions.begin() + 1);
    std::fill(KPDataloggerRecords.begin(), KPDataloggerRecords.end(), KPDataloggerRecord{});
    std::copy(data.Records.begin() + 1, data.Records.end(), KPDataloggerRecords.begin() + 1);
    KPEvents = data.Events;
    SessionCount = qint16(data.Sessions.size() - 1);
    EventCount = qint16(data.Events.size() - 1);
    KPTotalRecordCount = qint32(data.Records.size() - 1);
    CommitOpenedFile(model, path);

    // This progress line is shown on both branches, unlike the Dorrun path.
    ShowFileReadProgress(UITexts[1120] + name + UITexts[1121]);
    // Events alone are shown as they are: no sensors are derived from them here.
    if (SessionCount == 0) {
        ShowEventsAlone([&] { KP_KVL_KVR_ShowEventList(name); });
    } else {
        KP_KVL_KVR_LoadSessionList(model);
        ShowFileReadProgress(UITexts[1120] + name + UITexts[1122]);
        EnableSummarySave();
    }
    ClearSummaryAction();
    return true;
}

bool KP_KVL_KVR_OpenDataFileDialog(int model) {
    const QString path = AskOpenPath(GetInstrumentName(model), KiroExtension(model));
    if (path.isEmpty()) return false;
    return KP_KVL_KVR_OpenDataFile(model, path);
}

bool KP_KVL_KVR_WriteDataFile(int model, const QString& path) {
    const QString name = GetInstrumentName(model);
    ShowSaveStart(name);
    KPDataFile data;
    // Every Kiro model writes its unit record from KPUnit.
    data.Unit = KPUnit;
    const int sessions = std::clamp<int>(SessionCount, 0, KPMaxSessions);
    data.Sessions.assign(KPSessions.begin(), KPSessions.begin() + 1 + sessions);
    const int records = std::clamp<int>(KPTotalRecordCount, 0, KPMaxRecords);
    data.Records.assign(KPDataloggerRecords.begin(), KPDataloggerRecords.begin() + 1 + records);
    const int events = std::clamp<int>(EventCount, 0, int(KPEvents.size()) - 1);
    data.Events.assign(KPEvents.begin(), KPEvents.begin() + 1 + events);
    return WriteDataBytes(name, path, KP_KVL_KVR_EncodeDataFile(model, data));
}

bool KP_KVL_KVR_SaveDataFileAs(int model, QString serialNumber) {
    const QString path = AskSavePath(SummaryOwner(), GetInstrumentName(model), KiroExtension(model), model, serialNumber);
    if (path.isEmpty()) return false;
    WaitCursor wait;
    return TakeSavedPath(KP_KVL_KVR_WriteDataFile(model, path), path);
}

void KP_KVL_KVR_OpenAndShowDataFile(int model, const QString& path) {
    if (KP_KVL_KVR_OpenDataFile(model, path)) DR_SB_KP_ShowSummaryWindow();
}

// ---- Event-list file ------------------------------------------------------------------

bool KL_OpenEventListFile(const QString& path) {
    WaitCursor wait;
    // This name serves the messages, because the model is known only after decoding.
    const QString name = QStringLiteral("KiroPro/Ltd");
    ShowFileReadProgress(UITexts[1103] + name + " Event List File");
    const std::optional<QByteArray> bytes = ReadWholeFile(name, path);
    if (!bytes) return false;
    KPUnitData unit;
    std::vector<KPEventRecord> events;
    // model starts as KiroLtdModel and is passed by reference to the decoder. Whatever it holds
    // after a Read becomes CurrentInstrumentType.
    int model = KiroLtdModel;
    const DRKPFileReadResult result = KL_DecodeEventListFile(*bytes, unit, events, model, ShowFileReadProgress);
    ClearSummaryAction();
    if (result.outcome != DRKPFileReadResult::Read) {
        ShowReadFailure(name, result, false);
        return false;
    }
    ShowItemDefaults(result);

    // The file holds events alone: no session of earlier data stays with them.
    KPUnit = unit;
    KPEvents = events;
    EventCount = qint16(events.size() - 1);
    SessionCount = 0;
    KPTotalRecordCount = 0;
    CommitOpenedFile(model, path);
    // No window is shown here; KL_OpenAndShowEventListFile opens the event list afterwards.
    ShowFileReadProgress(UITexts[1120] + GetInstrumentName(model) + " Event List Form...");
    ClearSummaryAction();
    return true;
}

bool KL_OpenEventListFileDialog() {
    const QString path = AskOpenPath(QStringLiteral("KiroLtd"), QStringLiteral("kxl"));
    if (path.isEmpty()) return false;
    return KL_OpenEventListFile(path);
}

bool KL_WriteEventListFile(int model, const QString& path) {
    ShowSaveStart(QStringLiteral("KiroLtd"));
    KPUnitData unit = KPUnit;
    // Only the copy takes the given model as UnitType; KPUnit itself is unchanged.
    unit.UnitType = model;
    const int events = std::clamp<int>(EventCount, 0, int(KPEvents.size()) - 1);
    // The list starts with slot 0, like the data files.
    const std::vector<KPEventRecord> list(KPEvents.begin(), KPEvents.begin() + 1 + events);
    return WriteDataBytes(GetInstrumentName(model), path, KL_EncodeEventListFile(unit, list));
}

bool KL_SaveEventListFileAs(int model, QString serialNumber) {
    // The event list owns the dialog when it is loaded; otherwise the summary window, or no
    // window, does.
    QWidget* owner = IsLoaded<frmEventTable>() ? static_cast<QWidget*>(&LoadedForm<frmEventTable>()) : SummaryOwner();
    const QString path = AskSavePath(owner, QStringLiteral("KiroLtd"), QStringLiteral("kxl"), model, serialNumber);
    if (path.isEmpty()) return false;
    WaitCursor wait;
    return TakeSavedPath(KL_WriteEventListFile(model, path), path);
}

void KL_OpenAndShowEventListFile(const QString& path) {
    // The event list is given an empty title.
    if (KL_OpenEventListFile(path)) DR_SB_KP_ShowEventListWindow(QString());
}

}  // namespace fenlor

// ---- Registration ---------------------------------------------------------------------

namespace fenlor {

namespace {

// The serial is read from the summary window's label, so the Save As commands that call this need
// that window loaded.
QString SerialShown() { return LoadedForm<frmVexaSummary>().lbl_Serial_Num_Value->text(); }

}  // namespace

void DR_SB_KP_AddFileCommands(SummaryFamily& family, int model) {
    // A file of events alone shows them in the event list and leaves no session.
    family.CloseWhenOpenLeavesNoSession = true;
    // Dorrun and Sableon commands capture their model and name. The Kiro commands read
    // CurrentInstrumentType at call time, so one entry serves every Kiro model.
    if (model == DorrunModel || model == SableonModel) {
        const QString name = GetInstrumentName(model);
        family.OpenDataFile = [model, name] { DR_SB_OpenDataFileDialog(model, name); };
        // Save writes to the current file's path without a dialog.
        family.SaveDataFile = [model, name] { return DR_SB_WriteDataFile(model, name, CurrentDataFilePath); };
        family.SaveDataFileAs = [model, name] { return DR_SB_SaveDataFileAs(model, name, SerialShown()); };
        return;
    }
    family.OpenDataFile = [] { KP_KVL_KVR_OpenDataFileDialog(CurrentInstrumentType); };
    family.SaveDataFile = [] { return KP_KVL_KVR_WriteDataFile(CurrentInstrumentType, CurrentDataFilePath); };
    family.SaveDataFileAs = [] { return KP_KVL_KVR_SaveDataFileAs(CurrentInstrumentType, SerialShown()); };
}

void DR_SB_KP_RegisterDataFileReaders() {
    // Each ending is registered in upper case with its own reader.
    frmMain::RegisterDataFileReader(".DRR", [](const QString& path) { DR_SB_OpenAndShowDataFile(DorrunModel, path); });
    frmMain::RegisterDataFileReader(".SB1", [](const QString& path) { DR_SB_OpenAndShowDataFile(SableonModel, path); });
    // The three Kiro endings share one reader, and each lambda keeps its own copy of the model as
    // m.
    for (const auto& [ending, model] : {std::pair{".KXP", KiroProModel}, std::pair{".KVL", KiroVisionEXModel},
                                        std::pair{".KIR", KiroVisionIRModel}})
        frmMain::RegisterDataFileReader(ending, [m = model](const QString& path) { KP_KVL_KVR_OpenAndShowDataFile(m, path); });
    frmMain::RegisterDataFileReader(".KXL", KL_OpenAndShowEventListFile);
}

void DR_SB_KP_RegisterEventListFamilies() {
    EventListFamily dorrun;
    dorrun.Open = [](frmEventTable& list) {
        // The flag is true only during this call; the rollback restores it on every return, so
        // this lambda sets the title itself.
        const QScopedValueRollback fromList(OpeningFromEventList, true);
        if (!DR_SB_OpenDataFileDialog(DorrunModel, "Dorrun")) return false;
        list.setWindowTitle("Dorrun Event List - (Serial #: " + FormatSerialNumber(InstrumentSerialNumber) + ")");
        return true;
    };
    dorrun.Save = [](frmEventTable&) { return DR_SB_WriteDataFile(DorrunModel, "Dorrun", CurrentDataFilePath); };
    dorrun.SaveAs = [](frmEventTable&) {
        // Dorrun Save As proposes a name from DRSBUnit's serial number.
        return DR_SB_SaveDataFileAs(DorrunModel, "Dorrun", QString::number(DRSBUnit.SerialNumber));
    };
    dorrun.Export = [](frmEventTable&) {
        // The current session's serial is used when the index lies in 1..SessionCount. Otherwise,
        // as for a file of events alone with SessionCount 0, the file's instrument serial is used.
        DR_EventsExport(QString::number(SessionCount < 1 || CurrentSessionIndex < 1 || CurrentSessionIndex > SessionCount
                                            ? InstrumentSerialNumber
                                            : DRSBSessions[CurrentSessionIndex].SerialNumber));
    };
    RegisterEventListFamily(DorrunModel, dorrun);

    // Each of the four Kiro models gets its own entry, and only KiroLtd gets an Open.
    for (const int model : {KiroProModel, KiroLtdModel, KiroVisionEXModel, KiroVisionIRModel}) {
        EventListFamily kiro;
        if (model == KiroLtdModel) kiro.Open = [](frmEventTable&) { return KL_OpenEventListFileDialog(); };
        // A KiroPro's sessions go back to their data file; its events alone to an event list.
        kiro.Save = [](frmEventTable& list) {
            // The list's EventInstrumentType chooses the writer. A KiroPro with 0 sessions, or a
            // KiroLtd, writes an event-list file to CurrentDataFilePath.
            const int type = list.EventInstrumentType;
            const bool dataFile = type == KiroVisionEXModel || type == KiroVisionIRModel ||
                                  (type == KiroProModel && SessionCount > 0);
            return dataFile ? KP_KVL_KVR_WriteDataFile(type, CurrentDataFilePath)
                            : KL_WriteEventListFile(type, CurrentDataFilePath);
        };
        kiro.SaveAs = [](frmEventTable& list) {
            // A unit whose ModelName contains "KiroVision IR" is retyped first, so it is saved as
            // a ".kir" data file. KiroPro and KiroLtd go to the event-list Save As.
            if (KPUnit.ModelName.contains(QStringLiteral("KiroVision IR"))) list.EventInstrumentType = KiroVisionIRModel;
            const int type = list.EventInstrumentType;
            const QString serial = QString::number(KP_KVL_KVR_EventSerialNumber(type));
            return type == KiroProModel || type == KiroLtdModel ? KL_SaveEventListFileAs(type, serial)
                                                                : KP_KVL_KVR_SaveDataFileAs(type, serial);
        };
        kiro.Export = [](frmEventTable& list) {
            // Export passes the serial that KP_KVL_KVR_EventSerialNumber gives for the list's
            // model.
            KP_KVL_KVR_ExportEvents(list, QString::number(KP_KVL_KVR_EventSerialNumber(list.EventInstrumentType)));
        };
        RegisterEventListFamily(model, kiro);
    }
}

}  // namespace fenlor
