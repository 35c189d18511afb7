// The ".vlt" and ".hx3" data files: byte layout against files written by hand,
// the older Halvex 3 format, and damaged files.
#include <gtest/gtest.h>

#include "families/vexalite_halvex/VexaLite_HVX3_Files.h"
#include "platform/AnsiText.h"
#include "support/Responders.h"

using namespace fenlor;

namespace {

QString Padded(const QString& text, int length) { return text.leftJustified(length, ' '); }

// One Vexa Lite session of two records, as the hand-written file below holds it.
HVX3VLDatalogger VexaLiteSample() {
    // Each value here appears in kVexaLiteFile. There the location and user texts are padded with
    // blanks to 15 characters and the comment to 80, so a change here needs the same change in the
    // byte string.
    HVX3VLSessionHeader h;
    h.PointCount = 2;
    h.UnitID = 12345;
    h.DataloggerInterval = 60;
    h.LocationText = "LOCATION A";
    h.UserIDText = "USER B";
    h.SensorOptions = {0, 0, 0, 15};
    h.StartStamp = {1, 2, 3, 4};
    h.StopStamp = {5, 6, 7, 8};
    h.O2SerialNumber = "123456";
    h.LELSerialNumber = "234567";
    h.TOX1SerialNumber = "345678";
    h.TOX2SerialNumber = "345678";
    h.O2GasName = "O2";
    h.LELGasName = "LEL";
    h.TOX1GasName = "CO";
    h.TOX2GasName = "H2S";
    h.O2Low = 195, h.O2Peak = 209, h.O2Average = 208, h.LELMin = 0, h.LELPeak = 12, h.LELAverage = 3;
    h.TOX1Min = 0, h.TOX2Min = 0, h.TOX1Peak = 35, h.TOX2Peak = 4, h.TOX1STEL = 10, h.TOX2STEL = 1;
    h.TOX1TWA = 5, h.TOX2TWA = 0, h.TOX1Average = 2, h.TOX2Average = 0, h.LowTemperature = 68;
    h.PeakTemperature = 75, h.O2LowAlarm = 195, h.O2HighAlarm = 235, h.LELCeilingAlarm = 100;
    h.TOX1CeilingAlarm = 350, h.TOX1STELAlarm = 1000, h.TOX1TWAAlarm = 250, h.TOX2CeilingAlarm = 100;
    // A TOX2TWAAlarm of -999 shows that a negative item is written with its sign, as ",-999," at
    // the end of the alarm items.
    h.TOX2STELAlarm = 150, h.TOX2TWAAlarm = -999;
    h.LELSpanCalStamp = {11, 12, 13, 14};
    h.TOX1SpanCalStamp = {21, 22, 23, 24};
    h.TOX2SpanCalStamp = {31, 32, 33, 34};
    h.O2ZeroCalStamp = {41, 42, 43, 44};
    h.LELZeroCalStamp = {51, 52, 53, 54};
    h.TOX1ZeroCalStamp = {61, 62, 63, 64};
    h.TOX2ZeroCalStamp = {71, 72, 73, 74};
    h.FirmwareText = "2.05";
    h.AlarmFlags = {0, 0, 0, 3};
    h.SessionAlarmByte = 1;
    // RecordCount must equal the two records returned below, since the file's record-count line
    // after the header holds it.
    h.RecordCount = 2;
    h.Comment = "Tank 4 entry";

    HVX3VLDataloggerRecord r1;
    r1.SessionNumber = 1;
    r1.TempBatteryWord = 10052;
    r1.AlarmFlagsText = "00000000";
    r1.O2Min = 208, r1.O2Max = 209, r1.O2Average = 209;
    r1.TOX1Peak = 3, r1.TOX1Average = 1;
    // r2 starts as a copy of r1, so the two record lines of kVexaLiteFile differ only in the alarm
    // flags, the flag text and the TOX1 and TOX2 peaks.
    HVX3VLDataloggerRecord r2 = r1;
    r2.AlarmFlags = {0, 0, 0, 3};
    r2.AlarmFlagsText = "00000003";
    r2.TOX1Peak = 35, r2.TOX2Peak = -999;
    // Sessions and records are held in separate lists, and a record belongs to a session through
    // SessionNumber, which is 1 for both records here.
    return {{h}, {r1, r2}};
}

// Written from the file layout item by item, not by the writer under test.
const QByteArray kVexaLiteFile =
    "1\r\n"
    "0,0,2,12345,60,0,\"LOCATION A     \",\"USER B         \",0,0,0,15,1,2,3,4,5,6,7,8,"
    "\"123456\",\"234567\",\"345678\",\"345678\",\"O2\",\"LEL\",\"CO\",\"H2S\","
    "195,209,208,0,12,3,0,0,35,4,10,1,5,0,2,0,68,75,195,235,100,350,1000,250,100,150,-999,"
    "11,12,13,14,21,22,23,24,31,32,33,34,41,42,43,44,51,52,53,54,61,62,63,64,71,72,73,74,"
    "\"2.05\",0,0,0,3,1\r\n"
    "2\r\n"
    "\"Tank 4 entry                                                                    \"\r\n"
    "1\r\n"
    "0,10052,0,0,0,0,\"00000000\",0,208,209,209,0,0,3,0,1,0,0,0,0,0,0,0\r\n"
    "1\r\n"
    "0,10052,0,0,0,3,\"00000003\",0,208,209,209,0,0,35,0,1,0,0,-999,0,0,0,0\r\n";

// The Vexa Lite file with another PointCount item.
QByteArray VexaLiteFileOfPoints(const QByteArray& points) {
    // Swaps the PointCount item, the third item of the header line. The zeros before it and the
    // UnitID after it are kept as the anchor, so only that item changes. The damaged cases and the
    // store-bound test pass it everything from -1 to a 20-digit number.
    return QByteArray(kVexaLiteFile).replace("0,0,2,12345", "0,0," + points + ",12345");
}

// Builds the Halvex 3 session from the Vexa Lite one, shrinks it to one record and fills the TOX3,
// CO2 and HC members the Vexa Lite lacks. HalvexFile(true) is the byte string it must encode to.
HVX3VLDatalogger HalvexSample() {
    HVX3VLDatalogger data = VexaLiteSample();
    HVX3VLSessionHeader& h = data.Sessions[0];
    h.PointCount = 1;
    h.RecordCount = 1;
    h.TOX3SerialNumber = "456789";
    // The empty CO2 serial is written as six quoted blanks in kHalvexHeaderStart, while the empty
    // CO2 gas name is written as an empty quoted item.
    h.CO2SerialNumber = "";
    h.TOX3GasName = "NO2";
    h.CO2GasName = "";
    h.HCMin = 1, h.HCPeak = 2, h.HCPeakSTEL = 3, h.HCTWA = 4, h.HCAverage = 5;
    h.TOX3Min = 6, h.CO2Min = 7, h.TOX3Peak = 8, h.CO2Peak = 9, h.TOX3STEL = 10, h.CO2STEL = 11;
    h.TOX3TWA = 12, h.CO2TWA = 13, h.TOX3Average = 14, h.CO2Average = 15;
    h.HCCeilingAlarm = 50;
    h.TOX3CeilingAlarm = 16, h.TOX3STELAlarm = 17, h.TOX3TWAAlarm = 18;
    h.CO2CeilingAlarm = 19, h.CO2STELAlarm = 20, h.CO2TWAAlarm = 21;
    h.HCSpanCalStamp = {81, 82, 83, 84};
    h.TOX3SpanCalStamp = {91, 92, 93, 94};
    h.CO2SpanCalStamp = {1, 1, 1, 1};
    h.HCZeroCalStamp = {2, 2, 2, 2};
    h.TOX3ZeroCalStamp = {3, 3, 3, 3};
    h.CO2ZeroCalStamp = {4, 4, 4, 4};
    h.FirmwareText = "3.10";
    h.StructureVersion = 2;  // as a download of this firmware gives it
    h.AlarmFlags2 = {0, 0, 0, 1};
    h.HCCalGasIndex = 12;
    h.HCCalGasRatio = 500;
    // Copies the first Vexa Lite record so its O2 and TOX1 values stay, then adds the second flag
    // set and the HC, TOX3 and CO2 readings.
    HVX3VLDataloggerRecord r = data.Records[0];
    r.AlarmFlags2 = {0, 0, 0, 1};
    r.AlarmFlags2Text = "00000001";
    r.HCPeak = 40, r.HCMin = 41, r.HCAverage = 42, r.HCSTEL = 43, r.HCTWA = 44;
    r.TOX3Peak = 50, r.TOX3Min = 51, r.TOX3Average = 52, r.TOX3STEL = 53, r.TOX3TWA = 54;
    r.CO2Peak = 60, r.CO2Min = 61, r.CO2Average = 62, r.CO2STEL = 63, r.CO2TWA = 64;
    // Keeps only this one record, to match the PointCount and RecordCount of 1 set above.
    data.Records = {r};
    return data;
}

// These pieces of the expected Halvex file are the same in both formats. HalvexFile splices the HC
// items between them only for format 2, so each piece ends exactly where an HC item would go.
const QByteArray kHalvexHeaderStart =
    "0,0,1,12345,60,0,\"LOCATION A     \",\"USER B         \",0,0,0,15,1,2,3,4,5,6,7,8,"
    "\"123456\",\"234567\",\"345678\",\"345678\",\"456789\",\"      \",\"O2\",\"LEL\",\"CO\",\"H2S\",\"NO2\",\"\","
    "195,209,208,0,12,3,";
// The five HC session statistics, HCMin to HCAverage, are 1 to 5 in the sample.
const QByteArray kHalvexHC = "1,2,3,4,5,";
const QByteArray kHalvexMiddle =
    "0,0,6,7,35,4,8,9,10,1,10,11,5,0,12,13,2,0,14,15,68,75,195,235,100,";
// The TOX1 and TOX2 alarms come first, then the TOX3 and CO2 ceiling, STEL and TWA alarms 16 to
// 21. Format 2 writes the HC ceiling alarm 50 just before them.
const QByteArray kHalvexTOXAlarms = "350,1000,250,100,150,-999,16,17,18,19,20,21,";
// The record's session-number line, then its main line up to the place where the format 2 HC
// readings go.
const QByteArray kHalvexRecordStart = "1\r\n0,10052,0,0,0,0,0,0,0,1,\"00000000\",\"00000001\",0,208,209,209,0,0,";
// A Halvex record spans three lines: after the main line come the TOX3 readings 50 to 54 and the
// CO2 readings 60 to 64, each set on its own line.
const QByteArray kHalvexRecordEnd = "3,0,1,0,0,0,0,0,0,0\r\n50,51,52,53,54\r\n60,61,62,63,64\r\n";

// Format 2 differs from format 1 in seven places. These are the leading format number, the five HC
// statistics, the HC ceiling alarm, the HC span stamp, the HC zero stamp, the two lines of cal gas
// index 12 and ratio 500, and the record's five HC readings. Every other byte is shared.
QByteArray HalvexFile(bool format2) {
    const QByteArray hc = format2 ? kHalvexHC : QByteArray();
    // The Halvex file opens with its format number and then the session count of 1, while the Vexa
    // Lite file starts straight with the session count.
    QByteArray file = format2 ? "2\r\n1\r\n" : "1\r\n1\r\n";
    file += kHalvexHeaderStart + hc + kHalvexMiddle + (format2 ? "50," : "") + kHalvexTOXAlarms;
    file += "11,12,13,14," + QByteArray(format2 ? "81,82,83,84," : "") + "21,22,23,24,31,32,33,34,91,92,93,94,";
    file += "1,1,1,1,41,42,43,44,51,52,53,54," + QByteArray(format2 ? "2,2,2,2," : "");
    // After the firmware text come AlarmFlags 0,0,0,3, AlarmFlags2 0,0,0,1 and the session alarm
    // byte 1.
    file += "61,62,63,64,71,72,73,74,3,3,3,3,4,4,4,4,\"3.10\",0,0,0,3,0,0,0,1,1\r\n";
    // In format 2 the cal gas index and ratio lines come before the record-count line of 1.
    file += format2 ? "12\r\n500\r\n1\r\n" : "1\r\n";
    file += "\"" + Padded("Tank 4 entry", 80).toLatin1() + "\"\r\n";
    file += kHalvexRecordStart + (format2 ? "40,41,42,43,44," : "") + kHalvexRecordEnd;
    return file;
}

// The gas names come back as display names in their fixed fields.
void ExpectSameData(const HVX3VLDatalogger& read, const HVX3VLDatalogger& written) {
    // The size assertions stop the test before either loop could index past the shorter list.
    ASSERT_EQ(read.Sessions.size(), written.Sessions.size());
    ASSERT_EQ(read.Records.size(), written.Records.size());
    // Streaming the index names which session or record differs when a comparison fails.
    for (std::size_t i = 0; i < read.Sessions.size(); ++i) EXPECT_EQ(read.Sessions[i], written.Sessions[i]) << i;
    for (std::size_t i = 0; i < read.Records.size(); ++i) EXPECT_EQ(read.Records[i], written.Records[i]) << i;
}

class DataFileTest : public ::testing::Test {
protected:
    // Every test here starts from the English tables. The parameterized damaged-file test has no
    // such fixture, so it loads them itself.
    void SetUp() override { test::LoadEnglishTables(); }
};

}  // namespace

