/*
 * Checks how HVX3_VL_ShowSessionAlarmSummary fills the session alarm window and the
 * HVX3VLAlarmTexts it returns. Each test builds a session with ShowAlarmTestSession from logged
 * channels and alarm letters, runs the summary, and reads back the coloured lines of the window's
 * rich text box. For each channel, pump and battery, the box holds a block: a heading, a row of
 * stars, one line per alarm or "None", and a blank line, but the last block has no blank. The
 * fixture loads the English tables and unloads the form around every test, so each summary starts
 * from an empty window.
 */
#include <gtest/gtest.h>

#include "core/Settings.h"
#include "core/UITexts.h"
#include "families/vexalite_halvex/VexaLite_HVX3.h"
#include "families/vexalite_halvex/VexaLite_HVX3_AlarmSymbols.h"
#include "families/vexalite_halvex/VexaLite_HVX3_AlarmViews.h"
#include "platform/Forms.h"
#include "support/AlarmSessions.h"
#include "support/Responders.h"
#include "views/frmSessionAlarmSummary.h"

#include <QTextEdit>

using namespace fenlor;
using namespace fenlor::test;

namespace {

// Each block's heading, stars, alarm lines and blank share one colour, so one colour per block is
// enough.
const QColor O2Colour(255, 0, 0);
const QColor LELColour(0, 128, 0);
const QColor HCColour(128, 0, 0);
const QColor TOX1Colour(0, 0, 255);
const QColor TOX2Colour(255, 0, 255);
const QColor TOX3Colour(0, 0, 128);
const QColor PumpColour(128, 128, 128);
const QColor BatteryColour(0, 0, 0);

// The line under every heading; Halvex3WritesEveryChannelBlockInOrderAndColour finds headings by
// looking for it.
const QString Stars = QStringLiteral("********************");

// Has no HC bit, yet the Halvex 3 tests still find an HC block, so that block does not depend on
// this mask.
constexpr quint8 AllChannels = Logged::O2 | Logged::LEL | Logged::TOX1 | Logged::TOX2 | Logged::TOX3;

class AlarmSummaryTest : public ::testing::Test {
protected:
    // FirmwareVersion is a global read while the summary is built, so it is fixed here before each
    // test.
    void SetUp() override {
        LoadEnglishTables();
        FirmwareVersion = 2.0f;
        UnloadForm<frmSessionAlarmSummary>();
    }
    // The tables are reloaded after each test because
    // OtherLanguagesPutTheWordAlarmsBeforeTheChannel switches Language and the UI texts to French.
    void TearDown() override {
        UnloadForm<frmSessionAlarmSummary>();
        LoadEnglishTables();
    }

    // Summarises a session with the channels and letters given and returns
    // the lines of the window's box.
    QList<ColouredLine> Summarise(const QString& modelName, quint8 logged, const QString& symbols,
                                  HVX3VLSessionHeader header = {}) {
        // A header equal to the default one counts as none given, and AlarmTestSession builds one
        // from the logged mask instead.
        if (header == HVX3VLSessionHeader{}) header = AlarmTestSession(logged);
        // Only the exact name "Vexa Lite" picks that model; any other spelling is treated as a
        // Halvex 3, which TOX3BlockNeedsTheHalvex3Name relies on.
        ShowAlarmTestSession(modelName == u"Vexa Lite" ? VexaLiteModel : Halvex3Model, header, symbols);
        HVX3_VL_ShowSessionAlarmSummary(modelName, texts);
        // The form must be loaded for the box to be read, yet the summary must not show it.
        EXPECT_FALSE(LoadedForm<frmSessionAlarmSummary>().isVisible()) << "the summary is prepared, not shown";
        return LinesOf(*LoadedForm<frmSessionAlarmSummary>().rtb_Session_Alarms);
    }

