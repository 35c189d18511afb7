/*
 * Fills the shared summary and alarm-settings windows for the Kiro models' single-sensor sessions,
 * and builds their alarm summary. Loading the session list fills the combo and fills the form from
 * session 1. The form fill computes the alarm letters, writes the session fields, sets GasNameTOX1
 * and stores the display format in the header before drawing the sensor row, which reads both. The
 * alarm summary and the alarm settings read KPSessions at CurrentSessionIndex, with the model
 * taken from CurrentInstrumentType. Readings pass through KP_KVL_KVR_ReadingText, which divides
 * methane readings by 20.
 */
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_KiroSummary.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>
#include <limits>

#include "core/File_IO.h"
#include "core/Global.h"
#include "core/Settings.h"
#include "core/UITexts.h"
#include "core/Utilities.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_KiroSensors.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_Sensors.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_SummaryParts.h"
#include "link/Instrument_IO_Codec.h"
#include "link/Instrument_IO_Config.h"
#include "platform/Dialogs.h"
#include "platform/Format.h"
#include "platform/Forms.h"
#include "platform/RuntimeError.h"
#include "platform/WidgetColours.h"
#include "views/frmVexaAlarms.h"
#include "views/frmVexaSummary.h"

namespace fenlor {

namespace {

using namespace Bgr;
using namespace summary_parts;

// These codes agree with the gas-name table: 0 is "O2" and 13 is "LEL".
constexpr int O2Sensor = 0;
constexpr int LELSensor = 13;

bool IsKiroVision(int model) { return model == KiroVisionEXModel || model == KiroVisionIRModel; }
// O2 and LEL sensors log no STEL and no TWA.
bool HasStelAndTwa(qint32 sensorType) { return sensorType != O2Sensor && sensorType != LELSensor; }

// Returns true when any character of codes occurs in letters; empty codes give false.
bool HasAny(const QString& letters, const char* codes) {
    for (const char* c = codes; *c; ++c)
        if (letters.contains(QLatin1Char(*c))) return true;
    return false;
}

// A reading box: "N/A" in black, or the reading, red when it alarms.
void ShowReading(QLineEdit* box, const QString& text, bool alarm) {
    box->setText(text);
    // Red needs both the alarm flag and a real reading; "N/A" always stays black.
    SetFore(box, alarm && text != QLatin1String("N/A") ? Red : Black);
}

void ShowCalDate(QLineEdit* box, const QDateTime& date) {
    const QString text = KP_KVL_KVR_DateText(date);
    box->setText(text);
    box->setToolTip(text);
}

void ShowSessionFields(frmVexaSummary& f, const KPSessionHeader& h) {
    // The date texts are kept in globals as well as shown in the boxes.
    SessionStartedText = KP_KVL_KVR_DateText(h.StartTime);
    SessionCompletedText = KP_KVL_KVR_DateText(h.StopTime);
    f.txt_Started->setText(SessionStartedText);
    f.txt_Completed->setText(SessionCompletedText);
    // For session 3 of 5 this gives " 3", then UITexts[574], then "5".
    const QString position = " " + QString::number(CurrentSessionIndex) + UITexts[574] + QString::number(SessionCount);
    f.fra_Selected_Session->setTitle(UITexts[943] + position);
    const QString serial = FormatSerialNumber(h.SerialNumber);
    f.lbl_Serial_Num_Value->setText(" " + serial);
    SessionCaption = "Serial #:" + serial + " " + UITexts[943] + position;
    f.txt_SW_Version->setText(" " + h.FirmwareText.trimmed());
    // The product is taken in 64 bits and clamped into qint32 range. For example, 100000 points at
    // 60000 s is 6e9, which becomes 2147483647; a negative product becomes 0.
    const qint64 seconds =
        std::clamp<qint64>(qint64(h.PointCount) * h.Interval, 0, std::numeric_limits<qint32>::max());
    f.txt_Duration->setText(FormatDurationTranslated(qint32(seconds)));
    f.txt_DL_Interval->setText(FormatMinutes(h.Interval));
    f.txt_Session_Data_Points->setText(Format(h.PointCount, " ###0"));
    f.txt_Peak_Temp->setText(FormatTemperatureCF(WordToSignedLimit(h.PeakTemperature)));
    f.txt_Low_Temp->setText(FormatTemperatureCF(WordToSignedLimit(h.LowTemperature)));
    SetFore(f.txt_Peak_Temp, Black);
    SetFore(f.txt_Low_Temp, Black);
    f.CB[8]->setText(QStringLiteral("Events..."));
    f.CB[8]->setVisible(true);
    f.txt_Comments->setText(PadPrintable(h.Comment, 80));

    f.lblWrapInfo->setText(" ");
    SetFore(f.txt_Duration, Black);
    SetFore(f.txt_Session_Data_Points, Black);
    if (!h.Wrapped) return;
    f.lblWrapInfo->setText("* = " + h.WrapText);
    // A wrapped session gets a trailing "*" in red on duration, point count and both temperatures.
    for (QLineEdit* box : {f.txt_Duration, f.txt_Session_Data_Points, f.txt_Peak_Temp, f.txt_Low_Temp}) {
        box->setText(box->text() + "*");
        SetFore(box, Red);
    }
}

void ShowSensorRow(frmVexaSummary& f, int model, const KPSessionHeader& h, const QString& letters) {
    TOX1Installed = true;
    for (QLineEdit* box : {f.txt_TOX1_Name, f.txt_TOX1_Serial_Num, f.txt_TOX1_Peak, f.txt_TOX1_Min,
                           f.txt_TOX1_Last_Zero_Cal, f.txt_TOX1_Last_Span_Cal, f.txt_TOX1_Peak_Stel, f.txt_TOX1_Twa,
                           f.txt_TOX1_Ave}) {
        box->setVisible(true);
        SetFore(box, Black);
    }
    // The serial box is blanked on grey.
    SetBack(f.txt_TOX1_Serial_Num, LightGrey);
    f.txt_TOX1_Serial_Num->setText(" ");
    f.txt_TOX1_Name->setText(" " + GasNameTOX1);

    const KPSensorTexts texts = KP_KVL_KVR_SensorTexts(model, h);
    // KiroVision letters F, {, o, H or K, or N or } on other models, turn peak, low and average
    // red together.
    const bool alarm = IsKiroVision(model) ? HasAny(letters, "F{oHK") : HasAny(letters, "N}");
    ShowReading(f.txt_TOX1_Peak, texts.Peak, alarm);
    ShowReading(f.txt_TOX1_Min, texts.Min, alarm);
    ShowReading(f.txt_TOX1_Ave, texts.Average, alarm);

    // STEL and TWA are reset to blank grey first, so a sensor without them shows nothing left over
    // from the previous session.
    for (QLineEdit* box : {f.txt_TOX1_Peak_Stel, f.txt_TOX1_Twa}) {
        box->setText(" ");
        box->setToolTip(QString());
        SetBack(box, LightGrey);
    }
    if (texts.Stel) {
        SetBack(f.txt_TOX1_Peak_Stel, White);
        f.txt_TOX1_Peak_Stel->setToolTip(texts.StelName);
        // Letter 'C' reddens the STEL box and 'd' reddens the TWA box.
        ShowReading(f.txt_TOX1_Peak_Stel, *texts.Stel, letters.contains('C'));
    }
    if (texts.Twa) {
        SetBack(f.txt_TOX1_Twa, White);
        ShowReading(f.txt_TOX1_Twa, *texts.Twa, letters.contains('d'));
    }
    ShowCalDate(f.txt_TOX1_Last_Zero_Cal, h.LastZeroCalDate);
    ShowCalDate(f.txt_TOX1_Last_Span_Cal, h.LastSpanCalDate);
    // This runs last, so 'p' overrides the black that ShowReading set on the peak box.
    if (letters.contains('p')) SetFore(f.txt_TOX1_Peak, Red);
}

}  // namespace

// ---- Display --------------------------------------------------------------------------

QString KP_KVL_KVR_SessionGasName(int model, const KPSessionHeader& header) {
    // "CH4" is returned only for an LEL sensor on a KiroVision whose option bit 0 is set.
    if (header.SensorType == LELSensor && IsKiroVision(model) && KVL_KVR_IsCH4Enabled(header.OptionBytes))
        return QStringLiteral("CH4");
    return KP_KVL_KVR_GetSensorGasName(header.SensorType);
}

bool KP_KVL_KVR_HasStelAndTwa(qint32 sensorType) { return HasStelAndTwa(sensorType); }

int KP_KVL_KVR_MethaneDivisor(int model, const ByteGroup<2>& optionBytes) {
    // A KiroVision with bit 0 of OptionBytes[0] set gives 20; a KiroPro always gives 1.
    return IsKiroVision(model) && KVL_KVR_IsCH4Enabled(optionBytes) ? 20 : 1;
}

void KP_KVL_KVR_SetSessionDisplay(int model, KPSessionHeader& header) {
    const bool decimalPoint = GetTox1DecimalPointOption(model, header.OptionBytes);
    header.Display = DR_SB_KP_GetSensorDisplayFormat(model, header.NewGeneration, header.SensorType, decimalPoint);
    // Methane readings are forced to two decimals. With a scale of 1, a raw 250 divided by 20
    // shows as "12.50".
    if (KP_KVL_KVR_MethaneDivisor(model, header.OptionBytes) != 1) {
        header.Display.Decimals = 2;
        header.Display.Resolution = 0.01;
        header.Display.NumberFormat = QStringLiteral("0.00");
    }
}

QString KP_KVL_KVR_ReadingText(qint32 value, const SensorDisplayFormat& display, int divisor) {
    // -999 and below give "N/A" while -998 is formatted; the zero tests stop a division by zero.
    if (value < -998 || display.Scale == 0 || divisor == 0) return QStringLiteral("N/A");
    return " " + Format(value / double(divisor) / display.Scale, display.NumberFormat) + display.UnitText;
}

KPStelReading KP_KVL_KVR_StelReading(int model, const KPSessionHeader& header) {
    // A KiroVision always shows the peak STEL; other models do so only when the firmware value is
    // at least 6920.
    const bool keepsPeak = IsKiroVision(model) || DR_SB_FirmwareThousandths(header.FirmwareText) >= 6920;
    return keepsPeak ? KPStelReading{header.PeakStel, QStringLiteral("Peak STEL")}
                     : KPStelReading{header.StelReading, QStringLiteral("STEL")};
}

KPSensorTexts KP_KVL_KVR_SensorTexts(int model, const KPSessionHeader& header) {
    const int divisor = KP_KVL_KVR_MethaneDivisor(model, header.OptionBytes);
    const SensorDisplayFormat& display = header.Display;
    // The initialiser follows the field order: Peak, Min, Average, Stel, Twa, StelName.
    KPSensorTexts texts{KP_KVL_KVR_ReadingText(header.PeakReading, display, divisor),
                        KP_KVL_KVR_ReadingText(header.MinReading, display, divisor),
                        KP_KVL_KVR_ReadingText(header.AverageReading, display, divisor),
                        std::nullopt, std::nullopt, QString()};
    // O2 and LEL return with Stel and Twa left empty, so ShowSensorRow leaves those boxes blank
    // grey.
    if (!HasStelAndTwa(header.SensorType)) return texts;
    const KPStelReading stel = KP_KVL_KVR_StelReading(model, header);
    // STEL and TWA are passed divisor 1, so they are never divided by the methane divisor.
    texts.Stel = KP_KVL_KVR_ReadingText(stel.Value, display, 1);
    texts.StelName = stel.Name;
    texts.Twa = KP_KVL_KVR_ReadingText(header.TwaReading, display, 1);
    return texts;
}

// ---- Session list and summary ---------------------------------------------------------

QString KP_KVL_KVR_SessionListLine(int model, int sessionNumber, const KPSessionHeader& header) {
    // Session 3 gives " 03  " followed by the start and stop texts.
    const QString line = Format(sessionNumber, " 00  ") + KP_KVL_KVR_DateText(header.StartTime) + "  " +
                         KP_KVL_KVR_DateText(header.StopTime);
    const bool alarms =
        KP_KVL_KVR_GetSessionAlarmSymbols(model, header.SensorType, header.AlarmFlags, header.NewGeneration)
            .contains('z');
    // The "*" appears when the letters contain "z", which happens when any alarm bit produced a
    // letter.
    return alarms ? line + "*" : line;
}

void KP_KVL_KVR_LoadSessionList(int model) {
    // Line i is built from KPSessions[i]; the form is filled with session 1 only when the combo
    // fill returns true.
    if (DR_SB_KP_FillSessionCombo(model, [model](int i) { return KP_KVL_KVR_SessionListLine(model, i, KPSessions[i]); }))
        KP_KVL_KVR_InitSessionSummaryForm(model, KPSessions[1]);
}

void KP_KVL_KVR_ShowDownloadedSessions(int model) {
    KP_KVL_KVR_LoadSessionList(model);
    DR_SB_KP_ShowSummaryWindow();
}

void KP_KVL_KVR_InitSessionSummaryForm(int model, KPSessionHeader& header) {
    frmVexaSummary& form = LoadedForm<frmVexaSummary>();
    // A fill that fails half-way still leaves a display that divides by something.
    header.Display = SensorDisplayFormat{};
    RunSummaryFill(form, [&] {
        // Every sensor row except TOX1 is removed, because the single sensor always uses the TOX1
        // row.
        form.RemoveO2Controls();
        form.RemoveLELControls();
        form.RemoveHCControls();
        form.RemoveTOX2Controls();
        form.RemoveTOX3Controls();
        form.CB[8]->setVisible(false);
        form.txt_User_ID->setText(QStringLiteral(" "));
        form.txt_Location->setText(QStringLiteral(" "));
        // The session is copied here and again at 334; the second copy carries the display format
        // SetSessionDisplay writes into header.
        KPCurrentSession = header;
        SessionPointCount = header.PointCount;
        CurrentInstrumentType = model;
        if (model == KiroProModel)
            LoadInstrumentPicture(form.img_Instrument, QStringLiteral("KiroPro.ico"));
        else if (IsKiroVision(model))
            LoadInstrumentPicture(form.img_Instrument, QStringLiteral("KiroVision.ico"));
        else
            form.img_Instrument->clear();  // no picture of the KiroLtd, and not the last one shown
        // The letters are kept globally for the session being shown.
        KPSessionAlarmSymbols =
            KP_KVL_KVR_GetSessionAlarmSymbols(model, header.SensorType, header.AlarmFlags, header.NewGeneration);
        const bool alarms = KPSessionAlarmSymbols.contains('z');
        // Panel 20 is cleared, and the alarm text and the CB[0] button appear only when the
        // letters contain "z".
        form.UpdateALARMPanel(20, " ");
        form.CB[0]->setVisible(alarms);
        if (alarms) form.UpdateALARMPanel(10, UITexts[942]);

        ShowSessionFields(form, header);
        // This must come before ShowSensorRow, which writes GasNameTOX1 into the name box.
        GasNameTOX1 = KP_KVL_KVR_SessionGasName(model, header);
        // This must come before ShowSensorRow, because KP_KVL_KVR_SensorTexts reads
        // header.Display.
        KP_KVL_KVR_SetSessionDisplay(model, header);
        ShowSensorRow(form, model, header, KPSessionAlarmSymbols);
        KPCurrentSession = header;
        // The alarm summary reads KPSessions[CurrentSessionIndex], not this header.
        if (alarms) KP_KVL_KVR_PrepareAlarmSummary();
    });
}

// ---- Alarm summary ----------------------------------------------------------------------

namespace {

// One alarm-summary line for a letter. name selects the prefix: the O2 gas name, the section's gas
// name, or none.
struct KiroAlarmLine {
    char letter;
    quint32 colour;
    enum Name { O2Name, SectionName, NoName } name;
    int text;            // UI text of the line, ending in "("
    const char* symbol;
    int result;          // UI text the printed summary names the alarm by
};

constexpr int WarningText = 1331;
// -1 is a marker that LineText turns into fixed text and never uses as a UITexts index; its
// printed name comes from result 1075.
constexpr int DangerText = -1;  // " Danger Alarm (", named by UI text 1075

// Each letter appears once, and lines are added in table order. The letter '+' has no entry here,
// so it adds no line.
constexpr KiroAlarmLine SensorLines[] = {
    {'n', Red, KiroAlarmLine::O2Name, 1074, "©", 1074},
    {'A', Red, KiroAlarmLine::O2Name, 1075, "*", 1075},
    {'o', Green, KiroAlarmLine::SectionName, 1074, "©", 1074},
    {'F', Green, KiroAlarmLine::SectionName, 1075, "*", 1075},
    {'{', Green, KiroAlarmLine::SectionName, WarningText, "W", WarningText},
    {'H', Green, KiroAlarmLine::SectionName, 1080, "LFX", 1080},
    {'K', Green, KiroAlarmLine::SectionName, 1081, "ORX", 1081},
    {'p', Blue, KiroAlarmLine::NoName, 1074, "©", 1074},
    {'N', Blue, KiroAlarmLine::NoName, DangerText, "*", 1075},
    {'}', Blue, KiroAlarmLine::NoName, WarningText, "W", WarningText},
    {'C', Blue, KiroAlarmLine::NoName, 1084, "*", 1084},
    {'d', Blue, KiroAlarmLine::NoName, 1085, "*", 1085},
};

// The two marker values get fixed English text; any other value is looked up in UITexts.
QString LineText(int text) {
    if (text == WarningText) return QStringLiteral(" Warning Alarm(");
    if (text == DangerText) return QStringLiteral(" Danger Alarm (");
    return UITexts[text];
}

}  // namespace

KPAlarmSummary KP_KVL_KVR_ShowSessionAlarmSummary(const QString& letters, qint32 sensorType, bool methane,
                                                  bool english) {
    KPAlarmSummary summary;
    const auto add = [&summary](const QString& text, quint32 colour) { summary.lines.push_back({text, colour}); };
    QString name;
    quint32 colour = Blue;
    QString heading;
    // O2 (red) and LEL (green) get their own name and colour; other types keep Blue and use
    // GasNameTOX1 in the English heading.
    if (sensorType == O2Sensor || sensorType == LELSensor) {
        name = sensorType == O2Sensor ? GasNameO2 : (methane ? QStringLiteral("CH4") : UITexts[360]);
        colour = sensorType == O2Sensor ? Red : Green;
        heading = english ? name + " " + UITexts[940] : UITexts[940] + " " + name;
    } else {
        heading = english ? GasNameTOX1 + UITexts[940] : UITexts[940] + " Sensor";
    }
    add(heading, colour);
    add(QString(20, '*'), colour);
    QStringList found;
    for (const KiroAlarmLine& line : SensorLines) {
        if (!letters.contains(QLatin1Char(line.letter))) continue;
        const QString prefix = line.name == KiroAlarmLine::O2Name        ? GasNameO2
                               : line.name == KiroAlarmLine::SectionName ? name
                                                                          : QString();
        add(prefix + LineText(line.text) + QString::fromUtf8(line.symbol) + ")", line.colour);
        // The text without its last character goes into the printed summary's list.
        found << UITexts[line.result].chopped(1);
    }
    // When no letter matched, a single UITexts[1083] line stands for the section, and the printed
    // text uses it too.
    if (found.isEmpty()) add(UITexts[1083], Blue);
    add(QStringLiteral(" "), Blue);
    // Several alarms are joined as "first | second".
    summary.Sensor = found.isEmpty() ? UITexts[1083] : found.join(" | ");

    add(UITexts[1089], Black);
    add(QString(20, '*'), Black);
    QStringList battery;
    // The battery letters 'Z' and 'b' are checked in that order, each adding one black line.
    for (const auto& [letter, text, symbol] : {std::tuple{'Z', 1090, "LB"}, std::tuple{'b', 1092, "DBS"}}) {
        if (!letters.contains(QLatin1Char(letter))) continue;
        add(UITexts[text] + QLatin1String(symbol) + ")", Black);
        battery << UITexts[text].chopped(1);
    }
    if (battery.isEmpty()) add(UITexts[1083], Black);
    summary.Battery = battery.isEmpty() ? UITexts[1083] : battery.join(" | ");
    return summary;
}

void KP_KVL_KVR_PrepareAlarmSummary() {
    // An index outside 1 to SessionCount returns without writing the window.
    if (CurrentSessionIndex < 1 || CurrentSessionIndex > SessionCount) return;
    const KPSessionHeader& h = KPSessions[CurrentSessionIndex];
    const int model = CurrentInstrumentType;
    const KPAlarmSummary summary = KP_KVL_KVR_ShowSessionAlarmSummary(
        KP_KVL_KVR_GetSessionAlarmSymbols(model, h.SensorType, h.AlarmFlags, h.NewGeneration), h.SensorType,
        KP_KVL_KVR_MethaneDivisor(model, h.OptionBytes) != 1, Language.toUpper() == "ENGLISH");
    DRSBAlarmSummary window;
    window.lines = summary.lines;
    DR_SB_WriteAlarmSummaryWindow(window);
}

// ---- Alarm settings ------------------------------------------------------------------------

void KP_KVL_KVR_ReadAlarmSettings(frmVexaAlarms& form) {
    if (CurrentSessionIndex < 1 || CurrentSessionIndex > SessionCount) return;
    const int model = CurrentInstrumentType;
    KPSessionHeader& s = KPSessions[CurrentSessionIndex];
    // The display is recomputed into the stored header, so the alarm levels use the same format as
    // the summary.
    KP_KVL_KVR_SetSessionDisplay(model, s);
    const SensorDisplayFormat& display = s.Display;
    const int divisor = KP_KVL_KVR_MethaneDivisor(model, s.OptionBytes);
    // Unlike KP_KVL_KVR_ReadingText, this gives "N/A" only for a zero scale, with no -998 cut-off
    // and no leading space.
    const auto level = [&display](qint32 value, int by) {
        return display.Scale == 0 ? QStringLiteral("N/A")
                                  : Format(value / double(by) / display.Scale, display.NumberFormat) + display.UnitText;
    };
    form.fra_TOX1Alarms->setVisible(true);
    form.fra_TOX1Alarms->setTitle(Heading(GasNameTOX1, Language.toUpper() == "ENGLISH"));
    form.lbl_TOX1Ceiling->setText(QStringLiteral("Danger"));
    form.lbl_TOX1Twa->setText(UITexts[362]);
    form.lbl_TOX1Warning->setText(QStringLiteral("Warning"));
    form.lbl_TOX1Warning->setVisible(true);
    form.txt_TOX1_Warning->setVisible(true);
    // Danger and warning levels are divided by the methane divisor; the TWA and STEL levels use
    // divisor 1.
    ShowLevel(form.txt_TOX1_Ceiling, s.DangerAlarmLevel, level(s.DangerAlarmLevel, divisor));
    ShowLevel(form.txt_TOX1_Warning, s.WarningAlarmLevel, level(s.WarningAlarmLevel, divisor));
    const bool stelAndTwa = HasStelAndTwa(s.SensorType);
    // O2 and LEL sensors hide the STEL and TWA controls.
    for (QWidget* w : std::initializer_list<QWidget*>{form.lbl_TOX1Stel, form.txt_TOX1_Stel, form.lbl_TOX1Twa,
                                                      form.txt_TOX1_Twa})
        w->setVisible(stelAndTwa);
    if (stelAndTwa) {
        ShowLevel(form.txt_TOX1_Twa, s.TwaAlarmLevel, level(s.TwaAlarmLevel, 1));
        form.lbl_TOX1Stel->setText(QStringLiteral("STEL"));
        ShowLevel(form.txt_TOX1_Stel, s.StelAlarmLevel, level(s.StelAlarmLevel, 1));
    }
    // The TOX1 frame moves up to the O2/LEL frame's top before the other frames are hidden.
    form.fra_TOX1Alarms->move(form.fra_TOX1Alarms->x(), form.fra_O2LELAlarms->y());
    FitBelow(form, form.fra_TOX1Alarms, 100);
    for (QWidget* frame : {form.fra_O2LELAlarms, form.fra_TOX2Alarms, form.fra_TOX3Alarms}) frame->setVisible(false);
}

}  // namespace fenlor