// Checks both directions against the hand-written bytes. The writer must produce kVexaLiteFile
// exactly, and the reader must turn those bytes back into the sample with outcome Read.
TEST_F(DataFileTest, VexaLiteFileMatchesTheLayoutAndReadsBack) {
    const HVX3VLDatalogger data = VexaLiteSample();
    EXPECT_EQ(HVX3_VL_EncodeDataFile(VexaLiteModel, data), kVexaLiteFile);
    const HVX3VLDataFileContent read = HVX3_VL_DecodeDataFile(VexaLiteModel, kVexaLiteFile);
    ASSERT_EQ(read.outcome, HVX3VLDataFileContent::Read);
    ExpectSameData(read.data, data);
}

TEST_F(DataFileTest, HalvexFileOfFormat2MatchesTheLayoutAndReadsBack) {
    const HVX3VLDatalogger data = HalvexSample();
    EXPECT_EQ(HVX3_VL_EncodeDataFile(Halvex3Model, data), HalvexFile(true));
    const HVX3VLDataFileContent read = HVX3_VL_DecodeDataFile(Halvex3Model, HalvexFile(true));
    ASSERT_EQ(read.outcome, HVX3VLDataFileContent::Read);
    // The format number on the file's first line is reported back, 2 here.
    EXPECT_EQ(read.formatNumber, 2);
    ExpectSameData(read.data, data);
}

