#pragma once

namespace fenlor {

struct KUHeaderData;
struct KUSession;

// The Kiro Ultra's data table: the shared table model (point i at index i:
// run time, time of day, and the reading, STEL, average and TWA in slots 13,
// 15, 16 and 17) and its own window, frmKIRODtable, holding the whole
// session.

// Fills the table model from a session. Marks are decided on the raw values
// against the raw levels; a level of 0 is no level.
void KU_BuildTableModel(const KUSession& session, const KUHeaderData& header);

// Builds the model, fills the window's grid, warns where STEL or TWA cannot
// be computed and shows the window (modally).
void KU_LoadDataTable(const KUSession& session);

// Shows the table window again as it was; false when it is not loaded.
bool KU_ShowLoadedTable();

}  // namespace fenlor
