/*
 * Fills the alarm settings window from the levels stored in VUCurrentSession. It hides every
 * warning field and the HC ceiling. Each sensor's installed flag, decoded name and formatted level
 * texts then go to the shared fill helpers, which lay out the O2, combustible and TOX1/TOX2 rows.
 * Levels are stored as whole numbers and divided for display: most by 10, a CH4 combustible level
 * by 200.
 */
#include "families/vexaultra_kiroultra/VexaUltra_Alarms.h"

#include "core/UITexts.h"
#include "core/Utilities.h"
#include "families/vexaultra_kiroultra/VexaUltra.h"
#include "platform/AnsiText.h"
#include "platform/Format.h"
#include "views/frmVexaAlarms.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

namespace fenlor {

namespace {

// A level of 0 shows the disabled text, others the level / `divisor` in `pattern`.
AlarmLevelText Level(qint32 level, double divisor, const QString& pattern, const QString& unit = {}) {
    // The raw level travels with its text so the fill helper can tell a 0 level apart. For
    // example, 195 with divisor 10 formats 19.5 before the unit.
    return {level, Format(level / divisor, pattern) + unit};
}

// Stored names are ANSI bytes, decoded only up to the first NUL.
QString SensorName(const QByteArray& stored) { return DecodeSensorNameUpToNul(FromAnsi(stored)); }

}  // namespace

void VU_ReadAlarmSettings(frmVexaAlarms& form) {
    const VUSessionHeader& s = VUCurrentSession;
    const VUFlagArray& f = s.SensorFlags;
    const QString disabled = " " + UITexts[346];
    // All three TOX warning rows are hidden here; TOX3 is never filled afterwards.
    for (QWidget* w : std::initializer_list<QWidget*>{form.txt_TOX1_Warning, form.lbl_TOX1Warning, form.txt_TOX2_Warning,
                                                      form.lbl_TOX2Warning, form.txt_TOX3_Warning, form.lbl_TOX3Warning})
        w->setVisible(false);
    const QString o2Gas = SensorName(s.O2Name);
    const QString percent = QStringLiteral("%");
    // O2 levels are tenths of a percent, shown with one decimal.
    FillO2AlarmLevels(form, VU_IsO2Installed(f), o2Gas, Level(s.O2LowAlarm, 10, " #0.0", percent),
                      Level(s.O2HighAlarm, 10, " #0.0", percent), disabled);
    // The CH4 bit changes the label, the divisor and the decimals. A level of 100 shows 0.5 as
    // CH4, or 10 otherwise.
    const bool methane = VU_IsCH4Enabled(f);
    // A disabled combustible level leaves the window sized to the O2 row.
    FillCombustibleAlarmLevel(form, VU_IsLELInstalled(f), methane ? QStringLiteral("CH4") : UITexts[360], o2Gas,
                              methane ? Level(s.LELAlarm, 200, " #0.0", percent) : Level(s.LELAlarm, 10, " #0", percent),
                              disabled, false);
    // The O2/LEL frame appears when either sensor is installed.
    form.fra_O2LELAlarms->setVisible(VU_IsO2Installed(f) || VU_IsLELInstalled(f));
    form.lbl_HC_Ceiling->setVisible(false);
    form.txt_HC_Ceiling->setVisible(false);
    const QString ppm = QStringLiteral(" ##0.0 ppm");
    // TOX levels are tenths of a ppm; the reading, STEL and TWA levels all use the same pattern.
    FillToxAlarmLevels(form, 1, VU_IsTOX1Installed(f),
                       {SensorName(s.TOX1Name), Level(s.TOX1Alarm, 10, ppm), Level(s.TOX1STELAlarm, 10, ppm),
                        Level(s.TOX1TWAAlarm, 10, ppm)},
                       disabled);
    FillToxAlarmLevels(form, 2, VU_IsTOX2Installed(f),
                       {SensorName(s.TOX2Name), Level(s.TOX2Alarm, 10, ppm), Level(s.TOX2STELAlarm, 10, ppm),
                        Level(s.TOX2TWAAlarm, 10, ppm + " ")},
                       disabled);
}

}  // namespace fenlor