TEST_F(DataFileTest, HalvexFileOfFormat1HasNoHCItems) {
    // Format 1 is only ever read here: its bytes come from HalvexFile(false), and no writer output
    // is compared with them.
    const HVX3VLDataFileContent read = HVX3_VL_DecodeDataFile(Halvex3Model, HalvexFile(false));
    ASSERT_EQ(read.outcome, HVX3VLDataFileContent::Read);
    EXPECT_EQ(read.formatNumber, 1);
    const HVX3VLSessionHeader& h = read.data.Sessions.at(0);
    // Missing HC statistics read as -999, the no-reading value, while the missing HC alarm, stamps
    // and cal gas items stay zero.
    for (qint32 v : {h.HCMin, h.HCPeak, h.HCPeakSTEL, h.HCTWA, h.HCAverage}) EXPECT_EQ(v, -999);
    EXPECT_EQ(h.HCCeilingAlarm, 0);
    EXPECT_EQ(h.HCSpanCalStamp, PackedTimestamp{});
    EXPECT_EQ(h.HCZeroCalStamp, PackedTimestamp{});
    EXPECT_EQ(h.HCCalGasIndex, 0);
    EXPECT_EQ(h.HCCalGasRatio, 0);
    // Everything after the missing items still lands in its own member.
    EXPECT_EQ(h.TOX3Min, 6);
    EXPECT_EQ(h.CO2TWAAlarm, 21);
    EXPECT_EQ(h.LELSpanCalStamp, (PackedTimestamp{11, 12, 13, 14}));
    EXPECT_EQ(h.TOX1SpanCalStamp, (PackedTimestamp{21, 22, 23, 24}));
    EXPECT_EQ(h.TOX1ZeroCalStamp, (PackedTimestamp{61, 62, 63, 64}));
    EXPECT_EQ(h.RecordCount, 1);
    // The structure version is still 2 with format 1, because it follows the firmware text "3.10"
    // rather than the format number.
    EXPECT_EQ(h.StructureVersion, 2);
    const HVX3VLDataloggerRecord& r = read.data.Records.at(0);
    // The record's absent HC peak reads as 0, unlike the session statistics' -999, and the TOX1,
    // TOX3 and CO2 readings after it keep their places.
    EXPECT_EQ(r.HCPeak, 0);
    EXPECT_EQ(r.TOX1Peak, 3);
    EXPECT_EQ(r.TOX3TWA, 54);
    EXPECT_EQ(r.CO2TWA, 64);
}

