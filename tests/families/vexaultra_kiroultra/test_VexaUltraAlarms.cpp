// The alarm settings window for a Vexa Ultra session: the levels it shows,
// disabled levels, the combustible unit, and the frames of the sensors the
// session had.
#include <gtest/gtest.h>

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/Global.h"
#include "core/Settings.h"
#include "families/vexaultra_kiroultra/VexaUltra.h"
#include "families/vexaultra_kiroultra/VexaUltra_Link.h"
#include "platform/Dialogs.h"
#include "platform/Format.h"
#include "platform/Forms.h"
#include "platform/WidgetColours.h"
#include "support/Responders.h"
#include "views/frmVexaAlarms.h"

namespace fenlor {
namespace {

// Each test starts from this one session, whose levels are integers in tenths. A test may change
// single fields before Show, because the form reads the session only when it is loaded.
class VexaUltraAlarmSettings : public ::testing::Test {
protected:
    void SetUp() override {
        test::LoadEnglishTables();
        CurrentInstrumentType = VUModelCode;
        VUCurrentSession = {};
        // Names are padded with spaces or NULs, and the form trims both: "CO   " titles the frame
        // "CO Alarms" and the NUL-padded "H2S" labels "H2S Ceiling".
        VUCurrentSession.O2Name = "O2  ";
        VUCurrentSession.TOX1Name = "CO   ";
        VUCurrentSession.TOX2Name = QByteArray("H2S\0\0", 5);
        // Tenths throughout: 195 shows as " 19.5%", the LEL level 100 as " 10%" and the TOX1 level
        // 350 as " 35.0 ppm".
        VUCurrentSession.O2LowAlarm = 195;
        VUCurrentSession.O2HighAlarm = 235;
        VUCurrentSession.LELAlarm = 100;
        // TOX1's TWA of 0 is the level the first test expects shown as " Disabled" in red.
        VUCurrentSession.TOX1Alarm = 350, VUCurrentSession.TOX1STELAlarm = 200, VUCurrentSession.TOX1TWAAlarm = 0;
        // TOX2's TWA of 10 shows as " 1.0 ppm ", trailing space included, as the first test
        // checks.
        VUCurrentSession.TOX2Alarm = 100, VUCurrentSession.TOX2STELAlarm = 50, VUCurrentSession.TOX2TWAAlarm = 10;
    }
    // Unloading the form here means the next test loads a fresh one that reads the session again.
    void TearDown() override { UnloadForm<frmVexaAlarms>(); }

