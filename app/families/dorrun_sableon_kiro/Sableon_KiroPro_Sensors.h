#pragma once
#include <QString>

#include "families/dorrun_sableon_kiro/Sableon_KiroPro.h"

namespace fenlor {

// Alarm letters of the Dorrun and Sableon: a session's from its header's
// alarm flags, a record's from its status byte. "z" leads when any alarm is
// present.
QString DR_SB_GetSessionAlarmSymbols(const ByteGroup<4>& alarmFlags, qint32 alarmFlags2);
QString DR_SB_GetRecordAlarmSymbols(qint32 status);

// Which sensors a session's sensor flags say were fitted, and whether its TWA
// alarms were on.
bool DR_SB_IsO2Installed(const ByteGroup<4>& flags);
bool DR_SB_IsLELInstalled(const ByteGroup<4>& flags);
bool DR_SB_IsTOX1Installed(const ByteGroup<4>& flags);
bool DR_SB_IsTOX2Installed(const ByteGroup<4>& flags);
bool DR_SB_IsTWAAlarmsEnabled(const ByteGroup<4>& flags);

// The gas measured by each TOX channel of a Dorrun or Sableon session, from
// the model, the firmware text ("3.90") and the sensor flags.
qint32 DR_SB_GetTOX1GasCode(int model, const QString& firmwareText, const ByteGroup<4>& flags);
qint32 DR_SB_GetTOX2GasCode(int model, const QString& firmwareText, const ByteGroup<4>& flags);
QString DR_SB_GetTOXGasName(qint32 gasCode);

// The firmware text's version in thousandths, compared exactly; 0 for a text
// that is not a number.
qint64 DR_SB_FirmwareThousandths(const QString& firmwareText);

// Display of a sensor type code of the family (shared with the Kiro models):
// format, unit, factor, resolution and decimals; the scale is the number of
// stored units per displayed unit. An unknown code gets "0.0", no unit and a
// resolution of 0.1, never what the caller held before.
SensorDisplayFormat DR_SB_KP_GetSensorDisplayFormat(int model, bool newGeneration, qint32 sensorCode,
                                                    bool decimalPointOption);

}  // namespace fenlor