TEST_F(DataFileTest, EmptyHalvexDownloadIsTwoLines) {
    EXPECT_EQ(HVX3_VL_EncodeDataFile(Halvex3Model, {}), QByteArray("2\r\n0\r\n"));
    const HVX3VLDataFileContent read = HVX3_VL_DecodeDataFile(Halvex3Model, "2\r\n0\r\n");
    EXPECT_EQ(read.outcome, HVX3VLDataFileContent::Read);
    EXPECT_TRUE(read.data.Sessions.empty());
}

TEST_F(DataFileTest, OldVexaLiteSessionHasNoAlarmByte) {
    HVX3VLDatalogger data = VexaLiteSample();
    // Firmware 1.17 makes the writer leave out the session alarm byte, which is set to 0 first.
    data.Sessions[0].FirmwareText = "1.17";
    data.Sessions[0].SessionAlarmByte = 0;
    const QByteArray file = HVX3_VL_EncodeDataFile(VexaLiteModel, data);
    // The writer leaves the byte out, as the reader expects for such firmware.
    EXPECT_TRUE(file.contains("\"1.17\",0,0,0,3\r\n2\r\n"));
    const HVX3VLDataFileContent read = HVX3_VL_DecodeDataFile(VexaLiteModel, file);
    ASSERT_EQ(read.outcome, HVX3VLDataFileContent::Read);
    EXPECT_EQ(read.data.Sessions[0].FirmwareText.text(), "1.18");
    // The record count still reads as 2 and both records follow, so the reader did not take the
    // count for the missing byte.
    EXPECT_EQ(read.data.Sessions[0].RecordCount, 2);
    EXPECT_EQ(read.data.Records.size(), 2u);
}

