/*
 * Builds and prints the Vexa 5 session summary report: one report table, described once, and one
 * row of named text fields per printed session. V5_SummaryRow fills the row in a fixed order: the
 * shared captions, the session's own values, the sensor columns with their alarm headings, then
 * the alarm summaries. V5_SessionSummaryPrint hands the table and row to RunSessionSummary and
 * shows any error. Sensor columns come from the session header through the shared scaling and text
 * helpers. A sensor that is not installed prints blanks in place of its values.
 */
#include "families/vexa5/Vexa5_Report.h"

#include "core/File_IO.h"
#include "core/Global.h"
#include "core/Settings.h"
#include "core/UITexts.h"
#include "core/Utilities.h"
#include "families/vexa5/Vexa5.h"
#include "families/vexa5/Vexa5_AlarmSymbols.h"
#include "families/vexa5/Vexa5_Scaling.h"
#include "families/vexa5/Vexa5_Summary.h"
#include "platform/Dialogs.h"
#include "platform/Format.h"
#include "platform/RuntimeError.h"
#include "platform/WaitCursor.h"
#include "reports/ReportJob.h"
#include "reports/ReportPrint.h"
#include "reports/SummaryPrint.h"
#include "views/SessionViews.h"

#include <QDateTime>
#include <algorithm>
#include <limits>

namespace fenlor {

namespace {

const QString Design = QStringLiteral("Vexa5Sum.rpt");
const QString DatabaseBase = QStringLiteral("Vexa5Sum");
const QString Table = QStringLiteral("SumTable2");
const QString ModelWord = QStringLiteral("Vexa 5");
// Absent, two spaces, fills a missing sensor's values and the greyed averages; Blank, one space,
// fills missing labels, serials and alarm texts.
const QString Absent = QStringLiteral("  ");
const QString Blank = QStringLiteral(" ");
const QString CrLf = QStringLiteral("\r\n");

// A sensor column's printed fields after its prefix: name, serial, then its
// readings and dates.
using ColumnValues = std::vector<std::pair<QString, QString>>;

// prefix begins every field name of the column, as in "TOX1_Peak"; heading feeds only the alarm
// label.
struct Column {
    QString prefix;
    bool installed = false;
    QString heading;  // the gas named in its alarm label
    ColumnValues values;
};

void Put(ReportRow& row, const QString& field, const QString& value) { row.emplace_back(field, value); }

// English puts the gas name first and the alarm word second; any other language reverses them.
QString AlarmHeading(const QString& name) {
    return Language.toUpper() == u"ENGLISH" ? name + " " + UIText(1185) : UIText(1185) + " " + name;
}

// Every field of a column not installed holds two blanks.
void PutColumnValues(ReportRow& row, const QString& prefix, bool installed, const ColumnValues& values) {
    // Field names join prefix and suffix with an underscore, so "O2" and "Peak" give "O2_Peak".
    for (const auto& [suffix, value] : values) Put(row, prefix + "_" + suffix, installed ? value : Absent);
}

class SessionTexts {
public:
    explicit SessionTexts(const V5SessionHeader& h) : h_(h) {}

