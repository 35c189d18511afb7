// The Vexa 5 configuration dialog filled from any unit and sensor images an
// instrument might send, read back after an Upload without edits, and
// encoded: no crash, and every frame gives its image back unchanged.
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
#include "families/vexa5/Vexa5.h"
#include "families/vexa5/Vexa5_Config.h"
#include "platform/Forms.h"

using namespace fenlor;

namespace {

void Require(bool condition) {
    if (!condition) abort();
}

// One application, answered boxes and questions, the Vexa 5 selected.
void SetUpOnce() {
    static bool done = false;
    if (done) return;
    done = true;
    fuzz::StartWithDockedInstrument(5, QStringLiteral("Vexa 5"));
    RegisterConfigFamily(QStringLiteral("Vexa 5"), V5_ConfigFamily());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    SetUpOnce();
    // The firmware's block sizes, then the unit, the installed sensors' and
    // the list images one after another, as the instrument sends them.
    fuzz::Input input(data, size);
    V5_BlockSizes = (input.Byte() & 1) ? BlockSizesRecord{82, 242} : BlockSizesRecord{264, 254};
    V5_ClearConfigurationStores();
    const QByteArray unit = input.Take(V5_BlockSizes.Unit);
    V5_StoreUnitBlock(unit);
    QByteArray sensors[5];
    for (int slot = 0; slot < 5; ++slot) {
        if (!V5_IsSlotInstalled(slot)) continue;
        sensors[slot] = input.Take(V5_BlockSizes.Sensor);
        V5_StoreSensorBlock(slot, sensors[slot]);
    }
    V5Lists = V5_DecodeUserLocationLists(input.Take(V5ListsSize));
    V5ConfigImagesRead.Lists = V5Lists;
    const QByteArray locations = V5_EncodeLocationsFrame(V5Lists);

    const ConfigFamily& family = *FindConfigFamily(QStringLiteral("Vexa 5"));
    family.NameChannels();
    frmVexaConfig& form = LoadedForm<frmVexaConfig>();
    family.Fill(form);
    family.ReadBack(ConfigResult::Upload);

    // The one correction the fill makes: a calibration reminder above what
    // the firmware takes goes back lowered to that limit.
    QByteArray expectedUnit = unit;
    constexpr int ReminderAt = 229;
    if (unit.size() > ReminderAt) {
        const int read = quint8(unit[ReminderAt]);
        const int sent = V5Unit.CalReminderDays;
        Require(sent == read || (sent < read && sent == CalReminderIntervalMax));
        expectedUnit[ReminderAt] = char(sent);
    }
    Require(V5_UnitFrame().mid(6, unit.size()) == expectedUnit);
    for (int slot = 0; slot < 5; ++slot)
        if (!sensors[slot].isEmpty()) Require(V5_SensorFrame(slot).mid(6, sensors[slot].size()) == sensors[slot]);
    Require(V5_EncodeLocationsFrame(V5Lists) == locations);
    return 0;
}
