#pragma once
// What the Dorrun/Sableon and the Kiro fills of the configuration dialog
// share: the spinner order, limits as shown, the clock and the firmware
// gates.
#include <QString>

#include "config_editor/ConfigFamilies.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro.h"

class QComboBox;

namespace fenlor {

class frmVexaConfig;

// A limit as the number format shows it, read back as a number.
double ConfigLimitAsShown(double value, const QString& format);
// The firmware version read from the instrument is at least this many
// thousandths, compared exactly.
bool ConfigFirmwareAtLeast(qint64 thousandths);
// The instrument clock shown running: its year in four digits from now on,
// a month it cannot have shown as "N/A" (13).
void FillConfigClock(frmVexaConfig& form);
ConfigClock ConfigClockOfInstrument();
// A sensor record as the dialog's level spinners write it: the first
// (warning) and second (danger) levels, STEL, TWA (null: none), the
// calibration gas and the record's display fields.
ConfigSensor ConfigLevelView(qint32& warning, qint32& danger, qint32* stel, qint32* twa, qint32& calGas,
                             SensorDisplayFormat& display);
void ShowConfigListColour(QComboBox* list, quint32 bgr);
// The STEL calculation period list; a period outside 5..30 minutes is set
// to 15 with a message (under `title`, or the program's title when empty).
void FillConfigStelPeriod(frmVexaConfig& form, qint32& minutes, const QString& title);

}  // namespace fenlor