TEST_F(DataFileTest, ItemsDoNotDependOnLineEnds) {
    QByteArray oneLine = kVexaLiteFile;
    // Replacing every CR LF with a comma puts the whole file on one line. It still reads to the
    // sample, so commas and line ends both end an item.
    oneLine.replace("\r\n", ",");
    const HVX3VLDataFileContent read = HVX3_VL_DecodeDataFile(VexaLiteModel, oneLine);
    ASSERT_EQ(read.outcome, HVX3VLDataFileContent::Read);
    ExpectSameData(read.data, VexaLiteSample());
}

// One damaged input: the model to read it as, the bytes, and the outcome and error number the
// reader must report. Inputs that stop cleanly between items give SessionsEnded or RecordsEnded
// with error number 0.
struct DamagedCase {
    const char* name;
    int model;
    QByteArray bytes;
    HVX3VLDataFileContent::Outcome outcome;
    int errorNumber;
};

class DamagedFileTest : public ::testing::TestWithParam<DamagedCase> {};

// A short name for the Error outcome, so the longer cases fit their lines.
constexpr auto ReadError = HVX3VLDataFileContent::Error;

TEST_P(DamagedFileTest, IsReportedNotRead) {
    // This parameterized fixture has no SetUp, so the tables are loaded in the test body.
    test::LoadEnglishTables();
    const HVX3VLDataFileContent read = HVX3_VL_DecodeDataFile(GetParam().model, GetParam().bytes);
    EXPECT_EQ(read.outcome, GetParam().outcome);
    EXPECT_EQ(read.errorNumber, GetParam().errorNumber);
}

