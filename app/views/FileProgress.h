#pragma once
#include <QString>

namespace fenlor {

// Progress of a data file being read, on every window that is up to show it:
// the file-save status window, the summary's action panel and the search
// results' status line.
void ShowFileReadProgress(const QString& text);
// The summary window's action panel while it shows: 10 shows the text, 20 empties it.
void ShowSummaryAction(int action, const QString& text);
// A data file that could not be written (the old file stays): a box naming
// the path and the reason; unattended, nothing (the results file tells).
void ShowDataFileSaveError(const QString& modelName, const QString& path, const QString& reason);

}  // namespace fenlor
