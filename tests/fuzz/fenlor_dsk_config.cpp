// The Dorrun, Sableon and Kiro configuration on any blocks an instrument
// might hand over: decoded, filled into the dialog, read back and encoded
// again without a crash, and an untouched block comes back as it was but for
// the bytes the fill puts right.
#include <QApplication>
#include <QByteArray>
#include <cstdint>
#include <cstdlib>
#include <set>

#include "config_editor/ConfigFamilies.h"
#include "config_editor/frmVexaConfig.h"
#include "core/Global.h"
#include "core/InstrumentTables.h"
#include "families/Families.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_Codec.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_Kiro.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_KiroCodec.h"
#include "platform/Dialogs.h"
#include "platform/Forms.h"
#include "platform/RuntimeError.h"

using namespace fenlor;

namespace {

void Require(bool condition) {
    if (!condition) abort();
}

frmVexaConfig& Dialog() {
    static QApplication* application = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "fuzz";
        static char* argv[] = {name, nullptr};
        auto* made = new QApplication(argc, argv);
        PlugInFamilies();
        SetMsgBoxResponder([](const MsgBoxCall&) { return Mb::OK; });
        return made;
    }();
    (void)application;
    return LoadedForm<frmVexaConfig>();
}

// The block's bytes (as hex text with the echo), a fixed valid serial number
// written at `serialAt` so that no question is asked.
QString Reply(QByteArray block, int size, int serialAt) {
    block = block.leftJustified(size, '\0', true);
    block.replace(serialAt, 4, QByteArray::fromHex("D2040000"));  // 1234
    return "41434B" + QString::fromLatin1(block.toHex().toUpper());
}

// Hex digits at which two encodings differ, as byte offsets.
std::set<int> Changed(const QString& before, const QString& after) {
    std::set<int> offsets;
    for (int i = 0; i < std::min(before.size(), after.size()); ++i)
        if (before[i] != after[i]) offsets.insert(i / 2);
    Require(before.size() == after.size());
    return offsets;
}

void Fill(int model) {
    frmVexaConfig& form = Dialog();
    form.SelectedModelCode = model;
    form.SelectedInstrumentName = GetInstrumentName(model);
    const ConfigFamily* family = FindConfigFamily(form.SelectedInstrumentName);
    Require(family != nullptr);
    LoadingConfigForm = true;
    family->NameChannels();
    family->Fill(form);
    LoadingConfigForm = false;
    family->ReadBack(ConfigResult::Upload);
}

void DorrunSableon(int model, const QByteArray& bytes, double firmware) {
    DRSBUnitData unit;
    DR_SB_DecodeUnitData(model, unit, Reply(bytes.left(128), 128, 44));
    std::array<DRSBSensorData, 5> sensors{};
    for (int i = 1; i <= 4; ++i) DR_SB_DecodeSensorData(sensors[std::size_t(i)], Reply(bytes.mid(128 * i, 128), 128, 124));
    const QString unitBefore = DR_SB_EncodeUnitData(model, unit);
    const QString tox1Before = DR_SB_EncodeSensorData(sensors[3]);
    DRSBUnit = unit;
    DRSBSensors = sensors;
    FirmwareVersion = float(firmware);
    Fill(model);
    // Settings bit 6, the cal reminder, the clear marker, the infrared times,
    // the STEL period and the bump reminder.
    const std::set<int> corrected{38, 60, 66, 67, 98, 99, 106, 107};
    for (const int offset : Changed(unitBefore, DR_SB_EncodeUnitData(model, DRSBUnit))) Require(corrected.count(offset));
    for (const int offset : Changed(tox1Before, DR_SB_EncodeSensorData(DRSBSensors[3]))) Require(offset == 58 || offset == 59);
    for (const int i : {1, 2, 4})
        Require(DR_SB_EncodeSensorData(DRSBSensors[std::size_t(i)]) == DR_SB_EncodeSensorData(sensors[std::size_t(i)]));
}

void Kiro(int model, const QByteArray& bytes, double firmware) {
    KPUnitData unit;
    KP_KVL_KVR_DecodeUnitData(model, float(firmware), unit, Reply(bytes.left(64), 64, 22));
    KPSensorData sensor;
    KP_KVL_KVR_DecodeSensorData(model, sensor, Reply(bytes.mid(64, 64), 64, 60));
    const QString unitBefore = KP_KVL_EncodeUnitData(unit);
    const QString sensorBefore = KP_KVL_EncodeSensorData(sensor);
    KPUnit = unit;
    KPSensor = sensor;
    FirmwareVersion = float(firmware);
    const qint32 type = unit.SensorType;
    if (type < 0 || type > 15 || type == 14) return;  // refused before the dialog
    Fill(model);
    // The STEL period, the bump reminder and the zero-cal reminder.
    const std::set<int> corrected{44, 45, 54};
    for (const int offset : Changed(unitBefore, KP_KVL_EncodeUnitData(KPUnit))) Require(corrected.count(offset));
    Require(KP_KVL_EncodeSensorData(KPSensor) == sensorBefore);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3) return 0;
    static const int models[] = {SableonModel, DorrunModel, KiroProModel, KiroLtdModel, KiroVisionEXModel,
                                 KiroVisionIRModel};
    const int model = models[data[0] % std::size(models)];
    const double firmware = (data[1] | data[2] << 8) % 1000 / 100.0;
    const QByteArray bytes(reinterpret_cast<const char*>(data + 3), int(size - 3));
    InstrumentClock = {};
    RunReportingErrors(
        [&] {
            if (model == DorrunModel || model == SableonModel)
                DorrunSableon(model, bytes, firmware);
            else
                Kiro(model, bytes, firmware);
        },
        [](int, const QString&) {});
    return 0;
}
