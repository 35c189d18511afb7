/*
 * Fills the Kiro Ultra summary window, its session list and the alarm settings window from
 * KUSessions and the global KUHeader. KU_ShowDownloadedSessions is the entry point: it lists the
 * sessions, resets CurrentSessionIndex and fills the summary with the newest session. Filling the
 * summary also sets shared globals (session time texts, caption, gas names) that the alarm
 * settings window and the data table read later, so the summary must be filled first.
 * KU_SensorTexts keeps the texts of the one sensor row in one place.
 */
#include "families/vexaultra_kiroultra/KiroUltra_Summary.h"

#include "core/File_IO.h"
#include "core/Global.h"
#include "core/InstrumentTables.h"
#include "core/Settings.h"
#include "core/UITexts.h"
#include "core/Utilities.h"
#include "families/vexaultra_kiroultra/KiroUltra_Codec.h"
#include "families/vexaultra_kiroultra/KiroUltra_Sessions.h"
#include "link/Instrument_IO_Codec.h"
#include "platform/AnsiText.h"
#include "platform/Dialogs.h"
#include "platform/Format.h"
#include "platform/Forms.h"
#include "platform/WidgetColours.h"
#include "views/SessionViews.h"
#include "views/frmVexaAlarms.h"
#include "views/frmVexaSummary.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

namespace fenlor {

namespace {

constexpr quint32 Black = 0, Red = 255, Blue = 0xFF0000;
const QString NotAvailable = QStringLiteral(" N/A");

// Pads to two digits: 5 gives "05".
QString Two(int value) { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); }

void SetText(QLineEdit* box, const QString& text, quint32 colour = Black) {
    box->setText(text);
    SetForeColour(box, QPalette::Text, colour);
}

QString Mark(bool flagged) { return flagged ? QStringLiteral(" *") : QStringLiteral(" "); }

// A value in tenths, or " N/A" when it was not computed.
QString Tenths(double value, const QString& format, const QString& unit, const QString& mark = {}) {
    // Compares with the not-computed marker before scaling, since -999 tenths would otherwise show
    // as -99.9.
    if (value == KUNotComputed) return NotAvailable;
    // A peak of 235 tenths with " #0.0" and " ppm" and an alarm gives " 23.5 ppm *".
    return Format(value / 10, format) + unit + mark;
}

QString CalDateText(const KUClock& clock) { return " " + KU_FormatHeaderTime(clock, KUHeader.TimeBase).Date; }

void ShowCalDate(QLineEdit* box, const KUClock& clock) {
    const KUTimeText text = KU_FormatHeaderTime(clock, KUHeader.TimeBase);
    box->setText(CalDateText(clock));
    // The box shows only the date; the tooltip adds the time.
    box->setToolTip(text.Date + " " + text.Time);
}

void ShowIdentity(frmVexaSummary& f, const KUSession& s) {
    // These texts and SessionCaption are globals that other windows reuse, so they are set before
    // any box is filled.
    SessionStartedText = KU_SessionTimeText(s.StartTime);
    SessionCompletedText = KU_SessionTimeText(s.StopTime);
    f.txt_Started->setText(SessionStartedText);
    f.txt_Completed->setText(SessionCompletedText);
    f.lbl_Serial_Num_Value->setText(" " + QString::number(KUHeader.SerialNumber));
    // The caption reads the global CurrentSessionIndex, so that index must already point at this
    // session.
    SessionCaption = UITexts[943] + " " + QString::number(CurrentSessionIndex + 1) + UITexts[574] +
                     QString::number(SessionCount);
    f.fra_Selected_Session->setTitle(SessionCaption);
    f.txt_User_ID->setText(KU_InstrumentIDText());
    // Caps the duration at 7FFFFFFFh so it fits the 32-bit formatter.
    f.txt_Duration->setText(FormatDurationTranslated(qint32(qMin<qint64>(s.Duration, 0x7FFFFFFF))));
    f.txt_DL_Interval->setText(FormatMinutes(s.Interval));
    f.txt_Session_Data_Points->setText(Format(s.PointCount, " ###0"));
    f.txt_Comments->setText(PadPrintable(s.Comment, 80));
}

void ShowO2Row(frmVexaSummary& f, const KUSession& s) {
    // Removes the toxic sensor's boxes so that only the O2 row stays.
    f.RemoveTOX1Controls();
    const KUSensorTexts texts = KU_SensorTexts(s);
    SetText(f.txt_O2_Name, texts.Name, Blue);
    // KU_ReadAlarmSettings builds its frame and label captions from GasNameO2, so it needs this
    // row shown first.
    GasNameO2 = QStringLiteral("O2");
    SetText(f.txt_O2_Peak, texts.Peak, s.CeilingAlarmFlag ? Red : Black);
    ShowCalDate(f.txt_O2_Last_Zero_Cal, KUHeader.ZeroCalTime);
}

void ShowToxicRow(frmVexaSummary& f, const KUSession& s) {
    f.RemoveO2Controls();
    // The alarm window's toxic frame title and the data table's column header both come from this
    // gas name and the name box.
    GasNameTOX1 = KU_SessionGasName();
    const KUSensorTexts texts = KU_SensorTexts(s);
    SetText(f.txt_TOX1_Name, texts.Name, Red);
    SetText(f.txt_TOX1_Peak, texts.Peak, s.CeilingAlarmFlag ? Red : Black);
    f.txt_TOX1_Peak_Stel->setToolTip(QStringLiteral("Peak STEL"));
    SetText(f.txt_TOX1_Peak_Stel, texts.Stel, s.StelAlarmFlag ? Red : Black);
    SetText(f.txt_TOX1_Twa, texts.Twa, s.TwaAlarmFlag ? Red : Black);
    SetText(f.txt_TOX1_Ave, texts.Average);
    ShowCalDate(f.txt_TOX1_Last_Zero_Cal, KUHeader.ZeroCalTime);
    ShowCalDate(f.txt_TOX1_Last_Span_Cal, KUHeader.SpanCalTime);
}

// Compares without regard to case.
bool English() { return Language.toUpper() == QStringLiteral("ENGLISH"); }

// English puts the gas before the caption text; other languages put it after, with a blank
// between.
QString FrameCaption(const QString& gas) { return English() ? gas + UITexts[1164] : UITexts[1164] + " " + gas; }

// A level of 0 is disabled; others in tenths.
void ShowLevel(QLineEdit* box, quint16 level, const QString& format) {
    // A level of 0 shows UITexts[346] in red; any other level is shown in tenths, so 250 shows as
    // 25.0.
    if (level == 0) SetText(box, " " + UITexts[346], Red);
    else SetText(box, Format(level / 10.0, format), Black);
}

}  // namespace

