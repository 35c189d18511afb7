/*
 * Builds the printed session summaries of the Dorrun/Sableon and Kiro models and prints them. Each
 * summary has three tables: captions ("Labels"), session values ("Data_Table") and events
 * ("Event_Table"). Their definitions are built once per family and cached. The SummaryDatabase
 * functions fill one caption row, one value row and the event rows from a copy of the session
 * header and the global event lists, and pair each row set with its definition. The print
 * functions hand that result to PrintSummary, which writes a report database, stores the user logo
 * in the caption table, runs the ".rpt" design, and turns a RuntimeError into a message and a
 * false result.
 */
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_Report.h"

#include <algorithm>
#include <limits>

#include "core/File_IO.h"
#include "core/Global.h"
#include "core/InstrumentTables.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_KiroSensors.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_KiroSummary.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_ReportParts.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_Sensors.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_Summary.h"
#include "link/Instrument_IO_Codec.h"
#include "link/Instrument_IO_Config.h"
#include "platform/WaitCursor.h"
#include "reports/ReportDatabase.h"
#include "reports/ReportPrint.h"

namespace fenlor {

namespace {

using namespace report_parts;

// Labels is also the table PrintSummary stores the logo into, so it must stay the table that
// declares User_Logo.
const QString Labels = QStringLiteral("Labels");
const QString DataTable = QStringLiteral("Data_Table");
const QString EventTable = QStringLiteral("Event_Table");

// The caption tables of both summaries begin alike.
void AddLeadingLabels(ReportTable& t) {
    // The file name caption gets 100 characters; every other leading caption gets 25.
    AddText(t, {"lbl_File_Name"}, 100);
    AddText(t,
            {"lbl_Instru_Name", "lbl_Report_Type", "lbl_Date", "lbl_Time", "lbl_FW_Version", "lbl_Serial_Num",
             "lbl_Peak_Temp", "lbl_Low_Temp", "lbl_Start_Time", "lbl_Duration", "lbl_Stop_Time", "lbl_Interval",
             "lbl_Data_Points", "lbl_Sensor_Type", "lbl_Serial_Num2", "lbl_Sensor_Peak", "lbl_Sensor_Low",
             "lbl_Peak_Stel", "lbl_TWA", "lbl_Average", "lbl_Last_Zero", "lbl_Last_Span", "lbl_Comments",
             "lbl_Alarm_Summary"},
            25);
}

// Session value fields that both families share; only the width of the print date and time
// differs, 35 for Dorrun/Sableon and 50 for Kiro.
void AddSessionFields(ReportTable& t, int dateSize) {
    AddText(t, {"File_Name"}, 254);
    AddText(t, {"Current_Date", "Current_Time"}, dateSize);
    AddText(t, {"FW_Version"}, 20);
    AddText(t, {"Session_Num"}, 25);
    AddText(t, {"Start_Time", "Stop_Time"}, 50);
    AddText(t, {"Session_Duration"}, 35);
    AddText(t, {"Session_Interval", "Data_Points"}, 25);
    AddText(t, {"Serial_Num"}, 10);
    AddText(t, {"Peak_Temp", "Low_Temp"}, 25);
}

// Fills the captions AddLeadingLabels declares: four fixed English texts, the model text, and the
// rest looked up by UIText number from the table below.
void PutLeadingLabels(ReportRow& row, const QString& modelText) {
    Put(row, "lbl_File_Name", QStringLiteral("Filename:"));
    Put(row, "lbl_Instru_Name", modelText);
    Put(row, "lbl_Report_Type", UIText(725));
    Put(row, "lbl_Date", QStringLiteral("Print Date:"));
    Put(row, "lbl_Time", QStringLiteral("Print Time:"));
    const std::pair<const char*, int> texts[] = {
        {"lbl_FW_Version", 728}, {"lbl_Serial_Num", 730},  {"lbl_Peak_Temp", 733},    {"lbl_Low_Temp", 734},
        {"lbl_Start_Time", 736}, {"lbl_Duration", 1334},   {"lbl_Stop_Time", 737},    {"lbl_Interval", 739},
        {"lbl_Data_Points", 740}, {"lbl_Sensor_Type", 742}, {"lbl_Serial_Num2", 743}, {"lbl_Sensor_Peak", 744},
        {"lbl_Sensor_Low", 745}, {"lbl_Peak_Stel", 746},   {"lbl_TWA", 747},          {"lbl_Average", 748},
        {"lbl_Last_Zero", 749},  {"lbl_Last_Span", 750},   {"lbl_Comments", 751},     {"lbl_Alarm_Summary", 1184},
    };
    for (const auto& [field, text] : texts) Put(row, QString::fromLatin1(field), UIText(text));
}

// Captions both families append after their own; the wrap note reads "* = " plus wrapText only for
// a wrapped session and is a single blank otherwise.
void PutTrailingLabels(ReportRow& row, bool wrapped, const QString& wrapText) {
    Put(row, "User_Description", PrintedDescription());
    Put(row, "lbl_Start_Time2", QStringLiteral("Start Time"));
    Put(row, "lbl_Stop_Time2", QStringLiteral("Stop Time"));
    Put(row, "lbl_Duration2", QStringLiteral("Duration"));
    Put(row, "lblSesWrap", wrapped ? "* = " + wrapText : QStringLiteral(" "));
    Put(row, "lblSesNum", UIText(1335));
    Put(row, "lblSesAvail", UIText(1336));
}

// The values of the session every summary prints; a wrapped session marks
// its duration, points and temperatures with "*".
struct SessionTexts {
    // Points times Interval gives the printed duration; the temperatures are raw words that are
    // converted only when printed.
    QString Firmware, Start, Stop;
    qint32 Points, Interval, Serial, PeakTemperature, LowTemperature;
    bool Wrapped;
};

void PutSessionValues(ReportRow& row, const SessionTexts& s, int sessionNumber, const QString& serialText) {
    // One clock reading serves both the print date and the print time, so the two always agree.
    const QDateTime now = QDateTime::currentDateTime();
    const QString mark = s.Wrapped ? QStringLiteral("*") : QString();
    // The product is taken in 64 bits and clamped to 0..INT32_MAX before the qint32 cast below.
    // For example, 100000 points at 100000 gives 10000000000, which is printed as 2147483647; a
    // negative product prints as 0.
    const qint64 seconds = std::clamp<qint64>(qint64(s.Points) * s.Interval, 0, std::numeric_limits<qint32>::max());
    Put(row, "File_Name", PrintedFileName());
    Put(row, "Current_Date", PrintDate(now));
    Put(row, "Current_Time", PrintTime(now));
    Put(row, "FW_Version", s.Firmware.trimmed());
    // Reads as "<text> 3<text>7" for session 3 of a SessionCount of 7, with both separator texts
    // taken from UIText.
    Put(row, "Session_Num",
        UIText(943) + " " + QString::number(sessionNumber) + UIText(574) + QString::number(SessionCount));
    Put(row, "Start_Time", s.Start);
    Put(row, "Stop_Time", s.Stop);
    // The "*" of a wrapped session follows the duration, the point count and both temperatures,
    // but not the start and stop times.
    Put(row, "Session_Duration", FormatDurationTranslated(qint32(seconds)).trimmed() + mark);
    Put(row, "Session_Interval", FormatMinutes(s.Interval).trimmed());
    Put(row, "Data_Points", Format(s.Points, "0") + mark);
    Put(row, "Serial_Num", serialText);
    Put(row, "Peak_Temp", FormatTemperatureCF(WordToSignedLimit(s.PeakTemperature)) + mark);
    Put(row, "Low_Temp", FormatTemperatureCF(WordToSignedLimit(s.LowTemperature)) + mark);
}

// An alarm text as printed: its first 254 characters, trimmed, or one blank.
QString AlarmText(const QString& text) {
    const QString cut = text.left(254).trimmed();
    return cut.isEmpty() ? QStringLiteral(" ") : cut;
}

QString Trimmed(const QString& text) { return text.trimmed(); }

// ---- Dorrun and Sableon -------------------------------------------------------------

const std::vector<ReportTable>& DorrunSableonTables() {
    // Built by the lambda on the first call and kept for the program's lifetime; the definitions
    // come in the order labels, data, events, which DR_SB_SummaryDatabase indexes as 0, 1 and 2.
    static const std::vector<ReportTable> tables = [] {
        ReportTable labels{Labels, {}};
        AddLeadingLabels(labels);
        AddText(labels,
                {"lbl_O2_Alarm_Summary", "lbl_LEL_Alarm_Summary", "lbl_TOX1_Alarm_Summary", "lbl_TOX2_Alarm_Summary",
                 "lbl_PUMP_Alarm_Summary", "lbl_BATTERY_Alarm_Summary"},
                25);
        // Declared here but never put into the filled row; PrintSummary writes the logo after the
        // rows are stored.
        AddField(labels, "User_Logo", FieldType::LongBinary);
        AddText(labels, {"User_Description"}, 25);
        AddText(labels, {"lbl_Events"}, 50);
        AddText(labels,
                {"lbl_Start_Time2", "lbl_Stop_Time2", "lbl_Duration2", "lbl_O2EventName", "lbl_LELEventName",
                 "lbl_TOX1EventName", "lbl_TOX2EventName"},
                25);
        AddText(labels, {"lblSesWrap"}, 100);
        AddText(labels, {"lblSesNum"}, 25);
        AddText(labels, {"lblSesAvail"}, 80);

        ReportTable data{DataTable, {}};
        AddSessionFields(data, 35);
        AddText(data, {"O2_Name", "O2_Serial_Num"}, 7);
        AddText(data, {"O2_Peak", "O2_Min"}, 10);
        AddText(data, {"O2_Last_Zero", "O2_Last_Span"}, 50);
        AddText(data, {"LEL_Name", "LEL_Serial_Num"}, 7);
        AddText(data, {"LEL_Peak", "LEL_Average"}, 10);
        AddText(data, {"LEL_Last_Zero", "LEL_Last_Span"}, 50);
        AddText(data, {"TOX1_Name", "TOX1_Serial_Num"}, 7);
        AddText(data, {"TOX1_Peak", "TOX1_Min", "TOX1_Average", "TOX1_TWA"}, 12);
        AddText(data, {"TOX1_Last_Zero", "TOX1_Last_Span"}, 50);
        AddText(data, {"TOX2_Name", "TOX2_Serial_Num"}, 7);
        AddText(data, {"TOX2_Peak", "TOX2_Min", "TOX2_Average", "TOX2_TWA"}, 12);
        AddText(data, {"TOX2_Last_Zero", "TOX2_Last_Span"}, 50);
        AddText(data,
                {"O2_Alarm_Summary", "LEL_Alarm_Summary", "TOX1_Alarm_Summary", "TOX2_Alarm_Summary",
                 "PUMP_Alarm_Summary", "BATTERY_Alarm_Summary", "Comments"},
                254);
        // Filled with the model number, and SesWrapped with the wrap flag, at the end of
        // DR_SB_SummaryDatabase.
        AddField(data, "InstrumentType", FieldType::Long);
        AddText(data, {"TOX1_STEL", "TOX2_STEL"}, 12);
        AddField(data, "SesWrapped", FieldType::YesNo);
        // The LEL low the summary window shows in its Low column.
        AddText(data, {"LEL_Min"}, 10);

        // Start_Time and Stop_Time are DateTime fields; the placeholder row leaves them as null
        // variants, while event rows put the texts that DR_EventTimeText returns.
        ReportTable events{EventTable, {}};
        AddField(events, "Start_Time", FieldType::DateTime);
        AddField(events, "Stop_Time", FieldType::DateTime);
        AddText(events,
                {"O2_Peak", "O2_Avg", "LEL_Peak", "LEL_Avg", "TOX1_Peak", "TOX1_Avg", "TOX2_Peak", "TOX2_Avg"}, 20);
        AddText(events, {"Duration"}, 35);
        AddText(events, {"Comments"}, 80);
        AddText(events, {"SesNum"}, 20);
        return std::vector<ReportTable>{labels, data, events};
    }();
    return tables;
}

// One sensor slot of a Dorrun or Sableon session as the summary shows it.
struct DorrunSlot {
    // The prefix starts every field the slot fills, as "TOX1" does in "TOX1_Peak" and
    // "lbl_TOX1EventName".
    const char* prefix;
    bool installed;
    QString name;
    QString eventCaption;
    std::vector<std::pair<const char*, QString>> values;  // field suffix, text
};

// An installed slot gets its alarm caption, its event caption, its name, "N/A" as serial and its
// own texts. An absent one gets a blank alarm caption, Suppress on the event caption so the design
// hides that column, and Absent in every data field. For prefix "LEL" and suffix "Peak" the field
// written is "LEL_Peak".
void PutSlot(ReportRow& labels, ReportRow& data, const DorrunSlot& slot) {
    const QString prefix = QString::fromLatin1(slot.prefix);
    Put(labels, "lbl_" + prefix + "_Alarm_Summary", slot.installed ? AlarmCaption(slot.name) : QStringLiteral(" "));
    Put(labels, "lbl_" + prefix + "EventName", slot.installed ? slot.eventCaption : Suppress);
    Put(data, prefix + "_Name", slot.installed ? slot.name : Absent);
    Put(data, prefix + "_Serial_Num", slot.installed ? QStringLiteral("N/A") : Absent);
    for (const auto& [suffix, text] : slot.values)
        Put(data, prefix + "_" + QString::fromLatin1(suffix), slot.installed ? text : Absent);
}

// Any model but DorrunModel, or an EventCount below 1, gives one placeholder row with null times
// and Suppress in every text column, so the design hides the events; otherwise there is one row
// per stored event.
std::vector<ReportRow> DorrunEventRows(int model, const DRSBSessionHeader& h) {
    const ByteGroup<4>& flags = h.SensorFlags;
    if (model != DorrunModel || EventCount < 1) {
        ReportRow placeholder{{"Start_Time", QVariant()}, {"Stop_Time", QVariant()}};
        for (const char* field : {"O2_Peak", "O2_Avg", "LEL_Peak", "LEL_Avg", "TOX1_Peak", "TOX1_Avg", "TOX2_Peak",
                                  "TOX2_Avg", "Duration", "Comments", "SesNum"})
            Put(placeholder, QString::fromLatin1(field), Suppress);
        return {placeholder};
    }
    const DREventDisplays displays = DR_EventDisplays(h.TOX1GasCode, h.TOX2GasCode);
    // Indexed by sensor in the order O2, LEL, TOX1, TOX2, matching the peak and average field
    // pairs below.
    const bool present[] = {DR_SB_IsO2Installed(flags), DR_SB_IsLELInstalled(flags), DR_SB_IsTOX1Installed(flags),
                            DR_SB_IsTOX2Installed(flags)};
    const char* fields[] = {"O2_Peak", "O2_Avg", "LEL_Peak", "LEL_Avg", "TOX1_Peak", "TOX1_Avg", "TOX2_Peak", "TOX2_Avg"};
    std::vector<ReportRow> rows;
    // Events are read from index 1 up to EventCount, so index 0 is never printed; the second bound
    // stops early when DREvents holds fewer entries than EventCount says.
    for (int i = 1; i <= EventCount && i < int(DREvents.size()); ++i) {
        const DREventRecord& e = DREvents[i];
        ReportRow row{{"Start_Time", DR_EventTimeText(e.StartTime)}, {"Stop_Time", DR_EventTimeText(e.EndTime)}};
        const std::array<QString, 8> values = DR_EventReadingTexts(e, displays);
        for (std::size_t v = 0; v < values.size(); ++v)
            Put(row, QString::fromLatin1(fields[v]), present[v / 2] ? values[v] : QStringLiteral(" "));
        Put(row, "Duration", FormatDurationHMS(e.Duration));
        Put(row, "Comments", QStringLiteral(" "));
        Put(row, "SesNum", e.SessionMark);
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace

QString DR_SB_ModelText(int model) {
    return model == DorrunModel ? QStringLiteral("Dorrun") : QStringLiteral("Sableon");
}

QString KP_KVL_KVR_ModelText(int model) {
    return model == KiroProModel || model == KiroLtdModel ? QStringLiteral("KiroPro/Ltd") : GetIrInstrumentName(model);
}

std::vector<FilledReportTable> DR_SB_SummaryDatabase(int model, const DRSBSessionHeader& session, int sessionNumber) {
    // A copy, because DR_SB_StoreToxDisplays changes the header; the caller's session stays as it
    // was.
    DRSBSessionHeader h = session;
    DR_SB_StoreToxDisplays(model, h);
    const QString modelText = DR_SB_ModelText(model);
    const ByteGroup<4>& flags = h.SensorFlags;

    ReportRow labels;
    PutLeadingLabels(labels, modelText);
    ReportRow data;
    PutSessionValues(data,
                     {h.FirmwareText, DR_SB_DateText(h.StartTime, true), DR_SB_DateText(h.StopTime, true),
                      h.PointsReceived, h.Interval, h.SerialNumber, h.PeakTemperature, h.LowTemperature, h.Wrapped},
                     sessionNumber, FormatSerialNumber(h.SerialNumber) + " ");

    // The TOX readings as the window shows them; what it greys prints blank.
    const auto tox = [&](const char* prefix, int slot, bool installed, qint32 code, const SensorDisplayFormat& d,
                         const PackedTimestamp& zero, const PackedTimestamp& span) {
        const DRSBToxTexts texts = DR_SB_ToxTexts(model, h, slot);
        const QString name = DR_SB_GetTOXGasName(code);
        // The event caption is "name (unit)"; TWA and STEL are optional texts and print as Absent
        // when the sensor texts hold none.
        return DorrunSlot{prefix, installed, name, name + " (" + d.UnitText + ")",
                          {{"Peak", texts.Peak}, {"Min", texts.Min}, {"Average", texts.Average},
                           {"TWA", texts.Twa.value_or(Absent)}, {"Last_Zero", DR_SB_DateText(zero, false)},
                           {"Last_Span", DR_SB_DateText(span, false)}, {"STEL", texts.Stel.value_or(Absent)}}};
    };
    // The window has no O2 span box: an O2 sensor's span date prints blank.
    const DorrunSlot sensorSlots[] = {
        {"O2", DR_SB_IsO2Installed(flags), QStringLiteral("O2"), QStringLiteral("O2(%)"),
         {{"Peak", Trimmed(DR_SB_O2Text(h.O2Peak))}, {"Min", Trimmed(DR_SB_O2Text(h.O2Low))},
          {"Last_Zero", DR_SB_DateText(h.O2LastZeroCal, false)}, {"Last_Span", Absent}}},
        {"LEL", DR_SB_IsLELInstalled(flags), UIText(360), UIText(360) + "(%)",
         {{"Peak", Trimmed(DR_SB_LELText(h.LELPeak))}, {"Min", Trimmed(DR_SB_LELText(h.LELMin))},
          {"Average", Trimmed(DR_SB_LELText(h.LELAverage))},
          {"Last_Zero", DR_SB_DateText(h.LELLastZeroCal, false)},
          {"Last_Span", DR_SB_DateText(h.LELLastSpanCal, false)}}},
        tox("TOX1", 1, DR_SB_IsTOX1Installed(flags), h.TOX1GasCode, h.TOX1Display, h.TOX1LastZeroCal,
            h.TOX1LastSpanCal),
        tox("TOX2", 2, DR_SB_IsTOX2Installed(flags), h.TOX2GasCode, h.TOX2Display, h.TOX2LastZeroCal,
            h.TOX2LastSpanCal),
    };
    // PutSlot only appends, so each slot must appear once or its fields would be repeated in the
    // rows.
    for (const DorrunSlot& slot : sensorSlots) PutSlot(labels, data, slot);
    Put(labels, "lbl_PUMP_Alarm_Summary", UIText(1182));
    Put(labels, "lbl_BATTERY_Alarm_Summary", UIText(1183));
    // Reads "Last 5 Events for Dorrun #" followed by the formatted serial when EventCount is 5 and
    // the model is DorrunModel.
    Put(labels, "lbl_Events", "Last " + QString::number(EventCount) + " Events for " + modelText + " #" +
                                  FormatSerialNumber(h.SerialNumber));
    PutTrailingLabels(labels, h.Wrapped, h.WrapText);

    DRSBAlarmNames names;
    names.TOX1 = DR_SB_GetTOXGasName(h.TOX1GasCode);
    names.TOX2 = DR_SB_GetTOXGasName(h.TOX2GasCode);
    // The names supply the TOX captions; the last argument selects English word order when
    // Language is "English" in any letter case.
    const DRSBAlarmSummary alarms = DR_SB_ShowSessionAlarmSummary(
        DR_SB_GetSessionAlarmSymbols(h.AlarmFlags, h.AlarmFlags2), names, flags, Language.toUpper() == u"ENGLISH");
    const std::pair<const char*, const QString*> texts[] = {
        {"O2_Alarm_Summary", &alarms.O2},     {"LEL_Alarm_Summary", &alarms.LEL},
        {"TOX1_Alarm_Summary", &alarms.TOX1}, {"TOX2_Alarm_Summary", &alarms.TOX2},
        {"PUMP_Alarm_Summary", &alarms.Pump}, {"BATTERY_Alarm_Summary", &alarms.Battery},
    };
    // Each summary is cut to 254 characters to fit the 254-wide fields declared for it.
    for (const auto& [field, text] : texts) Put(data, QString::fromLatin1(field), AlarmText(*text));
    Put(data, "Comments", PadPrintable(h.Comment, 80));
    Put(data, "InstrumentType", model);
    Put(data, "SesWrapped", h.Wrapped);

    const std::vector<ReportTable>& tables = DorrunSableonTables();
    // Indexes 0, 1 and 2 are the labels, data and events definitions in the order
    // DorrunSableonTables builds them; the labels and data tables each get one row.
    return {{tables[0], {labels}}, {tables[1], {data}}, {tables[2], DorrunEventRows(model, h)}};
}

// ---- Kiro ---------------------------------------------------------------------------------

namespace {

// Cached like the Dorrun/Sableon tables; there is one sensor channel, so only TOX1 and battery
// captions and a single Peak/Avg pair in the event table.
const std::vector<ReportTable>& KiroTables() {
    static const std::vector<ReportTable> tables = [] {
        ReportTable labels{Labels, {}};
        AddLeadingLabels(labels);
        AddText(labels, {"lbl_TOX1_Alarm_Summary", "lbl_BATTERY_Alarm_Summary"}, 25);
        AddField(labels, "User_Logo", FieldType::LongBinary);
        AddText(labels, {"User_Description", "lbl_Events", "lbl_Start_Time2", "lbl_Stop_Time2", "lbl_Duration2"}, 25);
        AddText(labels, {"lblSesWrap"}, 100);
        AddText(labels, {"lblSesNum"}, 25);
        AddText(labels, {"lblSesAvail"}, 80);

        ReportTable data{DataTable, {}};
        AddSessionFields(data, 50);
        AddText(data, {"TOX1_Name", "TOX1_Serial_Num"}, 7);
        AddText(data, {"TOX1_Peak", "TOX1_Min", "TOX1_Average", "TOX1_TWA", "TOX1_STEL"}, 12);
        AddText(data, {"TOX1_Last_Zero", "TOX1_Last_Span"}, 50);
        AddText(data, {"TOX1_Alarm_Summary", "BATTERY_Alarm_Summary", "Comments"}, 254);
        AddField(data, "SesWrapped", FieldType::YesNo);

        ReportTable events{EventTable, {}};
        AddField(events, "Start_Time", FieldType::DateTime);
        AddField(events, "Stop_Time", FieldType::DateTime);
        AddText(events, {"Peak", "Avg"}, 20);
        AddText(events, {"Duration"}, 35);
        AddText(events, {"Comments"}, 80);
        AddText(events, {"SesNum"}, 20);
        return std::vector<ReportTable>{labels, data, events};
    }();
    return tables;
}

// Without events there is one placeholder row: null times, blanks in the readings, and only
// Comments suppressed. Otherwise there is one row per stored event from index 1, bounded by both
// EventCount and KPEvents, with readings formatted through display and divisor.
std::vector<ReportRow> KiroEventRows(const SensorDisplayFormat& display, int divisor) {
    if (EventCount < 1)
        return {{{"Start_Time", QVariant()}, {"Stop_Time", QVariant()}, {"Peak", " "}, {"Avg", " "},
                 {"Duration", " "}, {"Comments", Suppress}, {"SesNum", " "}}};
    std::vector<ReportRow> rows;
    for (int i = 1; i <= EventCount && i < int(KPEvents.size()); ++i) {
        const KPEventRecord& e = KPEvents[i];
        rows.push_back({{"Start_Time", KP_FormatEventDateTimeAsString(e.StartTime)},
                        {"Stop_Time", KP_FormatEventDateTimeAsString(e.EndTime)},
                        {"Peak", Trimmed(KP_KVL_KVR_ReadingText(e.Peak, display, divisor))},
                        {"Avg", Trimmed(KP_KVL_KVR_ReadingText(e.Average, display, divisor))},
                        {"Duration", KP_EventDurationText(e.Duration)},
                        {"Comments", " "},
                        {"SesNum", e.SessionMark}});
    }
    return rows;
}

}  // namespace

std::vector<FilledReportTable> KP_KVL_KVR_SummaryDatabase(int model, const KPSessionHeader& session,
                                                         int sessionNumber) {
    KPSessionHeader h = session;
    // Works on a copy because KP_KVL_KVR_SetSessionDisplay changes the header; its result is read
    // back later through h.Display.
    KP_KVL_KVR_SetSessionDisplay(model, h);
    const int divisor = KP_KVL_KVR_MethaneDivisor(model, h.OptionBytes);
    // Any divisor other than 1 counts as a methane session for the alarm summary.
    const bool methane = divisor != 1;
    const QString gas = KP_KVL_KVR_SessionGasName(model, h);
    const bool stelAndTwa = KP_KVL_KVR_HasStelAndTwa(h.SensorType);

    ReportRow labels;
    PutLeadingLabels(labels, KP_KVL_KVR_ModelText(model));
    // Put only appends, so hiding the STEL and TWA captions rewrites the values PutLeadingLabels
    // already added instead of adding a second field of the same name.
    if (!stelAndTwa) {
        for (auto& [field, value] : labels)
            if (field == u"lbl_Peak_Stel" || field == u"lbl_TWA") value = QStringLiteral(" ");
    }
    Put(labels, "lbl_TOX1_Alarm_Summary", AlarmCaption(gas));
    Put(labels, "lbl_BATTERY_Alarm_Summary", UIText(1183));
    Put(labels, "lbl_Events", QStringLiteral("Events"));
    PutTrailingLabels(labels, h.Wrapped, h.WrapText);

    ReportRow data;
    PutSessionValues(data,
                     {h.FirmwareText, KP_KVL_KVR_DateText(h.StartTime), KP_KVL_KVR_DateText(h.StopTime), h.PointCount,
                      h.Interval, h.SerialNumber, h.PeakTemperature, h.LowTemperature, h.Wrapped},
                     sessionNumber, FormatSerialNumber(h.SerialNumber));
    // The window's texts; an O2 or LEL sensor logs no STEL and no TWA.
    const KPSensorTexts shown = KP_KVL_KVR_SensorTexts(model, h);
    // A reading below -998 prints as "N/A" and anything else as Absent: -999 gives "N/A", 0 gives
    // two spaces.
    const auto notLogged = [](qint32 value) { return value < -998 ? QStringLiteral("N/A") : Absent; };
    Put(data, "TOX1_Name", gas);
    Put(data, "TOX1_Serial_Num", QStringLiteral("N/A"));
    Put(data, "TOX1_Peak", Trimmed(shown.Peak));
    Put(data, "TOX1_Min", Trimmed(shown.Min));
    Put(data, "TOX1_Average", Trimmed(shown.Average));
    // The window's text wins when present; only without it does the raw reading decide between
    // "N/A" and Absent.
    Put(data, "TOX1_TWA", shown.Twa ? Trimmed(*shown.Twa) : notLogged(h.TwaReading));
    Put(data, "TOX1_STEL", shown.Stel ? Trimmed(*shown.Stel) : notLogged(KP_KVL_KVR_StelReading(model, h).Value));
    Put(data, "TOX1_Last_Zero", KP_KVL_KVR_DateText(h.LastZeroCalDate));
    Put(data, "TOX1_Last_Span", KP_KVL_KVR_DateText(h.LastSpanCalDate));
    const KPAlarmSummary alarms = KP_KVL_KVR_ShowSessionAlarmSummary(
        KP_KVL_KVR_GetSessionAlarmSymbols(model, h.SensorType, h.AlarmFlags, h.NewGeneration), h.SensorType, methane,
        Language.toUpper() == u"ENGLISH");
    Put(data, "TOX1_Alarm_Summary", AlarmText(alarms.Sensor));
    Put(data, "BATTERY_Alarm_Summary", AlarmText(alarms.Battery));
    Put(data, "Comments", PadPrintable(h.Comment, 80));
    Put(data, "SesWrapped", h.Wrapped);

    const std::vector<ReportTable>& tables = KiroTables();
    // The labels and data tables each get one row; the event rows use the display that
    // KP_KVL_KVR_SetSessionDisplay set on the copy.
    return {{tables[0], {labels}}, {tables[1], {data}}, {tables[2], KiroEventRows(h.Display, divisor)}};
}

// ---- Printing -------------------------------------------------------------------------------

namespace {

// Writes the tables to the database at ReportDatabase::PathOf(base), stores the logo, then runs
// the design ReportsDir + base + ".rpt" under a title built from the model, the session number and
// SessionCount. Only RuntimeError is caught; it is shown through ShowPrintFailure and the result
// is false.
bool PrintSummary(const QString& base, const QString& modelText, int sessionNumber,
                  const std::vector<FilledReportTable>& tables, const ReportOutput& output) {
    const QString design = ReportsDir + base + ".rpt";
    try {
        const QString path = ReportDatabase::PathOf(base);
        {
            std::vector<ReportTable> definitions;
            // The definitions keep the order of the filled tables, so every AddRows call names a
            // table the database was created with.
            for (const FilledReportTable& table : tables) definitions.push_back(table.Table);
            ReportDatabase database(path, definitions);
            for (const FilledReportTable& table : tables) database.AddRows(table.Table.Name, table.Rows);
        }
        // A logo that cannot be stored leaves the report without it; the print said so before it began.
        StoreUserLogoInReportDb(path, Labels, UserLogo);
        const QString title = modelText + UIText(1186) + QString::number(sessionNumber) + UIText(574) +
                              QString::number(SessionCount);
        RunReport({title, design, path}, output);
        return true;
    } catch (const RuntimeError& error) {
        ShowPrintFailure(error, design, modelText + UIText(1187));
    }
    return false;
}

}  // namespace

bool DR_SB_SessionSummaryPrint(int model, const DRSBSessionHeader& header, int sessionNumber,
                               const ReportOutput& output) {
    // Keeps the wait cursor for both building the tables and printing.
    WaitCursor wait;
    // "SBSum" names both the design and the database; the Kiro print uses "KPSum".
    return PrintSummary(QStringLiteral("SBSum"), DR_SB_ModelText(model), sessionNumber,
                        DR_SB_SummaryDatabase(model, header, sessionNumber), output);
}

bool KP_KVL_KVR_SessionSummaryPrint(int model, const KPSessionHeader& header, int sessionNumber,
                                    const ReportOutput& output) {
    WaitCursor wait;
    return PrintSummary(QStringLiteral("KPSum"), KP_KVL_KVR_ModelText(model), sessionNumber,
                        KP_KVL_KVR_SummaryDatabase(model, header, sessionNumber), output);
}

}  // namespace fenlor
