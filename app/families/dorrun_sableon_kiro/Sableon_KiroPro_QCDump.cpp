/*
 * Builds the QC station's diagnostic listing from the family's global unit and sensor records as
 * coloured text lines, then shows it in a QC window and saves it to a file. A Listing appends
 * lines in the order its methods are called, so each builder's sequence of calls is the listing's
 * layout: header, identity and clock, unit numbers, option flags, then one block per sensor. The
 * Dorrun/Sableon builder reads DRSBUnit and four DRSBSensors entries; the Kiro builder reads
 * KPUnit and its single KPSensor. Each Write function pairs a builder with ShowListing, which
 * fills a freshly loaded window, saves LDiag.txt when the QC folder exists and then shows the
 * window modally.
 */
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_QCDump.h"

#include <QFileInfo>

#include "core/File_IO.h"
#include "core/File_IO_Numeric.h"
#include "core/Global.h"
#include "core/InstrumentTables.h"
#include "core/UITexts.h"
#include "core/Utilities.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_Codec.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_Kiro.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_KiroSensors.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_Sensors.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_Summary.h"
#include "link/Instrument_IO_Codec.h"
#include "link/Instrument_IO_Config.h"
#include "link/frmQCMessage.h"
#include "platform/AnsiText.h"
#include "platform/Dialogs.h"
#include "platform/Folders.h"
#include "platform/Format.h"
#include "platform/Forms.h"
#include "platform/RuntimeError.h"
#include "platform/WaitCursor.h"
#include "platform/WidgetColours.h"

namespace fenlor {

namespace {

using namespace Bgr;
// Every saved line ends with this pair, including the last one.
const QString CrLf = QStringLiteral("\r\n");

QString TrueFalse(bool value) { return value ? QStringLiteral("True") : QStringLiteral("False"); }
// A number as the listing's "N" form: a blank before zero and positive values.
QString N(qint64 value) { return Str(value); }
// Plain digits with no leading blank, used for raw counts and codes, unlike N.
QString T(qint64 value) { return QString::number(value); }
// A scale of 0 marks a value that has no reading and lists it as "N/A"; otherwise the stored
// integer is divided by Scale before formatting, so with Scale 10, format "0.0" and unit " %", 209
// becomes "20.9 %".
QString Level(qint32 value, const SensorDisplayFormat& d) {
    return d.Scale == 0 ? QStringLiteral("N/A") : Format(value / double(d.Scale), d.NumberFormat) + d.UnitText;
}
QString DateOrNA(const QDateTime& date) { return KP_KVL_KVR_DateText(date); }

// Collects the listing as coloured lines; nothing is drawn or saved here, so callers decide where
// the lines go.
class Listing {
public:
    void Line(const QString& text, quint32 colour) { lines.push_back({text, colour}); }
    // A section title framed by underscores, always in black.
    void Title(const QString& title) { Line("__________" + title + "____________", Black); }

    // The date and time come from the `now` argument rather than the PC clock, so one listing
    // carries one timestamp.
    void Head(const QDateTime& now) {
        Line(QStringLiteral("************************* QC Data Download Date ******************************"), DarkRed);
        Line(QStringLiteral("**"), DarkRed);
        Line("** Date = " + FormatDateTime(now, QStringLiteral("dddd, mmmm dd, yyyy")), DarkRed);
        Line("** Time = " + FormatDateTime(now, QStringLiteral("h:mm:ss AM/PM")), DarkRed);
        Line(QStringLiteral("**"), DarkRed);
        Line(QString(83, '*'), DarkRed);
        Title(QStringLiteral("Fenlor Details"));
        Line("Version = " + VersionString + " Rev: " + Format(ProgramRevision, "0"), Red);
        Line(QStringLiteral("_____________________Instrument Details__________________________"), Black);
    }

