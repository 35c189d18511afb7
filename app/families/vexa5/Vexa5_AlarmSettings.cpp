/*
 * Fills the alarm window from V5CurrentSession, which is the session shown in the summary. The
 * warning fields of all three TOX slots are hidden first. Then the O2 frame, the combustible frame
 * and the three TOX frames are filled, each with its installed flag, gas name and levels. Each
 * level keeps the raw value next to its text. O2 and LEL levels are scaled by a fixed divisor, and
 * TOX levels by the channel's own divisor from V5_GasScale.
 */
#include "families/vexa5/Vexa5_AlarmSettings.h"

#include "core/UITexts.h"
#include "families/vexa5/Vexa5.h"
#include "families/vexa5/Vexa5_Scaling.h"
#include "platform/Format.h"
#include "views/frmVexaAlarms.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

namespace fenlor {

namespace {

// For example, a level of 195 with divisor 10 becomes 19.5 before formatting, and the percent sign
// is appended after.
AlarmLevelText Percent(qint32 level, int divisor) { return {level, Format(level / double(divisor), " #0.0") + "%"}; }

// A TOX level in the channel's own divisor: hundredths show two decimals.
AlarmLevelText Ppm(const V5SessionHeader& h, V5Gas gas, qint32 level) {
    const int divisor = V5_GasScale(h, gas).Divisor;
    // Any divisor other than 100 gets one decimal. For example, a level of 250 with divisor 100
    // shows as 2.50, while 250 with divisor 10 shows as 25.0.
    return {level, Format(level / double(divisor), divisor == 100 ? " #0.00 ppm" : " #0.0 ppm")};
}

ToxAlarmLevels ToxLevels(const V5SessionHeader& h, V5Gas gas, qint32 ceiling, qint32 stel, qint32 twa) {
    return {V5_GasName(h, gas), Ppm(h, gas, ceiling), Ppm(h, gas, stel), Ppm(h, gas, twa)};
}

}  // namespace

void V5_ReadAlarmSettings(frmVexaAlarms& form) {
    const V5SessionHeader& h = V5CurrentSession;
    const V5FlagArray& f = h.SensorFlags;
    const QString disabled = UITexts[411] + " ";
    // These fields are hidden on every call, whatever sensors the session has.
    for (QWidget* w : std::initializer_list<QWidget*>{form.txt_TOX1_Warning, form.lbl_TOX1Warning, form.txt_TOX2_Warning,
                                                      form.lbl_TOX2Warning, form.txt_TOX3_Warning, form.lbl_TOX3Warning})
        w->setVisible(false);
    const QString o2Gas = V5_GasName(h, V5Gas::O2);
    FillO2AlarmLevels(form, V5_IsO2Installed(f), o2Gas, Percent(h.O2LowAlarm, 10), Percent(h.O2HighAlarm, 10),
                      disabled);
    const bool methane = V5_ReadsMethane(h);
    FillCombustibleAlarmLevel(form, V5_IsLELInstalled(f), methane ? QStringLiteral("CH4") : UIText(360), o2Gas,
                              Percent(h.LELAlarm, methane ? 200 : 10), disabled, true);
    // The O2 and LEL frame stays visible while at least one of the two sensors is installed.
    form.fra_O2LELAlarms->setVisible(V5_IsO2Installed(f) || V5_IsLELInstalled(f));
    form.lbl_HC_Ceiling->setVisible(false);
    form.txt_HC_Ceiling->setVisible(false);
    FillToxAlarmLevels(form, 1, V5_IsTOX1Installed(f),
                       ToxLevels(h, V5Gas::TOX1, h.TOX1CeilingAlarm, h.TOX1STELAlarm, h.TOX1TWAAlarm), disabled);
    FillToxAlarmLevels(form, 2, V5_IsTOX2Installed(f),
                       ToxLevels(h, V5Gas::TOX2, h.TOX2CeilingAlarm, h.TOX2STELAlarm, h.TOX2TWAAlarm), disabled);
    // The second gas of a dual sensor; without one the frame has nothing to show.
    FillToxAlarmLevels(form, 3, V5_DualToxSlot(h) != 0,
                       ToxLevels(h, V5Gas::TOX3, h.TOX3CeilingAlarm, h.TOX3STELAlarm, h.TOX3TWAAlarm), disabled);
}

}  // namespace fenlor
