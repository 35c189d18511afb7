// Grabs the configuration dialog's tabs into PNG files (FENLOR_SCREENS_DIR,
// default "screens" in the working folder), filled by the stand-in family as
// a Halvex 3 with its levels, so a reviewer can look at them.
#include <gtest/gtest.h>

#include <QDir>
#include <QPixmap>

#include "config_editor/ConfigTestFamily.h"

using namespace fenlor;
using namespace fenlor::test;

namespace {

using ConfigScreens = ConfigDialogFixture;

QString ScreensDir() {
    QString dir = qEnvironmentVariable("FENLOR_SCREENS_DIR", QDir::current().filePath("screens"));
    QDir().mkpath(dir);
    return dir;
}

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
    Run([](frmVexaConfig& form) {
        for (int tab = 0; tab <= 6; ++tab) {
            form.sst_Config_Tabs->setCurrentIndex(tab);
            const QPixmap picture = form.grab();
            ASSERT_FALSE(picture.isNull());
            EXPECT_TRUE(picture.save(ScreensDir() + QString("/frmVexaConfig_tab%1.png").arg(tab)));
        }
        form.CB[2]->click();
    });
}
