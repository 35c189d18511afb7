// The Dorrun and Sableon session summary, alarm summary and alarm settings,
// filled from headers packed here by hand.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/File_IO.h"
#include "core/Settings.h"
#include "core/UITexts.h"
#include "families/dorrun_sableon_kiro/DorrunSableonImages.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_Codec.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_Summary.h"
#include "platform/Forms.h"
#include "support/Responders.h"
#include "views/frmVexaAlarms.h"
#include "views/frmVexaSummary.h"

using namespace fenlor;
using namespace fenlor::test;

namespace {

// Colours the tests expect: red marks a reading in alarm or out of range, and black a plain one.
// TextColour reads the Text role of a box's palette, which is what these tests compare.
const QColor Red(255, 0, 0);
const QColor Black(0, 0, 0);
QColor TextColour(const QLineEdit* box) { return box->palette().color(QPalette::Text); }

class SessionViewsTest : public ::testing::Test {
protected:
    void SetUp() override { LoadEnglishTables(); }
    // Restores the globals a test can change and unloads both forms, so each test loads fresh
    // forms instead of reusing widgets filled by the test before.
    void TearDown() override {
        Language = QStringLiteral("English");
        SessionDataSaved = true;
        UnloadForm<frmVexaSummary>();
        UnloadForm<frmVexaAlarms>();
    }

