// The Vexa 5 alarm settings window filled from the session shown: each
// level in the session's own scaling, each frame named by its gas, the
// frames the session's sensors call for.
#include "core/Settings.h"
#include "core/UITexts.h"
#include "families/vexa5/Vexa5.h"
#include "families/vexa5/Vexa5TestSessions.h"
#include "families/vexa5/Vexa5_AlarmSettings.h"
#include "support/Responders.h"
#include "views/frmVexaAlarms.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <functional>
#include <gtest/gtest.h>

namespace fenlor {
namespace {

// A TOX2 name ending in "X": the slot holds a dual sensor (CO and H2S).
const QByteArray DualName("COX\0\0", 5);

// Each test sets the globals V5CurrentSession and Language, which V5_ReadAlarmSettings reads, so
// TearDown resets them to keep one test's session and language out of the next.
class Vexa5AlarmSettings : public ::testing::Test {
protected:
    void SetUp() override { test::LoadEnglishTables(); }
    void TearDown() override {
        V5CurrentSession = {};
        Language = QStringLiteral("English");
    }
};

TEST_F(Vexa5AlarmSettings, LevelsFollowTheSessionsOwnScaling) {
    // One row per check: the sensor setup given to V5Session, a change applied after it, the box
    // to read, the expected text and whether that text must be red.
    struct Case {
        const char* what;
        test::V5SensorSetup setup;
        std::function<void(V5SessionHeader&)> change;
        // A pointer to a member lets the one loop below read a different box per row through
        // form.*c.box.
        QLineEdit* frmVexaAlarms::*box;
        const char* text;
        bool red;
    };
    // The rows expect O2 levels in tenths (235 reads " 23.5%"), a methane LEL level divided by 200
    // (100 reads " 0.5%"), and hundredths for a TOX1 serial ending in "X" (355 reads " 3.55 ppm").
    const Case cases[] = {
        {"O2 high", {}, [](V5SessionHeader& h) { h.O2HighAlarm = 235; }, &frmVexaAlarms::txt_O2_High, " 23.5%", false},
        {"a level of 0 is disabled", {}, [](V5SessionHeader& h) { h.O2LowAlarm = 0; }, &frmVexaAlarms::txt_O2_Low,
         "Disabled ", true},
        {"methane by 200", {.Methane = true}, [](V5SessionHeader& h) { h.LELAlarm = 100; },
         &frmVexaAlarms::txt_LEL_Ceiling, " 0.5%", false},
        {"TOX1 in hundredths", {.TOX1Serial = "10000X"}, [](V5SessionHeader& h) { h.TOX1CeilingAlarm = 355; },
         &frmVexaAlarms::txt_TOX1_Ceiling, " 3.55 ppm", false},
        {"TOX2 in tenths", {}, [](V5SessionHeader& h) { h.TOX2TWAAlarm = 47; }, &frmVexaAlarms::txt_TOX2_Twa,
         " 4.7 ppm", false},
        {"the second gas of a dual sensor", {.TOX2Name = DualName, .TOX3Name = "H2S  "},
         [](V5SessionHeader& h) { h.TOX3STELAlarm = 150; }, &frmVexaAlarms::txt_TOX3_Stel, " 15.0 ppm", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        V5CurrentSession = test::V5Session(c.setup);
        // Every row gets a non-zero O2 low level, so only the row that sets it to 0 expects
        // "Disabled".
        V5CurrentSession.O2LowAlarm = 195;
        c.change(V5CurrentSession);
        // A new form for each row, so no text or colour from an earlier row is carried over.
        frmVexaAlarms form;
        V5_ReadAlarmSettings(form);
        EXPECT_EQ((form.*c.box)->text(), c.text);
        EXPECT_EQ((form.*c.box)->palette().color(QPalette::Text), c.red ? QColor(Qt::red) : QColor(Qt::black));
    }
}

TEST_F(Vexa5AlarmSettings, FramesFollowTheSensorsAndTheLanguage) {
    V5CurrentSession = test::V5Session({.TOX2Name = DualName, .TOX3Name = "H2S  "});
    // 0x0E is V5AllInstalled (0x0F) with bit 1 cleared, leaving LEL, TOX1 and TOX2.
    V5CurrentSession.SensorFlags[3] = 0x0E;  // no O2
    {
        frmVexaAlarms form;
        V5_ReadAlarmSettings(form);
        EXPECT_EQ(form.fra_O2LELAlarms->title(), " LEL Alarms");
        EXPECT_EQ(form.txt_O2_Low->text(), " N/A");
        // With no O2 sensor, the shared frame is titled for LEL alone and the O2 low box holds "
        // N/A" but is hidden.
        EXPECT_FALSE(form.txt_O2_Low->isVisibleTo(&form));
        EXPECT_TRUE(form.fra_TOX3Alarms->isVisibleTo(&form));
        EXPECT_EQ(form.fra_TOX3Alarms->title(), "H2S Alarms");
        EXPECT_EQ(form.fra_TOX2Alarms->title(), "CO Alarms");
        // Once the TOX3 frame is shown, the button row must sit below its bottom edge.
        EXPECT_GT(form.CB->y(), form.fra_TOX3Alarms->y() + form.fra_TOX3Alarms->height());
    }
    Language = QStringLiteral("French");
    // 0x0C keeps only bits 4 and 8 (TOX1 and TOX2), so the O2 and LEL frame must be hidden.
    V5CurrentSession.SensorFlags[3] = 0x0C;  // TOX1 and TOX2 alone
    frmVexaAlarms form;
    V5_ReadAlarmSettings(form);
    EXPECT_FALSE(form.fra_O2LELAlarms->isVisibleTo(&form));
    // In French the titles come from UITexts entries followed by the gas name, not from English
    // literals.
    EXPECT_EQ(form.fra_TOX1Alarms->title(), UITexts[940] + " CO");
    EXPECT_EQ(form.lbl_TOX1Stel->text(), UITexts[361] + " CO");
}

}  // namespace
}  // namespace fenlor
