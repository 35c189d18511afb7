#pragma once
#include <QString>

namespace fenlor {

// Opening and saving Vexa Lite (".vlt") and Halvex 3 (".hx3") data files from
// the windows. A file that does not read whole changes nothing that is shown;
// a save that fails leaves the old file as it was and says so.

// Reads `path` as a file of the named model ("Vexa Lite", else Halvex 3);
// on success its sessions become the data shown and the session list is
// filled. False, after a message, when the file could not be read.
bool HVX3_VL_OpenDataFile(const QString& modelName, const QString& path);
// The open dialog of each model, then HVX3_VL_OpenDataFile. A cancel changes nothing.
bool VL_OpenDataFileDialog();
bool HVX3_OpenDataFileDialog();

// Writes the loaded sessions and records to `path`. False, after a message,
// when the file could not be written.
bool HVX3_VL_WriteDataFile(const QString& modelName, const QString& path);
// The save dialog (a default name from the model, serial number and TOX1 gas),
// then HVX3_VL_WriteDataFile. True when a file was written; a cancel keeps
// CurrentDataFilePath.
bool HVX3_VL_SaveDataFileAs(const QString& modelName, int model, QString serialNumber);

// The main window's reader of ".vlt" and ".hx3" files: opens the file, then
// shows its sessions in the summary window.
void HVX3_VL_OpenAndShowDataFile(const QString& modelName, const QString& path);

}  // namespace fenlor