    // Name, type, serial number, firmware, the clock and the option text.
    void Identity(const QString& name, int model, qint32 serial, const QString& options, qint32 settings) {
        Line("Name = " + name, Green);
        Line("Type = " + T(model), Green);
        Line("Serial # = " + FormatSerialNumber(serial), Green);
        // The global firmware version is printed with up to seven significant digits.
        Line("Flash Version = " + QString::number(double(FirmwareVersion), 'g', 7), Green);
        // An impossible clock date is listed as 1 January 2000; the clock itself is left alone.
        InstrumentClockData c = InstrumentClock;
        if (c.Month < 1 || c.Month > 13 || c.Day < 1 || c.Day > 31) c.Day = 1, c.Month = 1, c.Year = 0;
        // A two-digit year above 89 is taken as 19xx and any other as 20xx: a year of 95 lists as
        // 1995, a year of 5 as 2005.
        Line("Date = " + Format(c.Day, " ##00 ") + MonthNames[std::size_t(c.Month - 1)] +
                 Format(c.Year > 89 ? c.Year + 1900 : c.Year + 2000, " #### "),
             Green);
        // Only an AmPmIndex of exactly 1 selects the second name; every other value selects the
        // first.
        Line("Time = " + Format(c.Hour, " ##00:") + Format(c.Minute, "##00:") + Format(c.Second, "##00 ") +
                 AmPmNames[std::size_t(c.AmPmIndex == 1)],
             Green);
        // The option text is trimmed, then joined by "=" to the settings number in plain digits.
        Line("Unit Configuration(Settings|OptionsFlags) = " + options.trimmed() + "=" + T(settings), Green);
    }

    // Labels carry their own " = ", so only the N-formatted value is appended.
    void Numbers(std::initializer_list<std::pair<const char*, qint64>> items, quint32 colour) {
        for (const auto& [label, value] : items) Line(QString::fromLatin1(label) + N(value), colour);
    }
    // Unlike Numbers, " = " is added here between the label and True or False.
    void Flags(std::initializer_list<std::pair<const char*, bool>> items, quint32 colour) {
        for (const auto& [label, value] : items) Line(QString::fromLatin1(label) + " = " + TrueFalse(value), colour);
    }
    // Lines of one sensor: the gas name, a label and a value each.
    void Values(const QString& gas, std::initializer_list<std::pair<const char*, QString>> items, quint32 colour) {
        // The gas name prefixes every label, so "O2" and " Warning Alarm = " give "O2 Warning
        // Alarm = …".
        for (const auto& [label, value] : items) Line(gas + QString::fromLatin1(label) + value, colour);
    }
    // The part number line is always "N/A"; the serial is whatever the caller passes.
    void SensorHead(const QString& gas, qint32 serial, quint32 titleColour, quint32 colour) {
        Line("__________" + gas + " Sensor____________", titleColour);
        Line(gas + " Serial   # = " + FormatSerialNumber(serial), colour);
        Line(gas + " Part Number = N/A", colour);
    }

