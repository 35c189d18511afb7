/*
 * Fills the session summary form, the alarm summary window and the alarm settings form from the
 * family's downloaded session headers. Sessions are numbered from 1 in DRSBSessions and
 * CurrentSessionIndex but from 0 in the combo box. DR_SB_KP_FillSessionCombo resets the index to
 * 1, and DR_SB_InitSessionSummaryForm then copies a header into DRSBCurrentSession and fills the
 * form. Readings are stored as integers, -999 for no value and -998 for overrange, and the text
 * helpers turn them into N/A, an overrange mark or a scaled number. The alarm letters from
 * DR_SB_GetSessionAlarmSymbols decide which readings turn red and which lines the alarm summary
 * lists.
 */
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_Summary.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <algorithm>
#include <limits>

#include "core/File_IO.h"
#include "core/Global.h"
#include "core/Settings.h"
#include "core/UITexts.h"
#include "core/Utilities.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_Codec.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_Sensors.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_SummaryParts.h"
#include "link/Instrument_IO_Codec.h"
#include "platform/Dialogs.h"
#include "platform/Format.h"
#include "platform/Forms.h"
#include "platform/RuntimeError.h"
#include "platform/Twips.h"
#include "platform/WidgetColours.h"
#include "views/frmSessionAlarmSummary.h"
#include "views/frmVexaAlarms.h"
#include "views/frmVexaSummary.h"

