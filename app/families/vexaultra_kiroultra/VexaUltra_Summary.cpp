/*
 * Fills the Vexa Ultra session summary window and supplies the cell helpers the printed report
 * also uses. VU_ShowDownloadedSessions loads the session combo from VUSessionList and selects the
 * first entry. It then calls VU_InitSessionSummaryForm, which stores the session and its counted
 * points in globals and fills the identity, times and one row per fitted sensor, removing the rows
 * of absent sensors. VU_ReadingCell and its LEL and TWA variants turn a raw reading into text and
 * an alarm flag: "N/A" below -998, otherwise the scaled value, with "*" and red text past its
 * level.
 */
#include "families/vexaultra_kiroultra/VexaUltra_Summary.h"

#include "core/File_IO.h"
#include "core/Global.h"
#include "core/UITexts.h"
#include "core/Utilities.h"
#include "families/vexaultra_kiroultra/VexaUltra.h"
#include "families/vexaultra_kiroultra/VexaUltra_Link.h"
#include "families/vexaultra_kiroultra/VexaUltra_Sessions.h"
#include "link/Instrument_IO_Codec.h"
#include "platform/AnsiText.h"
#include "platform/Dialogs.h"
#include "platform/Format.h"
#include "platform/Forms.h"
#include "platform/WaitCursor.h"
#include "platform/WidgetColours.h"
#include "views/SessionViews.h"
#include "views/frmVexaSummary.h"

#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <limits>

