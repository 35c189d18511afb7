#pragma once
#include <vector>

#include "families/dorrun_sableon_kiro/Sableon_KiroPro.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_Kiro.h"

namespace fenlor {

// The session data tables of the family in the shared table window: the
// Dorrun and Sableon table (18 columns: pump, O2, LEL, two TOX slots,
// temperatures, battery, alarm codes) and the Kiro table (7 columns: the one
// sensor's peak, minimum and average). Point k is at index k of the model.

// Builds the table model of session `sessionIndex` from its records
// (1..`totalRecords` of the store, in session order): at most the header's
// point count, so a store holding more is not read past the session. Sets
// the TOX displays and gas names of the header, and TableDataReady.
void DR_SB_BuildTableModel(int model, DRSBSessionHeader& header, const std::vector<DRSBDataloggerRecord>& records,
                           qint32 totalRecords, int sessionIndex);
void KP_KVL_KVR_BuildTableModel(int model, KPSessionHeader& header, const std::vector<KPDataloggerRecord>& records,
                                qint32 totalRecords, int sessionIndex);

// Headings and widths of the table window's grid.
void DR_SB_SetupDataTableGrid(const DRSBSessionHeader& header);
void KP_KVL_KVR_SetupDataTableGrid();

// Writes grid rows 1 to `count` from points first + 1 to first + count.
void DR_SB_FillDataTablePage(int first, int count);
void KP_KVL_KVR_FillDataTablePage(int first, int count);

// Builds the model when the session shown has none, lays out the grid, fills
// the first page and shows the window modally. A session without points is
// refused with a message and no window.
void DR_SB_LoadDataTable(int model, DRSBSessionHeader& header, int sessionIndex);
void KP_KVL_KVR_LoadDataTable(int model, KPSessionHeader& header, int sessionIndex);

}  // namespace fenlor

namespace fenlor {

struct SummaryFamily;

// The summary window's data table of `model` (the Kiro entry takes the model
// of the data shown) and the window's page filler.
void DR_SB_KP_AddTableCommands(SummaryFamily& family, int model);

}  // namespace fenlor
