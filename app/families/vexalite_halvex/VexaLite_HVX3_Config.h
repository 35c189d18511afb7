#pragma once
// The Vexa Lite and Halvex 3 side of the configuration dialog: what the
// dialog edits in the family records, how the records fill it, and what is
// packed back after an Upload.
#include <QString>
#include <array>

#include "config_editor/ConfigFamilies.h"
#include "families/vexalite_halvex/VexaLite_HVX3.h"

namespace fenlor {

// False when the instrument answered the configuration download's board check
// as having no datalogger: the dialog then hides the datalogging interval.
inline bool DataloggerBoardPresent = true;
// The firmware flavour text the dialog shows beside the version.
inline QString FirmwareFlavor;

// The gas names the dialog edits while it is open (a dual-gas choice renames
// the sensor), by slot 0 O2 .. 5 HC; copied back into the records on Upload.
inline std::array<QString, 6> HVX3VLConfigGasNames;

// The sensor record of a slot (0 O2 .. 5 HC).
HVX3VLSensorData& HVX3_VL_SensorOfSlot(int slot);

// A sensor record's display fields for its channel and the unit's options.
void HVX3_VL_SetDisplayFields(int model, int slot, HVX3VLSensorData& sensor);

// An entry of a sensor's calibration history as a grid cell shows it ("05 Mar
// 2004"), kind 1 zero, 2 span, n 1..8; any other kind or n is an invalid entry.
QString HVX3_VL_CalHistoryEntryText(const HVX3VLSensorData& sensor, int kind, int n);

// The same entry with its time, as a message box shows it ("05 Mar 2004
// 2:07:09 PM"); an invalid entry keeps its time as unpacked.
QString HVX3_VL_CalHistoryDateTimeText(const HVX3VLSensorData& sensor, int kind, int n);
// A double click on a history entry: the entry with its time in a message.
void HVX3_VL_ShowCalibrationDate(const HVX3VLSensorData& sensor, int kind, int n);
// The history of the installed O2, LEL, TOX1 and TOX2 sensors as a text file:
// a heading line and eight entry lines, `separator` between the cells.
QString HVX3_VL_CalibrationHistoryText(QChar separator);
// Asks for the file, writes the history in the form the settings choose and
// says where it went.
void HVX3_VL_ExportCalibrationHistory();

// The dialog's slots, pointing into the family records of the model.
ConfigFamily HVX3_VL_ConfigFamily(int model);

// After an Upload, each installed sensor's service-due date, made from the
// dialog's parts, goes back into its record's stamp.
void HVX3_VL_PackServiceDueDates(int model);

}  // namespace fenlor