QString KU_SessionTimeText(double stamp) {
    const auto p = KU_TimeStampToDateParts(stamp, KUHeader.TimeBase);
    // Same layout as the session list's date, with a leading blank and the year not padded.
    return " " + QString::number(KU_FullYear(p[6])) + " " + MonthNames[p[4] - 1] + " " + Two(p[3]) + " " + Two(p[2]) +
           ":" + Two(p[1]) + ":" + Two(p[0]);
}

KUSensorTexts KU_SensorTexts(const KUSession& s) {
    if (KUHeader.IsO2Model())
        return {QStringLiteral(" O2"), Tenths(s.Peak, QStringLiteral(" #0.0"), " %", Mark(s.CeilingAlarmFlag)), {}, {},
                {}, CalDateText(KUHeader.ZeroCalTime), {}};
    // Bit 0 of OptionFlags picks one decimal for the peak, STEL and TWA.
    const QString format = KUHeader.OptionFlags & 1 ? QStringLiteral(" #0.0") : QStringLiteral(" #0");
    return {" " + KU_SessionGasName(),
            Tenths(s.Peak, format, " ppm", Mark(s.CeilingAlarmFlag)),
            Tenths(s.PeakStel, format, " ppm", Mark(s.StelAlarmFlag)),
            Tenths(s.Twa, format, " ppm", Mark(s.TwaAlarmFlag)),
            Tenths(s.Average, s.DecimalFlag ? QStringLiteral(" #0.0") : QStringLiteral("  #0"), " ppm"),
            CalDateText(KUHeader.ZeroCalTime),
            CalDateText(KUHeader.SpanCalTime)};
}

QString KU_SessionGasName() {
    // Sensor code 170 selects gas list 2; any other code selects list 1.
    const int list = KUHeader.SensorCode == 170 ? 2 : 1;
    const auto& names = KU_SensorGasLists[list];
    const std::size_t index = KUHeader.SensorTypeIndex;
    return index < names.size() ? names[index] : QString();
}