namespace fenlor {

namespace {

using namespace Bgr;
using namespace summary_parts;

constexpr qint32 NoValue = -999;
// Text helpers treat any value below Overrange, NoValue included, as N/A.
constexpr qint32 Overrange = -998;

// True when any one of the code letters appears in the session's alarm letters; an empty codes
// string gives false.
bool HasAny(const QString& letters, const char* codes) {
    for (const char* c = codes; *c; ++c)
        if (letters.contains(QLatin1Char(*c))) return true;
    return false;
}

// A reading's text, red for an overrange when the sensor marks it so.
void ShowReading(QLineEdit* box, qint32 value, const QString& text, bool redOverrange, bool alarm) {
    box->setText(text);
    // Red for an overrange only when redOverrange is set, or for an alarm on any value above
    // NoValue, which includes the overrange value -998; all other cases are black.
    SetFore(box, (value == Overrange && redOverrange) || (alarm && value > NoValue) ? Red : Black);
}

void ShowCalDate(QLineEdit* box, const PackedTimestamp& stamp) {
    box->setText(DR_SB_DateText(stamp, false));
    // The box shows the date without time, and the tooltip gives the full calibration date.
    box->setToolTip(FormatCalibrationDate(stamp));
}

void ShowBoxes(std::initializer_list<QLineEdit*> boxes) {
    for (QLineEdit* box : boxes) {
        box->setVisible(true);
        SetFore(box, Black);
    }
}

struct ToxRow {
    QLineEdit *name, *serial, *peak, *min, *stel, *twa, *ave, *zero, *span;
    // Refers to the shared GasNameTOX1 or GasNameTOX2, which DR_SB_SetToxDisplays sets before
    // ShowSensorRows builds the rows.
    const QString& gasName;
    DRSBToxTexts texts;
    qint32 peakValue, minValue, stelValue, twaValue, aveValue;
    PackedTimestamp zeroStamp, spanStamp;
    // Alarm letters that turn the peak or min reading red; any one of them is enough.
    const char* peakLetters;
    const char* minLetters;
    // Single letters for the average, STEL and TWA readings.
    char aveLetter, stelLetter, twaLetter;
};

void ShowToxRow(const ToxRow& r, const QString& letters) {
    ShowBoxes({r.name, r.serial, r.peak, r.min, r.stel, r.twa, r.ave, r.zero, r.span});
    r.name->setText(" " + r.gasName);
    r.serial->setText(" ");
    SetBack(r.serial, LightGrey);
    for (QLineEdit* box : {r.peak, r.min, r.twa, r.ave}) box->clear();
    ShowReading(r.peak, r.peakValue, r.texts.Peak, true, HasAny(letters, r.peakLetters));
    ShowReading(r.min, r.minValue, r.texts.Min, true, HasAny(letters, r.minLetters));
    ShowReading(r.ave, r.aveValue, r.texts.Average, true, letters.contains(QLatin1Char(r.aveLetter)));
    // The STEL box shows a reading only when DR_SB_ToxTexts produced one; otherwise it is blanked
    // in grey with no tooltip.
    if (r.texts.Stel) {
        SetBack(r.stel, White);
        r.stel->setToolTip(QStringLiteral("Peak STEL"));
        ShowReading(r.stel, r.stelValue, *r.texts.Stel, true, letters.contains(QLatin1Char(r.stelLetter)));
    } else {
        r.stel->setText(" ");
        r.stel->setToolTip(QString());
        SetBack(r.stel, LightGrey);
    }
    // Without a TWA text, both the text and the background go grey, so the box reads empty.
    if (r.texts.Twa) {
        SetBack(r.twa, White);
        ShowReading(r.twa, r.twaValue, *r.texts.Twa, true, letters.contains(QLatin1Char(r.twaLetter)));
    } else {
        r.twa->setText(" ");
        SetBack(r.twa, LightGrey);
        SetFore(r.twa, LightGrey);
    }
    ShowCalDate(r.zero, r.zeroStamp);
    ShowCalDate(r.span, r.spanStamp);
}

void ShowO2Row(frmVexaSummary& f, const DRSBSessionHeader& h, const QString& letters) {
    ShowBoxes({f.txt_O2_Name, f.txt_O2_Serial_Num, f.txt_O2_Peak, f.txt_O2_Low, f.txt_O2_Last_Zero_Cal, f.txt_O2_Ave});
    for (int index : {3, 5, 9}) f.pnl_Sensor[index]->setVisible(true);
    f.txt_O2_Ave->setText(QString());
    SetFore(f.txt_O2_Ave, LightGrey);
    SetBack(f.txt_O2_Ave, LightGrey);
    f.txt_O2_Name->setText(" " + GasNameO2);
    f.txt_O2_Serial_Num->setText(" ");
    SetBack(f.txt_O2_Serial_Num, LightGrey);
    // Any of these letters reddens both O2 readings; an O2 overrange does not turn red by itself.
    const bool alarm = HasAny(letters, "AnE");
    ShowReading(f.txt_O2_Peak, h.O2Peak, DR_SB_O2Text(h.O2Peak), false, alarm);
    ShowReading(f.txt_O2_Low, h.O2Low, DR_SB_O2Text(h.O2Low), false, alarm);
    ShowCalDate(f.txt_O2_Last_Zero_Cal, h.O2LastZeroCal);
}

void ShowLELRow(frmVexaSummary& f, const DRSBSessionHeader& h, const QString& letters) {
    ShowBoxes({f.txt_LEL_Name, f.txt_LEL_Serial_Num, f.txt_LEL_Peak, f.txt_LEL_PPM_Min, f.txt_LEL_Last_Zero_Cal,
               f.txt_LEL_Last_Span_Cal, f.txt_LEL_Ave, f.txt_LEL_PPM_Max, f.txt_LEL_PPM_Ave});
    // The LEL minimum goes into the PPM min box, made white; the PPM max and average boxes stay
    // blank and grey.
    SetBack(f.txt_LEL_PPM_Min, White);
    for (QLineEdit* blank : {f.txt_LEL_PPM_Max, f.txt_LEL_PPM_Ave}) {
        blank->setText(" ");
        SetBack(blank, LightGrey);
    }
    f.txt_LEL_Ave->setText(QString());
    SetFore(f.txt_LEL_Ave, LightGrey);
    f.txt_LEL_Name->setText(" " + UITexts[360]);
    f.txt_LEL_Serial_Num->setText(" ");
    SetBack(f.txt_LEL_Serial_Num, LightGrey);
    const bool alarm = HasAny(letters, "FoGIMJH{K");
    ShowReading(f.txt_LEL_Peak, h.LELPeak, DR_SB_LELText(h.LELPeak), true, alarm);
    ShowReading(f.txt_LEL_PPM_Min, h.LELMin, DR_SB_LELText(h.LELMin), true, alarm);
    ShowCalDate(f.txt_LEL_Last_Zero_Cal, h.LELLastZeroCal);
    ShowCalDate(f.txt_LEL_Last_Span_Cal, h.LELLastSpanCal);
}

void ShowSessionFields(frmVexaSummary& f, const DRSBSessionHeader& h, const QString& letters) {
    // The start and stop texts go into shared globals as well as onto the form.
    SessionStartedText = DR_SB_DateText(h.StartTime, true);
    SessionCompletedText = DR_SB_DateText(h.StopTime, true);
    f.txt_Started->setText(SessionStartedText);
    f.txt_Completed->setText(SessionCompletedText);
    // The position reads as the index, UITexts[574], then the count.
    const QString position = " " + QString::number(CurrentSessionIndex) + UITexts[574] + QString::number(SessionCount);
    f.fra_Selected_Session->setTitle(UITexts[943] + position);
    const QString serial = FormatSerialNumber(h.SerialNumber);
    f.lbl_Serial_Num_Value->setText(" " + serial);
    SessionCaption = "Serial #:" + serial + " " + UITexts[943] + position;
    f.txt_User_ID->setVisible(false);
    f.txt_Location->setVisible(false);
    f.txt_SW_Version->setText(" " + h.FirmwareText.trimmed());
    // Computed in 64 bits and clamped to the qint32 range: 3,000,000 points at an interval of
    // 1,000 give 3,000,000,000, which is cut to 2,147,483,647; a negative product becomes 0.
    const qint64 seconds = std::clamp<qint64>(qint64(h.PointsReceived) * h.Interval, 0, std::numeric_limits<qint32>::max());
    f.txt_Duration->setText(FormatDurationTranslated(qint32(seconds)));
    f.txt_DL_Interval->setText(FormatMinutes(h.Interval));
    f.txt_Session_Data_Points->setText(Format(h.PointsReceived, " ###0"));
    f.txt_Peak_Temp->setText(FormatTemperatureCF(WordToSignedLimit(h.PeakTemperature)));
    f.txt_Low_Temp->setText(FormatTemperatureCF(WordToSignedLimit(h.LowTemperature)));
    // Either letter reddens both temperatures.
    const quint32 temperature = HasAny(letters, "IQ") ? Red : Black;
    SetFore(f.txt_Peak_Temp, temperature);
    SetFore(f.txt_Low_Temp, temperature);
    f.txt_Comments->setText(PadPrintable(h.Comment, 80));

    f.lblWrapInfo->setText(" ");
    // Colours are reset before the wrap check, so red left by an earlier wrapped session does not
    // carry over to these boxes.
    SetFore(f.txt_Duration, Black);
    SetFore(f.txt_Session_Data_Points, Black);
    if (!h.Wrapped) return;
    f.lblWrapInfo->setText("* = " + h.WrapText);
    // A wrapped session marks these four values with "*" and red, and lblWrapInfo gives the wrap
    // text.
    for (QLineEdit* box : {f.txt_Duration, f.txt_Session_Data_Points, f.txt_Peak_Temp, f.txt_Low_Temp}) {
        box->setText(box->text() + "*");
        SetFore(box, Red);
    }
}

void ShowSensorRows(frmVexaSummary& f, int model, DRSBSessionHeader& h, const QString& letters) {
    const ByteGroup<4>& flags = h.SensorFlags;
    if (DR_SB_IsO2Installed(flags)) {
        // The installed globals are only set to true here; this function never clears them.
        O2Installed = true;
        ShowO2Row(f, h, letters);
    } else {
        f.RemoveO2Controls();
    }
    if (DR_SB_IsLELInstalled(flags)) {
        LELInstalled = true;
        ShowLELRow(f, h, letters);
    } else {
        f.RemoveLELControls();
    }
    f.RemoveHCControls();
    f.RemoveTOX3Controls();
    // Must run before the TOX rows: it sets the gas names the rows refer to and the display
    // formats that DR_SB_ToxTexts reads.
    DR_SB_SetToxDisplays(model, h);
    if (DR_SB_IsTOX1Installed(flags)) {
        TOX1Installed = true;
        ShowToxRow({f.txt_TOX1_Name, f.txt_TOX1_Serial_Num, f.txt_TOX1_Peak, f.txt_TOX1_Min, f.txt_TOX1_Peak_Stel,
                    f.txt_TOX1_Twa, f.txt_TOX1_Ave, f.txt_TOX1_Last_Zero_Cal, f.txt_TOX1_Last_Span_Cal, GasNameTOX1,
                    DR_SB_ToxTexts(model, h, 1), h.TOX1Peak, h.TOX1Min, h.TOX1PeakSTEL, h.TOX1TWA, h.TOX1Average,
                    h.TOX1LastZeroCal, h.TOX1LastSpanCal, "N}pOPQR", "N}", 'N', 'C', 'd'},
                   letters);
    } else {
        f.RemoveTOX1Controls();
    }
    if (DR_SB_IsTOX2Installed(flags)) {
        TOX2Installed = true;
        ShowToxRow({f.txt_TOX2_Name, f.txt_TOX2_Serial_Num, f.txt_TOX2_Peak, f.txt_TOX2_Min, f.txt_TOX2_Peak_Stel,
                    f.txt_TOX2_Twa, f.txt_TOX2_Ave, f.txt_TOX2_Last_Zero_Cal, f.txt_TOX2_Last_Span_Cal, GasNameTOX2,
                    DR_SB_ToxTexts(model, h, 2), h.TOX2Peak, h.TOX2Min, h.TOX2PeakSTEL, h.TOX2TWA, h.TOX2Average,
                    h.TOX2LastZeroCal, h.TOX2LastSpanCal, "S[qTUW", "S[", 'S', 'c', 'e'},
                   letters);
    } else {
        f.RemoveTOX2Controls();
    }
}

}  // namespace

// ---- Texts -------------------------------------------------------------------------

QString DR_SB_O2Text(qint32 value) {
    // Tenths of a percent: 209 shows as 20.9 %.
    if (value < Overrange) return QStringLiteral("N/A");
    if (value == Overrange) return QStringLiteral("R");
    return Format(value / 10.0, " #0.0") + " %";
}

QString DR_SB_LELText(qint32 value) {
    if (value < Overrange) return QStringLiteral("N/A");
    if (value == Overrange) return QStringLiteral("ORX");
    // Tenths shown whole: 450 shows as 45 %, and 1000 or more reaches 100 and shows as "100+ %".
    return value / 10.0 < 100 ? Format(value / 10.0, " #0") + " %" : QStringLiteral("100+ %");
}

QString DR_SB_ToxText(qint32 value, const SensorDisplayFormat& display) {
    // A zero scale gives N/A instead of a division; otherwise the value is divided by the scale,
    // so 25 at scale 1 shows 25 followed by the unit text.
    if (value < Overrange || display.Scale == 0) return QStringLiteral("N/A");
    if (value == Overrange) return QStringLiteral("R");
    return Format(value / double(display.Scale), display.NumberFormat) + display.UnitText;
}

QString DR_SB_DateText(const PackedTimestamp& stamp, bool withTime) {
    const std::optional<QDateTime> date = DR_SB_StampToDate(stamp, withTime);
    return date ? FormatGeneralDate(*date) : QStringLiteral("N/A");
}

void DR_SB_StoreToxDisplays(int model, DRSBSessionHeader& header) {
    // Gas codes come from the model, the firmware text and the sensor flags, and each slot's
    // display format comes from its code.
    header.TOX1GasCode = DR_SB_GetTOX1GasCode(model, header.FirmwareText, header.SensorFlags);
    header.TOX2GasCode = DR_SB_GetTOX2GasCode(model, header.FirmwareText, header.SensorFlags);
    header.TOX1Display = DR_SB_KP_GetSensorDisplayFormat(model, false, header.TOX1GasCode, false);
    header.TOX2Display = DR_SB_KP_GetSensorDisplayFormat(model, false, header.TOX2GasCode, false);
}

void DR_SB_SetToxDisplays(int model, DRSBSessionHeader& header) {
    DR_SB_StoreToxDisplays(model, header);
    // Only installed slots replace the gas name, so an absent slot keeps whatever name it had.
    if (DR_SB_IsTOX1Installed(header.SensorFlags)) GasNameTOX1 = DR_SB_GetTOXGasName(header.TOX1GasCode);
    if (DR_SB_IsTOX2Installed(header.SensorFlags)) GasNameTOX2 = DR_SB_GetTOXGasName(header.TOX2GasCode);
}

bool DR_SB_LogsStel(int model, const QString& firmwareText) {
    // True for Dorrun whatever its firmware; for other models, when DR_SB_FirmwareThousandths
    // gives 3410 or more.
    return model == DorrunModel || DR_SB_FirmwareThousandths(firmwareText) >= 3410;
}

DRSBToxTexts DR_SB_ToxTexts(int model, const DRSBSessionHeader& header, int slot) {
    // Slot 1 picks TOX1; any other slot number picks TOX2.
    const bool first = slot == 1;
    const SensorDisplayFormat& display = first ? header.TOX1Display : header.TOX2Display;
    const auto text = [&display](qint32 value) { return DR_SB_ToxText(value, display); };
    DRSBToxTexts texts{text(first ? header.TOX1Peak : header.TOX2Peak), text(first ? header.TOX1Min : header.TOX2Min),
                       text(first ? header.TOX1Average : header.TOX2Average), std::nullopt, std::nullopt};
    // The STEL text is set only when the model logs STEL, and the TWA text only when TWA alarms
    // are enabled; otherwise each stays empty and the row blanks that box.
    if (DR_SB_LogsStel(model, header.FirmwareText))
        texts.Stel = text(first ? header.TOX1PeakSTEL : header.TOX2PeakSTEL);
    if (DR_SB_IsTWAAlarmsEnabled(header.SensorFlags)) texts.Twa = text(first ? header.TOX1TWA : header.TOX2TWA);
    return texts;
}

// ---- Session list and summary ----------------------------------------------------------

QString DR_SB_SessionListLine(int sessionNumber, const DRSBSessionHeader& header) {
    // The session number is padded by the " 00  " format, then the start and stop follow with
    // their times; a session whose symbols include 'z' gets a leading "*".
    const QString line = Format(sessionNumber, " 00  ") + DR_SB_DateText(header.StartTime, true) + "  " +
                         DR_SB_DateText(header.StopTime, true);
    const bool alarms = DR_SB_GetSessionAlarmSymbols(header.AlarmFlags, header.AlarmFlags2).contains('z');
    return alarms ? "*" + line : line;
}

bool DR_SB_KP_FillSessionCombo(int model, const std::function<QString(int)>& line) {
    // The instrument type is set even when there are no sessions, and in that case the combo is
    // left as it was.
    CurrentInstrumentType = model;
    if (SessionCount < 1) return false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    frmVexaSummary& form = LoadedForm<frmVexaSummary>();
    form.cbo_DL_Sessions->clear();
    // Lines are built for sessions 1..SessionCount, so combo row 0 is session 1.
    for (int i = 1; i <= SessionCount; ++i) form.cbo_DL_Sessions->addItem(line(i));
    SessionListFilled = true;
    CurrentSessionIndex = 1;
    form.cbo_DL_Sessions->setCurrentIndex(0);
    QApplication::restoreOverrideCursor();
    return true;
}

void DR_SB_KP_ShowSummaryWindow() {
    // Opens the form modally only when there are sessions and it is not already showing.
    if (SessionCount >= 1 && !LoadedForm<frmVexaSummary>().isVisible()) ShowModal(LoadedForm<frmVexaSummary>());
}

void DR_SB_LoadSessionList(int model) {
    // The form opens on session 1, matching the index that FillSessionCombo set.
    if (DR_SB_KP_FillSessionCombo(model, [](int i) { return DR_SB_SessionListLine(i, DRSBSessions[i]); }))
        DR_SB_InitSessionSummaryForm(model, DRSBSessions[1]);
}

void DR_SB_ShowDownloadedSessions(int model) {
    DR_SB_LoadSessionList(model);
    DR_SB_KP_ShowSummaryWindow();
}

void DR_SB_InitSessionSummaryForm(int model, DRSBSessionHeader& header) {
    frmVexaSummary& form = LoadedForm<frmVexaSummary>();
    RunSummaryFill(form, [&] {
        LoadInstrumentPicture(form.img_Instrument, model == DorrunModel ? QStringLiteral("Dorrun.ico")
                                                                        : QStringLiteral("Sableon.ico"));
        // Copied here and again after the sensor rows, because DR_SB_SetToxDisplays writes gas
        // codes and display formats into header and the copy must carry them.
        DRSBCurrentSession = header;
        CurrentInstrumentType = model;
        SessionPointCount = header.PointsReceived;
        // Default gas names; ShowSensorRows replaces those of the installed TOX slots.
        GasNameO2 = QStringLiteral("O2");
        GasNameLEL = QStringLiteral("LEL");
        GasNameTOX1 = QStringLiteral("CO");
        GasNameTOX2 = QStringLiteral("H2S");
        DRSBSessionAlarmSymbols = DR_SB_GetSessionAlarmSymbols(header.AlarmFlags, header.AlarmFlags2);

        form.UpdateALARMPanel(20, " ");
        const bool alarms = DRSBSessionAlarmSymbols.contains('z');
        form.CB[0]->setVisible(alarms);
        if (alarms) form.UpdateALARMPanel(10, UITexts[942]);
        form.CB[8]->setText(QStringLiteral("Events..."));
        // The Events button is shown for Dorrun only.
        form.CB[8]->setVisible(model == DorrunModel);

        ShowSessionFields(form, header, DRSBSessionAlarmSymbols);
        ShowSensorRows(form, model, header, DRSBSessionAlarmSymbols);
        DRSBCurrentSession = header;
        // The alarm summary is prepared only when the session's symbols include 'z'.
        if (alarms) DR_SB_PrepareAlarmSummary();
    });
}

// ---- Alarm summary --------------------------------------------------------------------------

namespace {

struct AlarmEntry {
    char letter;
    int text;          // UI text of the line, ending in "("; 0 for the warning line
    const char* symbol;
    bool named = true;        // the section's name leads the line
    bool blankAfter = false;  // a blank line follows it
};

// The warning line has a fixed text; its result name is UI text 1331.
constexpr int WarningLine = 0;
constexpr int TooLittleO2 = 1079;

QString LineText(const AlarmEntry& entry) {
    // The warning line uses its own fixed text; the other lines take their UI text.
    return entry.text == WarningLine ? QStringLiteral(" Warning Alarm(") : UITexts[entry.text];
}
QString ResultName(const AlarmEntry& entry) {
    const QString text = entry.text == WarningLine ? UITexts[1331] : UITexts[entry.text];
    // Unnamed entries drop the surrounding spaces; the last character, the "(" a line text ends
    // in, is cut off; an empty text stays empty.
    const QString shown = entry.named ? text : text.trimmed();
    return shown.isEmpty() ? shown : shown.chopped(1);
}

class SummaryBuilder {
public:
    SummaryBuilder(const QString& letters, bool english) : letters_(letters), english_(english) {}

