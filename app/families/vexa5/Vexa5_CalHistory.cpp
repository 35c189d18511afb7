/*
 * Builds the calibration history of the docked instrument's installed sensors as a separated text
 * table, with one column per sensor and calibration kind, and shows the dates of single entries.
 * Columns decides the columns. Line renders one row by calling a cell function on each column, so
 * the heading row and the eight entry rows share one layout.
 */
#include "families/vexa5/Vexa5_CalHistory.h"

#include "config_editor/ConfigControls.h"
#include "config_editor/ConfigFamilies.h"
#include "config_editor/frmVexaConfig.h"
#include "core/File_IO.h"
#include "core/Global.h"
#include "core/Settings.h"
#include "core/UITexts.h"
#include "core/Utilities.h"
#include "families/vexa5/Vexa5_Config.h"
#include "link/Instrument_IO_Codec.h"
#include "platform/AnsiText.h"
#include "platform/Dialogs.h"
#include "platform/Forms.h"
#include "platform/WaitCursor.h"

#include <QList>

namespace fenlor {

namespace {

constexpr int HistoryEntries = 8;
const QString ExportTitle = QStringLiteral("Vexa 5 ");

QString DateTimeText(const V5SensorData& sensor, int kind, int entry) {
    return kind == CalibrationKind::Zero ? V5_ZeroCalDateText(sensor, entry) : V5_SpanCalDateText(sensor, entry);
}

struct Column {
    const V5SensorData* sensor;
    int kind;
    QString heading;
};

// With tab separation the headings use underscores instead of a space. Names are indexed by slot,
// so slot numbers must follow the O2, LEL, TOX1, TOX2, TOX3 order of the array; O2 gets only a
// zero column.
QList<Column> Columns(bool tab) {
    const QString zero = tab ? QStringLiteral("_Zero_Cal") : QStringLiteral(" Zero Cal");
    const QString span = tab ? QStringLiteral("_Span_Cal") : QStringLiteral(" Span Cal");
    const QString* names[] = {&GasNameO2, &GasNameLEL, &GasNameTOX1, &GasNameTOX2, &GasNameTOX3};
    QList<Column> columns;
    for (const int slot : V5_InstalledSlots()) {
        const V5SensorData* sensor = &V5_SensorOfSlot(slot);
        columns.append({sensor, CalibrationKind::Zero, *names[slot] + zero});
        if (slot != ConfigSlot::O2) columns.append({sensor, CalibrationKind::Span, *names[slot] + span});
    }
    return columns;
}

QString Line(const QList<Column>& columns, QChar separator, const std::function<QString(const Column&)>& cell) {
    QString line;
    for (const Column& c : columns) {
        line += ExportField(cell(c), QString(separator));
        // Only the TOX3 span column skips its separator, so a table without TOX3 ends each row
        // with one.
        const bool lastOfTox3 = c.sensor == &V5TOX3Sensor && c.kind == CalibrationKind::Span;
        if (!lastOfTox3) line += separator;
    }
    return line + "\r\n";
}

}  // namespace

QString V5_CalHistoryEntryText(const V5SensorData& sensor, int kind, int entry) {
    // Entries outside 1 to 8 show "N/A" and never reach the history array.
    if (entry < 1 || entry > HistoryEntries) return QStringLiteral("N/A");
    return DockedCalHistoryEntry(DateTimeText(sensor, kind, entry));
}

void V5_ShowZeroCalDate(const V5SensorData& sensor, int entry) {
    // An out-of-range entry shows no message at all.
    if (entry >= 1 && entry <= HistoryEntries) MsgBox(V5_ZeroCalDateText(sensor, entry), Mb::OKOnly, UIText(1052));
}

void V5_ShowSpanCalDate(const V5SensorData& sensor, int entry) {
    if (entry >= 1 && entry <= HistoryEntries) MsgBox(V5_SpanCalDateText(sensor, entry), Mb::OKOnly, UIText(992));
}

QString V5_CalibrationHistoryText(QChar separator) {
    // Headings take the tab form only when the separator itself is a tab.
    const QList<Column> columns = Columns(separator == u'\t');
    QString text = Line(columns, separator, [](const Column& c) { return c.heading; });
    for (int entry = 1; entry <= HistoryEntries; ++entry)
        text += Line(columns, separator,
                     [entry](const Column& c) { return DateTimeText(*c.sensor, c.kind, entry); });
    return text;
}

void V5_ExportCalibrationHistory() { ExportCalibrationHistoryFile(ExportTitle, V5_CalibrationHistoryText); }

}  // namespace fenlor
