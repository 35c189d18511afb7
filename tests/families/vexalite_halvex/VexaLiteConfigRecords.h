#pragma once
// The Vexa Lite and Halvex 3 records a configuration download leaves, set by
// hand for the tests that fill the configuration dialog from them.
#include "families/vexalite_halvex/VexaLite_HVX3.h"

namespace fenlor::test {

inline HVX3VLSensorData ConfigSensorRecord(const QString& name, qint32 low, qint32 ceiling, qint32 stel, qint32 twa) {
    HVX3VLSensorData s;
    s.GasName = name;
    s.SerialNumber = "A1234 ";
    s.LowAlarm = low;
    s.CeilingAlarm = ceiling;
    s.STELAlarm = stel;
    s.TWAAlarm = twa;
    s.AutoCalLevel = 500;
    s.AutoCalMin = 100;
    s.AutoCalMax = 1000;
    return s;
}

// Unit 4711 (ID 12, reminder 30 days) with O2, LEL, HC, H2S, SO2 and NO2
// records, its clock and service dates, on firmware 3.3.
inline void ResetConfigRecords() {
    HVX3VLUnit = {};
    HVX3VLUnit.UnitSerialNumber = 4711;
    HVX3VLUnit.UnitID = 12;
    HVX3VLUnit.CalReminderDays = 30;
    HVX3VLO2Sensor = ConfigSensorRecord("O2", 195, 235, 100, 200);
    HVX3VLLELSensor = ConfigSensorRecord("LEL", 0, 100, 0, 0);
    HVX3VLHCSensor = ConfigSensorRecord("HC", 0, 50, 0, 0);
    HVX3VLTOX1Sensor = ConfigSensorRecord("H2S", 0, 100, 150, 100);
    HVX3VLTOX2Sensor = ConfigSensorRecord("SO2", 0, 20, 50, 20);
    HVX3VLTOX3Sensor = ConfigSensorRecord("NO2", 0, 30, 50, 30);
    InstrumentClock = {5, 30, 10, 3, 14, 0, 24, 1};
    SensorServiceDueEnabled = {};
    SensorServiceDueDay.fill(15);
    SensorServiceDueMonth.fill(6);
    SensorServiceDueYear.fill(25);
    FirmwareVersion = 3.3f;
}

}  // namespace fenlor::test
