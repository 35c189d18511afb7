/*
 * Fills and prints the session-summary report of a Vexa Lite or Halvex 3.
 * HVX3_VL_SessionSummaryPrint builds one ReportRow with HVX3_VL_SummaryRow and passes it to
 * RunSessionSummary, together with the fixed field list from HVX3_VL_SummaryTable and the model's
 * design file. While the row is built, PrintedSessionScope makes the printed session the current
 * one in the globals: the session header, gas names, alarm symbols and alarm-summary window. It
 * puts them back before the row is returned, so the print itself works from the row alone.
 * Channels and values that are absent print as blanks.
 */
#include "families/vexalite_halvex/VexaLite_HVX3_Report.h"

#include <QDateTime>
#include <algorithm>
#include <functional>
#include <limits>
#include <optional>
#include <QTextEdit>

#include "core/Global.h"
#include "core/File_IO.h"
#include "core/InstrumentTables.h"
#include "core/Settings.h"
#include "core/UITexts.h"
#include "core/Utilities.h"
#include "families/vexalite_halvex/VexaLite_HVX3_AlarmSymbols.h"
#include "families/vexalite_halvex/VexaLite_HVX3_AlarmViews.h"
#include "families/vexalite_halvex/VexaLite_HVX3_Codec.h"
#include "families/vexalite_halvex/VexaLite_HVX3_Summary.h"
#include "link/Instrument_IO_Codec.h"
#include "platform/Dialogs.h"
#include "platform/Format.h"
#include "platform/Forms.h"
#include "platform/RuntimeError.h"
#include "platform/WaitCursor.h"
#include "reports/ReportPrint.h"
#include "reports/SummaryPrint.h"
#include "views/SessionViews.h"
#include "views/frmSessionAlarmSummary.h"