    // The heading puts the name before the alarm word in English and after it in other languages.
    QString Section(const QString& name, quint32 colour, std::initializer_list<AlarmEntry> entries) {
        Add(english_ ? name + " " + UITexts[940] : UITexts[940] + " " + name, colour);
        return Body(name, colour, entries, true);
    }
    QString FixedSection(const QString& heading, quint32 colour, std::initializer_list<AlarmEntry> entries,
                         bool closingLine) {
        Add(heading, colour);
        return Body(QString(), colour, entries, closingLine);
    }
    std::vector<AlarmSummaryLine> lines;

private:
    void Add(const QString& text, quint32 colour) { lines.push_back({text, colour}); }
    QString Body(const QString& name, quint32 colour, std::initializer_list<AlarmEntry> entries, bool closingLine) {
        // Each section body opens with a row of 20 asterisks.
        Add(QString(20, '*'), colour);
        QStringList found;
        for (const AlarmEntry& entry : entries) {
            if (!letters_.contains(QLatin1Char(entry.letter))) continue;
            // Named entries put the section name in front, so name CO with symbol "*" gives "CO",
            // the line text, then "*)"; unnamed entries use the trimmed line text.
            const QString text = entry.named ? name + LineText(entry) : LineText(entry).trimmed();
            Add(text + QString::fromUtf8(entry.symbol) + ")", colour);
            if (entry.blankAfter) Add(QStringLiteral(" "), colour);
            found << ResultName(entry);
        }
        // With no matching letter, the section gets one UITexts[1083] line, and that text is also
        // its result.
        if (found.isEmpty()) Add(UITexts[1083], colour);
        if (closingLine) Add(QStringLiteral(" "), colour);
        return found.isEmpty() ? UITexts[1083] : found.join(" | ");
    }

