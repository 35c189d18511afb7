#pragma once
#include <QString>

namespace fenlor {

// Opening and saving ".fnl" files from the session summary window, the main
// window and the scheduled download.

// Reads a ".fnl" file. Only a file that reads whole and holds a session
// replaces the sessions and header shown (processed once, newest first),
// becomes CurrentDataFilePath and fills the summary window with its newest
// session. Anything else is reported and changes nothing.
bool KU_OpenDataFile(const QString& path);

// File > Open: asks for a file and opens it; a cancel changes nothing.
void KU_OpenDataFileDialog();

// Writes the sessions in memory to `path`, safely (a failed write leaves the
// old file whole); reports a failure (no box when unattended).
bool KU_WriteDataFile(const QString& path);

// File > Save As: asks for a name and writes the file; a cancel keeps the
// path and changes nothing.
bool KU_SaveDataFileAs();

// Opens a file handed over by the main window and shows the summary window.
void KU_OpenAndShowDataFile(const QString& path);

}  // namespace fenlor