namespace fenlor {

namespace {

const QString DatabaseBase = QStringLiteral("VexaLiteSum");
const QString Table = QStringLiteral("SumTable");
// Two spaces is what an absent channel or value prints as; blank labels use a single space
// instead.
const QString Absent = QStringLiteral("  ");
const QString CrLf = QStringLiteral("\r\n");

// A reading the instrument did not record prints as "N/A"; only available values reach the
// formatter.
QString Reading(qint32 value, const std::function<QString(qint32)>& format) {
    return HVX3_VL_IsReadingAvailable(value) ? format(value) : QStringLiteral("N/A");
}

// Word order follows the language setting: in English the channel name comes before UI text 1185,
// in any other language after it.
QString Heading(const QString& channel) {
    return Language.toUpper() == u"ENGLISH" ? channel + " " + UIText(1185) : UIText(1185) + " " + channel;
}

void Put(ReportRow& row, const QString& field, const QVariant& value) { row.emplace_back(field, value); }

// A print sees the printed session as the one shown (the alarm summary reads
// it from there) and gives the session shown back at its end, whatever happens.
class PrintedSessionScope {
public:
    // Saves everything the destructor restores before changing anything. It then makes the header
    // current and sets the six gas names from it.
    explicit PrintedSessionScope(const HVX3VLSessionHeader& header)
        : session_(HVX3VLCurrentSession),
          symbols_(SessionAlarmSymbols),
          names_{GasNameO2, GasNameHC, GasNameTOX1, GasNameTOX2, GasNameTOX3, GasNameCO2},
          summaryLoaded_(IsLoaded<frmSessionAlarmSummary>()),
          summary_(summaryLoaded_ ? LoadedForm<frmSessionAlarmSummary>().rtb_Session_Alarms->toHtml() : QString()) {
        HVX3VLCurrentSession = header;
        HVX3_VL_SetGasNames(header);
    }
    // Also runs when an exception leaves the row building, so the shown session survives a failed
    // print. If the alarm-summary window was not loaded at construction it is unloaded; otherwise
    // its earlier HTML is put back.
    ~PrintedSessionScope() {
        HVX3VLCurrentSession = session_;
        SessionAlarmSymbols = symbols_;
        GasNameO2 = names_[0], GasNameHC = names_[1], GasNameTOX1 = names_[2];
        GasNameTOX2 = names_[3], GasNameTOX3 = names_[4], GasNameCO2 = names_[5];
        if (summaryLoaded_)
            LoadedForm<frmSessionAlarmSummary>().rtb_Session_Alarms->setHtml(summary_);
        else
            UnloadForm<frmSessionAlarmSummary>();
    }
    // Copying is forbidden because two copies would each restore the same state.
    PrintedSessionScope(const PrintedSessionScope&) = delete;
    PrintedSessionScope& operator=(const PrintedSessionScope&) = delete;

private:
    HVX3VLSessionHeader session_;
    QString symbols_;
    std::array<QString, 6> names_;
    bool summaryLoaded_;
    QString summary_;
};

void PutSessionValues(ReportRow& row, const HVX3VLSessionHeader& h, int sessionNumber) {
    // The description as the settings hold it, trimmed for the print only.
    QString description = UserDescription;
    TrimOrBlank(description);
    const QString fileName = FileNameFromPath(CurrentDataFilePath);
    const QDateTime now = QDateTime::currentDateTime();
    // Point count times interval, computed in 64 bits and clamped to 0..INT32_MAX so the qint32
    // cast cannot wrap. For example, 1440 points at 60 gives 86400.
    const qint64 seconds = std::clamp<qint64>(qint64(h.PointCount) * h.DataloggerInterval, 0,
                                              std::numeric_limits<qint32>::max());
    const std::pair<const char*, QString> values[] = {
        {"User_Description", description},
        {"File_Name", fileName.isEmpty() ? QStringLiteral("Downloaded - Not Saved") : fileName},
        {"Current_Date", FormatDateTime(now, QStringLiteral("dddd, mmmm dd, yyyy"))},
        {"Current_Time", FormatDateTime(now, QStringLiteral("hh:nn AM/PM"))},
        {"FW_Version", h.FirmwareText.text().trimmed()},
        {"Session_Num", UIText(943) + " " + QString::number(sessionNumber) + UIText(574) + QString::number(SessionCount)},
        {"Start_Time", HVX3_VL_StampText(h.StartStamp, true)},
        {"Stop_Time", HVX3_VL_StampText(h.StopStamp, true)},
        {"Session_Duration", FormatDurationTranslated(qint32(seconds)).trimmed()},
        {"Session_Interval", FormatMinutes(h.DataloggerInterval).trimmed()},
        {"Data_Points", Format(h.PointCount, "0")},
        {"Serial_Num", QString::number(h.UnitID) + " "},
        {"User_ID", h.UserIDText.text().trimmed() + " "},
        {"Location", h.LocationText.text().trimmed() + " "},
        {"Peak_Temp", FormatTemperatureCF(WordToSignedLimit(h.PeakTemperature))},
        {"Low_Temp", FormatTemperatureCF(WordToSignedLimit(h.LowTemperature))},
    };
    // The Latin-1 field names here must match names in HVX3_VL_SummaryTable.
    for (const auto& [field, value] : values) Put(row, QString::fromLatin1(field), value);
}

// A present channel's name, heading, serial, values and dates.
struct ChannelValues {
    QString Prefix;
    // When false, every field of the channel prints blank, whatever Values holds.
    bool Present;
    QString Name;
    QString Serial;
    std::vector<std::pair<QString, QString>> Values;  // field suffix, text
};

// Each listed suffix gets a field. It is filled from Values only when the channel is present and a
// matching suffix exists, otherwise with two spaces. So a suffix the caller leaves out of Values
// prints blank, and if a suffix repeats the last entry wins.
void PutChannel(ReportRow& row, const ChannelValues& c, const QStringList& suffixes) {
    Put(row, "lbl_" + c.Prefix + "_Alarm_Summary", c.Present ? Heading(c.Name) : QStringLiteral(" "));
    Put(row, c.Prefix + "_Name", c.Present ? c.Name : Absent);
    Put(row, c.Prefix + "_Serial_Num", c.Present ? c.Serial : Absent);
    for (const QString& suffix : suffixes) {
        QString value = Absent;
        for (const auto& [name, text] : c.Values)
            if (c.Present && name == suffix) value = text;
        Put(row, c.Prefix + "_" + suffix, value);
    }
}

QString SerialOrNA(const QString& stored) {
    // Tests the name decoded up to the first NUL but returns the stored text unchanged. A serial
    // whose decoded part is empty prints as "N/A".
    return DecodeSensorNameUpToNul(stored).isEmpty() ? QStringLiteral("N/A") : stored;
}

// `min` empty: a minimum the window does not show.
ChannelValues Tox(const QString& prefix, bool present, const QString& gas, const QString& serialShown,
                  const QString& ownSerial, std::optional<qint32> min, qint32 peak, qint32 stel, qint32 twa,
                  qint32 average, const PackedTimestamp& zero, const PackedTimestamp& span) {
    // Readings are formatted with the sensor's own stored serial, which can differ from the serial
    // shown for the channel.
    const auto text = [&](qint32 value) {
        return Reading(value, [&](qint32 v) { return HVX3_VL_ToxText(v, gas, ownSerial); });
    };
    ChannelValues values{prefix, present, gas, serialShown,
                         {{"Peak", text(peak)}, {"Peak_STEL", text(stel)}, {"TWA", text(twa)},
                          {"Average", text(average)}, {"Last_Zero", HVX3_VL_StampText(zero, false)},
                          {"Last_Span", HVX3_VL_StampText(span, false)}}};
    // Min is added only when given, so a channel called with nullopt prints its Min field blank.
    if (min) values.Values.emplace_back("Min", text(*min));
    return values;
}

void PutChannels(ReportRow& row, int model, const HVX3VLSessionHeader& h) {
    // The layout's per-channel flags decide which channels count as present.
    const HVX3VLRecordLayout layout = HVX3_VL_GetRecordLayout(model, h, false);
    const bool halvex = model == Halvex3Model;
    const bool methane = HVX3_VL_IsCH4Enabled(model, h.SensorOptions);
    const QString lelSerial = SerialOrNA(h.LELSerialNumber);
    const auto o2 = [](qint32 v) { return Reading(v, HVX3_VL_O2Text); };
    const auto lel = [methane](qint32 v) {
        return Reading(v, [methane](qint32 value) { return HVX3_VL_CombustibleText(value, methane); });
    };
    // HC readings skip the availability check and always print a formatted value led by a space.
    const auto hc = [](qint32 v) { return " " + FormatPpmOrPercent(v, 10); };
    const QStringList toxSuffixes{"Peak", "Min", "Peak_STEL", "TWA", "Average", "Last_Zero", "Last_Span"};

    // What the summary window greys or hides prints blank: the O2 and LEL
    // averages, the HC minimum, STEL, TWA and average, the TOX3 minimum.
    PutChannel(row, {"O2", layout.O2, HVX3_VL_GasName(h.O2GasName), h.O2SerialNumber.text(),
                     {{"Peak", o2(h.O2Peak)}, {"Min", o2(h.O2Low)},
                      {"Last_Zero", HVX3_VL_StampText(h.O2ZeroCalStamp, false)}}},
               {"Peak", "Min", "Average", "Last_Zero"});
    PutChannel(row, {"LEL", layout.LEL, methane ? QStringLiteral("CH4") : UIText(360), lelSerial,
                     {{"Peak", lel(h.LELPeak)}, {"Last_Zero", HVX3_VL_StampText(h.LELZeroCalStamp, false)},
                      {"Last_Span", HVX3_VL_StampText(h.LELSpanCalStamp, false)}}},
               {"Peak", "Average", "Last_Zero", "Last_Span"});

    // The HC sensor is the sensor of the LEL place: the summary shows its serial.
    const bool hcPresent = halvex && layout.HC;
    // Index 0, or any index at or past CombustibleGasCount, leaves the four cal-gas fields blank;
    // this also keeps the CombustibleGases lookup in range.
    const bool calGas = hcPresent && h.HCCalGasIndex > 0 && h.HCCalGasIndex < CombustibleGasCount;
    PutChannel(row, {"HC", hcPresent, QStringLiteral("HC"), layout.LEL ? lelSerial : SerialOrNA(h.HCSerialNumber),
                     {{"Peak", hc(h.HCPeak)}, {"Last_Zero", HVX3_VL_StampText(h.HCZeroCalStamp, false)},
                      {"Last_Span", HVX3_VL_StampText(h.HCSpanCalStamp, false)}}},
               {"Peak", "Min", "Peak_STEL", "TWA", "Average", "Last_Zero", "Last_Span"});
    Put(row, "HC_Cal_Gas", calGas ? CombustibleGases[h.HCCalGasIndex].Name.trimmed() : QStringLiteral(" "));
    // The ratio is stored in hundredths, so 250 prints "100% LEL = 2.50% by Volume".
    Put(row, "HC_Cal_Gas_Ratio", calGas ? "100% LEL = " + Format(h.HCCalGasRatio / 100.0, "0.00") + "% by Volume"
                                        : QStringLiteral(" "));
    Put(row, "lbl_HC_Cal_Gas", calGas ? QStringLiteral("LEL Cal Gas: ") : QStringLiteral(" "));
    Put(row, "lbl_HC_Cal_Gas_Ratio", calGas ? QStringLiteral("Cal Gas Ratio: ") : QStringLiteral(" "));

    const QString tox1Serial = BlankTrailingX(h.TOX1SerialNumber);
    // The Vexa Lite's two TOX channels are one dual sensor with one serial.
    const QString tox2Serial = halvex ? BlankTrailingX(h.TOX2SerialNumber) : tox1Serial;
    // TOX3 shows the serial of the sensor it sits on: TOX1's when the check holds, otherwise the
    // TOX2 serial worked out above.
    const QString tox3Serial = HVX3_IsSessionTOX3OnTOX1Sensor() ? tox1Serial : tox2Serial;
    PutChannel(row, Tox("TOX1", layout.TOX1, HVX3_VL_GasName(h.TOX1GasName), tox1Serial, h.TOX1SerialNumber,
                        h.TOX1Min, h.TOX1Peak, h.TOX1STEL, h.TOX1TWA, h.TOX1Average, h.TOX1ZeroCalStamp,
                        h.TOX1SpanCalStamp),
               toxSuffixes);
    PutChannel(row, Tox("TOX2", layout.TOX2, HVX3_VL_GasName(h.TOX2GasName), tox2Serial, h.TOX2SerialNumber,
                        h.TOX2Min, h.TOX2Peak, h.TOX2STEL, h.TOX2TWA, h.TOX2Average, h.TOX2ZeroCalStamp,
                        h.TOX2SpanCalStamp),
               toxSuffixes);
    // TOX3 counts as present only on a Halvex 3, and it passes no minimum, so TOX3_Min always
    // prints blank.
    PutChannel(row, Tox("TOX3", halvex && layout.TOX3, HVX3_VL_GasName(h.TOX3GasName), tox3Serial,
                        h.TOX3SerialNumber, std::nullopt, h.TOX3Peak, h.TOX3STEL, h.TOX3TWA, h.TOX3Average,
                        h.TOX3ZeroCalStamp, h.TOX3SpanCalStamp),
               toxSuffixes);
}

void PutAlarmSummaries(ReportRow& row, int model) {
    HVX3VLAlarmTexts texts;
    // Fills the texts by way of the alarm-summary window, so this must run while
    // PrintedSessionScope holds the printed session.
    HVX3_VL_ShowSessionAlarmSummary(HVX3_VL_ModelName(model), texts);
    const std::pair<const char*, const QString*> summaries[] = {
        {"O2_Alarm_Summary", &texts.O2},     {"HC_Alarm_Summary", &texts.HC},
        {"LEL_Alarm_Summary", &texts.LEL},   {"TOX1_Alarm_Summary", &texts.TOX1},
        {"TOX2_Alarm_Summary", &texts.TOX2}, {"TOX3_Alarm_Summary", &texts.TOX3},
        {"PUMP_Alarm_Summary", &texts.Pump}, {"BATTERY_Alarm_Summary", &texts.Battery},
    };
    // Each text is cut to 254 characters, the width of the alarm-summary fields in the table.
    for (const auto& [field, text] : summaries) Put(row, QString::fromLatin1(field), text->left(254));
}

void ShowPrintError(const RuntimeError& error, int model) {
    // A missing drive or path reports the missing design file with its full path. A cancelled
    // print shows nothing; any other error shows its number and description.
    switch (error.Number) {
    case ErrorNumber::DiskNotReady:
    case ErrorNumber::PathNotFound: ShowMissingDesignMessage(ReportsDir + HVX3_VL_SummaryDesign(model)); break;
    case ReportError::NoPrinter: ShowNoPrinterMessage(error); break;
    case ReportError::PrintCancelled: break;
    default:
        MsgBox(QStringLiteral("        ") + UIText(442) + Str(error.Number) + CrLf + UIText(443) + error.Description +
                   CrLf + CrLf + UIText(604) + CrLf + UIText(605),
               Mb::Critical, HVX3_VL_ModelName(model) + UIText(1187));
    }
}

}  // namespace

const ReportTable& HVX3_VL_SummaryTable() {
    // Built once on the first call; every later call returns the same table.
    static const ReportTable table = [] {
        ReportTable t{Table, {}};
        const auto text = [&t](const QString& name, int size) { t.Fields.push_back({name, FieldType::Text, size}); };
        text("lbl_File_Name", 100);
        for (const char* label :
             {"lbl_Instru_Name", "lbl_Report_Type", "lbl_Date", "lbl_Time", "lbl_FW_Version", "lbl_Serial_Num",
              "lbl_User_ID", "lbl_Location", "lbl_Peak_Temp", "lbl_Low_Temp", "lbl_Start_Time", "lbl_Duration",
              "lbl_Stop_Time", "lbl_Interval", "lbl_Data_Points", "lbl_Sensor_Type", "lbl_Serial_Num2",
              "lbl_Sensor_Peak", "lbl_Sensor_Low", "lbl_Peak_Stel", "lbl_TWA", "lbl_Average", "lbl_Last_Zero",
              "lbl_Last_Span", "lbl_HC_Cal_Gas", "lbl_HC_Cal_Gas_Ratio", "lbl_Comments", "lbl_Alarm_Summary",
              "lbl_O2_Alarm_Summary", "lbl_LEL_Alarm_Summary", "lbl_HC_Alarm_Summary", "lbl_TOX1_Alarm_Summary",
              "lbl_TOX2_Alarm_Summary", "lbl_TOX3_Alarm_Summary", "lbl_PUMP_Alarm_Summary",
              "lbl_BATTERY_Alarm_Summary"})
            text(label, 50);
        t.Fields.push_back({"User_Logo", FieldType::LongBinary, 0});
        text("User_Description", 50);
        text("File_Name", 254);
        for (const char* field : {"Current_Date", "Current_Time", "FW_Version", "Session_Num", "Start_Time",
                                  "Stop_Time", "Session_Duration", "Session_Interval", "Data_Points"})
            text(field, 50);
        text("Serial_Num", 10);
        text("User_ID", 16);
        text("Location", 16);
        text("Peak_Temp", 50);
        text("Low_Temp", 50);
        const auto channel = [&text](const QString& prefix, std::initializer_list<std::pair<const char*, int>> fields) {
            // Every channel gets name and serial fields of 7 characters ahead of its own fields.
            text(prefix + "_Name", 7);
            text(prefix + "_Serial_Num", 7);
            for (const auto& [suffix, size] : fields) text(prefix + "_" + suffix, size);
        };
        channel("O2", {{"Peak", 10}, {"Min", 10}, {"Average", 10}, {"Last_Zero", 50}});
        channel("LEL", {{"Peak", 10}, {"Average", 10}, {"Last_Zero", 50}, {"Last_Span", 50}});
        channel("HC", {{"Peak", 16}, {"Min", 16}, {"Peak_STEL", 16}, {"TWA", 16}, {"Average", 16}, {"Last_Zero", 50},
                       {"Last_Span", 50}, {"Cal_Gas", 50}, {"Cal_Gas_Ratio", 50}});
        for (const char* tox : {"TOX1", "TOX2", "TOX3"})
            channel(tox, {{"Peak", 12}, {"Min", 12}, {"Peak_STEL", 12}, {"TWA", 12}, {"Average", 12},
                          {"Last_Zero", 50}, {"Last_Span", 50}});
        // 80 wide, the width the row pads the comment to.
        text("Comments", 80);
        // CO2_Alarm_Summary is a field here, but PutAlarmSummaries puts no value for it.
        for (const char* summary : {"O2", "HC", "LEL", "TOX1", "TOX2", "TOX3", "CO2", "PUMP", "BATTERY"})
            text(QString::fromLatin1(summary) + "_Alarm_Summary", 254);
        return t;
    }();
    return table;
}

QString HVX3_VL_SummaryDesign(int model) {
    // Any model other than the Vexa Lite uses the Halvex 3 design.
    return model == VexaLiteModel ? QStringLiteral("VexaLiteSum.rpt") : QStringLiteral("HVX3Sum.rpt");
}

ReportRow HVX3_VL_SummaryRow(int model, const HVX3VLSessionHeader& header, int sessionNumber) {
    // Built before the alarm symbols are set, so the destructor restores the symbols from before
    // the print, not these.
    const PrintedSessionScope printed(header);
    SessionAlarmSymbols = HVX3_VL_SessionAlarmSymbols(model, header);
    // Starts from the model's label fields; the values are added after them.
    ReportRow row = SummaryReportLabels(HVX3_VL_ModelName(model));
    PutSessionValues(row, header, sessionNumber);
    PutChannels(row, model, header);
    Put(row, "Comments", PadPrintable(header.Comment, 80));
    PutAlarmSummaries(row, model);
    return row;
}

bool HVX3_VL_SessionSummaryPrint(int model, const HVX3VLSessionHeader& header, int sessionNumber,
                                 const ReportOutput& output) {
    // The wait cursor lasts until the function returns, on success or on error.
    WaitCursor wait;
    try {
        // The row is fully built, and the session state restored, before RunSessionSummary starts.
        RunSessionSummary(HVX3_VL_SummaryTable(), HVX3_VL_SummaryRow(model, header, sessionNumber), DatabaseBase,
                          HVX3_VL_SummaryDesign(model), HVX3_VL_ModelName(model), sessionNumber, output);
        return true;
    } catch (const RuntimeError& error) {
        ShowPrintError(error, model);
    }
    return false;
}

}  // namespace fenlor
