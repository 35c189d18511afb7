// The family's rows of the event list window: the Kiro grid (one sensor,
// values by the data's display format, 18-hour events marked) and the Dorrun
// grid (four sensor slots, the uninstalled ones zero-wide).
#include <QFileInfo>

#include "core/File_IO.h"
#include "core/Global.h"
#include "core/InstrumentTables.h"
#include "core/Settings.h"
#include "core/Utilities.h"
#include "core/UITexts.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_Codec.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_KiroCodec.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_KiroSensors.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_KiroSummary.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_Sensors.h"
#include "link/Instrument_IO_Codec.h"
#include "link/Instrument_IO_Config.h"
#include "platform/Dialogs.h"
#include "platform/Format.h"
#include "platform/Forms.h"
#include "platform/WidgetColours.h"
#include "views/SessionViews.h"
#include "views/TableExport.h"
#include "views/frmEventTable.h"

namespace fenlor {

namespace {

using namespace Bgr;
constexpr qint32 LongEventSeconds = 65535;
constexpr quint32 Maroon = 128;

// The session the list reads its sensor from, or null when none is current.
const KPSessionHeader* CurrentKiroSession(int model) {
    // Sessions are numbered from 1 to SessionCount, so index 0 means no session is shown. A
    // KiroLtd never reads a session, even when an index is set.
    if (model == KiroLtdModel || CurrentSessionIndex < 1 || CurrentSessionIndex > SessionCount) return nullptr;
    return &KPSessions[CurrentSessionIndex];
}

// The display of the events' values: the sensor of the session shown (a
// KiroPro) or of the unit; methane on a KiroVision adds two decimals.
SensorDisplayFormat KiroEventDisplay(const frmEventTable& list) {
    const int model = list.EventInstrumentType;
    const KPSessionHeader* session = CurrentKiroSession(model);
    const bool kiroPro = model == KiroProModel;
    // Only a KiroPro with a current session takes the sensor from that session. Every other case,
    // including a KiroPro with no session, uses the unit's sensor.
    const qint32 sensorType = kiroPro && session ? session->SensorType : KPUnit.SensorType;
    // The KiroPro reads its decimal-point option from KPCurrentSession, not from the session
    // pointer above. The KiroLtd reads it from the unit, and every other model gets no decimal
    // point.
    const bool decimalPoint = kiroPro ? GetTox1DecimalPointOption(model, KPCurrentSession.OptionBytes)
                              : model == KiroLtdModel ? GetTox1DecimalPointOption(model, KPUnit.OptionBytes)
                                                      : false;
    SensorDisplayFormat display = DR_SB_KP_GetSensorDisplayFormat(model, KPUnit.NewGeneration, sensorType, decimalPoint);
    // EventValuesCH4 is set by KP_KVL_KVR_FillEventList. It overrides the looked-up format so
    // every methane value shows two decimals whatever the sensor's own format says.
    if (list.EventValuesCH4) {
        display.Decimals = 2;
        display.Resolution = 0.01;
        display.NumberFormat = QStringLiteral("0.00");
    }
    return display;
}

// Raw values below -998 and a zero Scale both print "N/A"; the Scale check also keeps the division
// from dividing by zero. For example, a raw 500 with divisor 20 and Scale 10 gives 500 / 20 / 10 =
// 2.5.
QString KiroValue(qint32 value, const SensorDisplayFormat& display, int divisor) {
    if (value < -998 || display.Scale == 0) return QStringLiteral("N/A");
    return Format(value / double(divisor) / display.Scale, display.NumberFormat);
}

// The Kiro list's gas, methane flag and caption, from the data shown.
}  // namespace

// The order matters. GasNameTOX1 and EventValuesCH4 must be set before KP_KVL_KVR_EventGridSetup
// and KP_KVL_KVR_LoadEvents run, because both build their headings and values from them. This
// function only sets the methane flag to true and never clears it.
void KP_KVL_KVR_FillEventList(frmEventTable& list) {
    const int model = list.EventInstrumentType;
    const KPSessionHeader* session = CurrentKiroSession(model);
    const qint32 sensorType = session ? session->SensorType : KPUnit.SensorType;
    const ByteGroup<2>& options = session ? session->OptionBytes : KPUnit.OptionBytes;
    GasNameTOX1 = KP_KVL_KVR_GetSensorGasName(sensorType).trimmed();
    // Methane only applies to the KiroVision EX and IR. The CH4 option is read from the session's
    // option bytes, or from the unit's when no session is current.
    if ((model == KiroVisionEXModel || model == KiroVisionIRModel) && KVL_KVR_IsCH4Enabled(options)) {
        list.EventValuesCH4 = true;
        GasNameTOX1 = QStringLiteral("CH4");
    }
    const QString details = "(Serial #: " + FormatSerialNumber(KP_KVL_KVR_EventSerialNumber(model)).trimmed() +
                            "   Sensor Type: " + GasNameTOX1 + ")";
    // The data file's name appears in the title only when the data came from a file; with an empty
    // path the title carries just the serial and the sensor.
    list.setWindowTitle(CurrentDataFilePath.isEmpty()
                            ? list.EventInstrumentName + " Event List - " + details
                            : list.EventInstrumentName + " Event List - " + QFileInfo(CurrentDataFilePath).fileName() +
                                  " - " + details);
    KP_KVL_KVR_EventGridSetup(list);
    KP_KVL_KVR_LoadEvents(list, EventCount);
}

// Both an invalid stamp and the family's base date mean no time was recorded, so both print "N/A".
QString DR_EventTimeText(const QDateTime& stamp) {
    return !stamp.isValid() || stamp == KP_KVL_KVR_BaseDate() ? QStringLiteral("N/A") : FormatGeneralDate(stamp);
}

// The four formats are given in the order O2, LEL, TOX1, TOX2. O2 is looked up with gas code 0,
// LEL uses a fixed format, and the two TOX slots are looked up from the gas codes passed in.
DREventDisplays DR_EventDisplays(qint32 tox1GasCode, qint32 tox2GasCode) {
    return {DR_SB_KP_GetSensorDisplayFormat(DorrunModel, false, 0, false),
            SensorDisplayFormat{10, QStringLiteral("0"), QString(), 10, 1, 0},
            DR_SB_KP_GetSensorDisplayFormat(DorrunModel, false, tox1GasCode, false),
            DR_SB_KP_GetSensorDisplayFormat(DorrunModel, false, tox2GasCode, false)};
}

// -998 is the over-range reading: LEL shows "ORX" and the other gases show "R". Anything lower
// prints "N/A". Otherwise the value is divided by Scale, so a raw 209 with Scale 10 shows as 20.9.
QString DR_EventReadingText(qint32 value, const SensorDisplayFormat& display, const char* overrange) {
    if (value < -998 || display.Scale == 0) return QStringLiteral("N/A");
    if (value == -998) return QString::fromLatin1(overrange);
    return Format(value / double(display.Scale), display.NumberFormat);
}

// The eight texts come in column order: each gas's peak then its average, for O2, LEL, TOX1 and
// TOX2. Callers index the array by this order.
std::array<QString, 8> DR_EventReadingTexts(const DREventRecord& e, const DREventDisplays& d) {
    return {DR_EventReadingText(e.O2Peak, d.O2, "R"),      DR_EventReadingText(e.O2Average, d.O2, "R"),
            DR_EventReadingText(e.LELPeak, d.LEL, "ORX"),  DR_EventReadingText(e.LELAverage, d.LEL, "ORX"),
            DR_EventReadingText(e.TOX1Peak, d.TOX1, "R"),  DR_EventReadingText(e.TOX1Average, d.TOX1, "R"),
            DR_EventReadingText(e.TOX2Peak, d.TOX2, "R"),  DR_EventReadingText(e.TOX2Average, d.TOX2, "R")};
}

// 65535 seconds is the largest duration stored, about 18.2 hours. A duration at that value is
// marked with "*" because the real duration may be longer.
QString KP_EventDurationText(qint32 seconds) {
    return FormatDurationTranslated(seconds) + (seconds == LongEventSeconds ? "*" : "");
}

// The unknown-date stamp is turned into the battery-removed text before any formatting is tried.
QString KP_FormatEventDateTimeAsString(const QDateTime& stamp) {
    if (stamp == KP_KVL_KVR_UnknownDate()) return QStringLiteral("N/A - Battery Removed");
    return KP_KVL_KVR_DateText(stamp);
}

frmEventTable& DR_SB_KP_LoadEventListWindow() {
    // The window is unloaded first, so each call gets a freshly loaded window and not one still
    // holding the previous list.
    UnloadForm<frmEventTable>();
    return LoadedForm<frmEventTable>();
}

void DR_SB_KP_ShowEventListWindow(const QString& caption) {
    frmEventTable& list = DR_SB_KP_LoadEventListWindow();
    // With an empty caption, the window keeps whatever title it set while loading.
    if (!caption.isEmpty()) list.setWindowTitle(caption);
    ShowModal(list);
}

qint32 KP_KVL_KVR_EventSerialNumber(int model) {
    const KPSessionHeader* session = CurrentKiroSession(model);
    // The serial comes from the shown session when there is one, and otherwise from the unit
    // block.
    return session ? session->SerialNumber : KPUnit.SerialNumber;
}

void KP_KVL_KVR_ShowEventList(const QString& title) {
    // The title takes the unit's sensor type even when a session is shown. Only the serial follows
    // the session.
    DR_SB_KP_ShowEventListWindow(title + " Event List - (Serial #: " +
                                 FormatSerialNumber(KP_KVL_KVR_EventSerialNumber(CurrentInstrumentType)).trimmed() +
                                 "   Sensor Type: " +
                                 KP_KVL_KVR_GetSensorGasName(KPUnit.SensorType) + ")");
}

void KP_KVL_KVR_EventGridSetup(frmEventTable& list) {
    const QString unit = KiroEventDisplay(list).UnitText;
    // The grid has six columns. Column 0 holds the event number; columns 4 and 5 carry the unit
    // text taken from the same display format the values use.
    list.SetupEventGrid(9000, 8870, 6, EventCount);
    list.SetHeading(0, QString(), 500);
    list.SetHeading(1, QStringLiteral("Event Start"), 1900);
    list.SetHeading(2, QStringLiteral("Event End"), 1900);
    list.SetHeading(3, QStringLiteral("Duration"), 1600);
    list.SetHeading(4, GasNameTOX1 + " " + UITexts[583] + " (" + unit + ")", 1500);
    list.SetHeading(5, GasNameTOX1 + " " + UITexts[573] + " (" + unit + ")", 1400);
}

void KP_KVL_KVR_LoadEvents(frmEventTable& list, int count) {
    list.BeginFill();
    const SensorDisplayFormat display = KiroEventDisplay(list);
    // Methane values are divided by 20 before the scale is applied; every other gas uses its raw
    // value.
    const int divisor = list.EventValuesCH4 ? 20 : 1;
    bool longEvent = false;
    // Events are numbered from 1. The check against KPEvents.size() keeps a count larger than the
    // array from reading past its end.
    for (int i = 1; i <= count && i < int(KPEvents.size()); ++i) {
        const KPEventRecord& event = KPEvents[i];
        list.SetEventNumber(i);
        list.SetCell(i, 1, KP_FormatEventDateTimeAsString(event.StartTime), false);
        list.SetCell(i, 2, KP_FormatEventDateTimeAsString(event.EndTime), false);
        // A stored duration of exactly LongEventSeconds is treated as 18 hours or more. Its cell
        // is drawn in maroon, and the warning box is shown once after the fill however many such
        // events there are.
        const bool atLeast18Hours = event.Duration == LongEventSeconds;
        longEvent = longEvent || atLeast18Hours;
        list.SetCell(i, 3, KP_EventDurationText(event.Duration), false, atLeast18Hours ? Maroon : Black);
        list.SetCell(i, 4, KiroValue(event.Peak, display, divisor), true, Red);
        list.SetCell(i, 5, KiroValue(event.Average, display, divisor), true, Red);
    }
    list.EndFill(count);
    if (longEvent)
        MsgBox(QStringLiteral("Any event with an * is longer than 18 hours and the exact duration can't be calculated."),
               Mb::Critical, QStringLiteral("Event > 18 hours"));
}

void DR_EventGridSetup(frmEventTable& list) {
    // An empty gas name falls back to CO or H2S. This writes the shared globals, so later exports
    // and titles see the defaults too.
    if (GasNameTOX1.trimmed().isEmpty()) GasNameTOX1 = QStringLiteral("CO");
    if (GasNameTOX2.trimmed().isEmpty()) GasNameTOX2 = QStringLiteral("H2S");
    // All twelve columns are always created. An uninstalled sensor's two columns get zero width,
    // so values stay at columns 4 to 11 whichever sensors are fitted.
    list.SetupEventGrid(12400, 12270, 12, EventCount);
    const auto width = [](bool installed, int twips) { return installed ? twips : 0; };
    list.SetHeading(0, QString(), 450);
    list.SetHeading(1, QStringLiteral("Event Start"), 1900);
    list.SetHeading(2, QStringLiteral("Event End"), 1900);
    list.SetHeading(3, QStringLiteral("Duration"), 1200);
    list.SetHeading(4, "O2 " + UITexts[583] + " (%)", width(O2Installed, 1150));
    list.SetHeading(5, "O2 " + UITexts[573] + " (%)", width(O2Installed, 1150));
    list.SetHeading(6, "LEL " + UITexts[583] + " (%)", width(LELInstalled, 1250));
    list.SetHeading(7, "LEL " + UITexts[573] + " (%)", width(LELInstalled, 1150));
    list.SetHeading(8, GasNameTOX1 + " " + UITexts[583] + " (ppm)", width(TOX1Installed, 1500));
    list.SetHeading(9, GasNameTOX1 + " " + UITexts[573] + " (ppm)", width(TOX1Installed, 1425));
    list.SetHeading(10, GasNameTOX2 + " " + UITexts[583] + " (ppm)", width(TOX2Installed, 1500));
    list.SetHeading(11, GasNameTOX2 + " " + UITexts[573] + " (ppm)", width(TOX2Installed, 1425));
}

namespace {

// The eight values of a Dorrun event in column order (O2, LEL, TOX1, TOX2;
// peak then average), by the display of the session shown, or of the
// Dorrun's usual gases when none is.
std::array<QString, 8> DorrunEventValues(const DREventRecord& e) {
    // With no valid session, the gas codes 1 and 2 are used as the TOX1 and TOX2 defaults.
    const bool current = CurrentSessionIndex >= 1 && CurrentSessionIndex <= SessionCount;
    const DRSBSessionHeader* session = current ? &DRSBSessions[CurrentSessionIndex] : nullptr;
    return DR_EventReadingTexts(e, DR_EventDisplays(session ? session->TOX1GasCode : 1, session ? session->TOX2GasCode : 2));
}

}  // namespace

void DR_LoadEvents(frmEventTable& list, int count) {
    list.BeginFill();
    // The loop stops at whichever comes first, count or the end of DREvents; EndFill still
    // receives count.
    for (int i = 1; i <= count && i < int(DREvents.size()); ++i) {
        const DREventRecord& e = DREvents[i];
        list.SetEventNumber(i);
        list.SetCell(i, 1, DR_EventTimeText(e.StartTime), false);
        list.SetCell(i, 2, DR_EventTimeText(e.EndTime), false);
        list.SetCell(i, 3, FormatDurationHMS(e.Duration), false);
        const std::array<QString, 8> values = DorrunEventValues(e);
        // Values are written for all four sensor slots, including uninstalled ones whose columns
        // are zero-wide. The array index is the column minus 4.
        for (int column = 4; column < 12; ++column) list.SetCell(i, column, values[std::size_t(column - 4)], true, Red);
    }
    list.EndFill(count);
}

// ---- Export files -------------------------------------------------------------------

namespace {

// Each header line is one field: the serial and the file name may hold the
// separator or a line break.
QString ExportHeader(int model, const QString& serial, const QString& path, const QString& sep) {
    // Each header line passes through ExportField before its CRLF, so a separator or line break
    // inside the serial or the file name stays inside that one field.
    QString header;
    for (const QString& line : {"Type: " + GetInstrumentName(model), "Serial #: " + serial,
                                "Filename: " + FileNameFromPath(path)})
        header += ExportField(line, sep) + "\r\n";
    return header;
}

}  // namespace

QString DR_EventsExportText(const QString& serial, const QString& path, const QString& sep) {
    // These are the same CO/H2S fallbacks as in the grid setup, so the export headings never show
    // an empty gas name.
    if (GasNameTOX1.trimmed().isEmpty()) GasNameTOX1 = QStringLiteral("CO");
    if (GasNameTOX2.trimmed().isEmpty()) GasNameTOX2 = QStringLiteral("H2S");
    struct Slot {
        bool installed;
        QString name, unit;
        int averageWidth;
    };
    // Peaks are padded to 9 characters. Averages use each slot's own width, which is 8 for LEL and
    // 9 for the others.
    const std::array<Slot, 4> sensorSlots = {Slot{O2Installed, "O2", " (%)", 9}, Slot{LELInstalled, "LEL", " (%)", 8},
                                       Slot{TOX1Installed, GasNameTOX1, " (ppm)", 9},
                                       Slot{TOX2Installed, GasNameTOX2, " (ppm)", 9}};
    QString text = ExportHeader(DorrunModel, serial, path, sep);
    text += "Event Start" + sep + "Event End" + sep + "Duration" + sep;
    // Only installed slots get heading columns, and the row loop skips the same slots. This keeps
    // headings and values lined up.
    for (const Slot& slot : sensorSlots)
        if (slot.installed)
            for (const int heading : {583, 573})
                text += ExportField(slot.name + " " + UITexts[heading] + slot.unit, sep) + sep;
    // Every field, including the last, ends with a separator. A blank line separates the headings
    // from the rows.
    text += "\r\n\r\n";
    for (int i = 1; i <= EventCount && i < int(DREvents.size()); ++i) {
        const DREventRecord& e = DREvents[i];
        text += DR_EventTimeText(e.StartTime).trimmed() + sep + DR_EventTimeText(e.EndTime) + sep +
                FormatDurationHMS(e.Duration) + sep;
        const std::array<QString, 8> values = DorrunEventValues(e);
        for (std::size_t s = 0; s < sensorSlots.size(); ++s) {
            if (!sensorSlots[s].installed) continue;
            // Slot s takes values 2s and 2s+1 from the column-ordered array; for LEL, s = 1, that
            // is values 2 and 3.
            text += " " + values[2 * s].rightJustified(9) + sep;
            text += " " + values[2 * s + 1].rightJustified(sensorSlots[s].averageWidth) + sep;
        }
        text += "\r\n";
    }
    return text;
}

QString KP_KVL_KVR_EventsExportText(const frmEventTable& list, const QString& serial, const QString& path,
                                    const QString& sep) {
    const SensorDisplayFormat display = KiroEventDisplay(list);
    // The methane divisor here is chosen from GasNameTOX1, which KP_KVL_KVR_FillEventList sets to
    // "CH4" at the same time as it sets EventValuesCH4. An export made without that fill therefore
    // uses whatever name the global holds.
    const int divisor = GasNameTOX1 == "CH4" ? 20 : 1;
    QString text = ExportHeader(list.EventInstrumentType, serial, path, sep);
    text += "Event Start" + sep + "Event End" + sep + " Duration" + sep + ExportField(GasNameTOX1 + " Peak", sep) +
            sep + ExportField(GasNameTOX1 + " Average", sep) + "\r\n\r\n";
    for (int i = 1; i <= EventCount && i < int(KPEvents.size()); ++i) {
        const KPEventRecord& e = KPEvents[i];
        text += KP_FormatEventDateTimeAsString(e.StartTime) + sep + KP_FormatEventDateTimeAsString(e.EndTime) + sep +
                FormatDurationTranslated(e.Duration) + sep + KiroValue(e.Peak, display, divisor) + sep +
                KiroValue(e.Average, display, divisor) + "\r\n";
    }
    return text;
}

void DR_EventsExport(const QString& serial) {
    QString serialText = serial;
    // The text builder captures serialText by reference, so it uses the value the variable holds
    // when WriteExportFile runs the builder.
    WriteExportFile(BuildDefaultExportFileName(CurrentDataFilePath, "Export", DorrunModel, serialText, GasNameTOX1),
                    GetInstrumentName(DorrunModel), [&](const QString& path) -> std::optional<QString> {
                        return DR_EventsExportText(serialText, path, ExportSeparator(FileExportType));
                    });
}

void KP_KVL_KVR_ExportEvents(const frmEventTable& list, const QString& serial) {
    QString serialText = serial;
    // This uses the same file-name and builder pattern as the Dorrun export, but the model and
    // instrument name come from the list window.
    WriteExportFile(
        BuildDefaultExportFileName(CurrentDataFilePath, "Export", list.EventInstrumentType, serialText, GasNameTOX1),
        GetInstrumentName(list.EventInstrumentType), [&](const QString& path) -> std::optional<QString> {
            return KP_KVL_KVR_EventsExportText(list, serialText, path, ExportSeparator(FileExportType));
        });
}

}  // namespace fenlor
