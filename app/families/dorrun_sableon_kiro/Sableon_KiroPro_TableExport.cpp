/*
 * Describes, for each model group, the columns of the data table's export file. Each group pairs a
 * flag with its columns. A column is a gas name plus a caption, with two numbers. The first number
 * is the table-model column that the printed table reads for the same reading: O2 minimum is 2 and
 * peak is 3, and TOX1 uses 13, 14 and 16.
 */
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_TableExport.h"

#include "core/InstrumentTables.h"
#include "core/UITexts.h"
#include "views/SessionViews.h"

namespace fenlor {

TableExportLayout DR_SB_TableExportLayout(int model) {
    const QString lel = UITexts[360];
    TableExportLayout layout;
    layout.TypeName = GetInstrumentName(model);
    layout.RuntimePadded = true;
    layout.Groups = {
        {O2Installed, {{GasNameO2 + UITexts[505], 2, 6}, {GasNameO2 + UITexts[506], 3, 6}}},
        {LELInstalled, {{lel + UITexts[508], 5, 9}, {lel + UITexts[505], 6, 8}}},
        {TOX1Installed,
         {{GasNameTOX1 + UITexts[508], 13, 7}, {GasNameTOX1 + UITexts[505], 14, 7}, {GasNameTOX1 + UITexts[507], 16, 6}}},
        {TOX2Installed,
         {{GasNameTOX2 + UITexts[508], 18, 8}, {GasNameTOX2 + UITexts[505], 19, 8}, {GasNameTOX2 + UITexts[507], 21, 7}}},
        {true, TemperatureAndBatteryColumns()},
    };
    return layout;
}

TableExportLayout KP_KVL_KVR_TableExportLayout(int model) {
    TableExportLayout layout;
    layout.TypeName = GetInstrumentName(model);
    layout.CompactLabels = true;
    layout.Groups = {
        {true,
         {{GasNameTOX1 + UITexts[506], 13, 7}, {GasNameTOX1 + UITexts[505], 14, 7}, {GasNameTOX1 + UITexts[507], 16, 6}}},
    };
    return layout;
}

}  // namespace fenlor
