// The calibration history of the Vexa Lite and Halvex 3 sensors: the texts of
// its entries, the message of one entry and the export of them all.
#include <functional>

#include "config_editor/ConfigControls.h"
#include "config_editor/ConfigFamilies.h"
#include "config_editor/frmVexaConfig.h"
#include "core/File_IO.h"
#include "core/Settings.h"
#include "core/UITexts.h"
#include "core/Utilities.h"
#include "families/vexalite_halvex/VexaLite_HVX3_Config.h"
#include "link/Instrument_IO_Codec.h"
#include "platform/Dialogs.h"
#include "platform/Format.h"
#include "platform/Forms.h"

namespace fenlor {

namespace {

constexpr int HistoryEntries = 8;

struct Entry {
    int day, month, year, hour, minute, second;
    bool pm;
};

// An entry as shown: an invalid date is day 0 of the "N/A" month of 2000,
// the hours on a 12-hour clock.
Entry EntryOf(const HVX3VLSensorData& sensor, int kind, int n) {
    PackedTimestamp stamp{};
    if (n >= 1 && n <= HistoryEntries && (kind == CalibrationKind::Zero || kind == CalibrationKind::Span))
        stamp = (kind == CalibrationKind::Zero ? sensor.ZeroCalStamps : sensor.SpanCalStamps)[std::size_t(n)];
    const UnpackedTimestamp parts = UnpackTimestamp(stamp);
    Entry e{parts[StampField::Day],   parts[StampField::Month],   1900 + parts[StampField::Year],
            parts[StampField::Hours], parts[StampField::Minutes], parts[StampField::Seconds], false};
    if (e.day < 1 || e.day > 31 || e.month == 0 || e.month > 12 || parts[StampField::Year] < 90) {
        e.day = 0;
        e.month = 13;
        e.year = 2000;
    }
    e.pm = e.hour >= 12;
    if (e.hour > 12) e.hour -= 12;
    return e;
}

QString DateText(const Entry& e) {
    return Format(e.day, "##00 ") + MonthNames[std::size_t(e.month - 1)] + Format(e.year, " ##00");
}

QString WithTime(const Entry& e) {
    return DateText(e) + Format(e.hour, " #0:") + Format(e.minute, "00:") + Format(e.second, "00 ") +
           (e.pm ? "PM" : "AM");
}

struct ExportColumn {
    const HVX3VLSensorData* sensor;
    int kind;
    QString heading;
};

// The columns of the export, O2 zero only; TOX3 and HC are not exported.
QList<ExportColumn> ExportColumns(bool tab) {
    const QString zero = tab ? QStringLiteral("_Zero_Cal") : QStringLiteral(" Zero Cal");
    const QString span = tab ? QStringLiteral("_Span_Cal") : QStringLiteral(" Span Cal");
    QList<ExportColumn> columns;
    if (HVX3_VL_IsO2Installed()) columns.append({&HVX3VLO2Sensor, CalibrationKind::Zero, GasNameO2 + zero});
    const struct {
        bool installed;
        const HVX3VLSensorData* sensor;
        const QString& name;
    } pairs[] = {{HVX3_VL_IsLELInstalled(), &HVX3VLLELSensor, GasNameLEL},
                 {HVX3_VL_IsTOX1Installed(), &HVX3VLTOX1Sensor, GasNameTOX1},
                 {HVX3_VL_IsTOX2Installed(), &HVX3VLTOX2Sensor, GasNameTOX2}};
    for (const auto& p : pairs) {
        if (!p.installed) continue;
        columns.append({p.sensor, CalibrationKind::Zero, p.name + zero});
        columns.append({p.sensor, CalibrationKind::Span, p.name + span});
    }
    return columns;
}

// Every cell is followed by the separator but the TOX2 span cell, which keeps
// it only in the heading of the tab form.
QString Line(const QList<ExportColumn>& columns, QChar separator, bool tox2SpanSeparated,
             const std::function<QString(const ExportColumn&)>& cell) {
    QString line;
    for (const ExportColumn& c : columns) {
        line += ExportField(cell(c), QString(separator));
        const bool tox2Span = c.sensor == &HVX3VLTOX2Sensor && c.kind == CalibrationKind::Span;
        if (!tox2Span || tox2SpanSeparated) line += separator;
    }
    return line + "\r\n";
}

}  // namespace

QString HVX3_VL_CalHistoryEntryText(const HVX3VLSensorData& sensor, int kind, int n) {
    return DateText(EntryOf(sensor, kind, n));
}

QString HVX3_VL_CalHistoryDateTimeText(const HVX3VLSensorData& sensor, int kind, int n) {
    return WithTime(EntryOf(sensor, kind, n));
}

void HVX3_VL_ShowCalibrationDate(const HVX3VLSensorData& sensor, int kind, int n) {
    MsgBox(HVX3_VL_CalHistoryDateTimeText(sensor, kind, n), Mb::OKOnly,
           UIText(kind == CalibrationKind::Zero ? 1052 : 992));
}

QString HVX3_VL_CalibrationHistoryText(QChar separator) {
    const QList<ExportColumn> columns = ExportColumns(separator == u'\t');
    QString text = Line(columns, separator, separator == u'\t', [](const ExportColumn& c) { return c.heading; });
    for (int n = 1; n <= HistoryEntries; ++n)
        text += Line(columns, separator, false,
                     [n](const ExportColumn& c) { return " " + HVX3_VL_CalHistoryDateTimeText(*c.sensor, c.kind, n); });
    return text;
}

// Both models' exports are titled "Vexa Lite".
void HVX3_VL_ExportCalibrationHistory() {
    ExportCalibrationHistoryFile(QStringLiteral("Vexa Lite "), HVX3_VL_CalibrationHistoryText);
}

}  // namespace fenlor
