/*
 * Fills the session summary window for a Vexa Lite or Halvex 3 session and builds the session list
 * that selects it. HVX3_VL_LoadSessionList fills the combo box from HVX3VLSessions, which is
 * indexed from 1 to SessionCount, sets CurrentSessionIndex to 1 and hands the selected header on
 * through HVX3_VL_InitSessionSummaryForm to HVX3_VL_FillSessionSummaryForm. That function first
 * copies the header into HVX3VLCurrentSession and sets shared globals such as the gas names, the
 * alarm symbols and the installed flags. The row helpers and the option-bit checks then read those
 * globals, so the copy must come first. Alarms arrive as single characters in the session's symbol
 * string, and each row turns its boxes red when its own characters appear.
 */
#include "families/vexalite_halvex/VexaLite_HVX3_Summary.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <limits>

#include "core/File_IO.h"
#include "core/Global.h"
#include "core/InstrumentTables.h"
#include "core/UITexts.h"
#include "core/Utilities.h"
#include "families/vexalite_halvex/VexaLite_HVX3_AlarmSymbols.h"
#include "families/vexalite_halvex/VexaLite_HVX3_AlarmViews.h"
#include "families/vexalite_halvex/VexaLite_HVX3_Codec.h"
#include "link/Instrument_IO_Codec.h"
#include "platform/Dialogs.h"
#include "platform/Format.h"
#include "platform/Forms.h"
#include "platform/RuntimeError.h"
#include "platform/WidgetColours.h"
#include "views/frmVexaSummary.h"