    // Opens the window on the session as the summary's button does and lets
    // `inspect` look at it.
    void Show(VUFlagArray flags, const std::function<void(frmVexaAlarms&)>& inspect) {
        // The flags go into the session before the form is loaded, since the form sets what is
        // visible from them as it opens.
        VUCurrentSession.SensorFlags = flags;
        bool shown = false;
        // The scope hands each modal dialog to this callback. Any dialog other than the alarm form
        // is answered with 0 and left alone.
        test::ModalResponderScope scope([&](QDialog& dialog) {
            auto* form = qobject_cast<frmVexaAlarms*>(&dialog);
            if (!form) return 0;
            shown = true;
            inspect(*form);
            return 0;
        });
        ShowModal(LoadedForm<frmVexaAlarms>());
        // Unloading straight after closing means a second Show in the same test builds a new form.
        UnloadForm<frmVexaAlarms>();
        // Without this check, a form that never reached the callback would skip every expectation
        // in inspect and the test would still pass.
        EXPECT_TRUE(shown);
    }
};

// Reads the Text role of the box palette, which the tests expect black for a set level and red for
// a disabled one.
QColor Fore(const QLineEdit* box) { return box->palette().color(QPalette::Text); }

TEST_F(VexaUltraAlarmSettings, LevelsShowInTheirUnitsAndZeroIsDisabled) {
    // A fourth flag byte of 0x0F leaves the TOX2 frame visible, unlike the 0x02 and 0x05 cases
    // below.
    Show({0, 0, 0, 0x0F}, [](frmVexaAlarms& f) {
        EXPECT_EQ(f.fra_O2LELAlarms->title(), " O2/LEL Alarms");
        EXPECT_EQ(f.lbl_O2Low->text(), "O2 Low");
        EXPECT_EQ(f.txt_O2_Low->text(), " 19.5%");
        EXPECT_EQ(Fore(f.txt_O2_Low), BgrToColor(Bgr::Black));
        EXPECT_EQ(f.txt_O2_High->text(), " 23.5%");
        EXPECT_EQ(f.lbl_LELCeiling->text(), " LEL Ceiling");
        EXPECT_EQ(f.txt_LEL_Ceiling->text(), " 10%");
        EXPECT_EQ(f.fra_TOX1Alarms->title(), "CO Alarms");
        EXPECT_EQ(f.lbl_TOX1Stel->text(), "CO STEL");
        EXPECT_EQ(f.txt_TOX1_Ceiling->text(), " 35.0 ppm");
        EXPECT_EQ(f.txt_TOX1_Twa->text(), " Disabled");
        EXPECT_EQ(Fore(f.txt_TOX1_Twa), BgrToColor(Bgr::Red));
        EXPECT_EQ(f.lbl_TOX2Ceiling->text(), "H2S Ceiling");
        EXPECT_EQ(f.txt_TOX2_Twa->text(), " 1.0 ppm ");
        // The TOX1 warning box and the HC ceiling stay hidden even with this fuller flag byte.
        EXPECT_FALSE(f.txt_TOX1_Warning->isVisibleTo(&f));
        EXPECT_FALSE(f.txt_HC_Ceiling->isVisibleTo(&f));
        EXPECT_TRUE(f.fra_TOX2Alarms->isVisibleTo(&f));
    });
}

TEST_F(VexaUltraAlarmSettings, AMethaneSessionWithoutO2) {
    // In CH4 form the level 20 shows as " 0.1%", i.e. 20 / 20 / 10, the same scaling as the
    // configuration test's 100 / 20 / 10.
    VUCurrentSession.LELAlarm = 20;
    VUCurrentSession.O2LowAlarm = 0;
    // A third byte of 0x20 retitles the combustible frame for CH4. A fourth byte of 0x02 hides the
    // O2 boxes and both toxic frames.
    Show({0, 0, 0x20, 0x02}, [](frmVexaAlarms& f) {
        EXPECT_EQ(f.fra_O2LELAlarms->title(), " CH4 Alarms");
        EXPECT_EQ(f.lbl_LELCeiling->text(), " CH4 Ceiling");
        EXPECT_EQ(f.txt_LEL_Ceiling->text(), " 0.1%");
        EXPECT_FALSE(f.txt_O2_Low->isVisibleTo(&f));
        EXPECT_FALSE(f.lbl_O2High->isVisibleTo(&f));
        EXPECT_FALSE(f.fra_TOX1Alarms->isVisibleTo(&f));
        EXPECT_FALSE(f.fra_TOX2Alarms->isVisibleTo(&f));
        // The hidden TOX1 box still holds " N/A" rather than a level.
        EXPECT_EQ(f.txt_TOX1_Ceiling->text(), " N/A");
        // The window ends under the combustible frame.
        EXPECT_EQ(f.CB->y(), f.fra_O2LELAlarms->y() + f.fra_O2LELAlarms->height() + 13);
    });
}

TEST_F(VexaUltraAlarmSettings, ADisabledO2LowIsRedAndOtherLanguagesPutTheWordFirst) {
    VUCurrentSession.O2LowAlarm = 0;
    // Language is global state, so it is saved here and restored after Show so that later tests
    // read English.
    const QString language = Language;
    Language = QStringLiteral("French");
    // A fourth flag byte of 0x05 keeps the TOX1 frame but hides TOX2's.
    Show({0, 0, 0, 0x05}, [](frmVexaAlarms& f) {
        EXPECT_EQ(f.txt_O2_Low->text(), " Disabled");
        EXPECT_EQ(Fore(f.txt_O2_Low), BgrToColor(Bgr::Red));
        EXPECT_EQ(f.lbl_O2Low->text(), " Low O2");
        EXPECT_EQ(f.fra_TOX1Alarms->title(), " Alarms CO");
        EXPECT_FALSE(f.fra_TOX2Alarms->isVisibleTo(&f));
    });
    Language = language;
}

}  // namespace
}  // namespace fenlor
