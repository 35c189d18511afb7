// Every tab of the configuration dialog, filled by the stand-in family as
// each family's model, shows each text whole, over no other (see
// ScreenCheck.h for the pictures saved on the way).
#include <gtest/gtest.h>

#include <QTabWidget>

#include "ScreenCheck.h"
#include "config_editor/ConfigTestFamily.h"
#include "config_editor/frmKIROConfig.h"
#include "families/vexaultra_kiroultra/KiroUltraConfigFixtures.h"
#include "families/vexaultra_kiroultra/KiroUltra_Configure.h"
#include "support/LongestValues.h"

using namespace fenlor;
using namespace fenlor::test;

namespace {

using ConfigScreens = ConfigDialogFixture;

}  // namespace

TEST_F(ConfigScreens, EveryTabOfAHalvex3) {
    records.Sensors[ConfigSlot::O2] = {.LowAlarm = 195, .CeilingAlarm = 235, .DisplayUnit = " %"};
    records.Sensors[ConfigSlot::LEL] = {.CeilingAlarm = 100, .AutoCalLevel = 500, .HCCalGasIndex = 12,
                                        .HCCalGasRatio = 500, .DisplayFormat = "0", .DisplayIncrement = 1,
                                        .DisplayDecimals = 0, .DisplayUnit = " %"};
    UseFamily("Halvex 3", [this](frmVexaConfig& form) {
        const TestSensor& o2 = records.Sensors[ConfigSlot::O2];
        const TestSensor& lel = records.Sensors[ConfigSlot::LEL];
        ShowLevel(form.Sspn_O2_Low_Alarm, o2, o2.LowAlarm, 0, 23.4);
        ShowLevel(form.Sspn_O2_Ceiling_Alarm, o2, o2.CeilingAlarm, 19.6, 30);
        ShowLevel(form.Sspn_LEL_Ceiling_Alarm, lel, lel.CeilingAlarm, 0, 20);
        ShowLevel(form.Sspn_LEL_Autocal, lel, lel.AutoCalLevel, 1, 100);
        form.opt_LEL_Enabled->setChecked(true);
        form.LoadHCCalGasList();
    });
    int shown = 0;
    Run([&shown](frmVexaConfig& form) {
        ++shown;
        for (int tab = 0; tab <= 6; ++tab) {
            form.sst_Config_Tabs->setCurrentIndex(tab);
            CheckScreen(form, QString("frmVexaConfig_tab%1").arg(tab));
        }
        form.CB[2]->click();
    });
    EXPECT_EQ(shown, 1) << "the dialog was not shown";
}

// Each family's tabs and captions, in English and in French, at the widest
// serial and user the dialog shows.
TEST_F(ConfigScreens, EveryTabOfEachFamilyInEnglishAndFrench) {
    for (const char* language : {"English", "Francais"}) {
        Language = language;
        LoadUITexts();
        for (const QString& family : ConfigFamilyNames) {
            UseFamily(family, [](frmVexaConfig& form) {
                form.txt_Current_User->setText(Longest::Widest(15));
                form.DisplayRealSerialNum(Longest::SerialNumber);
            });
            int shown = 0;
            Run([&](frmVexaConfig& form) {
                ++shown;
                for (int tab = 0; tab < form.sst_Config_Tabs->count(); ++tab) {
                    if (!form.sst_Config_Tabs->isTabVisible(tab)) continue;
                    form.sst_Config_Tabs->setCurrentIndex(tab);
                    CheckScreen(form, QString("frmVexaConfig_%1_%2_tab%3").arg(family, language).arg(tab));
                }
                form.CB[2]->click();
            });
            EXPECT_EQ(shown, 1) << "the dialog was not shown for the " << family.toStdString() << " in " << language;
            RestoreFamilyRegistries();
        }
    }
}

// The Kiro Ultra's own dialog, every tab, for its CO and its O2 model, at
// the longest unit ID and serial and the latest calibrations.
TEST(ConfigScreensKiroUltra, BothModels) {
    LoadEnglishTables();
    MsgBoxRecorder boxes;
    const KUClock latest = KU_ClockOf(0xFFFFFFFF);  // the latest half-second the clock counts to
    for (KUHeaderData record : {CoConfiguration(), O2Configuration()}) {
        record.UnitID = QByteArray(31, 'W') + ' ';
        record.SerialNumber = 65535;
        record.ZeroCalTime = record.SpanCalTime = latest;
        frmKIROConfig form(KU_ConfigBinding(record));
        form.show();
        ASSERT_TRUE(form.isVisible());
        QTabWidget* tabs = form.findChild<QTabWidget*>();
        ASSERT_NE(tabs, nullptr);
        ASSERT_GT(tabs->count(), 0);
        for (int tab = 0; tab < tabs->count(); ++tab) {
            tabs->setCurrentIndex(tab);
            CheckScreen(form, QString("frmKIROConfig_%1_tab%2").arg(record.IsO2Model() ? "O2" : "CO").arg(tab));
        }
    }
}