QString KU_InstrumentIDText() { return " " + FromAnsi(KUHeader.UnitID); }

void KU_LoadSessionList() {
    frmVexaSummary& form = LoadedForm<frmVexaSummary>();
    form.cbo_DL_Sessions->clear();
    // The line numbers follow the position in KUSessions, which processing has sorted newest
    // first.
    for (std::size_t i = 0; i < KUSessions.size(); ++i)
        form.cbo_DL_Sessions->addItem(KU_SessionListLine(KUSessions[i], int(i), KUHeader.TimeBase));
    // The flag is set before the first line is selected.
    SessionListFilled = true;
    form.cbo_DL_Sessions->setCurrentIndex(0);
}

void KU_InitSessionSummaryForm(const KUSession& session) {
    frmVexaSummary& form = LoadedForm<frmVexaSummary>();
    // Sets the globals the data table and other views read for this session.
    CurrentInstrumentType = KUModelCode;
    SessionPointCount = session.PointCount;
    LoadInstrumentPicture(form.img_Instrument, QStringLiteral("Kiro.Ico"));
    ShowIdentity(form, session);
    // Removes the LEL, HC, TOX2 and TOX3 rows, which this model does not have, before the one
    // remaining row is filled.
    for (const auto remove : {&frmVexaSummary::RemoveLELControls, &frmVexaSummary::RemoveHCControls,
                              &frmVexaSummary::RemoveTOX2Controls, &frmVexaSummary::RemoveTOX3Controls})
        (form.*remove)();
    if (KUHeader.IsO2Model()) ShowO2Row(form, session);
    else ShowToxicRow(form, session);
}

void KU_ShowDownloadedSessions() {
    // With no session in memory nothing is listed or shown.
    if (KUSessions.empty()) return;
    KU_LoadSessionList();
    // Reset before filling the summary, because its caption numbers the session from this index.
    CurrentSessionIndex = 0;
    KU_InitSessionSummaryForm(KUSessions.front());
    frmVexaSummary& form = LoadedForm<frmVexaSummary>();
    form.UpdateCaption(frmVexaSummary::ModelName());
    // An open window is only refreshed, not shown a second time.
    if (!form.isVisible()) ShowModal(form);
}

void KU_ReadAlarmSettings(frmVexaAlarms& form) {
    // The model has at most one sensor, so the second and third toxic frames are always hidden.
    form.fra_TOX2Alarms->hide();
    form.fra_TOX3Alarms->hide();
    if (KUHeader.IsO2Model()) {
        form.fra_TOX1Alarms->hide();
        form.fra_O2LELAlarms->setTitle(FrameCaption(GasNameO2));
        form.lbl_O2High->setText(English() ? GasNameO2 + UITexts[937] : UITexts[937] + " " + GasNameO2);
        form.lbl_O2Low->setText(GasNameO2 + UITexts[938]);
        // The O2 model has no LEL or HC ceiling, so those boxes are hidden.
        for (QWidget* w : std::initializer_list<QWidget*>{form.lbl_LELCeiling, form.txt_LEL_Ceiling,
                                                          form.lbl_HC_Ceiling, form.txt_HC_Ceiling})
            w->hide();
        ShowLevel(form.txt_O2_High, KUHeader.CeilingAlarm, QStringLiteral(" #0.0") + "%");
        ShowLevel(form.txt_O2_Low, KUHeader.StelAlarm, QStringLiteral(" #0.0") + "%");
        return;
    }
    form.fra_O2LELAlarms->hide();
    form.fra_TOX1Alarms->setTitle(FrameCaption(GasNameTOX1));
    form.lbl_TOX1Ceiling->setText(UITexts[349]);
    form.lbl_TOX1Stel->setText(UITexts[361]);
    form.lbl_TOX1Twa->setText(UITexts[362]);
    form.lbl_TOX1Warning->hide();
    form.txt_TOX1_Warning->hide();
    // Toxic levels always show one decimal, whatever the option flag says.
    const QString format = QStringLiteral(" ##0.0 ppm");
    ShowLevel(form.txt_TOX1_Ceiling, KUHeader.CeilingAlarm, format);
    ShowLevel(form.txt_TOX1_Stel, KUHeader.StelAlarm, format);
    ShowLevel(form.txt_TOX1_Twa, KUHeader.TwaAlarm, format);
}

}  // namespace fenlor
