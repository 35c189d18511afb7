/*
 * Fills the Vexa 5 session summary window from one session header and keeps the shared session
 * globals in step. V5_InitSessionSummaryForm first sets the current session, the dual-sensor slot,
 * the firmware and the alarm letters in globals. The Show helpers then read V5SessionTOX3Slot,
 * V5SessionAlarmSymbols and the gas names set there, fill the identity and times, and fill one row
 * per installed sensor. The alarm letters decide which boxes turn red. V5_ShowDownloadedSessions
 * fills the session combo and opens the window on session 1.
 */
#include "families/vexa5/Vexa5_Summary.h"

#include "core/File_IO.h"
#include "core/Global.h"
#include "core/UITexts.h"
#include "core/Utilities.h"
#include "families/vexa5/Vexa5.h"
#include "families/vexa5/Vexa5_AlarmSymbols.h"
#include "families/vexa5/Vexa5_Link.h"
#include "families/vexa5/Vexa5_Scaling.h"
#include "link/Instrument_IO_Codec.h"
#include "platform/AnsiText.h"
#include "platform/Dialogs.h"
#include "platform/Format.h"
#include "platform/Forms.h"
#include "platform/WaitCursor.h"
#include "platform/WidgetColours.h"
#include "views/SessionViews.h"
#include "views/frmVexaSummary.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <limits>

