#pragma once
// The records a configuration read leaves, family by family, set by hand for
// the tests that open the real families' configuration dialogs, and the
// procedures that fill and show them.
#include <functional>

#include "config_editor/ConfigTestFamily.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_Config.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_Kiro.h"
#include "families/vexa5/Vexa5.h"
#include "families/vexa5/Vexa5ConfigImages.h"
#include "families/vexa5/Vexa5_Config.h"
#include "families/vexalite_halvex/VexaLiteConfigRecords.h"
#include "families/vexaultra_kiroultra/VexaUltraConfigImages.h"
#include "families/vexaultra_kiroultra/VexaUltra_Config.h"
#include "families/vexaultra_kiroultra/VexaUltra_ConfigForm.h"

namespace fenlor::test {

inline void ReadVexaLite(int model) {
    ResetConfigRecords();
    HVX3VLUnit.DataloggerInterval = 61;
    HVX3VLUnit.SecurityBeepInterval = 100;
    HVX3VLUnit.CalReminderDays = 45;
    if (model == VexaLiteModel) {
        // O2, LEL, TOX1, TOX2; Basic mode; both decimal points; both latches;
        // methane; the datalogger, the clock and the cal-due lockout.
        HVX3VLUnit.SensorOptions = {0x00, 0x08, 0x03, 0xEF};
        HVX3VLUnit.OptionBytes = {0x00, 0x8C};
    } else {
        // Every sensor; Technician mode; the decimal points of TOX1 to TOX3;
        // both latches; methane; the datalogger and the cal-due lockout.
        HVX3VLUnit.SensorOptions = {0x01, 0x20, 0x0F, 0xDF};
        HVX3VLUnit.OptionBytes = {0x02, 0x04};
    }
    SelectInstrument(model);
}

// `unit` may change the unit's image before it is kept.
inline void ReadVexaUltra(const std::function<void(QByteArray& unit)>& unit = {}) {
    VUConfigRead read;
    read.Unit = VUUnitImage(VUO2 | VULEL | VUTOX1 | VUTOX2, 0x1300);
    // Both latches and methane; Basic mode and both decimal points.
    read.Unit[VUUnitAt::Flags + 2] = char(0x23);
    read.Unit[VUUnitAt::Flags + 3] = char(0xEF);
    if (unit) unit(read.Unit);
    read.Sensors = {VUSensorImage("O2"), VUSensorImage("LEL"), VUSensorImage("NO2"), VUSensorImage("SO2")};
    read.Lists = QByteArray(405, ' ');
    VU_KeepConfiguration(read);
    SelectInstrument(4);
}

// `change` may change the unit's image before it is stored.
inline void ReadVexa5(const std::function<void(QByteArray& unit)>& change = {}) {
    V5_BlockSizes = {264, 254};
    QByteArray unit = V5UnitImage(V5O2 | V5LEL | V5TOX1 | V5TOX2, 0x1318);
    // Methane; both latches; Basic mode and both decimal points; the clock
    // and the cal-due lockout.
    unit[V5UnitAt::SensorFlags] = char(0x01);
    unit[V5UnitAt::SensorFlags + 2] = char(0x03);
    unit[V5UnitAt::SensorFlags + 3] = char(0xEF);
    unit[V5UnitAt::Options + 1] = char(0x88);
    if (change) change(unit);
    V5_ClearConfigurationStores();
    V5_StoreUnitBlock(unit);
    const QByteArray sensors[] = {V5SensorImage("O2"), V5SensorImage("LEL"), V5SensorImage("NO2"),
                                  V5SensorImage("SO2")};
    for (int slot = ConfigSlot::O2; slot <= ConfigSlot::TOX2; ++slot) V5_StoreSensorBlock(slot, sensors[slot]);
    SelectInstrument(5);
}

inline void ReadDorrunSableon(int model) {
    DRSBUnit = {};
    DRSBUnit.SerialNumber = 1234;
    DRSBUnit.O2Installed = DRSBUnit.LELInstalled = 1;
    // The Dorrun names its gases by code, the Sableon (firmware 3.9) by its
    // installed words.
    DRSBUnit.TOX1Installed = 1;
    DRSBUnit.TOX2Installed = model == DorrunModel ? 1 : 2;
    DRSBUnit.TOX1SensorType = 1;
    DRSBUnit.TOX2SensorType = 2;
    DRSBUnit.FirmwareVersion100 = model == DorrunModel ? 250 : 390;
    // STEL and peak on, the cal-due lockout on (its bit clear), TWA on.
    DRSBUnit.OptionFlags = {0x00, 0x03, 0x80, 0x00};
    DRSBUnit.Settings = 0x14;  // vibrator, warnings silenced
    DRSBUnit.LatchingAlarm = 1;
    DRSBUnit.STELTime = 15;
    DRSBUnit.BumpTestReminder = 45;
    DRSBUnit.CalReminderInterval = 60;
    DRSBUnit.SecurityInterval = 100;
    DRSBUnit.SamplingInterval = 61;
    for (DRSBSensorData& sensor : DRSBSensors) sensor = {};
    for (int i = 1; i <= 4; ++i) {
        DRSBSensors[std::size_t(i)].WarningAlarm = 100 + i;
        DRSBSensors[std::size_t(i)].DangerAlarm = 200 + i;
        DRSBSensors[std::size_t(i)].STELAlarm = 300 + 10 * i;
        DRSBSensors[std::size_t(i)].TWAAlarm = 400 + 10 * i;
        DRSBSensors[std::size_t(i)].CalGasConcentration = 500;
    }
    DRSBSensors[3].CrossSensitivityFactor = 7;
    InstrumentClock = {10, 30, 2, 6, 15, 1, 42, 1};
    FirmwareVersion = model == DorrunModel ? 2.5f : 3.9f;
    FirmwareFlavor.clear();
    SelectInstrument(model);
}

// A Kiro unit of the model with this sensor (0 O2, 13 combustible, others
// toxic) on this firmware, every option bit set: every control an option
// shows is shown.
inline void ReadKiro(int model, qint32 sensorType, float firmware, bool newGeneration) {
    KPUnit = {};
    KPSensor = {};
    KPUnit.UnitType = model;
    KPUnit.ModelName = GetInstrumentName(model);
    KPUnit.DataloggerStatus = "Datalogger";
    KPUnit.SerialNumber = 51234;
    KPUnit.SensorType = sensorType;
    KPUnit.NewGeneration = newGeneration;
    KPUnit.FirmwareCode = int(firmware * (newGeneration ? 100 : 10) + 0.5f);
    KPUnit.OptionBytes = {0xFF, 0xFF};
    KPUnit.ConfigFlags = 0xFF;
    KPUnit.StelTime = 15;
    KPUnit.BumpTestReminder = 45;
    KPUnit.ZeroCalReminder = 7;
    KPUnit.CalReminderInterval = 60;
    KPUnit.AlarmTone = 1;
    KPUnit.PinNumber = 4321;
    KPUnit.SecurityInterval = 100;
    KPUnit.SamplingInterval = 61;
    KPSensor.WarningAlarm = 30;
    KPSensor.DangerAlarm = 200;
    KPSensor.StelAlarm = 400;
    KPSensor.TwaAlarm = 250;
    KPSensor.CalGasConcentration = 1000;
    InstrumentClock = {10, 30, 2, 6, 15, 1, 42, 1};
    FirmwareVersion = firmware;
    FirmwareFlavor.clear();
    SelectInstrument(model);
}

// The families' procedures that fill and show the dialog.
inline std::function<void()> KiroDialog(int model) {
    return [model] { KP_KVL_KVR_LoadConfigurationForm(model, GetInstrumentName(model), true); };
}
inline std::function<void()> DorrunSableonDialog(int model) {
    return [model] { DR_SB_LoadConfigurationForm(model, GetInstrumentName(model)); };
}

}  // namespace fenlor::test