    // Loads one session made from `header` and fills the summary with it.
    frmVexaSummary& Show(int model, const QByteArray& header, bool wrapCheck = false, int earlier = 0) {
        // Entry 0 stays unused, because the session goes in slot 1 and SessionCount is 1. The
        // header bytes are turned into uppercase hex behind a fixed prefix, which is the text form
        // the decoder is given.
        DRSBSessions.assign(DRSBMaxSessions + 1, {});
        DR_SB_DecodeSessionHeader(DRSBSessions[1], "41434B" + QString::fromLatin1(header.toHex().toUpper()), wrapCheck,
                                  earlier);
        // Marks every record as received, so the summary treats the session as complete.
        DRSBSessions[1].PointsReceived = DRSBSessions[1].RecordCount;
        SessionCount = 1;
        DR_SB_LoadSessionList(model);
        return LoadedForm<frmVexaSummary>();
    }
    // The session runs from 10:00:00 to 10:10:00 on 4 March 2010, on firmware 3.90 unless another
    // is given. Options default to 0x80, which the TWA test shows is what lets a TWA reading
    // appear.
    static drsb::Block Header(quint8 fitted, const QByteArray& firmware = "3.90", quint8 options = 0x80) {
        return drsb::SessionHeader(10, 60, SensorFlags(fitted, options, 0x10, 0x01), drsb::Stamp(2010, 3, 4, 10, 0, 0),
                                   drsb::Stamp(2010, 3, 4, 10, 10, 0), firmware);
    }
};

// Each case writes one value into words 26, 32 and 40, which the checks read as the O2, LEL and
// TOX1 peaks. -998 is overrange, shown red for LEL and TOX1 and black for O2. -999 and -1000 both
// show N/A. Readings are in tenths: 999 gives 99.9 % O2 and rounds to 100 ppm TOX1, while LEL
// gives 100+ % for 1000 against 100 % for 999.
TEST_F(SessionViewsTest, OverrangeAndMissingReadingsOfEachSensor) {
    struct Case {
        int value;
        const char* o2;
        const char* lel;
        const char* tox;
        bool lelRed;
        bool toxRed;
    };
    for (const Case& c : {Case{-998, "R", "ORX", "R", true, true}, Case{-999, "N/A", "N/A", "N/A", false, false},
                          Case{-1000, "N/A", "N/A", "N/A", false, false}, Case{1000, " 100.0 %", "100+ %", "100 ppm", false, false},
                          Case{999, " 99.9 %", " 100 %", "100 ppm", false, false}}) {
        drsb::Block header = Header(0x0F);
        // word() returns the block, so the three writes chain.
        header.word(26, c.value).word(32, c.value).word(40, c.value);
        frmVexaSummary& f = Show(DorrunModel, header);
        EXPECT_EQ(f.txt_O2_Peak->text(), c.o2) << c.value;
        // O2 stays black in every case, even when overrange.
        EXPECT_EQ(TextColour(f.txt_O2_Peak), Black) << c.value;
        EXPECT_EQ(f.txt_LEL_Peak->text(), c.lel) << c.value;
        EXPECT_EQ(TextColour(f.txt_LEL_Peak), c.lelRed ? Red : Black) << c.value;
        EXPECT_EQ(f.txt_TOX1_Peak->text(), c.tox) << c.value;
        EXPECT_EQ(TextColour(f.txt_TOX1_Peak), c.toxRed ? Red : Black) << c.value;
    }
}

// Word 122 holds the peak STEL in tenths, so 300 shows as 30 ppm. A Sableon on 3.40 shows a blank
// and no tooltip, and 3.41 shows the value; the Dorrun shows it even on 1.00.
TEST_F(SessionViewsTest, SableonShowsPeakStelFromFirmware341AndTheDorrunAlways) {
    struct Case {
        int model;
        const char* firmware;
        bool stel;
    };
    for (const Case& c : {Case{SableonModel, "3.40", false}, Case{SableonModel, "3.41", true}, Case{DorrunModel, "1.00", true}}) {
        drsb::Block header = Header(0x0F, c.firmware);
        header.word(122, 300);
        frmVexaSummary& f = Show(c.model, header);
        EXPECT_EQ(f.txt_TOX1_Peak_Stel->text(), c.stel ? "30 ppm" : " ") << c.firmware;
        EXPECT_EQ(f.txt_TOX1_Peak_Stel->toolTip(), c.stel ? "Peak STEL" : "") << c.firmware;
    }
}

// Word 44 holds the TWA in tenths, so 120 is 12 ppm. With options 0 the same word is left blank.
TEST_F(SessionViewsTest, TWAOnlyWhenTheSessionHadTWAAlarms) {
    for (const quint8 options : {quint8(0x80), quint8(0)}) {
        drsb::Block header = Header(0x0F, "3.90", options);
        header.word(44, 120);
        frmVexaSummary& f = Show(DorrunModel, header);
        EXPECT_EQ(f.txt_TOX1_Twa->text(), options ? "12 ppm" : " ");
    }
}

// The expected 10:20:00 equals the 12:00:00 stop less 100 intervals of 60 s. With the wrap check
// on, the point count ends in a star and duration and low temperature turn red.
TEST_F(SessionViewsTest, AWrappedSessionSaysWhereItsDataBegins) {
    drsb::Block header = drsb::SessionHeader(100, 60, SensorFlags(0x0F), drsb::Stamp(2010, 3, 4, 10, 0, 0),
                                             drsb::Stamp(2010, 3, 4, 12, 0, 0));
    frmVexaSummary& f = Show(DorrunModel, header, true, 2400);
    EXPECT_EQ(f.lblWrapInfo->text(), "* = Interval Data before 3/4/2010 10:20:00 AM overwritten");
    EXPECT_TRUE(f.txt_Session_Data_Points->text().endsWith("*"));
    EXPECT_EQ(TextColour(f.txt_Duration), Red);
    EXPECT_EQ(TextColour(f.txt_Low_Temp), Red);

    // Show rebuilds the session from the same header with the check off, so only the wrap flag
    // differs.
    frmVexaSummary& plain = Show(DorrunModel, header, false);
    EXPECT_EQ(plain.lblWrapInfo->text(), " ");
    EXPECT_EQ(TextColour(plain.txt_Duration), Black);
}

// The start time is given as raw bytes rather than through Stamp, and the interval is 0. The
// summary shows a start one hour before the 9:00 stop and a zero duration, and no wrap line even
// with the check on.
TEST_F(SessionViewsTest, A2024SessionWithoutIntervalShowsItsDatesAndNoDuration) {
    drsb::Block header = drsb::SessionHeader(10, 0, SensorFlags(0x0F), QByteArray::fromHex("80708289"),
                                             drsb::Stamp(2024, 6, 1, 9, 0, 0));
    header.put(70, drsb::Stamp(2010, 0, 4, 0, 0, 0));  // an O2 span date that is none
    frmVexaSummary& f = Show(DorrunModel, header, true, 2490);
    EXPECT_EQ(f.txt_Started->text(), "6/1/2024 8:00:00 AM");
    EXPECT_EQ(f.txt_Completed->text(), "6/1/2024 9:00:00 AM");
    EXPECT_EQ(f.txt_Duration->text(), FormatDurationTranslated(0));
    EXPECT_EQ(f.lblWrapInfo->text(), " ");
}

// Fitted flags 0x07 keep TOX1 visible and hide the TOX2, HC and TOX3 rows. isVisibleTo(&f) judges
// visibility within the form, which works although the form is never shown.
TEST_F(SessionViewsTest, MissingSensorsLoseTheirRowsAndAlarmsShowTheButton) {
    drsb::Block header = Header(0x07);
    // Byte 106 set to 0x01 gives the session an alarm button (CB[0]) and a leading "*" in the
    // session list.
    header.byte(106, 0x01);
    frmVexaSummary& f = Show(SableonModel, header);
    EXPECT_FALSE(f.txt_TOX2_Peak->isVisibleTo(&f));
    EXPECT_FALSE(f.txt_HC_Peak->isVisibleTo(&f));
    EXPECT_FALSE(f.txt_TOX3_Peak->isVisibleTo(&f));
    EXPECT_TRUE(f.txt_TOX1_Peak->isVisibleTo(&f));
    EXPECT_TRUE(f.CB[0]->isVisibleTo(&f));
    EXPECT_TRUE(f.cbo_DL_Sessions->itemText(0).startsWith("* 01  "));

    header.byte(106, 0x02);  // letters without "z": no alarm button, no "*"
    frmVexaSummary& g = Show(SableonModel, header);
    EXPECT_FALSE(g.CB[0]->isVisibleTo(&g));
    EXPECT_TRUE(g.cbo_DL_Sessions->itemText(0).startsWith(" 01  "));
}

// ---- Alarm summary --------------------------------------------------------------------------------

QStringList Texts(const DRSBAlarmSummary& summary) {
    // Gathers the line texts in order so a whole summary can be compared as one list.
    QStringList texts;
    for (const AlarmSummaryLine& line : summary.lines) texts << line.text;
    return texts;
}

// Each fitted sensor gets four lines: a heading, 20 stars, the UITexts[1083] result and a blank.
// The pump section ends with its text plus PLF) and two blanks. The last argument true puts the
// gas name before UITexts[940]. An unfitted sensor's result is one space, and Pump is the trimmed
// pump text less its last character.
TEST_F(SessionViewsTest, AlarmSummaryOfAPumpOnlySession) {
    const DRSBAlarmSummary s = DR_SB_ShowSessionAlarmSummary("zY", {}, ByteGroup<4>{0, 0, 0, 0x0B}, true);  // O2, LEL, TOX2
    const QString stars(20, '*');
    EXPECT_EQ(Texts(s), QStringList({"O2 " + UITexts[940], stars, UITexts[1083], " ",
                                     UITexts[360] + " " + UITexts[940], stars, UITexts[1083], " ",
                                     "H2S " + UITexts[940], stars, UITexts[1083], " ",
                                     UITexts[1087], stars, UITexts[1088].trimmed() + "PLF)", " ", " ",
                                     UITexts[1089], stars, UITexts[1083]}));
    EXPECT_EQ(s.TOX1, " ");  // not fitted
    EXPECT_EQ(s.O2, UITexts[1083]);
    EXPECT_EQ(s.Pump, UITexts[1088].trimmed().chopped(1));
}

TEST_F(SessionViewsTest, AlarmSummaryResultsJoinTheAlarmNames) {
    // Several alarms on one sensor are joined with " | ", each text losing its last character. The
    // names list supplies the SO2 that appears in the warning line.
    const DRSBAlarmSummary s = DR_SB_ShowSessionAlarmSummary("znA}Z", {"O2", "SO2", "H2S"}, ByteGroup<4>{0, 0, 0, 0x05}, true);
    EXPECT_EQ(s.O2, UITexts[1074].chopped(1) + " | " + UITexts[1075].chopped(1));
    EXPECT_EQ(s.TOX1, UITexts[1331].chopped(1));
    EXPECT_EQ(s.Battery, UITexts[1090].chopped(1));
    EXPECT_TRUE(Texts(s).contains("SO2 Warning Alarm(W)"));
    EXPECT_TRUE(Texts(s).contains("O2" + UITexts[1075] + "*)"));
}

TEST_F(SessionViewsTest, InFrenchTheHeadingsPutTheNameLast) {
    // With false, the gas name follows the heading text, as the first line shows for O2 alone
    // (flags 0x01).
    const DRSBAlarmSummary s = DR_SB_ShowSessionAlarmSummary("", {}, ByteGroup<4>{0, 0, 0, 0x01}, false);
    EXPECT_EQ(Texts(s).first(), UITexts[940] + " O2");
}

// ---- Alarm settings ------------------------------------------------------------------------------------

TEST_F(SessionViewsTest, AlarmSettingsOfASableonWithoutToxSensors) {
    // Fitted flags 0x03 on firmware 3.39 show only the O2/LEL frame. Word 56 is the O2 low level
    // (195 → 19.5%) and word 60 the LEL ceiling (100 → 10%). Word 114 at 0 shows UITexts[411] in
    // red for the HC ceiling.
    drsb::Block header = Header(0x03, "3.39");
    header.word(56, 195).word(58, 235).word(60, 100).word(114, 0);
    // Show fills DRSBSessions before the alarm form is read.
    Show(SableonModel, header);
    frmVexaAlarms& form = LoadedForm<frmVexaAlarms>();
    DR_SB_ReadAlarmSettings(form, SableonModel);
    EXPECT_TRUE(form.fra_O2LELAlarms->isVisibleTo(&form));
    EXPECT_FALSE(form.fra_TOX1Alarms->isVisibleTo(&form));
    EXPECT_FALSE(form.fra_TOX2Alarms->isVisibleTo(&form));
    EXPECT_EQ(form.fra_O2LELAlarms->title(), " O2 " + UITexts[940] + "/" + UITexts[360] + UITexts[940]);
    EXPECT_EQ(form.txt_O2_Low->text(), " 19.5%");
    EXPECT_EQ(form.txt_LEL_Ceiling->text(), " 10%");
    EXPECT_EQ(form.txt_HC_Ceiling->text(), UITexts[411]);
    EXPECT_EQ(TextColour(form.txt_HC_Ceiling), Red);
}

TEST_F(SessionViewsTest, AlarmSettingsOfADorrunToxChannel) {
    // Values are tenths of ppm: danger 350 shows as 35 ppm and STEL 1000 as 100 ppm. A zero TWA
    // shows UITexts[411] in red, and a zero warning hides its box.
    drsb::Block header = Header(0x0F, "1.00");
    header.word(62, 350).word(64, 0).word(112, 1000).word(116, 0);  // danger, TWA off, STEL, no warning
    Show(DorrunModel, header);
    frmVexaAlarms& form = LoadedForm<frmVexaAlarms>();
    DR_SB_ReadAlarmSettings(form, DorrunModel);
    EXPECT_EQ(form.fra_TOX1Alarms->title(), "CO" + UITexts[940]);
    EXPECT_EQ(form.txt_TOX1_Ceiling->text(), "35 ppm");
    EXPECT_FALSE(form.txt_TOX1_Warning->isVisibleTo(&form));
    EXPECT_EQ(form.txt_TOX1_Twa->text(), UITexts[411]);
    EXPECT_EQ(TextColour(form.txt_TOX1_Twa), Red);
    EXPECT_TRUE(form.txt_TOX1_Stel->isVisibleTo(&form));
    EXPECT_EQ(form.txt_TOX1_Stel->text(), "100 ppm");

    // The STEL box hides for a Sableon on 3.40, the same firmware at which the summary blanks peak
    // STEL.
    Show(SableonModel, Header(0x0F, "3.40"));
    frmVexaAlarms& sableon = LoadedForm<frmVexaAlarms>();
    DR_SB_ReadAlarmSettings(sableon, SableonModel);
    EXPECT_FALSE(sableon.txt_TOX1_Stel->isVisibleTo(&sableon));
}

}  // namespace
