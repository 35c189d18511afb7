// What each model's configuration dialog shows of the settings only some
// models have: each control shows exactly where the model has it and holds
// the setting the instrument's records encode (chosen unlike the design's
// and unlike a list's first entry, so a setting left from the design shows),
// and the printed report prints what the dialog shows, a blank where it
// hides the control. Each switch reads its own option bit and no other, and
// the calibration reminder opens in the colour of a value not yet changed.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <map>
#include <set>

#include "config_editor/ConfigReport.h"
#include "config_editor/ModelConfigReads.h"
#include "config_editor/frmKIROConfig.h"
#include "families/vexaultra_kiroultra/KiroUltraConfigFixtures.h"
#include "families/vexaultra_kiroultra/KiroUltra_Configure.h"
#include "platform/Dialogs.h"
#include "platform/NumericSpinner.h"
#include "reports/ReportTestSupport.h"
#include "support/PdfLayout.h"

namespace fenlor::test {
namespace {

// The controls that only some models (or firmwares, or sensors) have.
const char* const ModelControls[] = {
    // Alarms
    "chkDisableWarningAlms", "chk_Enable_STEL_Alarms", "chk_Enable_TWA_Alarms", "chk_Enable_PEAK_Readings",
    "cbo_SensorSelection", "Sspn_LEL_Warning_Alarm", "Sspn_TOX1_Warning_Alarm", "Sspn_TOX1_Stel_Alarm",
    "Sspn_TOX1_Twa_Alarm", "Sspn_TOX2_Stel_Alarm", "Sspn_TOX2_Twa_Alarm", "Sspn_Dilution_Low_Alarm",
    // Datalogger
    "txt_DL_interval",
    // Features
    "txt_Security", "chk_Alarm_Latch_Enabled", "chk_Ok_Mode_Alarm_Latch_Enabled", "opt_Oper_Mode_Tech",
    "opt_Oper_Mode_Basic", "opt_Oper_Mode_OK", "opt_Oper_Mode_Peak_Basic", "chk_TOX1_Dec_Pt_Enabled",
    "chk_TOX2_Dec_Pt_Enabled", "chk_TOX3_Dec_Pt_Enabled", "cbo_STELPeriod", "chk_Vibrator_Installed", "chk_NoTurnOff",
    "chk_VibPowerSaveMode", "chk_Disable3ButtonCal", "chk_3YearLTD", "chkSimpleClamp", "cboAlarmTone",
    "cboCOSHCrossSen", "txtPinNum", "chkStelTwaSilenceST",
    // Auto Calibration
    "fra_CalFactors", "opt_CH4_Enabled", "opt_LEL_Enabled", "txt_Cal_Remind_Interval", "chk_Cal_Due_Lockout_Enabled",
    "cbo_ZeroCalReminder", "cbo_BumpTestReminder"};

// The user sees the control: neither it nor a frame around it is hidden,
// and its tab is one the model has.
bool ShownToUser(const QTabWidget* tabs, const QWidget* control) {
    for (const QWidget* w = control; w && !w->isWindow(); w = w->parentWidget()) {
        if (qobject_cast<const QStackedWidget*>(w->parentWidget()))
            return tabs->isTabVisible(tabs->indexOf(const_cast<QWidget*>(w)));
        if (w->isHidden()) return false;
    }
    return true;
}
bool ShownToUser(const frmVexaConfig& form, const QWidget* control) {
    return ShownToUser(form.sst_Config_Tabs, control);
}

// A control's setting as the user reads it: "on" or "off" for a switch or
// an option, the text shown otherwise, nothing for a frame.
QString Setting(const QWidget* control) {
    if (const auto* box = qobject_cast<const QAbstractButton*>(control)) return box->isChecked() ? "on" : "off";
    if (const auto* list = qobject_cast<const QComboBox*>(control)) return list->currentText();
    if (const auto* spinner = qobject_cast<const NumericSpinner*>(control)) return spinner->Text().trimmed();
    if (const auto* box = qobject_cast<const QLineEdit*>(control)) return box->text().trimmed();
    return QString();
}

using Settings = std::map<QString, QString>;

// Every one of `controls` the user sees, with its setting.
template <std::size_t N>
Settings ShownSettings(const QWidget& window, const QTabWidget* tabs, const char* const (&controls)[N]) {
    Settings shown;
    for (const char* name : controls) {
        const QWidget* control = window.findChild<QWidget*>(name);
        EXPECT_NE(control, nullptr) << name;
        if (control && ShownToUser(tabs, control)) shown[name] = Setting(control);
    }
    return shown;
}

// The shown settings are exactly those expected.
void ExpectShown(const Settings& shown, const Settings& expected) {
    for (const auto& [name, value] : shown)
        EXPECT_TRUE(expected.count(name)) << name.toStdString() << " shows \"" << value.toStdString() << "\"";
    for (const auto& [name, value] : expected) {
        const auto found = shown.find(name);
        if (found == shown.end()) ADD_FAILURE() << name.toStdString() << " is hidden";
        else EXPECT_EQ(found->second, value) << name.toStdString();
    }
}

// A row of the printed report, its label beside the setting of a control.
struct PrintedRow {
    const char* label;
    const char* control;
    QString (*printed)(const QWidget* control);
};
QString AsShown(const QWidget* control) { return Setting(control); }
QString EnabledOrDisabled(const QWidget* box) { return Setting(box) == "on" ? "Enabled" : "Disabled"; }
QString TrueOrFalse(const QWidget* box) { return Setting(box) == "on" ? "True" : "False"; }

const PrintedRow PrintedRows[] = {
    {"Alarm Latch:", "chk_Alarm_Latch_Enabled", EnabledOrDisabled},
    {"Security Beep Interval:", "txt_Security", AsShown},
    {"Cal Reminder Interval", "txt_Cal_Remind_Interval", AsShown},
    {"Interval (mm:ss)", "txt_DL_interval", AsShown},
    {"TWA Alarms", "chk_Enable_TWA_Alarms", EnabledOrDisabled},
    {"STEL Alarms", "chk_Enable_STEL_Alarms", EnabledOrDisabled},
    {"PEAK Readings", "chk_Enable_PEAK_Readings", EnabledOrDisabled},
    {"STEL Cal Interval", "cbo_STELPeriod", AsShown},
    {"Vibrator Installed", "chk_Vibrator_Installed", TrueOrFalse},
};

// What paper prints beside a label (the field that starts right after it on
// its line): empty when that field prints nothing, null when the label does
// not print.
QString PrintedBeside(const PrintedReport& report, const QString& label) {
    const std::vector<PlacedField> labels = report.FieldsReading(label);
    if (labels.empty()) return QString();
    const QRectF at = labels.front().Rect;
    for (const PlacedField& f : report.Fields)
        if (f.Page == labels.front().Page && qAbs(f.Rect.top() - at.top()) < 1 && f.Rect.left() >= at.right() &&
            f.Rect.left() < at.right() + 10)
            return f.Text;
    return QString("");
}

struct ModelCase {
    const char* name;
    int model;
    std::function<void()> read;
    std::function<void()> open;
    Settings shown;
};

const Settings DorrunSableonCommon = {
    {"chkDisableWarningAlms", "on"}, {"chk_Enable_TWA_Alarms", "on"}, {"Sspn_LEL_Warning_Alarm", "10 %"},
    {"Sspn_TOX1_Warning_Alarm", "10 ppm"}, {"Sspn_TOX1_Stel_Alarm", "33 ppm"}, {"Sspn_TOX1_Twa_Alarm", "43 ppm"},
    {"Sspn_TOX2_Stel_Alarm", "34 ppm"}, {"Sspn_TOX2_Twa_Alarm", "44 ppm"}, {"txt_DL_interval", "01:01"},
    {"txt_Security", "01:40"}, {"chk_Alarm_Latch_Enabled", "on"}, {"fra_CalFactors", ""},
    {"txt_Cal_Remind_Interval", "60 day(s)"}, {"chk_Cal_Due_Lockout_Enabled", "on"}};

Settings With(Settings settings, const Settings& more) {
    for (const auto& [name, value] : more) settings[name] = value;
    return settings;
}

// What a Kiro with a toxic sensor, datalogger and clock shows on every model.
const Settings KiroToxic = {{"chk_Enable_PEAK_Readings", "on"}, {"Sspn_TOX1_Warning_Alarm", "3 ppm"},
                            {"chk_Vibrator_Installed", "on"}, {"fra_CalFactors", ""}};
const Settings KiroFeatures = {{"txt_DL_interval", "01:01"}, {"txt_Security", "01:40"},
                               {"chk_Alarm_Latch_Enabled", "on"}};

const ModelCase Cases[] = {
    {"VexaLite", VexaLiteModel, [] { ReadVexaLite(VexaLiteModel); }, [] { LoadConfigurationForm(); },
     {{"txt_DL_interval", "01:01"}, {"txt_Security", "01:40"}, {"chk_Alarm_Latch_Enabled", "on"},
      {"chk_Ok_Mode_Alarm_Latch_Enabled", "on"}, {"opt_Oper_Mode_Tech", "off"}, {"opt_Oper_Mode_Basic", "on"},
      {"opt_Oper_Mode_OK", "off"}, {"opt_Oper_Mode_Peak_Basic", "off"}, {"chk_TOX1_Dec_Pt_Enabled", "on"},
      {"chk_TOX2_Dec_Pt_Enabled", "on"}, {"Sspn_TOX1_Stel_Alarm", "15 ppm"}, {"Sspn_TOX1_Twa_Alarm", "10 ppm"},
      {"Sspn_TOX2_Stel_Alarm", "5.0 ppm"}, {"Sspn_TOX2_Twa_Alarm", "2.0 ppm"}, {"fra_CalFactors", ""},
      {"opt_CH4_Enabled", "on"}, {"opt_LEL_Enabled", "off"}, {"txt_Cal_Remind_Interval", "45 day(s)"},
      {"chk_Cal_Due_Lockout_Enabled", "on"}}},
    {"Halvex3", Halvex3Model, [] { ReadVexaLite(Halvex3Model); }, [] { LoadConfigurationForm(); },
     {{"txt_DL_interval", "01:01"}, {"txt_Security", "01:40"}, {"chk_Alarm_Latch_Enabled", "on"},
      {"chk_Ok_Mode_Alarm_Latch_Enabled", "on"}, {"opt_Oper_Mode_Tech", "on"}, {"opt_Oper_Mode_Basic", "off"},
      {"opt_Oper_Mode_OK", "off"}, {"opt_Oper_Mode_Peak_Basic", "off"}, {"chk_TOX1_Dec_Pt_Enabled", "on"},
      {"chk_TOX2_Dec_Pt_Enabled", "on"}, {"chk_TOX3_Dec_Pt_Enabled", "on"}, {"Sspn_Dilution_Low_Alarm", "10.0 %"},
      {"Sspn_TOX1_Stel_Alarm", "15 ppm"}, {"Sspn_TOX1_Twa_Alarm", "10 ppm"}, {"Sspn_TOX2_Stel_Alarm", "5.0 ppm"},
      {"Sspn_TOX2_Twa_Alarm", "2.0 ppm"}, {"fra_CalFactors", ""}, {"opt_CH4_Enabled", "on"},
      {"opt_LEL_Enabled", "off"}, {"txt_Cal_Remind_Interval", "45 day(s)"}, {"chk_Cal_Due_Lockout_Enabled", "on"}}},
    {"VexaUltra", 4, [] { ReadVexaUltra(); }, [] { VU_LoadConfigurationForm(); },
     {{"txt_DL_interval", "01:00"}, {"txt_Security", "00:30"}, {"chk_Alarm_Latch_Enabled", "on"},
      {"chk_Ok_Mode_Alarm_Latch_Enabled", "on"}, {"opt_Oper_Mode_Tech", "off"}, {"opt_Oper_Mode_Basic", "on"},
      {"opt_Oper_Mode_OK", "off"}, {"chk_TOX1_Dec_Pt_Enabled", "on"}, {"chk_TOX2_Dec_Pt_Enabled", "on"},
      {"Sspn_TOX1_Stel_Alarm", "35.0 ppm"}, {"Sspn_TOX1_Twa_Alarm", "25.0 ppm"}, {"Sspn_TOX2_Stel_Alarm", "35.0 ppm"},
      {"Sspn_TOX2_Twa_Alarm", "25.0 ppm"}, {"fra_CalFactors", ""}, {"opt_CH4_Enabled", "on"},
      {"opt_LEL_Enabled", "off"}}},
    {"Vexa5", 5, [] { ReadVexa5(); }, [] { V5_LoadConfigurationForm(); },
     {{"txt_DL_interval", "01:00"}, {"txt_Security", "01:30"}, {"chk_Alarm_Latch_Enabled", "on"},
      {"chk_Ok_Mode_Alarm_Latch_Enabled", "on"}, {"opt_Oper_Mode_Tech", "off"}, {"opt_Oper_Mode_Basic", "on"},
      {"opt_Oper_Mode_OK", "off"}, {"opt_Oper_Mode_Peak_Basic", "off"}, {"chk_TOX1_Dec_Pt_Enabled", "on"},
      {"chk_TOX2_Dec_Pt_Enabled", "on"}, {"Sspn_TOX1_Stel_Alarm", "10.0 ppm"}, {"Sspn_TOX1_Twa_Alarm", "5.0 ppm"},
      {"Sspn_TOX2_Stel_Alarm", "10.0 ppm"}, {"Sspn_TOX2_Twa_Alarm", "5.0 ppm"}, {"fra_CalFactors", ""},
      {"opt_CH4_Enabled", "on"}, {"opt_LEL_Enabled", "off"}, {"txt_Cal_Remind_Interval", "45 day(s)"},
      {"chk_Cal_Due_Lockout_Enabled", "on"}}},
    {"Dorrun", DorrunModel, [] { ReadDorrunSableon(DorrunModel); }, DorrunSableonDialog(DorrunModel),
     With(DorrunSableonCommon,
          {{"chk_Enable_STEL_Alarms", "on"}, {"chk_Enable_PEAK_Readings", "on"}, {"cbo_SensorSelection", "CO/H2S"},
           {"cbo_STELPeriod", "15"}, {"chk_Vibrator_Installed", "on"}, {"cboCOSHCrossSen", "7"},
           {"cbo_BumpTestReminder", "45"}})},
    {"Sableon", SableonModel, [] { ReadDorrunSableon(SableonModel); }, DorrunSableonDialog(SableonModel),
     DorrunSableonCommon},
    {"KiroProCO", KiroProModel, [] { ReadKiro(KiroProModel, 1, 9.05f, true); }, KiroDialog(KiroProModel),
     With(With(KiroToxic, KiroFeatures),
          {{"chkDisableWarningAlms", "on"}, {"chk_Enable_STEL_Alarms", "on"}, {"chk_Enable_TWA_Alarms", "on"},
           {"Sspn_TOX1_Stel_Alarm", "40 ppm"}, {"Sspn_TOX1_Twa_Alarm", "25 ppm"}, {"cbo_STELPeriod", "15"},
           {"chk_NoTurnOff", "on"}, {"chk_VibPowerSaveMode", "on"}, {"chk_Disable3ButtonCal", "on"},
           {"chkSimpleClamp", "on"}, {"cboAlarmTone", "Trill"}, {"txtPinNum", "4321"},
           {"chkStelTwaSilenceST", "on"}, {"txt_Cal_Remind_Interval", "60 day(s)"},
           {"chk_Cal_Due_Lockout_Enabled", "on"}, {"cbo_BumpTestReminder", "45"}})},
    // A hydrogen sulphide sensor on a KiroPro of the new generation shows
    // its decimal point switch, its levels in tenths.
    {"KiroProH2S", KiroProModel, [] { ReadKiro(KiroProModel, 2, 9.05f, true); }, KiroDialog(KiroProModel),
     With(With(KiroToxic, KiroFeatures),
          {{"chkDisableWarningAlms", "on"}, {"chk_Enable_STEL_Alarms", "on"}, {"chk_Enable_TWA_Alarms", "on"},
           {"Sspn_TOX1_Warning_Alarm", "3.0 ppm"}, {"Sspn_TOX1_Stel_Alarm", "40.0 ppm"},
           {"Sspn_TOX1_Twa_Alarm", "25.0 ppm"}, {"cbo_STELPeriod", "15"}, {"chk_NoTurnOff", "on"},
           {"chk_VibPowerSaveMode", "on"}, {"chk_Disable3ButtonCal", "on"}, {"chkSimpleClamp", "on"},
           {"cboAlarmTone", "Trill"}, {"txtPinNum", "4321"}, {"chkStelTwaSilenceST", "on"},
           {"chk_TOX1_Dec_Pt_Enabled", "on"}, {"txt_Cal_Remind_Interval", "60 day(s)"},
           {"chk_Cal_Due_Lockout_Enabled", "on"}, {"cbo_BumpTestReminder", "45"}})},
    // An oxygen sensor has no STEL period, and this firmware none of the
    // newer options.
    {"KiroProO2", KiroProModel, [] { ReadKiro(KiroProModel, 0, 7.40f, false); }, KiroDialog(KiroProModel),
     With(KiroFeatures,
          {{"chk_Enable_PEAK_Readings", "on"}, {"chk_Vibrator_Installed", "on"}, {"chkDisableWarningAlms", "on"},
           {"chk_NoTurnOff", "on"}, {"chk_Disable3ButtonCal", "on"}, {"txtPinNum", "4321"},
           {"txt_Cal_Remind_Interval", "60 day(s)"}, {"chk_Cal_Due_Lockout_Enabled", "on"}})},
    // The KiroLtd: no clock, datalogger, security beep, alarm options, STEL
    // or TWA.
    {"KiroLtdCO", KiroLtdModel, [] { ReadKiro(KiroLtdModel, 1, 6.90f, false); }, KiroDialog(KiroLtdModel),
     With(KiroToxic,
          {{"chk_NoTurnOff", "on"}, {"chk_Disable3ButtonCal", "on"}, {"txtPinNum", "4321"},
           {"txt_Cal_Remind_Interval", "60 day(s)"}, {"chk_Cal_Due_Lockout_Enabled", "on"},
           {"cbo_ZeroCalReminder", "7"}, {"cbo_BumpTestReminder", "45"}})},
    {"KiroLtdCONewGeneration", KiroLtdModel, [] { ReadKiro(KiroLtdModel, 1, 9.05f, true); }, KiroDialog(KiroLtdModel),
     With(KiroToxic,
          {{"chk_NoTurnOff", "on"}, {"chk_VibPowerSaveMode", "on"}, {"chk_Disable3ButtonCal", "on"},
           {"chk_3YearLTD", "on"}, {"chkSimpleClamp", "on"}, {"txtPinNum", "4321"},
           {"txt_Cal_Remind_Interval", "60 day(s)"}, {"chk_Cal_Due_Lockout_Enabled", "on"},
           {"cbo_ZeroCalReminder", "7"}, {"cbo_BumpTestReminder", "45"}})},
    // Methane in % by volume: 30 counts are 0.15 %.
    {"KiroVisionEXMethane", KiroVisionEXModel, [] { ReadKiro(KiroVisionEXModel, 13, 2.10f, false); },
     KiroDialog(KiroVisionEXModel),
     With(KiroFeatures,
          {{"chk_Enable_PEAK_Readings", "on"}, {"Sspn_LEL_Warning_Alarm", "0.15 %"}, {"chk_Vibrator_Installed", "on"},
           {"fra_CalFactors", ""}, {"opt_CH4_Enabled", "on"}, {"opt_LEL_Enabled", "off"}})},
    // The KiroVision EX always shows its STEL and TWA levels: it has no
    // switches for them.
    {"KiroVisionEXCO", KiroVisionEXModel, [] { ReadKiro(KiroVisionEXModel, 1, 2.10f, false); },
     KiroDialog(KiroVisionEXModel),
     With(With(KiroToxic, KiroFeatures),
          {{"Sspn_TOX1_Stel_Alarm", "40 ppm"}, {"Sspn_TOX1_Twa_Alarm", "25 ppm"}, {"cbo_STELPeriod", "15"}})},
    {"KiroVisionIRToxic", KiroVisionIRModel, [] { ReadKiro(KiroVisionIRModel, 15, 2.10f, false); },
     KiroDialog(KiroVisionIRModel),
     With(With(KiroToxic, KiroFeatures),
          {{"Sspn_TOX1_Warning_Alarm", "300 ppm"}, {"chk_Enable_STEL_Alarms", "on"}, {"chk_Enable_TWA_Alarms", "on"},
           {"Sspn_TOX1_Stel_Alarm", "4000 ppm"}, {"Sspn_TOX1_Twa_Alarm", "2500 ppm"}, {"cbo_STELPeriod", "15"},
           {"txt_Cal_Remind_Interval", "60 day(s)"}, {"chk_Cal_Due_Lockout_Enabled", "on"}})},
    {"KiroVisionIRCombustible", KiroVisionIRModel, [] { ReadKiro(KiroVisionIRModel, 13, 2.10f, false); },
     KiroDialog(KiroVisionIRModel),
     With(KiroFeatures,
          {{"chk_Enable_PEAK_Readings", "on"}, {"Sspn_LEL_Warning_Alarm", "0.15 %"}, {"chk_Vibrator_Installed", "on"},
           {"fra_CalFactors", ""}, {"opt_CH4_Enabled", "on"}, {"opt_LEL_Enabled", "off"},
           {"txt_Cal_Remind_Interval", "60 day(s)"}, {"chk_Cal_Due_Lockout_Enabled", "on"}})},
};

class ShownSettingsTest : public ::testing::TestWithParam<ModelCase> {
protected:
    void SetUp() override {
        LoadEnglishTables();
        SetInputBoxResponder([](const InputBoxCall&) { return std::optional<QString>(); });
    }
    void TearDown() override {
        SetInputBoxResponder({});
        UnloadForm<frmVexaConfig>();
        UnloadForm<frmDownload>();
        FirmwareVersion = 0;
    }

