/*
 * Builds, shows and exports the calibration history of the docked Vexa Ultra's sensors. Entry
 * dates come from each sensor's CalHistory zero and span stamps through DockedCalDateText. Entries
 * outside 1..8 give "N/A" as text and show no message box. VU_CalibrationHistoryText builds one
 * column per installed slot and calibration kind, then writes a heading line and eight entry
 * lines. VU_ExportCalibrationHistory passes that builder to ExportCalibrationHistoryFile.
 */
#include "families/vexaultra_kiroultra/VexaUltra_CalHistory.h"

#include "config_editor/ConfigControls.h"
#include "config_editor/ConfigFamilies.h"
#include "core/Global.h"
#include "core/File_IO.h"
#include "core/Settings.h"
#include "core/UITexts.h"
#include "core/Utilities.h"
#include "families/vexaultra_kiroultra/VexaUltra_Config.h"
#include "families/vexaultra_kiroultra/VexaUltra_Link.h"
#include "link/Instrument_IO_Codec.h"
#include "platform/Dialogs.h"

#include <QList>
#include <functional>

namespace fenlor {

namespace {

constexpr int HistoryEntries = 8;

// CalHistory is indexed by the entry number itself, so entry 1 reads slot 1.
bool IsEntry(int entry) { return entry >= 1 && entry <= HistoryEntries; }

// Only CalibrationKind::Zero reads the zero stamp; any other kind reads the span stamp.
QString DateTimeText(const VUSensorData& sensor, int kind, int entry) {
    return kind == CalibrationKind::Zero ? VU_ZeroCalDateText(sensor, entry) : VU_SpanCalDateText(sensor, entry);
}

struct Column {
    // Points at the sensor VU_SensorOfSlot returns; the column is used only within the call that
    // built it.
    const VUSensorData* sensor;
    int kind;
    QString heading;
};

QList<Column> Columns(bool tab) {
    // Tab headings join with underscores, comma headings with spaces.
    const QString zero = tab ? QStringLiteral("_Zero_Cal") : QStringLiteral(" Zero Cal");
    const QString span = tab ? QStringLiteral("_Span_Cal") : QStringLiteral(" Span Cal");
    // Indexed by the slot number, so slots must fall in this O2, LEL, TOX1, TOX2 order.
    const QString* names[] = {&GasNameO2, &GasNameLEL, &GasNameTOX1, &GasNameTOX2};
    QList<Column> columns;
    for (const int slot : VU_InstalledSlots()) {
        const VUSensorData* sensor = &VU_SensorOfSlot(slot);
        columns.append({sensor, CalibrationKind::Zero, *names[slot] + zero});
        // O2 contributes a zero column only; each other installed sensor gets zero then span.
        if (slot != ConfigSlot::O2) columns.append({sensor, CalibrationKind::Span, *names[slot] + span});
    }
    return columns;
}

// The TOX2 span column is recognised by the sensor's address, not by its position in the list.
bool IsTox2Span(const Column& c) { return c.sensor == &VUTOX2Sensor && c.kind == CalibrationKind::Span; }

QString Line(const QList<Column>& columns, QChar separator, bool lastKeepsSeparator,
             const std::function<QString(const Column&)>& cell) {
    QString line;
    for (const Column& c : columns) {
        line += ExportField(cell(c), QString(separator));
        // Every cell is followed by the separator except the TOX2 span. The tab heading passes
        // true and keeps it there; when TOX2 is absent, the last cell keeps its separator.
        if (!IsTox2Span(c) || lastKeepsSeparator) line += separator;
    }
    return line + "\r\n";
}

}  // namespace

QString VU_ZeroCalDateText(const VUSensorData& sensor, int entry) {
    return IsEntry(entry) ? DockedCalDateText(sensor.CalHistory[std::size_t(entry)].Zero) : QStringLiteral("N/A");
}

QString VU_SpanCalDateText(const VUSensorData& sensor, int entry) {
    return IsEntry(entry) ? DockedCalDateText(sensor.CalHistory[std::size_t(entry)].Span) : QStringLiteral("N/A");
}

QString VU_CalHistoryEntryText(const VUSensorData& sensor, int kind, int entry) {
    return DockedCalHistoryEntry(DateTimeText(sensor, kind, entry));
}

void VU_ShowZeroCalDate(const VUSensorData& sensor, int entry) {
    // An out-of-range entry shows no message at all.
    if (IsEntry(entry)) MsgBox(VU_ZeroCalDateText(sensor, entry), Mb::OKOnly, UIText(1052));
}

void VU_ShowSpanCalDate(const VUSensorData& sensor, int entry) {
    if (IsEntry(entry)) MsgBox(VU_SpanCalDateText(sensor, entry), Mb::OKOnly, UIText(992));
}

QString VU_CalibrationHistoryText(QChar separator) {
    // Only a tab separator selects the underscore headings and the trailing separator on the
    // heading line.
    const bool tab = separator == u'\t';
    const QList<Column> columns = Columns(tab);
    QString text = Line(columns, separator, tab, [](const Column& c) { return c.heading; });
    for (int entry = 1; entry <= HistoryEntries; ++entry)
        text += Line(columns, separator, false,
                     [entry](const Column& c) { return DateTimeText(*c.sensor, c.kind, entry); });
    return text;
}

void VU_ExportCalibrationHistory() { ExportCalibrationHistoryFile(VUModelName + " ", VU_CalibrationHistoryText); }

}  // namespace fenlor
