/*
 * Keeps the configuration families in a hash keyed by model display name, and runs the load
 * sequence that opens the dialog for the selected model. Registration replaces any earlier family
 * of the same name. LoadConfigurationForm resets the load flags, unloads any old dialog, then
 * calls the family's optional callbacks around filling and showing a fresh form.
 */
#include "config_editor/ConfigFamilies.h"

#include <QHash>
#include <QTabWidget>

#include "config_editor/frmVexaConfig.h"
#include "platform/Dialogs.h"
#include "platform/Forms.h"

namespace fenlor {

namespace {
QHash<QString, ConfigFamily>& families() {
    // A function-local static is built on first use, so registrations made from other translation
    // units during start-up never reach an unbuilt hash.
    static QHash<QString, ConfigFamily> registered;
    return registered;
}
}  // namespace

void RegisterConfigFamily(const QString& modelName, ConfigFamily family) {
    families().insert(modelName, std::move(family));
}

const ConfigFamily* FindConfigFamily(const QString& modelName) {
    const auto found = families().constFind(modelName);
    // The pointer refers into the hash, and a later insert or clear may invalidate it.
    return found == families().constEnd() ? nullptr : &found.value();
}

void ClearConfigFamilies() { families().clear(); }

int LoadConfigurationForm(bool show) {
    LoadingConfigForm = true;
    ConfigFormResult = ConfigResult::Unchanged;
    TOX1PlusGasClickArmed = 0;
    TOX2PlusGasClickArmed = 0;

    // Each opening starts from a freshly loaded dialog.
    UnloadForm<frmVexaConfig>();
    const ConfigFamily* registered = FindConfigFamily(frmVexaConfig::SelectedModelName());
    // With no family for the selected model, the dialog stays unloaded and unshown, and the
    // function returns Unchanged with LoadingConfigForm off again.
    if (!registered) {
        LoadingConfigForm = false;
        return ConfigFormResult;
    }
    // The callbacks run on a copy, so a callback that registers or clears families cannot
    // invalidate the family in use.
    const ConfigFamily family = *registered;
    if (family.NameChannels) family.NameChannels();
    frmVexaConfig& form = LoadedForm<frmVexaConfig>();
    if (family.Fill) family.Fill(form);
    // Runs after Fill so that any control Fill showed for a field the model lacks is hidden again.
    form.HideLackingControls();
    form.ShowInstrumentStatus();
    // The Vexa Ultra opens on the tab the dialog was designed with.
    if (form.SelectedInstrumentName != QLatin1String("Vexa Ultra")) form.sst_Config_Tabs->setCurrentIndex(0);
    LoadingConfigForm = false;

    if (show) ShowModal(form);
    // ReadBack also runs when show is false, and then receives the result exactly as the load left
    // it.
    if (family.ReadBack) family.ReadBack(ConfigFormResult);
    return ConfigFormResult;
}

}  // namespace fenlor
