#pragma once
#include <QDateTime>
#include <QString>

#include "families/dorrun_sableon_kiro/Sableon_KiroPro_Kiro.h"

namespace fenlor {

// Alarm letters, option tests, dates and gas names of the Kiro models.

// A session's letters from the first alarm byte on the wire (AlarmFlags[1]),
// by model and sensor type; "z" leads when any letter results. The KiroLtd
// and unknown models give "".
QString KP_KVL_KVR_GetSessionAlarmSymbols(int model, qint32 sensorType, const ByteGroup<2>& alarmFlags,
                                          bool newGeneration);
// A record's letters from its status byte, the same for every model.
QString KP_KVL_KVR_GetRecordAlarmSymbols(qint32 status, bool newGeneration);
// "N/A" for a date that is not known: invalid, at or before 1 January 2000,
// or the counter's 2099 marker; else the general date text.
QString KP_KVL_KVR_DateText(const QDateTime& date);
// The KiroVision's LEL sensor reads methane (bit 0 of element 0).
bool KVL_KVR_IsCH4Enabled(const ByteGroup<2>& optionBytes);
// A KiroVision EX or IR with the datalogger option (bit 7 of the flags).
bool KVL_KVR_IsDataloggerInstalled(int model, qint32 configFlags);
// "O2", "CO" ... "LEL", "CO2"; "N/A" for an unknown code.
QString KP_KVL_KVR_GetSensorGasName(qint32 sensorType);

}  // namespace fenlor
