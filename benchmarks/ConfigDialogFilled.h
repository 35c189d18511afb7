#pragma once
// Whether a configuration benchmark filled the shared dialog: it was loaded
// for the model listed and its O2 low alarm shows the level the records hold
// (in tenths of a percent). A dialog that finds no model returns before its
// fill, and its benchmark would time that early return.
#include <QtMath>

#include "WorkDone.h"
#include "config_editor/frmVexaConfig.h"
#include "platform/Forms.h"
#include "platform/NumericSpinner.h"

// What the dialog showed, taken while it is loaded.
struct ConfigDialogSeen {
    bool loaded = false;
    QString model;
    double o2LowAlarm = 0;
};

inline ConfigDialogSeen SeenIn(const fenlor::frmVexaConfig& form) {
    return {true, form.SelectedInstrumentName, form.Sspn_O2_Low_Alarm->Value()};
}

// The dialog left loaded, if any.
inline ConfigDialogSeen SeenInLoadedDialog() {
    using namespace fenlor;
    return IsLoaded<frmVexaConfig>() ? SeenIn(LoadedForm<frmVexaConfig>()) : ConfigDialogSeen{};
}

inline bool ConfigDialogFilled(benchmark::State& state, const ConfigDialogSeen& seen, const QString& model,
                               int o2LowAlarmTenths) {
    if (!WorkDone(state, seen.loaded, QStringLiteral("the dialog was never loaded"))) return false;
    if (!WorkDone(state, seen.model == model,
                  QStringLiteral("the dialog was loaded for \"%1\", not the %2").arg(seen.model, model)))
        return false;
    const double level = o2LowAlarmTenths / 10.0;
    return WorkDone(state, o2LowAlarmTenths != 0 && qFuzzyCompare(seen.o2LowAlarm, level),
                    QStringLiteral("the O2 low alarm shows %1, not the record's %2").arg(seen.o2LowAlarm).arg(level));
}