// The cases cover three kinds of damage. Some cut the file short: empty, after the session count,
// after the first record, or at byte 200 inside the header. Others claim more than is held: two
// sessions, extra data, a record of session 7. The rest put bad items in place or read one model's
// file as the other. The final lambda makes each case's name its test name.
INSTANTIATE_TEST_SUITE_P(
    Files, DamagedFileTest,
    ::testing::Values(
        DamagedCase{"Empty", VexaLiteModel, "", HVX3VLDataFileContent::Error, 62},
        DamagedCase{"NoSessionAfterTheCount", VexaLiteModel, "1\r\n", HVX3VLDataFileContent::SessionsEnded, 0},
        DamagedCase{"MoreSessionsThanHeld", VexaLiteModel, "2" + kVexaLiteFile.mid(1), HVX3VLDataFileContent::Error,
                    62},
        DamagedCase{"DataAfterTheLastRecord", VexaLiteModel, kVexaLiteFile + "1\r\n", HVX3VLDataFileContent::Error,
                    321},
        DamagedCase{"EndsInTheRecords", VexaLiteModel, kVexaLiteFile.left(kVexaLiteFile.lastIndexOf("1\r\n")),
                    HVX3VLDataFileContent::RecordsEnded, 0},
        DamagedCase{"EndsInsideAHeader", VexaLiteModel, kVexaLiteFile.left(200), HVX3VLDataFileContent::Error, 62},
        DamagedCase{"TextWhereANumberIsDue", VexaLiteModel, "x\r\n", HVX3VLDataFileContent::Error, 13},
        DamagedCase{"TooManySessions", VexaLiteModel, "1001\r\n", HVX3VLDataFileContent::Error, 9},
        DamagedCase{"NegativeSessionCount", VexaLiteModel, "-1\r\n", HVX3VLDataFileContent::Error, 9},
        DamagedCase{"ByteOutOfRange", VexaLiteModel, QByteArray(kVexaLiteFile).replace("0,0,0,15", "0,0,0,300"),
                    HVX3VLDataFileContent::Error, 6},
        DamagedCase{"RecordOfAMissingSession", VexaLiteModel,
                    QByteArray(kVexaLiteFile).replace("\"\r\n1\r\n0,10052", "\"\r\n7\r\n0,10052"),
                    HVX3VLDataFileContent::Error, 9},
        DamagedCase{"HalvexFileReadAsVexaLite", VexaLiteModel, HalvexFile(true), HVX3VLDataFileContent::Error, 13},
        DamagedCase{"VexaLiteFileReadAsHalvex", Halvex3Model, kVexaLiteFile, HVX3VLDataFileContent::Error, 321},
        DamagedCase{"NumberBeyond64Bits", VexaLiteModel, VexaLiteFileOfPoints("99999999999999999999"), ReadError, 6},
        DamagedCase{"VexaLiteFirmwareNoWholeNumberHolds", VexaLiteModel,
                    QByteArray(kVexaLiteFile).replace("\"2.05\"", "\"9e99\""), ReadError, 6},
        DamagedCase{"HalvexFirmwareNoWholeNumberHolds", Halvex3Model,
                    HalvexFile(true).replace("\"3.10\"", "\"9E99\""), ReadError, 6},
        DamagedCase{"PointsBeyondTheRecordStore", VexaLiteModel, VexaLiteFileOfPoints("10001"), ReadError, 9},
        DamagedCase{"TwoBillionPoints", VexaLiteModel, VexaLiteFileOfPoints("2000000000"), ReadError, 9},
        DamagedCase{"LargestLongOfPoints", Halvex3Model,
                    HalvexFile(true).replace("0,0,1,12345", "0,0,2147483647,12345"), ReadError, 9},
        DamagedCase{"NegativePoints", VexaLiteModel, VexaLiteFileOfPoints("-1"), ReadError, 9}),
    [](const auto& info) { return std::string(info.param.name); });

// This pairs with PointsBeyondTheRecordStore: 10000 points is read while 10001 is refused, so the
// bound lies exactly between them.
TEST_F(DataFileTest, SessionOfAsManyPointsAsTheStoreHoldsIsRead) {
    const HVX3VLDataFileContent read =
        HVX3_VL_DecodeDataFile(VexaLiteModel, VexaLiteFileOfPoints("10000"));
    ASSERT_EQ(read.outcome, HVX3VLDataFileContent::Read);
    EXPECT_EQ(read.data.Sessions.at(0).PointCount, 10000);
}

// ---- Texts that read back -------------------------------------------------------------

