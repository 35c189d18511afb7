#pragma once
#include <QString>

namespace fenlor {

// The search-results window runs the serial port scan when it activates.
inline bool SearchRequested = false;

// The log of the scheduled automatic download, in the application folder.
inline const QString AutoDLResultsFileName = QStringLiteral("AutoDL_Results.txt");

// Writes one entry of the results file: CRLF, the text and CRLF; mode 0
// starts the file anew, mode 1 appends. The file is replaced whole through a
// temporary file, so a failed write leaves it as it was; the failure is
// shown in a message box and the caller goes on.
void WriteAutoDLResultsFile(const QString& text, int mode);

// The scheduled automatic download: waits in the status window until the set
// time of day (or Cancel), logging the start of the wait and its end, then
// opens the search-results window to scan the ports and download every docked
// instrument found.
void StartAutoDownloadWait();

}  // namespace fenlor
