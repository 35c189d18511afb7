#pragma once
// The family's side of the configuration dialog: how the Dorrun, Sableon and
// Kiro records fill it, what the dialog edits in them, and the corrections
// every fill makes before an upload.
#include <QString>

#include "config_editor/ConfigFamilies.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_Kiro.h"

namespace fenlor {

// The gas codes of a Dorrun's or Sableon's two TOX places: the Dorrun's
// sensor types; a Sableon from firmware 3.90 on its installed codes; an older
// Sableon CO (1) and H2S (2); any other model 0.
void DR_SB_GetTOXGasCodes(int model, const DRSBUnitData& unit, double firmwareVersion, qint32& tox1, qint32& tox2);

// Bit 2 of the Dorrun and Sableon settings byte and of the Kiro flags.
bool DR_SB_KP_IsVibratorInstalled(qint32 flags);

// A sensor's last zero (which 1) or span (2) calibration as "05 Mar 2005";
// "00 N/A 2000" for a stamp that holds no date.
QString DR_SB_FormatCalDate(const DRSBSensorData& sensor, int which);
// The same calibration with its time, in a box titled as the grid's column.
void DR_SB_ShowCalDate(const DRSBSensorData& sensor, int which);

// The dialog's view of the records of a Dorrun or Sableon, and of a Kiro.
ConfigFamily DR_SB_ConfigFamily(int model);
ConfigFamily KP_KVL_KVR_ConfigFamily(int model);

// Fills the dialog from DRSBUnit and DRSBSensors, shows it and returns
// ConfigFormResult (10 upload, 20 cancel).
int DR_SB_LoadConfigurationForm(int model, const QString& instrumentName);
// Fills the dialog from KPUnit and KPSensor and (when `show`) shows it;
// returns ConfigFormResult (10 upload, 20 cancel, 30 switch off). A sensor
// type this program does not know is refused with a message and 20.
int KP_KVL_KVR_LoadConfigurationForm(int model, const QString& instrumentName, bool show);

// Kiro option tests of the dialog.
bool KP_IsThreeButtonCalDisabled(qint32 flags);
bool KP_GetAlarmLatchOption(const ByteGroup<2>& optionBytes);
bool KP_GetSimpleClampOption(const ByteGroup<2>& optionBytes);

}  // namespace fenlor
