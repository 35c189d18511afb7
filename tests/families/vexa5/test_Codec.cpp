/*
 * Checks the Vexa 5 codec against byte images built inside the test. Decoding must put each field
 * at its offset, and encoding must rebuild the same bytes. The frame builders must add the header,
 * the sum and the end byte. RandomBytes fills an image from a seeded generator, and UnitImage and
 * SensorImage then fix the few offsets whose random values the codec would not send back
 * unchanged, so the round-trip test can use any seed. Further tests cover short images, the
 * shorter old-firmware layouts, name lists, version words, flag bits and the date and clock texts.
 */
#include "core/UITexts.h"
#include "families/vexa5/Vexa5TestBytes.h"
#include "families/vexa5/Vexa5_Codec.h"
#include "link/Instrument_IO_Serial.h"

#include <gtest/gtest.h>

#include <random>

namespace fenlor {
namespace {

using test::PutBE;
using test::Stamp;

// The generator is seeded, so one seed always gives the same bytes, and a failure reported with
// its seed can be replayed. Each byte keeps only the low eight bits of one draw.
QByteArray RandomBytes(int size, unsigned seed) {
    std::mt19937 random(seed);
    QByteArray bytes(size, '\0');
    for (char& b : bytes) b = static_cast<char>(random() & 0xFF);
    return bytes;
}

// A unit image the instrument could send: Zeroed160 zero, a valid serial.
QByteArray UnitImage(unsigned seed) {
    // Random values at these offsets would not come back from a decode and encode. The encoder
    // writes zeros over 160 to 167, and a serial above 99999 decodes as 0, as
    // UnitValuesTheInstrumentMustNotGetBack shows; 12345 stays inside that range.
    QByteArray image = RandomBytes(V5UnitSize, seed);
    PutBE(image, 160, 0, 4);
    PutBE(image, 164, 0, 4);
    PutBE(image, 232, 12345, 4);
    return image;
}

// A letter at the start of each text field keeps it from being read as unset, and the two words
// stay far below 65500. Fields left all 255 or words above that limit are sent as blanks and
// zeros, as UnsetSensorFieldsGoOutAsBlanksAndZeros shows, so they would not come back as read.
QByteArray SensorImage(unsigned seed) {
    QByteArray image = RandomBytes(V5SensorSize, seed);
    image[5] = 'S';   // SensorSerial, Text11 and Text21 set
    image[11] = 'T';
    image[21] = 'U';
    PutBE(image, 30, 100, 2);
    PutBE(image, 32, 200, 2);
    return image;
}

class Vexa5Codec : public ::testing::Test {
protected:
    // Loads the UI texts before every test, so each test sees the same tables whatever order the
    // tests run in.
    void SetUp() override { LoadUITexts(); }
};

TEST_F(Vexa5Codec, UnitFieldsSitAtTheirOffsets) {
    QByteArray image = UnitImage(1);
    // CurrentLocation starts at byte 6 and is read as 28 bytes, so it runs to byte 33; only its
    // first five bytes are set here.
    image.replace(6, 5, "PLANT");
    // Written big-endian, 0x01020304 must decode to the flag bytes {1, 2, 3, 4}: each flag is one
    // byte of the image, in order, not a swapped word.
    PutBE(image, 62, 0x01020304, 4);
    PutBE(image, 66, 30, 2);
    PutBE(image, 68, 0x1148, 2);
    PutBE(image, 72, 45, 2);
    // The eight clock bytes start at 74, so byte 75 is Clock[1] (7), byte 76 is Clock[2] (15) and
    // byte 80 is Clock[6] (4).
    image.replace(74, 8, QByteArray("\x00\x07\x0F\x05\x03\x00\x04\x00", 8));
    image[229] = char(30);
    // OptionBytes[1] is read from 231, so the option bytes begin at 230, one past the single
    // reminder byte at 229.
    image[231] = char(0x88);
    PutBE(image, 236, 0xDEADBEEF, 4);
    PutBE(image, 244, 0x38CAD49D, 4);

    const V5UnitData unit = V5_DecodeUnitData(image, false);
    EXPECT_EQ(unit.CurrentLocation.left(5), "PLANT");
    EXPECT_EQ(unit.CurrentLocation.size(), 28);
    EXPECT_EQ(unit.SensorFlags, (V5FlagArray{1, 2, 3, 4}));
    EXPECT_EQ(unit.SamplingInterval, 30);
    EXPECT_EQ(unit.FirmwareWord, 0x1148);
    EXPECT_EQ(unit.SecurityBeepInterval, 45);
    EXPECT_EQ(unit.Clock[1], 7);
    EXPECT_EQ(unit.Clock[2], 15);
    EXPECT_EQ(unit.Clock[6], 4);
    EXPECT_EQ(unit.CalReminderDays, 30);
    EXPECT_EQ(unit.OptionBytes[1], 0x88);
    EXPECT_EQ(unit.SerialNumber, 12345u);
    EXPECT_EQ(unit.Kept236[0], 0xDEADBEEFu);
    EXPECT_EQ(unit.LastFullCalStamp, Stamp(0x38CAD49D));
    // Text248 is taken as the raw 16 bytes from 248, compared without any trimming.
    EXPECT_EQ(unit.Text248, image.mid(248, 16));
}

TEST_F(Vexa5Codec, ImagesEncodeBackToThemselves) {
    // Twenty seeds, each run through both layouts. The seed is streamed into every failure so the
    // image can be rebuilt.
    for (unsigned seed = 1; seed <= 20; ++seed) {
        const QByteArray unit = UnitImage(seed);
        EXPECT_EQ(V5_EncodeUnitPayload(V5_DecodeUnitData(unit, false), false), unit) << seed;
        // With the old-firmware flag, decoding then encoding gives only the first
        // V5UnitSizeOldFirmware bytes, which must equal the start of the full image.
        EXPECT_EQ(V5_EncodeUnitPayload(V5_DecodeUnitData(unit, true), true), unit.left(V5UnitSizeOldFirmware)) << seed;
        const QByteArray sensor = SensorImage(seed);
        EXPECT_EQ(V5_EncodeSensorPayload(V5_DecodeSensorData(sensor, false), false), sensor) << seed;
        EXPECT_EQ(V5_EncodeSensorPayload(V5_DecodeSensorData(sensor, true), true), sensor.left(V5SensorSizeOldFirmware))
            << seed;
    }
}

TEST_F(Vexa5Codec, UnitValuesTheInstrumentMustNotGetBack) {
    QByteArray image = UnitImage(2);
    PutBE(image, 160, 0x11223344, 4);
    PutBE(image, 164, 0x55667788, 4);
    // 100000 is one past the largest serial kept; the next check writes 0x0001869F (99999) and
    // expects it back unchanged.
    PutBE(image, 232, 100000, 4);
    const V5UnitData unit = V5_DecodeUnitData(image, false);
    EXPECT_EQ(unit.SerialNumber, 0u);
    EXPECT_EQ(V5_DecodeUnitData(QByteArray(image).replace(232, 4, QByteArray("\x00\x01\x86\x9F", 4)), false).SerialNumber,
              99999u);

    V5UnitData edited = unit;
    // Even an edited Zeroed160 goes out as eight zero bytes, so the encoder ignores what the
    // record holds there.
    edited.Zeroed160 = {7, 8};
    EXPECT_EQ(V5_EncodeUnitPayload(edited, false).mid(160, 8), QByteArray(8, '\0'));
}

TEST_F(Vexa5Codec, AShortImageLeavesEveryLaterFieldEmpty) {
    // 76 bytes: the clock's first two bytes are there, the rest is not.
    const QByteArray image = UnitImage(3);
    // Decoding stops at the end of the data. Each field starting past byte 75 stays zero or empty,
    // and the clock is filled byte by byte as far as the data reaches.
    const V5UnitData unit = V5_DecodeUnitData(image.left(76), false);
    EXPECT_EQ(unit.Clock[0], quint8(image[74]));
    EXPECT_EQ(unit.Clock[1], quint8(image[75]));
    for (int i = 2; i < 8; ++i) EXPECT_EQ(unit.Clock[i], 0) << i;
    EXPECT_EQ(unit.SerialNumber, 0u);
    EXPECT_TRUE(unit.Text248.isEmpty());
    EXPECT_EQ(unit.LastFullCalStamp, PackedTimestamp{});

    // A text cut by the end of the image keeps what came.
    const V5UnitData cut = V5_DecodeUnitData(image.left(10), false);
    EXPECT_EQ(cut.CurrentLocation, image.mid(6, 4));
    EXPECT_EQ(cut.SensorFlags, V5FlagArray{});
}

TEST_F(Vexa5Codec, UnitFrameEndsWithEtbOnlyWhenSensorFramesFollow) {
    struct Case {
        quint8 flagByte3;
        char end;
    } cases[] = {{0x00, V5Etx}, {0x30, V5Etx}, {0x01, V5Etb}, {0x02, V5Etb}, {0x04, V5Etb}, {0x08, V5Etb}};
    V5UnitData unit = V5_DecodeUnitData(UnitImage(4), false);
    for (const Case& c : cases) {
        unit.SensorFlags[3] = c.flagByte3;
        EXPECT_EQ(V5_EncodeUnitData(unit, false).back(), c.end) << int(c.flagByte3);
    }
    // A sensor frame always ends with ETB, since more frames come after it in an upload.
    EXPECT_EQ(V5_EncodeSensorData(V5_DecodeSensorData(SensorImage(4), false), false).back(), V5Etb);
}

TEST_F(Vexa5Codec, FramesCarryLengthAndSum) {
    const V5UnitData unit = V5_DecodeUnitData(UnitImage(5), false);
    for (bool old : {false, true}) {
        const QByteArray payload = V5_EncodeUnitPayload(unit, old);
        const QByteArray frame = V5_EncodeUnitData(unit, old);
        const int n = old ? V5UnitSizeOldFirmware : V5UnitSize;
        // Frame layout: two letters, a big-endian length, a big-endian sum, the payload, then one
        // end byte, which is 2 + 2 + 2 + n + 1 = n + 7 bytes.
        ASSERT_EQ(frame.size(), n + 7);
        EXPECT_EQ(frame.left(2), "DC");
        EXPECT_EQ((quint8(frame[2]) << 8) | quint8(frame[3]), n);
        EXPECT_EQ((quint8(frame[4]) << 8) | quint8(frame[5]), SerialBlockSum(payload));
        EXPECT_EQ(frame.mid(6, n), payload);
        // Building a frame also leaves its length and sum in the globals FrameSize and
        // FrameChecksum.
        EXPECT_EQ(FrameSize, n);
        EXPECT_EQ(FrameChecksum, SerialBlockSum(payload));
    }
    // A bare request has zero length and a zero sum, and it ends with byte 3 right after the
    // header.
    EXPECT_EQ(DockedRequest("EX"), QByteArray("EX\0\0\0\0\3", 7));
}

TEST_F(Vexa5Codec, SensorFieldsSitAtTheirOffsets) {
    QByteArray image = SensorImage(6);
    // The sensor name is the first five bytes and keeps its trailing blank.
    image.replace(0, 5, "H2SX ");
    PutBE(image, 54, 5, 2);
    PutBE(image, 56, 0x38CAD49D, 4);
    PutBE(image, 68, 248, 2);
    // History entry i has its zero stamp at 136 + 8 * i and its span stamp four bytes later: entry
    // 1 at 144 and 148, entry 8 at 200 and 204.
    PutBE(image, 144, 0x11111111, 4);
    PutBE(image, 148, 0x22222222, 4);
    PutBE(image, 200, 0x33333333, 4);
    PutBE(image, 204, 0x44444444, 4);
    PutBE(image, 216, 35, 2);
    PutBE(image, 222, 25, 2);
    PutBE(image, 230, 500, 2);
    PutBE(image, 244, 0xABCD, 2);
    image.replace(246, 8, "ABCDEFGH");

    const V5SensorData s = V5_DecodeSensorData(image, false);
    EXPECT_EQ(s.SensorName, "H2SX ");
    EXPECT_TRUE(V5_IsDualToxName(s.SensorName));
    EXPECT_EQ(s.SensorOptions, 5);
    EXPECT_EQ(s.ServiceDueStamp, Stamp(0x38CAD49D));
    EXPECT_EQ(s.SensorTypeCode, 248);
    EXPECT_EQ(s.CalHistory[1].Zero, Stamp(0x11111111));
    EXPECT_EQ(s.CalHistory[1].Span, Stamp(0x22222222));
    EXPECT_EQ(s.CalHistory[8].Zero, Stamp(0x33333333));
    EXPECT_EQ(s.CalHistory[8].Span, Stamp(0x44444444));
    EXPECT_EQ(s.Words208[V5SensorData::PlusDefaultCeiling], 35);
    EXPECT_EQ(s.Words208[V5SensorData::CalGas], 25);
    EXPECT_EQ(s.Words208[V5SensorData::CalGasMax], 500);
    EXPECT_EQ(s.Word244, 0xABCD);
    EXPECT_EQ(s.Text246, "ABCDEFGH");

    // The old-firmware layout still reads CalGasMax at 230, but it reads neither the word at 244
    // nor the text at 246, which come back as 0 and empty.
    const V5SensorData old = V5_DecodeSensorData(image, true);
    EXPECT_EQ(old.Words208[V5SensorData::CalGasMax], 500);
    EXPECT_EQ(old.Word244, 0);
    EXPECT_TRUE(old.Text246.isEmpty());
}

TEST_F(Vexa5Codec, UnsetSensorFieldsGoOutAsBlanksAndZeros) {
    V5SensorData s = V5_DecodeSensorData(SensorImage(7), false);
    // Fields filled with 255 count as unset. The serial and Text11 go out as blanks ending in '1',
    // and Text21 goes out as all blanks.
    s.SensorSerial = QByteArray(6, char(255));
    s.Text11 = QByteArray(10, char(255));
    s.Text21 = QByteArray(9, char(255));
    // Word30 one above 65500 and ExpiryMonthYear at 65535 are both sent as zero, so bytes 30 to 33
    // are all zero.
    s.Word30 = 65501;
    s.ExpiryMonthYear = 65535;
    const QByteArray out = V5_EncodeSensorPayload(s, false);
    EXPECT_EQ(out.mid(5, 6), "     1");
    EXPECT_EQ(out.mid(11, 10), "         1");
    EXPECT_EQ(out.mid(21, 9), "         ");
    EXPECT_EQ(out.mid(30, 4), QByteArray(4, '\0'));

    s.Word30 = 65500;  // the limit itself is kept
    // 65500 is 0xFFDC, written big-endian.
    EXPECT_EQ(V5_EncodeSensorPayload(s, false).mid(30, 2), QByteArray("\xFF\xDC", 2));
}

TEST_F(Vexa5Codec, DualToxNames) {
    struct Case {
        const char* name;
        bool dual;
    } cases[] = {{"H2SX ", true}, {"COSX", true}, {"H2S  ", false}, {"CXO", false}, {"", false}, {"h2sx", false}};
    for (const Case& c : cases) EXPECT_EQ(V5_IsDualToxName(c.name), c.dual) << c.name;
}

TEST_F(Vexa5Codec, NameListsSplitAndGoOutPaddedOrCut) {
    QByteArray payload;
    // 27 entries of 15 bytes (405 bytes in all), each entry its index padded with dots. The first
    // 16 fill Locations[1..16] and the next 11 fill Users[1..11], so both arrays start at index 1.
    for (int i = 0; i < 27; ++i) payload.append(QByteArray::number(i).leftJustified(15, '.'));
    const V5NameLists lists = V5_DecodeUserLocationLists(payload);
    EXPECT_EQ(lists.Locations[1], "0..............");
    EXPECT_EQ(lists.Locations[16], "15.............");
    EXPECT_EQ(lists.Users[1], "16.............");
    EXPECT_EQ(lists.Users[11], "26.............");

    V5NameLists edited = lists;
    // Longer than an entry, so it must be cut to its first 15 characters; the empty entry that
    // follows must be padded to 15 blanks.
    edited.Locations[2] = "ABCDEFGHIJKLMNOPQRST";  // 20 characters
    edited.Locations[3] = "";
    const QByteArray locations = V5_EncodeLocationsFrame(edited);
    // 16 entries × 15 = 240 payload bytes plus the 7 frame bytes.
    ASSERT_EQ(locations.size(), 247);
    // The expected prefix takes the frame's own two sum bytes, so only "DL" and the length 0x00F0
    // (240) are really checked here.
    EXPECT_EQ(locations.left(6), QByteArray("DL\0\xF0", 4) + locations.mid(4, 2));
    EXPECT_EQ(locations.mid(6 + 15, 15), "ABCDEFGHIJKLMNO");
    EXPECT_EQ(locations.mid(6 + 30, 15), QByteArray(15, ' '));
    EXPECT_EQ(locations.back(), V5Etb);

    const QByteArray users = V5_EncodeUsersFrame(edited);
    // 11 users × 15 = 165 bytes plus 7. The low length byte must be 165, and the users frame ends
    // with ETX as the last frame.
    ASSERT_EQ(users.size(), 172);
    EXPECT_EQ(quint8(users[3]), 165);
    EXPECT_EQ(users.mid(6, 165), payload.mid(240, 165));
    EXPECT_EQ(users.back(), V5Etx);
}

TEST_F(Vexa5Codec, VersionsAreExactDecimals) {
    struct Case {
        quint32 word;
        std::optional<int> version;
        const char* text;
    } firmware[] = {{0x1148, 148, "1.48"}, {0x1145, 145, "1.45"}, {0x1144, 144, "1.44"},
                    {0x11A8, std::nullopt, "N/A"}, {0x1150, 150, "1.50"}, {0x0, std::nullopt, "N/A"}};
    for (const Case& c : firmware) {
        EXPECT_EQ(V5_DecodeFirmwareVersion(c.word), c.version) << std::hex << c.word;
        EXPECT_EQ(V5_FormatVersion(V5_DecodeFirmwareVersion(c.word)), c.text) << std::hex << c.word;
    }

    struct OtpCase {
        const char* bytes;
        std::optional<int> version;
    } otp[] = {{"\x01\x25", 125}, {"\x01\x05", 150}, {"\x01\x0A", std::nullopt}, {"\x02\x00", 200}};
    for (const OtpCase& c : otp) EXPECT_EQ(V5_DecodeOTPVersion(QByteArray(c.bytes, 2)), c.version) << c.bytes;

    // Methane readings from 1.45 on, peak-reset information from 1.50 on.
    const V5FlagArray flags{0x03, 0, 0, 0};
    EXPECT_FALSE(V5_IsCH4Enabled(flags, V5_DecodeFirmwareVersion(0x1144)));
    EXPECT_TRUE(V5_IsCH4Enabled(flags, V5_DecodeFirmwareVersion(0x1145)));
    // A version that cannot be decoded counts as too old, even though the flags are set.
    EXPECT_FALSE(V5_IsCH4Enabled(flags, V5_DecodeFirmwareVersion(0x11A8)));
    EXPECT_FALSE(V5_IsCH4Enabled(V5FlagArray{}, V5_DecodeFirmwareVersion(0x1148)));
    EXPECT_FALSE(V5_IsPeakResetInfoAvailable(flags, V5_DecodeFirmwareVersion(0x1149)));
    EXPECT_TRUE(V5_IsPeakResetInfoAvailable(flags, V5_DecodeFirmwareVersion(0x1150)));
}

TEST_F(Vexa5Codec, FlagTests) {
    using Test = bool (*)(const V5FlagArray&);
    struct Case {
        Test test;
        int byte;
        // Every case sets the byte to `set` and expects true, then sets it to `clear` and expects
        // false.
        quint8 set;
        quint8 clear;
    } cases[] = {
        {V5_IsO2Installed, 3, 0x01, 0xFE},        {V5_IsLELInstalled, 3, 0x02, 0xFD},
        {V5_IsTOX1Installed, 3, 0x04, 0xFB},      {V5_IsTOX2Installed, 3, 0x08, 0xF7},
        {V5_IsOKMode, 3, 0x10, 0x20},             {V5_IsBasicMode, 3, 0x20, 0x30},
        {V5_IsTechMode, 3, 0x30, 0x10},           {V5_IsPeakBasicMode, 3, 0xCF, 0x10},
        {V5_IsTOX1DecimalPoint, 3, 0x40, 0xBF},   {V5_IsTOX2DecimalPoint, 3, 0x80, 0x7F},
        {V5_IsAlarmLatchOn, 2, 0x01, 0xFE},       {V5_IsOKModeAlarmLatchOn, 2, 0x02, 0xFD},
        {V5_IsTOX3DecimalPoint, 2, 0x20, 0xDF},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        V5FlagArray flags{};
        flags[cases[i].byte] = cases[i].set;
        EXPECT_TRUE(cases[i].test(flags)) << i;
        flags[cases[i].byte] = cases[i].clear;
        EXPECT_FALSE(cases[i].test(flags)) << i;
    }
}

TEST_F(Vexa5Codec, CalibrationDateTexts) {
    // The year field counts from 1900, so 130 is 2030 and 153 is 2053. The fields run seconds,
    // minutes and hours first, as the two expected times show.
    UnpackedTimestamp midnight{0, 0, 0, 1, 1, 0, 130};  // 1 Jan 2030, 00:00:00
    UnpackedTimestamp noon{5, 4, 12, 31, 12, 0, 153};   // 31 Dec 2053, 12:04:05
    struct Case {
        PackedTimestamp stamp;
        const char* text;
    } cases[] = {
        {Stamp(0x38CAD49D), "05 Mar 2004 3:07:09 PM"},
        {Stamp(0), "00 N/A 2000 12:00:00 AM"},
        {*PackTimestamp(midnight), "01 Jan 2030 12:00:00 AM"},
        {*PackTimestamp(noon), "31 Dec 2053 12:04:05 PM"},
    };
    for (const Case& c : cases) EXPECT_EQ(V5_CalDateText(c.stamp), c.text);

    V5SensorData sensor;
    sensor.CalHistory[8].Span = Stamp(0x38CAD49D);
    EXPECT_EQ(V5_SpanCalDateText(sensor, 8), "05 Mar 2004 3:07:09 PM");
    // The zero stamp of entry 8 was never set, so it prints as the all-zero stamp does.
    EXPECT_EQ(V5_ZeroCalDateText(sensor, 8), "00 N/A 2000 12:00:00 AM");
}

TEST_F(Vexa5Codec, ClockHoursInTwelveHourForm) {
    struct Case {
        quint8 hour;
        int hour12;
        bool pm;
    } cases[] = {{0, 12, false}, {1, 1, false}, {11, 11, false}, {12, 12, true}, {13, 1, true}, {23, 11, true}};
    for (const Case& c : cases) {
        // The bytes are seconds, minutes, hour, day, month, an unused byte, year and a last byte.
        // Only the hour changes between cases, and the year comes back as the two-digit 26.
        const V5ClockFields fields = V5_ClockFields({0, 30, c.hour, 9, 8, 0, 26, 0});
        // Hour 0 is 12 AM, 12 is 12 PM and 13 is 1 PM.
        EXPECT_EQ(fields.Hour12, c.hour12) << int(c.hour);
        EXPECT_EQ(fields.PM, c.pm) << int(c.hour);
        EXPECT_EQ(fields.Minute, 30);
        EXPECT_EQ(fields.Day, 9);
        EXPECT_EQ(fields.Month, 8);
        EXPECT_EQ(fields.Year, 26);
    }
}

}  // namespace
}  // namespace fenlor
