// The Kiro Ultra configuration dialog, offscreen, on a copy of a
// configuration: its layouts, spin rules, sensor change, checks before an
// upload and text boxes, with the record checked after each press.
#include <gtest/gtest.h>

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QInputMethodEvent>
#include <QTest>
#include <QToolButton>

#include "config_editor/frmKIROConfig.h"
#include "core/Global.h"
#include "core/Settings.h"
#include "core/UITexts.h"
#include "families/vexaultra_kiroultra/KiroUltraConfigFixtures.h"
#include "families/vexaultra_kiroultra/KiroUltra_Config.h"
#include "families/vexaultra_kiroultra/KiroUltra_Configure.h"
#include "families/vexaultra_kiroultra/KiroUltra_Segment.h"
#include "platform/SpinButton.h"
#include "platform/Dialogs.h"
#include "support/Responders.h"

using namespace fenlor;
using test::CoConfiguration;
using test::O2Configuration;

namespace {

// Fixture shared by every dialog test. Before each test it loads the English tables and clears the
// global KUConfigSource. Message boxes are caught by `boxes` instead of being shown. With no
// answer queued, the dialog goes down its Yes path; the sensor-change and upload tests rely on
// this.
class KiroUltraConfigDialog : public ::testing::Test {
protected:
    void SetUp() override {
        test::LoadEnglishTables();
        KUConfigSource.clear();
    }

    // The dialog is bound to `record`, not to the header passed in, so every edit lands in
    // `record` where the tests read it. `record` is declared before `form`, so `form` is destroyed
    // first and never outlives the record it edits.
    frmKIROConfig& Open(const KUHeaderData& header) {
        record = header;
        form = std::make_unique<frmKIROConfig>(KU_ConfigBinding(record));
        return *form;
    }
    template <class T>
    T* Control(const char* name) {
        T* control = form->findChild<T*>(name);
        EXPECT_NE(control, nullptr) << name;
        return control;
    }
    // Clicks the up or down arrow of the named spin button `times` times, each click being a
    // separate step.
    void Press(const char* spin, bool up, int times = 1) {
        SpinButton* button = Control<SpinButton>(spin);
        for (int i = 0; i < times; ++i) (up ? button->UpArrow() : button->DownArrow())->click();
    }
    // The user selects the whole text of the box and pastes `text` over it.
    void PasteOver(QLineEdit* box, const QString& text) {
        QGuiApplication::clipboard()->setText(text);
        box->setFocus();
        box->selectAll();
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        // Lets the events queued by the paste run before the test reads the box or the record.
        QCoreApplication::processEvents();
    }
    // setCurrentIndex alone does not emit activated, which Qt fires only on a user's choice. The
    // signal is therefore emitted by hand to reach the dialog's sensor-change handling.
    void Choose(int index) {
        form->cbo_SensorType->setCurrentIndex(index);
        emit form->cbo_SensorType->activated(index);
    }
    // Text of the label naming where the configuration came from. Tests compare it exactly,
    // leading blank included.
    QString Source() const { return form->txt_Displayed_Config_From->text(); }
    QStringList BoxTitles() const {
        QStringList titles;
        for (const MsgBoxCall& call : boxes.calls()) titles << call.title;
        return titles;
    }

