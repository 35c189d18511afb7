#pragma once
#include <QString>

#include "families/vexalite_halvex/VexaLite_HVX3.h"

namespace fenlor {

// The QC station's listing of the configuration just downloaded, shown in
// its window and saved as "LDiag.txt" in the QC folder; "Halvex 3" lists a
// Halvex 3, any other name a Vexa Lite.
void HVX3_VL_WriteQCDiagnostics(const QString& modelName);

// Factory part numbers by sensor-type code; "999" for a code without one.
QString HVX3_VL_O2SensorPartNumber(qint32 sensorType);
QString HVX3_VL_LELSensorPartNumber(qint32 sensorType, qint32 optionWord);
// A TOX sensor whose partner gas is H2S is the dual sensor's number.
QString HVX3_VL_TOXSensorPartNumber(qint32 sensorType, const QString& partnerGasName);

// " 5 2004": the warranty month (13 when it is none) and year.
QString HVX3_VL_SensorExpirationText(const HVX3VLSensorData& sensor);

// A sensor's zero and span constants at a temperature (degrees, limited to
// -20..140), from its base constant and its correction table.
qint32 HVX3_VL_ZeroConstantAtTemperature(const HVX3VLSensorData& sensor, qint32 temperature, qint32 zeroOffset);
qint32 HVX3_VL_SpanConstantAtTemperature(const HVX3VLSensorData& sensor, qint32 temperature);

}  // namespace fenlor
