// The Vexa Lite and Halvex 3 session list and summary fill, read back from
// the summary window's controls.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <limits>

#include "core/File_IO.h"
#include "core/Global.h"
#include "core/InstrumentTables.h"
#include "core/UITexts.h"
#include "families/vexalite_halvex/VexaLite_HVX3_Summary.h"
#include "platform/Forms.h"
#include "support/HVX3VLSessionFixtures.h"
#include "support/Responders.h"
#include "views/frmVexaSummary.h"

using namespace fenlor;
using namespace fenlor::test;

namespace {

// Alarm-flag bits, as (array, byte, mask). The Vexa Lite has one array (A);
// the Halvex 3 has A and B.
struct Flag {
    // False selects AlarmFlags (array A) and true selects AlarmFlags2 (array B).
    bool second;
    int byte;
    quint8 mask;
};
// Vexa Lite
constexpr Flag VL_z{false, 3, 0x01}, VL_N{false, 3, 0x02}, VL_R{false, 3, 0x20}, VL_C{false, 2, 0x01},
    VL_d{false, 0, 0x40}, VL_A{false, 3, 0x40}, VL_D{false, 2, 0x02}, VL_E{false, 2, 0x04}, VL_F{false, 2, 0x08},
    VL_K{false, 1, 0x20};
// Halvex 3
constexpr Flag HX_z{true, 3, 0x01}, HX_g{true, 0, 0x04}, HX_bang{false, 1, 0x40};
constexpr quint8 HX_NeedsCalHC = 0x40;  // session byte bit 6: "?"

// ORs each flag's mask into its array's byte, so flags add up and setting one twice changes
// nothing.
void Set(HVX3VLSessionHeader& h, std::initializer_list<Flag> flags) {
    for (const Flag& f : flags) (f.second ? h.AlarmFlags2 : h.AlarmFlags)[f.byte] |= f.mask;
}

// Any model other than the Vexa Lite is named Halvex 3.
QString ModelName(int model) { return model == VexaLiteModel ? "Vexa Lite" : "Halvex 3"; }

// The list and fill write shared globals that the next test would see, so each test resets the
// summary state before and after and unloads the window.
class SessionSummary : public ::testing::Test {
protected:
    void SetUp() override { ResetSummaryState(); }
    void TearDown() override {
        ResetSummaryState();
        UnloadForm<frmVexaSummary>();
    }

    // Lists the sessions and fills the window with the first, as a download does.
    frmVexaSummary& Show(int model, const std::vector<HVX3VLSessionHeader>& sessions) {
        LoadSessions(sessions);
        HVX3_VL_LoadSessionList(ModelName(model));
        return LoadedForm<frmVexaSummary>();
    }
    frmVexaSummary& Show(int model, const HVX3VLSessionHeader& session) {
        return Show(model, std::vector<HVX3VLSessionHeader>{session});
    }