namespace fenlor {

namespace {

using namespace Bgr;

// Session dates are instrument wall-clock times; years below this are 20xx.
constexpr int YearPivot = 90;

// True when any character of the NUL-terminated `codes` is in `symbols`. For example, "nBDE"
// against "xBy" matches at 'B'. An empty `codes` gives false.
bool HasAny(const QString& symbols, const char* codes) {
    for (const char* c = codes; *c; ++c)
        if (symbols.contains(QLatin1Char(*c))) return true;
    return false;
}

// Only the text role is changed, so the box's background stays as it was.
void SetFore(QLineEdit* box, quint32 bgr) { SetForeColour(box, QPalette::Text, bgr); }

// A statistic: its text by `format`, or "N/A" in black when it holds no value.
void ShowValue(QLineEdit* box, qint32 value, const std::function<QString(qint32)>& format) {
    if (HVX3_VL_IsReadingAvailable(value)) {
        box->setText(format(value));
    } else {
        // An unavailable reading shows "N/A" in black. A later MarkAlarm can redden it only
        // through `anyAlarm`.
        box->setText(QStringLiteral("N/A"));
        SetFore(box, Black);
    }
}

// Red for an alarm: `valueAlarm` only on a box holding a value, `anyAlarm`
// whatever it shows.
void MarkAlarm(QLineEdit* box, qint32 value, bool valueAlarm, bool anyAlarm = false) {
    // For example, a ceiling alarm on a box showing "N/A" leaves it black, while a fault code
    // passed as `anyAlarm` reddens it whatever it holds.
    if ((valueAlarm && HVX3_VL_IsReadingAvailable(value)) || anyAlarm) SetFore(box, Red);
}

void ShowCalDate(QLineEdit* box, const PackedTimestamp& stamp) {
    // The box shows the date without the time, and the tooltip gives the full calibration date.
    box->setText(HVX3_VL_StampText(stamp, false));
    box->setToolTip(FormatCalibrationDate(stamp));
}

// The boxes of a present channel: shown and black. The HC and TOX3 minimum
// boxes stay hidden whatever the session holds.
void ShowBoxes(std::initializer_list<QLineEdit*> boxes) {
    for (QLineEdit* box : boxes) {
        if (box->objectName() != "txt_HC_Min" && box->objectName() != "txt_TOX3_Min") box->setVisible(true);
        // Every present box starts black before its alarm marking, so its colour depends on this
        // session's symbols alone.
        SetFore(box, Black);
    }
}

// One TOX channel of the session: its boxes, values, dates and alarm codes.
struct ToxChannel {
    QLineEdit *name, *serial, *peak, *min, *stel, *twa, *ave, *zero, *span;
    QString gasName;
    QString serialShown;
    QString ownSerial;  // the channel's own serial field, as stored
    // Raw readings; HVX3_VL_ToxText decides whether they are tenths or hundredths of ppm.
    qint32 peakValue, minValue, stelValue, twaValue, aveValue;
    PackedTimestamp zeroStamp, spanStamp;
    // The ceiling code reddens peak, minimum and average, the STEL code the STEL box, and the TWA
    // code the TWA box.
    char ceilingCode, stelCode, twaCode;
    const char* peakCodes;  // needs-cal, downscale, overrange, temperature, missing sensor
};

void ShowToxChannel(const ToxChannel& c, const QString& symbols) {
    ShowBoxes({c.name, c.serial, c.peak, c.min, c.stel, c.twa, c.ave, c.zero, c.span});
    c.name->setText(" " + c.gasName);
    c.serial->setText(c.serialShown);
    // Units are chosen by the channel's own stored serial, not the shown one. The shown serial may
    // be copied from another row or have its trailing X blanked.
    const auto format = [&](qint32 value) { return HVX3_VL_ToxText(value, c.gasName, c.ownSerial); };
    ShowValue(c.peak, c.peakValue, format);
    ShowValue(c.min, c.minValue, format);
    ShowValue(c.ave, c.aveValue, format);
    ShowValue(c.stel, c.stelValue, format);
    ShowValue(c.twa, c.twaValue, format);
    c.stel->setToolTip(QStringLiteral("Peak STEL"));
    ShowCalDate(c.zero, c.zeroStamp);
    ShowCalDate(c.span, c.spanStamp);
    const bool ceiling = symbols.contains(QLatin1Char(c.ceilingCode));
    // The peak box also turns red for any fault code in `peakCodes`, even when it shows "N/A".
    MarkAlarm(c.peak, c.peakValue, ceiling, HasAny(symbols, c.peakCodes));
    MarkAlarm(c.min, c.minValue, ceiling);
    MarkAlarm(c.ave, c.aveValue, ceiling);
    MarkAlarm(c.stel, c.stelValue, symbols.contains(QLatin1Char(c.stelCode)));
    MarkAlarm(c.twa, c.twaValue, symbols.contains(QLatin1Char(c.twaCode)));
}

void ShowO2Row(frmVexaSummary& f, const HVX3VLSessionHeader& h, const QString& symbols) {
    ShowBoxes({f.txt_O2_Name, f.txt_O2_Serial_Num, f.txt_O2_Peak, f.txt_O2_Low, f.txt_O2_Ave, f.txt_O2_Last_Zero_Cal});
    // GasNameO2 is set by HVX3_VL_SetGasNames, which the fill function calls before any row is
    // shown.
    f.txt_O2_Name->setText(" " + GasNameO2);
    f.txt_O2_Serial_Num->setText(" " + h.O2SerialNumber.text());
    ShowValue(f.txt_O2_Peak, h.O2Peak, HVX3_VL_O2Text);
    ShowValue(f.txt_O2_Low, h.O2Low, HVX3_VL_O2Text);
    // O2 has no average, so that box is left empty and grey.
    f.txt_O2_Ave->setText(QString());
    SetFore(f.txt_O2_Ave, LightGrey);
    for (int index : {3, 5, 9}) f.pnl_Sensor[index]->setVisible(true);
    ShowCalDate(f.txt_O2_Last_Zero_Cal, h.O2ZeroCalStamp);
    // 'A' reddens peak and low when they hold values, and any of n, B, D or E reddens them
    // whatever they show.
    const bool ceiling = symbols.contains('A');
    const bool fault = HasAny(symbols, "nBDE");
    MarkAlarm(f.txt_O2_Peak, h.O2Peak, ceiling, fault);
    MarkAlarm(f.txt_O2_Low, h.O2Low, ceiling, fault);
}

void ShowLELRow(frmVexaSummary& f, int model, const HVX3VLSessionHeader& h, const QString& symbols) {
    ShowBoxes({f.txt_LEL_Name, f.txt_LEL_Serial_Num, f.txt_LEL_Peak, f.txt_LEL_Ave, f.txt_LEL_Last_Zero_Cal,
               f.txt_LEL_Last_Span_Cal, f.txt_LEL_PPM_Min, f.txt_LEL_PPM_Max, f.txt_LEL_PPM_Ave});
    // With methane enabled the label is CH4 and readings are percent by volume; otherwise they are
    // percent LEL.
    const bool methane = HVX3_VL_IsCH4Enabled(model, h.SensorOptions);
    f.txt_LEL_Name->setText(methane ? QStringLiteral(" CH4") : " " + UITexts[360]);
    f.txt_LEL_Serial_Num->setText(" " + h.LELSerialNumber.text());
    ShowValue(f.txt_LEL_Peak, h.LELPeak, [methane](qint32 value) { return HVX3_VL_CombustibleText(value, methane); });
    for (QLineEdit* ppm : {f.txt_LEL_PPM_Min, f.txt_LEL_PPM_Max, f.txt_LEL_PPM_Ave}) {
        // The PPM boxes stay visible but empty, with a grey background.
        SetForeColour(ppm, QPalette::Base, LightGrey);
        ppm->setText(" ");
    }
    f.txt_LEL_Ave->setText(QString());
    SetFore(f.txt_LEL_Ave, LightGrey);
    ShowCalDate(f.txt_LEL_Last_Zero_Cal, h.LELZeroCalStamp);
    ShowCalDate(f.txt_LEL_Last_Span_Cal, h.LELSpanCalStamp);
    MarkAlarm(f.txt_LEL_Peak, h.LELPeak, symbols.contains('F'), HasAny(symbols, "oGIMJHKL"));
}

void ShowHCRow(frmVexaSummary& f, const HVX3VLSessionHeader& h, const QString& symbols) {
    ShowBoxes({f.txt_HC_Name, f.txt_HC_Serial_Num, f.txt_HC_Peak, f.txt_HC_Min, f.txt_HC_Peak_Stel, f.txt_HC_Twa,
               f.txt_HC_Ave, f.txt_HC_Last_Zero_Cal, f.txt_HC_Last_Span_Cal});
    f.txt_HC_Name->setText(QStringLiteral(" HC"));
    // The HC row takes its serial from the LEL row's box, so ShowLELRow must run first, as
    // ShowChannelRows arranges.
    f.txt_HC_Serial_Num->setText(f.txt_LEL_Serial_Num->text());
    // HC readings are formatted directly, without the N/A check the other channels use.
    f.txt_HC_Peak->setText(" " + FormatPpmOrPercent(h.HCPeak, 10));
    f.txt_HC_Min->setText(" " + FormatPpmOrPercent(h.HCMin, 10));
    for (QLineEdit* blank : {f.txt_HC_Peak_Stel, f.txt_HC_Twa, f.txt_HC_Ave}) blank->setText(QString());
    SetFore(f.txt_HC_Ave, LightGrey);
    ShowCalDate(f.txt_HC_Last_Zero_Cal, h.HCZeroCalStamp);
    ShowCalDate(f.txt_HC_Last_Span_Cal, h.HCSpanCalStamp);

    f.lbl_HC_Cal_Gas_Type->setVisible(true);
    f.lbl_HC_Cal_Gas_Ratio->setVisible(true);
    f.lbl_HC_Cal_Gas_Type->setText(" ");
    f.lbl_HC_Cal_Gas_Ratio->setText(" ");
    // An index the gas table does not hold names no gas.
    if (h.HCCalGasIndex > 0 && h.HCCalGasIndex < CombustibleGasCount) {
        f.lbl_HC_Cal_Gas_Type->setText("LEL Cal Gas: " + CombustibleGases[h.HCCalGasIndex].Name.trimmed());
        // The ratio is stored in hundredths: 5000 gives "50.00% by Volume".
        f.lbl_HC_Cal_Gas_Ratio->setText("Gas Ratio: 100% LEL = " + Format(h.HCCalGasRatio / 100.0, "0.00") +
                                        "% by Volume");
    }

    // '?' (needs calibration) reddens peak, minimum, STEL and TWA. '!' reddens peak and minimum,
    // '@' the STEL box, and '*' the TWA box, whatever each holds.
    const bool needsCal = symbols.contains('?');
    if (symbols.contains('!') || needsCal) {
        SetFore(f.txt_HC_Peak, Red);
        SetFore(f.txt_HC_Min, Red);
    }
    if (symbols.contains('@') || needsCal) SetFore(f.txt_HC_Peak_Stel, Red);
    if (symbols.contains('*') || needsCal) SetFore(f.txt_HC_Twa, Red);
}

void ShowSessionFields(frmVexaSummary& f, const HVX3VLSessionHeader& h, const QString& symbols) {
    // The start and stop texts are kept in globals as well as shown in the window.
    SessionStartedText = HVX3_VL_StampText(h.StartStamp, true);
    SessionCompletedText = HVX3_VL_StampText(h.StopStamp, true);
    f.txt_Started->setText(SessionStartedText);
    f.txt_Completed->setText(SessionCompletedText);
    // For example, session 2 of 5 gives " 2", then UITexts[574], then "5", in both the frame title
    // and the caption.
    const QString position = " " + QString::number(CurrentSessionIndex) + UITexts[574] + QString::number(SessionCount);
    f.fra_Selected_Session->setTitle(UITexts[943] + position);
    const QString serial = QString::number(h.UnitID);
    f.lbl_Serial_Num_Value->setText(" " + serial);
    SessionCaption = UITexts[944] + serial + " " + UITexts[943] + position;
    f.txt_User_ID->setText(" " + h.UserIDText.text().trimmed());
    f.txt_Location->setText(" " + h.LocationText.text().trimmed());
    f.txt_SW_Version->setText(" " + h.FirmwareText.text().trimmed());
    // A damaged header must not overflow the product.
    const qint64 seconds = std::clamp<qint64>(qint64(h.PointCount) * h.DataloggerInterval, 0,
                                              std::numeric_limits<qint32>::max());
    // For example, 1000 points at a 60-second interval give 60000 seconds. The product is computed
    // in 64 bits and clamped to 0 through qint32's maximum.
    f.txt_Duration->setText(FormatDurationTranslated(qint32(seconds)));
    f.txt_DL_Interval->setText(FormatMinutes(h.DataloggerInterval));
    f.txt_Session_Data_Points->setText(Format(h.PointCount, " ###0"));
    f.txt_Peak_Temp->setText(FormatTemperatureCF(WordToSignedLimit(h.PeakTemperature)));
    f.txt_Low_Temp->setText(FormatTemperatureCF(WordToSignedLimit(h.LowTemperature)));
    // Any of D, I, Q or V reddens both temperature boxes.
    const quint32 temperature = HasAny(symbols, "DIQV") ? Red : Black;
    SetFore(f.txt_Peak_Temp, temperature);
    SetFore(f.txt_Low_Temp, temperature);
    f.txt_Comments->setText(PadPrintable(h.Comment, 80));
}

void ShowChannelRows(frmVexaSummary& f, int model, const HVX3VLSessionHeader& h, const QString& symbols) {
    const HVX3VLRecordLayout layout = HVX3_VL_GetRecordLayout(model, h, false);
    const bool halvex = model == Halvex3Model;
    O2Installed = layout.O2;
    LELInstalled = layout.LEL;
    // HC, TOX3 and CO2 count as installed only on a Halvex 3, so a Vexa Lite session leaves those
    // globals false whatever the layout says.
    HCInstalled = halvex && layout.HC;
    TOX1Installed = layout.TOX1;
    TOX2Installed = layout.TOX2;
    TOX3Installed = halvex && layout.TOX3;
    CO2Installed = halvex && layout.CO2;

    // An absent channel has its controls removed rather than left blank.
    if (O2Installed) ShowO2Row(f, h, symbols); else f.RemoveO2Controls();
    if (LELInstalled) ShowLELRow(f, model, h, symbols); else f.RemoveLELControls();
    if (halvex) {
        if (HCInstalled) ShowHCRow(f, h, symbols); else f.RemoveHCControls();
    }
    if (TOX1Installed)
        ShowToxChannel({f.txt_TOX1_Name, f.txt_TOX1_Serial_Num, f.txt_TOX1_Peak, f.txt_TOX1_Min, f.txt_TOX1_Peak_Stel,
                        f.txt_TOX1_Twa, f.txt_TOX1_Ave, f.txt_TOX1_Last_Zero_Cal, f.txt_TOX1_Last_Span_Cal, GasNameTOX1,
                        " " + BlankTrailingX(h.TOX1SerialNumber), h.TOX1SerialNumber, h.TOX1Peak, h.TOX1Min,
                        h.TOX1STEL, h.TOX1TWA, h.TOX1Average, h.TOX1ZeroCalStamp, h.TOX1SpanCalStamp, 'N', 'C', 'd',
                        "pOPQR"},
                       symbols);
    else
        f.RemoveTOX1Controls();
    // The Vexa Lite's two TOX channels are one dual sensor with one serial.
    if (TOX2Installed)
        ShowToxChannel({f.txt_TOX2_Name, f.txt_TOX2_Serial_Num, f.txt_TOX2_Peak, f.txt_TOX2_Min, f.txt_TOX2_Peak_Stel,
                        f.txt_TOX2_Twa, f.txt_TOX2_Ave, f.txt_TOX2_Last_Zero_Cal, f.txt_TOX2_Last_Span_Cal, GasNameTOX2,
                        halvex ? " " + BlankTrailingX(h.TOX2SerialNumber) : f.txt_TOX1_Serial_Num->text(),
                        h.TOX2SerialNumber, h.TOX2Peak, h.TOX2Min, h.TOX2STEL, h.TOX2TWA, h.TOX2Average,
                        h.TOX2ZeroCalStamp, h.TOX2SpanCalStamp, 'S', 'c', 'e', "qTUVW"},
                       symbols);
    else
        f.RemoveTOX2Controls();
    // On a Vexa Lite the work ends here, after removing the Halvex-only rows.
    if (!halvex) {
        // Rows only the Halvex 3 has; a window that showed one before shows none now.
        f.RemoveHCControls();
        f.RemoveTOX3Controls();
        return;
    }
    if (TOX3Installed) {
        // The TOX3 gas is the second gas of a dual sensor: its row sits under that sensor's.
        const bool onTOX1 = HVX3_IsSessionTOX3OnTOX1Sensor();
        // The TOX2 and TOX3 rows are swapped or restored by the option bit read from
        // HVX3VLCurrentSession, which is already set to this header.
        f.SwapTOX2AndTOX3FormPosition(onTOX1);
        // TOX3 shows the serial already written in the TOX1 or TOX2 row it sits under, so those
        // rows must be filled first.
        ShowToxChannel({f.txt_TOX3_Name, f.txt_TOX3_Serial_Num, f.txt_TOX3_Peak, f.txt_TOX3_Min, f.txt_TOX3_Peak_Stel,
                        f.txt_TOX3_Twa, f.txt_TOX3_Ave, f.txt_TOX3_Last_Zero_Cal, f.txt_TOX3_Last_Span_Cal, GasNameTOX3,
                        (onTOX1 ? f.txt_TOX1_Serial_Num : f.txt_TOX2_Serial_Num)->text(), h.TOX3SerialNumber,
                        h.TOX3Peak, h.TOX3Min, h.TOX3STEL, h.TOX3TWA, h.TOX3Average, h.TOX3ZeroCalStamp,
                        h.TOX3SpanCalStamp, 'g', 'l', 'm', "rhijk"},
                       symbols);
    } else {
        // A session without TOX3 leaves no gap where an earlier one moved TOX2.
        f.SwapTOX2AndTOX3FormPosition(false);
        f.RemoveTOX3Controls();
    }
}

}  // namespace

QString HVX3_VL_StampText(const PackedTimestamp& stamp, bool withTime) {
    // Two-digit years below YearPivot become 20xx. A stamp that gives no date shows "N/A".
    const auto date = TimestampToDate(stamp, withTime, YearPivot, VLHVX3RefDate);
    return date ? FormatGeneralDate(*date) : QStringLiteral("N/A");
}

// O2 is stored in tenths of a percent: 209 gives " 20.9 %".
QString HVX3_VL_O2Text(qint32 value) { return Format(value / 10.0, " #0.0") + " %"; }

QString HVX3_VL_CombustibleText(qint32 value, bool methane) {
    // Methane is stored in 1/200 of a percent: 500 gives " 2.5 %". A percent-LEL value of 1000 is
    // 100.0, which is not below 100, so it shows "100+ %".
    if (methane) return Format(value / 200.0, " #0.0") + " %";
    const double percentLEL = value / 10.0;
    return percentLEL < 100 ? Format(percentLEL, " #0") + " %" : QStringLiteral("100+ %");
}

QString HVX3_VL_ToxText(qint32 value, const QString& gasName, const QString& ownSerial) {
    // Hundredths sensors carry an "X" in their serial; CO and H2S read whole ppm.
    if (ownSerial.contains('X')) return Format(value / 100.0, " 0.00 ppm");
    if (gasName.contains("CO") || gasName.contains("H2S")) return Format(value / 10.0, " 0 ppm");
    return Format(value / 10.0, " 0.0 ppm");
}

// The stored name is decoded up to its first NUL, then trimmed.
QString HVX3_VL_GasName(const QString& stored) { return DecodeSensorNameUpToNul(stored).trimmed(); }

void HVX3_VL_SetGasNames(const HVX3VLSessionHeader& header) {
    GasNameO2 = HVX3_VL_GasName(header.O2GasName);
    // HC always gets a fixed name rather than one read from the header.
    GasNameHC = QStringLiteral("HC");
    GasNameTOX1 = HVX3_VL_GasName(header.TOX1GasName);
    GasNameTOX2 = HVX3_VL_GasName(header.TOX2GasName);
    GasNameTOX3 = HVX3_VL_GasName(header.TOX3GasName);
    GasNameCO2 = HVX3_VL_GasName(header.CO2GasName);
}

QString BlankTrailingX(const QString& text) {
    // A final X becomes a space, so the length is kept: "12345X" becomes "12345 ". Any other text
    // is returned unchanged.
    if (!text.endsWith('X')) return text;
    return text.chopped(1) + ' ';
}

// Reads bit 0x08 of the first option byte of HVX3VLCurrentSession, so it is meaningful only after
// a session has been filled in.
bool HVX3_IsSessionTOX3OnTOX1Sensor() { return (HVX3VLCurrentSession.SensorOptions[0] & 0x08) != 0; }

bool HVX3_VL_IsPeakResetInfoAvailable(int model) {
    // Only a Vexa Lite qualifies, and only with bit 0x10 of the second option byte set and
    // firmware at least 1310.
    if (model != VexaLiteModel) return false;
    return (HVX3VLCurrentSession.SensorOptions[1] & 0x10) != 0 && FirmwareAtLeast(FirmwareVersion, 1310);
}

QString HVX3_VL_SessionListLine(int model, int sessionNumber, const HVX3VLSessionHeader& header) {
    // For example, session 3 starts " 03  ", followed by the start and stop stamps. A 'z' among
    // the alarm symbols appends '*'.
    QString line = Format(sessionNumber, " 00  ") + HVX3_VL_StampText(header.StartStamp, true) + "  " +
                   HVX3_VL_StampText(header.StopStamp, true);
    if (HVX3_VL_SessionAlarmSymbols(model, header).contains('z')) line += '*';
    return line;
}

void HVX3_VL_StoreSessionComment(const QString& comment) {
    // An index outside 1..SessionCount is ignored. Otherwise both the list entry and the current
    // copy get the comment, so they agree.
    if (CurrentSessionIndex < 1 || CurrentSessionIndex > SessionCount) return;
    HVX3VLSessions[CurrentSessionIndex].Comment = comment;
    HVX3VLCurrentSession.Comment = comment;
}

void HVX3_VL_LoadSessionList(const QString& modelName) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const int model = HVX3_VL_ModelOfName(modelName);
    // The window lays itself out for the model of the data it shows.
    CurrentInstrumentType = model;
    // Nothing to list: no window to show.
    SessionListReady = SessionCount >= 1;
    if (!SessionListReady) {
        QApplication::restoreOverrideCursor();
        return;
    }
    // A form already loaded is cleared first, so the new list does not follow the old one's lines.
    if (IsLoaded<frmVexaSummary>()) LoadedForm<frmVexaSummary>().cbo_DL_Sessions->clear();
    frmVexaSummary& form = LoadedForm<frmVexaSummary>();
    for (int i = 1; i <= SessionCount; ++i) form.cbo_DL_Sessions->addItem(HVX3_VL_SessionListLine(model, i, HVX3VLSessions[i]));
    // Combo index 0 is session 1, because HVX3VLSessions is indexed from 1.
    CurrentSessionIndex = 1;
    form.cbo_DL_Sessions->setCurrentIndex(0);
    QApplication::restoreOverrideCursor();
    // The cursor is restored before the form is filled, and filling may show message boxes.
    HVX3_VL_InitSessionSummaryForm(model);
}