    // A raw value with no reading prints "N/A"; otherwise the scaled text gets " %" appended, and
    // ppm texts also get a leading space.
    QString percent(V5Gas gas, qint32 raw) const {
        return V5_HasReading(gas, raw) ? V5_ReadingText(h_, gas, raw) + " %" : QStringLiteral("N/A");
    }
    QString ppm(V5Gas gas, qint32 raw) const {
        return V5_HasReading(gas, raw) ? " " + V5_ReadingText(h_, gas, raw) + " ppm" : QStringLiteral("N/A");
    }
private:
    const V5SessionHeader& h_;
};

// The window greys the O2 and LEL averages: they print blank.
Column O2Column(const V5SessionHeader& h, const SessionTexts& t) {
    const QString name = V5_GasName(h, V5Gas::O2);
    // A low that is not below the peak was never logged.
    const bool lowLogged = V5_HasReading(V5Gas::O2, h.O2Low) && h.O2Low < h.O2Peak;
    return {"O2", V5_IsO2Installed(h.SensorFlags), name,
            {{"Name", name},
             {"Serial_Num", V5_SerialText(h.O2Serial)},
             {"Peak", t.percent(V5Gas::O2, h.O2Peak)},
             {"Min", lowLogged ? t.percent(V5Gas::O2, h.O2Low) : QStringLiteral("N/A")},
             {"Average", Absent},
             {"Last_Zero", V5_SessionCalDateText(h.O2ZeroCal)}}};
}

QString SerialOrBlank(const QString& serial) { return serial.isEmpty() ? Blank : serial; }

Column LELColumn(const V5SessionHeader& h) {
    // The name is CH4 when the session reads methane, else UIText(360); it serves as both the Name
    // field and the alarm heading.
    const QString name = V5_ReadsMethane(h) ? QStringLiteral("CH4") : UIText(360);
    return {"LEL", V5_IsLELInstalled(h.SensorFlags), name,
            {{"Name", name},
             {"Serial_Num", SerialOrBlank(V5_SerialText(h.LELSerial))},
             {"Peak", V5_LELPeakText(h).trimmed()},
             {"Average", Absent},
             {"Last_Zero", V5_SessionCalDateText(h.LELZeroCal)},
             {"Last_Span", V5_SessionCalDateText(h.LELSpanCal)}}};
}

struct ToxReadings {
    V5Gas gas;
    QString serial;
    qint32 peak, stel, twa, average;
    PackedTimestamp zero, span;
};

// Serials arrive already as text; an empty one prints as one space.
Column ToxColumn(const QString& prefix, bool installed, const V5SessionHeader& h, const SessionTexts& t,
                 const ToxReadings& r) {
    const QString name = V5_GasName(h, r.gas);
    return {prefix, installed, name,
            {{"Name", name},
             {"Serial_Num", SerialOrBlank(r.serial)},
             {"Peak", t.ppm(r.gas, r.peak)},
             {"Peak_STEL", t.ppm(r.gas, r.stel)},
             {"TWA", t.ppm(r.gas, r.twa)},
             {"Average", t.ppm(r.gas, r.average)},
             {"Last_Zero", V5_SessionCalDateText(r.zero)},
             {"Last_Span", V5_SessionCalDateText(r.span)}}};
}

std::array<Column, 5> SensorColumns(const V5SessionHeader& h) {
    const SessionTexts t(h);
    // With V5_DualToxSlot 0 the TOX3 column counts as not installed and prints blanks, though its
    // values are still built.
    const int dualSlot = V5_DualToxSlot(h);
    // The dual sensor's second gas carries the serial of the slot holding it.
    const QByteArray& tox3Serial = dualSlot == 1 ? h.TOX1Serial : h.TOX2Serial;
    // PutSensorColumns relies on the order O2, LEL, TOX1, TOX2, TOX3 when it swaps entries 3 and
    // 4.
    std::array<Column, 5> columns = {
        O2Column(h, t), LELColumn(h),
        ToxColumn("TOX1", V5_IsTOX1Installed(h.SensorFlags), h, t,
                  {V5Gas::TOX1, V5_BlankTrailingX(V5_SerialText(h.TOX1Serial)), h.TOX1Peak, h.TOX1PeakSTEL, h.TOX1TWA,
                   h.TOX1Average, h.TOX1ZeroCal, h.TOX1SpanCal}),
        ToxColumn("TOX2", V5_IsTOX2Installed(h.SensorFlags), h, t,
                  {V5Gas::TOX2, V5_SerialText(h.TOX2Serial), h.TOX2Peak, h.TOX2PeakSTEL, h.TOX2TWA, h.TOX2Average,
                   h.TOX2ZeroCal, h.TOX2SpanCal}),
        ToxColumn("TOX3", dualSlot != 0, h, t,
                  {V5Gas::TOX3, V5_SerialText(tox3Serial), h.TOX3Peak, h.TOX3PeakSTEL, h.TOX3TWA, h.TOX3Average,
                   h.TOX3ZeroCal, h.TOX3SpanCal}),
    };
    return columns;
}

// The columns with their alarm labels; with the dual sensor in slot 1 the
// TOX2 and TOX3 values change places, their alarm labels do not.
void PutSensorColumns(ReportRow& row, const V5SessionHeader& h) {
    std::array<Column, 5> columns = SensorColumns(h);
    // Alarm labels are put before the swap, so each keeps its own column's gas heading.
    for (const Column& c : columns)
        Put(row, "lbl_" + c.prefix + "_Alarm_Summary", c.installed ? AlarmHeading(c.heading) : Blank);
    // Example with the dual sensor in slot 1: the TOX2_* fields print the TOX3 gas's name, serial,
    // readings and installed state, and the TOX3_* fields print TOX2's. lbl_TOX2_Alarm_Summary
    // still names the TOX2 gas.
    if (V5_DualToxSlot(h) == 1) {
        Column& tox2 = columns[3];
        Column& tox3 = columns[4];
        std::swap(tox2.values, tox3.values);
        std::swap(tox2.installed, tox3.installed);
    }
    for (const Column& c : columns) PutColumnValues(row, c.prefix, c.installed, c.values);
}

void PutSessionValues(ReportRow& row, const V5SessionHeader& h, int index) {
    // The description as the settings hold it, trimmed for the print only.
    QString description = UserDescription;
    TrimOrBlank(description);
    const QString fileName = FileNameFromPath(CurrentDataFilePath);
    const QDateTime now = QDateTime::currentDateTime();
    // Point count times interval in 64 bits, clamped to the qint32 range before the cast: 3600
    // points at 10 give 36000, and a larger product prints as the maximum instead of wrapping.
    const qint64 seconds =
        std::clamp<qint64>(qint64(h.PointCount) * h.Interval, 0, std::numeric_limits<qint32>::max());
    // A leading space plus at most 14 characters keeps User_ID and Location within their
    // 16-character fields; Comments goes through PadPrintable at 80, its field's width.
    const std::pair<const char*, QString> values[] = {
        {"User_Description", description},
        {"File_Name", fileName.isEmpty() ? QStringLiteral("Downloaded - Not Saved") : fileName},
        {"Current_Date", FormatDateTime(now, QStringLiteral("dddd, mmmm dd, yyyy"))},
        {"Current_Time", FormatDateTime(now, QStringLiteral("hh:nn AM/PM"))},
        {"FW_Version", " " + V5_FormatVersion(V5_DecodeFirmwareVersion(quint32(h.FirmwareWord)))},
        {"Session_Num", UIText(943) + " " + QString::number(index) + UIText(574) + QString::number(SessionCount)},
        {"Start_Time", V5_DateText(h.StartStamp, V5RefDate)},
        {"Stop_Time", V5_DateText(h.EndStamp, V5RefDate)},
        {"Session_Duration", FormatDurationTranslated(qint32(seconds))},
        {"Session_Interval", FormatMinutes(h.Interval)},
        {"Data_Points", Format(h.PointCount, " ###0")},
        {"Serial_Num", " " + QString::number(h.SerialNumber)},
        {"User_ID", " " + V5_StoredText(h.User).left(14)},
        {"Location", " " + V5_StoredText(h.Location).left(14)},
        {"Peak_Temp", V5_TemperatureText(h.PeakTemperature)},
        {"Low_Temp", V5_TemperatureText(h.LowTemperature)},
        {"Comments", PadPrintable(h.Comment, 80)},
    };
    for (const auto& [field, value] : values) Put(row, QString::fromLatin1(field), value);
}

// The pump text without its leading "Pump Attached" and the separator after it.
QString PumpAlarms(const QString& text) {
    // A text that starts with the UIText(693) label drops the label and the three characters after
    // it, then is trimmed; a text without the label is only trimmed.
    const QString attached = UIText(693);
    return (text.startsWith(attached) ? text.mid(attached.size() + 3) : text).trimmed();
}

void PutAlarmSummaries(ReportRow& row, const V5SessionHeader& h, const std::vector<V5DataloggerRecord>& records) {
    V5AlarmTexts texts;
    V5_GetSessionAlarmSymbols(h, records, texts);
    const V5FlagArray& f = h.SensorFlags;
    const std::pair<const char*, bool> sensors[] = {
        {"O2", V5_IsO2Installed(f)},     {"LEL", V5_IsLELInstalled(f)}, {"TOX1", V5_IsTOX1Installed(f)},
        {"TOX2", V5_IsTOX2Installed(f)}, {"TOX3", V5_DualToxSlot(h) != 0},
    };
    // texts holds the five sensors in this order at 0 to 4, the pump at 5 and the battery at 6.
    // Each text is cut to 254, its field width, and a sensor not installed gets one space. No
    // TOX2/TOX3 swap is made here.
    for (std::size_t i = 0; i < std::size(sensors); ++i)
        Put(row, QString::fromLatin1(sensors[i].first) + "_Alarm_Summary", sensors[i].second ? texts[i].left(254) : Blank);
    // Pump and battery summaries are always printed, whatever sensors are fitted.
    Put(row, "PUMP_Alarm_Summary", PumpAlarms(texts[5]).left(254));
    Put(row, "BATTERY_Alarm_Summary", texts[6].left(254));
}

void ShowPrintError(const RuntimeError& error) {
    // Errors that the common report handler takes are shown by it; only the rest get this
    // model-specific message.
    if (ShowCommonReportError(error, ReportsDir + Design)) return;
    MsgBox(QStringLiteral("        ") + UIText(442) + Str(error.Number) + CrLf + UIText(443) + error.Description + CrLf +
               CrLf + UIText(604) + CrLf + UIText(605),
           Mb::Critical, ModelWord + UIText(1187));
}

}  // namespace

const ReportTable& V5_SummaryTable() {
    // Built on first use and reused for every print.
    static const ReportTable table = [] {
        ReportTable t{Table, {}};
        const auto text = [&t](const QString& name, int size) { t.Fields.push_back({name, FieldType::Text, size}); };
        // The captions every summary holds; the sensors' alarm headings come
        // before the pump's.
        QStringList labels;
        for (const auto& [name, value] : SummaryReportLabels(ModelWord)) labels << name;
        // The last two shared captions move after the five sensor alarm labels: captions a, b, c,
        // d become a, b, the five labels, c, d.
        labels = labels.mid(0, labels.size() - 2) +
                 QStringList{"lbl_O2_Alarm_Summary", "lbl_LEL_Alarm_Summary", "lbl_TOX1_Alarm_Summary",
                             "lbl_TOX2_Alarm_Summary", "lbl_TOX3_Alarm_Summary"} +
                 labels.mid(labels.size() - 2);
        // Caption fields are 25 characters wide, except lbl_File_Name at 100.
        for (const QString& label : labels) text(label, label == u"lbl_File_Name" ? 100 : 25);
        t.Fields.push_back({"User_Logo", FieldType::LongBinary, 0});
        const std::pair<const char*, int> session[] = {
            {"User_Description", 25}, {"File_Name", 254}, {"Current_Date", 35}, {"Current_Time", 20},
            {"FW_Version", 20}, {"Session_Num", 25}, {"Start_Time", 50}, {"Stop_Time", 50},
            {"Session_Duration", 25}, {"Session_Interval", 25}, {"Data_Points", 25}, {"Serial_Num", 10},
            {"User_ID", 16}, {"Location", 16}, {"Peak_Temp", 25}, {"Low_Temp", 25}};
        for (const auto& [name, size] : session) text(name, size);
        // Every column gets 7-character Name and Serial_Num fields, then its own value fields,
        // whose suffixes match those the column builders put into the row.
        const auto column = [&text](const QString& prefix, std::initializer_list<std::pair<const char*, int>> fields) {
            text(prefix + "_Name", 7);
            text(prefix + "_Serial_Num", 7);
            for (const auto& [suffix, size] : fields) text(prefix + "_" + suffix, size);
        };
        column("O2", {{"Peak", 10}, {"Min", 10}, {"Average", 10}, {"Last_Zero", 50}});
        column("LEL", {{"Peak", 10}, {"Average", 10}, {"Last_Zero", 50}, {"Last_Span", 50}});
        for (const char* tox : {"TOX1", "TOX2", "TOX3"})
            column(tox, {{"Peak", 10}, {"Peak_STEL", 10}, {"TWA", 10}, {"Average", 10}, {"Last_Zero", 50},
                         {"Last_Span", 50}});
        text("Comments", 80);
        // Alarm summaries are 254 wide, the length PutAlarmSummaries cuts them to.
        for (const char* summary : {"O2", "LEL", "TOX1", "TOX2", "TOX3", "PUMP", "BATTERY"})
            text(QString::fromLatin1(summary) + "_Alarm_Summary", 254);
        return t;
    }();
    return table;
}

ReportRow V5_SummaryRow(const V5SessionHeader& header, int index, const std::vector<V5DataloggerRecord>& records) {
    ReportRow row = SummaryReportLabels(ModelWord);
    PutSessionValues(row, header, index);
    PutSensorColumns(row, header);
    PutAlarmSummaries(row, header, records);
    return row;
}

bool V5_SessionSummaryPrint(const V5SessionHeader& header, int index, const ReportOutput& output) {
    // The wait cursor stays until the function returns, including while an error message is shown.
    WaitCursor wait;
    try {
        // The records come from the global V5DataloggerRecords, whatever header is passed.
        RunSessionSummary(V5_SummaryTable(), V5_SummaryRow(header, index, V5DataloggerRecords), DatabaseBase, Design,
                          ModelWord, index, output);
        return true;
    } catch (const RuntimeError& error) {
        // A RuntimeError is shown and the print reports false; other exception types are not
        // caught here.
        ShowPrintError(error);
    }
    return false;
}

}  // namespace fenlor