    std::vector<QcLine> lines;
};

// Bit 2 of the flags: a value of 4 gives true, 3 gives false. It is applied to Settings for Dorrun
// and Sableon and to ConfigFlags for Kiro.
bool VibratorInstalled(qint32 flags) { return (flags >> 2) & 1; }

// " 05 Mar 2005"-like calibration date of a sensor record; "N/A" when the
// stamp holds no date.
QString CalDate(const PackedTimestamp& stamp) {
    const std::optional<QDateTime> date = DR_SB_StampToDate(stamp, false);
    if (!date) return QStringLiteral("N/A");
    // The month indexes MonthNames from zero, and the year is printed with at least two digits.
    return Format(date->date().day(), "##00 ") + MonthNames[std::size_t(date->date().month() - 1)] +
           Format(date->date().year(), " ##00");
}

// Lists one Dorrun or Sableon sensor record: levels through Level with the sensor's display
// format, raw counts and temperature values as plain digits.
void DorrunSensor(Listing& l, const QString& gas, const DRSBSensorData& s, const SensorDisplayFormat& d,
                  quint32 colour) {
    // The serial shown is the unit's, so every sensor block repeats the instrument serial number.
    l.SensorHead(gas, DRSBUnit.SerialNumber, Black, colour);
    l.Line(gas + " Name = " + gas, colour);
    l.Values(gas,
             {{" Cal Gas Cont= ", Level(s.CalGasConcentration, d)},
              {" Def Cal Gas Cont= ", Level(s.DefaultCalGasConcentration, d)},
              {" Warning Alarm = ", Level(s.WarningAlarm, d)},
              {" Danger Alarm = ", Level(s.DangerAlarm, d)},
              {" Stel Alarm = ", Level(s.STELAlarm, d)},
              {" Twa Alarm = ", Level(s.TWAAlarm, d)},
              {" Down Scale Alarm = ", Level(s.DownScaleAlarm, d)},
              {" Def Warning Alarm = ", Level(s.DefaultWarningAlarm, d)},
              {" Def Danger Alarm = ", Level(s.DefaultDangerAlarm, d)},
              {" Def Stel Alarm = ", Level(s.DefaultSTELAlarm, d)},
              {" Def Twa Alarm = ", Level(s.DefaultTWAAlarm, d)},
              {" Max Possible Span = ", Level(s.MaxPossibleSpan, d)},
              {" Old Max Span = ", Level(s.OldMaxSpan, d)},
              {" Last Zero Cal = ", CalDate(s.LastZeroCal)},
              {" Last Span Cal = ", CalDate(s.LastSpanCal)},
              {" Zero Cal Counts = ", T(s.ZeroCalCounts)},
              {" Span Cal Counts = ", T(s.SpanCalCounts)},
              {" Min Counts = ", T(s.MinCounts)},
              {" Max Cal Counts = ", T(s.MaxCalCounts)},
              {" Sensor Counts = ", T(s.SensorCounts)},
              {" Info = ", T(s.Info)},
              {" Temp X Value = ", T(s.TempX)},
              {" Temp Y Value = ", T(s.TempY)},
              {" Temp Z Value = ", T(s.TempZ)}},
             colour);
}

// The window's text, each line ended by CR LF, saved whole or not at all;
// a failed save is numbered by its cause, as every file error is (a full
// disk 61).
void SaveListing(const std::vector<QcLine>& lines, const QString& path) {
    QString text;
    // Every line, the last included, gets CR LF before the whole text is converted and written in
    // one call.
    for (const QcLine& line : lines) text += line.Text + CrLf;
    WriteFileOrRaise(path, ToAnsi(text));
}

void ShowListing(const std::vector<QcLine>& lines, const QString& name) {
    // Each dump starts from an empty window.
    UnloadForm<frmQCDownloadDisplay>();
    frmQCDownloadDisplay& window = LoadedForm<frmQCDownloadDisplay>();
    for (const QcLine& line : lines) window.DisplayData(line.Text, line.Colour);
    // Saving is skipped when the QC folder is missing; a message is shown instead, but the window
    // is still shown afterwards.
    if (!QFileInfo(QcDirectory()).isDir()) {
        MsgBox(QStringLiteral("QC Directory NOT Available.  Contact your Supervisor for proper QC Installation"),
               Mb::OKOnly);
    } else {
        // A save error goes to the second lambda with its number and description, which shows a
        // critical message titled with the instrument name.
        RunReportingErrors([&] { SaveListing(lines, QcDirectory() + "LDiag.txt"); },
                           [&](int number, const QString& description) {
                               MsgBox(UIText(442) + N(number) + CrLf + UIText(443) + description + CrLf + CrLf +
                                          " Please Contact Your Supervisor for assistance",
                                      Mb::Critical, name + " QC File File");
                           });
    }
    {
        // The braces limit the arrow cursor to the time the modal window is open.
        WaitCursor arrow(Qt::ArrowCursor);
        ShowModal(window);
    }
    // Unloaded again after closing, so no window or lines remain between dumps.
    UnloadForm<frmQCDownloadDisplay>();
}

}  // namespace

bool DR_SB_IsDemoMode(qint32 settings) { return (settings >> 5) & 1; }

// Reads only the global DRSBUnit and DRSBSensors. The Dorrun lists sensor types, activation, event
// counters and five option flags; the Sableon lists its zero and span limits and two flags.
std::vector<QcLine> DR_SB_QCDiagnosticsLines(int model, const QDateTime& now) {
    const DRSBUnitData& u = DRSBUnit;
    const bool dorrun = model == DorrunModel;
    Listing l;
    l.Head(now);
    l.Identity(GetInstrumentName(model), model, u.SerialNumber, u.OptionFlagsText, u.Settings);
    // The security and sampling intervals come first, then the last full calibration date on its
    // own line, then the long block of unit numbers.
    l.Numbers({{"Security Interval = ", u.SecurityInterval}, {"Sampling Interval = ", u.SamplingInterval}}, Green);
    l.Line("Last Full Cal Date = " + DR_SB_DateText(u.LastFullCalDate, true), Green);
    l.Numbers({{"Cal Reminder Interval = ", u.CalReminderInterval},
               {"Latching Alarm = ", u.LatchingAlarm},
               {"Session Counter = ", u.SessionCounter},
               {"Baud Rate = ", u.BaudRate},
               {"Next DL Rec Ptr = ", u.NextDataloggerRecord},
               {"Last Session Ptr = ", u.LastSession},
               {"Def O2 Offset = ", u.DefaultO2Offset},
               {"Def O2 Gain = ", u.DefaultO2Gain},
               {"Def LEL Offset = ", u.DefaultLELOffset},
               {"Def LEL Gain = ", u.DefaultLELGain},
               {"Def TOX1 Offset = ", u.DefaultTOX1Offset},
               {"Def TOX1 Gain = ", u.DefaultTOX1Gain},
               {"Def TOX2 Offset = ", u.DefaultTOX2Offset},
               {"Def TOX2 Gain = ", u.DefaultTOX2Gain},
               {"Update Time = ", u.UpdateTime},
               {"Backlight Timeout = ", u.BacklightTimeout},
               {"Alarm Freq1  = ", LongToUnsigned16(u.AlarmFrequency1)},
               {"Alarm Freq2  = ", LongToUnsigned16(u.AlarmFrequency2)},
               {"O2 Installed = ", u.O2Installed},
               {"LEL Installed = ", u.LELInstalled},
               {"TOX1 Installed = ", u.TOX1Installed},
               {"TOX2 Installed = ", u.TOX2Installed}},
              Green);
    if (dorrun) {
        l.Numbers({{"TOX1 Sensor Type = ", u.TOX1SensorType}, {"TOX2 Sensor Type = ", u.TOX2SensorType}}, Green);
        l.Line("Activation Time = " + DR_SB_DateText(u.ActivationTime, true), Green);
        l.Numbers({{"Stel Time = ", u.STELTime},
                   {"Sensor Changed = ", u.SensorChanged},
                   {"Temperature Counts = ", u.TemperatureCounts},
                   {"IrDA On Time = ", u.IrDAOnTime},
                   {"Event Counter = ", u.EventCounter},
                   {"Next Event Ptr = ", u.NextEventRecord}},
                  Green);
        l.Title(QStringLiteral("Instrument Options"));
        l.Flags({{"DEMO Mode", DR_SB_IsDemoMode(u.Settings)},
                 {"Display Peak Readings", GetPeakAlarmsOption(model, u.OptionFlags)},
                 {"Display STEL Alarms", GetStelAlarmsOption(model, u.OptionFlags)},
                 {"Display TWA Alarms", GetTwaAlarmsOption(model, u.OptionFlags)},
                 {"Vibrator Installed", VibratorInstalled(u.Settings)}},
                Green);
    } else {
        // Labels pair with ZeroSpanLimits by position, four per sensor in O2, LEL, TOX1, TOX2
        // order: index 0 is O2 Min Zero and index 15 is TOX2 Max Span.
        static const char* const limits[] = {"O2 Min Zero = ",   "O2 Max Zero = ",   "O2 Min Span = ",
                                              "O2 Max Span = ",   "LEL Min Zero = ",  "LEL Max Zero = ",
                                              "LEL Min Span = ",  "LEL Max Span = ",  "TOX1 Min Zero = ",
                                              "TOX1 Max Zero = ", "TOX1 Min Span = ", "TOX1 Max Span = ",
                                              "TOX2 Min Zero = ", "TOX2 Max Zero = ", "TOX2 Min Span = ",
                                              "TOX2 Max Span = "};
        for (std::size_t i = 0; i < u.ZeroSpanLimits.size(); ++i)
            l.Line(QString::fromLatin1(limits[i]) + N(u.ZeroSpanLimits[i]), Green);
        l.Numbers({{"Time In IrDA Standby = ", u.IrDAStandbyTime}}, Green);
        l.Title(QStringLiteral("Instrument Options"));
        l.Flags({{"DEMO Mode", DR_SB_IsDemoMode(u.Settings)},
                 {"Display TWA Alarms", GetTwaAlarmsOption(model, u.OptionFlags)}},
                Green);
    }

    // O2 is shown with one decimal and LEL as whole numbers, both in %; the Sableon's toxic
    // sensors are shown as whole ppm.
    const SensorDisplayFormat o2{10, QStringLiteral("0.0"), QStringLiteral(" %"), 10, 0.1, 1};
    const SensorDisplayFormat lel{10, QStringLiteral("0"), QStringLiteral(" %"), 10, 1, 0};
    const SensorDisplayFormat sableonTox{10, QStringLiteral("0"), QStringLiteral(" ppm"), 10, 1, 0};
    // A Dorrun's toxic display format is looked up from its sensor type code; a Sableon always
    // uses the fixed ppm format.
    const auto tox = [&](qint32 type) {
        return dorrun ? DR_SB_KP_GetSensorDisplayFormat(model, false, type, false) : sableonTox;
    };
    // Each entry gives the gas name, the DRSBSensors index (1 to 4, so entry 0 is never listed),
    // the display format and the colour. Sableon toxic sensors are always named CO and H2S; Dorrun
    // names come from the sensor type codes.
    const struct {
        QString gas;
        int record;
        SensorDisplayFormat display;
        quint32 colour;
    } sensors[] = {
        {QStringLiteral("O2"), 1, o2, DarkBlue},
        {QStringLiteral("LEL"), 2, lel, Grey},
        {dorrun ? DR_SB_GetTOXGasName(u.TOX1SensorType) : QStringLiteral("CO"), 3, tox(u.TOX1SensorType), DarkRed},
        {dorrun ? DR_SB_GetTOXGasName(u.TOX2SensorType) : QStringLiteral("H2S"), 4, tox(u.TOX2SensorType), Red},
    };
    // Sensor blocks follow the table's order: O2, LEL, TOX1, TOX2.
    for (const auto& s : sensors) DorrunSensor(l, s.gas, DRSBSensors[std::size_t(s.record)], s.display, s.colour);
    return l.lines;
}

// Reads only the global KPUnit and KPSensor. The display format depends on the model, the unit's
// generation, the sensor type and the decimal-point option, and is applied to every Level field
// below.
std::vector<QcLine> KP_KVL_KVR_QCDiagnosticsLines(int model, const QDateTime& now) {
    const KPUnitData& u = KPUnit;
    const KPSensorData& s = KPSensor;
    const QString gas = KP_KVL_KVR_GetSensorGasName(u.SensorType);
    const SensorDisplayFormat d = DR_SB_KP_GetSensorDisplayFormat(model, u.NewGeneration, u.SensorType,
                                                                  GetTox1DecimalPointOption(model, u.OptionBytes));
    Listing l;
    l.Head(now);
    // The name comes from the unit's ModelName rather than the model table.
    l.Identity(u.ModelName, model, u.SerialNumber, u.OptionText, u.ConfigFlags);
    l.Numbers({{"Security Interval = ", u.SecurityInterval}, {"Sampling Interval = ", u.SamplingInterval}}, Green);
    l.Line("Last Full Cal Date = " + DateOrNA(u.LastFullCalDate), Green);
    l.Numbers({{"Stel Time = ", u.StelTime},
               {"Disposable Months = ", u.DisposableMonths},
               {"Disposable Days = ", u.DisposableDays},
               {"Datalogger Counter = ", u.DataloggerCounter},
               {"Next DL Rec Ptr = ", u.NextRecordPointer},
               {"Last Session Ptr = ", u.LastSessionPointer},
               {"Event Counter = ", u.EventCounter},
               {"Next Event Ptr = ", u.NextEventPointer},
               {"Datalogger Oldest Session = ", u.OldestSession},
               {"Backlight Timeout = ", u.BacklightTimeout},
               {"Alarm Freq1  = ", LongToUnsigned16(u.AlarmFrequency1)},
               {"Alarm Freq2  = ", LongToUnsigned16(u.AlarmFrequency2)}},
              Green);
    l.Title(QStringLiteral("Instrument Options"));
    l.Flags({{"Display Peak Readings", GetPeakAlarmsOption(model, u.OptionBytes)},
             {"Display STEL Alarms", GetStelAlarmsOption(model, u.OptionBytes)},
             {"Display TWA Alarms", GetTwaAlarmsOption(model, u.OptionBytes)},
             {"Vibrator Installed", VibratorInstalled(u.ConfigFlags)}},
            Green);
    // Only the exact text "Blackbox" is listed as BlackBox; any other status, an empty one
    // included, is listed as Enabled.
    l.Line(u.DataloggerStatus == u"Blackbox" ? QStringLiteral("Datalogger Status = BlackBox")
                                             : QStringLiteral("Datalogger Status = Enabled"),
           Green);

    // Title and lines are both blue, and the serial shown is the unit's.
    l.SensorHead(gas, u.SerialNumber, Blue, Blue);
    l.Line("Sensor Type = " + T(u.SensorType), Blue);
    l.Line("Sensor Name = " + gas, Blue);
    l.Values(gas,
             {{" Cal Gas Cont= ", Level(s.CalGasConcentration, d)},
              {" Def Cal Gas Cont= ", Level(s.DefaultCalGasConcentration, d)},
              {" Warning Alarm = ", Level(s.WarningAlarm, d)},
              {" Danger Alarm = ", Level(s.DangerAlarm, d)},
              {" Stel Alarm = ", Level(s.StelAlarm, d)},
              {" Twa Alarm = ", Level(s.TwaAlarm, d)},
              {" Down Scale Alarm = ", Level(s.DownScaleAlarm, d)},
              {" Max Possible Span = ", Level(s.MaxPossibleSpan, d)},
              {" Old Max Span = ", Level(s.OldMaxSpan, d)},
              {" Last Zero Cal = ", DateOrNA(s.LastZeroCalDate)},
              {" Last Span Cal = ", DateOrNA(s.LastSpanCalDate)},
              {" Zero Cal Current = ", T(s.ZeroCalCurrent)},
              {" Span Cal Current = ", T(s.SpanCalCurrent)},
              {" Min Curent = ", T(s.MinCurrent)},
              {" Max Curent = ", T(s.MaxCurrent)},
              {" Info = ", T(s.Info)},
              {" Temp X Value = ", T(s.TempX)},
              {" Temp Y Value = ", T(s.TempY)},
              {" Temp Z Value = ", T(s.TempZ)},
              {" Min Zero = ", T(s.MinZero)},
              {" Max Zero = ", T(s.MaxZero)},
              {" Min Span = ", T(s.MinSpan)},
              {" Max Span = ", T(s.MaxSpan)},
              {" Min Zero Read = ", T(s.MinZeroRead)},
              {" Max Zero Read = ", T(s.MaxZeroRead)},
              {" Span Cal Time = ", T(s.SpanCalTime)},
              {" T60 = ", T(s.T60)},
              {" Span Cal Gas = ", T(s.SpanCalGas)},
              {" Gain = ", T(s.Gain)}},
             Blue);
    return l.lines;
}

// The listing is timestamped with the PC clock at the call, and the instrument name from the model
// table titles any save error.
void DR_SB_WriteQCDiagnostics(int model) {
    ShowListing(DR_SB_QCDiagnosticsLines(model, QDateTime::currentDateTime()), GetInstrumentName(model));
}

// Unlike the Dorrun/Sableon path, the error title uses the unit's ModelName.
void KP_KVL_KVR_WriteQCDiagnostics(int model) {
    ShowListing(KP_KVL_KVR_QCDiagnosticsLines(model, QDateTime::currentDateTime()), KPUnit.ModelName);
}

}  // namespace fenlor