namespace {
void ShowDownloadedSessions(const QString& modelName) {
    HVX3_VL_LoadSessionList(modelName);
    // A window already up shows the new list; it is not shown a second time.
    if (SessionListReady && !LoadedForm<frmVexaSummary>().isVisible()) ShowModal(LoadedForm<frmVexaSummary>());
}
}  // namespace

// These names go through HVX3_VL_ModelOfName to pick the model.
void VL_ShowDownloadedSessions() { ShowDownloadedSessions(QStringLiteral("Vexa Lite")); }
void HVX3_ShowDownloadedSessions() { ShowDownloadedSessions(QStringLiteral("Halvex 3")); }

void HVX3_VL_InitSessionSummaryForm(int model) {
    // With no valid current index, the window is left as it was.
    if (CurrentSessionIndex < 1 || CurrentSessionIndex > SessionCount) return;
    HVX3_VL_FillSessionSummaryForm(model, HVX3VLSessions[CurrentSessionIndex]);
}

bool HVX3_VL_FillSessionSummaryForm(int model, const HVX3VLSessionHeader& header) {
    frmVexaSummary& form = LoadedForm<frmVexaSummary>();
    try {
        // The header copy and the globals must be set before the helpers below run, since they
        // read them.
        HVX3VLCurrentSession = header;
        CurrentInstrumentType = model;
        SessionPointCount = header.PointCount;

        HVX3_VL_SetGasNames(header);

        SessionAlarmSymbols = HVX3_VL_SessionAlarmSymbols(model, header);
        LoadInstrumentPicture(form.img_Instrument,
                              model == VexaLiteModel ? QStringLiteral("vexa_lite.Ico") : QStringLiteral("HVX3.Ico"));

        // 'z' marks a session with alarms. It shows the alarm panel text, the first check box and
        // the alarm summary.
        if (SessionAlarmSymbols.contains('z')) {
            form.UpdateALARMPanel(10, UITexts[942]);
            form.CB[0]->setVisible(true);
            HVX3VLAlarmTexts texts;
            HVX3_VL_ShowSessionAlarmSummary(HVX3_VL_ModelName(model), texts);
        } else {
            form.UpdateALARMPanel(20, " ");
            form.CB[0]->setVisible(false);
        }
        // Letting events run lets the window repaint between the slower steps.
        QCoreApplication::processEvents();
        form.CB[8]->setVisible(HVX3_VL_IsPeakResetInfoAvailable(model));
        QCoreApplication::processEvents();

        ShowSessionFields(form, header, SessionAlarmSymbols);
        ShowChannelRows(form, model, header, SessionAlarmSymbols);

        form.update();
        QCoreApplication::processEvents();
        return true;
    } catch (const RuntimeError& error) {
        MsgBox(UITexts[602] + QString::number(error.Number) + " (" + error.Description + UITexts[630] + "\r\n" +
                   UITexts[604] + "\r\n" + UITexts[605],
               Mb::Critical, QStringLiteral("Error Initializing Session Sumary Form"));
    } catch (const std::exception& error) {
        MsgBox(UITexts[602] + "0 (" + QString::fromUtf8(error.what()) + UITexts[630] + "\r\n" + UITexts[604] + "\r\n" +
                   UITexts[605],
               Mb::Critical, QStringLiteral("Error Initializing Session Sumary Form"));
    }
    form.update();
    return false;
}

}  // namespace fenlor
