#pragma once
#include <QString>

namespace fenlor {

// Opening and saving the family's data files from the windows. A file is
// read whole into fresh stores and shown only when it all read: a file that
// ends early, holds more than the stores take or has an unknown format says
// so and leaves the data shown, their file and their Save state as they
// were. An item that does not read takes a default and is reported once. A
// save writes through a temporary file, so a failed one leaves the old file
// and is not counted as a save; a cancelled dialog changes nothing.

// Dorrun (12) and Sableon (8): ".drr" and ".sb1". True when the file was read.
bool DR_SB_OpenDataFile(int model, const QString& modelName, const QString& path);
bool DR_SB_OpenDataFileDialog(int model, const QString& modelName);
bool DR_SB_WriteDataFile(int model, const QString& modelName, const QString& path);
// True when a file was written; CurrentDataFilePath is then its path.
bool DR_SB_SaveDataFileAs(int model, const QString& modelName, QString serialNumber);

// KiroPro (9), KiroVision EX (13) and IR (14): ".kxp", ".kvl", ".kir".
bool KP_KVL_KVR_OpenDataFile(int model, const QString& path);
bool KP_KVL_KVR_OpenDataFileDialog(int model);
bool KP_KVL_KVR_WriteDataFile(int model, const QString& path);
bool KP_KVL_KVR_SaveDataFileAs(int model, QString serialNumber);

// The event-list file (".kxl") of a KiroLtd or KiroPro: the unit's
// identification and the events, reopened under the model it stored.
bool KL_OpenEventListFile(const QString& path);
bool KL_OpenEventListFileDialog();
// The unit record is written under `model`, the model of the events.
bool KL_WriteEventListFile(int model, const QString& path);
bool KL_SaveEventListFileAs(int model, QString serialNumber);

// The main window's readers: open the file, then show its sessions in the
// summary window, or its events alone in the event list.
void DR_SB_OpenAndShowDataFile(int model, const QString& path);
void KP_KVL_KVR_OpenAndShowDataFile(int model, const QString& path);
void KL_OpenAndShowEventListFile(const QString& path);

}  // namespace fenlor

namespace fenlor {

struct SummaryFamily;

// The summary window's Open, Save and Save As for data of `model` (a Kiro
// family entry serves every Kiro model: it takes the model of the data shown).
void DR_SB_KP_AddFileCommands(SummaryFamily& family, int model);
// The main window's readers of ".drr", ".sb1", ".kxp", ".kvl", ".kir" and ".kxl".
void DR_SB_KP_RegisterDataFileReaders();
// The event list's File menu and Export button for the Dorrun and the Kiro models.
void DR_SB_KP_RegisterEventListFamilies();

}  // namespace fenlor