    MsgBoxRecorder boxes;
};

// ---- Session list -------------------------------------------------------------

TEST_F(SessionSummary, ListsEverySessionWithItsTimesAndAnAlarmMark) {
    HVX3VLSessionHeader alarmed = MakeSession(VexaLiteModel, 2);
    // All alarm cases here set z together with the bit under test. The list line of an alarmed
    // session ends in an asterisk.
    Set(alarmed, {VL_z, VL_N});
    frmVexaSummary& form = Show(VexaLiteModel, {MakeSession(VexaLiteModel, 1), alarmed});

    ASSERT_EQ(form.cbo_DL_Sessions->count(), 2);
    EXPECT_EQ(form.cbo_DL_Sessions->itemText(0), " 01  3/1/2025 1:02:03 PM  3/1/2025 3:02:03 PM");
    EXPECT_EQ(form.cbo_DL_Sessions->itemText(1), " 02  3/2/2025 1:02:03 PM  3/2/2025 3:02:03 PM*");
    // The first session is selected and filled, and CurrentSessionIndex counts from 1.
    EXPECT_EQ(form.cbo_DL_Sessions->currentIndex(), 0);
    EXPECT_EQ(CurrentSessionIndex, 1);
    EXPECT_TRUE(SessionListReady);
    EXPECT_TRUE(boxes.calls().isEmpty());
}

TEST_F(SessionSummary, ListLinesOfHighNumbersAndBadStamps) {
    HVX3VLSessionHeader h = MakeSession(Halvex3Model);
    // Numbers below 100 are padded to two digits with a leading zero, and 100 prints whole.
    EXPECT_TRUE(HVX3_VL_SessionListLine(Halvex3Model, 100, h).startsWith(" 100  3/1/2025"));
    EXPECT_TRUE(HVX3_VL_SessionListLine(Halvex3Model, 7, h).startsWith(" 07  "));
    h.StartStamp = {};  // day 0: no date
    Set(h, {HX_z});
    // The start prints N/A while the stop time still prints, and the z flag adds the asterisk.
    EXPECT_EQ(HVX3_VL_SessionListLine(Halvex3Model, 1, h), " 01  N/A  3/1/2025 3:02:03 PM*");
}

TEST_F(SessionSummary, RefillingTheListReplacesItsLines) {
    Show(VexaLiteModel, {MakeSession(VexaLiteModel, 1), MakeSession(VexaLiteModel, 2)});
    frmVexaSummary& form = Show(VexaLiteModel, {MakeSession(VexaLiteModel, 5)});
    ASSERT_EQ(form.cbo_DL_Sessions->count(), 1);
    // The list numbers by position, not by session: session 5 alone is listed as 01, yet its date
    // comes from its own header.
    EXPECT_TRUE(form.cbo_DL_Sessions->itemText(0).startsWith(" 01  3/5/2025"));
}

TEST_F(SessionSummary, NoSessionsShowsNoWindow) {
    int shown = 0;
    // Counts any modal window; with no sessions, none may open.
    ModalResponderScope modal([&](QDialog&) { return ++shown, 0; });
    SessionCount = 0;
    VL_ShowDownloadedSessions();
    EXPECT_FALSE(SessionListReady);
    EXPECT_EQ(shown, 0);
    EXPECT_FALSE(IsLoaded<frmVexaSummary>());
}

// ---- Session fields ---------------------------------------------------------------

TEST_F(SessionSummary, FillsTheSessionFieldsAndSharedState) {
    const HVX3VLSessionHeader second = MakeSession(VexaLiteModel, 2);
    LoadSessions({MakeSession(VexaLiteModel, 1), second});
    HVX3_VL_LoadSessionList("Vexa Lite");
    // The list load filled the window with session 1. Setting the index to 2 and calling the init
    // fills it again from the second session.
    CurrentSessionIndex = 2;
    HVX3_VL_InitSessionSummaryForm(VexaLiteModel);
    frmVexaSummary& form = LoadedForm<frmVexaSummary>();

    EXPECT_EQ(form.txt_Started->text(), "3/2/2025 1:02:03 PM");
    EXPECT_EQ(form.txt_Completed->text(), "3/2/2025 3:02:03 PM");
    EXPECT_EQ(SessionStartedText, form.txt_Started->text());
    EXPECT_EQ(SessionCompletedText, form.txt_Completed->text());
    EXPECT_EQ(form.fra_Selected_Session->title(), "Session 2 of 2");
    EXPECT_EQ(SessionCaption, "Unit ID#:12345 Session 2 of 2");
    EXPECT_EQ(form.lbl_Serial_Num_Value->text(), " 12345");
    EXPECT_EQ(form.txt_User_ID->text(), " USER2");
    EXPECT_EQ(form.txt_Location->text(), " TANK 2");
    EXPECT_EQ(form.txt_SW_Version->text(), " 1.40");
    // 120 points at a 60-second interval make 7200 seconds, 120 × 60.
    EXPECT_EQ(form.txt_Duration->text(), FormatDurationTranslated(120 * 60));
    EXPECT_EQ(form.txt_DL_Interval->text(), FormatMinutes(60));
    EXPECT_EQ(form.txt_Session_Data_Points->text(), " 120");
    EXPECT_EQ(form.txt_Peak_Temp->text(), FormatTemperatureCF(80));
    EXPECT_EQ(TextColour(form.txt_Peak_Temp), Black);
    // The comment box holds the text padded with spaces to 80 characters.
    EXPECT_EQ(form.txt_Comments->text(), QString("Comment of session 2").leftJustified(80));

    // Besides the controls, the fill sets the shared state read elsewhere: the current session,
    // instrument type, point count, gas names and which channels are installed.
    EXPECT_EQ(HVX3VLCurrentSession, second);
    EXPECT_EQ(CurrentInstrumentType, VexaLiteModel);
    EXPECT_EQ(SessionPointCount, 120);
    EXPECT_EQ(GasNameO2, "O2");
    EXPECT_EQ(GasNameTOX1, "NO2");
    EXPECT_EQ(GasNameTOX2, "SO2");
    EXPECT_EQ(GasNameHC, "HC");
    EXPECT_TRUE(O2Installed && LELInstalled && TOX1Installed && TOX2Installed);
    EXPECT_FALSE(HCInstalled || TOX3Installed || CO2Installed);
    EXPECT_TRUE(SessionAlarmSymbols.isEmpty());
}

TEST_F(SessionSummary, TemperatureAlarmTurnsBothTemperaturesRed) {
    HVX3VLSessionHeader h = MakeSession(VexaLiteModel);
    // The temperature bit D turns both the peak and the low temperature red.
    Set(h, {VL_z, VL_D});
    frmVexaSummary& form = Show(VexaLiteModel, h);
    EXPECT_EQ(TextColour(form.txt_Peak_Temp), Red);
    EXPECT_EQ(TextColour(form.txt_Low_Temp), Red);
}

TEST_F(SessionSummary, AlarmPanelAndDetailsButtonFollowTheSessionAlarms) {
    HVX3VLSessionHeader alarmed = MakeSession(Halvex3Model, 1);
    Set(alarmed, {HX_z, HX_g});
    frmVexaSummary& form = Show(Halvex3Model, {alarmed, MakeSession(Halvex3Model, 2)});
    // The panel text keeps its trailing space, and the details button CB[0] shows with it. The
    // flagless session 2 clears the text and hides both.
    EXPECT_EQ(form.stb_Panels[2]->text(), "Alarm Condition ");
    EXPECT_FALSE(form.stb_Panels[2]->isHidden());
    EXPECT_FALSE(form.CB[0]->isHidden());

    CurrentSessionIndex = 2;
    HVX3_VL_InitSessionSummaryForm(Halvex3Model);
    EXPECT_TRUE(form.stb_Panels[2]->text().isEmpty());
    EXPECT_TRUE(form.stb_Panels[2]->isHidden());
    EXPECT_TRUE(form.CB[0]->isHidden());
}

// ---- O2 row ---------------------------------------------------------------------------

struct O2Case {
    qint32 peak;
    std::vector<Flag> flags;
    QString text;
    QColor colour;
};

class O2Row : public SessionSummary, public ::testing::WithParamInterface<O2Case> {};

TEST_P(O2Row, PeakTextAndColour) {
    const O2Case& c = GetParam();
    HVX3VLSessionHeader h = MakeSession(VexaLiteModel);
    h.O2Peak = c.peak;
    for (const Flag& f : c.flags) Set(h, {f});
    frmVexaSummary& form = Show(VexaLiteModel, h);
    EXPECT_EQ(form.txt_O2_Peak->text(), c.text);
    EXPECT_EQ(TextColour(form.txt_O2_Peak), c.colour);
}

// O2 is in tenths: 209 reads 20.9. Only −999 means no reading, so −998 prints as −99.8. Bit A
// turns a real reading red, and bit D does the same for 19.5.
INSTANTIATE_TEST_SUITE_P(
    Cases, O2Row,
    ::testing::Values(O2Case{209, {}, " 20.9 %", Black}, O2Case{209, {VL_z, VL_A}, " 20.9 %", Red},
                      // No reading: the ceiling alarm leaves it black, a fault turns it red.
                      O2Case{-999, {VL_z, VL_A}, "N/A", Black}, O2Case{-999, {VL_z, VL_E}, "N/A", Red},
                      O2Case{-998, {}, " -99.8 %", Black}, O2Case{195, {VL_z, VL_D}, " 19.5 %", Red}));

TEST_F(SessionSummary, O2RowShowsItsPanelsAndGreyAverage) {
    frmVexaSummary& form = Show(VexaLiteModel, MakeSession(VexaLiteModel));
    EXPECT_EQ(form.txt_O2_Name->text(), " O2");
    EXPECT_EQ(form.txt_O2_Serial_Num->text(), " O2S001");
    EXPECT_EQ(form.txt_O2_Low->text(), " 19.5 %");
    // The O2 average stays empty and grey, while panels 3, 5 and 9 are shown.
    EXPECT_TRUE(form.txt_O2_Ave->text().isEmpty());
    EXPECT_EQ(TextColour(form.txt_O2_Ave), Grey);
    for (int i : {3, 5, 9}) EXPECT_FALSE(form.pnl_Sensor[i]->isHidden()) << i;
}

// ---- LEL row ----------------------------------------------------------------------------

struct LELCase {
    int model;
    quint8 optionByte1;
    qint32 peak;
    std::vector<Flag> flags;
    QString name;
    QString text;
    QColor colour;
};

class LELRow : public SessionSummary, public ::testing::WithParamInterface<LELCase> {};

TEST_P(LELRow, PeakTextNameAndColour) {
    const LELCase& c = GetParam();
    HVX3VLSessionHeader h = MakeSession(c.model);
    // Byte 1 carries the methane bit: 0x08 on the Vexa Lite and 0x20 on the Halvex 3, where 0x08
    // leaves the channel as LEL.
    h.SensorOptions[1] = c.optionByte1;
    h.LELPeak = c.peak;
    for (const Flag& f : c.flags) Set(h, {f});
    frmVexaSummary& form = Show(c.model, h);
    EXPECT_EQ(form.txt_LEL_Name->text(), c.name);
    EXPECT_EQ(form.txt_LEL_Peak->text(), c.text);
    EXPECT_EQ(TextColour(form.txt_LEL_Peak), c.colour);
}

// LEL tenths round to whole per cent: 50 is 5 % and 1000 or more shows 100+. With methane the name
// is CH4 and 100 reads 0.5 %. F turns a reading red but leaves a −999 gap black, while K turns the
// gap red.
INSTANTIATE_TEST_SUITE_P(
    Cases, LELRow,
    ::testing::Values(LELCase{VexaLiteModel, 0, 50, {}, " LEL", " 5 %", Black},
                      LELCase{VexaLiteModel, 0, 999, {}, " LEL", " 100 %", Black},  // 99.9 rounds to 100
                      LELCase{VexaLiteModel, 0, 1000, {}, " LEL", "100+ %", Black},
                      LELCase{VexaLiteModel, 0x08, 100, {}, " CH4", " 0.5 %", Black},
                      LELCase{Halvex3Model, 0x20, 100, {}, " CH4", " 0.5 %", Black},
                      LELCase{Halvex3Model, 0x08, 100, {}, " LEL", " 10 %", Black},
                      LELCase{VexaLiteModel, 0, 200, {VL_z, VL_F}, " LEL", " 20 %", Red},
                      LELCase{VexaLiteModel, 0, -999, {VL_z, VL_F}, " LEL", "N/A", Black},
                      LELCase{VexaLiteModel, 0, -999, {VL_z, VL_K}, " LEL", "N/A", Red}));

TEST_F(SessionSummary, MethaneOnTheVexaLiteNeedsFlash122) {
    // With FirmwareVersion 1.21, the Vexa Lite ignores the methane bit and keeps the name LEL.
    FirmwareVersion = 1.21f;
    HVX3VLSessionHeader h = MakeSession(VexaLiteModel);
    h.SensorOptions[1] = 0x08;
    EXPECT_EQ(Show(VexaLiteModel, h).txt_LEL_Name->text(), " LEL");
}

TEST_F(SessionSummary, LELRowGreysItsPpmBoxesAndAverage) {
    frmVexaSummary& form = Show(VexaLiteModel, MakeSession(VexaLiteModel));
    for (QLineEdit* ppm : {form.txt_LEL_PPM_Min, form.txt_LEL_PPM_Max, form.txt_LEL_PPM_Ave}) {
        // Each ppm box holds a single space on a grey background.
        EXPECT_EQ(ppm->text(), " ");
        EXPECT_EQ(ppm->palette().color(QPalette::Base), Grey);
    }
    EXPECT_EQ(TextColour(form.txt_LEL_Ave), Grey);
    EXPECT_EQ(form.txt_LEL_Last_Span_Cal->text(), "2/2/2025");
}

// ---- TOX rows ------------------------------------------------------------------------------

struct ToxCase {
    QString gas;
    QString serial;
    qint32 peak;
    QString text;
    QString serialShown;
};

class ToxPattern : public SessionSummary, public ::testing::WithParamInterface<ToxCase> {};

// A trailing X in the serial gives hundredths for CO and NO2 (355 → 3.55) and shows as a blank.
// Otherwise NO2 has tenths (35 → 3.5), and CO and H2S have whole ppm (35 → 4, 124 → 12).
TEST_P(ToxPattern, DecimalsFollowTheSerialAndTheGas) {
    const ToxCase& c = GetParam();
    HVX3VLSessionHeader h = MakeSession(Halvex3Model);
    h.TOX1GasName = c.gas;
    h.TOX1SerialNumber = c.serial;
    h.TOX1Peak = c.peak;
    frmVexaSummary& form = Show(Halvex3Model, h);
    EXPECT_EQ(form.txt_TOX1_Peak->text(), c.text);
    EXPECT_EQ(form.txt_TOX1_Serial_Num->text(), c.serialShown);
    EXPECT_EQ(form.txt_TOX1_Name->text(), " " + c.gas);
}

INSTANTIATE_TEST_SUITE_P(Cases, ToxPattern,
                         ::testing::Values(ToxCase{"CO", "T1S00X", 355, " 3.55 ppm", " T1S00 "},
                                           ToxCase{"NO2", "T1S00X", 355, " 3.55 ppm", " T1S00 "},
                                           ToxCase{"NO2", "T1S001", 35, " 3.5 ppm", " T1S001"},
                                           ToxCase{"CO", "T1S001", 35, " 4 ppm", " T1S001"},
                                           ToxCase{"H2S", "T1S001", 124, " 12 ppm", " T1S001"},
                                           ToxCase{"NO2", "T1S001", -999, "N/A", " T1S001"}));

TEST_F(SessionSummary, ToxRowShowsEveryStatisticDateAndTip) {
    frmVexaSummary& form = Show(VexaLiteModel, MakeSession(VexaLiteModel));
    // The Vexa Lite fixture's TOX1 is NO2 with a plain serial, so every statistic shows one
    // decimal.
    EXPECT_EQ(form.txt_TOX1_Min->text(), " 0.0 ppm");
    EXPECT_EQ(form.txt_TOX1_Ave->text(), " 1.2 ppm");
    EXPECT_EQ(form.txt_TOX1_Peak_Stel->text(), " 2.0 ppm");
    EXPECT_EQ(form.txt_TOX1_Twa->text(), " 1.0 ppm");
    EXPECT_EQ(form.txt_TOX1_Peak_Stel->toolTip(), "Peak STEL");
    EXPECT_EQ(form.txt_TOX1_Last_Zero_Cal->text(), "2/1/2025");
    // The box shows only the date; its tooltip holds the full text from FormatCalibrationDate.
    EXPECT_EQ(form.txt_TOX1_Last_Zero_Cal->toolTip(), FormatCalibrationDate(Stamp(2025, 2, 1, 8, 30, 0)));
    EXPECT_EQ(form.txt_TOX1_Last_Span_Cal->text(), "2/2/2025");
    // The Vexa Lite's TOX2 is the second gas of the TOX1 sensor: one serial.
    EXPECT_EQ(form.txt_TOX2_Serial_Num->text(), " T1S001");
    EXPECT_EQ(form.txt_TOX2_Peak->text(), " 4.4 ppm");
}

TEST_F(SessionSummary, CalibrationDateWithoutADateShowsNA) {
    HVX3VLSessionHeader h = MakeSession(VexaLiteModel);
    h.TOX1SpanCalStamp = {};
    frmVexaSummary& form = Show(VexaLiteModel, h);
    // A stamp with no date gives N/A in both the text and the tooltip.
    EXPECT_EQ(form.txt_TOX1_Last_Span_Cal->text(), "N/A");
    EXPECT_EQ(form.txt_TOX1_Last_Span_Cal->toolTip(), "N/A");
}

TEST_F(SessionSummary, ToxAlarmCodesColourTheirBoxes) {
    struct Case {
        std::vector<Flag> flags;
        qint32 peak;
        std::vector<QLineEdit* frmVexaSummary::*> red;
    };
    using F = frmVexaSummary;
    // Each case names the boxes that must turn red, and every other TOX1 box must stay black. N
    // marks peak, minimum and average, C the peak STEL, and d the TWA.
    const std::vector<Case> cases{
        {{VL_z, VL_N}, 35, {&F::txt_TOX1_Peak, &F::txt_TOX1_Min, &F::txt_TOX1_Ave}},
        {{VL_z, VL_C}, 35, {&F::txt_TOX1_Peak_Stel}},
        {{VL_z, VL_d}, 35, {&F::txt_TOX1_Twa}},
        // A missing sensor marks the peak even when it holds no reading.
        {{VL_z, VL_R}, -999, {&F::txt_TOX1_Peak}},
        {{VL_z, VL_N}, -999, {&F::txt_TOX1_Min, &F::txt_TOX1_Ave}},
    };
    for (const Case& c : cases) {
        HVX3VLSessionHeader h = MakeSession(VexaLiteModel);
        h.TOX1Peak = c.peak;
        for (const Flag& f : c.flags) Set(h, {f});
        frmVexaSummary& form = Show(VexaLiteModel, h);
        for (auto box : {&F::txt_TOX1_Peak, &F::txt_TOX1_Min, &F::txt_TOX1_Ave, &F::txt_TOX1_Peak_Stel, &F::txt_TOX1_Twa}) {
            const bool red = std::find(c.red.begin(), c.red.end(), box) != c.red.end();
            EXPECT_EQ(TextColour(form.*box), red ? Red : Black) << (form.*box)->objectName().toStdString();
        }
        // Unloaded per case so that each case is filled into a new window.
        UnloadForm<frmVexaSummary>();
    }
}

// ---- Absent channels ---------------------------------------------------------------------------

TEST_F(SessionSummary, AbsentChannelsAreTakenOutOfTheGrid) {
    HVX3VLSessionHeader h = MakeSession(VexaLiteModel);
    // Byte 3 of SensorOptions holds the logged channels. With only O2 and TOX1 set, LEL and TOX2
    // drop out of the grid.
    h.SensorOptions[3] = Logged::O2 | Logged::TOX1;
    frmVexaSummary& form = Show(VexaLiteModel, h);
    for (QLineEdit* box : {form.txt_LEL_Name, form.txt_LEL_Peak, form.txt_LEL_Last_Span_Cal, form.txt_TOX2_Name,
                           form.txt_TOX2_Peak, form.txt_TOX2_Last_Zero_Cal}) {
        EXPECT_TRUE(box->isHidden()) << box->objectName().toStdString();
        EXPECT_EQ(box->text(), " ");
        // Boxes taken out are hidden, blanked to one space, given green text and left without a
        // tooltip; the installed flags follow the same channels.
        EXPECT_EQ(TextColour(box), Green);
    }
    EXPECT_TRUE(form.txt_LEL_Last_Span_Cal->toolTip().isEmpty());
    EXPECT_TRUE(form.txt_TOX2_Peak_Stel->toolTip().isEmpty());
    EXPECT_TRUE(form.txt_LEL_PPM_Max->isHidden());
    EXPECT_FALSE(form.txt_TOX1_Peak->isHidden());
    EXPECT_FALSE(LELInstalled);
    EXPECT_FALSE(TOX2Installed);
    EXPECT_TRUE(TOX1Installed);
}

// ---- Halvex 3: HC and TOX3 -------------------------------------------------------------------------

TEST_F(SessionSummary, HalvexHCRowAndCalibrationGas) {
    HVX3VLSessionHeader h = MakeSession(Halvex3Model);
    h.HCCalGasIndex = 3;
    h.HCCalGasRatio = 250;
    h.TOX2SerialNumber = "T2S00X";
    frmVexaSummary& form = Show(Halvex3Model, h);
    EXPECT_TRUE(HCInstalled);
    EXPECT_EQ(form.txt_HC_Name->text(), " HC");
    // The HC reading comes from the sensor in the LEL place, so HC shows the LEL serial.
    EXPECT_EQ(form.txt_HC_Serial_Num->text(), form.txt_LEL_Serial_Num->text());
    EXPECT_EQ(form.txt_HC_Peak->text(), " 1500 ppm");
    EXPECT_EQ(form.txt_HC_Min->text(), " 200 ppm");
    // The HC minimum is filled with 200 ppm even though it stays hidden.
    EXPECT_TRUE(form.txt_HC_Min->isHidden());  // the layout never shows it
    EXPECT_EQ(TextColour(form.txt_HC_Ave), Grey);
    EXPECT_EQ(form.lbl_HC_Cal_Gas_Type->text(), "LEL Cal Gas: " + CombustibleGases[3].Name.trimmed());
    // The ratio is in hundredths: 250 gives 2.50% by volume for 100% LEL.
    EXPECT_EQ(form.lbl_HC_Cal_Gas_Ratio->text(), "Gas Ratio: 100% LEL = 2.50% by Volume");
    EXPECT_FALSE(form.lbl_HC_Cal_Gas_Type->isHidden());
    // The trailing X of the TOX2 serial is shown as a blank.
    EXPECT_EQ(form.txt_TOX2_Serial_Num->text(), " T2S00 ");
    EXPECT_EQ(form.txt_TOX3_Name->text(), " NH3");
    EXPECT_EQ(form.txt_TOX3_Peak->text(), " 25.0 ppm");
}

TEST_F(SessionSummary, HalvexCalibrationGasOutsideTheTableNamesNoGas) {
    // Index 0, CombustibleGasCount and −1 all fall outside the table. Both labels go blank and no
    // message box appears.
    for (qint32 index : {0, CombustibleGasCount, -1}) {
        HVX3VLSessionHeader h = MakeSession(Halvex3Model);
        h.HCCalGasIndex = index;
        frmVexaSummary& form = Show(Halvex3Model, h);
        EXPECT_EQ(form.lbl_HC_Cal_Gas_Type->text(), " ") << index;
        EXPECT_EQ(form.lbl_HC_Cal_Gas_Ratio->text(), " ") << index;
    }
    EXPECT_TRUE(boxes.calls().isEmpty());
}

TEST_F(SessionSummary, HalvexHCAlarms) {
    HVX3VLSessionHeader ceiling = MakeSession(Halvex3Model);
    // Flag ! of array A turns the HC peak and minimum red but leaves the TWA black.
    Set(ceiling, {HX_z, HX_bang});
    frmVexaSummary& form = Show(Halvex3Model, ceiling);
    EXPECT_EQ(TextColour(form.txt_HC_Peak), Red);
    EXPECT_EQ(TextColour(form.txt_HC_Min), Red);
    EXPECT_EQ(TextColour(form.txt_HC_Twa), Black);

    HVX3VLSessionHeader needsCal = MakeSession(Halvex3Model);
    Set(needsCal, {HX_z});
    // Bit 6 of the session byte, with only z in the arrays, turns all four HC boxes red.
    needsCal.SessionAlarmByte = HX_NeedsCalHC;
    // Show returns the window already loaded, so form still refers to it.
    Show(Halvex3Model, needsCal);
    for (QLineEdit* box : {form.txt_HC_Peak, form.txt_HC_Min, form.txt_HC_Peak_Stel, form.txt_HC_Twa})
        EXPECT_EQ(TextColour(box), Red) << box->objectName().toStdString();
}

TEST_F(SessionSummary, HalvexWithoutTheHCGroupRemovesTheHCRow) {
    HVX3VLSessionHeader h = MakeSession(Halvex3Model);
    h.FirmwareText = "1.40";  // before the HC group was logged
    frmVexaSummary& form = Show(Halvex3Model, h);
    // The session gets no HC channel, and both the HC row and its calibration-gas label are
    // hidden.
    EXPECT_FALSE(HCInstalled);
    EXPECT_TRUE(form.txt_HC_Peak->isHidden());
    EXPECT_TRUE(form.lbl_HC_Cal_Gas_Type->isHidden());
}

TEST_F(SessionSummary, TOX3SitsUnderTheSensorItShares) {
    // The row tops in pixels are 1680 / 15 = 112 for the TOX2 row and 1980 / 15 = 132 for TOX3.
    const int tox2Top = 1680 / 15, tox3Top = 1980 / 15;
    HVX3VLSessionHeader onTOX1 = MakeSession(Halvex3Model, 1);
    // Byte 0 bit 0x08 puts TOX3 on the TOX1 sensor. TOX3 then takes TOX1's serial and the TOX2
    // row's place, and TOX2 moves down to 132.
    onTOX1.SensorOptions[0] = 0x08;
    HVX3VLSessionHeader noTOX3 = MakeSession(Halvex3Model, 3);
    noTOX3.SensorOptions[3] = Logged::VexaLiteAll;
    frmVexaSummary& form = Show(Halvex3Model, {onTOX1, MakeSession(Halvex3Model, 2), noTOX3});
    EXPECT_TRUE(HVX3_IsSessionTOX3OnTOX1Sensor());
    EXPECT_EQ(form.txt_TOX3_Serial_Num->text(), form.txt_TOX1_Serial_Num->text());
    EXPECT_EQ(form.txt_TOX3_Peak->y(), tox2Top);
    EXPECT_EQ(form.txt_TOX2_Last_Span_Cal->y(), tox3Top);

    CurrentSessionIndex = 2;
    HVX3_VL_InitSessionSummaryForm(Halvex3Model);
    // In session 2, TOX3 shares the TOX2 sensor and keeps its own row.
    EXPECT_EQ(form.txt_TOX3_Serial_Num->text(), form.txt_TOX2_Serial_Num->text());
    EXPECT_EQ(form.txt_TOX3_Peak->y(), tox3Top);
    EXPECT_EQ(form.txt_TOX2_Peak->y(), tox2Top);

    // Back to a swapped session, then one without TOX3: TOX2 returns to its place.
    CurrentSessionIndex = 1;
    HVX3_VL_InitSessionSummaryForm(Halvex3Model);
    CurrentSessionIndex = 3;
    HVX3_VL_InitSessionSummaryForm(Halvex3Model);
    // Session 3 logs only the Vexa Lite channels. After session 1's swap, TOX2 must go back to 112
    // and TOX3 must be hidden.
    EXPECT_EQ(form.txt_TOX2_Peak->y(), tox2Top);
    EXPECT_TRUE(form.txt_TOX3_Peak->isHidden());
    EXPECT_FALSE(TOX3Installed);
}

TEST_F(SessionSummary, AVexaLiteListAfterAHalvexOneHidesTheHalvexRows) {
    Show(Halvex3Model, MakeSession(Halvex3Model));
    // The window stays loaded from the Halvex 3 list, so the Vexa Lite fill must itself hide the
    // HC and TOX3 rows that list showed.
    frmVexaSummary& form = Show(VexaLiteModel, MakeSession(VexaLiteModel));
    for (QLineEdit* box : {form.txt_HC_Peak, form.txt_TOX3_Peak, form.txt_TOX3_Name})
        EXPECT_TRUE(box->isHidden()) << box->objectName().toStdString();
    EXPECT_TRUE(form.lbl_HC_Cal_Gas_Type->isHidden());
    EXPECT_FALSE(HCInstalled || TOX3Installed);
}

TEST_F(SessionSummary, ADamagedHeaderFillsWithoutOverflow) {
    HVX3VLSessionHeader h = MakeSession(VexaLiteModel);
    h.PointCount = 2'000'000'000;
    h.DataloggerInterval = 3600;
    frmVexaSummary& form = Show(VexaLiteModel, h);
    // 2000000000 points × 3600 s is about 7.2 × 10^12 seconds, beyond 32 bits, so the duration is
    // held at the largest qint32.
    EXPECT_EQ(form.txt_Duration->text(), FormatDurationTranslated(std::numeric_limits<qint32>::max()));
    EXPECT_TRUE(boxes.calls().isEmpty());
}

TEST_F(SessionSummary, ANewListWhileTheWindowIsUpRefreshesIt) {
    LoadSessions({MakeSession(VexaLiteModel, 1)});
    int shown = 0;
    ModalResponderScope modal([&](QDialog& dialog) {
        ++shown;
        // A second list arrives while the window is up. It must refresh the open window in place,
        // with two entries and USER7's session, and open no second window.
        LoadSessions({MakeSession(VexaLiteModel, 7), MakeSession(VexaLiteModel, 8)});
        VL_ShowDownloadedSessions();
        frmVexaSummary& form = static_cast<frmVexaSummary&>(dialog);
        EXPECT_EQ(form.cbo_DL_Sessions->count(), 2);
        EXPECT_EQ(form.txt_User_ID->text(), " USER7");
        form.close();
        return 0;
    });
    VL_ShowDownloadedSessions();
    EXPECT_EQ(shown, 1);
}

// ---- Peak-reset button -------------------------------------------------------------------------------

TEST_F(SessionSummary, PeakInfoButtonForVexaLiteSessionsThatHaveIt) {
    struct Case {
        int model;
        quint8 byte1;
        float firmware;
        bool shown;
    };
    // CB[8] shows only for a Vexa Lite with byte 1 bit 0x10: firmware 1.31 shows it and 1.30 does
    // not. A clear bit hides it, and the Halvex 3 case hides it too.
    for (const Case& c : {Case{VexaLiteModel, 0x10, 1.31f, true}, Case{VexaLiteModel, 0x10, 1.30f, false},
                          Case{VexaLiteModel, 0x00, 1.40f, false}, Case{Halvex3Model, 0x10, 3.10f, false}}) {
        FirmwareVersion = c.firmware;
        HVX3VLSessionHeader h = MakeSession(c.model);
        h.SensorOptions[1] = c.byte1;
        frmVexaSummary& form = Show(c.model, h);
        EXPECT_EQ(!form.CB[8]->isHidden(), c.shown) << c.model << " " << c.firmware;
        EXPECT_EQ(HVX3_VL_IsPeakResetInfoAvailable(c.model), c.shown);
    }
}

// ---- Shared small routines ---------------------------------------------------------------------------

TEST(BlankTrailingX, ReplacesOnlyATrailingX) {
    // Only a final X becomes a space: an X elsewhere stays, and an empty string comes back empty.
    EXPECT_EQ(BlankTrailingX("A1B2CX"), "A1B2C ");
    EXPECT_EQ(BlankTrailingX("A1B2C3"), "A1B2C3");
    EXPECT_EQ(BlankTrailingX("XA1B2C"), "XA1B2C");
    EXPECT_EQ(BlankTrailingX(""), "");
}

}  // namespace
