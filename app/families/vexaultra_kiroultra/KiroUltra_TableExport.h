#pragma once
#include <QString>
#include <optional>

namespace fenlor {

// The Kiro Ultra's export of its data table: the data file's name, the
// column headings and one line per point of the table model (index 0
// upward), then the alarm legend when the ExportAlarmLegend setting asks for
// it. Tab-delimited lines are plain text; comma-delimited lines quote every
// value and write the readings with one decimal.

// The gas the summary window names, trimmed: the O2 model's or the sensor's.
QString KU_ShownGasName(bool oxygen);

// The file's text for the table model as KU_BuildTableModel left it; the O2
// model writes only the reading. nullopt when the model does not hold the
// session's points (nothing is then written).
std::optional<QString> KU_TableExportText(bool oxygen, const QString& gasName, const QString& fileName,
                                          int fileExportType, bool legend);

// The Export button of the table window: proposes
// "<data file>_Session_<n>_Export" (or the model, serial and time after a
// download), writes the file through a temporary one and says so. A cancel
// does nothing; a failure says why and leaves an old file as it was. The
// unsaved-data flag is left as it is: an export is not a save.
void KU_TableFileExport();

}  // namespace fenlor
