#include "families/vexaultra_kiroultra/VexaUltra_Alarms.h"

#include "core/Settings.h"
#include "core/UITexts.h"
#include "core/Utilities.h"
#include "families/vexaultra_kiroultra/VexaUltra.h"
#include "platform/AnsiText.h"
#include "platform/Format.h"
#include "platform/Twips.h"
#include "platform/WidgetColours.h"
#include "views/frmVexaAlarms.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace fenlor {

namespace {

using namespace Bgr;

bool IsEnglish() { return Language.toUpper() == u"ENGLISH"; }

// "gas word" in English, "word gas" in the other languages; `joint` goes
// between them in English.
QString Caption(const QString& gas, int text, const QString& joint = {}) {
    return IsEnglish() ? gas + joint + UITexts[text] : UITexts[text] + " " + gas;
}

void ShowLevel(QLineEdit* box, qint32 level, double divisor, const QString& pattern, const QString& unit = {}) {
    if (level == 0) {
        box->setText(" " + UITexts[346]);
        SetForeColour(box, QPalette::Text, Red);
        return;
    }
    box->setText(Format(level / divisor, pattern) + unit);
    SetForeColour(box, QPalette::Text, Black);
}

void ShowNotAvailable(std::initializer_list<QLineEdit*> boxes) {
    for (QLineEdit* box : boxes) {
        box->setText(QStringLiteral(" N/A"));
        SetForeColour(box, QPalette::Text, Green);
    }
}

void Hide(std::initializer_list<QWidget*> widgets) {
    for (QWidget* w : widgets) w->setVisible(false);
}

// The window ends under the frame just filled.
void FitToFrame(frmVexaAlarms& form, const QGroupBox* frame) {
    const int bottom = frame->y() + frame->height();
    form.setFixedHeight(bottom + form.CB->height() + TwipsToPixels(600));
    form.CB->move(form.CB->x(), bottom + TwipsToPixels(200));
}

QString SensorName(const QByteArray& stored) { return DecodeSensorNameUpToNul(FromAnsi(stored)); }

void FillO2(frmVexaAlarms& form, const VUSessionHeader& s, const QString& gas) {
    if (!VU_IsO2Installed(s.SensorFlags)) {
        ShowNotAvailable({form.txt_O2_Low, form.txt_O2_High});
        Hide({form.txt_O2_Low, form.txt_O2_High, form.lbl_O2Low, form.lbl_O2High});
        return;
    }
    form.fra_O2LELAlarms->setTitle(IsEnglish() ? " " + gas + " " + UITexts[940] : " " + UITexts[940] + " " + gas);
    form.lbl_O2Low->setText(Caption(gas, 937));
    form.lbl_O2High->setText(Caption(gas, 938));
    ShowLevel(form.txt_O2_Low, s.O2LowAlarm, 10, QStringLiteral(" #0.0"), QStringLiteral("%"));
    ShowLevel(form.txt_O2_High, s.O2HighAlarm, 10, QStringLiteral(" #0.0"), QStringLiteral("%"));
    FitToFrame(form, form.fra_O2LELAlarms);
}

void FillLEL(frmVexaAlarms& form, const VUSessionHeader& s, const QString& o2Gas) {
    if (!VU_IsLELInstalled(s.SensorFlags)) {
        ShowNotAvailable({form.txt_LEL_Ceiling});
        Hide({form.txt_LEL_Ceiling, form.lbl_LELCeiling});
        return;
    }
    const bool methane = VU_IsCH4Enabled(s.SensorFlags);
    const QString name = methane ? QStringLiteral("CH4") : UITexts[360];
    form.lbl_LELCeiling->setText(IsEnglish() ? " " + name + UITexts[939] : " " + UITexts[939] + " " + name);
    const bool afterO2 = !form.fra_O2LELAlarms->title().isEmpty();
    const QString gases = afterO2 ? o2Gas + "/" + name : name;
    form.fra_O2LELAlarms->setTitle(IsEnglish() ? " " + gases + UITexts[940]
                                               : (afterO2 ? "" : " ") + UITexts[940] + " " + gases);
    if (methane)
        ShowLevel(form.txt_LEL_Ceiling, s.LELAlarm, 200, QStringLiteral(" #0.0"), QStringLiteral("%"));
    else
        ShowLevel(form.txt_LEL_Ceiling, s.LELAlarm, 10, QStringLiteral(" #0"), QStringLiteral("%"));
    if (s.LELAlarm != 0) FitToFrame(form, form.fra_O2LELAlarms);
}

struct ToxFrame {
    QGroupBox* frame;
    QLabel *ceilingLabel, *stelLabel, *twaLabel;
    QLineEdit *ceiling, *stel, *twa;
    QString gas;
    qint32 ceilingLevel, stelLevel, twaLevel;
    QString twaPattern;
};

void FillTox(frmVexaAlarms& form, bool installed, const ToxFrame& t) {
    if (!installed) {
        t.frame->setVisible(false);
        ShowNotAvailable({t.ceiling, t.stel, t.twa});
        return;
    }
    t.frame->setVisible(true);
    t.frame->setTitle(Caption(t.gas, 940));
    t.ceilingLabel->setText(Caption(t.gas, 939));
    t.stelLabel->setText(Caption(t.gas, 361, " "));
    t.twaLabel->setText(Caption(t.gas, 362, " "));
    const QString pattern = QStringLiteral(" ##0.0 ppm");
    ShowLevel(t.ceiling, t.ceilingLevel, 10, pattern);
    ShowLevel(t.stel, t.stelLevel, 10, pattern);
    ShowLevel(t.twa, t.twaLevel, 10, t.twaPattern);
    FitToFrame(form, t.frame);
}

}  // namespace

void VU_ReadAlarmSettings(frmVexaAlarms& form) {
    const VUSessionHeader& s = VUCurrentSession;
    Hide({form.txt_TOX1_Warning, form.lbl_TOX1Warning, form.txt_TOX2_Warning, form.lbl_TOX2Warning,
          form.txt_TOX3_Warning, form.lbl_TOX3Warning});
    const QString o2Gas = SensorName(s.O2Name);
    FillO2(form, s, o2Gas);
    FillLEL(form, s, o2Gas);
    form.fra_O2LELAlarms->setVisible(VU_IsO2Installed(s.SensorFlags) || VU_IsLELInstalled(s.SensorFlags));
    Hide({form.lbl_HC_Ceiling, form.txt_HC_Ceiling});
    FillTox(form, VU_IsTOX1Installed(s.SensorFlags),
            {form.fra_TOX1Alarms, form.lbl_TOX1Ceiling, form.lbl_TOX1Stel, form.lbl_TOX1Twa, form.txt_TOX1_Ceiling,
             form.txt_TOX1_Stel, form.txt_TOX1_Twa, SensorName(s.TOX1Name), s.TOX1Alarm, s.TOX1STELAlarm,
             s.TOX1TWAAlarm, QStringLiteral(" ##0.0 ppm")});
    FillTox(form, VU_IsTOX2Installed(s.SensorFlags),
            {form.fra_TOX2Alarms, form.lbl_TOX2Ceiling, form.lbl_TOX2Stel, form.lbl_TOX2Twa, form.txt_TOX2_Ceiling,
             form.txt_TOX2_Stel, form.txt_TOX2_Twa, SensorName(s.TOX2Name), s.TOX2Alarm, s.TOX2STELAlarm,
             s.TOX2TWAAlarm, QStringLiteral(" ##0.0 ppm ")});
}

}  // namespace fenlor