    // Opens the model's dialog from the records read; `look` sees it shown,
    // before it is cancelled. Returns how many dialogs were shown.
    static int Open(const ModelCase& c, const std::function<void(frmVexaConfig&)>& look) {
        int shownDialogs = 0;
        ModalResponderScope responder([&](QDialog& dialog) {
            auto* form = dynamic_cast<frmVexaConfig*>(&dialog);
            if (!form) return 0;
            ++shownDialogs;
            look(*form);
            form->CB[2]->click();
            return 0;
        });
        c.open();
        return shownDialogs;
    }

    // The printed report prints each row as the dialog shows its control,
    // and nothing where it hides it.
    void ExpectPrintedAsShown(const frmVexaConfig& form, int model) {
        const PrintedReport report =
            PrintTablesForLayout(ReportsDir + "VexaConfig.rpt",
                                 ConfigurationReportTables(form, model, GetInstrumentName(model)),
                                 folders.file("VexaConfig.pdf"));
        const QStringList faults = report.Faults();
        EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
        for (const PrintedRow& row : PrintedRows) {
            const QWidget* control = form.findChild<QWidget*>(row.control);
            const QString printed = PrintedBeside(report, row.label);
            if (ShownToUser(form, control))
                EXPECT_EQ(printed, row.printed(control)) << row.label;
            else
                EXPECT_TRUE(printed.isNull()) << row.label << " prints \"" << printed.toStdString() << "\"";
        }
    }

