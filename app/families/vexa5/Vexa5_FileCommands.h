#pragma once
#include <QString>

namespace fenlor {

// Opening and saving ".vx5" files from the session summary window and the
// main window.

// Reads a ".vx5" file of any supported format. On success the sessions
// replace those shown, the session list is rebuilt and session 1 shown;
// the path becomes CurrentDataFilePath. A file that does not read whole is
// reported and changes nothing: the sessions shown, their file and the Save
// item stay as they were.
bool V5_OpenDataFile(const QString& path);

// File > Open: asks for a file and opens it.
void V5_OpenDataFileDialog();

// Writes the sessions in memory to `path` in format 2, safely (a failed
// write leaves the old file); reports a failure (no box when unattended).
bool V5_WriteDataFile(const QString& path);

// File > Save As: asks for a name (the default made from `serialNumber`) and
// writes the file; a cancel keeps the path and changes nothing.
bool V5_SaveDataFileAs(const QString& serialNumber);

// Opens a file handed over by the main window and shows the summary window.
void V5_OpenAndShowDataFile(const QString& path);

}  // namespace fenlor
