// Alarm letters, fitted sensors, TOX gases and display formats of the family.
#include <gtest/gtest.h>

#include "families/dorrun_sableon_kiro/Sableon_KiroPro_Sensors.h"

using namespace fenlor;

namespace {

// Flags as the instrument sends them: element 3 is the first byte received.
ByteGroup<4> Received(quint8 first, quint8 second, quint8 third, quint8 fourth) { return {fourth, third, second, first}; }

// The expected string has 36 letters, matching the 32 flag bits plus the byte's four low bits, so
// this case also pins the order in which the letters are appended.
TEST(DorrunSableonLetters, EveryBitOfTheSessionFlagsHasItsLetterInOrder) {
    EXPECT_EQ(DR_SB_GetSessionAlarmSymbols(Received(0xFF, 0xFF, 0xFF, 0xFF), 0xFF),
              "zNOPQR}CdpA|EnFGHIJKM{oSTUW[ceqXYZab");
    EXPECT_EQ(DR_SB_GetSessionAlarmSymbols(Received(0, 0, 0, 0), 0xF0), "");  // bits 4-7 of the byte say nothing
    // Only the first byte received is set here; "z" comes first whenever it appears in these
    // cases.
    EXPECT_EQ(DR_SB_GetSessionAlarmSymbols(Received(0x41, 0, 0, 0), 0), "zA");
    // Without the has-alarms bit there is no "z", whatever else is set.
    EXPECT_EQ(DR_SB_GetSessionAlarmSymbols(Received(0x40, 0x01, 0x20, 0x01), 0x04), "}pAKX");
}

TEST(DorrunSableonLetters, RecordStatusBits) {
    struct Case {
        int status;
        const char* letters;
    };
    // Bit 0 alone gives "zX" and adding 0x80 appends "q", while 0x02 alone gives nothing; with
    // every bit set the letters come in one fixed order.
    for (const Case& c : {Case{0x00, ""}, Case{0x01, "zX"}, Case{0x81, "zXq"}, Case{0x02, ""}, Case{0xFF, "zXY+nopq"}})
        EXPECT_EQ(DR_SB_GetRecordAlarmSymbols(c.status), c.letters) << c.status;
}

TEST(DorrunSableonSensors, FittedSensorsAndTWAFromTheirBits) {
    // First byte 0x05 marks O2 and TOX1 fitted but not LEL or TOX2; 0x80 of the second byte is
    // what turns TWA alarms on, since the last check sets every other bit, clears that one and
    // gets false.
    const ByteGroup<4> flags = Received(0x05, 0x80, 0, 0);
    EXPECT_TRUE(DR_SB_IsO2Installed(flags));
    EXPECT_FALSE(DR_SB_IsLELInstalled(flags));
    EXPECT_TRUE(DR_SB_IsTOX1Installed(flags));
    EXPECT_FALSE(DR_SB_IsTOX2Installed(flags));
    EXPECT_TRUE(DR_SB_IsTWAAlarmsEnabled(flags));
    EXPECT_FALSE(DR_SB_IsTWAAlarmsEnabled(Received(0x0F, 0x7F, 0xFF, 0xFF)));
}

TEST(DorrunSableonSensors, TOXGasCodesByModelFirmwareAndFlags) {
    struct Case {
        int model;
        const char* firmware;
        quint8 third;   // TOX1 gas bits
        quint8 fourth;  // TOX2 gas bits
        int tox1;
        int tox2;
    };
    // Sableon firmware is read as a number: "3.90" and "3.9 " reach the newer mapping (0x80 to 3,
    // 0x08 to 5), while "3.89" and unreadable text, read as 0, stay on the older one (1 and 2).
    for (const Case& c : {
             // 0x30 holds both the CO bit (0x10) and the CL2 bit (0x20) of TOX1, and 0x06 both the
             // SO2 and NH3 bits of TOX2; the code checked earlier, 1 or 3, is returned.
             Case{DorrunModel, "1.00", 0x30, 0x06, 1, 3},  // the first rule wins
             Case{DorrunModel, "1.00", 0x20, 0x04, 5, 7},
             Case{DorrunModel, "1.00", 0x40, 0x01, 9, 2},
             Case{DorrunModel, "1.00", 0x00, 0x00, 0, 0},
             Case{SableonModel, "3.80", 0x80, 0x08, 1, 2},
             Case{SableonModel, "3.90", 0x80, 0x08, 3, 5},
             Case{SableonModel, "3.9 ", 0x80, 0x08, 3, 5},
             Case{SableonModel, "3.89", 0x80, 0x08, 1, 2},
             Case{SableonModel, "abcd", 0x80, 0x08, 1, 2},  // not a number: 0
             Case{KiroProModel, "3.90", 0xFF, 0xFF, 0, 0},
         }) {
        // First byte 0x0F marks every sensor fitted, so only the model, the firmware and the third
        // and fourth bytes choose the codes.
        const ByteGroup<4> flags = Received(0x0F, 0, c.third, c.fourth);
        // A KiroPro gets 0 for both sensors even with every gas bit set.
        EXPECT_EQ(DR_SB_GetTOX1GasCode(c.model, c.firmware, flags), c.tox1) << c.model << " " << c.firmware;
        EXPECT_EQ(DR_SB_GetTOX2GasCode(c.model, c.firmware, flags), c.tox2) << c.model << " " << c.firmware;
    }
}

TEST(DorrunSableonSensors, GasNames) {
    // Only codes 1, 2, 3, 5, 7 and 9 have their own names; 0, 4 and -1 all fall back to "TOX".
    const std::pair<int, const char*> names[] = {{1, "CO"},  {2, "H2S"}, {3, "SO2"}, {5, "CL2"}, {7, "NH3"},
                                                 {9, "PH3"}, {0, "TOX"}, {4, "TOX"}, {-1, "TOX"}};
    for (const auto& [code, name] : names) EXPECT_EQ(DR_SB_GetTOXGasName(code), name) << code;
}

TEST(DorrunSableonSensors, DisplayFormatsOfEverySensorCode) {
    struct Case {
        int code;
        bool newGeneration;
        bool decimalPoint;
        const char* format;
        const char* unit;
        float scale;
        double resolution;
        int decimals;
    };
    for (const Case& c : {
             // Code 2 shows a decimal only when newGeneration and decimalPoint are both true.
             // Resolution follows the decimals shown except for code 15, where scale 0.1 makes
             // each stored step 10 ppm.
             Case{0, false, false, "0.0", " %", 10, 0.1, 1},
             Case{1, false, false, "0", " ppm", 10, 1, 0},
             Case{2, false, true, "0", " ppm", 10, 1, 0},
             Case{2, true, false, "0", " ppm", 10, 1, 0},
             Case{2, true, true, "0.0", " ppm", 10, 0.1, 1},
             Case{3, false, false, "0.0", " ppm", 10, 0.1, 1},
             Case{6, false, false, "0.00", " ppm", 100, 0.01, 2},
             Case{9, false, false, "0.00", " ppm", 100, 0.01, 2},
             Case{13, false, false, "0", " %", 10, 1, 0},
             Case{15, false, false, "0", " ppm", 0.1f, 10, 0},
             Case{14, false, false, "0.0", "", 10, 0.1, 1},  // unknown: no unit, never the last sensor's
             Case{-2, false, false, "0.0", "", 10, 0.1, 1},
         }) {
        // Every case asks with DorrunModel; the CO2 check below gets the same 0.1 scale from a
        // KiroPro.
        const SensorDisplayFormat f = DR_SB_KP_GetSensorDisplayFormat(DorrunModel, c.newGeneration, c.code, c.decimalPoint);
        EXPECT_EQ(f.NumberFormat, c.format) << c.code;
        EXPECT_EQ(f.UnitText, c.unit) << c.code;
        EXPECT_FLOAT_EQ(f.Scale, c.scale) << c.code;
        EXPECT_DOUBLE_EQ(f.Resolution, c.resolution) << c.code;
        EXPECT_EQ(f.Decimals, c.decimals) << c.code;
    }
    // Stored CO2 45 shows 450 ppm, stored PH3 25 shows 0.25 ppm.
    EXPECT_DOUBLE_EQ(45 / DR_SB_KP_GetSensorDisplayFormat(KiroProModel, false, 15, false).Scale, 450);
    EXPECT_DOUBLE_EQ(25 / double(DR_SB_KP_GetSensorDisplayFormat(DorrunModel, false, 9, false).Scale), 0.25);
}

}  // namespace
