// The Vexa 5 alarm letters, the summary window's fill and the session alarm
// summary, read back from the windows' controls.
#include "core/Global.h"
#include "core/Settings.h"
#include "core/UITexts.h"
#include "families/vexa5/Vexa5.h"
#include "families/vexa5/Vexa5TestSessions.h"
#include "families/vexa5/Vexa5_AlarmSummary.h"
#include "families/vexa5/Vexa5_AlarmSymbols.h"
#include "families/vexa5/Vexa5_Summary.h"
#include "platform/Forms.h"
#include "support/Responders.h"
#include "views/frmSessionAlarmSummary.h"
#include "views/frmVexaSummary.h"

#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace fenlor {
namespace {

using test::V5Session;
using test::V5SensorSetup;

// A flag of the letter table: array (1 the first/third, 2 the second/fourth,
// 0 FlagByteA), byte and bit.
struct Flag {
    int array;
    int byte;
    int bit;
};

// Array 0 always sets FlagByteA whatever the byte; arrays 1 and 2 index AlarmFlags1 and
// AlarmFlags2 of a data point.
void SetPointFlag(V5DataloggerRecord& r, Flag f) {
    (f.array == 0 ? r.FlagByteA : (f.array == 1 ? r.AlarmFlags1 : r.AlarmFlags2)[f.byte]) |= quint8(1 << f.bit);
}
// The same flag put in a session alarm record's AlarmFlags3 and AlarmFlags4, so one flag list
// drives both decoders.
void SetSessionFlag(V5DataloggerRecord& r, Flag f) {
    (f.array == 0 ? r.FlagByteA : (f.array == 1 ? r.AlarmFlags3 : r.AlarmFlags4)[f.byte]) |= quint8(1 << f.bit);
}

// Set in every case that expects letters and decoded as the leading 'z'; without it the first case
// yields no letters even though {1, 3, 1} is set.
constexpr Flag Z{1, 3, 0};

class Vexa5AlarmLetters : public ::testing::Test {
protected:
    // The expected alarm texts are English, so the English tables must be loaded first.
    void SetUp() override { test::LoadEnglishTables(); }
};

TEST_F(Vexa5AlarmLetters, FlagsGiveLettersInTableOrder) {
    struct Case {
        const char* what;
        std::vector<Flag> flags;
        const char* letters;
    };
    const Case cases[] = {
        {"no alarm data: no letters at all", {{1, 3, 1}, {0, 0, 0}}, ""},
        {"O2 ceiling", {Z, {1, 3, 1}}, "zA"},
        {"O2 overrange and temperature", {Z, {1, 3, 4}, {1, 3, 3}}, "zfD"},
        {"LEL byte in its own order", {Z, {1, 2, 7}, {1, 2, 2}, {1, 2, 0}}, "zFKM"},
        {"pump and battery", {Z, {1, 0, 0}, {1, 0, 1}, {1, 0, 2}, {1, 0, 3}, {1, 0, 4}}, "zXYZab"},
        {"TOX1 STEL and needs cal", {Z, {2, 3, 5}, {0, 0, 2}}, "zCp"},
        {"TOX2 TWA, TOX3 ceiling and needs cal", {Z, {2, 2, 6}, {2, 1, 0}, {0, 0, 4}}, "zegr"},
        {"needs cal of every sensor", {Z, {0, 0, 0}, {0, 0, 1}, {0, 0, 2}, {0, 0, 3}, {0, 0, 4}}, "znopqr"},
    };
    // Each case puts the same flags in a data point and in an alarm record, and both decoders must
    // give identical letters. For example, Z plus bits 7, 2 and 0 of byte 2 gives "zFKM".
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        V5DataloggerRecord point, alarm;
        for (Flag f : c.flags) {
            SetPointFlag(point, f);
            SetSessionFlag(alarm, f);
        }
        EXPECT_EQ(V5_GetRecordAlarmSymbols(point), c.letters);
        V5AlarmTexts texts;
        EXPECT_EQ(V5_DecodeSessionAlarmRecord(alarm, texts), c.letters);
    }
}

