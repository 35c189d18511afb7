#pragma once
#include "families/vexaultra_kiroultra/VexaUltra_Codec.h"
#include "views/TableExport.h"

#include <QString>
#include <optional>
#include <vector>

namespace fenlor {

// The Vexa Ultra session data table: the session's records found in the
// ring, the table model built from them (point k at index k - 1), the grid's
// 17 columns and the page filler. The table, its export, its printed table
// and the graphs take the same records.

// The ring slots of `header`'s data records in ring order: from the first
// record of the session after its start record, the records carrying its
// number (low 13 bits), up to the next session-start record or `maxPoints`
// of them. nullopt when the ring holds no start record of the session.
std::optional<std::vector<int>> VU_SessionRingWalk(const VUSessionHeader& header,
                                                   const std::vector<VUDataloggerRecord>& records, int maxPoints);

// The gas names the table's headings and export use: the session's O2 name,
// "CH4" or "LEL", and "TOX1" and "TOX2" for the toxic sensors.
struct VUTableNames {
    QString O2, LEL, TOX1, TOX2;
};
VUTableNames VU_TableNames(const VUSessionHeader& header);

// Builds the table model of `header` from the records of `walk`: run times
// with all their hours, times and dates counting back from the session's
// end, and every cell with its marks. Sets SessionPointCount to the rows.
void VU_BuildTableModel(const VUSessionHeader& header, const std::vector<VUDataloggerRecord>& records,
                        const std::vector<int>& walk);

// Headings and widths of the grid's 17 columns for VUCurrentSession.
bool VU_BuildDataTableHeader();

// Writes grid rows 1..rows from the points at indexes first, first + 1 ...
void VU_FillDataTablePage(int first, int rows);

// Builds the model of the session, lays out the grid, fills the first page
// (at most 500 rows) and shows the data table window modally. A session
// without records in the ring is reported and shows no table. The summary's
// point count is as it was once the window closes.
void VU_LoadDataTable(const VUSessionHeader& header, const std::vector<VUDataloggerRecord>& records);

// The data table's export of VUCurrentSession: its installed sensors'
// columns under the table's gas names, points from index 0.
TableExportLayout VU_TableExportLayout();

}  // namespace fenlor
