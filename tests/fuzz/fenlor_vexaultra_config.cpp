// The Vexa Ultra configuration dialog filled from any unit, sensor and list
// images an instrument might send, read back after an Upload without edits,
// and encoded: no crash, and every frame gives its image back unchanged but
// for the methane bit a firmware below 1.82 cannot keep.
#include <QApplication>
#include <QListWidget>
#include <cstdint>
#include <cstdlib>

#include "FuzzInput.h"
#include "config_editor/ConfigFamilies.h"
#include "config_editor/frmVexaConfig.h"
#include "core/Global.h"
#include "core/Settings.h"
#include "core/UITexts.h"
#include "families/vexaultra_kiroultra/VexaUltra_Config.h"
#include "families/vexaultra_kiroultra/VexaUltra_ConfigForm.h"
#include "platform/Forms.h"

using namespace fenlor;

namespace {

void Require(bool condition) {
    if (!condition) abort();
}

// One application, answered boxes and questions, the Vexa Ultra selected.
void SetUpOnce() {
    static bool done = false;
    if (done) return;
    done = true;
    fuzz::StartWithDockedInstrument(4, QStringLiteral("Vexa Ultra"));
    RegisterConfigFamily(QStringLiteral("Vexa Ultra"), VU_ConfigFamily());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    SetUpOnce();
    // The firmware's block sizes, then the unit, the four sensor and the
    // list images one after another, as the instrument sends them.
    fuzz::Input input(data, size);
    VUFirmwareBelow300 = (input.Byte() & 1) != 0;
    const VUBlockSizes sizes = VU_BlockSizesOf(VUFirmwareBelow300);
    VUConfigRead read;
    read.Unit = input.Take(sizes.Unit);
    for (int slot = 0; slot < VUSensorPlaces; ++slot) read.Sensors[std::size_t(slot)] = input.Take(sizes.Sensor);
    read.Lists = input.Take(VUListsSize);
    VU_KeepConfiguration(read);
    const QByteArray locations = VU_EncodeLocationList(VULists);
    const QByteArray users = VU_EncodeUserList(VULists);

    // One dialog for the run: filling it again must not depend on what it
    // showed before, just as the Vexa 5's.
    const ConfigFamily& family = *FindConfigFamily(QStringLiteral("Vexa Ultra"));
    family.NameChannels();
    frmVexaConfig& form = LoadedForm<frmVexaConfig>();
    family.Fill(form);
    family.ReadBack(ConfigResult::Upload);

    QByteArray unit = read.Unit;
    if (VU_DecodeFirmwareVersion(quint32(VUUnit.FirmwareWord)) < 182 && VU_IsLELInstalled(VUUnit.SensorFlags))
        unit[38] = char(unit[38] & ~0x20);
    Require(VU_UnitFrame().mid(6, unit.size()) == unit);
    for (const int slot : VU_InstalledSlots())
        Require(VU_SensorFrame(slot).mid(6, sizes.Sensor) == read.Sensors[std::size_t(slot)]);
    Require(VU_EncodeLocationList(VULists) == locations);
    Require(VU_EncodeUserList(VULists) == users);
    return 0;
}
