// The configuration dialog filled from a Vexa 5 with five sensors (a dual
// sensor in the first TOX place), read back after an Upload and encoded into
// its frames, against decoding the same images alone. The ratio of the two
// ("vs_decoding", by the least processor time of each) shows what the dialog
// costs over the codec; both stay far below what a user notices after the
// last reply: 100 ms on the clock ("least_ms"). Each go's dialog and decoding
// are read.

#include <benchmark/benchmark.h>

#include "ConfigDialogFilled.h"
#include "Targets.h"

#include <QApplication>
#include <QListWidget>

#include "config_editor/ConfigFamilies.h"
#include "config_editor/frmVexaConfig.h"
#include "core/Global.h"
#include "core/InstrumentTables.h"
#include "core/Settings.h"
#include "families/vexa5/Vexa5.h"
#include "families/vexa5/Vexa5_Config.h"
#include "link/frmDownload.h"
#include "platform/Dialogs.h"
#include "platform/Forms.h"

using namespace fenlor;

namespace {

QByteArray UnitImage() {
    QByteArray unit(V5UnitSize, '\0');
    unit[65] = 0x0F;                  // O2, LEL, TOX1, TOX2
    unit[68] = 0x13, unit[69] = 0x20;  // firmware 3.20
    const char clock[8] = {0, 41, 13, 17, 8, 0, 30, 0};
    for (int i = 0; i < 8; ++i) unit[74 + i] = clock[i];
    unit[231] = 0x08;
    unit[235] = 0x39, unit[234] = 0x30;  // serial 12345
    return unit;
}

QByteArray SensorImage(const char* name) {
    QByteArray sensor(V5SensorSize, '\0');
    sensor.replace(0, 5, QByteArray(name).leftJustified(5, '\0'));
    sensor.replace(5, 6, "A12345");
    sensor[43] = char(195);  // low alarm 19.5
    sensor[45] = char(200);  // ceiling 20.0
    for (int n = 0; n < 16; ++n) sensor[144 + 4 * n] = char(0x8A), sensor[145 + 4 * n] = 0x4A;
    return sensor;
}

const QList<QByteArray>& Sensors() {
    static const QList<QByteArray> sensors{SensorImage("O2"), SensorImage("LEL"), SensorImage("NO2X"),
                                           SensorImage("H2S"), SensorImage("SO2")};
    return sensors;
}

void StoreImages() {
    V5_ClearConfigurationStores();
    V5_StoreUnitBlock(UnitImage());
    for (int slot = 0; slot < 5; ++slot) V5_StoreSensorBlock(slot, Sensors()[slot]);
    V5TOX3Slot = 1;
}

void SelectVexa5() {
    frmDownload& window = LoadedForm<frmDownload>();
    FoundInstrumentCount = 1;
    FoundInstruments[1] = {5, 3, "38400,N,8,1"};
    window.lst_Instruments->clear();
    window.lst_Instruments->addItem(GetInstrumentName(5));
    window.lst_Instruments->setCurrentRow(0);
}

// The images decoded alone: the unit's serial number and the last sensor's
// low alarm, read.
struct DecodedAlone {
    qint32 serial = 0, lastLowAlarm = 0;

    void takeAway() { serial = lastLowAlarm = 0; }
    void make() {
        serial = V5_DecodeUnitData(UnitImage(), false).SerialNumber;
        for (const QByteArray& sensor : Sensors()) lastLowAlarm = V5_DecodeSensorData(sensor, false).LowAlarm;
    }
    bool read(benchmark::State& state) const {
        return WorkDone(state, serial == 12345 && lastLowAlarm == 195,
                        QStringLiteral("the images decoded to serial number %1, low alarm %2").arg(serial).arg(lastLowAlarm));
    }
};

void BM_DecodeImagesAlone(benchmark::State& state) {
    DecodedAlone alone;
    const LeastCosts least = LeastOfGoes(state, GoOf(state, alone));
    WithinTarget(state, "least_ms", least.clock.value() * 1e3, 100);
}

void BM_FillReadBackAndEncode(benchmark::State& state) {
    SelectVexa5();
    ConfigDialogSeen seen;
    SetModalResponder([&seen](QDialog& dialog) {
        if (const auto* form = dynamic_cast<frmVexaConfig*>(&dialog)) seen = SeenIn(*form);
        ConfigFormResult = ConfigResult::Upload;
        dialog.close();
        return 0;
    });
    DecodedAlone alone;
    const AgainstBaseline least = LeastAgainstBaseline(
        state,
        Go{[&] {
               UnloadForm<frmVexaConfig>();
               seen = {};
           },
           [] {
               StoreImages();
               LoadConfigurationForm();
               benchmark::DoNotOptimize(V5_UnitFrame());
               for (const int slot : V5_InstalledSlots()) benchmark::DoNotOptimize(V5_SensorFrame(slot));
               QCoreApplication::processEvents();
           },
           [&] { ConfigDialogFilled(state, seen, QStringLiteral("Vexa 5"), V5O2Sensor.LowAlarm); }},
        GoOf(state, alone));
    ShowProcessorRatio(state, "vs_decoding", least);
    WithinTarget(state, "least_ms", least.work.clock.value() * 1e3, 100);
    SetModalResponder({});
    UnloadForm<frmVexaConfig>();
}

}  // namespace

BENCHMARK(BM_DecodeImagesAlone)->Iterations(20000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FillReadBackAndEncode)->Iterations(30)->Unit(benchmark::kMicrosecond);
