#pragma once
#include <QChar>
#include <QString>

#include "families/vexaultra_kiroultra/VexaUltra_Codec.h"

namespace fenlor {

// The calibration history of the docked Vexa Ultra's sensors as the
// configuration dialog shows and exports it.

// An entry's date and time ("05 Jan 2008 3:07:09 PM", midnight 12 AM; "00 N/A
// 2000 ..." when the stamp holds no real date); entry 1..8.
QString VU_ZeroCalDateText(const VUSensorData& sensor, int entry);
QString VU_SpanCalDateText(const VUSensorData& sensor, int entry);
// The date alone as a grid cell shows it, or "N/A"; kind 1 zero, anything
// else span.
QString VU_CalHistoryEntryText(const VUSensorData& sensor, int kind, int entry);
// The entry's date and time in a message box titled "Zero Cal. Date" or
// "Span Cal. Date".
void VU_ShowZeroCalDate(const VUSensorData& sensor, int entry);
void VU_ShowSpanCalDate(const VUSensorData& sensor, int entry);

// The history of the installed sensors (O2 zero only; LEL, TOX1 and TOX2 zero
// and span) as the file holds it: a heading line and eight entry lines,
// `separator` after every cell but TOX2's span (whose tab heading keeps it).
QString VU_CalibrationHistoryText(QChar separator);
// Asks for the file and writes the history, tab-separated for the export
// setting 1 and comma-separated otherwise. A file that cannot be written is
// reported by its cause and leaves an old one as it was; "Export Complete!"
// follows only a written file.
void VU_ExportCalibrationHistory();

}  // namespace fenlor
