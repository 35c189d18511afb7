#pragma once
#include <QChar>
#include <QString>

#include "families/vexa5/Vexa5_Codec.h"

namespace fenlor {

// The calibration history of the docked Vexa 5's sensors as the
// configuration dialog shows and exports it.

// An entry's date as a grid cell shows it ("05 Jan 1999", or "N/A" when the
// stamp holds no real date); kind 1 zero, anything else span; entry 1..8.
QString V5_CalHistoryEntryText(const V5SensorData& sensor, int kind, int entry);
// The entry's date and time in a message box titled "Zero Cal. Date" or
// "Span Cal. Date".
void V5_ShowZeroCalDate(const V5SensorData& sensor, int entry);
void V5_ShowSpanCalDate(const V5SensorData& sensor, int entry);

// The history of the installed sensors (O2 zero only, LEL, TOX1, TOX2 zero
// and span, and TOX3 when a dual sensor is fitted) as the file holds it: a
// heading line and eight entry lines, `separator` after every cell but
// TOX3's last.
QString V5_CalibrationHistoryText(QChar separator);
// Asks for the file and writes the history, tab- or comma-separated by the
// settings (any other setting: comma). A file that cannot be written is
// reported by its cause and leaves no file behind (an old one as it was);
// "Export Complete!" follows only a written file.
void V5_ExportCalibrationHistory();

}  // namespace fenlor
