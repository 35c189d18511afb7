/*
 * Checks how Vexa 5 raw readings become display texts, graph points and scaled numbers, all driven
 * by one table of cases. Each case builds a session header from a sensor setup. The reading text
 * and the dual-sensor slot must then match the case. The graph test feeds the same raw value
 * through a one-point session, so the plotted number must equal the number in the text.
 */
#include "families/vexa5/Vexa5TestSessions.h"
#include "families/vexa5/Vexa5_Graphs.h"
#include "families/vexa5/Vexa5_Scaling.h"
#include "platform/Format.h"

#include <gtest/gtest.h>

namespace fenlor {
namespace {

using test::V5Session;
using test::V5SensorSetup;

// One row of the table: the sensor setup, the channel and raw value read, the expected text, and
// the slot V5_DualToxSlot must report (0 when no name marks a dual).
struct ScaleCase {
    const char* what;
    V5SensorSetup setup;
    V5Gas gas;
    qint32 raw;
    const char* text;
    int dualSlot;
};

// A dual CO/H2S sensor: its "X" name marks the slot holding it.
V5SensorSetup DualInSlot1(const QByteArray& tox1Serial) {
    // Positional fields run TOX1 name, TOX1 serial, TOX2 name, TOX2 serial, TOX3 name. Slot 1
    // holds the dual here, so TOX3 scales by tox1Serial.
    return {"COX  ", tox1Serial, "SO2  ", "200002", "H2S  "};
}
V5SensorSetup DualInSlot2(const QByteArray& tox1Serial) {
    // Here slot 2 holds the dual, so TOX3 scales by the fixed serial "200002", which has no X, and
    // reads in tenths.
    return {"SO2  ", tox1Serial, "COX  ", "200002", "H2S  "};
}

// Worked rows: CO 355 in tenths is 35.5, shown rounded as "36", while serial "10000X" makes it
// hundredths, "3.55". LEL 999 is truncated to "99". With the methane switch, 1000 shows "5.0", but
// firmware word 0x1144 ignores the switch and shows "100".
const ScaleCase kCases[] = {
    {"CO in tenths shows whole ppm", {}, V5Gas::TOX1, 355, "36", 0},
    {"CO in hundredths keeps them", {"CO   ", "10000X"}, V5Gas::TOX1, 355, "3.55", 0},
    {"H2S in tenths shows whole ppm", {}, V5Gas::TOX2, 47, "5", 0},
    {"H2S in hundredths keeps them", {"CO   ", "100001", "H2S  ", "2X0002"}, V5Gas::TOX2, 47, "0.47", 0},
    {"other gas in tenths", {"SO2  ", "100001"}, V5Gas::TOX1, 47, "4.7", 0},
    {"other gas in hundredths", {"SO2  ", "1X0001"}, V5Gas::TOX1, 47, "0.47", 0},
    {"dual in slot 1: TOX1 by its serial", DualInSlot1("10000X"), V5Gas::TOX1, 47, "0.47", 1},
    {"dual in slot 1: TOX3 follows the TOX1 serial", DualInSlot1("10000X"), V5Gas::TOX3, 47, "0.47", 1},
    {"dual in slot 1, tenths: TOX3 H2S whole", DualInSlot1("100001"), V5Gas::TOX3, 47, "5", 1},
    {"dual in slot 2: TOX3 ignores the TOX1 serial", DualInSlot2("10000X"), V5Gas::TOX3, 47, "5", 2},
    {"both names dual: slot 2 wins", {"COX  ", "10000X", "COX  ", "200002", "H2S  "}, V5Gas::TOX3, 47, "5", 2},
    {"no reading", {}, V5Gas::TOX1, -999, "N/A", 0},
    {"-998 is a reading", {"SO2  "}, V5Gas::TOX1, -998, "-99.8", 0},
    {"O2 in tenths of a percent", {}, V5Gas::O2, 209, "20.9", 0},
    {"CH4 1000 is 5.0 %vol", {.Methane = true}, V5Gas::LEL, 1000, "5.0", 0},
    {"methane switch before firmware 1.45 is ignored", {.Methane = true, .FirmwareWord = 0x1144}, V5Gas::LEL, 1000,
     "100", 0},
    {"LEL 999 is cut to 99", {}, V5Gas::LEL, 999, "99", 0},
    {"LEL 1000 is 100", {}, V5Gas::LEL, 1000, "100", 0},
    {"LEL below -989 holds no reading", {}, V5Gas::LEL, -990, "N/A", 0},
};

TEST(Vexa5Scaling, ReadingTextsFollowSerialNameAndDualSlot) {
    for (const ScaleCase& c : kCases) {
        SCOPED_TRACE(c.what);
        const V5SessionHeader h = V5Session(c.setup);
        EXPECT_EQ(V5_ReadingText(h, c.gas, c.raw), c.text);
        EXPECT_EQ(V5_DualToxSlot(h), c.dualSlot);
    }
}

// The series a graph draws of a channel's readings.
const std::vector<double>& PeakSeries(const GraphArrays& a, V5Gas gas) {
    // O2 plots its maximum series, and every channel not listed, TOX3 included, falls to the TOX3
    // peak series.
    switch (gas) {
    case V5Gas::O2: return a.GraphO2Max;
    case V5Gas::LEL: return a.GraphLELPeak;
    case V5Gas::TOX1: return a.GraphTOX1Peak;
    case V5Gas::TOX2: return a.GraphTOX2Peak;
    default: return a.GraphTOX3Peak;
    }
}

TEST(Vexa5Scaling, GraphPointsAreTheNumbersTheTextsShow) {
    for (const ScaleCase& c : kCases) {
        SCOPED_TRACE(c.what);
        V5SessionHeader h = V5Session(c.setup);
        h.ListIndex = 1;
        h.PointCount = 1;
        V5DataloggerRecord r;
        r.SessionIndex = 1;
        r.O2Peak = r.LELPeak = r.TOX1Peak = r.TOX2Peak = r.TOX3Peak = c.raw;
        // Index 0 of the record list and of each series is an unused placeholder, so the one point
        // sits at index 1, matching ListIndex 1 and SessionIndex 1.
        const GraphArrays arrays = V5_BuildGraphArrays(h, {{}, r}, 1);
        const std::vector<double>& series = PeakSeries(arrays, c.gas);
        ASSERT_EQ(series.size(), 2u);
        // Points carry the text's rounding and truncation, so LEL 999 plots 99, not 99.9, and a
        // missing reading plots as GraphNoReading.
        EXPECT_EQ(series[1], QString(c.text) == "N/A" ? GraphNoReading : Val(c.text));
    }
}

TEST(Vexa5Scaling, ScaledValuesUseTheSameDivisorAsTheText) {
    V5SessionHeader h = V5Session(DualInSlot1("10000X"));
    EXPECT_DOUBLE_EQ(V5_ScaledReading(h, V5Gas::TOX3, 47), 0.47);
    EXPECT_DOUBLE_EQ(V5_ScaledReading(h, V5Gas::TOX2, 47), 4.7);
    EXPECT_DOUBLE_EQ(V5_ScaledReading(V5Session({.Methane = true}), V5Gas::LEL, 1000), 5.0);
    // The scaled value keeps 99.9 where the text shows "99": the divisor is shared, the truncation
    // of the text is not.
    EXPECT_DOUBLE_EQ(V5_ScaledReading(V5Session(), V5Gas::LEL, 999), 99.9);
}

TEST(Vexa5Scaling, GasNamesDropTheDualMarkAndPadding) {
    V5SessionHeader h = V5Session();
    // The NUL ends each name, so the Z and padding after it are dropped, and the dual mark X is
    // removed from "COX".
    h.TOX1Name = QByteArray("COX\0Z", 5);
    h.TOX3Name = QByteArray("H2S\0 ", 5);
    EXPECT_EQ(V5_GasName(h, V5Gas::TOX1), "CO");
    EXPECT_EQ(V5_GasName(h, V5Gas::TOX2), "H2S");
    EXPECT_EQ(V5_GasName(h, V5Gas::TOX3), "H2S");
    EXPECT_EQ(V5_GasName(h, V5Gas::O2), "O2");
}

}  // namespace
}  // namespace fenlor