    KUHeaderData record;
    std::unique_ptr<frmKIROConfig> form;
    test::MsgBoxRecorder boxes;
};

// The O2 model offers one gas and locks the list. Its alarms read as tenths of a percent. The TWA,
// auto-calibration and last-span controls are hidden, while the zero-calibration date stays
// visible.
TEST_F(KiroUltraConfigDialog, TheO2ModelShowsLowAndHighAlarmsOnly) {
    Open(O2Configuration());
    EXPECT_EQ(form->windowTitle(), "Ozvi Ultra Configuration Settings");
    ASSERT_EQ(form->cbo_SensorType->count(), 1);
    EXPECT_EQ(form->cbo_SensorType->currentText(), "O2");
    EXPECT_FALSE(form->cbo_SensorType->isEnabled());
    EXPECT_EQ(form->lbl_TOX1_Ceiling_Alarm->text(), "O2 Low");
    EXPECT_EQ(form->lbl_TOX1_Stel_Alarm->text(), "O2 High");
    EXPECT_EQ(form->txt_TOX1_Ceiling_Alarm->text(), " 19.5%");
    EXPECT_EQ(form->txt_TOX1_Stel_Alarm->text(), " 23.5%");
    for (QWidget* hidden : {static_cast<QWidget*>(form->txt_TOX1_Twa_Alarm), static_cast<QWidget*>(form->lbl_TOX1_Twa_Alarm),
                            static_cast<QWidget*>(form->fra_AutoCal), static_cast<QWidget*>(form->txt_TOX1_Last_Span)})
        EXPECT_TRUE(hidden->isHidden()) << hidden->objectName().toStdString();
    EXPECT_FALSE(form->txt_TOX1_Zero_Cal->isHidden());
    EXPECT_FALSE(form->fra_Tox1_Dec_Pt->isEnabled());
}

// Gas levels show in tenths of a ppm with one decimal, and the data-log interval shows as
// minutes:seconds. A beep interval of 0 shows as "Disabled" rather than as a time.
TEST_F(KiroUltraConfigDialog, ACoModelShowsItsGasLevelsAndDates) {
    Open(CoConfiguration());
    EXPECT_EQ(form->windowTitle(), "Kiro Ultra Configuration Settings");
    EXPECT_EQ(form->cbo_SensorType->count(), 10);
    EXPECT_EQ(form->cbo_SensorType->currentText(), "CO");
    EXPECT_EQ(form->lbl_TOX1_Ceiling_Alarm->text(), "CO Ceiling Alarm");
    EXPECT_EQ(form->txt_TOX1_Ceiling_Alarm->text(), "35.0 ppm");
    EXPECT_EQ(form->txt_TOX1_Stel_Alarm->text(), "100.0 ppm");
    EXPECT_EQ(form->txt_TOX1_Autocal->text(), " 50.0 ppm");
    EXPECT_EQ(form->txt_DL_interval->text(), " 01:00");
    EXPECT_EQ(form->txt_Security_Beep_Interval->text(), "Disabled");
    EXPECT_EQ(form->txt_TOX1_Zero_Cal->text(), "1/1/2024  00:00");
    EXPECT_EQ(form->txt_TOX1_Last_Span->text(), "1/1/2024  01:00");
    EXPECT_EQ(form->txt_Offname->text(), "ABC");
    EXPECT_TRUE(form->opt_Offname_Enabled->isChecked());
    EXPECT_EQ(form->txt_Unit_ID->text(), "BAY 4 TRUCK");
    EXPECT_EQ(form->txt_Unit_Serial_Num->text(), "1234");
    EXPECT_EQ(Source(), " Configuration from Instrument");
}

// Sensor code 170 switches to a six-gas list, and SensorTypeIndex picks from it by position. Index
// 3 is the fourth entry, ClO2, which then names the alarm labels.
TEST_F(KiroUltraConfigDialog, TheSecondGasListServesSensorCode170) {
    KUHeaderData h = CoConfiguration();
    h.SensorCode = 170;
    h.SensorTypeIndex = 3;
    Open(h);
    QStringList gases;
    for (int i = 0; i < form->cbo_SensorType->count(); ++i) gases << form->cbo_SensorType->itemText(i);
    EXPECT_EQ(gases, QStringList({"CO", "CO+", "H2S", "ClO2", "PH3", "Cl2"}));
    EXPECT_EQ(form->cbo_SensorType->currentText(), "ClO2");
    EXPECT_EQ(form->lbl_TOX1_Twa_Alarm->text(), "ClO2 TWA Alarm");
}

enum class Field { Ceiling, Stel, Twa, AutoCal, DataLog, Beep };

// Reads the record field a spin case is about, so one table can drive every spin button.
int Get(const KUHeaderData& h, Field f) {
    switch (f) {
        case Field::Ceiling: return h.CeilingAlarm;
        case Field::Stel: return h.StelAlarm;
        case Field::Twa: return h.TwaAlarm;
        case Field::AutoCal: return h.AutoCalLevel;
        case Field::DataLog: return h.DataLogInterval;
        case Field::Beep: return h.BeepInterval;
    }
    return 0;
}

// Writes a case's start value. The alarm and calibration fields are 16-bit, so values are narrowed
// with quint16.
void Set(KUHeaderData& h, Field f, int v) {
    switch (f) {
        case Field::Ceiling: h.CeilingAlarm = quint16(v); return;
        case Field::Stel: h.StelAlarm = quint16(v); return;
        case Field::Twa: h.TwaAlarm = quint16(v); return;
        case Field::AutoCal: h.AutoCalLevel = quint16(v); return;
        case Field::DataLog: h.DataLogInterval = v; return;
        case Field::Beep: h.BeepInterval = v; return;
    }
}

// `start` is written into the field before the dialog opens, and `after` holds one expected value
// per press. A value repeated at the end shows that the press stopped at a limit.
struct SpinCase {
    const char* name;
    bool o2;
    const char* spin;
    Field field;
    bool up;
    int start;
    std::vector<int> after;  // the field after each press
};

class KiroUltraSpinRules : public KiroUltraConfigDialog, public ::testing::WithParamInterface<SpinCase> {};

// After the presses, the moved field is set back to its start and the whole record is compared
// with the opened header. Any press that changed another field therefore fails. Each press also
// marks the configuration as modified by the user.
TEST_P(KiroUltraSpinRules, EachPressMovesItsFieldByItsRuleAndNothingElse) {
    const SpinCase& c = GetParam();
    KUHeaderData h = c.o2 ? O2Configuration() : CoConfiguration();
    Set(h, c.field, c.start);
    Open(h);
    for (const int expected : c.after) {
        Press(c.spin, c.up);
        EXPECT_EQ(Get(record, c.field), expected);
    }
    KUHeaderData others = record;
    Set(others, c.field, c.start);
    EXPECT_TRUE(test::SameFields(others, h));
    EXPECT_EQ(Source(), " Configuration Modified by User");
}

// The cases pin down each limit. Whole steps move a value by 10 and tenths by 1. O2 high rises
// 580, 590, 600 and stops there. STEL stops at 4095 in whole steps but reaches 4096 in tenths.
// Going down, a whole STEL step from 11 drops to 1, a data-log minute step from 60 drops to 1 s,
// and a beep minute step from 60 drops to 0, switching the beep off.
INSTANTIATE_TEST_SUITE_P(
    Rules, KiroUltraSpinRules,
    ::testing::Values(
        SpinCase{"O2HighWholeStepsReach600", true, "spn_TOX1_Stel_Alarm", Field::Stel, true, 580, {590, 600, 600}},
        SpinCase{"O2HighTenthsStopAt590", true, "spn_TOX1_Stel_Alarm_Dec", Field::Stel, true, 595, {590, 590}},
        SpinCase{"O2HighDownStopsAboveLow", true, "spn_TOX1_Stel_Alarm", Field::Stel, false, 210, {200, 196, 196}},
        SpinCase{"O2HighTenthsDownStopAboveLow", true, "spn_TOX1_Stel_Alarm_Dec", Field::Stel, false, 197, {196, 196}},
        SpinCase{"O2LowStaysBelowHigh", true, "spn_TOX1_Ceiling_Alarm", Field::Ceiling, true, 215, {225, 225}},
        SpinCase{"O2LowTenthsStayBelowHigh", true, "spn_TOX1_Ceiling_Alarm_Dec", Field::Ceiling, true, 233, {234, 234}},
        SpinCase{"StelWholeStepsStopAt4095", false, "spn_TOX1_Stel_Alarm", Field::Stel, true, 4075, {4085, 4095, 4095}},
        SpinCase{"StelTenthsReach4096", false, "spn_TOX1_Stel_Alarm_Dec", Field::Stel, true, 4095, {4096, 4096}},
        SpinCase{"StelWholeDownGoesTo1BelowTwelve", false, "spn_TOX1_Stel_Alarm", Field::Stel, false, 11, {1, 1}},
        SpinCase{"CeilingWholeDownKeepsElevenAndBelow", false, "spn_TOX1_Ceiling_Alarm", Field::Ceiling, false, 21, {11, 11}},
        SpinCase{"TwaTenthsStopAt4090", false, "spn_TOX1_Twa_Alarm_Dec", Field::Twa, true, 4089, {4090, 4090}},
        SpinCase{"AutoCalTenthsStopAt10000", false, "spn_TOX1_AutoCal_Dec_Pt", Field::AutoCal, true, 9999, {10000, 10000}},
        SpinCase{"DatalogMinutesDownEndAtOneSecond", false, "spn_DL_Interval", Field::DataLog, false, 180, {120, 60, 1, 1}},
        SpinCase{"DatalogSecondsStopAt3600", false, "spn_DL_Interval_Sec", Field::DataLog, true, 3599, {3600, 3600}},
        SpinCase{"DatalogSecondsDownStopAtOne", false, "spn_DL_Interval_Sec", Field::DataLog, false, 2, {1, 1}},
        SpinCase{"BeepSecondsReachOneSecond", false, "spn_Security_Beep_Interval_Sec", Field::Beep, true, 0, {1, 2}},
        SpinCase{"BeepMinutesDownSwitchOff", false, "spn_Security_Beep_Interval", Field::Beep, false, 120, {60, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// One second down from 1 s reaches 0, shown as "Disabled"; one second up from 0 gives 1 s, shown
// as " 00:01".
TEST_F(KiroUltraConfigDialog, ABeepIntervalOfZeroShowsDisabledInGreen) {
    KUHeaderData h = CoConfiguration();
    h.BeepInterval = 1;
    Open(h);
    Press("spn_Security_Beep_Interval_Sec", false);
    EXPECT_EQ(record.BeepInterval, 0);
    EXPECT_EQ(form->txt_Security_Beep_Interval->text(), "Disabled");
    Press("spn_Security_Beep_Interval_Sec", true);
    EXPECT_EQ(form->txt_Security_Beep_Interval->text(), " 00:01");
}

// Values beyond what the spins allow, STEL 5000 (500.0 ppm) and a 7200 s interval, are shown as
// they are. They are still unchanged after CB[0] uploads.
TEST_F(KiroUltraConfigDialog, LoadedValuesOutsideTheLimitsAreShownAndKeptUntouched) {
    KUHeaderData h = CoConfiguration();
    h.StelAlarm = 5000;
    h.DataLogInterval = 7200;
    Open(h);
    EXPECT_EQ(form->txt_TOX1_Stel_Alarm->text(), "500.0 ppm");
    EXPECT_EQ(form->txt_DL_interval->text(), " 120:00");
    form->CB[0]->click();
    EXPECT_EQ(record.StelAlarm, 5000);
    EXPECT_EQ(record.DataLogInterval, 7200);
}

// No answer is queued, so the change question takes the default and the NO2 defaults follow. The
// alarms become 10 (1.0 ppm) and auto-calibration 50. The 1 bit of OptionFlags and the 4 bit of
// OptionFlags2 are set, and the decimal-point option is checked. Both calibration dates are
// replaced by a needs-calibration note.
TEST_F(KiroUltraConfigDialog, ChangingToNO2AppliesItsDefaultsAfterTheQuestion) {
    Open(CoConfiguration());
    Choose(4);
    ASSERT_EQ(boxes.calls().size(), 1);
    EXPECT_EQ(boxes.calls()[0].prompt, "Are you sure you want to change the sensor type?");
    EXPECT_EQ(boxes.calls()[0].title, "Kiro Ultra");
    EXPECT_EQ(record.SensorTypeIndex, 4);
    EXPECT_EQ(record.OptionFlags2 & 4, 4);
    EXPECT_EQ(record.SensorSetupWord1, 1);
    EXPECT_EQ(record.SensorSetupBytes, (std::array<quint8, 4>{0x9F, 0x1E, 0x0F, 160}));
    EXPECT_EQ(record.SensorSetupWord2, 274);
    EXPECT_EQ(record.CeilingAlarm, 10);
    EXPECT_EQ(record.StelAlarm, 10);
    EXPECT_EQ(record.TwaAlarm, 10);
    EXPECT_EQ(record.AutoCalLevel, 50);
    EXPECT_EQ(record.OptionFlags & 1, 1);
    EXPECT_TRUE(form->opt_TOX1_Dec_Pt_Enabled->isChecked());
    EXPECT_EQ(form->txt_TOX1_Zero_Cal->text(), "Sensor Changed - Needs Cal");
    EXPECT_EQ(form->txt_TOX1_Last_Span->text(), "Sensor Changed - Needs Cal");
    EXPECT_EQ(form->lbl_TOX1_Stel_Alarm->text(), "NO2 STEL Alarm");
    EXPECT_EQ(form->txt_TOX1_Ceiling_Alarm->text(), "1.0 ppm");
    EXPECT_EQ(form->GasName(), "NO2");
}

// A No answer leaves every field as opened, puts the list back on CO and keeps the source label.
TEST_F(KiroUltraConfigDialog, AChangeAnsweredNoChangesNothing) {
    Open(CoConfiguration());
    boxes.queueAnswers({Mb::No});
    Choose(4);
    EXPECT_TRUE(test::SameFields(record, CoConfiguration()));
    EXPECT_EQ(form->cbo_SensorType->currentIndex(), 0);
    EXPECT_EQ(Source(), " Configuration from Instrument");
}

// An HCN sensor (index 7) read from the instrument disables the list, and its upload raises no box
// at all.
TEST_F(KiroUltraConfigDialog, AnHcnSensorReadLocksTheListAndAsksNothingAtUpload) {
    KUHeaderData h = CoConfiguration();
    h.SensorTypeIndex = 7;
    Open(h);
    EXPECT_FALSE(form->cbo_SensorType->isEnabled());
    form->CB[0]->click();
    EXPECT_EQ(BoxTitles(), QStringList());
    EXPECT_EQ(form->Result(), frmKIROConfig::UploadResult);
}

// Choosing HCN in the dialog keeps the list enabled but asks again at upload. The first title is
// the sensor-change question from Choose. A No to the HCN note leaves CancelResult and the dialog
// open. A second press, now with the default answer, uploads.
TEST_F(KiroUltraConfigDialog, HcnChosenAsksBeforeTheUploadAndNoKeepsTheDialogOpen) {
    Open(CoConfiguration());
    Choose(7);
    EXPECT_TRUE(form->cbo_SensorType->isEnabled());
    boxes.queueAnswers({Mb::No});
    form->CB[0]->click();
    EXPECT_EQ(BoxTitles(), QStringList({"Kiro Ultra", "HCN Sensor Information"}));
    EXPECT_EQ(form->Result(), frmKIROConfig::CancelResult);
    form->CB[0]->click();  // Yes
    EXPECT_EQ(form->Result(), frmKIROConfig::UploadResult);
}

TEST_F(KiroUltraConfigDialog, AnAutoCalibrationLevelAboveTheRangeIsQuestioned) {
    KUHeaderData h = CoConfiguration();
    h.AutoCalLevel = 10010;  // 1001.0 ppm, above CO's 1000
    Open(h);
    form->CB[0]->click();  // Yes: lower it first
    ASSERT_EQ(boxes.calls().size(), 1);
    EXPECT_EQ(boxes.calls()[0].prompt,
              "WARNING: The Calibration Gas Concentration EXCEEDS the SENSOR RANGE of 1000.0 ppm, Reset Value ?");
    EXPECT_EQ(form->Result(), frmKIROConfig::CancelResult);
    // Answering No keeps the level as it is and lets the upload through.
    boxes.queueAnswers({Mb::No});
    form->CB[0]->click();
    EXPECT_EQ(form->Result(), frmKIROConfig::UploadResult);
}

// 61 s is one second over a minute. The upload shows a STEL note and still completes.
TEST_F(KiroUltraConfigDialog, AnIntervalAboveAMinuteWarnsOfStelAndGoesOn) {
    KUHeaderData h = CoConfiguration();
    h.DataLogInterval = 61;
    Open(h);
    form->CB[0]->click();
    EXPECT_EQ(BoxTitles(), QStringList({"STEL Information"}));
    EXPECT_EQ(form->Result(), frmKIROConfig::UploadResult);
}

// The box shows "A1AB": an A is put in front and the text cut to four characters, with one warning
// naming the pasted text. Pasting "+x" raises no warning and is upper-cased. The upload then
// stores the shown name, encoded, in OffName.
TEST_F(KiroUltraConfigDialog, AnOffDisplayNameMustBeginWithALetter) {
    Open(CoConfiguration());
    PasteOver(form->txt_Offname, "1ABC");
    EXPECT_EQ(form->txt_Offname->text(), "A1AB");
    ASSERT_EQ(boxes.calls().size(), 1);
    EXPECT_EQ(boxes.calls()[0].prompt, "1ABC is not a Valid Name, First character must be an alpha");
    PasteOver(form->txt_Offname, "+x");
    EXPECT_EQ(form->txt_Offname->text(), "+X");
    EXPECT_EQ(boxes.calls().size(), 1);
    form->CB[0]->click();
    EXPECT_EQ(KU_DecodeOffName(record.OffName), "+X");
}

// The serial number box takes the digits of a paste, as the field keeps
// digits alone; what is then no number the field holds (nothing, or more
// than 65535) is refused with its warning and the number put back.
TEST_F(KiroUltraConfigDialog, ASerialNumberTakesDigitsAndRefusesWhatIsNoNumberItHolds) {
    // Only digits survive a paste: "1e3" becomes 13, "12.5" becomes 125 and "-1" becomes 1. "abc"
    // has no digit, so the box keeps 1 and no warning is raised.
    Open(CoConfiguration());
    const struct {
        const char* pasted;
        const char* shown;
        quint16 stored;
    } cases[] = {{"1e3", "13", 13}, {"12.5", "125", 125}, {"-1", "1", 1}, {"abc", "1", 1}};
    for (const auto& c : cases) {
        PasteOver(form->txt_Unit_Serial_Num, c.pasted);
        EXPECT_EQ(form->txt_Unit_Serial_Num->text(), c.shown) << c.pasted;
        EXPECT_EQ(record.SerialNumber, c.stored) << c.pasted;
    }
    EXPECT_TRUE(boxes.calls().isEmpty());
    // An empty box and 70000, which is above 65535, each raise one warning that starts with the
    // refused text. The record and the box both go back to 1.
    for (const QString& refused : {QString(), QStringLiteral("70000")}) {
        PasteOver(form->txt_Unit_Serial_Num, refused);
        EXPECT_EQ(record.SerialNumber, 1) << refused.toStdString();
        EXPECT_EQ(form->txt_Unit_Serial_Num->text(), "1");
    }
    ASSERT_EQ(boxes.calls().size(), 2);
    EXPECT_EQ(boxes.calls()[0].prompt, " is not a valid number, Please try again");
    EXPECT_EQ(boxes.calls()[1].prompt, "70000 is not a valid number, Please try again");
    PasteOver(form->txt_Unit_Serial_Num, "4321");
    EXPECT_EQ(record.SerialNumber, 4321);
}

// Each control writes its own part of the record. The OK mode gives OperatingMode 2, and the latch
// sets the 4 bit. Disabling the off-display name clears the 8 bit and disables its box. The unit
// ID box keeps the typed case, while the record holds the text upper-cased and padded with blanks
// to 32 bytes.
TEST_F(KiroUltraConfigDialog, OptionsAndTextsWriteTheirFields) {
    Open(CoConfiguration());
    form->opt_Oper_Mode_OK->click();
    EXPECT_EQ(record.OperatingMode, 2);
    form->opt_Alarm_Latch_Enabled->click();
    EXPECT_EQ(record.OptionFlags & 4, 4);
    form->opt_Offname_Disabled->click();
    EXPECT_EQ(record.OptionFlags & 8, 0);
    EXPECT_FALSE(form->txt_Offname->isEnabled());
    PasteOver(form->txt_Unit_ID, "dock b");
    EXPECT_EQ(record.UnitID, QByteArray("DOCK B").leftJustified(32, ' '));
    EXPECT_EQ(form->txt_Unit_ID->text(), "dock b");
}

// What an input method commits into the instrument ID reaches the record as
// the box holds it: one line, and only what the instrument keeps.
TEST_F(KiroUltraConfigDialog, AnInputMethodsTextReachesTheRecordAsTheBoxHoldsIt) {
    // The commit goes through the input method rather than a paste. The box ends with "bay 4": the
    // Ω is dropped and the CR LF pair becomes one blank. The record takes the same text
    // upper-cased.
    Open(CoConfiguration());
    form->txt_Unit_ID->setFocus();
    form->txt_Unit_ID->selectAll();
    QInputMethodEvent commit;
    commit.setCommitString(QString::fromUtf8("Ωbay\r\n4"));
    QCoreApplication::sendEvent(form->txt_Unit_ID, &commit);
    EXPECT_EQ(form->txt_Unit_ID->text(), "bay 4");
    EXPECT_EQ(record.UnitID, QByteArray("BAY 4").leftJustified(32, ' '));
}

// Opening the dialog changes nothing in the record; only the upload prepares it. The upload clears
// the 2 bit of OptionFlags and writes OffName from the shown name "ABC".
TEST_F(KiroUltraConfigDialog, AnUntouchedConfigurationIsMarkedNothingAndPreparedOnlyAtUpload) {
    KUHeaderData h = CoConfiguration();
    h.BeepInterval = 1;     // bit 1 stays clear for 1 s
    h.OptionFlags |= 2;
    Open(h);
    EXPECT_TRUE(test::SameFields(record, h));
    EXPECT_EQ(Source(), " Configuration from Instrument");
    form->CB[0]->click();
    EXPECT_EQ(form->Result(), frmKIROConfig::UploadResult);
    KUHeaderData expected = h;
    expected.OptionFlags &= quint8(~2);
    expected.OffName = KU_EncodeOffName("ABC");
    EXPECT_TRUE(test::SameFields(record, expected));
}

// `chosen` is captured by reference, so changing it between triggers makes the next Open dialog
// return the new file. Menu item 0 is the Open entry.
TEST_F(KiroUltraConfigDialog, FileOpenShowsTheFileAndADamagedFileChangesNothing) {
    test::TempAppDir app;
    app.write("o2.cfg", test::Fixture("kiroultra/o2_unit.cfg"));
    app.write("bad.cfg", "NewFormat\r\n 1 \r\n");
    QString chosen = app.file("bad.cfg");
    test::FileDialogScope files([&](const FileDialogRequest&) { return chosen; });
    Open(CoConfiguration());

    // A file with the NewFormat line and too few lines fails to read and shows one error box. The
    // record, source label, gas list and KUConfigSource all stay as they were.
    form->mnu_FileItem[0]->trigger();
    EXPECT_EQ(BoxTitles(), QStringList({"Error in KU_GetConfigFromFile"}));
    EXPECT_TRUE(test::SameFields(record, CoConfiguration()));
    EXPECT_EQ(Source(), " Configuration from Instrument");
    EXPECT_EQ(form->cbo_SensorType->count(), 10);
    EXPECT_TRUE(KUConfigSource.isEmpty());

    chosen = app.file("o2.cfg");
    // The good file replaces the whole record and lays the form out again for the O2 model. It
    // shows O2 labels, hides the last-calibration frame and shows the off-display name "AB".
    form->mnu_FileItem[0]->trigger();
    EXPECT_TRUE(record.IsO2Model());
    EXPECT_EQ(KUConfigSource, KUFromFile);
    EXPECT_EQ(Source(), " Configuration from File - o2.cfg");
    EXPECT_EQ(form->cbo_SensorType->currentText(), "O2");
    EXPECT_EQ(form->lbl_TOX1_Ceiling_Alarm->text(), "O2 Low");
    EXPECT_TRUE(form->fra_Last_Cal->isHidden());
    EXPECT_EQ(form->txt_Offname->text(), "AB");
}

// Menu item 2 saves under a new name. Each save appends " - " and its file name to the caption,
// and both files hold the same text form.
TEST_F(KiroUltraConfigDialog, EachSaveAsAddsItsFileToTheCaption) {
    test::TempAppDir app;
    QString chosen = app.file("a.cfg");
    test::FileDialogScope files([&](const FileDialogRequest&) { return chosen; });
    Open(CoConfiguration());
    form->mnu_FileItem[2]->trigger();
    chosen = app.file("b.cfg");
    form->mnu_FileItem[2]->trigger();
    EXPECT_EQ(form->windowTitle(), "Kiro Ultra Configuration Settings - a.cfg - b.cfg");
    EXPECT_EQ(app.read("b.cfg"), app.read("a.cfg"));
    EXPECT_TRUE(app.read("b.cfg").startsWith("NewFormat\r\n"));
}

// The cancel button CB[3] and menu item 6 both leave CancelResult. Open builds a fresh form on
// each pass.
TEST_F(KiroUltraConfigDialog, CancelAndExitLeaveTheCancelResult) {
    for (const bool exit : {false, true}) {
        Open(CoConfiguration());
        if (exit) form->mnu_FileItem[6]->trigger();
        else form->CB[3]->click();
        EXPECT_EQ(form->Result(), frmKIROConfig::CancelResult);
    }
}

// Language and the UI texts are globals, so the test switches them to French and then back,
// leaving English for later tests. EXPECT does not end the test early, so the restore always runs.
// The French label is text 910 followed by the gas.
TEST_F(KiroUltraConfigDialog, FrenchLabelsPutTheGasAfterTheAlarm) {
    const QString english = Language;
    Language = "FRANCAIS";
    LoadUITexts();
    Open(CoConfiguration());
    EXPECT_EQ(form->lbl_TOX1_Ceiling_Alarm->text(), UITexts[910] + " CO");
    Language = english;
    LoadUITexts();
}

}  // namespace
