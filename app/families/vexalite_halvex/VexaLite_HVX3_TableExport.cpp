/*
 * Builds the export layout of a Vexa Lite or Halvex 3 session as ordered column groups, each
 * switched on by its installed flag: the pump, O2, LEL, the sensor groups, then temperatures and
 * battery. The HC, TOX3 and CO2 groups also need the Halvex 3 model, so a Vexa Lite never exports
 * them even if their flags are set.
 */
#include "families/vexalite_halvex/VexaLite_HVX3_TableExport.h"

#include "core/InstrumentTables.h"
#include "core/UITexts.h"
#include "families/vexalite_halvex/VexaLite_HVX3.h"
#include "views/SessionViews.h"

namespace fenlor {

TableExportLayout HVX3_VL_TableExportLayout(int model) {
    const bool halvex = model == Halvex3Model;
    // Reads HVX3VLCurrentSession, so the table model must be built first. With CH4 enabled in its
    // sensor options the LEL captions start with "CH4", otherwise with UITexts[360].
    const QString lel = HVX3_VL_IsCH4Enabled(model, HVX3VLCurrentSession.SensorOptions) ? QStringLiteral("CH4")
                                                                                        : UITexts[360];
    TableExportLayout layout;
    layout.TypeName = GetInstrumentName(model);
    layout.EmptyPumpBecomesNA = true;
    layout.Groups = {
        {true, {PumpColumn()}},
        {O2Installed,
         {{GasNameO2 + UITexts[505], 2, 6}, {GasNameO2 + UITexts[506], 3, 6}, {GasNameO2 + UITexts[507], 4, 6}}},
        {LELInstalled, {{lel + UITexts[508], 5, 9}, {lel + UITexts[507], 7, 8}}},
        {halvex && HCInstalled, {{QStringLiteral("HC") + UITexts[508], 8, 7}, {QStringLiteral("HC") + UITexts[507], 12, 6}}},
        {TOX1Installed, ToxExportColumns(GasNameTOX1, 13, {7, 7, 6, 7, 7})},
        {TOX2Installed, ToxExportColumns(GasNameTOX2, 18, {8, 8, 7, 8, 7})},
        {halvex && TOX3Installed, ToxExportColumns(GasNameTOX3, 23, {8, 8, 7, 8, 7})},
        {halvex && CO2Installed, ToxExportColumns(GasNameCO2, 28, {8, 8, 7, 8, 7})},
        {true, TemperatureAndBatteryColumns()},
    };
    return layout;
}

}  // namespace fenlor
