#pragma once
#include <QString>
#include <array>

#include "families/vexalite_halvex/VexaLite_HVX3.h"

namespace fenlor {

// The session data table of the Vexa Lite and Halvex 3: the table model built
// from a session's records, the grid's columns and the page filler.

using HVX3VLRecordStore = std::array<HVX3VLDataloggerRecord, HVX3VLMaxRecords + 1>;

// "Vexa Lite" is model 1, any other name model 3. Builds the table model of
// session `sessionIndex` (SessionPointCount points) unless TableDataReady says
// it is built already, lays out the grid, fills the first page and shows the
// data table window modally. A session without points, or with a point count
// the record store cannot hold (a damaged header), is refused with a message
// and no window.
void HVX3_VL_LoadDataTable(const QString& modelName, const HVX3VLSessionHeader& header,
                           const HVX3VLRecordStore& records, int sessionIndex);

// A point count the family's record store can hold, so a table may be sized for it.
bool HVX3_VL_TablePointCountFits(qint64 pointCount);

// The table model alone: every cell, run time, time, date and alarm code of
// points 1 to SessionPointCount, from the records 1..TotalRecordCount that
// belong to the session. Sets HVX3VLCurrentSession, the gas names and, at the
// end, TableDataReady. Records past the point count are left out. A point
// count the record store cannot hold is refused (false): TableDataReady is
// cleared and nothing else changes.
bool HVX3_VL_BuildTableModel(int model, const HVX3VLSessionHeader& header, const HVX3VLRecordStore& records,
                             int sessionIndex);

// Headings and widths of the table window's grid for HVX3VLCurrentSession.
void VL_SetupDataTableGrid();
void HVX3_SetupDataTableGrid();

// Writes grid rows 1 to `count` of the table window from points first + 1 to
// first + count (the Halvex 3 adds the HC and TOX3 columns).
void HVX3_VL_FillDataTablePage(int model, int first, int count);

}  // namespace fenlor
