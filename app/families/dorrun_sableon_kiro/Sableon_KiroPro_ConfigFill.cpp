/*
 * Holds the helpers that both the Dorrun/Sableon fill and the Kiro fill call: rounding a spinner
 * limit through its number format, gating on the firmware version, showing the instrument clock
 * and the STEL period list, building the record pointers for a sensor's level spinners, and
 * colouring a list's text. The clock and STEL period helpers write their corrections back into the
 * global records they show. Because the upload reads those same records, the corrected values are
 * what it sends. ConfigLevelView and ConfigClockOfInstrument return only pointers into those
 * records, so they must outlive the dialog's use of the views.
 */
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_ConfigFill.h"

#include <QComboBox>
#include <QLabel>

#include "config_editor/frmVexaConfig.h"
#include "core/Global.h"
#include "link/Instrument_IO_Codec.h"
#include "platform/Dialogs.h"
#include "link/Instrument_IO_Config.h"
#include "platform/Format.h"
#include "platform/WidgetColours.h"

namespace fenlor {

// For example, 20.94 with format "0.0" formats as "20.9" and is read back as 20.9.
double ConfigLimitAsShown(double value, const QString& format) { return Val(Format(value, format)); }

// Reads the global FirmwareVersion as thousandths, so 1700 means 1.700.
bool ConfigFirmwareAtLeast(qint64 thousandths) { return VersionThousandths(FirmwareVersion) >= thousandths; }

void FillConfigClock(frmVexaConfig& form) {
    InstrumentClockData& clock = InstrumentClock;
    form.ShowTimeDateControls(true);
    form.ShowDataloggerControls(true);
    form.DisplayTIMESetting(clock.Hour, clock.Minute, clock.Second, clock.AmPmIndex);
    // A two-digit year under 90 gets 100 added, then 1900: 5 becomes 2005 and 95 becomes 1995.
    // Years of 100 and up are left as stored.
    if (clock.Year < 100) clock.Year = qint16(clock.Year + (clock.Year < 90 ? 100 : 0) + 1900);
    // Month 13 is kept as it is, and any month outside 1..13 becomes 13.
    if (clock.Month < 1 || clock.Month > 13) clock.Month = 13;
    form.DisplayDATESetting(clock.Day, clock.Month, clock.Year);
}

ConfigClock ConfigClockOfInstrument() {
    InstrumentClockData& c = InstrumentClock;
    // Returns pointers into the global clock, which the dialog writes back through.
    return {&c.Hour, &c.Minute, &c.Second, &c.Day, &c.Month, &c.Year, &c.AmPmIndex};
}

void FillConfigStelPeriod(frmVexaConfig& form, qint32& minutes, const QString& title) {
    form.lbl_STEL_Period->show();
    form.cbo_STELPeriod->show();
    form.lbl_SBIM[1]->show();
    // Out of range, the period becomes 15 in the record and list index 10 (15 - 5) is selected.
    if (minutes < 5 || minutes > 30) {
        minutes = 15;
        form.cbo_STELPeriod->setCurrentIndex(10);
        MsgBox("The STEL Calculation Interval is Out of Range.  The instrument's configuration must be upload to "
               "restore this value.  A default of 15 minitues has been set.",
               Mb::Critical, title);
    } else {
        // List index is the period minus 5: 5 minutes gives index 0 and 30 gives index 25.
        form.cbo_STELPeriod->setCurrentIndex(minutes - 5);
    }
}

ConfigSensor ConfigLevelView(qint32& warning, qint32& danger, qint32* stel, qint32* twa, qint32& calGas,
                             SensorDisplayFormat& display) {
    ConfigSensor view;
    // Every pointer leads into the caller's record, which must outlive the view.
    view.FirstLevel = &warning;
    view.SecondLevel = &danger;
    view.StelAlarm = stel;
    view.TwaAlarm = twa;
    view.AutoCalLevel = &calGas;
    view.DisplayResolution = &display.Scale;
    view.DisplayFormat = &display.NumberFormat;
    view.DisplayIncrement = &display.Resolution;
    view.DisplayDecimals = &display.Decimals;
    view.DisplayUnit = &display.UnitText;
    return view;
}

void ShowConfigListColour(QComboBox* list, quint32 bgr) {
    // Sets both palette roles to the same BGR colour.
    SetForeColour(list, QPalette::ButtonText, bgr);
    SetForeColour(list, QPalette::Text, bgr);
}

}  // namespace fenlor
