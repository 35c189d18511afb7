#pragma once
#include "families/vexa5/Vexa5_Scaling.h"
#include "families/vexa5/Vexa5_Sessions.h"
#include "views/TableExport.h"

#include <QString>
#include <vector>

namespace fenlor {

// The Vexa 5 session data table: the table model built from a session's
// records, the grid's 25 columns and the page filler.

// The reading of a record's temperature and battery word: bits 0-7 degrees
// Fahrenheit (negative when bit 15 is set), bits 8-14 tenths of a volt.
int V5_RecordFahrenheit(qint32 tempBatteryWord);
double V5_RecordBatteryVolts(qint32 tempBatteryWord);

// Builds the table model of `header`'s points from its records among
// `records` (1-based): run times with all their hours, times and dates back
// from the session's end, alarm letters (none before firmware 1.33) and every
// cell with its marks; the dual sensor is found from the header. Sets
// TableDataReady.
void V5_BuildTableModel(const V5SessionHeader& header, const std::vector<V5DataloggerRecord>& records);

// The names the table gives its TOX groups in its headings, export and
// print: "TOX1", "TOX2" and "TOX3", whatever gases the session logged. They
// stay inside the table; every other view keeps the session's gas names.
QString V5_TableToxName(V5Gas gas);

// Headings and widths of the grid's 25 columns for `header`.
void V5_BuildDataTableHeader(const V5SessionHeader& header);

// Writes grid rows 1..rows from points first + 1 ...
void V5_FillDataTablePage(int first, int rows);

// Builds the model, lays out the grid, fills the first page (at most 500
// rows) and shows the data table window modally.
void V5_LoadDataTable(const V5SessionHeader& header, const std::vector<V5DataloggerRecord>& records);

// The data table's export of V5CurrentSession: its installed sensors' columns
// under the table's names, the dual sensor's second gas (TOX3) before TOX2
// when the dual sensor sits in slot 1.
TableExportLayout V5_TableExportLayout();

}  // namespace fenlor