namespace {

// Reaches one text member through a setter and an optional getter, so one loop can try every text
// of both models.
struct TextField {
    const char* name;
    int model;
    std::function<void(HVX3VLDatalogger&, const QString&)> set;
    // The member as read back; empty for texts the writer filters anyway.
    std::function<QString(const HVX3VLDatalogger&)> get;
};

// The lambdas capture the member pointer and act on Sessions[0]. With readBack false, get stays
// empty and the test skips the read-back comparison for that field.
template <int N>
TextField HeaderText(const char* name, int model, FixedText<N> HVX3VLSessionHeader::*member, bool readBack = false) {
    TextField field{name, model, [member](HVX3VLDatalogger& d, const QString& t) { d.Sessions[0].*member = t; }, {}};
    if (readBack) field.get = [member](const HVX3VLDatalogger& d) { return (d.Sessions[0].*member).text(); };
    return field;
}

// Record texts always get a getter, which reads Records[0].
TextField RecordText(const char* name, int model, QString HVX3VLDataloggerRecord::*member) {
    return {name, model, [member](HVX3VLDatalogger& d, const QString& t) { d.Records[0].*member = t; },
            [member](const HVX3VLDatalogger& d) { return d.Records[0].*member; }};
}

// Builds 17 fields for each model plus AlarmFlags2Text for the Halvex 3 alone, 35 in all. The Vexa
// Lite entries include the TOX3 and CO2 serials and gas names, so setting those must not change
// its line count or break its read-back.
std::vector<TextField> TextFields() {
    using H = HVX3VLSessionHeader;
    std::vector<TextField> fields;
    for (int model : {VexaLiteModel, Halvex3Model}) {
        fields.push_back(HeaderText("Comment", model, &H::Comment, true));
        fields.push_back(HeaderText("FirmwareText", model, &H::FirmwareText, true));
        fields.push_back(RecordText("AlarmFlagsText", model, &HVX3VLDataloggerRecord::AlarmFlagsText));
        fields.push_back(HeaderText("LocationText", model, &H::LocationText));
        fields.push_back(HeaderText("UserIDText", model, &H::UserIDText));
        for (auto serial : {&H::O2SerialNumber, &H::LELSerialNumber, &H::TOX1SerialNumber, &H::TOX2SerialNumber,
                            &H::TOX3SerialNumber, &H::CO2SerialNumber})
            fields.push_back(HeaderText("SerialNumber", model, serial));
        for (auto name : {&H::O2GasName, &H::LELGasName}) fields.push_back(HeaderText("GasName", model, name));
        for (auto name : {&H::TOX1GasName, &H::TOX2GasName, &H::TOX3GasName, &H::CO2GasName})
            fields.push_back(HeaderText("GasName", model, name));
    }
    fields.push_back(RecordText("AlarmFlags2Text", Halvex3Model, &HVX3VLDataloggerRecord::AlarmFlags2Text));
    return fields;
}

}  // namespace

// Every character a text can hold, in every text of both files: the file
// keeps its lines, reads back whole and reads the same again once saved; the
// texts the writer keeps as they are held come back so (a quote as an
// apostrophe, a line break, tab or other control character as a blank, by
// the rule of every one-line box), with every other member in its place.
TEST_F(DataFileTest, EveryCharacterInEveryTextReadsBack) {
    for (const TextField& field : TextFields()) {
        // The line count of the unaltered sample file is the reference every altered file must
        // keep.
        const qsizetype lines = HVX3_VL_EncodeDataFile(
            field.model, field.model == VexaLiteModel ? VexaLiteSample() : HalvexSample()).count('\n');
        for (int code = 0; code <= 255; ++code) {
            SCOPED_TRACE(std::string(field.name) + " model " + std::to_string(field.model) + " code " +
                         std::to_string(code));
            // Each byte value from 0 to 255 becomes one character through FromAnsi, and the text
            // written is "3", that character, then "0".
            const QString character = FromAnsi(QByteArray(1, char(code)));
            // A firmware text starting with 3 keeps the sample's structure version.
            const auto text = [](const QString& c) { return "3" + c + "0"; };
            HVX3VLDatalogger data = field.model == VexaLiteModel ? VexaLiteSample() : HalvexSample();
            field.set(data, text(character));
            const QByteArray file = HVX3_VL_EncodeDataFile(field.model, data);
            // Both LF and CR must count the same as in the unaltered file, so no character may
            // split or join a line.
            EXPECT_EQ(file.count('\n'), lines);
            EXPECT_EQ(file.count('\r'), lines);
            const HVX3VLDataFileContent read = HVX3_VL_DecodeDataFile(field.model, file);
            ASSERT_EQ(read.outcome, HVX3VLDataFileContent::Read) << read.errorDescription.toStdString();
            // Writing what was read and reading it again must give the same data, so whatever the
            // first read made of the character is stable.
            const HVX3VLDataFileContent again =
                HVX3_VL_DecodeDataFile(field.model, HVX3_VL_EncodeDataFile(field.model, read.data));
            ASSERT_EQ(again.outcome, HVX3VLDataFileContent::Read) << again.errorDescription.toStdString();
            ExpectSameData(again.data, read.data);
            // Fields without a getter end their check here, after the round trip.
            if (!field.get) continue;
            // A character that OneLineText changes counts as breaking the line, and the expected
            // text has a blank in its place. A quote is expected as an apostrophe, and any other
            // character as itself. Comparing the whole data also proves every other member read
            // back unchanged.
            const bool breaksTheLine = desktop::OneLineText(character) != character;
            field.set(data, text(code == '"' ? QStringLiteral("'") : breaksTheLine ? QStringLiteral(" ") : character));
            ExpectSameData(read.data, data);
        }
    }
}