    TempAppDir app;
    ReportFolderScope folders{{"VexaConfig.rpt"}};
    MsgBoxRecorder boxes;
};

void PrintTo(const ModelCase& c, std::ostream* os) { *os << c.name; }

// The cases of the models that show `control`.
std::vector<ModelCase> CasesShowing(const char* control) {
    std::vector<ModelCase> showing;
    for (const ModelCase& c : Cases)
        if (c.shown.count(control)) showing.push_back(c);
    return showing;
}

}  // namespace

TEST_P(ShownSettingsTest, EachModelShowsItsOwnSettingsAndPrintsWhatItShows) {
    const ModelCase& c = GetParam();
    c.read();
    EXPECT_EQ(Open(c, [&](frmVexaConfig& form) {
                  ExpectShown(ShownSettings(form, form.sst_Config_Tabs, ModelControls), c.shown);
                  ExpectPrintedAsShown(form, c.model);
              }),
              1);
}

INSTANTIATE_TEST_SUITE_P(Models, ShownSettingsTest, ::testing::ValuesIn(Cases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- The calibration reminder ----------------------------------------------------------------

namespace {

using CalReminderTest = ShownSettingsTest;

QColor TextColourOf(const QLineEdit* box) { return box->palette().color(QPalette::Text); }

}  // namespace

// The reminder opens in black, as the instrument holds it, and turns red once
// the user changes it.
TEST_P(CalReminderTest, OpensInBlackAndTurnsRedWhenTheUserChangesIt) {
    const ModelCase& c = GetParam();
    c.read();
    EXPECT_EQ(Open(c, [](frmVexaConfig& form) {
                  QLineEdit* box = form.txt_Cal_Remind_Interval;
                  const QString opened = box->text();
                  EXPECT_EQ(TextColourOf(box), QColor(Qt::black)) << opened.toStdString();
                  Press(form.spn_Cal_Remind_Interval, false);
                  EXPECT_NE(box->text(), opened);
                  EXPECT_TRUE(box->text().endsWith(UIText(104))) << box->text().toStdString();
                  EXPECT_EQ(TextColourOf(box), QColor(Qt::red)) << box->text().toStdString();
              }),
              1);
}

INSTANTIATE_TEST_SUITE_P(Models, CalReminderTest, ::testing::ValuesIn(CasesShowing("txt_Cal_Remind_Interval")),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Which bit each setting reads ------------------------------------------------------------

namespace {

// An option bit of the unit's records: the byte among the family's option
// fields and its bit. A setting shown on while its bit is clear reads it the
// other way round.
struct OptionBit {
    int byte;
    int bit;
    bool onWhenClear = false;
};

// A switch (or a spinner a switch shows) and the one bit the instrument keeps
// it in. A spinner named with its switch follows the bit wherever the model
// shows that switch.
struct BitSetting {
    const char* control;
    OptionBit bit;
    const char* switchOf = nullptr;
};

// The option fields of a family, in order, and the settings they hold.
struct OptionFields {
    int count;
    std::function<void(const std::vector<quint8>&)> write;
    std::vector<BitSetting> settings;
};

// The Kiro: option bytes 0 and 1, then the configuration flags.
const OptionFields KiroFields{
    3,
    [](const std::vector<quint8>& bytes) {
        KPUnit.OptionBytes = {bytes[0], bytes[1]};
        KPUnit.ConfigFlags = bytes[2];
    },
    {{"chk_3YearLTD", {0, 0}},
     {"opt_CH4_Enabled", {0, 0}},
     {"opt_LEL_Enabled", {0, 0, true}},
     {"chkStelTwaSilenceST", {0, 2}},
     {"chk_VibPowerSaveMode", {0, 5}},
     {"chk_TOX1_Dec_Pt_Enabled", {0, 7}},
     {"chkSimpleClamp", {1, 1}},
     {"chk_Alarm_Latch_Enabled", {1, 3}},
     {"chk_Enable_TWA_Alarms", {1, 4}},
     {"Sspn_TOX1_Twa_Alarm", {1, 4}, "chk_Enable_TWA_Alarms"},
     {"chk_Enable_PEAK_Readings", {1, 5}},
     {"chk_Enable_STEL_Alarms", {1, 7}},
     {"Sspn_TOX1_Stel_Alarm", {1, 7}, "chk_Enable_STEL_Alarms"},
     {"chk_NoTurnOff", {2, 1}},
     {"chk_Vibrator_Installed", {2, 2}},
     {"chkDisableWarningAlms", {2, 5}},
     {"chk_Cal_Due_Lockout_Enabled", {2, 6}},
     {"chk_Disable3ButtonCal", {2, 7}}}};

// The Dorrun and Sableon: the four option bytes, then the settings byte.
const OptionFields DorrunSableonFields{
    5,
    [](const std::vector<quint8>& bytes) {
        DRSBUnit.OptionFlags = {bytes[0], bytes[1], bytes[2], bytes[3]};
        DRSBUnit.Settings = bytes[4];
    },
    {{"chk_Enable_STEL_Alarms", {1, 0}},
     {"Sspn_TOX1_Stel_Alarm", {1, 0}, "chk_Enable_STEL_Alarms"},
     {"Sspn_TOX2_Stel_Alarm", {1, 0}, "chk_Enable_STEL_Alarms"},
     {"chk_Enable_PEAK_Readings", {1, 1}},
     {"chk_Cal_Due_Lockout_Enabled", {1, 3, true}},
     {"chk_Enable_TWA_Alarms", {2, 7}},
     {"Sspn_TOX1_Twa_Alarm", {2, 7}, "chk_Enable_TWA_Alarms"},
     {"Sspn_TOX2_Twa_Alarm", {2, 7}, "chk_Enable_TWA_Alarms"},
     {"chk_Vibrator_Installed", {4, 2}},
     {"chkDisableWarningAlms", {4, 4}}}};

const OptionFields& FieldsOf(int model) {
    return model == DorrunModel || model == SableonModel ? DorrunSableonFields : KiroFields;
}

// The option bits are numbered through the fields (bit b of field f is
// 8 f + b) and each is set in the fills that its number plus one names in
// binary: fill j sets the bits whose number plus one has bit j. No two bits
// are set in the same fills, and each is set in one fill and clear in
// another, so a setting that reads any other bit than its own shows
// otherwise in at least one fill.
int FillCount(const OptionFields& fields) {
    int fills = 0;
    while ((1 << fills) <= 8 * fields.count) ++fills;
    return fills;
}
bool SetInFill(const OptionBit& bit, int fill) { return ((8 * bit.byte + bit.bit + 1) >> fill) & 1; }
std::vector<quint8> FillBytes(const OptionFields& fields, int fill) {
    std::vector<quint8> bytes(std::size_t(fields.count), 0);
    for (int f = 0; f < fields.count; ++f)
        for (int b = 0; b < 8; ++b)
            if (SetInFill({f, b}, fill)) bytes[std::size_t(f)] |= quint8(1 << b);
    return bytes;
}

using OptionBitsTest = ShownSettingsTest;

// The Dorrun, Sableon and Kiro cases.
std::vector<ModelCase> OptionBitCases() {
    const std::set<int> models{SableonModel,      KiroProModel,      KiroLtdModel,
                               DorrunModel,       KiroVisionEXModel, KiroVisionIRModel};
    std::vector<ModelCase> cases;
    for (const ModelCase& c : Cases)
        if (models.count(c.model)) cases.push_back(c);
    return cases;
}

}  // namespace

// Each switch the model shows holds its own bit and no other, and the report
// prints it as shown.
TEST_P(OptionBitsTest, EachSettingReadsItsOwnBit) {
    const ModelCase& c = GetParam();
    const OptionFields& fields = FieldsOf(c.model);
    for (int fill = 0; fill < FillCount(fields); ++fill) {
        SCOPED_TRACE("fill " + std::to_string(fill));
        c.read();
        fields.write(FillBytes(fields, fill));
        EXPECT_EQ(Open(c, [&](frmVexaConfig& form) {
                      for (const BitSetting& s : fields.settings) {
                          const QWidget* control = form.findChild<QWidget*>(s.control);
                          const bool on = SetInFill(s.bit, fill) != s.bit.onWhenClear;
                          if (s.switchOf) {
                              if (c.shown.count(s.switchOf)) {
                                  EXPECT_EQ(ShownToUser(form, control), on) << s.control;
                              }
                          } else if (c.shown.count(s.control)) {
                              EXPECT_TRUE(ShownToUser(form, control)) << s.control;
                              EXPECT_EQ(Setting(control), on ? "on" : "off") << s.control;
                          }
                      }
                      ExpectPrintedAsShown(form, c.model);
                  }),
                  1);
    }
}

INSTANTIATE_TEST_SUITE_P(Models, OptionBitsTest, ::testing::ValuesIn(OptionBitCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// The Kiro Ultra's own dialog: the TOX model and the O2 model each show the
// settings of their record, none of the design's.
TEST(KiroUltraShownSettings, EachModelShowsItsRecordsSettings) {
    LoadEnglishTables();
    const char* const controls[] = {
        "cbo_SensorType", "txt_TOX1_Ceiling_Alarm", "txt_TOX1_Stel_Alarm", "txt_TOX1_Twa_Alarm", "txt_TOX1_Autocal",
        "txt_DL_interval", "txt_Security_Beep_Interval", "txt_Unit_Serial_Num", "txt_Unit_ID", "txt_Offname",
        "opt_Offname_Enabled", "opt_Offname_Disabled", "opt_Oper_Mode_Tech", "opt_Oper_Mode_Basic", "opt_Oper_Mode_OK",
        "opt_Alarm_Latch_Enabled", "opt_Alarm_Latch_Disabled", "opt_TOX1_Dec_Pt_Enabled", "opt_TOX1_Dec_Pt_Disabled"};
    const auto configured = [](KUHeaderData h) {
        h.CeilingAlarm += 3;
        h.StelAlarm += 6;
        h.DataLogInterval = 90;
        h.BeepInterval = 45;
        h.SerialNumber = 4321;
        h.UnitID = QByteArray("BAY 9").leftJustified(32, ' ');
        h.OffName = KU_EncodeOffName("XYZ");
        h.OptionFlags = 0x0D;  // decimal point, alarm latch, off-display name
        h.OperatingMode = 1;
        return h;
    };
    KUHeaderData tox = configured(CoConfiguration());
    tox.SensorTypeIndex = 5;
    tox.TwaAlarm = 78;
    tox.AutoCalLevel = 250;
    const Settings common = {{"txt_DL_interval", "01:30"}, {"txt_Security_Beep_Interval", "00:45"},
                             {"txt_Unit_Serial_Num", "4321"}, {"txt_Unit_ID", "BAY 9"}, {"txt_Offname", "XYZ"},
                             {"opt_Offname_Enabled", "on"}, {"opt_Offname_Disabled", "off"},
                             {"opt_Oper_Mode_Tech", "off"}, {"opt_Oper_Mode_Basic", "on"}, {"opt_Oper_Mode_OK", "off"},
                             {"opt_Alarm_Latch_Enabled", "on"}, {"opt_Alarm_Latch_Disabled", "off"},
                             {"opt_TOX1_Dec_Pt_Enabled", "on"}, {"opt_TOX1_Dec_Pt_Disabled", "off"}};
    const struct {
        const char* name;
        KUHeaderData record;
        Settings shown;
    } cases[] = {
        {"Kiro Ultra", tox,
         With(common, {{"cbo_SensorType", "SO2"}, {"txt_TOX1_Ceiling_Alarm", "35.3 ppm"},
                       {"txt_TOX1_Stel_Alarm", "100.6 ppm"}, {"txt_TOX1_Twa_Alarm", "7.8 ppm"},
                       {"txt_TOX1_Autocal", "25.0 ppm"}})},
        {"Ozvi Ultra", configured(O2Configuration()),
         With(common, {{"cbo_SensorType", "O2"}, {"txt_TOX1_Ceiling_Alarm", "19.8%"},
                       {"txt_TOX1_Stel_Alarm", "24.1%"}})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        KUHeaderData record = c.record;
        const frmKIROConfig form(KU_ConfigBinding(record));
        ExpectShown(ShownSettings(form, form.sst_KIROConfiguration, controls), c.shown);
    }
}

}  // namespace fenlor::test
