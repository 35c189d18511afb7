// The Vexa Ultra session in the summary window: the value boxes' texts and
// alarm marks, and the rows of the sensors a session has.
#include <gtest/gtest.h>

#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include "core/File_IO.h"
#include "core/Global.h"
#include "families/vexaultra_kiroultra/VexaUltra.h"
#include "families/vexaultra_kiroultra/VexaUltra_Sessions.h"
#include "families/vexaultra_kiroultra/VexaUltra_Summary.h"
#include "platform/Forms.h"
#include "platform/Format.h"
#include "support/Responders.h"
#include "views/SessionViews.h"
#include "views/frmVexaSummary.h"

namespace fenlor {
namespace {

// The side a reading must pass its level on: above for peaks, below for O2 minima.
constexpr auto Above = VUAlarmSide::Above;
constexpr auto Below = VUAlarmSide::Below;

TEST(VexaUltraSummaryCells, ReadingsLevelsAndFormats) {
    struct Case {
        const char* name;
        VUSummaryCell cell;
        QString text;
        bool alarm;
    } cases[] = {
        {"-999 is no reading", VU_ReadingCell(-999, 10, " 0.0 %", 195, Below), "N/A", false},
        {"below -999 too", VU_ReadingCell(-1200, 10, " 0 ppm", 5, Above), "N/A", false},
        {"-998 is a number", VU_ReadingCell(-998, 10, " 0.0 %"), " -99.8 %", false},
        {"equal to its level", VU_ReadingCell(235, 10, " 0.0 %", 235, Above), " 23.5 %", false},
        {"one tenth past its level", VU_ReadingCell(236, 10, " 0.0 %", 235, Above), " 23.6 %*", true},
        {"level 0", VU_ReadingCell(999, 10, " 0.0 %", 0, Above), " 99.9 %", false},
        {"O2 180 against 195", VU_ReadingCell(180, 10, " 0.0 %", 195, Below), " 18.0 %*", true},
        {"O2 180, level 0", VU_ReadingCell(180, 10, " 0.0 %", 0, Below), " 18.0 %", false},
        {"O2 low at its level", VU_ReadingCell(195, 10, " 0.0 %", 195, Below), " 19.5 %", false},
        {"LEL 260", VU_ReadingCell(260, 10, " 0 %"), " 26 %", false},
        {"CH4 260", VU_ReadingCell(260, 200, " 0.0 %"), " 1.3 %", false},
        {"whole ppm rounds", VU_ReadingCell(17, 10, VU_ToxFormat("NO2", false)), " 2 ppm", false},
        {"tenths with the flag", VU_ReadingCell(17, 10, VU_ToxFormat("NO2", true)), " 1.7 ppm", false},
        {"CO is whole ppm with the flag", VU_ReadingCell(120, 10, VU_ToxFormat("CO", true)), " 12 ppm", false},
        {"TOX1 TWA 52 in alarm", VU_TwaCell(52, " 0 ppm", 50, true), " 5.2 ppm*", true},
        {"TOX2 TWA 52 in alarm", VU_TwaCell(52, " 0 ppm", 50, false), " 5 ppm*", true},
        {"TWA at its level", VU_TwaCell(50, " 0 ppm", 50, true), " 5 ppm", false},
        {"TWA of no reading", VU_TwaCell(-999, " 0 ppm", 1, true), "N/A", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.cell.Text.toStdString(), c.text.toStdString());
        EXPECT_EQ(c.cell.Alarm, c.alarm);
    }
}

// H2S and a name containing CO stay whole ppm even with the decimal flag. Lower-case co and SO2
// get tenths, so the match is case-sensitive.
TEST(VexaUltraSummaryCells, WholePpmGasesAreNamedCaseSensitively) {
    EXPECT_EQ(VU_ToxFormat("H2S", true), " 0 ppm");
    EXPECT_EQ(VU_ToxFormat("xCOx", true), " 0 ppm");
    EXPECT_EQ(VU_ToxFormat("co", true), " 0.0 ppm");
    EXPECT_EQ(VU_ToxFormat("SO2", true), " 0.0 ppm");
}

// Same packing as the sessions tests' At, with seconds always 0.
PackedTimestamp At(int year, int month, int day, int hours, int minutes) {
    const quint32 word =
        quint32(year - 1990) << 26 | quint32(month) << 22 | quint32(day) << 17 | quint32(hours * 3600 + minutes * 60);
    return {quint8(word >> 24), quint8(word >> 16), quint8(word >> 8), quint8(word)};
}

// Alarm cells are compared against BgrToColor(255), plain ones against BgrToColor(0).
QColor Fore(const QLineEdit* box) { return box->palette().color(QPalette::Text); }

class VexaUltraSummaryForm : public ::testing::Test {
protected:
    // Session 4 fills ring slots 0 to 9, its start record plus nine more, so the window counts 10
    // points. At the 60-second interval the duration is 600 seconds, not the two and a half hours
    // between the start and end stamps.
    void SetUp() override {
        test::LoadEnglishTables();
        VURefDate = QDate(1990, 1, 1);
        VUDataloggerRecords.assign(VURecordSlots, {});
        for (auto& r : VUDataloggerRecords) r.RecordWord = VUUnusedWord;
        // Session 4: its start record (TOX averages 31 and -999) and 9 more.
        VUDataloggerRecords[0].RecordWord = 0xE004;
        // The start record's TOX averages: 31 prints as " 3 ppm", -999 as "N/A".
        VUDataloggerRecords[0].Readings[VUDataloggerRecord::TOX1Average] = 31;
        VUDataloggerRecords[0].Readings[VUDataloggerRecord::TOX2Average] = -999;
        for (int i = 1; i <= 9; ++i) VUDataloggerRecords[i].RecordWord = 4;
        header.SessionNumber = 4;
        header.SerialNumber = 12345;
        header.DatalogInterval = 60;
        header.User = "ANN SMITH      ";
        header.Location = "TANK 7         ";
        header.StartStamp = At(2024, 3, 2, 9, 0);
        header.EndStamp = At(2024, 3, 2, 11, 30);
        header.O2Name = "O2  ";
        header.TOX1Name = "CO   ";
        header.TOX2Name = QByteArray("NO2\0\0", 5);
        header.TOX1Serial = "T10001";
        // O2 low 180 under its level 195 is marked; peak 209 under 235 is not.
        header.O2Low = 180, header.O2LowAlarm = 195, header.O2Peak = 209, header.O2HighAlarm = 235;
        // TOX1 TWA 52 over 50 is marked in tenths, and its STEL of no reading prints "N/A".
        header.TOX1Peak = 120, header.TOX1Alarm = 350, header.TOX1STEL = -999, header.TOX1TWA = 52,
        header.TOX1TWAAlarm = 50;
        // With no TOX2 decimal flag in the first test, peak 17 prints " 2 ppm" and TWA 52 " 5
        // ppm*".
        header.TOX2Peak = 17, header.TOX2TWA = 52, header.TOX2TWAAlarm = 50;
        header.LELPeak = 260, header.LELAlarm = 100;
        header.O2ZeroCal = At(2024, 1, 15, 0, 0);
        // Position 0 of 7, shown as "Session 1 of 7".
        SessionCount = 7;
        CurrentSessionIndex = 0;
    }
    void TearDown() override {
        UnloadForm<frmVexaSummary>();
        SessionCount = 0;
        VUDataloggerRecords.clear();
    }
    // The flags go on the header before the window is filled, since they decide which sensor rows
    // show.
    frmVexaSummary& Show(VUFlagArray flags) {
        header.SensorFlags = flags;
        VU_InitSessionSummaryForm(header);
        return LoadedForm<frmVexaSummary>();
    }

