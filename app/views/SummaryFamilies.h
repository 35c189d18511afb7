#pragma once
#include <QString>
#include <functional>

namespace fenlor {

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
    // Builds and shows the session's data table.
    std::function<void()> ShowDataTable;
    std::function<void()> ShowGraphs;
    std::function<void()> PrintSummary;
    // Prepares frmSessionAlarmSummary with the peak-reset information.
    std::function<void()> PreparePeakResetInfo;
    // Open dialog: reads the chosen file, fills the session list and the window.
    std::function<void()> OpenDataFile;
    // Writes the loaded sessions to CurrentDataFilePath; true when written.
    std::function<bool()> SaveDataFile;
    // Save dialog: true when a file was written (CurrentDataFilePath is then
    // its path); a cancel or a failed write keeps the path as it was.
    std::function<bool()> SaveDataFileAs;

    // The data table: writes the grid rows of points first+1 .. first+count
    // from the table model the family built.
    std::function<void(int model, int first, int count)> FillTablePage;
    // The data table's caption after the model name, for the session shown.
    std::function<QString()> TableSessionCaption;
    // Fills the alarm settings window with the session shown.
    std::function<void(frmVexaAlarms& form)> FillAlarmSettings;
};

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
