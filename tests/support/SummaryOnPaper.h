#pragma once
// The printed session summary beside the summary window it was printed from:
// every field of the design's summary part that prints a box of the window,
// read back from the PDF, against the text the box shows.
#include <QString>
#include <QStringList>

#include "support/PdfLayout.h"

class QWidget;

namespace fenlor::test {

// The box of the summary window (its object name) that a design field
// prints: the header boxes ("Serial_Num" is lbl_Serial_Num_Value,
// "Session_Duration" txt_Duration ...) and the sensor grid ("TOX1_STEL" and
// "TOX1_Peak_STEL" are txt_TOX1_Peak_Stel, "O2_Min" txt_O2_Low, "LEL_Min"
// txt_LEL_PPM_Min). A design's "Sensor_" fields print the row named by
// `sensorRow` (the one sensor of the Kiro Ultra: "O2" or "TOX1"). Empty for
// a field that prints no box (captions, alarm texts, the print date).
QString SummaryBoxOfField(const QString& field, const QString& sensorRow = {});

// The words the paper prints where the design places `itemText` (the
// design's text of a field, "{Data_Table.TOX1_Peak}"), in reading order:
// for every place it prints something, page by page from the top (one a row
// of a detail band); the first of them; empty when it prints nothing.
QStringList PrintedColumn(const PrintedReport& paper, const QString& itemText);
QString PrintedAt(const PrintedReport& paper, const QString& itemText);

// Where the paper and the window disagree, one line a box: a box the window
// shows (visible and not greyed) prints its text, the blanks of it aside, a
// blank box printing blank or "N/A"; a greyed or hidden box prints blank or
// "N/A", never a value, as does a field where the window has no box. Every
// field of the design's report header band that prints a box is checked.
QStringList SummaryPaperMismatches(const QWidget& window, const PrintedReport& paper, const QString& designPath,
                                   const QString& sensorRow = {});

// Neighbouring fields of one printed line whose texts stand closer than
// `gap` points, so that they read as one run, one line a pair: each field's
// text as the renderer draws it, against the next field to its right.
// Columns read apart from one and a half blanks of the reports' 8-point font on.
constexpr double ColumnGapPoints = 4.0;
QStringList FieldsRunTogether(const PrintedReport& paper, double gap);

}  // namespace fenlor::test