TEST_F(DataFileTest, QuoteInAnOpenedTextSavesAsAnApostropheAndTheFileOpensAgain) {
    // An item without quotes reads up to the comma, quotes and all.
    const QByteArray opened = QByteArray(kVexaLiteFile).replace(
        "\"Tank 4 entry                                                                    \"", "Tank \"4\" entry");
    const HVX3VLDataFileContent first = HVX3_VL_DecodeDataFile(VexaLiteModel, opened);
    ASSERT_EQ(first.outcome, HVX3VLDataFileContent::Read);
    // trimmed() drops the padding of the fixed comment field, leaving the two quotes read as part
    // of the text.
    EXPECT_EQ(first.data.Sessions[0].Comment.text().trimmed(), "Tank \"4\" entry");

    // Saving writes those quotes as apostrophes, so the saved file opens again with "Tank '4'
    // entry" and the same records.
    const QByteArray saved = HVX3_VL_EncodeDataFile(VexaLiteModel, first.data);
    const HVX3VLDataFileContent again = HVX3_VL_DecodeDataFile(VexaLiteModel, saved);
    ASSERT_EQ(again.outcome, HVX3VLDataFileContent::Read) << again.errorDescription.toStdString();
    EXPECT_EQ(again.data.Sessions[0].Comment.text().trimmed(), "Tank '4' entry");
    EXPECT_EQ(again.data.Records, first.data.Records);
}

// A quote in a firmware text is a character that is no digit: so is the
// apostrophe written for it, so the text reads as the same number, and the
// items that depend on it (the Vexa Lite's session alarm byte, the Halvex 3
// structure version and HC group) come back as they were.
TEST_F(DataFileTest, FirmwareTextWithAQuoteReadsAsTheSameNumber) {
    HVX3VLDatalogger vexaLite = VexaLiteSample();
    vexaLite.Sessions[0].FirmwareText = " 0 \"";  // no number, unlike " 0  "
    const HVX3VLDataFileContent vl =
        HVX3_VL_DecodeDataFile(VexaLiteModel, HVX3_VL_EncodeDataFile(VexaLiteModel, vexaLite));
    ASSERT_EQ(vl.outcome, HVX3VLDataFileContent::Read) << vl.errorDescription.toStdString();
    EXPECT_EQ(vl.data.Sessions[0].FirmwareText.text(), " 0 '");
    // The session alarm byte 1 still comes back, so the firmware text with its apostrophe led the
    // reader to the same items the writer wrote.
    EXPECT_EQ(vl.data.Sessions[0].SessionAlarmByte, 1);

    HVX3VLDatalogger halvex = HalvexSample();
    halvex.Sessions[0].FirmwareText = "1\"5 ";  // reads 1, unlike "1 5 "
    const HVX3VLDataFileContent hx3 =
        HVX3_VL_DecodeDataFile(Halvex3Model, HVX3_VL_EncodeDataFile(Halvex3Model, halvex));
    ASSERT_EQ(hx3.outcome, HVX3VLDataFileContent::Read);
    // The stored structure version and the whole number HVX3_VL_SessionFirmwareWhole takes from
    // the text are both 1, the digit before the quote.
    EXPECT_EQ(hx3.data.Sessions[0].StructureVersion, 1);
    EXPECT_EQ(HVX3_VL_SessionFirmwareWhole(hx3.data.Sessions[0]), 1);
}
