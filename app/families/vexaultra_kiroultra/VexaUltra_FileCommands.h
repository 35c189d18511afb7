#pragma once
#include <QString>

namespace fenlor {

// Opening and saving ".vxu" files from the session summary window and the
// main window.

// Reads a ".vxu" file. Only a file that reads whole and holds a session with
// records replaces the data shown: the session list is rebuilt, the first
// session shown and the path becomes CurrentDataFilePath. Any other file is
// reported and changes nothing: the sessions shown, their file and the Save
// item stay as they were.
bool VU_OpenDataFile(const QString& path);

// File > Open: asks for a file and opens it; a cancel changes nothing.
void VU_OpenDataFileDialog();

// Writes the downloaded sessions to `path` safely (a failed write leaves the
// old file); reports a failure (no box when unattended).
bool VU_WriteDataFile(const QString& path);

// File > Save As: asks for a name (the default made from `serialNumber`) and
// writes the file; a cancel keeps the path and changes nothing.
bool VU_SaveDataFileAs(const QString& serialNumber);

// Opens a file handed over by the main window and shows the summary window.
void VU_OpenAndShowDataFile(const QString& path);

}  // namespace fenlor
