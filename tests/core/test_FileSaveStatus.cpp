/*
 * Tests the save-status window, which shows a coloured status line and, in auto-download mode,
 * counts down to a set time and then closes itself. The AutoDownloadWaitTest fixture sets that
 * time and replaces the window's clock through frmFileSaveStatus::SetClock, so each tick of
 * tmr_Auto_Download_Timer sees a chosen time. A tick before the set minute rewrites the label, and
 * a tick inside the minute unloads the window. The clock hook is static, so TearDown must clear it
 * before later tests run.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>

#include "core/Global.h"
#include "core/InstrumentTables.h"
#include "core/Settings.h"
#include "core/UITexts.h"
#include "core/frmFileSaveStatus.h"
#include "platform/Forms.h"
#include "support/Responders.h"

using namespace fenlor;

namespace {

// Each test starts with a set time of 7:30 and AutoDLAMPM 1, which the expected labels show as
// "07:30 PM", with auto-download mode switched on.
class AutoDownloadWaitTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::LoadEnglishTables();
        AutoDLHours = 7;
        AutoDLMinutes = 30;
        AutoDLAMPM = 1;
        AutoDownloadMode = true;
    }
    void TearDown() override {
        // Clearing the injected clock puts the real time back for later tests, and unloading
        // leaves no window for the next test's LoadedForm.
        frmFileSaveStatus::SetClock({});
        UnloadForm<frmFileSaveStatus>();
        AutoDownloadMode = false;
    }
    // The lambda captures the three numbers by value, so the clock keeps returning this fixed time
    // until At is called again.
    void At(int hour, int minute, int second) {
        frmFileSaveStatus::SetClock([=] { return QTime(hour, minute, second); });
    }
};

}  // namespace

TEST(FileSaveStatusTest, StatusLineTakesVisibilityColourAndText) {
    auto& status = LoadedForm<frmFileSaveStatus>();
    EXPECT_TRUE(StatusWindowOpen);
    status.DisplayStatusLine(true, 255, "Saving");
    EXPECT_EQ(status.lbl_Status->text(), "Saving");
    EXPECT_EQ(status.lbl_Status->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    // A false first argument hides the label, but the colour is still applied: 255 gives (255,0,0)
    // and 0x8000 gives (0,128,0).
    status.DisplayStatusLine(false, 0x8000, "Hidden");
    EXPECT_TRUE(status.lbl_Status->isHidden());
    EXPECT_EQ(status.lbl_Status->palette().color(QPalette::WindowText), QColor(0, 128, 0));
    UnloadForm<frmFileSaveStatus>();
    EXPECT_FALSE(StatusWindowOpen);
}

TEST_F(AutoDownloadWaitTest, ShowsTheSetAndCurrentTimeUntilTheMinuteComes) {
    auto& status = LoadedForm<frmFileSaveStatus>();
    At(19, 29, 59);
    status.tmr_Auto_Download_Timer();
    // The set time appears in the medium form with a zero-padded hour ("07:30 PM"), and the
    // current time in the long form without padding ("7:29:59 PM").
    EXPECT_EQ(status.lbl_Status->text(), "Auto-Download begins at  07:30 PM    Current Time: 7:29:59 PM");
    At(7, 30, 10);  // the same hour and minute in the morning
    status.tmr_Auto_Download_Timer();
    EXPECT_TRUE(IsLoaded<frmFileSaveStatus>());
}

TEST_F(AutoDownloadWaitTest, MatchesOnTheFirstTickAnywhereInTheMinute) {
    // A match at the first second and at the last second of 19:30 shows that the match compares
    // hour and minute only.
    for (int second : {0, 59}) {
        auto& status = LoadedForm<frmFileSaveStatus>();
        status.show();
        At(19, 30, second);
        status.tmr_Auto_Download_Timer();
        // A match unloads the window but leaves AutoDownloadMode true, so the download itself can
        // go ahead.
        EXPECT_FALSE(IsLoaded<frmFileSaveStatus>()) << second;
        EXPECT_TRUE(AutoDownloadMode);
    }
}

TEST_F(AutoDownloadWaitTest, CancelEndsTheAutomaticDownload) {
    auto& status = LoadedForm<frmFileSaveStatus>();
    status.show();
    EXPECT_EQ(status.cmd_Cancel->text(), "&Cancel");
    status.cmd_Cancel->setVisible(true);
    status.cmd_Cancel->click();
    EXPECT_FALSE(AutoDownloadMode);
    EXPECT_FALSE(IsLoaded<frmFileSaveStatus>());
}

// Midnight and noon both show as 12, with AM or PM chosen by the hour.
TEST(ClockTextTest, FixedEnglishForms) {
    EXPECT_EQ(LongTimeText(QTime(0, 5, 3)), "12:05:03 AM");
    EXPECT_EQ(LongTimeText(QTime(12, 0, 0)), "12:00:00 PM");
    EXPECT_EQ(MediumTimeText(QTime(19, 30, 0)), "07:30 PM");
    EXPECT_EQ(MediumTimeText(QTime(0, 1, 0)), "12:01 AM");
}

TEST_F(AutoDownloadWaitTest, MorningTimeMatchesOnlyInTheMorning) {
    AutoDLAMPM = 0;
    auto& status = LoadedForm<frmFileSaveStatus>();
    status.show();
    // At 19:30 with a morning setting there is no match, so the window stays and only the label is
    // updated.
    At(19, 30, 5);
    status.tmr_Auto_Download_Timer();
    EXPECT_TRUE(IsLoaded<frmFileSaveStatus>());
    EXPECT_EQ(status.lbl_Status->text(), "Auto-Download begins at  07:30 AM    Current Time: 7:30:05 PM");
    At(7, 30, 5);
    status.tmr_Auto_Download_Timer();
    EXPECT_FALSE(IsLoaded<frmFileSaveStatus>());
}
