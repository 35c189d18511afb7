// The configuration dialog filled from a downloaded four-sensor Dorrun and
// the records read back for an upload, beside the decoding of its five
// blocks: the ratio of the two ("vs_decoding", by the least processor time
// of each) says what the dialog adds to the download. Each go loads a new
// dialog from a new decoding, and each is read.
#include <benchmark/benchmark.h>

#include "ConfigDialogFilled.h"
#include "Targets.h"

#include <QCoreApplication>
#include <QListWidget>

#include "config_editor/ConfigFamilies.h"
#include "config_editor/frmVexaConfig.h"
#include "core/Global.h"
#include "core/InstrumentTables.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_Codec.h"
#include "link/frmDownload.h"
#include "platform/Forms.h"

using namespace fenlor;

namespace {

// A 128-byte block reply with the given words at byte offsets (low byte first).
QString Reply(std::initializer_list<std::pair<int, int>> words) {
    QByteArray block(128, '\0');
    for (const auto& [offset, value] : words) {
        block[offset] = char(value & 0xFF);
        block[offset + 1] = char(value >> 8);
    }
    return "41434B" + QString::fromLatin1(block.toHex().toUpper());
}

const QString UnitReply = Reply({{2, 210}, {44, 1234}, {60, 0x0101}, {62, 0x0101}, {72, 0x0201}, {106, 15}});
const QString SensorReply = Reply({{8, 235}, {10, 195}, {12, 100}, {22, 500}, {50, 200}});

void DecodeDorrun() {
    DR_SB_DecodeUnitData(DorrunModel, DRSBUnit, UnitReply);
    for (int i = 1; i <= 4; ++i) DR_SB_DecodeSensorData(DRSBSensors[std::size_t(i)], SensorReply);
}

// Whether the blocks were decoded into the unit and its four sensors.
bool Decoded(benchmark::State& state) {
    return WorkDone(state, DRSBUnit.SerialNumber != 0 && DRSBSensors[4].DangerAlarm != 0,
                    QStringLiteral("the blocks were not decoded"));
}

void ForgetDecoded() {
    DRSBUnit = {};
    DRSBSensors = {};
}

void BM_DecodeFourSensorDorrun(benchmark::State& state) {
    LeastOfGoes(state, Go{ForgetDecoded, DecodeDorrun, [&] { Decoded(state); }});
}

// The fill of each go reads the blocks its decoding go before it left.
void BM_FillAndReadBackFourSensorDorrun(benchmark::State& state) {
    frmDownload& window = LoadedForm<frmDownload>();
    FoundInstrumentCount = 1;
    FoundInstruments[1] = {DorrunModel, 3, "38400,N,8,1"};
    window.lst_Instruments->clear();
    window.lst_Instruments->addItem(GetInstrumentName(DorrunModel));
    window.lst_Instruments->setCurrentRow(0);
    FirmwareVersion = 2.1f;
    const AgainstBaseline least = LeastAgainstBaseline(
        state,
        Go{[] {
               UnloadForm<frmVexaConfig>();
               InstrumentClock = {5, 30, 10, 6, 14, 0, 24, 1};
           },
           [] {
               LoadConfigurationForm(false);
               QCoreApplication::processEvents();
           },
           [&] {
               ConfigDialogFilled(state, SeenInLoadedDialog(), QStringLiteral("Dorrun"), DRSBSensors[1].DangerAlarm);
           }},
        Go{ForgetDecoded, DecodeDorrun, [&] { Decoded(state); }});
    ShowProcessorRatio(state, "vs_decoding", least);
    UnloadForm<frmVexaConfig>();
}

}  // namespace

BENCHMARK(BM_DecodeFourSensorDorrun)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FillAndReadBackFourSensorDorrun)->Unit(benchmark::kMillisecond);