TEST_F(Vexa5AlarmLetters, SessionTextsJoinEachSensorsAlarms) {
    V5DataloggerRecord alarm;
    for (Flag f : {Z, Flag{1, 3, 1}, Flag{2, 3, 0}, Flag{0, 0, 2}, Flag{1, 0, 0}, Flag{1, 0, 2}})
        SetSessionFlag(alarm, f);
    // One text per source: 0 O2, 1 LEL, 2 TOX1, 5 pump, 6 battery. Several alarms of one sensor
    // are joined with " | ", and a sensor with none reads "None".
    V5AlarmTexts texts;
    EXPECT_EQ(V5_DecodeSessionAlarmRecord(alarm, texts), "zAXZNp");
    EXPECT_EQ(texts[0], "Ceiling or Low Alarm");
    EXPECT_EQ(texts[1], "None");
    EXPECT_EQ(texts[2], "Ceiling or Low Alarm | Needs CAL");
    EXPECT_EQ(texts[5], "Pump Attached");
    EXPECT_EQ(texts[6], "Low Battery Alarm");
}

// Session 3's alarm record among other records, its TOX1 ceiling set.
std::vector<V5DataloggerRecord> RecordsWithAlarmOf(int session) {
    // Slot 0 stays empty and slot 1 is a data record. Slot 2 is session 5's alarm record with an
    // O2 ceiling ('A'), and slot 3 is the given session's alarm record with a TOX1 ceiling ('N').
    // Picking the right record gives "zN"; picking slot 2 would give "zA".
    std::vector<V5DataloggerRecord> records(4);
    records[1].RecordWord = session;
    records[2].RecordWord = 5 | V5AlarmRecordKind;
    records[3].RecordWord = session | V5AlarmRecordKind;
    SetSessionFlag(records[3], Z);
    SetSessionFlag(records[3], {2, 3, 0});
    SetSessionFlag(records[2], Z);
    SetSessionFlag(records[2], {1, 3, 1});
    return records;
}

TEST_F(Vexa5AlarmLetters, SessionLettersNeedTheirOwnAlarmRecordAndFirmware133) {
    struct Case {
        qint32 firmwareWord;
        int sessionNumber;
        const char* letters;
    };
    // Firmware word 0x1133 yields letters and 0x1132 yields none even with the right record.
    // Session 4 has no alarm record and must not take session 3's or 5's.
    const Case cases[] = {
        {0x1133, 3, "zN"},
        {0x1132, 3, ""},
        {0x1150, 4, ""},  // no alarm record of its own: not another session's letters
    };
    for (const Case& c : cases) {
        V5SessionHeader h = V5Session({.FirmwareWord = c.firmwareWord});
        h.SessionNumber = c.sessionNumber;
        V5AlarmTexts texts;
        EXPECT_EQ(V5_GetSessionAlarmSymbols(h, RecordsWithAlarmOf(3), texts), c.letters) << c.firmwareWord;
        if (QString(c.letters).isEmpty()) {
            for (const QString& text : texts) EXPECT_EQ(text, "None");
        }
    }
}

// ---- The summary window -----------------------------------------------------

class Vexa5Summary : public ::testing::Test {
protected:
    void SetUp() override { test::LoadEnglishTables(); }
    // Unloads both forms and resets the shared session globals to one placeholder entry, no
    // sessions, interactive mode and English, so no test sees another's state.
    void TearDown() override {
        UnloadForm<frmVexaSummary>();
        UnloadForm<frmSessionAlarmSummary>();
        V5DataloggerRecords.assign(1, {});
        V5Sessions.assign(1, {});
        SessionCount = 0;
        AutoDownloadMode = false;
        Language = QStringLiteral("English");
    }

    // Installs h as session 1 behind a placeholder header and fills the summary form from it.
    // Calling it again reuses the loaded form, which is how the tests check that nothing of the
    // previous session stays.
    frmVexaSummary& Show(const V5SessionHeader& h, std::vector<V5DataloggerRecord> records = {V5DataloggerRecord{}}) {
        V5Sessions = {V5SessionHeader{}, h};
        V5DataloggerRecords = std::move(records);
        SessionCount = 1;
        V5_InitSessionSummaryForm(h, 1);
        return LoadedForm<frmVexaSummary>();
    }

    // Records message boxes instead of showing them, so their count, prompts and titles can be
    // checked.
    test::MsgBoxRecorder boxes;
};

bool IsRed(const QLineEdit* box) { return box->palette().color(QPalette::Text) == QColor(Qt::red); }

