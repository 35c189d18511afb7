// The configuration dialog filled from a downloaded Halvex 3 configuration
// with every sensor, and the edited records read back for an upload. Target:
// under 100 ms for both on the clock ("least_ms", the least of 30 goes), what
// a user may wait between the last reply and the dialog; the processor's time
// is shown beside it. Each go loads a new dialog, whose O2 low alarm is read.

#include <benchmark/benchmark.h>

#include "ConfigDialogFilled.h"
#include "Targets.h"

#include <QApplication>
#include <QListWidget>

#include "config_editor/ConfigFamilies.h"
#include "config_editor/frmVexaConfig.h"
#include "core/Global.h"
#include "core/InstrumentTables.h"
#include "core/UITexts.h"
#include "families/Families.h"
#include "families/vexalite_halvex/VexaLite_HVX3.h"
#include "families/vexalite_halvex/VexaLite_HVX3_Config.h"
#include "link/frmDownload.h"
#include "platform/Forms.h"

using namespace fenlor;

namespace {

HVX3VLSensorData FullSensor(const QString& name) {
    HVX3VLSensorData s;
    s.GasName = name;
    s.SerialNumber = QStringLiteral("A12345");
    s.LowAlarm = 195, s.CeilingAlarm = 235, s.STELAlarm = 150, s.TWAAlarm = 100;
    s.AutoCalLevel = 500, s.AutoCalMin = 100, s.AutoCalMax = 1000;
    UnpackedTimestamp stamp{9, 7, 14, 5, 3, 0, 104};
    for (int n = 1; n <= 8; ++n) s.ZeroCalStamps[std::size_t(n)] = s.SpanCalStamps[std::size_t(n)] = *PackTimestamp(stamp);
    return s;
}

void LoadFullHalvex3() {
    HVX3VLUnit.SensorOptions = {0x01, 0, 0, 0x1F};
    HVX3VLUnit.UnitSerialNumber = 4711;
    HVX3VLUnit.CalReminderDays = 30;
    HVX3VLO2Sensor = FullSensor("O2");
    HVX3VLLELSensor = FullSensor("LEL");
    HVX3VLLELSensor.SensorTypeCode = 248;
    HVX3VLHCSensor = FullSensor("HC");
    HVX3VLTOX1Sensor = FullSensor("CO");
    HVX3VLTOX2Sensor = FullSensor("H2S");
    HVX3VLTOX3Sensor = FullSensor("NO2");
    for (int i = 0; i < HVX3VLUserCount; ++i) HVX3VLLists.Users[std::size_t(i)] = QString("User %1").arg(i);
    for (int i = 0; i < HVX3VLLocationCount; ++i) HVX3VLLists.Locations[std::size_t(i)] = QString("Site %1").arg(i);
    FirmwareVersion = 3.3f;
}

void SelectHalvex3() {
    frmDownload& window = LoadedForm<frmDownload>();
    FoundInstrumentCount = 1;
    FoundInstruments[1] = {Halvex3Model, 3, "38400,N,8,1"};
    window.lst_Instruments->clear();
    window.lst_Instruments->addItem(GetInstrumentName(Halvex3Model));
    window.lst_Instruments->setCurrentRow(0);
}

void BM_FillAndReadBack(benchmark::State& state) {
    SelectHalvex3();
    // Each go starts from the records as downloaded and no dialog; the
    // target is on the fill and the read-back alone.
    const LeastCosts least = LeastOfGoes(
        state, Go{[] {
                      UnloadForm<frmVexaConfig>();
                      LoadFullHalvex3();
                      InstrumentClock = {5, 30, 10, 3, 14, 0, 24, 1};
                  },
                  [] {
                      LoadConfigurationForm(false);
                      HVX3_VL_PackServiceDueDates(Halvex3Model);
                      QCoreApplication::processEvents();
                  },
                  [&] {
                      ConfigDialogFilled(state, SeenInLoadedDialog(), QStringLiteral("Halvex 3"),
                                         HVX3VLO2Sensor.LowAlarm);
                  }});
    state.counters["processor_ms"] = least.processor.value() * 1e3;
    WithinTarget(state, "least_ms", least.clock.value() * 1e3, 100);
    UnloadForm<frmVexaConfig>();
}

}  // namespace

BENCHMARK(BM_FillAndReadBack)->Iterations(30)->Unit(benchmark::kMillisecond);