namespace fenlor {

namespace {

using namespace Bgr;

constexpr qint32 NoReadingBelow = -998;

bool HasReading(qint32 reading) { return reading >= NoReadingBelow; }

// Alarms only when strictly past the level. With level 200 Above, a reading of 200 gives no mark
// and 201 does; with level 195 Below, 190 marks. A level of 0 never marks.
bool InAlarm(qint32 reading, qint32 level, VUAlarmSide side) {
    if (level == 0 || !HasReading(reading)) return false;
    if (side == VUAlarmSide::Above) return level < reading;
    return side == VUAlarmSide::Below && reading < level;
}

void SetFore(QLineEdit* box, quint32 bgr) { SetForeColour(box, QPalette::Text, bgr); }

// Each box is made visible and reset to black, so red text left from a previously shown session is
// cleared.
void ShowBoxes(std::initializer_list<QLineEdit*> boxes) {
    for (QLineEdit* box : boxes) {
        box->setVisible(true);
        SetFore(box, Black);
    }
}

void ShowCell(QLineEdit* box, const VUSummaryCell& cell) {
    box->setText(cell.Text);
    SetFore(box, cell.Alarm ? Red : Black);
}

// The box shows the date or "N/A"; the tooltip carries FormatCalibrationDate of the same stamp.
void ShowCalDate(QLineEdit* box, const PackedTimestamp& stamp) {
    box->setText(VU_DateText(stamp, false, VURefDate));
    box->setToolTip(FormatCalibrationDate(stamp));
}

// The grey average box of the O2 and LEL rows.
void ShowGreyAverage(QLineEdit* box, const QString& text) {
    // Text and background are the same light grey, so any text set here blends into the box.
    box->setText(text);
    SetFore(box, LightGrey);
    SetForeColour(box, QPalette::Base, LightGrey);
}

// CurrentSessionIndex and SessionCount must be set before this call, since the position and the
// caption use them. The started and completed texts are copied into globals from the boxes.
void ShowIdentity(frmVexaSummary& f, const VUSessionHeader& h) {
    LoadInstrumentPicture(f.img_Instrument, QStringLiteral("VexaUltra.ico"));
    f.txt_Started->setText(VU_DateText(h.StartStamp, true, VURefDate));
    f.txt_Completed->setText(VU_DateText(h.EndStamp, true, VURefDate));
    SessionStartedText = f.txt_Started->text();
    SessionCompletedText = f.txt_Completed->text();
    // The 0-based index becomes a 1-based position: index 0 of 4 gives "1", UITexts[574], then
    // "4".
    const QString position = QString::number(CurrentSessionIndex + 1) + UITexts[574] + QString::number(SessionCount);
    f.fra_Selected_Session->setTitle(" " + UITexts[943] + " " + position);
    f.lbl_Serial_Num_Value->setText(" " + QString::number(h.SerialNumber));
    SessionCaption = UITexts[944] + " " + QString::number(h.SerialNumber) + " " + UITexts[943] + " " + position;
    f.txt_User_ID->setText(" " + VU_StoredText(h.User, VUNameLength));
    f.txt_Location->setText(" " + VU_StoredText(h.Location, VUNameLength));
}

void ShowTimes(frmVexaSummary& f, const VUSessionHeader& h, const VUSessionPoints& points) {
    // The global point count is overwritten with each session shown.
    SessionPointCount = points.Count;
    f.txt_Duration->setText(FormatDurationTranslated(points.Duration));
    f.txt_DL_Interval->setText(FormatMinutes(h.DatalogInterval));
    f.txt_Session_Data_Points->setText(Format(points.Count, " 0"));
    f.txt_Peak_Temp->setText(FormatTemperatureCF(WordToSignedLimit(h.PeakTemperature)));
    f.txt_Low_Temp->setText(FormatTemperatureCF(WordToSignedLimit(h.LowTemperature)));
    f.txt_Comments->setText(PadPrintable(FromAnsi(h.Comment), 80));
}

void ShowO2Row(frmVexaSummary& f, const VUSessionHeader& h) {
    ShowBoxes({f.txt_O2_Name, f.txt_O2_Serial_Num, f.txt_O2_Peak, f.txt_O2_Low, f.txt_O2_Ave, f.txt_O2_Last_Zero_Cal});
    for (int index : {3, 5, 9}) f.pnl_Sensor[index]->setVisible(true);
    // The name shows at most 4 stored bytes and the serial at most 6, each cut at the first NUL.
    f.txt_O2_Name->setText(" " + VU_StoredText(h.O2Name, 4));
    f.txt_O2_Serial_Num->setText(" " + VU_StoredText(h.O2Serial, 6));
    const QString format = QStringLiteral(" 0.0 %");
    ShowCell(f.txt_O2_Peak, VU_ReadingCell(h.O2Peak, 10, format, h.O2HighAlarm, VUAlarmSide::Above));
    ShowCell(f.txt_O2_Low, VU_ReadingCell(h.O2Low, 10, format, h.O2LowAlarm, VUAlarmSide::Below));
    ShowGreyAverage(f.txt_O2_Ave, QString());
    ShowCalDate(f.txt_O2_Last_Zero_Cal, h.O2ZeroCal);
}

void ShowLELRow(frmVexaSummary& f, const VUSessionHeader& h, bool methane) {
    ShowBoxes({f.txt_LEL_Name, f.txt_LEL_Serial_Num, f.txt_LEL_Peak, f.txt_LEL_Ave, f.txt_LEL_Last_Zero_Cal,
               f.txt_LEL_Last_Span_Cal, f.txt_LEL_PPM_Min, f.txt_LEL_PPM_Max, f.txt_LEL_PPM_Ave});
    // The methane flag picks both the name and, through VU_LELPeakCell, the peak scale.
    f.txt_LEL_Name->setText(methane ? QStringLiteral(" CH4") : " " + UITexts[360]);
    f.txt_LEL_Serial_Num->setText(" " + VU_StoredText(h.LELSerial, 6));
    ShowCell(f.txt_LEL_Peak, VU_LELPeakCell(h.LELPeak, h.LELAlarm, methane));
    // The PPM boxes and the LEL average show a blank in grey; only the peak and the calibration
    // dates carry values.
    for (QLineEdit* ppm : {f.txt_LEL_PPM_Min, f.txt_LEL_PPM_Max, f.txt_LEL_PPM_Ave}) ShowGreyAverage(ppm, " ");
    ShowGreyAverage(f.txt_LEL_Ave, " ");
    ShowCalDate(f.txt_LEL_Last_Zero_Cal, h.LELZeroCal);
    ShowCalDate(f.txt_LEL_Last_Span_Cal, h.LELSpanCal);
}

// One TOX row of the session: its boxes, values, marks and dates.
struct ToxRow {
    QLineEdit *name, *serial, *peak, *min, *stel, *twa, *ave, *zero, *span;
    QByteArray storedName, storedSerial;
    // Raw readings in tenths; ShowToxRow divides them by 10.
    qint32 peakValue, stelValue, twaValue, average;
    qint32 level, stelLevel, twaLevel;
    PackedTimestamp zeroStamp, spanStamp;
    bool decimalFlag;
    bool tox1;
};

void ShowToxRow(const ToxRow& r) {
    ShowBoxes({r.name, r.serial, r.peak, r.min, r.stel, r.twa, r.ave, r.zero, r.span});
    // The minimum box gets no value; its background is greyed.
    SetForeColour(r.min, QPalette::Base, LightGrey);
    // The format uses the full decoded gas name, while the name box shows only the first 5 stored
    // bytes.
    const QString gasName = DecodeSensorNameUpToNul(FromAnsi(r.storedName));
    r.name->setText(" " + VU_StoredText(r.storedName, 5));
    r.serial->setText(" " + VU_StoredText(r.storedSerial, 6));
    const QString format = VU_ToxFormat(gasName, r.decimalFlag);
    ShowCell(r.peak, VU_ReadingCell(r.peakValue, 10, format, r.level, VUAlarmSide::Above));
    ShowCell(r.stel, VU_ReadingCell(r.stelValue, 10, format, r.stelLevel, VUAlarmSide::Above));
    r.stel->setToolTip(QStringLiteral("Peak STEL"));
    ShowCell(r.twa, VU_TwaCell(r.twaValue, format, r.twaLevel, r.tox1));
    ShowCell(r.ave, VU_ReadingCell(r.average, 10, format));
    ShowCalDate(r.zero, r.zeroStamp);
    ShowCalDate(r.span, r.spanStamp);
}

void ShowSensorRows(frmVexaSummary& f, const VUSessionHeader& h, const VUSessionPoints& points) {
    // Installed sensors come from the points' SensorFlags. The installed globals are rewritten for
    // each session shown.
    const VUFlagArray& flags = points.SensorFlags;
    O2Installed = VU_IsO2Installed(flags);
    LELInstalled = VU_IsLELInstalled(flags);
    TOX1Installed = VU_IsTOX1Installed(flags);
    TOX2Installed = VU_IsTOX2Installed(flags);
    if (O2Installed) ShowO2Row(f, h);
    else f.RemoveO2Controls();
    if (LELInstalled) ShowLELRow(f, h, VU_IsCH4Enabled(flags));
    else f.RemoveLELControls();
    if (TOX1Installed)
        ShowToxRow({f.txt_TOX1_Name, f.txt_TOX1_Serial_Num, f.txt_TOX1_Peak, f.txt_TOX1_Min, f.txt_TOX1_Peak_Stel,
                    f.txt_TOX1_Twa, f.txt_TOX1_Ave, f.txt_TOX1_Last_Zero_Cal, f.txt_TOX1_Last_Span_Cal, h.TOX1Name,
                    h.TOX1Serial, h.TOX1Peak, h.TOX1STEL, h.TOX1TWA, points.TOX1Average, h.TOX1Alarm,
                    h.TOX1STELAlarm, h.TOX1TWAAlarm, h.TOX1ZeroCal, h.TOX1SpanCal, VU_IsTOX1DecimalPoint(flags), true});
    else f.RemoveTOX1Controls();
    if (TOX2Installed)
        ShowToxRow({f.txt_TOX2_Name, f.txt_TOX2_Serial_Num, f.txt_TOX2_Peak, f.txt_TOX2_Min, f.txt_TOX2_Peak_Stel,
                    f.txt_TOX2_Twa, f.txt_TOX2_Ave, f.txt_TOX2_Last_Zero_Cal, f.txt_TOX2_Last_Span_Cal, h.TOX2Name,
                    h.TOX2Serial, h.TOX2Peak, h.TOX2STEL, h.TOX2TWA, points.TOX2Average, h.TOX2Alarm,
                    h.TOX2STELAlarm, h.TOX2TWAAlarm, h.TOX2ZeroCal, h.TOX2SpanCal, VU_IsTOX2DecimalPoint(flags), false});
    else f.RemoveTOX2Controls();
}

}  // namespace

VUSummaryCell VU_ReadingCell(qint32 reading, double divisor, const QString& format, qint32 level, VUAlarmSide side) {
    // Any reading below -998 is "N/A" with no alarm, whatever the level.
    if (!HasReading(reading)) return {QStringLiteral("N/A"), false};
    const bool alarm = InAlarm(reading, level, side);
    // Raw 215 with divisor 10, " 0.0 %" and level 200 Above: 215 is past 200, so the text is 21.5
    // formatted with " 0.0 %", then "*", and Alarm is true.
    return {Format(reading / divisor, format) + (alarm ? "*" : ""), alarm};
}

QString VU_StoredText(const QByteArray& stored, int width) {
    // Takes the first `width` bytes, then cuts at the first NUL. "CO\0X" with width 5 gives "CO".
    const QByteArray shown = stored.left(width);
    const qsizetype nul = shown.indexOf('\0');
    return FromAnsi(nul < 0 ? shown : shown.left(nul));
}

VUSummaryCell VU_LELPeakCell(qint32 reading, qint32 level, bool methane) {
    // Methane uses divisor 200 with one decimal: raw 500 shows 2.5.
    if (methane) return VU_ReadingCell(reading, 200, " 0.0 %", level, VUAlarmSide::Above);
    // Over 100 % LEL shows "100+ %*", marked whatever the level, even 0. For example, raw 1005
    // gives 100.5. Up to 100 the value shows in whole percent.
    if (HasReading(reading) && reading / 10.0 > 100) return {QStringLiteral("100+ %*"), true};
    return VU_ReadingCell(reading, 10, " 0 %", level, VUAlarmSide::Above);
}

QString VU_ToxFormat(const QString& gasName, bool decimalFlag) {
    // Any name containing "CO" or "H2S", or a cleared decimal flag, gives whole ppm. Only other
    // gases with the flag set get one decimal.
    const bool whole = gasName.contains(QLatin1String("CO")) || gasName.contains(QLatin1String("H2S")) || !decimalFlag;
    return whole ? QStringLiteral(" 0 ppm") : QStringLiteral(" 0.0 ppm");
}

VUSummaryCell VU_TwaCell(qint32 reading, const QString& rowFormat, qint32 level, bool tox1) {
    VUSummaryCell cell = VU_ReadingCell(reading, 10, rowFormat, level, VUAlarmSide::Above);
    // An alarmed TOX1 TWA always gets one decimal. With a whole format, raw 355 at level 350 shows
    // 35.5 ppm with "*"; TOX2 keeps the row's format.
    if (cell.Alarm) cell.Text = (tox1 ? Format(reading / 10.0, " #0.0") + " ppm" : Format(reading / 10.0, rowFormat)) + "*";
    return cell;
}

void VU_LoadSessionList() {
    WaitCursor wait;
    frmVexaSummary& form = LoadedForm<frmVexaSummary>();
    // Cleared first so that reloading replaces the lines instead of appending to them.
    form.cbo_DL_Sessions->clear();
    for (int c = 0; c < int(VUSessionList.size()); ++c)
        form.cbo_DL_Sessions->addItem(VU_SessionListLine(c + 1, VUSessions[VUSessionList[c]], VURefDate));
    SessionListFilled = !VUSessionList.empty();
    // Selects the first line, which is the latest-ending session. Combo lines are numbered from 1,
    // while VUSessionList is indexed from 0.
    form.cbo_DL_Sessions->setCurrentIndex(0);
}

void VU_InitSessionSummaryForm(const VUSessionHeader& header) {
    frmVexaSummary& form = LoadedForm<frmVexaSummary>();
    // The session and its points are kept in globals before the form is filled.
    VUCurrentSession = header;
    VUCurrentPoints = VU_CountSessionPoints(header, VUDataloggerRecords);
    CurrentInstrumentType = VUModelCode;
    ShowIdentity(form, header);
    ShowTimes(form, header, VUCurrentPoints);
    ShowSensorRows(form, header, VUCurrentPoints);
}

void VU_ShowDownloadedSessions() {
    // An empty list returns before touching the form, so the window keeps what it showed.
    if (VUSessionList.empty()) return;
    VU_LoadSessionList();
    CurrentSessionIndex = 0;
    // Entry 0 of the list is the session with the latest end.
    VU_InitSessionSummaryForm(VUSessions[VUSessionList[0]]);
    frmVexaSummary& form = LoadedForm<frmVexaSummary>();
    form.UpdateCaption(frmVexaSummary::ModelName());
    // Opened modally only when hidden; an open window is refreshed in place.
    if (!form.isVisible()) ShowModal(form);
}

}  // namespace fenlor
