/*
 * Builds the data and print jobs for the family's two event summary reports, one for the Dorrun
 * and one shared by the Kiro models. Each report is three tables: captions, one instrument row and
 * one row per event. Each table layout is built once and kept in a function-local static.
 * DR_EventsDatabase and KP_KVL_KVR_EventsDatabase fill those layouts from the global event arrays,
 * the unit block and the session shown. The print functions first stop with a box when there are
 * no events, then pass a ReportJob naming its design file to PrintReportJob.
 */
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_EventReport.h"

#include <functional>

#include "core/File_IO.h"
#include "core/Global.h"
#include "core/InstrumentTables.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_KiroSensors.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_KiroSummary.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_ReportParts.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_Sensors.h"
#include "link/Instrument_IO_Codec.h"
#include "link/Instrument_IO_Config.h"

namespace fenlor {

namespace {

using namespace report_parts;

// This is the sensor type KiroSensorOfEvents requires before it treats a KiroVision event as
// methane.
constexpr qint32 LELSensorType = 13;

// The caption table both reports begin with, up to the sensor captions.
void AddLeadingCaptions(ReportTable& t) {
    // The field names and widths declared here must match the names LeadingCaptions fills and the
    // report designs use. Both report layouts begin with these fields in this order.
    AddText(t, {"lbl_File_Name"}, 50);
    AddText(t, {"File_Name"}, 254);
    AddText(t,
            {"lbl_Instru_Name", "lbl_Report_Type", "lbl_PrintDate", "lbl_PrintTime", "lbl_FW_Version", "lbl_Serial_Num",
             "lbl_Event_Start", "lbl_Event_End", "lbl_Duration", "lbl_Sensor_Type"},
            50);
}

void AddTrailingCaptions(ReportTable& t) {
    AddText(t, {"lbl_Last_FullCal", "lbl_Comments"}, 50);
    // User_Logo is the only binary field among the captions. Its value is not set in
    // PutTrailingCaptions.
    AddField(t, "User_Logo", FieldType::LongBinary);
    AddText(t, {"User_Description"}, 50);
    AddText(t, {"lblSesNum"}, 25);
    AddText(t, {"lblSesNumDesc"}, 80);
}

// This row holds values for exactly the fields AddLeadingCaptions declares, so adding a caption
// means changing both functions.
ReportRow LeadingCaptions() {
    return {{"lbl_File_Name", "Filename:"},
            {"File_Name", PrintedFileName()},
            {"lbl_Instru_Name", "Instrument Type"},
            {"lbl_Report_Type", "Event Summary"},
            {"lbl_PrintDate", "Print Date:"},
            {"lbl_PrintTime", "Print Time:"},
            {"lbl_FW_Version", UIText(728)},
            {"lbl_Serial_Num", UIText(730)},
            {"lbl_Event_Start", "Start Time"},
            {"lbl_Event_End", "Stop Time"},
            {"lbl_Duration", "Duration"},
            {"lbl_Sensor_Type", "Sensor Name"}};
}

void PutTrailingCaptions(ReportRow& row, bool fullCalShown) {
    // When the date is not shown, the caption receives Suppress so the design can hide it together
    // with the date.
    Put(row, "lbl_Last_FullCal", fullCalShown ? QStringLiteral("Last Full Cal") : Suppress);
    Put(row, "lbl_Comments", UIText(751));
    Put(row, "User_Description", PrintedDescription());
    Put(row, "lblSesNum", UIText(1335));
    Put(row, "lblSesNumDesc", UIText(1336));
}

// The date the designs hide with its caption.
const QString HiddenDate = QStringLiteral("01/01/01");

void AddEventFields(ReportTable& t) {
    AddField(t, "Start_Time", FieldType::DateTime);
    AddField(t, "Stop_Time", FieldType::DateTime);
}

// Runs a report job; a failure names the model in its title.
void PrintEvents(const ReportJob& job, const QString& modelName) {
    // Only RuntimeError is caught and turned into the failure box. Any other exception passes to
    // the caller.
    try {
        PrintReportJob(job);
    } catch (const RuntimeError& error) {
        ShowPrintFailure(error, ReportsDir + job.Design, modelName + " Error Printing Event Data");
    }
}

bool SayWhenNoEvents() {
    // A zero or negative EventCount shows the box and returns true, and the caller then prints
    // nothing.
    if (EventCount > 0) return false;
    MsgBox(QStringLiteral("There is no Event data to Print"), Mb::OKOnly, QStringLiteral("No Event Data"));
    return true;
}

// ---- Dorrun ---------------------------------------------------------------------------------

const std::vector<ReportTable>& DorrunTables() {
    // The lambda runs once on the first call. Tables are stored as labels, instrument, events,
    // which is the index order DR_EventsDatabase relies on.
    static const std::vector<ReportTable> tables = [] {
        ReportTable labels{QStringLiteral("Labels"), {}};
        AddLeadingCaptions(labels);
        AddText(labels,
                {"lbl_O2EventName", "lbl_LELEventName", "lbl_TOX1EventName", "lbl_TOX2EventName", "lbl_Peak",
                 "lbl_Average"},
                50);
        AddTrailingCaptions(labels);

        ReportTable dorrun{QStringLiteral("Dorrun"), {}};
        AddField(dorrun, "InstrType", FieldType::Long);
        AddText(dorrun, {"InstrName", "InstrSerialNum"}, 50);
        AddText(dorrun, {"O2SensorName", "LELSensorName", "TOX1SensorName"}, 10);
        AddText(dorrun, {"TOX2SensorName"}, 255);
        AddField(dorrun, "Last_FullCal", FieldType::DateTime);
        AddText(dorrun, {"FirmwareVersion"}, 50);

        ReportTable events{QStringLiteral("Events"), {}};
        AddEventFields(events);
        AddText(events,
                {"O2_Peak", "O2_Avg", "LEL_Peak", "LEL_Avg", "TOX1_Peak", "TOX1_Avg", "TOX2_Peak", "TOX2_Avg"}, 20);
        AddText(events, {"Duration"}, 35);
        AddText(events, {"Comments", "SesNum"}, 80);
        return std::vector<ReportTable>{labels, dorrun, events};
    }();
    return tables;
}

const DRSBSessionHeader* ShownDorrunSession() {
    // Unlike the event list's check, this also tests the vector's size, so an index beyond
    // DRSBSessions gives null rather than an out-of-range read.
    if (CurrentSessionIndex < 1 || CurrentSessionIndex > SessionCount ||
        CurrentSessionIndex >= int(DRSBSessions.size()))
        return nullptr;
    return &DRSBSessions[CurrentSessionIndex];
}

// The TOX gas codes of the session shown; CO and H2S without one.
std::pair<qint32, qint32> DorrunGasCodes() {
    const DRSBSessionHeader* h = ShownDorrunSession();
    if (!h) return {1, 2};
    // The codes are worked out from the session's firmware text and sensor flags rather than read
    // from stored gas codes.
    return {DR_SB_GetTOX1GasCode(DorrunModel, h->FirmwareText, h->SensorFlags),
            DR_SB_GetTOX2GasCode(DorrunModel, h->FirmwareText, h->SensorFlags)};
}

// The firmware as the summary shows it for the session shown; "N/A" without one.
QString DorrunFirmware() {
    const DRSBSessionHeader* h = ShownDorrunSession();
    // An empty or all-blank firmware text prints as "N/A", the same as having no session.
    const QString firmware = h ? h->FirmwareText.trimmed() : QString();
    return firmware.isEmpty() ? QStringLiteral("N/A") : firmware;
}

// ---- Kiro -------------------------------------------------------------------------------------

const std::vector<ReportTable>& KiroTables() {
    // The same three-table pattern as the Dorrun, but with a single sensor: one peak and one
    // average caption and column.
    static const std::vector<ReportTable> tables = [] {
        ReportTable labels{QStringLiteral("Labels_Table"), {}};
        AddLeadingCaptions(labels);
        AddText(labels, {"lbl_Sensor_Peak", "lbl_Sensor_Average"}, 50);
        AddTrailingCaptions(labels);

        ReportTable kiro{QStringLiteral("KiroPro"), {}};
        AddField(kiro, "InstrType", FieldType::Long);
        AddText(kiro, {"InstrName", "InstrSerialNum"}, 50);
        AddField(kiro, "SensorType", FieldType::Long);
        AddText(kiro, {"SensorName"}, 50);
        AddField(kiro, "Last_FullCal", FieldType::DateTime);
        AddText(kiro, {"FirmwareVersion"}, 50);

        ReportTable events{QStringLiteral("Events"), {}};
        AddEventFields(events);
        AddText(events, {"Peak", "Avg"}, 20);
        AddText(events, {"Duration"}, 35);
        AddText(events, {"Comments", "SesNum"}, 80);
        return std::vector<ReportTable>{labels, kiro, events};
    }();
    return tables;
}

// What the Kiro report prints the events as: an instrument without sessions
// is a KiroLtd, a unit naming itself a KiroVision IR is one.
struct KiroEventSensor {
    int Model = 0;
    QString ModelName;
    QString Gas;
    SensorDisplayFormat Display;
    int Divisor = 1;
};

const KPSessionHeader* CurrentKiroSession() {
    // This has no model check, unlike the event list's version; the model test is left to
    // KiroSensorOfEvents and the database function.
    if (CurrentSessionIndex < 1 || CurrentSessionIndex > SessionCount || CurrentSessionIndex >= int(KPSessions.size()))
        return nullptr;
    return &KPSessions[CurrentSessionIndex];
}

KiroEventSensor KiroSensorOfEvents(int model) {
    const KPSessionHeader* session = CurrentKiroSession();
    KiroEventSensor s;
    // Only a KiroPro with a session shown reads the session's sensor. Other models, and a KiroPro
    // without a session, use the unit's sensor.
    qint32 sensorType = model == KiroProModel && session ? session->SensorType : KPUnit.SensorType;
    if (SessionCount == 0 && KPUnit.SensorType > 0) sensorType = KPUnit.SensorType;
    // With no sessions at all, the report is treated as a KiroLtd whatever model was passed.
    s.Model = SessionCount == 0 ? KiroLtdModel : model;
    s.Gas = KP_KVL_KVR_GetSensorGasName(sensorType);
    // Methane needs four things: the LEL sensor type, a KiroVision EX or IR, a session shown, and
    // the CH4 option in that session's option bytes. Without a session it never applies.
    const bool methane = sensorType == LELSensorType &&
                         (s.Model == KiroVisionEXModel || s.Model == KiroVisionIRModel) && session &&
                         KVL_KVR_IsCH4Enabled(session->OptionBytes);
    s.Display = DR_SB_KP_GetSensorDisplayFormat(s.Model, KPUnit.NewGeneration, sensorType,
                                                GetTox1DecimalPointOption(s.Model, KPUnit.OptionBytes));
    // For methane, the display changes to two decimals with Scale 10, and a divisor of 20 is
    // passed along for the reading texts.
    if (methane) {
        s.Gas = QStringLiteral("CH4");
        s.Display.NumberFormat = QStringLiteral("0.00");
        s.Display.Scale = 10;
        s.Divisor = 20;
    }
    s.ModelName = GetIrInstrumentName(s.Model);
    // The model name test runs after the methane decision, so that decision used the model as it
    // stood before the override to KiroVision IR.
    if (KPUnit.ModelName.contains(QLatin1String("KiroVision IR"), Qt::CaseInsensitive)) {
        s.ModelName = QStringLiteral("KiroVision IR");
        s.Model = KiroVisionIRModel;
    }
    return s;
}

}  // namespace

std::vector<FilledReportTable> DR_EventsDatabase() {
    const auto [tox1Code, tox2Code] = DorrunGasCodes();
    const DREventDisplays displays = DR_EventDisplays(tox1Code, tox2Code);
    const QString tox1 = DR_SB_GetTOXGasName(tox1Code);
    const QString tox2 = DR_SB_GetTOXGasName(tox2Code);
    // Builds a caption of the form "gas (unit)"; the unit text is trimmed first so it sits right
    // inside the brackets.
    const auto caption = [](const QString& gas, const SensorDisplayFormat& d) {
        return gas + " (" + d.UnitText.trimmed() + ")";
    };

    ReportRow labels = LeadingCaptions();
    Put(labels, "lbl_O2EventName", QStringLiteral("O2(%)"));
    Put(labels, "lbl_LELEventName", QStringLiteral("LEL(%)"));
    Put(labels, "lbl_TOX1EventName", caption(tox1, displays.TOX1));
    Put(labels, "lbl_TOX2EventName", caption(tox2, displays.TOX2));
    Put(labels, "lbl_Peak", UIText(744));
    Put(labels, "lbl_Average", UIText(364));
    // The Dorrun report never shows the full-calibration caption, and the instrument row fills
    // that field with HiddenDate.
    PutTrailingCaptions(labels, false);

    const ReportRow dorrun{{"InstrType", DorrunModel},
                           {"InstrName", GetIrInstrumentName(DorrunModel)},
                           {"InstrSerialNum", FormatSerialNumber(InstrumentSerialNumber)},
                           {"O2SensorName", "O2"},
                           {"LELSensorName", "LEL"},
                           {"TOX1SensorName", tox1},
                           {"TOX2SensorName", tox2},
                           {"Last_FullCal", HiddenDate},
                           {"FirmwareVersion", DorrunFirmware()}};

    // These names follow the order DR_EventReadingTexts returns its texts in, so fields[v] is the
    // field for values[v].
    const char* fields[] = {"O2_Peak", "O2_Avg", "LEL_Peak", "LEL_Avg", "TOX1_Peak", "TOX1_Avg", "TOX2_Peak", "TOX2_Avg"};
    std::vector<ReportRow> events;
    for (int i = 1; i <= EventCount && i < int(DREvents.size()); ++i) {
        const DREventRecord& e = DREvents[i];
        ReportRow row{{"Start_Time", DR_EventTimeText(e.StartTime)}, {"Stop_Time", DR_EventTimeText(e.EndTime)}};
        const std::array<QString, 8> values = DR_EventReadingTexts(e, displays);
        for (std::size_t v = 0; v < values.size(); ++v) Put(row, QString::fromLatin1(fields[v]), values[v]);
        Put(row, "Duration", FormatDurationHMS(e.Duration));
        // Comments gets a single space rather than an empty string.
        Put(row, "Comments", QStringLiteral(" "));
        Put(row, "SesNum", e.SessionMark);
        events.push_back(std::move(row));
    }
    const std::vector<ReportTable>& tables = DorrunTables();
    // Each table is paired with its rows by position in DorrunTables. The captions and instrument
    // tables get one row each; the events table gets one row per event.
    return {{tables[0], {labels}}, {tables[1], {dorrun}}, {tables[2], events}};
}

std::vector<FilledReportTable> KP_KVL_KVR_EventsDatabase(int model) {
    const KiroEventSensor s = KiroSensorOfEvents(model);
    const KPSessionHeader* session = CurrentKiroSession();
    // A KiroPro with sessions names the session's instrument and firmware; its
    // unit block holds no full calibration date.
    const bool fromSession = s.Model == KiroProModel && SessionCount > 0 && session;

    ReportRow labels = LeadingCaptions();
    Put(labels, "lbl_Sensor_Peak", UIText(744));
    Put(labels, "lbl_Sensor_Average", UIText(748));
    PutTrailingCaptions(labels, !fromSession);

    // The firmware code is divided by 100 for a new-generation unit and by 10 otherwise: a code of
    // 215 shows as 2.15 on a new-generation unit and as 21.50 on an older one.
    const double firmware = KPUnit.FirmwareCode / (KPUnit.NewGeneration ? 100.0 : 10.0);
    const ReportRow kiro{
        {"InstrType", s.Model},
        {"InstrName", s.ModelName},
        {"InstrSerialNum", FormatSerialNumber(fromSession ? session->SerialNumber : KPUnit.SerialNumber)},
        {"SensorName", s.Gas},
        {"Last_FullCal", fromSession ? HiddenDate : KP_KVL_KVR_DateText(KPUnit.LastFullCalDate)},
        {"FirmwareVersion", fromSession ? session->FirmwareText : Format(firmware, "0.00").trimmed()}};

    std::vector<ReportRow> events;
    // The loop is bounded by both EventCount and the array size, like the event list. The reading
    // texts use the sensor's display and divisor, so methane events get the divide by 20.
    for (int i = 1; i <= EventCount && i < int(KPEvents.size()); ++i) {
        const KPEventRecord& e = KPEvents[i];
        events.push_back({{"Start_Time", KP_FormatEventDateTimeAsString(e.StartTime)},
                          {"Stop_Time", KP_FormatEventDateTimeAsString(e.EndTime)},
                          {"Peak", KP_KVL_KVR_ReadingText(e.Peak, s.Display, s.Divisor).trimmed()},
                          {"Avg", KP_KVL_KVR_ReadingText(e.Average, s.Display, s.Divisor).trimmed()},
                          {"Duration", KP_EventDurationText(e.Duration)},
                          {"Comments", " "},
                          {"SesNum", e.SessionMark}});
    }
    const std::vector<ReportTable>& tables = KiroTables();
    return {{tables[0], {labels}}, {tables[1], {kiro}}, {tables[2], events}};
}

void DR_EventsPrint() {
    if (SayWhenNoEvents()) return;
    const QString name = GetIrInstrumentName(DorrunModel);
    // The job carries the title, the design file, the report name, the captions table name and the
    // filled tables. A print failure names the design's path under ReportsDir.
    PrintEvents({name + " Event Summary", QStringLiteral("DREventsOnly.rpt"), QStringLiteral("DREventsOnly"),
                 QStringLiteral("Labels"), DR_EventsDatabase()},
                name);
}

void KP_KVL_KVR_EventsPrint(int model) {
    if (SayWhenNoEvents()) return;
    // The model name from KiroSensorOfEvents is used here, so a sessionless unit prints under the
    // KiroLtd's name and a unit naming itself a KiroVision IR prints under that name.
    const QString name = KiroSensorOfEvents(model).ModelName;
    PrintEvents({name + " Event Summary", QStringLiteral("KPEventsOnly.rpt"), QStringLiteral("KPEventsOnly"),
                 QStringLiteral("Labels_Table"), KP_KVL_KVR_EventsDatabase(model)},
                name);
}

}  // namespace fenlor