    test::MsgBoxRecorder boxes;
    VUSessionHeader header;
};

TEST_F(VexaUltraSummaryForm, ShowsTheSessionsIdentityTimesAndRows) {
    // O2, TOX1 and TOX2 installed, TOX1 with its decimal flag.
    frmVexaSummary& f = Show({0, 0, 0, 0x0D | 0x40});
    EXPECT_EQ(f.fra_Selected_Session->title(), " Session 1 of 7");
    EXPECT_EQ(SessionCaption, "Unit ID#: 12345 Session 1 of 7");
    EXPECT_EQ(f.lbl_Serial_Num_Value->text(), " 12345");
    EXPECT_EQ(f.txt_User_ID->text(), " ANN SMITH      ");
    EXPECT_EQ(f.txt_Location->text(), " TANK 7         ");
    EXPECT_EQ(f.txt_Started->text(), "3/2/2024 9:00:00 AM");
    EXPECT_EQ(f.txt_Completed->text(), "3/2/2024 11:30:00 AM");
    // The points are the ring records of session 4, here 10; the count is also kept in
    // SessionPointCount.
    EXPECT_EQ(f.txt_Session_Data_Points->text(), " 10");
    EXPECT_EQ(SessionPointCount, 10);
    EXPECT_EQ(f.txt_Duration->text(), FormatDurationTranslated(600));

    EXPECT_EQ(f.txt_O2_Low->text(), " 18.0 %*");
    EXPECT_EQ(Fore(f.txt_O2_Low), BgrToColor(255));
    EXPECT_EQ(f.txt_O2_Peak->text(), " 20.9 %");
    EXPECT_EQ(Fore(f.txt_O2_Peak), BgrToColor(0));
    EXPECT_EQ(f.txt_O2_Last_Zero_Cal->text(), "1/15/2024");
    EXPECT_TRUE(f.pnl_Sensor[5]->isVisibleTo(&f));

    // The window puts one blank before names, serials and values.
    EXPECT_EQ(f.txt_TOX1_Name->text(), " CO   ");
    EXPECT_EQ(f.txt_TOX1_Serial_Num->text(), " T10001");
    EXPECT_EQ(f.txt_TOX1_Peak->text(), " 12 ppm");
    EXPECT_EQ(f.txt_TOX1_Peak_Stel->text(), "N/A");
    EXPECT_EQ(f.txt_TOX1_Twa->text(), " 5.2 ppm*");
    EXPECT_EQ(Fore(f.txt_TOX1_Twa), BgrToColor(255));
    EXPECT_EQ(f.txt_TOX1_Ave->text(), " 3 ppm");
    EXPECT_EQ(f.txt_TOX2_Peak->text(), " 2 ppm");
    EXPECT_EQ(f.txt_TOX2_Twa->text(), " 5 ppm*");
    EXPECT_EQ(f.txt_TOX2_Ave->text(), "N/A");

    // No LEL in this session: its row, grey boxes included, is gone.
    EXPECT_FALSE(f.txt_LEL_Peak->isVisibleTo(&f));
    EXPECT_FALSE(f.txt_LEL_PPM_Min->isVisibleTo(&f));
    EXPECT_TRUE(f.txt_TOX1_Peak->isVisibleTo(&f));
    // Filling the window also sets the current instrument type global.
    EXPECT_EQ(CurrentInstrumentType, 4);
}

// The combustible row's name and scale come from the flags of the session shown: 0x20 in the third
// byte makes it CH4, dividing 260 by 200 into 1.3. In both cases the peak is past level 100 and
// shown red. The O2 and TOX2 rows stay hidden because only the LEL bit is set.
TEST_F(VexaUltraSummaryForm, TheSessionsOwnFlagsChooseTheCombustibleUnit) {
    struct Case {
        VUFlagArray flags;
        QString name, peak;
    } cases[] = {{{0, 0, 0, 0x02}, " LEL", " 26 %*"}, {{0, 0, 0x20, 0x02}, " CH4", " 1.3 %*"}};
    for (const Case& c : cases) {
        frmVexaSummary& f = Show(c.flags);
        EXPECT_EQ(f.txt_LEL_Name->text(), c.name);
        EXPECT_EQ(f.txt_LEL_Peak->text(), c.peak);
        EXPECT_EQ(Fore(f.txt_LEL_Peak), BgrToColor(255));
        EXPECT_FALSE(f.txt_O2_Peak->isVisibleTo(&f));
        EXPECT_FALSE(f.txt_TOX2_Peak->isVisibleTo(&f));
    }
}

// Filling the window leaves the TOX1 gas name sentinel and the stored header's end stamp
// unchanged. It copies the session flags into VUCurrentPoints and shows the padded comment,
// trimmed here, with no message box.
TEST_F(VexaUltraSummaryForm, ShowingASessionWritesNoDownloadedData) {
    GasNameTOX1 = "kept";
    header.Comment = QByteArray("first shift").leftJustified(80, ' ');
    VUSessions = {header};
    frmVexaSummary& f = Show({0, 0, 0, 0x0F});
    EXPECT_EQ(GasNameTOX1, "kept");
    EXPECT_EQ(VUSessions[0].EndStamp, header.EndStamp);
    EXPECT_EQ(VUCurrentPoints.SensorFlags, (VUFlagArray{0, 0, 0, 0x0F}));
    EXPECT_EQ(f.txt_Comments->text().trimmed(), "first shift");
    EXPECT_TRUE(boxes.calls().isEmpty());
    // Clears the globals this test set, which the fixture does not reset.
    VUSessions.clear();
    GasNameTOX1.clear();
}

}  // namespace
}  // namespace fenlor