TEST_F(Vexa5Summary, ReadingsScaleByTheSessionsSensors) {
    struct Case {
        const char* what;
        V5SensorSetup setup;
        void (*set)(V5SessionHeader&);
        QLineEdit* frmVexaSummary::*box;
        const char* text;
    };
    // Worked cases: CO 355 in tenths gives " 36 ppm". LEL 999 rounds to " 100 %" here, though the
    // reading text truncates it to 99; 7 tenths round up to 1, 4 round down to 0, and 1000 shows
    // "100+%*". An O2 low equal to the peak shows "N/A".
    const Case cases[] = {
        {"CO whole ppm", {}, [](V5SessionHeader& h) { h.TOX1Peak = 355; }, &frmVexaSummary::txt_TOX1_Peak, " 36 ppm"},
        {"CO in hundredths", {"CO   ", "10000X"}, [](V5SessionHeader& h) { h.TOX1Peak = 355; },
         &frmVexaSummary::txt_TOX1_Peak, " 3.55 ppm"},
        {"H2S in hundredths", {"CO   ", "100001", "H2S  ", "2X0002"}, [](V5SessionHeader& h) { h.TOX2TWA = 47; },
         &frmVexaSummary::txt_TOX2_Twa, " 0.47 ppm"},
        {"TOX3 follows slot 1's serial", {"COX  ", "10000X", "SO2  ", "200002", "H2S  "},
         [](V5SessionHeader& h) { h.TOX3Peak = 47; }, &frmVexaSummary::txt_TOX3_Peak, " 0.47 ppm"},
        {"TOX3 in slot 2 ignores slot 1's serial", {"SO2  ", "10000X", "COX  ", "200002", "H2S  "},
         [](V5SessionHeader& h) { h.TOX3Peak = 47; }, &frmVexaSummary::txt_TOX3_Peak, " 5 ppm"},
        {"LEL 999 rounds", {}, [](V5SessionHeader& h) { h.LELPeak = 999; }, &frmVexaSummary::txt_LEL_Peak, " 100 %"},
        {"LEL 7 rounds", {}, [](V5SessionHeader& h) { h.LELPeak = 7; }, &frmVexaSummary::txt_LEL_Peak, " 1 %"},
        {"LEL 4 rounds down", {}, [](V5SessionHeader& h) { h.LELPeak = 4; }, &frmVexaSummary::txt_LEL_Peak, " 0 %"},
        {"LEL 1000", {}, [](V5SessionHeader& h) { h.LELPeak = 1000; }, &frmVexaSummary::txt_LEL_Peak, "100+%*"},
        {"CH4 1000", {.Methane = true}, [](V5SessionHeader& h) { h.LELPeak = 1000; }, &frmVexaSummary::txt_LEL_Peak,
         " 5.0 %"},
        {"O2 low equal to peak", {}, [](V5SessionHeader& h) { h.O2Low = h.O2Peak = 209; },
         &frmVexaSummary::txt_O2_Low, "N/A"},
        {"O2 low below peak", {}, [](V5SessionHeader& h) { h.O2Low = 195, h.O2Peak = 209; },
         &frmVexaSummary::txt_O2_Low, " 19.5 %"},
        {"no TOX reading", {}, [](V5SessionHeader& h) { h.TOX2Average = -999; }, &frmVexaSummary::txt_TOX2_Ave, "N/A"},
        {"no temperature", {}, [](V5SessionHeader& h) { h.PeakTemperature = -999; }, &frmVexaSummary::txt_Peak_Temp,
         "N/A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        V5SessionHeader h = V5Session(c.setup);
        c.set(h);
        frmVexaSummary& form = Show(h);
        // The member pointer picks which box of the form each case reads.
        EXPECT_EQ((form.*c.box)->text(), c.text);
    }
}

TEST_F(Vexa5Summary, DualSensorRowAndNames) {
    // With the dual in slot 1, the TOX1 name loses its X and its serial shows a space in place of
    // the X. The TOX3 row shows H2S with the full TOX1 serial.
    frmVexaSummary& form = Show(V5Session({"COX  ", "10000X", "SO2  ", "200002", "H2S  "}));
    EXPECT_EQ(V5SessionTOX3Slot, 1);
    EXPECT_EQ(form.txt_TOX1_Name->text(), " CO");
    EXPECT_EQ(form.txt_TOX1_Serial_Num->text(), " 10000 ");
    EXPECT_EQ(form.txt_TOX3_Name->text(), " H2S");
    EXPECT_EQ(form.txt_TOX3_Serial_Num->text(), " 10000X");
    EXPECT_TRUE(form.txt_TOX3_Peak->isVisibleTo(&form));

    // A setup without a dual puts the slot back to 0 and hides the TOX3 row on the reused form.
    frmVexaSummary& single = Show(V5Session());
    EXPECT_EQ(V5SessionTOX3Slot, 0);
    EXPECT_FALSE(single.txt_TOX3_Peak->isVisibleTo(&single));
}

TEST_F(Vexa5Summary, AlarmLettersColourTheRowsAndShowTheAlarmButton) {
    V5SessionHeader h = V5Session({.FirmwareWord = 0x1133});
    h.SessionNumber = 3;
    h.TOX1Peak = 500;
    // Session 3 with firmware 0x1133 gets "zN", a TOX1 ceiling. So only the TOX1 peak turns red
    // and the alarm button CB[0] appears.
    frmVexaSummary& form = Show(h, RecordsWithAlarmOf(3));
    EXPECT_EQ(V5SessionAlarmSymbols, "zN");
    EXPECT_TRUE(IsRed(form.txt_TOX1_Peak));
    EXPECT_FALSE(IsRed(form.txt_TOX2_Peak));
    EXPECT_TRUE(form.CB[0]->isVisibleTo(&form));

    // The next session logged no letters: nothing of the first stays.
    h.FirmwareWord = 0x1132;
    frmVexaSummary& again = Show(h, RecordsWithAlarmOf(3));
    EXPECT_EQ(V5SessionAlarmSymbols, "");
    EXPECT_FALSE(IsRed(again.txt_TOX1_Peak));
    EXPECT_FALSE(again.CB[0]->isVisibleTo(&again));
}

TEST_F(Vexa5Summary, AnOverwrittenSessionSaysSoEachTimeButNotUnattended) {
    V5SessionHeader h = V5Session();
    // The top bit of EndStamp[3] makes the session count as overwritten, and each Show raises the
    // warning again.
    h.EndStamp[3] = 0x80;
    Show(h);
    Show(h);
    ASSERT_EQ(boxes.calls().size(), 2);
    EXPECT_EQ(boxes.calls()[0].prompt, UIText(950));
    EXPECT_EQ(boxes.calls()[0].title, UIText(951));

    // In auto-download mode the warning is not shown, so the count stays at 2.
    AutoDownloadMode = true;
    Show(h);
    EXPECT_EQ(boxes.calls().size(), 2);
}

// ---- The session alarm summary ------------------------------------------------

QStringList AlarmSummaryLines() {
    // Splits the summary box at CRLF and drops empty pieces, so blank lines are not compared.
    return LoadedForm<frmSessionAlarmSummary>().BoxText().split("\r\n", Qt::SkipEmptyParts);
}

TEST_F(Vexa5Summary, AlarmSummaryListsEachInstalledSensorsAlarms) {
    V5SessionHeader h = V5Session({.FirmwareWord = 0x1133});
    h.SessionNumber = 3;
    Show(h, RecordsWithAlarmOf(3));
    V5_ShowSessionAlarmSummary();
    // Each installed sensor, then pump and battery, gets a heading, a row of stars, and its alarms
    // or "None", with a single-space line between sections. The default setup has no TOX3, so
    // there are only two toxic sections. The TOX1 ceiling shows as "CO Ceiling or Low Alarm(*)".
    const QStringList expected = {
        "O2  Alarms", "********************", "None", " ",
        "LEL  Alarms", "********************", "None", " ",
        "CO  Alarms", "********************", "CO Ceiling or Low Alarm(*)", " ",
        "H2S  Alarms", "********************", "None", " ",
        "Pump Alarms", "********************", "None", " ",
        "Battery Alarms", "********************", "None",
    };
    EXPECT_EQ(AlarmSummaryLines(), expected);
}

TEST_F(Vexa5Summary, AlarmSummaryOfADualSensorInSlot1KeepsTOX2BeforeTOX3InFrench) {
    Language = QStringLiteral("Francais");
    Show(V5Session({"COX  ", "10000X", "SO2  ", "200002", "H2S  "}));
    V5_ShowSessionAlarmSummary();
    const QStringList lines = AlarmSummaryLines();
    // With the dual in slot 1, TOX2 is SO2 and TOX3 is H2S. Both headings are found as UIText(940)
    // followed by the gas name, and TOX2's must come first.
    const qsizetype tox2 = lines.indexOf(UIText(940) + " SO2");
    const qsizetype tox3 = lines.indexOf(UIText(940) + " H2S");
    ASSERT_GE(tox2, 0);
    EXPECT_GT(tox3, tox2);
}

}  // namespace
}  // namespace fenlor
