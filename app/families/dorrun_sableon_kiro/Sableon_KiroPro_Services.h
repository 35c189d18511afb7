#pragma once
#include <QString>
#include <optional>

namespace fenlor {

class frmDownload;

// The factory services of the family over the connected infrared link: ship
// mode and ultra sleep, the alarm test, diagnostic mode and the battery
// calibration. Each identifies the instrument first (the selected
// found-instruments entry takes the model it reports), ends at once with the
// wrong-model text on a model it does not serve, and closes the link however
// it ends, sending no standby. None changes the loaded data or the family's
// unit and sensor records: a unit block read for the operation is its own.

// Ship mode of the ship command.
constexpr int ShipMode = 7;
// The same command after bit 3 of the unit block's options was set.
constexpr int UltraSleepMode = 6;

// Puts a Dorrun, Sableon, KiroPro or KiroLtd into ship mode (`mode` 7) or
// ultra sleep (6); the Kiro models carry the months to expiration the user
// enters. `model` and `modelName` become the reported model; `mode` becomes
// ShipMode when the firmware refuses ultra sleep. True when the instrument
// took the ship command.
bool DR_SB_KP_SetToSHIPMode(frmDownload& window, int& model, QString& modelName, int& mode);

// The alarm test of a Dorrun, KiroPro or KiroLtd at a frequency the user
// enters; diagnostic mode of the same models.
bool DR_KP_SetAlarm(frmDownload& window, QString& modelName);
bool DR_KP_SetDiagnosticMode(frmDownload& window, QString& modelName);

// Calibrates a KiroPro's or KiroLtd's battery measurement against the supply
// voltage and temperature (°F) the user enters; they come back, or -999 for
// the entry cancelled.
bool KP_CalBattery(frmDownload& window, QString& modelName, float& voltage, float& temperature);

// The Cal Battery button: connects, calibrates, and while the user wants
// another instrument calibrated, connects and calibrates again.
void KP_CalBatteryRounds(frmDownload& window);

// A number as the service entries take it ("." and no grouping, an
// optional sign); none for anything else.
std::optional<double> DR_SB_KP_EnteredNumber(const QString& text);

}  // namespace fenlor