namespace fenlor {

namespace {

using namespace Bgr;

// This is the year pivot given to TimestampToDate for calibration dates.
constexpr int YearPivot = 90;

// A stored name: its characters up to the first NUL, at most `length`.
QString NameText(const QByteArray& stored, int length) {
    return DecodeSensorNameUpToNul(FromAnsi(stored)).left(length);
}

// This is true when any character of `codes` occurs in `letters`. An empty `codes` gives false.
bool HasAny(const QString& letters, const char* codes) {
    for (const char* c = codes; *c; ++c)
        if (letters.contains(QLatin1Char(*c))) return true;
    return false;
}

void SetFore(QLineEdit* box, quint32 bgr) { SetForeColour(box, QPalette::Text, bgr); }
// This only ever turns a box red. ShowBoxes resets boxes to black beforehand, so a box left red by
// the previous session does not stay red.
void RedWhen(QLineEdit* box, bool alarm) {
    if (alarm) SetFore(box, Red);
}

void ShowCalDate(QLineEdit* box, const PackedTimestamp& stamp) {
    box->setText(V5_SessionCalDateText(stamp));
    box->setToolTip(FormatCalibrationDate(stamp));
}

void ShowBoxes(std::initializer_list<QLineEdit*> boxes) {
    for (QLineEdit* box : boxes) {
        box->setVisible(true);
        SetFore(box, Black);
    }
}

void ShowIdentity(frmVexaSummary& f, const V5SessionHeader& h, int index) {
    f.txt_SW_Version->setText(" " + V5_FormatVersion(V5_DecodeFirmwareVersion(quint32(h.FirmwareWord))));
    SessionStartedText = V5_DateText(h.StartStamp, V5RefDate);
    SessionCompletedText = V5_DateText(h.EndStamp, V5RefDate);
    f.txt_Started->setText(SessionStartedText);
    f.txt_Completed->setText(SessionCompletedText);
    // For example, session 2 of 5 gives "2", UITexts[574], then "5".
    const QString position = QString::number(index) + UITexts[574] + QString::number(SessionCount);
    f.fra_Selected_Session->setTitle(" " + UITexts[943] + " " + position);
    SessionCaption = UITexts[944] + " " + QString::number(h.SerialNumber) + " " + UITexts[943] + " " + position;
    f.lbl_Serial_Num_Value->setText(" " + QString::number(h.SerialNumber));
    f.txt_User_ID->setText(" " + V5_StoredText(h.User).left(14));
    f.txt_Location->setText(" " + V5_StoredText(h.Location).left(14));
    f.txt_User_ID->setVisible(true);
    f.txt_Location->setVisible(true);
}

void ShowTimes(frmVexaSummary& f, const V5SessionHeader& h, const QString& letters) {
    // The product is taken in 64 bits and capped at the qint32 maximum before formatting, so a
    // large interval times the point count cannot wrap.
    const qint64 seconds = qint64(h.PointCount) * h.Interval;
    f.txt_Duration->setText(
        FormatDurationTranslated(qint32(std::min<qint64>(seconds, std::numeric_limits<qint32>::max()))));
    f.txt_DL_Interval->setText(FormatMinutes(h.Interval));
    f.txt_Session_Data_Points->setText(Format(h.PointCount, " ###0"));
    f.txt_Peak_Temp->setText(V5_TemperatureText(h.PeakTemperature));
    f.txt_Low_Temp->setText(V5_TemperatureText(h.LowTemperature));
    const bool temperatureAlarm = HasAny(letters, "DIQVj");
    // Both boxes are set explicitly, black as well as red, because ShowBoxes does not cover them.
    for (QLineEdit* box : {f.txt_Peak_Temp, f.txt_Low_Temp}) SetFore(box, temperatureAlarm ? Red : Black);
    f.txt_Comments->setText(PadPrintable(h.Comment, 80));
    f.lblWrapInfo->setText(" ");
}

void ShowO2Row(frmVexaSummary& f, const V5SessionHeader& h, const QString& letters) {
    ShowBoxes({f.txt_O2_Name, f.txt_O2_Serial_Num, f.txt_O2_Peak, f.txt_O2_Low, f.txt_O2_Ave, f.txt_O2_Last_Zero_Cal});
    for (int index : {3, 5, 9}) f.pnl_Sensor[index]->setVisible(true);
    f.txt_O2_Name->setText(" " + GasNameO2);
    f.txt_O2_Serial_Num->setText(" " + V5_SerialText(h.O2Serial));
    const auto percent = [&](qint32 raw) {
        const QString text = V5_ReadingText(h, V5Gas::O2, raw);
        return V5_HasReading(V5Gas::O2, raw) ? " " + text + " %" : text;
    };
    f.txt_O2_Peak->setText(percent(h.O2Peak));
    // A low that is not below the peak was never logged.
    f.txt_O2_Low->setText(h.O2Low < h.O2Peak ? percent(h.O2Low) : QStringLiteral("N/A"));
    // The average box is shown in light grey text.
    SetFore(f.txt_O2_Ave, LightGrey);
    ShowCalDate(f.txt_O2_Last_Zero_Cal, h.O2ZeroCal);
    const bool alarm = HasAny(letters, "AnBDE");
    RedWhen(f.txt_O2_Peak, alarm);
    RedWhen(f.txt_O2_Low, alarm);
}

void ShowLELRow(frmVexaSummary& f, const V5SessionHeader& h, const QString& letters) {
    ShowBoxes({f.txt_LEL_Name, f.txt_LEL_Serial_Num, f.txt_LEL_Peak, f.txt_LEL_Ave, f.txt_LEL_Last_Zero_Cal,
               f.txt_LEL_Last_Span_Cal});
    // These boxes are made visible but are not filled here.
    for (QLineEdit* box : {f.txt_LEL_PPM_Min, f.txt_LEL_PPM_Max, f.txt_LEL_PPM_Ave}) box->setVisible(true);
    f.txt_LEL_Name->setText(" " + (V5_ReadsMethane(h) ? QStringLiteral("CH4") : UIText(360)));
    f.txt_LEL_Serial_Num->setText(" " + V5_SerialText(h.LELSerial));
    f.txt_LEL_Peak->setText(V5_LELPeakText(h));
    SetFore(f.txt_LEL_Ave, LightGrey);
    ShowCalDate(f.txt_LEL_Last_Zero_Cal, h.LELZeroCal);
    ShowCalDate(f.txt_LEL_Last_Span_Cal, h.LELSpanCal);
    // The box turns red only when there is a reading, so an "N/A" peak stays black even if a
    // letter matches.
    RedWhen(f.txt_LEL_Peak, V5_HasReading(V5Gas::LEL, h.LELPeak) && HasAny(letters, "FoGIMJHKL"));
}

// Bundles the boxes and values of one TOX channel so that one ShowToxRow call handles each of the
// three channels. `ceiling`, `stelCode` and `twaCode` are the alarm letters that turn the peak,
// STEL and TWA boxes red.
struct ToxRow {
    QLineEdit *name, *serial, *peak, *min, *stel, *twa, *ave, *zero, *span;
    V5Gas gas;
    QString gasName, serialShown;
    qint32 peakValue, stelValue, twaValue, aveValue;
    PackedTimestamp zeroStamp, spanStamp;
    char ceiling, stelCode, twaCode;
    const char* peakCodes;  // needs-cal, downscale, overrange, temperature, missing sensor
};

void ShowToxRow(const V5SessionHeader& h, const ToxRow& r, const QString& letters) {
    // The TOX3 minimum box has no place in the window's layout: it stays hidden.
    ShowBoxes({r.name, r.serial, r.peak, r.stel, r.twa, r.ave, r.zero, r.span});
    if (r.gas != V5Gas::TOX3) ShowBoxes({r.min});
    // The minimum box is emptied and its background greyed for every channel, the hidden TOX3 box
    // included.
    r.min->setText(QString());
    SetForeColour(r.min, QPalette::Base, LightGrey);
    r.name->setText(" " + r.gasName);
    r.serial->setText(r.serialShown);
    const auto ppm = [&](qint32 raw) {
        const QString text = V5_ReadingText(h, r.gas, raw);
        return V5_HasReading(r.gas, raw) ? " " + text + " ppm" : text;
    };
    r.peak->setText(ppm(r.peakValue));
    r.stel->setText(ppm(r.stelValue));
    r.stel->setToolTip(QStringLiteral("Peak STEL"));
    r.twa->setText(ppm(r.twaValue));
    r.ave->setText(ppm(r.aveValue));
    ShowCalDate(r.zero, r.zeroStamp);
    ShowCalDate(r.span, r.spanStamp);
    // The peak turns red on the channel's ceiling letter or on any of its peak codes.
    RedWhen(r.peak, letters.contains(QLatin1Char(r.ceiling)) || HasAny(letters, r.peakCodes));
    RedWhen(r.stel, letters.contains(QLatin1Char(r.stelCode)));
    RedWhen(r.twa, letters.contains(QLatin1Char(r.twaCode)));
}

void ShowSensorRows(frmVexaSummary& f, const V5SessionHeader& h, const QString& letters) {
    const V5FlagArray& flags = h.SensorFlags;
    O2Installed = V5_IsO2Installed(flags);
    LELInstalled = V5_IsLELInstalled(flags);
    TOX1Installed = V5_IsTOX1Installed(flags);
    TOX2Installed = V5_IsTOX2Installed(flags);
    // TOX3 is judged by the dual slot set in V5_InitSessionSummaryForm, not by the sensor flags.
    TOX3Installed = V5SessionTOX3Slot != 0;
    HCInstalled = false;
    f.RemoveHCControls();
    // A missing sensor has its controls removed rather than hidden.
    O2Installed ? ShowO2Row(f, h, letters) : f.RemoveO2Controls();
    LELInstalled ? ShowLELRow(f, h, letters) : f.RemoveLELControls();
    // The TOX2 serial keeps its "X" on screen; the TOX1 serial shows it blanked.
    const QString tox2Serial = V5_SerialText(h.TOX2Serial);
    if (TOX1Installed)
        ShowToxRow(h,
                   {f.txt_TOX1_Name, f.txt_TOX1_Serial_Num, f.txt_TOX1_Peak, f.txt_TOX1_Min, f.txt_TOX1_Peak_Stel,
                    f.txt_TOX1_Twa, f.txt_TOX1_Ave, f.txt_TOX1_Last_Zero_Cal, f.txt_TOX1_Last_Span_Cal, V5Gas::TOX1,
                    GasNameTOX1, " " + V5_BlankTrailingX(V5_SerialText(h.TOX1Serial)), h.TOX1Peak, h.TOX1PeakSTEL,
                    h.TOX1TWA, h.TOX1Average, h.TOX1ZeroCal, h.TOX1SpanCal, 'N', 'C', 'd', "pOPQR"},
                   letters);
    else
        f.RemoveTOX1Controls();
    if (TOX2Installed)
        ShowToxRow(h,
                   {f.txt_TOX2_Name, f.txt_TOX2_Serial_Num, f.txt_TOX2_Peak, f.txt_TOX2_Min, f.txt_TOX2_Peak_Stel,
                    f.txt_TOX2_Twa, f.txt_TOX2_Ave, f.txt_TOX2_Last_Zero_Cal, f.txt_TOX2_Last_Span_Cal, V5Gas::TOX2,
                    GasNameTOX2, " " + tox2Serial, h.TOX2Peak, h.TOX2PeakSTEL, h.TOX2TWA, h.TOX2Average,
                    h.TOX2ZeroCal, h.TOX2SpanCal, 'S', 'c', 'e', "qTUVW"},
                   letters);
    else
        f.RemoveTOX2Controls();
    if (TOX3Installed)
        ShowToxRow(h,
                   {f.txt_TOX3_Name, f.txt_TOX3_Serial_Num, f.txt_TOX3_Peak, f.txt_TOX3_Min, f.txt_TOX3_Peak_Stel,
                    f.txt_TOX3_Twa, f.txt_TOX3_Ave, f.txt_TOX3_Last_Zero_Cal, f.txt_TOX3_Last_Span_Cal, V5Gas::TOX3,
                    GasNameTOX3, " " + V5_SerialText(V5SessionTOX3Slot == 1 ? h.TOX1Serial : h.TOX2Serial), h.TOX3Peak,
                    h.TOX3PeakSTEL, h.TOX3TWA, h.TOX3Average, h.TOX3ZeroCal, h.TOX3SpanCal, 'g', 'l', 'm', "rhijk"},
                   letters);
    else
        f.RemoveTOX3Controls();
    // The swap is done when the dual sensor sits in slot 1.
    f.SwapTOX2AndTOX3FormPosition(V5SessionTOX3Slot == 1);
}

void ShowAlarmState(frmVexaSummary& f, const V5SessionHeader& h) {
    // The panel and CB[0] are reset first, so a session without 'z' clears what a previous session
    // showed.
    f.UpdateALARMPanel(20, " ");
    f.CB[0]->setVisible(false);
    if (V5SessionAlarmSymbols.contains(QLatin1Char('z'))) {
        f.UpdateALARMPanel(10, UIText(942));
        f.CB[0]->setVisible(true);
    }
    f.CB[8]->setVisible(
        V5_IsPeakResetInfoAvailable(h.SensorFlags, V5_DecodeFirmwareVersion(quint32(h.FirmwareWord))));
}

// Byte 3 of the end stamp is 80h once newer recordings overwrote the session.
void SayWhenOverwritten(const V5SessionHeader& h) {
    if (h.EndStamp[3] != 0x80) return;
    if (AutoDownloadMode) return;
    MsgBox(UIText(950), Mb::OKOnly | Mb::Information, UIText(951));
}

}  // namespace

QString V5_StoredText(const QByteArray& stored) {
    const qsizetype nul = stored.indexOf('\0');
    // The text is cut at the first NUL, or taken whole when there is none.
    return FromAnsi(nul < 0 ? stored : stored.left(nul));
}

QString V5_SerialText(const QByteArray& stored) { return NameText(stored, 6); }

QString V5_BlankTrailingX(const QString& text) {
    if (!text.endsWith(QLatin1Char('X'))) return text;
    // The "X" becomes a blank, keeping the length, so "12345X" gives "12345 ".
    return text.chopped(1) + ' ';
}

QString V5_SessionCalDateText(const PackedTimestamp& stamp) {
    const auto moment = TimestampToDate(stamp, false, YearPivot, V5RefDate);
    return moment ? FormatGeneralDate(*moment) : QStringLiteral("N/A");
}

QString V5_LELPeakText(const V5SessionHeader& h) {
    // The checks run in this order: no reading, methane, full scale, then rounded. For example,
    // 999 gives " 100 %", and 1000 gives "100+%*".
    if (!V5_HasReading(V5Gas::LEL, h.LELPeak)) return QStringLiteral("N/A");
    if (V5_ReadsMethane(h)) return " " + V5_ReadingText(h, V5Gas::LEL, h.LELPeak) + " %";
    if (V5_IsLELFullScale(h.LELPeak)) return QStringLiteral("100+%*");
    return " " + V5_RoundedLELPercent(h.LELPeak) + " %";
}

QString V5_TemperatureText(qint32 fahrenheit) {
    // This uses the same -998 floor as a gas reading.
    return fahrenheit < -998 ? QStringLiteral("N/A") : FormatTemperatureCF(fahrenheit);
}

void V5_SetGasNames(const V5SessionHeader& h) {
    GasNameO2 = V5_GasName(h, V5Gas::O2);
    GasNameLEL = V5_GasName(h, V5Gas::LEL);
    GasNameTOX1 = V5_GasName(h, V5Gas::TOX1);
    GasNameTOX2 = V5_GasName(h, V5Gas::TOX2);
    // Without a dual sensor, GasNameTOX3 is left as it was.
    if (V5_DualToxSlot(h) != 0) GasNameTOX3 = V5_GasName(h, V5Gas::TOX3);
}

void V5_StoreSessionComment(const QString& comment) {
    // An index outside 1..SessionCount is ignored. Otherwise the stored session and the current
    // copy both receive the comment, so the two agree.
    if (CurrentSessionIndex < 1 || CurrentSessionIndex > SessionCount) return;
    V5Sessions[CurrentSessionIndex].Comment = comment;
    V5CurrentSession.Comment = comment;
}

void V5_LoadSessionList() {
    WaitCursor wait;
    frmVexaSummary& form = LoadedForm<frmVexaSummary>();
    form.cbo_DL_Sessions->clear();
    // Combo entry i - 1 is session i.
    for (int i = 1; i <= SessionCount; ++i)
        form.cbo_DL_Sessions->addItem(V5_SessionListLine(i, V5Sessions[i], V5RefDate));
    SessionListFilled = true;
    form.cbo_DL_Sessions->setCurrentIndex(0);
}

void V5_InitSessionSummaryForm(const V5SessionHeader& header, int index) {
    frmVexaSummary& form = LoadedForm<frmVexaSummary>();
    // These globals must be set before the Show calls below, which read V5SessionTOX3Slot,
    // V5SessionAlarmSymbols and the gas names.
    V5CurrentSession = header;
    SessionPointCount = header.PointCount;
    CurrentInstrumentType = V5ModelCode;
    V5SessionTOX3Slot = V5_DualToxSlot(header);
    const std::optional<int> firmware = V5_DecodeFirmwareVersion(quint32(header.FirmwareWord));
    // For example, a decoded 215 becomes 2.15. An undecodable word becomes 0.
    FirmwareVersion = float(firmware.value_or(0)) / 100.0f;
    V5SessionAlarmSymbols = V5_GetSessionAlarmSymbols(header, V5DataloggerRecords);
    LoadInstrumentPicture(form.img_Instrument, QStringLiteral("Vexa5.ico"));
    V5_SetGasNames(header);
    ShowAlarmState(form, header);
    ShowIdentity(form, header, index);
    ShowTimes(form, header, V5SessionAlarmSymbols);
    ShowSensorRows(form, header, V5SessionAlarmSymbols);
    form.update();
    // The overwrite notice comes only after the window has been filled and updated.
    SayWhenOverwritten(header);
}

void V5_ShowDownloadedSessions() {
    // With no sessions, neither the combo nor the window is touched.
    if (SessionCount < 1) return;
    V5_LoadSessionList();
    CurrentSessionIndex = 1;
    V5_InitSessionSummaryForm(V5Sessions[1], 1);
    frmVexaSummary& form = LoadedForm<frmVexaSummary>();
    form.UpdateCaption(frmVexaSummary::ModelName());
    // The window is opened modally only when it is not already showing.
    if (!form.isVisible()) ShowModal(form);
}

}  // namespace fenlor