    // Filled by each Summarise call; channels without a block come back as a single space, not
    // "None".
    HVX3VLAlarmTexts texts;
};

QStringList TextsOf(const QList<ColouredLine>& lines) {
    QStringList texts;
    for (const ColouredLine& line : lines) texts << line.text;
    return texts;
}

// With O2, LEL and TOX1 logged, the Vexa Lite gives five blocks of four lines, with no blank after
// Battery, so 19 lines; TOX1's heading reads "CO".
TEST_F(AlarmSummaryTest, SessionWithoutAlarmsWritesNoneInEveryBlock) {
    const auto lines = Summarise("Vexa Lite", Logged::O2 | Logged::LEL | Logged::TOX1, "");
    const QList<ColouredLine> expected = {
        {"O2  Alarms", O2Colour},     {Stars, O2Colour},           {"None", O2Colour},      {" ", O2Colour},
        {"LEL  Alarms", LELColour},   {Stars, LELColour},          {"None", LELColour},     {" ", LELColour},
        {"CO  Alarms", TOX1Colour},   {Stars, TOX1Colour},         {"None", TOX1Colour},    {" ", TOX1Colour},
        {"Pump Alarms", PumpColour},  {Stars, PumpColour},         {"None", PumpColour},    {" ", PumpColour},
        {"Battery Alarms", BatteryColour}, {Stars, BatteryColour}, {"None", BatteryColour},
    };
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(texts.O2, "None");
    EXPECT_EQ(texts.LEL, "None");
    EXPECT_EQ(texts.HC, " ");
    EXPECT_EQ(texts.TOX1, "None");
    EXPECT_EQ(texts.TOX2, " ");
    EXPECT_EQ(texts.TOX3, " ");
    EXPECT_EQ(texts.Pump, "None");
    EXPECT_EQ(texts.Battery, "None");
}

// ---- One code at a time -------------------------------------------------------------------

struct CodeCase {
    const char* model;
    char code;
    const char* heading;  // the block the line belongs to
    const char* line;
    // Pointer to the member of HVX3VLAlarmTexts the code fills, read back as texts.*c.field.
    QString HVX3VLAlarmTexts::*field;
    const char* returned;
    QColor colour;
};

// Lets gtest print a case as the model and code in failure messages instead of raw bytes.
void PrintTo(const CodeCase& c, std::ostream* os) { *os << c.model << " '" << c.code << "'"; }

class AlarmSummaryCodeTest : public AlarmSummaryTest, public ::testing::WithParamInterface<CodeCase> {};

TEST_P(AlarmSummaryCodeTest, CodeWritesItsLineInItsBlockAndReturnsItsText) {
    const CodeCase& c = GetParam();
    // All channels are logged, so every block is present and the code's line must land in the
    // named one.
    const auto lines = Summarise(c.model, AllChannels, QStringLiteral("z") + QLatin1Char(c.code));
    const QStringList all = TextsOf(lines);
    // Position of the heading; the code's line must be the first after the stars, and the next
    // line must not be "None".
    const qsizetype heading = all.indexOf(c.heading);
    ASSERT_GE(heading, 0) << "no block " << c.heading;
    EXPECT_EQ(all[heading + 1], Stars);
    EXPECT_EQ(all[heading + 2], c.line);
    EXPECT_EQ(lines[heading + 2].colour, c.colour);
    EXPECT_NE(all.value(heading + 3), "None");
    // The line must appear once, so a code cannot also be written into a second block.
    EXPECT_EQ(all.count(c.line), 1);
    EXPECT_EQ(texts.*c.field, c.returned);
    // Every other block still reads "None" (six blocks of a Vexa Lite, eight of a Halvex 3).
    EXPECT_EQ(all.count("None"), c.model == QStringLiteral("Vexa Lite") ? 5 : 7);
}

using T = HVX3VLAlarmTexts;

// Most returned texts start with one space, the Main and Dilution pump failures with two, and the
// plain pump and battery texts with none; these exact strings are what the joins below depend on.
INSTANTIATE_TEST_SUITE_P(
    Channels, AlarmSummaryCodeTest,
    ::testing::Values(
        CodeCase{"Vexa Lite", 'n', "O2  Alarms", "O2 Needs CAL(©)", &T::O2, " Needs CAL", O2Colour},
        CodeCase{"Vexa Lite", 'A', "O2  Alarms", "O2 Ceiling or Low Alarm(*)", &T::O2, " Ceiling or Low Alarm", O2Colour},
        CodeCase{"Vexa Lite", 'B', "O2  Alarms", "O2 Downscale Alarm(D)", &T::O2, " Downscale Alarm", O2Colour},
        CodeCase{"Vexa Lite", 'D', "O2  Alarms", "O2 Temperature Alarm(T)", &T::O2, " Temperature Alarm", O2Colour},
        CodeCase{"Vexa Lite", 'E', "O2  Alarms", "O2 Missing Sensor(MX)", &T::O2, " Missing Sensor", O2Colour},
        CodeCase{"Halvex 3", ')', "O2  Alarms", "O2 O2 Too Low for Dilution Pump(AO2L)", &T::O2,
                 " O2 Too Low for Dilution Pump", O2Colour},
        CodeCase{"Vexa Lite", 'o', "LEL  Alarms", "LEL Needs CAL(©)", &T::LEL, " Needs CAL", LELColour},
        CodeCase{"Vexa Lite", 'F', "LEL  Alarms", "LEL Ceiling or Low Alarm(*)", &T::LEL, " Ceiling or Low Alarm",
                 LELColour},
        CodeCase{"Vexa Lite", 'G', "LEL  Alarms", "LEL Downscale Alarm(D)", &T::LEL, " Downscale Alarm", LELColour},
        CodeCase{"Vexa Lite", 'I', "LEL  Alarms", "LEL Temperature Alarm(T)", &T::LEL, " Temperature Alarm", LELColour},
        // The one line without the channel name in front.
        CodeCase{"Vexa Lite", 'M', "LEL  Alarms", "O2 to Low for LEL/CH4 to Operate(O2LX)", &T::LEL,
                 "O2 to Low for LEL/CH4 to Operate", LELColour},
        CodeCase{"Vexa Lite", 'J', "LEL  Alarms", "LEL Missing Sensor(MX)", &T::LEL, " Missing Sensor", LELColour},
        CodeCase{"Vexa Lite", 'H', "LEL  Alarms", "LEL Fault Alarm(LFX)", &T::LEL, " Fault Alarm", LELColour},
        CodeCase{"Vexa Lite", 'K', "LEL  Alarms", "LEL Overrange(ORX)", &T::LEL, " Overrange", LELColour},
        CodeCase{"Vexa Lite", 'L', "LEL  Alarms", "LEL Leak Detection(L)", &T::LEL, " Leak Detection", LELColour},
        CodeCase{"Halvex 3", '?', "HC  Alarms", "HC Needs CAL(©)", &T::HC, " Needs CAL", HCColour},
        // The one returned text with the channel name in front.
        CodeCase{"Halvex 3", '!', "HC  Alarms", "HC Ceiling or Low Alarm(*)", &T::HC, "HC Ceiling or Low Alarm",
                 HCColour},
        CodeCase{"Halvex 3", '@', "HC  Alarms", "HC STEL Alarm(*)", &T::HC, " STEL Alarm", HCColour},
        CodeCase{"Halvex 3", '*', "HC  Alarms", "HC TWA Alarm(*)", &T::HC, " TWA Alarm", HCColour},
        CodeCase{"Vexa Lite", 'p', "CO  Alarms", "CO Needs CAL(©)", &T::TOX1, " Needs CAL", TOX1Colour},
        CodeCase{"Vexa Lite", 'N', "CO  Alarms", "CO Ceiling or Low Alarm(*)", &T::TOX1, " Ceiling or Low Alarm",
                 TOX1Colour},
        CodeCase{"Vexa Lite", 'C', "CO  Alarms", "CO STEL Alarm(*)", &T::TOX1, " STEL Alarm", TOX1Colour},
        CodeCase{"Vexa Lite", 'd', "CO  Alarms", "CO TWA Alarm(*)", &T::TOX1, " TWA Alarm", TOX1Colour},
        CodeCase{"Vexa Lite", 'O', "CO  Alarms", "CO Downscale Alarm(D)", &T::TOX1, " Downscale Alarm", TOX1Colour},
        CodeCase{"Vexa Lite", 'P', "CO  Alarms", "CO Reading Overrange(R)", &T::TOX1, " Reading Overrange", TOX1Colour},
        CodeCase{"Vexa Lite", 'Q', "CO  Alarms", "CO Temperature Alarm(T)", &T::TOX1, " Temperature Alarm", TOX1Colour},
        CodeCase{"Vexa Lite", 'R', "CO  Alarms", "CO Missing Sensor(MX)", &T::TOX1, " Missing Sensor", TOX1Colour},
        CodeCase{"Vexa Lite", 'q', "H2S  Alarms", "H2S Needs CAL(©)", &T::TOX2, " Needs CAL", TOX2Colour},
        CodeCase{"Vexa Lite", 'S', "H2S  Alarms", "H2S Ceiling or Low Alarm(*)", &T::TOX2, " Ceiling or Low Alarm",
                 TOX2Colour},
        CodeCase{"Halvex 3", 'c', "H2S  Alarms", "H2S STEL Alarm(*)", &T::TOX2, " STEL Alarm", TOX2Colour},
        CodeCase{"Halvex 3", 'e', "H2S  Alarms", "H2S TWA Alarm(*)", &T::TOX2, " TWA Alarm", TOX2Colour},
        CodeCase{"Vexa Lite", 'T', "H2S  Alarms", "H2S Downscale Alarm(D)", &T::TOX2, " Downscale Alarm", TOX2Colour},
        CodeCase{"Vexa Lite", 'U', "H2S  Alarms", "H2S Reading Overrange(R)", &T::TOX2, " Reading Overrange",
                 TOX2Colour},
        CodeCase{"Halvex 3", 'V', "H2S  Alarms", "H2S Temperature Alarm(T)", &T::TOX2, " Temperature Alarm", TOX2Colour},
        CodeCase{"Halvex 3", 'W', "H2S  Alarms", "H2S Missing Sensor(MX)", &T::TOX2, " Missing Sensor", TOX2Colour},
        CodeCase{"Halvex 3", 'r', "NO2  Alarms", "NO2 Needs CAL(©)", &T::TOX3, " Needs CAL", TOX3Colour},
        CodeCase{"Halvex 3", 'g', "NO2  Alarms", "NO2 Ceiling or Low Alarm(*)", &T::TOX3, " Ceiling or Low Alarm",
                 TOX3Colour},
        CodeCase{"Halvex 3", 'l', "NO2  Alarms", "NO2 STEL Alarm(*)", &T::TOX3, " STEL Alarm", TOX3Colour},
        CodeCase{"Halvex 3", 'm', "NO2  Alarms", "NO2 TWA Alarm(*)", &T::TOX3, " TWA Alarm", TOX3Colour},
        CodeCase{"Halvex 3", 'h', "NO2  Alarms", "NO2 Downscale Alarm(D)", &T::TOX3, " Downscale Alarm", TOX3Colour},
        CodeCase{"Halvex 3", 'i', "NO2  Alarms", "NO2 Reading Overrange(R)", &T::TOX3, " Reading Overrange", TOX3Colour},
        CodeCase{"Halvex 3", 'j', "NO2  Alarms", "NO2 Temperature Alarm(T)", &T::TOX3, " Temperature Alarm", TOX3Colour},
        CodeCase{"Halvex 3", 'k', "NO2  Alarms", "NO2 Missing Sensor(MX)", &T::TOX3, " Missing Sensor", TOX3Colour},
        CodeCase{"Vexa Lite", 'Y', "Pump Alarms", "Pump Low Flow Alarm(PLF)", &T::Pump, "Pump Low Flow Alarm",
                 PumpColour},
        CodeCase{"Halvex 3", 'Y', "Pump Alarms", "Pump Low Flow Alarm(PLF)", &T::Pump, "Pump Low Flow Alarm",
                 PumpColour},
        CodeCase{"Halvex 3", '-', "Pump Alarms", "Main (Sample) Pump Failure(PF)", &T::Pump,
                 "  Main (Sample) Pump Failure", PumpColour},
        CodeCase{"Halvex 3", '^', "Pump Alarms", "Dil Pump Attached(DP)", &T::Pump, " Dil Pump Attached", PumpColour},
        CodeCase{"Halvex 3", '&', "Pump Alarms", "Dil Pump Low Flow Alarm(DPLF)", &T::Pump, " Dil Pump Low Flow Alarm",
                 PumpColour},
        CodeCase{"Halvex 3", '=', "Pump Alarms", "Dilution Pump Failure(DPF)", &T::Pump, "  Dilution Pump Failure",
                 PumpColour},
        CodeCase{"Vexa Lite", 'Z', "Battery Alarms", "Low Battery Alarm(LB)", &T::Battery, "Low Battery Alarm",
                 BatteryColour},
        CodeCase{"Halvex 3", 'a', "Battery Alarms", "Dead Battery Alarm(DB)", &T::Battery, "Dead Battery Alarm",
                 BatteryColour},
        CodeCase{"Vexa Lite", 'b', "Battery Alarms", "Dead Battery Shutdown Alarm(DBS)", &T::Battery,
                 "Dead Battery Shutdown Alarm", BatteryColour}));

// ---- Several codes, and the blocks around them ---------------------------------------------

TEST_F(AlarmSummaryTest, ChannelCodesAreListedInTheirOrderAndJoinedForThePrint) {
    // The codes are passed as A, E, n but come out as n, A, E, so the summary keeps its own order,
    // not the letter order.
    const auto lines = Summarise("Vexa Lite", Logged::O2 | Logged::LEL, "zAEn");
    const QStringList all = TextsOf(lines);
    EXPECT_EQ(all.mid(0, 6), QStringList({"O2  Alarms", Stars, "O2 Needs CAL(©)", "O2 Ceiling or Low Alarm(*)",
                                          "O2 Missing Sensor(MX)", " "}));
    // Each text keeps its leading space when joined with " | ", which is why two spaces follow
    // each bar.
    EXPECT_EQ(texts.O2, " Needs CAL |  Ceiling or Low Alarm |  Missing Sensor");
}

// '!' returns "HC Ceiling or Low Alarm" with the name, so the join shows it without the leading
// space the other texts have.
TEST_F(AlarmSummaryTest, HCCeilingAfterNeedsCalKeepsItsOwnName) {
    Summarise("Halvex 3", Logged::LEL, "z?!");
    EXPECT_EQ(texts.HC, " Needs CAL | HC Ceiling or Low Alarm");
}

// Each pump code gets its own line followed by a blank line, but texts.Pump keeps only the last
// code's text, here from '-'.
TEST_F(AlarmSummaryTest, SeveralPumpCodesWriteEveryLineAndReturnTheLast) {
    const QStringList all = TextsOf(Summarise("Halvex 3", Logged::O2, "zY-"));
    const qsizetype pump = all.indexOf("Pump Alarms");
    EXPECT_EQ(all.mid(pump, 7), QStringList({"Pump Alarms", Stars, "Pump Low Flow Alarm(PLF)", " ",
                                             "Main (Sample) Pump Failure(PF)", " ", "Battery Alarms"}));
    EXPECT_EQ(texts.Pump, "  Main (Sample) Pump Failure");
}

TEST_F(AlarmSummaryTest, VexaLiteIgnoresTheHalvex3PumpCodes) {
    // The codes '-', '^', '&' and '=' are Halvex 3 letters, so a Vexa Lite pump block still reads
    // "None".
    const QStringList all = TextsOf(Summarise("Vexa Lite", Logged::O2, "z-^&="));
    const qsizetype pump = all.indexOf("Pump Alarms");
    EXPECT_EQ(all.mid(pump, 4), QStringList({"Pump Alarms", Stars, "None", " "}));
    EXPECT_EQ(texts.Pump, "None");
}

TEST_F(AlarmSummaryTest, BatteryCodesAreJoinedAndEndTheSummaryWithoutABlankLine) {
    // Battery lines follow each other with no blank between them, and the summary ends at the last
    // one.
    const QStringList all = TextsOf(Summarise("Vexa Lite", Logged::O2, "zZab"));
    EXPECT_EQ(all.mid(all.indexOf("Battery Alarms")),
              QStringList({"Battery Alarms", Stars, "Low Battery Alarm(LB)", "Dead Battery Alarm(DB)",
                           "Dead Battery Shutdown Alarm(DBS)"}));
    EXPECT_EQ(texts.Battery, "Low Battery Alarm | Dead Battery Alarm | Dead Battery Shutdown Alarm");
}

TEST_F(AlarmSummaryTest, Halvex3WritesEveryChannelBlockInOrderAndColour) {
    const auto lines = Summarise("Halvex 3", AllChannels, "");
    QList<ColouredLine> headings;
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (i + 1 < lines.size() && lines[i + 1].text == Stars) headings << lines[i];
    const QList<ColouredLine> expected = {
        {"O2  Alarms", O2Colour},   {"LEL  Alarms", LELColour}, {"HC  Alarms", HCColour},
        {"CO  Alarms", TOX1Colour}, {"H2S  Alarms", TOX2Colour}, {"NO2  Alarms", TOX3Colour},
        {"Pump Alarms", PumpColour}, {"Battery Alarms", BatteryColour},
    };
    EXPECT_EQ(headings, expected);
    // Eight blocks of heading, stars, "None" and blank, minus the final blank: 8 × 4 − 1 = 31.
    EXPECT_EQ(lines.size(), 8 * 4 - 1);
    for (const QString* text : {&texts.O2, &texts.LEL, &texts.HC, &texts.TOX1, &texts.TOX2, &texts.TOX3})
        EXPECT_EQ(*text, "None");
}

TEST_F(AlarmSummaryTest, TOX3BlockNeedsTheHalvex3Name) {
    // Any name but "Vexa Lite" reads the session as a Halvex 3, but only the
    // exact name writes its TOX3 and dilution pump lines.
    const QStringList all = TextsOf(Summarise("HALVEX 3", AllChannels, "zr-"));
    EXPECT_TRUE(all.contains("HC  Alarms"));
    EXPECT_FALSE(all.contains("NO2  Alarms"));
    EXPECT_EQ(texts.TOX3, " ");
    EXPECT_EQ(texts.Pump, "None");
}

TEST_F(AlarmSummaryTest, MethaneSessionNamesTheCombustibleChannelCH4) {
    HVX3VLSessionHeader header = AlarmTestSession(Logged::LEL);
    // Only the combustible block changes: the heading and its lines say CH4 instead of LEL.
    header.SensorOptions[1] = 0x20;  // Halvex 3 CH4 display
    const QStringList all = TextsOf(Summarise("Halvex 3", Logged::LEL, "zF", header));
    EXPECT_TRUE(all.contains("CH4  Alarms"));
    EXPECT_TRUE(all.contains("CH4 Ceiling or Low Alarm(*)"));
    EXPECT_FALSE(all.contains("LEL  Alarms"));
}

TEST_F(AlarmSummaryTest, OtherLanguagesPutTheWordAlarmsBeforeTheChannel) {
    Language = "Francais";
    LoadUITexts();
    const QStringList all = TextsOf(Summarise("Vexa Lite", Logged::O2 | Logged::TOX1, ""));
    // The heading becomes the table text UIText(940) followed by the channel, instead of the
    // channel followed by "  Alarms".
    EXPECT_EQ(all[0], UIText(940) + " O2");
    // The French word for none gets a leading space, both in the box and in the returned text.
    EXPECT_EQ(all[2], " Aucune");
    EXPECT_TRUE(all.contains(UIText(940) + " CO"));
    EXPECT_EQ(texts.O2, " Aucune");
}

TEST_F(AlarmSummaryTest, RefillReplacesThePreviousSummary) {
    const auto first = Summarise("Vexa Lite", Logged::O2, "zA");
    const auto second = Summarise("Vexa Lite", Logged::O2, "");
    // The second summary must replace the first, not add to it; the two have equal length only
    // because "None" takes the single line the ceiling alarm had.
    EXPECT_EQ(second.size(), first.size());  // the code's line and "None" take one line each
    EXPECT_FALSE(TextsOf(second).contains("O2 Ceiling or Low Alarm(*)"));
    EXPECT_EQ(texts.O2, "None");
}

TEST_F(AlarmSummaryTest, LettersOfTheSessionFlagsReachTheSummary) {
    // Vexa Lite flag byte 3: bit 0 "any alarm", bit 1 the TOX1 ceiling alarm;
    // the session byte's bit 2: TOX1 needs calibration.
    HVX3VLSessionHeader header = AlarmTestSession(Logged::TOX1);
    header.AlarmFlags = {0x00, 0x00, 0x00, 0x03};
    header.SessionAlarmByte = 0x04;
    // The letters come from the header through HVX3_VL_SessionAlarmSymbols, so this test covers
    // the whole path from flag bytes to summary text.
    Summarise("Vexa Lite", Logged::TOX1, HVX3_VL_SessionAlarmSymbols(VexaLiteModel, header), header);
    EXPECT_EQ(texts.TOX1, " Needs CAL |  Ceiling or Low Alarm");
}

}  // namespace