    // Held by reference, so the builder must not outlive the letters it was given.
    const QString& letters_;
    bool english_;
};

}  // namespace

DRSBAlarmSummary DR_SB_ShowSessionAlarmSummary(const QString& letters, const DRSBAlarmNames& names,
                                               const ByteGroup<4>& sensorFlags, bool english) {
    SummaryBuilder b(letters, english);
    DRSBAlarmSummary summary;
    // Sections for sensors that are not installed keep " ".
    summary.O2 = summary.LEL = summary.TOX1 = summary.TOX2 = QStringLiteral(" ");
    if (DR_SB_IsO2Installed(sensorFlags))
        summary.O2 = b.Section(names.O2, Red, {{'n', 1074, "©"}, {'A', 1075, "*"}, {'E', 1078, "MX"}});
    if (DR_SB_IsLELInstalled(sensorFlags))
        summary.LEL = b.Section(UITexts[360], Green,
                                {{'o', 1074, "©"}, {'F', 1075, "*"}, {'{', WarningLine, "W"}, {'G', 1076, "D"},
                                 {'I', 1077, "T"}, {'M', TooLittleO2, "O2LX", false}, {'J', 1078, "MX"},
                                 {'H', 1080, "LFX"}, {'K', 1081, "ORX"}});
    if (DR_SB_IsTOX1Installed(sensorFlags))
        summary.TOX1 = b.Section(names.TOX1, Blue,
                                 {{'p', 1074, "©"}, {'N', 1075, "*"}, {'}', WarningLine, "W"}, {'C', 1084, "*"},
                                  {'d', 1085, "*"}, {'O', 1076, "D"}, {'P', 1086, "R"}, {'Q', 1077, "T"},
                                  {'R', 1078, "MX"}});
    if (DR_SB_IsTOX2Installed(sensorFlags))
        summary.TOX2 = b.Section(names.TOX2, Magenta,
                                 {{'q', 1074, "©"}, {'S', 1075, "*"}, {'[', WarningLine, "W"}, {'c', 1084, "*"},
                                  {'e', 1085, "*"}, {'T', 1076, "D"}, {'U', 1086, "R"}, {'W', 1078, "MX"}});
    // Pump and battery use fixed headings: the pump line is followed by a blank line, and the
    // battery section has no closing blank line.
    summary.Pump = b.FixedSection(UITexts[1087], Grey, {{'Y', 1088, "PLF", false, true}}, true);
    summary.Battery = b.FixedSection(UITexts[1089], Black,
                                     {{'Z', 1090, "LB", false}, {'a', 1091, "DB", false}, {'b', 1092, "DBS", false}},
                                     false);
    // All sections share one line list, in the order O2, LEL, TOX1, TOX2, pump, battery.
    summary.lines = std::move(b.lines);
    return summary;
}

void DR_SB_WriteAlarmSummaryWindow(const DRSBAlarmSummary& summary) {
    frmSessionAlarmSummary& window = LoadedForm<frmSessionAlarmSummary>();
    window.rtb_Session_Alarms->clear();
    for (const AlarmSummaryLine& line : summary.lines) window.DisplayData(line.text, line.colour);
}

void DR_SB_PrepareAlarmSummary() {
    // Does nothing when the current index lies outside 1..SessionCount.
    if (CurrentSessionIndex < 1 || CurrentSessionIndex > SessionCount) return;
    const DRSBSessionHeader& header = DRSBSessions[CurrentSessionIndex];
    DR_SB_WriteAlarmSummaryWindow(DR_SB_ShowSessionAlarmSummary(
        DR_SB_GetSessionAlarmSymbols(header.AlarmFlags, header.AlarmFlags2), {GasNameO2, GasNameTOX1, GasNameTOX2},
        header.SensorFlags, Language.toUpper() == "ENGLISH"));
}

// ---- Alarm settings ---------------------------------------------------------------------------

namespace {

void ShowNotAvailable(QLineEdit* box) {
    box->setText(QStringLiteral(" N/A"));
    SetFore(box, Green);
}

struct ToxFrame {
    QGroupBox* frame;
    QLabel *ceilingLabel, *warningLabel, *stelLabel, *twaLabel;
    QLineEdit *ceiling, *warning, *stel, *twa;
};

void FillToxFrame(frmVexaAlarms& form, const ToxFrame& f, bool installed, const QString& gasName,
                  const SensorDisplayFormat& display, std::array<qint32, 4> levels, bool showStel, bool english) {
    f.frame->setVisible(false);
    // Reset first: ceiling, STEL and TWA show N/A in green, STEL is hidden, and the frame stays
    // hidden for a slot that is not installed; the warning box is not reset here.
    for (QLineEdit* box : {f.ceiling, f.stel, f.twa}) ShowNotAvailable(box);
    f.stelLabel->setVisible(false);
    f.stel->setVisible(false);
    if (!installed) return;
    const auto text = [&display](qint32 level) {
        // Same scaling as DR_SB_ToxText, but without the overrange and no-value cases.
        return display.Scale == 0 ? QStringLiteral("N/A")
                                  : Format(level / double(display.Scale), display.NumberFormat) + display.UnitText;
    };
    const auto [danger, warning, stel, twa] = levels;
    f.frame->setVisible(true);
    f.frame->setTitle(Heading(gasName, english));
    f.ceilingLabel->setText(QStringLiteral("Danger"));
    f.twaLabel->setText(UITexts[362]);
    ShowLevel(f.ceiling, danger, text(danger));
    // A zero warning level hides both the warning box and its label.
    f.warning->setVisible(warning != 0);
    f.warningLabel->setVisible(warning != 0);
    if (warning != 0) {
        f.warningLabel->setText(QStringLiteral("Warning"));
        ShowLevel(f.warning, warning, text(warning));
    }
    if (showStel) {
        f.stelLabel->setText(QStringLiteral("STEL"));
        f.stelLabel->setVisible(true);
        f.stel->setVisible(true);
        ShowLevel(f.stel, stel, text(stel));
    }
    ShowLevel(f.twa, twa, text(twa));
    FitBelow(form, f.frame);
}

}  // namespace

void DR_SB_ReadAlarmSettings(frmVexaAlarms& form, int model) {
    if (CurrentSessionIndex < 1 || CurrentSessionIndex > SessionCount) return;
    DRSBSessionHeader& s = DRSBSessions[CurrentSessionIndex];
    const bool english = Language.toUpper() == "ENGLISH";
    const ByteGroup<4>& flags = s.SensorFlags;

    // O2: danger is the low level, warning the high one.
    QString o2Caption;
    // All O2 widgets are hidden first and shown again only when O2 is installed.
    for (QWidget* w : std::initializer_list<QWidget*>{form.lbl_O2Low, form.lbl_O2High, form.txt_O2_Low, form.txt_O2_High})
        w->setVisible(false);
    if (DR_SB_IsO2Installed(flags)) {
        o2Caption = " " + GasNameO2 + " " + UITexts[940];
        form.fra_O2LELAlarms->setTitle(o2Caption);
        form.lbl_O2Low->setText(GasNameO2 + " Danger");
        form.lbl_O2High->setText(GasNameO2 + " Warning");
        for (QWidget* w : std::initializer_list<QWidget*>{form.lbl_O2Low, form.lbl_O2High, form.txt_O2_Low, form.txt_O2_High})
            w->setVisible(true);
        // O2 levels are in tenths: 195 shows as 19.5%.
        ShowLevel(form.txt_O2_Low, s.O2LowAlarm, Format(s.O2LowAlarm / 10.0, " #0.0") + "%");
        ShowLevel(form.txt_O2_High, s.O2HighAlarm, Format(s.O2HighAlarm / 10.0, " #0.0") + "%");
    } else {
        ShowNotAvailable(form.txt_O2_Low);
        ShowNotAvailable(form.txt_O2_High);
    }

    form.lbl_LELCeiling->setVisible(false);
    form.txt_LEL_Ceiling->setVisible(false);
    if (DR_SB_IsLELInstalled(flags)) {
        const QString lel = UITexts[360];
        form.lbl_LELCeiling->setText(" " + lel + " Danger");
        form.lbl_LELCeiling->setVisible(true);
        form.txt_LEL_Ceiling->setVisible(true);
        // With O2 installed, the title joins the O2 caption and LEL; English puts the alarm word
        // last, and other languages put it first.
        if (english)
            form.fra_O2LELAlarms->setTitle(o2Caption.isEmpty() ? " " + lel + UITexts[940] : o2Caption + "/" + lel + UITexts[940]);
        else
            form.fra_O2LELAlarms->setTitle(o2Caption.isEmpty() ? " " + UITexts[940] + " " + lel
                                                               : " " + UITexts[940] + " " + GasNameO2 + "/" + lel);
        // LEL levels are in tenths, shown whole: 100 shows as 10%.
        ShowLevel(form.txt_LEL_Ceiling, s.LELDangerAlarm, Format(s.LELDangerAlarm / 10.0, " #0") + "%");
        // The LEL warning uses the HC ceiling box and its label.
        form.lbl_HC_Ceiling->setText(QStringLiteral("LEL Warning"));
        form.lbl_HC_Ceiling->setVisible(true);
        form.txt_HC_Ceiling->setVisible(true);
        ShowLevel(form.txt_HC_Ceiling, s.LELWarningAlarm, Format(s.LELWarningAlarm / 10.0, " #0") + "%");
    } else {
        ShowNotAvailable(form.txt_LEL_Ceiling);
        form.lbl_HC_Ceiling->setVisible(false);
        form.txt_HC_Ceiling->setVisible(false);
    }
    const bool topFrame = DR_SB_IsO2Installed(flags) || DR_SB_IsLELInstalled(flags);
    form.fra_O2LELAlarms->setVisible(topFrame);
    if (topFrame) FitBelow(form, form.fra_O2LELAlarms);

    // Refreshes the gas names and display formats from this session before the TOX frames read
    // them.
    DR_SB_SetToxDisplays(model, s);
    // One STEL decision serves both TOX frames.
    const bool stel = DR_SB_LogsStel(model, s.FirmwareText);
    FillToxFrame(form,
                 {form.fra_TOX1Alarms, form.lbl_TOX1Ceiling, form.lbl_TOX1Warning, form.lbl_TOX1Stel, form.lbl_TOX1Twa,
                  form.txt_TOX1_Ceiling, form.txt_TOX1_Warning, form.txt_TOX1_Stel, form.txt_TOX1_Twa},
                 DR_SB_IsTOX1Installed(flags), GasNameTOX1, s.TOX1Display,
                 {s.TOX1DangerAlarm, s.TOX1WarningAlarm, s.TOX1STELAlarm, s.TOX1TWAAlarm}, stel, english);
    FillToxFrame(form,
                 {form.fra_TOX2Alarms, form.lbl_TOX2Ceiling, form.lbl_TOX2Warning, form.lbl_TOX2Stel, form.lbl_TOX2Twa,
                  form.txt_TOX2_Ceiling, form.txt_TOX2_Warning, form.txt_TOX2_Stel, form.txt_TOX2_Twa},
                 DR_SB_IsTOX2Installed(flags), GasNameTOX2, s.TOX2Display,
                 {s.TOX2DangerAlarm, s.TOX2WarningAlarm, s.TOX2STELAlarm, s.TOX2TWAAlarm}, stel, english);
    // The TOX3 frame is hidden and its boxes set to N/A for every session.
    form.fra_TOX3Alarms->setVisible(false);
    for (QLineEdit* box : {form.txt_TOX3_Ceiling, form.txt_TOX3_Stel, form.txt_TOX3_Twa}) ShowNotAvailable(box);
}

}  // namespace fenlor
