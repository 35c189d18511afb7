/*
 * Tests the Vexa Ultra codec on unit, sensor, name-list, session-header and datalogger-record
 * images, along with the lettered frames that carry them, firmware and flag decoding, and the
 * counting of a session's points in the record ring. Images start as seeded random bytes patched
 * at known offsets, so each round-trip test checks that encoding a decoded image returns the same
 * bytes. FramePayload checks a frame against the FrameSize and FrameChecksum globals. It must
 * therefore run right after the encode whose frame it is given, before any other encode.
 */
#include "families/vexaultra_kiroultra/VexaUltra_Codec.h"
#include "families/vexaultra_kiroultra/VexaUltraTestBytes.h"
#include "link/Instrument_IO_Serial.h"

#include <gtest/gtest.h>

namespace fenlor {
namespace {

using test::HeaderImage;
using test::PutWord;
using test::RandomImage;
using test::RecordImage;

// Adds the bytes as unsigned values and keeps the low 16 bits; for example, bytes FFh and 02h give
// 0101h.
quint16 Sum(const QByteArray& bytes) {
    quint32 sum = 0;
    for (char b : bytes) sum += static_cast<quint8>(b);
    return static_cast<quint16>(sum);
}

// Checks a lettered frame's head, length, sum and end byte; gives its payload.
QByteArray FramePayload(const QByteArray& frame, const char* letters, int size, char endByte) {
    // A frame is 7 bytes longer than its payload: 2 letters, 2 big-endian length bytes, 2 sum
    // bytes, and 1 end byte after the payload.
    EXPECT_EQ(frame.size(), size + 7);
    EXPECT_EQ(frame.left(2), QByteArray(letters));
    const QByteArray payload = frame.mid(6, size);
    EXPECT_EQ((quint8(frame[2]) << 8) | quint8(frame[3]), size);
    EXPECT_EQ((quint8(frame[4]) << 8) | quint8(frame[5]), Sum(payload));
    EXPECT_EQ(frame.back(), endByte);
    // These globals are left set by the most recent encode, so they must describe the frame just
    // checked.
    EXPECT_EQ(FrameSize, size);
    EXPECT_EQ(FrameChecksum, Sum(payload));
    return payload;
}

// ---- Unit ------------------------------------------------------------------

QByteArray UnitImage(bool firmwareBelow300, unsigned seed) {
    // The short image is used as it is. In the long image the serial at 60 is set to five digits
    // and byte 69 to 0. The decoder reads larger serials as 0 and the encoder writes 0 at byte 69,
    // so random bytes there would break the round trip.
    QByteArray image = RandomImage(firmwareBelow300 ? VUUnitSizeOldFirmware : VUUnitSize, seed);
    if (!firmwareBelow300) {
        PutWord(image, 60, 54321, 4);
        image[69] = 0;
    }
    return image;
}

TEST(VexaUltraUnit, DecodesTheFieldsWhereTheInstrumentPutsThem) {
    QByteArray image = UnitImage(false, 1);
    PutWord(image, 0, 0x1234);
    image.replace(6, 15, "PUMP HOUSE 4   ");
    image.replace(21, 15, "J SMITH        ");
    // These are the four flag bytes. Byte 3 holds the installed-sensor and mode bits tested below.
    image.replace(36, 4, QByteArray("\x01\x02\x23\x0F", 4));
    PutWord(image, 40, 60);
    PutWord(image, 42, 0x1300);
    PutWord(image, 46, 90);
    image.replace(48, 8, QByteArray("\xAA\x07\x0E\x1F\x0C\xBB\x05\xCC", 8));
    image[68] = char(0x5A);

    const VUUnitData unit = VU_DecodeUnitData(image, false);
    EXPECT_EQ(unit.UnitID, 0x1234);
    EXPECT_EQ(unit.CurrentLocation, "PUMP HOUSE 4   ");
    EXPECT_EQ(unit.CurrentUser, "J SMITH        ");
    EXPECT_EQ(unit.SensorFlags, (VUFlagArray{1, 2, 0x23, 0x0F}));
    EXPECT_EQ(unit.DatalogInterval, 60);
    // 1300h decodes to 300 hundredths, that is, version 3.00.
    EXPECT_EQ(VU_DecodeFirmwareVersion(unit.FirmwareWord), 300);
    EXPECT_EQ(unit.SecurityBeepInterval, 90);
    // Bytes 0, 5 and 7 of the clock are carried as they came.
    EXPECT_EQ(unit.Clock, (std::array<quint8, 8>{0xAA, 7, 14, 31, 12, 0xBB, 5, 0xCC}));
    EXPECT_EQ(unit.SerialNumber, 54321u);
    EXPECT_EQ(unit.Byte68, 0x5A);
}

TEST(VexaUltraUnit, SerialNumbersAboveFiveDigitsReadAsZero) {
    const struct {
        quint32 held;
        quint32 read;
    } cases[] = {{123456, 0}, {100000, 0}, {99999, 99999}, {0xFFFFFFFF, 0}, {0, 0}};
    for (const auto& c : cases) {
        QByteArray image = UnitImage(false, 2);
        PutWord(image, 60, c.held, 4);
        EXPECT_EQ(VU_DecodeUnitData(image, false).SerialNumber, c.read) << c.held;
    }
}

TEST(VexaUltraUnit, ShortImageLeavesTheLongFieldsEmpty) {
    // A long image read as a short one: nothing past the clock is taken.
    const VUUnitData unit = VU_DecodeUnitData(UnitImage(false, 3), true);
    EXPECT_EQ(unit.Word56, 0);
    EXPECT_EQ(unit.SerialNumber, 0u);
    EXPECT_EQ(unit.Byte68, 0);
    // The short encode returns exactly the first VUUnitSizeOldFirmware bytes of the long image, so
    // everything up to the clock is carried unchanged.
    EXPECT_EQ(VU_EncodeUnitPayload(unit, true), UnitImage(false, 3).left(VUUnitSizeOldFirmware));
}

TEST(VexaUltraUnit, EncodeGivesBackWhatWasDecoded) {
    for (bool old : {true, false})
        for (unsigned seed = 10; seed < 30; ++seed) {
            const QByteArray image = UnitImage(old, seed);
            // Checks both image sizes over seeds 10 to 29.
            EXPECT_EQ(VU_EncodeUnitPayload(VU_DecodeUnitData(image, old), old), image) << old << seed;
        }
}

TEST(VexaUltraUnit, TruncatedImageReadsMissingBytesAsZero) {
    const QByteArray image = UnitImage(false, 4);
    const VUUnitData unit = VU_DecodeUnitData(image.left(50), false);
    // The clock starts at 48, so clock byte 1 is image byte 49, the last one present. Clock byte 2
    // would be byte 50, which is missing and reads as 0.
    EXPECT_EQ(unit.Clock[1], quint8(image[49]));
    EXPECT_EQ(unit.Clock[2], 0);
    EXPECT_EQ(unit.SerialNumber, 0u);
    // Encoding still gives a whole image.
    EXPECT_EQ(VU_EncodeUnitPayload(unit, false).size(), VUUnitSize);
}

TEST(VexaUltraUnit, FrameLettersSizeAndEndByte) {
    const struct {
        bool old;
        quint8 flagByte3;
        const char* letters;
        int size;
        char end;
    } cases[] = {
        {true, 0x00, "DC", 56, 0x03},   // no sensor installed: no sensor frame follows
        {true, 0x01, "DC", 56, 0x17},   // O2 installed
        {true, 0x08, "DC", 56, 0x17},   // TOX2 installed
        {true, 0xF0, "DC", 56, 0x03},   // mode and decimal bits are not sensors
        {false, 0x0F, "DU", 70, 0x03},  // long frames always end the transmission
    };
    // Short frames are lettered DC and hold 56 bytes. They end with 17h when any of the low four
    // bits of flag byte 3 is set, and with 03h otherwise.
    for (const auto& c : cases) {
        VUUnitData unit = VU_DecodeUnitData(UnitImage(c.old, 5), c.old);
        unit.SensorFlags[3] = c.flagByte3;
        const QByteArray payload = FramePayload(VU_EncodeUnitData(unit, c.old), c.letters, c.size, c.end);
        EXPECT_EQ(payload, VU_EncodeUnitPayload(unit, c.old));
    }
    VUUnitData unit = VU_DecodeUnitData(UnitImage(false, 6), false);
    // 70 payload bytes plus the 7 framing bytes make 77.
    EXPECT_EQ(VU_EncodeUnitData(unit, false).size(), 77);
    EXPECT_EQ(VU_EncodeUnitPayload(unit, false)[69], '\0');
    // Even an empty record is framed with DC and length 0038h, which is 56.
    EXPECT_EQ(VU_EncodeUnitData(VUUnitData{}, true).left(4), QByteArray("DC\x00\x38", 4));
}

TEST(VexaUltraUnit, BlockSizesFollowTheFirmware) {
    // Old firmware has a 56-byte unit block and a 226-byte sensor block; newer firmware has 70 and
    // 254.
    EXPECT_EQ(VU_BlockSizesOf(true).Unit, 56);
    EXPECT_EQ(VU_BlockSizesOf(true).Sensor, 226);
    EXPECT_EQ(VU_BlockSizesOf(false).Unit, 70);
    EXPECT_EQ(VU_BlockSizesOf(false).Sensor, 254);
}

// ---- Sensor ----------------------------------------------------------------

QByteArray SensorImage(bool old, unsigned seed) {
    QByteArray image = RandomImage(old ? VUSensorSizeOldFirmware : VUSensorSize, seed);
    // The encoder rewrites the texts at 5, 11 and 21 when they start with 255, and rewrites the
    // words at 30 and 32 when they are above 65500. These values keep the random image clear of
    // both rules so it survives the round trip.
    image[5] = 'S';  // serial, text 11 and text 21 written
    image[11] = 'T';
    image[21] = 'U';
    PutWord(image, 30, 100);
    PutWord(image, 32, 200);
    return image;
}

TEST(VexaUltraSensor, DecodesNamedFieldsAndCalibrationHistory) {
    QByteArray image = SensorImage(false, 7);
    image.replace(0, 5, "H2S  ");
    PutWord(image, 44, 100);   // ceiling alarm
    PutWord(image, 54, 1);     // one decimal place
    // CalHistory is indexed from 1. Entry n sits at 144 + 8 × (n − 1), with its zero stamp first
    // and its span stamp 4 bytes later. So 144 + 16 is entry 3's zero stamp and 148 + 56 is entry
    // 8's span stamp.
    PutWord(image, 144 + 8 * 2, 0x11223344, 4);  // zero calibration of entry 3
    PutWord(image, 148 + 8 * 7, 0x55667788, 4);  // span calibration of entry 8
    PutWord(image, 216, 35);   // plus-gas ceiling
    PutWord(image, 222, 250);  // auto-calibration level
    // The single bytes at 242 and 253 are decoded as one-character strings.
    image[242] = 'Q';
    image[253] = 'Z';
    const VUSensorData sensor = VU_DecodeSensorData(image, false);
    EXPECT_EQ(sensor.SensorName, "H2S  ");
    EXPECT_EQ(sensor.CeilingAlarm, 100);
    EXPECT_EQ(sensor.SensorOptions, 1);
    EXPECT_EQ(sensor.CalHistory[3].Zero, (PackedTimestamp{0x11, 0x22, 0x33, 0x44}));
    EXPECT_EQ(sensor.CalHistory[8].Span, (PackedTimestamp{0x55, 0x66, 0x77, 0x88}));
    EXPECT_EQ(sensor.PlusDefaultCeiling, 35);
    EXPECT_EQ(sensor.AutoCalGasLevel, 250);
    EXPECT_EQ(sensor.Char242, "Q");
    EXPECT_EQ(sensor.Char253, "Z");
}

TEST(VexaUltraSensor, EncodeGivesBackWhatWasDecoded) {
    for (bool old : {true, false})
        for (unsigned seed = 30; seed < 50; ++seed) {
            const QByteArray image = SensorImage(old, seed);
            // Checks both sensor sizes over seeds 30 to 49.
            EXPECT_EQ(VU_EncodeSensorPayload(VU_DecodeSensorData(image, old), old), image) << old << seed;
        }
}

TEST(VexaUltraSensor, ErasedTextsAndOutOfRangeWordsAreSetBeforeUpload) {
    QByteArray image = SensorImage(false, 8);
    image[5] = char(255);
    image[11] = char(255);
    image[21] = char(255);
    PutWord(image, 30, 65501);
    PutWord(image, 32, 65535);
    VUSensorData sensor = VU_DecodeSensorData(image, false);
    // Each text starting with 255 is replaced by blanks ending in a 1, filling its field width: 6
    // bytes at 5, 10 at 11 and 9 at 21. The words at 30 and 32 are zeroed because they are above
    // 65500.
    const QByteArray payload = FramePayload(VU_EncodeSensorData(sensor, 2, false), "N1", 254, 0x03);
    EXPECT_EQ(payload.mid(5, 6), "     1");
    EXPECT_EQ(payload.mid(11, 10), "         1");
    EXPECT_EQ(payload.mid(21, 9), "        1");
    EXPECT_EQ(payload.mid(30, 4), QByteArray(4, '\0'));
    // The record holds what the instrument now holds.
    EXPECT_EQ(sensor.SensorSerial, "     1");
    EXPECT_EQ(sensor.ExpiryMonthYear, 0);
    EXPECT_EQ(payload, VU_EncodeSensorPayload(sensor, false));

    // At the limit nothing changes.
    PutWord(image, 32, 65500);
    // The image is decoded again so that the record starts from the image's values, not from the
    // already rewritten record.
    sensor = VU_DecodeSensorData(image, false);
    VU_EncodeSensorData(sensor, 0, false);
    EXPECT_EQ(sensor.ExpiryMonthYear, 65500);
}

TEST(VexaUltraSensor, FrameLettersFollowIndexAndFirmware) {
    const struct {
        int index;
        bool old;
        const char* letters;
        int size;
        char end;
    } cases[] = {{0, false, "NO", 254, 0x03}, {1, false, "NL", 254, 0x03}, {2, false, "N1", 254, 0x03},
                 {3, false, "N2", 254, 0x03}, {2, true, "DC", 226, 0x17}};
    // Sensor indexes 0 to 3 select the letters NO, NL, N1 and N2 in 254-byte frames ending with
    // 03h. Old firmware always uses DC in a 226-byte frame ending with 17h, whatever the index.
    for (const auto& c : cases) {
        VUSensorData sensor = VU_DecodeSensorData(SensorImage(c.old, 9), c.old);
        FramePayload(VU_EncodeSensorData(sensor, c.index, c.old), c.letters, c.size, c.end);
    }
}

TEST(VexaUltraSensor, ServiceDueFieldsFromTheStamp) {
    // A stamp packs seconds, minutes, hours, day, month and year; build them
    // with the packer so the test speaks in fields.
    auto stamp = [](int seconds, int day, int month, int year) {
        UnpackedTimestamp parts{};
        parts[StampField::Seconds] = quint8(seconds);
        parts[StampField::Day] = quint8(day);
        parts[StampField::Month] = quint8(month);
        parts[StampField::Year] = quint8(year);
        // If the parts cannot be packed, PackTimestamp gives no value, and the empty stamp is used
        // instead.
        return PackTimestamp(parts).value_or(PackedTimestamp{});
    };
    const struct {
        PackedTimestamp stamp;
        int enabled, day, month, year;
    } cases[] = {
        {stamp(1, 15, 6, 95), 1, 15, 6, 95},
        {stamp(0, 15, 6, 95), 0, 15, 6, 95},
        {stamp(5, 15, 6, 95), 0, 15, 6, 95},  // not a switch value: off
        {stamp(1, 20, 1, 95), 1, 20, 1, 95},
    };
    for (const auto& c : cases) {
        // The seconds field acts as the on/off switch: 1 is on, and 0 or any other value is off.
        // Day, month and year come through unchanged.
        const VUServiceDue due = VU_ServiceDueFields(c.stamp);
        EXPECT_EQ(due.Enabled, c.enabled);
        EXPECT_EQ(due.Day, c.day);
        EXPECT_EQ(due.Month, c.month);
        EXPECT_EQ(due.Year, c.year);
    }
    // An empty stamp unpacks as invalid (month 13): the month shown is 1.
    EXPECT_EQ(VU_ServiceDueFields(PackedTimestamp{}).Month, 1);
}

// ---- Name lists --------------------------------------------------------------

TEST(VexaUltraLists, DecodeAndEncodeTheFixedNames) {
    // The image holds 16 location names of 15 bytes from offset 0 (240 bytes), then 11 user names
    // of 15 bytes from offset 240 (165 bytes). So location 16 is at 225 and user 11 at 390.
    QByteArray image(VUListsSize, ' ');
    image.replace(0, 15, "NORTH GATE     ");
    image.replace(225, 15, "LOCATION 16    ");
    image.replace(240, 15, "FIRST USER     ");
    image.replace(390, 15, "USER ELEVEN    ");
    VUNameLists lists = VU_DecodeUserLocationLists(image);
    EXPECT_EQ(lists.Locations[0], "NORTH GATE     ");
    EXPECT_EQ(lists.Locations[15], "LOCATION 16    ");
    EXPECT_EQ(lists.Users[0], "FIRST USER     ");
    EXPECT_EQ(lists.Users[10], "USER ELEVEN    ");

    // The location frame ends with 17h and the user frame with 03h. Each payload is exactly its
    // slice of the image.
    EXPECT_EQ(FramePayload(VU_EncodeLocationList(lists), "DL", 240, 0x17), image.left(240));
    EXPECT_EQ(FramePayload(VU_EncodeUserList(lists), "DL", 165, 0x03), image.mid(240));

    lists.Locations[1] = "A NAME OF TWENTY CHR";
    lists.Locations[2] = "";
    lists.Locations[3] = "SHORT";
    // Names are cut to 15 bytes or padded with spaces to 15 bytes, so an empty name becomes 15
    // spaces.
    const QByteArray payload = VU_EncodeLocationList(lists).mid(6, 240);
    EXPECT_EQ(payload.mid(15, 15), "A NAME OF TWENT");
    EXPECT_EQ(payload.mid(30, 15), QByteArray(15, ' '));
    EXPECT_EQ(payload.mid(45, 15), "SHORT          ");
}

// ---- Session header and record ------------------------------------------------

TEST(VexaUltraHeader, DecodesTheFieldsOfAnImage) {
    QByteArray image = HeaderImage(11);
    PutWord(image, 0, 7);
    PutWord(image, 2, 4321);
    PutWord(image, 4, 30);
    image.replace(8, 15, "TANK FARM      ");
    // Stamps are carried as their four raw bytes, in order.
    PutWord(image, 42, 0x0A0B0C0D, 4);
    PutWord(image, 46, 0x01000080, 4);
    image.replace(74, 4, "O2  ");
    image.replace(82, 5, "CO   ");
    PutWord(image, 92, 0xFC19);   // O2 low -999
    PutWord(image, 98, 52);       // TOX1 peak
    PutWord(image, 106, 0x7FFF);  // TOX1 TWA: 7FFFh reads as 0
    PutWord(image, 110, 0xFFF6);  // low temperature -10
    PutWord(image, 114, 195);     // O2 low alarm
    PutWord(image, 156, 0x99887766, 4);  // TOX2 zero calibration

    const VUSessionHeader h = VU_DecodeSessionHeader(image);
    EXPECT_EQ(h.SessionNumber, 7);
    EXPECT_EQ(h.SerialNumber, 4321);
    EXPECT_EQ(h.DatalogInterval, 30);
    EXPECT_EQ(h.Location, "TANK FARM      ");
    EXPECT_EQ(h.StartStamp, (PackedTimestamp{0x0A, 0x0B, 0x0C, 0x0D}));
    EXPECT_EQ(h.EndStamp, (PackedTimestamp{0x01, 0x00, 0x00, 0x80}));
    EXPECT_EQ(h.O2Name, "O2  ");
    EXPECT_EQ(h.TOX1Name, "CO   ");
    EXPECT_EQ(h.O2Low, -999);
    EXPECT_EQ(h.TOX1Peak, 52);
    EXPECT_EQ(h.TOX1TWA, 0);
    EXPECT_EQ(h.LowTemperature, -10);
    EXPECT_EQ(h.O2LowAlarm, 195);
    EXPECT_EQ(h.TOX2ZeroCal, (PackedTimestamp{0x99, 0x88, 0x77, 0x66}));
    // The comment is not taken from the random image; it comes back as 80 spaces.
    EXPECT_EQ(h.Comment, QByteArray(80, ' '));
}

TEST(VexaUltraHeader, EncodeGivesBackWhatWasDecoded) {
    for (unsigned seed = 50; seed < 80; ++seed) {
        // HeaderImage keeps 7FFFh out of the eleven signed words from 92. Otherwise they would
        // decode as 0 and re-encode differently.
        const QByteArray image = HeaderImage(seed);
        EXPECT_EQ(VU_EncodeSessionHeader(VU_DecodeSessionHeader(image)), image) << seed;
    }
}

TEST(VexaUltraRecord, DecodesWordsAndTemperatureBattery) {
    const struct {
        quint32 word0;
        quint32 word14;
        int session;
        bool start;
        int temperature;
        int batteryTenths;
    } cases[] = {
        {0xE000 | 12, 0x2A48, 12, true, 72, 42},
        {12, 0x80F6, 12, false, -10, 0},
        {0xDDDD, 0x0000, 0x1DDD, false, 0, 0},
        {45, 0xFFFF, 45, false, -1, 127},
    };
    for (const auto& c : cases) {
        QByteArray image = RecordImage(12);
        PutWord(image, 0, c.word0);
        PutWord(image, 28, c.word14);
        PutWord(image, 12, 0xFC18);  // TOX1 average -1000
        const VUDataloggerRecord r = VU_DecodeDataloggerRecord(image);
        // The low 13 bits of word 0 give the session number, so DDDDh gives 1DDDh. The top three
        // bits give the record kind, and E000h marks a start record.
        EXPECT_EQ(r.RecordWord & VUSessionNumberMask, c.session);
        EXPECT_EQ((r.RecordWord & 0xE000) == VUStartRecordKind, c.start);
        // Word 14 at offset 28 holds the temperature as its low byte read signed, and the battery
        // tenths as the low 7 bits of its high byte. For example, 2A48h gives 72 and 42, 80F6h
        // gives −10 and 0, and FFFFh gives −1 and 127.
        EXPECT_EQ(VU_RecordTemperatureF(r), c.temperature) << std::hex << c.word14;
        EXPECT_EQ(VU_RecordBatteryTenths(r), c.batteryTenths) << std::hex << c.word14;
        EXPECT_EQ(r.Readings[VUDataloggerRecord::TOX1Average], -1000);
        EXPECT_EQ(VU_EncodeDataloggerRecord(r), image);
    }
}

TEST(VexaUltraRecord, EncodeGivesBackWhatWasDecoded) {
    for (unsigned seed = 80; seed < 120; ++seed) {
        // RecordImage keeps 7FFFh out of the thirteen signed words from offset 2, so every seed
        // round-trips exactly.
        const QByteArray image = RecordImage(seed);
        EXPECT_EQ(VU_EncodeDataloggerRecord(VU_DecodeDataloggerRecord(image)), image) << seed;
    }
}

// ---- Firmware and flags ----------------------------------------------------------

TEST(VexaUltraFirmware, DecodesHexDigitsAsHundredths) {
    const struct {
        quint32 word;
        int hundredths;
    } cases[] = {{0x1182, 182}, {0x1300, 300}, {0x1299, 299}, {0x0300, 0}, {0x10A5, 0},
                 {0x0000, 0},   {0x0005, 0},   {0x1129, 129}, {0x2A00, 0}};
    // A word yields hundredths only when its top nibble is 1 and the three lower digits are all 0
    // to 9. 1182h gives 182, while 0300h, 10A5h and 2A00h all give 0.
    for (const auto& c : cases) EXPECT_EQ(VU_DecodeFirmwareVersion(c.word), c.hundredths) << std::hex << c.word;
    // Exact thresholds: 2.99 is below 3.00, 3.00 is not.
    EXPECT_LT(VU_DecodeFirmwareVersion(0x1299), 300);
    EXPECT_GE(VU_DecodeFirmwareVersion(0x1300), 300);
}

TEST(VexaUltraFlags, EachTestReadsItsOwnBit) {
    using Test = bool (*)(const VUFlagArray&);
    const struct {
        const char* name;
        Test test;
        int byte;
        quint8 bits;
    } cases[] = {
        {"latch", VU_IsAlarmLatchEnabled, 2, 0x01},  {"OK latch", VU_IsOKModeAlarmLatchEnabled, 2, 0x02},
        {"CH4", VU_IsCH4Enabled, 2, 0x20},           {"O2", VU_IsO2Installed, 3, 0x01},
        {"LEL", VU_IsLELInstalled, 3, 0x02},         {"TOX1", VU_IsTOX1Installed, 3, 0x04},
        {"TOX2", VU_IsTOX2Installed, 3, 0x08},       {"OK", VU_IsOKMode, 3, 0x10},
        {"Basic", VU_IsBasicMode, 3, 0x20},          {"TOX1 decimal", VU_IsTOX1DecimalPoint, 3, 0x40},
        {"TOX2 decimal", VU_IsTOX2DecimalPoint, 3, 0x80},
    };
    for (const auto& c : cases) {
        VUFlagArray only{};
        // A byte holding only the tested bits must read true. A byte with every other bit set must
        // read false, and so must an all-zero array.
        only[c.byte] = c.bits;
        EXPECT_TRUE(c.test(only)) << c.name;
        VUFlagArray allButThese = {0xFF, 0xFF, 0xFF, 0xFF};
        allButThese[c.byte] = static_cast<quint8>(~c.bits);
        // With OK's bit cleared the mode bits read Basic, and the other way round.
        EXPECT_FALSE(c.test(allButThese)) << c.name;
        EXPECT_FALSE(c.test({})) << c.name;
    }
    // Mode bits 11b are Technician: neither OK nor Basic.
    EXPECT_FALSE(VU_IsOKMode({0, 0, 0, 0x30}));
    EXPECT_FALSE(VU_IsBasicMode({0, 0, 0, 0x30}));
    // Bytes 0 and 1 carry nothing tested.
    const VUFlagArray low{0xFF, 0xFF, 0, 0};
    for (const auto& c : cases) EXPECT_FALSE(c.test(low)) << c.name;
}

// ---- Session points ------------------------------------------------------------

VUDataloggerRecord Record(qint32 word0, qint32 tox1Average = 0, qint32 tox2Average = 0) {
    VUDataloggerRecord r;
    r.RecordWord = word0;
    r.Readings[VUDataloggerRecord::TOX1Average] = tox1Average;
    r.Readings[VUDataloggerRecord::TOX2Average] = tox2Average;
    return r;
}

TEST(VexaUltraPoints, CountsInterleavedRecordsAndHandsBackTheFlags) {
    // A ring of 3600 records, each marked unused with VUUnusedWord.
    std::vector<VUDataloggerRecord> records(3600, Record(VUUnusedWord));
    // Session 5 starts near the end of the ring, wraps and interleaves with 6.
    records[3598] = Record(0xE000 | 5, 31, -999);
    records[3599] = Record(5);
    records[0] = Record(0xE000 | 6, 77, 88);
    records[1] = Record(5);
    records[2] = Record(6);
    records[3] = Record(5);
    records[4] = Record(0x2000 | 5);  // another record kind of session 5
    VUSessionHeader header;
    header.SessionNumber = 5;
    header.DatalogInterval = 60;
    header.SensorFlags = {1, 2, 3, 0x0F};

    // Every record with session number 5 is counted, whatever its kind and wherever it sits in the
    // ring: indexes 3598, 3599, 1, 3 and 4. The duration is 5 × 60 = 300, and the averages come
    // from the start record at 3598.
    const VUSessionPoints points = VU_CountSessionPoints(header, records);
    EXPECT_EQ(points.Count, 5);
    EXPECT_EQ(points.Duration, 300);
    EXPECT_EQ(points.TOX1Average, 31);
    EXPECT_EQ(points.TOX2Average, -999);
    EXPECT_EQ(points.SensorFlags, header.SensorFlags);

    header.SessionNumber = 6;
    const VUSessionPoints six = VU_CountSessionPoints(header, records);
    // Session 6 matches only records 0 and 2, and takes its averages from its start record at 0.
    EXPECT_EQ(six.Count, 2);
    EXPECT_EQ(six.TOX1Average, 77);
    EXPECT_EQ(six.TOX2Average, 88);
}

TEST(VexaUltraPoints, SessionWithoutRecordsCountsNothing) {
    const std::vector<VUDataloggerRecord> records(3600, Record(VUUnusedWord));
    VUSessionHeader header;
    header.SessionNumber = 9;
    header.DatalogInterval = 30;
    // With no matching records, the count, duration and averages all stay 0.
    const VUSessionPoints points = VU_CountSessionPoints(header, records);
    EXPECT_EQ(points.Count, 0);
    EXPECT_EQ(points.Duration, 0);
    EXPECT_EQ(points.TOX1Average, 0);
}

}  // namespace
}  // namespace fenlor
