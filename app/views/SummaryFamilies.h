#pragma once
#include <QString>
#include <functional>

#include "views/TableExport.h"

class QDialog;

namespace fenlor {

class frmEventTable;
class frmVexaAlarms;

// What the session windows (the summary, and the data table and alarm settings
// opened from it) ask of the family whose data they show. A family registers
// one entry per model display name from its own folder; the windows look it
// up by the name of the model in memory (CurrentInstrumentType) and call
// these. An empty slot means the family offers no such command yet, and the
// window tells the user so (or, for the fills, leaves its controls as
// designed) instead of doing nothing.
struct SummaryFamily {
    // Sessions are numbered from 0 (else from 1) in CurrentSessionIndex.
    bool ZeroBasedSessions = false;
    // Fills the window with session CurrentSessionIndex.
    std::function<void()> ShowSession;
    // Stores the comment box's text (already made printable and 80 long) into
    // the session shown.
    std::function<void(const QString& comment)> StoreComment;
    // Writes the alarm summary of the session shown into frmSessionAlarmSummary.
    std::function<void(const QString& modelName)> PrepareAlarmSummary;
    // The point count of the session shown, for a family that does not keep
    // SessionPointCount up to date while the summary shows; the Table and
    // Graphs commands set SessionPointCount from it before they check it.
    std::function<int()> SessionPoints;
    // Builds and shows the session's data table.
    std::function<void()> ShowDataTable;
    // A family whose table has a window of its own (not frmVexaLiteDtable):
    // shows that window again, unchanged, and gives true while it is still
    // loaded; false when it is not, and ShowDataTable then builds it.
    std::function<bool()> ShowLoadedTable;
    std::function<void()> ShowGraphs;
    // Prints the session summary; the window hands over the print code of
    // the model name (SummaryPrintCode).
    std::function<void(int printCode)> PrintSummary;
    // Families that log events: loads the event list window of the loaded
    // data, and the caption it is shown with (empty: the one its loading
    // set). The Events command checks EventCount first and hides the list's
    // File menu. Without an event list, the command shows the peak-reset note.
    std::function<QDialog*()> LoadEventList;
    std::function<QString()> EventListCaption;
    // Sets up the event list window's grid and writes its rows (and, where
    // the family names it, its caption) when the window loads for data of
    // this model; without it the list stays empty.
    std::function<void(frmEventTable& list)> FillEventList;
    // Prints the events the list shows (its Print button); without it the
    // button says printing is not available.
    std::function<void(frmEventTable& list)> PrintEventList;
    // Open dialog: reads the chosen file, fills the session list and the window.
    std::function<void()> OpenDataFile;
    // An open that leaves no session (a file holding only an event log, whose
    // reader shows the event list itself) closes the summary window.
    bool CloseWhenOpenLeavesNoSession = false;
    // Writes the loaded sessions to CurrentDataFilePath; true when written.
    // A failure is reported by the family (with no box in AutoDownloadMode).
    std::function<bool()> SaveDataFile;
    // Save dialog: true when a file was written (CurrentDataFilePath is then
    // its path); a cancel or a failed write keeps the path as it was.
    std::function<bool()> SaveDataFileAs;

    // The word the window's caption and action texts name the model by, when
    // not its display name (the unit's own model name and a blank).
    std::function<QString()> ModelWord;
    // The caption's text after the model word once a file was opened, and
    // once one was saved as (UI text numbers).
    int OpenCaptionText = 725;
    int SaveAsCaptionText = 725;

    // The data table: writes the grid rows of points first+1 .. first+count
    // from the table model the family built.
    std::function<void(int model, int first, int count)> FillTablePage;
    // The data table's export file of the session shown; the Export button
    // says the export is not available without it.
    std::function<TableExportLayout(int model)> ExportLayout;
    // The data table's caption after the model name, for the session shown.
    std::function<QString()> TableSessionCaption;
    // Fills the alarm settings window with the session shown.
    std::function<void(frmVexaAlarms& form)> FillAlarmSettings;
    // The model the alarm settings window's caption names, when not the
    // display name of the model in memory.
    std::function<QString()> AlarmSettingsModelName;
};

// The code the printed summary is asked for by model name; 0 for a name
// that prints nothing. The KiroLtd prints as the KiroPro.
int SummaryPrintCode(const QString& modelName);

// The family of a model's display name, or nullptr when no family answers
// for that name. The entry may be changed in place to add a command.
SummaryFamily* FindSummaryFamily(const QString& modelName);
// The same for a model code (InstrumentTypeNames).
SummaryFamily* FindSummaryFamilyOfModel(int modelCode);

// Adds or replaces the family of a model name.
void RegisterSummaryFamily(const QString& modelName, SummaryFamily family);

// The graph options dialog; empty until the graphs provide it.
inline std::function<void()> ShowGraphOptionsDialog;

}  // namespace fenlor
