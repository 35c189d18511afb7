// The Kiro image codec, alarm letters and gas names, against blocks packed
// here by hand (tests/sim/lib/KiroInstrument).
#include <gtest/gtest.h>

#include "core/Global.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_KiroCodec.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_KiroSensors.h"
#include "platform/RuntimeError.h"
#include "sim/lib/KiroInstrument.h"

using namespace fenlor;
namespace kiro = fenlor::sim::kiro;

namespace {

// Wraps a block as the decoders expect a reply: the fixed hex prefix followed by the block's bytes
// as upper-case hex. Hex gives the same text without the prefix, which is the form the encoders
// return and the event and record decoders take.
QString Reply(const QByteArray& data) { return "41434B" + QString::fromLatin1(data.toHex().toUpper()); }
QString Hex(const QByteArray& data) { return QString::fromLatin1(data.toHex().toUpper()); }
// All expected times are built in UTC, with the time of day defaulting to midnight, so they
// compare directly with the decoded QDateTime values.
QDateTime At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::UTC);
}

// A block of 64 different bytes, so a field read from the wrong place shows.
QByteArray Counting(int unitType) {
    // Byte i is i*7+3 wrapped to eight bits. Because 7 is odd, all 64 values differ: for example,
    // byte 1 is 10 and byte 63 is 444-256 = 188.
    QByteArray bytes;
    for (int i = 0; i < 64; ++i) bytes += char(i * 7 + 3);
    // The first word is overwritten with the model code, so the unit type in the block matches the
    // model the decoder is asked for.
    return kiro::Block(64).put(0, bytes).word(0, unitType);
}

// The counters of every test run against a fixed time base: counter 100000
// is 4 March 2010 at noon.
class KiroCodecTest : public ::testing::Test {
protected:
    // The codec reads these globals. The download counter and PC time anchor every counter date,
    // and the firmware version, flavor and version string appear in header text and event
    // comments.
    void SetUp() override {
        DownloadPCTime = At(2010, 3, 4, 12);
        DownloadSecondsCounter = 100000;
        FirmwareVersion = 9.05f;
        FirmwareFlavor = "S";
        VersionString = "1.2.3";
    }
    // Flavor and version are reset so that a later test does not inherit this test's firmware.
    void TearDown() override {
        FirmwareFlavor.clear();
        FirmwareVersion = 0;
    }
};

// ---- Blocks ----------------------------------------------------------------------

TEST_F(KiroCodecTest, UnitAndSensorBlocksOfEveryModelComeBackUnchanged) {
    // The test runs for each of the four known models. Decoding and then re-encoding the unit
    // block must reproduce every one of its 64 bytes, including the bytes that no named field
    // holds.
    for (const int model : {KiroProModel, KiroLtdModel, KiroVisionEXModel, KiroVisionIRModel}) {
        const QByteArray block = Counting(model);
        KPUnitData unit;
        KP_KVL_KVR_DecodeUnitData(model, 2.1f, unit, Reply(block));
        EXPECT_EQ(KP_KVL_EncodeUnitData(unit), Hex(block)) << model;
        // A sensor block holding 7FFFh in every signed word goes back as it came.
        QByteArray sensorBytes = block;
        // The first ten words are set to 7FFFh. Some decoded fields then read zero, yet the
        // encoder must still write back the original bytes.
        for (int offset = 0; offset < 20; offset += 2) sensorBytes.replace(offset, 2, kiro::Le16(0x7FFF));
        KPSensorData sensor;
        KP_KVL_KVR_DecodeSensorData(model, sensor, Reply(sensorBytes));
        EXPECT_EQ(KP_KVL_EncodeSensorData(sensor), Hex(sensorBytes)) << model;
    }
}

TEST_F(KiroCodecTest, UnitFieldsLandWhereTheLayoutPutsThem) {
    // Pin, TWA period and tail are not passed to the builder, so their expected values come from
    // its defaults. The date is a packed stamp, which this model and firmware read.
    const QByteArray block = kiro::UnitBlock(9, 905, 51234, 2, 0x80, kiro::Stamp(2009, 12, 1, 9, 30, 0));
    KPUnitData unit;
    KP_KVL_KVR_DecodeUnitData(KiroProModel, 9.05f, unit, Reply(block));
    EXPECT_EQ(unit.UnitType, 9);
    EXPECT_EQ(unit.FirmwareCode, 905);
    EXPECT_EQ(unit.SerialNumber, 51234);
    EXPECT_EQ(unit.SensorType, 2);
    EXPECT_EQ(unit.ConfigFlags, 0x80);
    EXPECT_EQ(unit.PinNumber, 1234);
    EXPECT_EQ(unit.TwaPeriod, 8);
    EXPECT_EQ(unit.RawTail, "EFBE");
    EXPECT_EQ(unit.LastFullCalDate, At(2009, 12, 1, 9, 30));
    // With firmware 9.05 on model 9, the unit counts as new generation, and that flag adds " NG"
    // to the name.
    EXPECT_TRUE(unit.NewGeneration);
    EXPECT_EQ(unit.ModelName, "KiroPro NG");
}

TEST_F(KiroCodecTest, ModelNamesAndNewGenerationFollowModelAndFirmware) {
    struct Case {
        int model;
        float firmware;
        const char* name;
    };
    // The new-generation threshold is checked on both sides: 9.0 gives NG on models 9 and 10,
    // while 8.99 and 6.9 do not. Models 13 and 14 are named by model alone.
    for (const Case& c : {Case{9, 9.0f, "KiroPro NG"}, Case{9, 8.99f, "KiroPro"}, Case{10, 9.05f, "KiroLtd NG"},
                          Case{10, 6.9f, "KiroLtd"}, Case{13, 9.5f, "KiroVision EX"}, Case{14, 9.5f, "KiroVision IR"}}) {
        KPUnitData unit;
        KP_KVL_KVR_DecodeUnitData(c.model, c.firmware, unit, Reply(kiro::UnitBlock(c.model, 0, 1, 1)));
        EXPECT_EQ(unit.ModelName, c.name) << c.model << " " << c.firmware;
    }
    // Code 11 maps to the plain name even when the new-generation flag is set.
    EXPECT_EQ(KP_GetModelName(11, true), "KiroPro");
}

// The block's own unit type, 13, decides the model name. The model passed in as KiroPro still
// selects the packed-stamp date reading, and re-encoding returns the same bytes.
TEST_F(KiroCodecTest, UnitType13DecodedAsAKiroProReadsAPackedDateAndWritesTheSameBytes) {
    const QByteArray stamp = kiro::Stamp(2008, 6, 15, 14, 0, 0);
    const QByteArray block = kiro::UnitBlock(13, 210, 7, 13, 0, stamp);
    KPUnitData unit;
    KP_KVL_KVR_DecodeUnitData(KiroProModel, 2.1f, unit, Reply(block));
    EXPECT_EQ(unit.LastFullCalDate, At(2008, 6, 15, 14));
    EXPECT_EQ(unit.ModelName, "KiroVision EX");
    EXPECT_EQ(KP_KVL_EncodeUnitData(unit), Hex(block));
}

TEST_F(KiroCodecTest, UnknownModelCodesAreRefusedNotDecodedShifted) {
    // Each listed code lies outside the four supported models. Every decoder must throw
    // RuntimeError rather than read the block with some other layout.
    for (const int model : {0, 8, 11, 12, 15}) {
        KPUnitData unit;
        EXPECT_THROW(KP_KVL_KVR_DecodeUnitData(model, 1, unit, Reply(kiro::UnitBlock(9, 0, 1, 1))), RuntimeError);
        KPSensorData sensor;
        EXPECT_THROW(KP_KVL_KVR_DecodeSensorData(model, sensor, Reply(kiro::Block(64))), RuntimeError);
        KPSessionHeader header;
        EXPECT_THROW(KP_KVL_KVR_DecodeSessionHeader(model, header, Reply(kiro::Block(64)), false), RuntimeError);
        KPEventRecord event;
        EXPECT_THROW(KP_KVL_KVR_DecodeEventRecord(model, KPSessions, 0, event, Hex(kiro::Block(10)), false),
                     RuntimeError);
    }
}

TEST_F(KiroCodecTest, AByteFieldAbove255FailsTheEncoding) {
    KPUnitData unit;
    KP_KVL_KVR_DecodeUnitData(KiroProModel, 9.05f, unit, Reply(kiro::UnitBlock(9, 905, 1, 1)));
    // Each member pointer names a byte-wide field. A value of 256 is one past the largest byte, so
    // encoding must throw RuntimeError with ErrorNumber::Overflow, and returning normally counts
    // as a failure.
    for (qint32 KPUnitData::*field : {&KPUnitData::ConfigFlags, &KPUnitData::BumpTestReminder, &KPUnitData::TwaPeriod}) {
        KPUnitData edited = unit;
        edited.*field = 256;
        try {
            KP_KVL_EncodeUnitData(edited);
            ADD_FAILURE() << "encoded a byte field of 256";
        } catch (const RuntimeError& error) {
            EXPECT_EQ(error.Number, ErrorNumber::Overflow);
        }
    }
}

TEST_F(KiroCodecTest, SevenFFFReadsZeroExceptTheInfraredFieldsOfAKiroVisionIR) {
    // Offsets of ZeroCalCurrent, MinZero (IR fields) and DangerAlarm, MinCurrent (not).
    const QByteArray block = kiro::Block(64).word(10, 0x7FFF).word(42, 0x7FFF).word(4, 0x7FFF).word(14, 0x7FFF);
    for (const int model : {KiroVisionEXModel, KiroVisionIRModel}) {
        KPSensorData sensor;
        KP_KVL_KVR_DecodeSensorData(model, sensor, Reply(block));
        // Only the IR model keeps 32767 in its infrared fields. Every other 7FFFh reads zero, and
        // both models must encode back to the identical block.
        const int ir = model == KiroVisionIRModel ? 32767 : 0;
        EXPECT_EQ(sensor.ZeroCalCurrent, ir) << model;
        EXPECT_EQ(sensor.MinZero, ir) << model;
        EXPECT_EQ(sensor.DangerAlarm, 0) << model;
        EXPECT_EQ(sensor.MinCurrent, 0) << model;
        EXPECT_EQ(KP_KVL_EncodeSensorData(sensor), Hex(block)) << model;
    }
}

// ---- Dates -------------------------------------------------------------------------

TEST_F(KiroCodecTest, CountersMapOntoThePcClockAndFFFFFFFFIsTheUnknownDate) {
    struct Case {
        quint32 counter;
        QDateTime unitAndHeader;
    };
    // Counter 96400 is 3600 seconds below the base counter 100000, so it maps to one hour before
    // noon. Both 0xFFFFFFFF and 0x80000000 map to the unknown-date marker of 1 January 2099.
    for (const Case& c : {Case{100000, At(2010, 3, 4, 12)}, Case{96400, At(2010, 3, 4, 11)},
                          Case{0xFFFFFFFF, At(2099, 1, 1)}, Case{0x80000000, At(2099, 1, 1)}}) {
        const QByteArray counter = kiro::Le32(c.counter);
        KPUnitData unit;
        KP_KVL_KVR_DecodeUnitData(KiroLtdModel, 6.9f, unit, Reply(kiro::UnitBlock(10, 690, 1, 1, 0, counter)));
        EXPECT_EQ(unit.LastFullCalDate, c.unitAndHeader) << c.counter;
        KPSensorData sensor;
        // The sensor block keeps its zero and span calibration counters at offsets 20 and 24. The
        // header keeps its span date at offset 48, and the same counter mapping applies to all of
        // them.
        KP_KVL_KVR_DecodeSensorData(KiroVisionIRModel, sensor, Reply(kiro::Block(64).put(20, counter).put(24, counter)));
        EXPECT_EQ(sensor.LastZeroCalDate, c.unitAndHeader);
        EXPECT_EQ(sensor.LastSpanCalDate, c.unitAndHeader);
        kiro::Header h;
        h.start = h.stop = counter;
        KPSessionHeader header;
        KP_KVL_KVR_DecodeSessionHeader(KiroVisionEXModel, header,
                                       Reply(kiro::SessionHeader(h).put(44, counter).put(48, counter)), false);
        EXPECT_EQ(header.StartTime, c.unitAndHeader);
        EXPECT_EQ(header.LastSpanCalDate, c.unitAndHeader);
    }
    // An event start is unsigned: the same bytes are 4294967295 seconds of the counter.
    KPEventRecord event;
    KP_KVL_KVR_DecodeEventRecord(KiroLtdModel, KPSessions, 0, event, Hex(kiro::Event(kiro::Le32(0xFFFFFFFF), 1, 1, 0)),
                                 false);
    // The expected value is the base time plus 4294967295 - 100000 seconds, with no marker
    // substitution.
    EXPECT_EQ(event.StartTime, At(2010, 3, 4, 12).addSecs(qint64(0xFFFFFFFF) - 100000));
}

TEST_F(KiroCodecTest, PackedStampsThatHoldNoDateBecomeTheFirstOf2000) {
    kiro::Header h;
    // A stamp with no valid date decodes to midnight 1 January 2000. The stop stamp is valid,
    // which shows that one bad stamp leaves the other alone.
    h.start = kiro::Le32(0x0D << 22);  // month 13
    h.stop = kiro::Stamp(2010, 3, 4, 10, 0, 0);
    KPSessionHeader header;
    KP_KVL_KVR_DecodeSessionHeader(KiroProModel, header, Reply(kiro::SessionHeader(h)), false);
    EXPECT_EQ(header.StartTime, At(2000, 1, 1));
    EXPECT_EQ(header.StopTime, At(2010, 3, 4, 10));
}

TEST_F(KiroCodecTest, DateTextSaysNotAvailableForDatesThatAreNotKnown) {
    // Midnight 1 January 2000, anything earlier, the 2099 marker and a null QDateTime all read
    // "N/A". One second past 2000 already prints in full.
    EXPECT_EQ(KP_KVL_KVR_DateText(At(2000, 1, 1)), "N/A");
    EXPECT_EQ(KP_KVL_KVR_DateText(At(1999, 6, 1)), "N/A");
    EXPECT_EQ(KP_KVL_KVR_DateText(At(2099, 1, 1)), "N/A");
    EXPECT_EQ(KP_KVL_KVR_DateText(QDateTime()), "N/A");
    EXPECT_EQ(KP_KVL_KVR_DateText(At(2000, 1, 1, 0, 0, 1)), "1/1/2000 12:00:01 AM");
    // A time of midnight prints the date only. Any other time adds h:mm:ss with AM or PM.
    EXPECT_EQ(KP_KVL_KVR_DateText(At(2010, 3, 4)), "3/4/2010");
    EXPECT_EQ(KP_KVL_KVR_DateText(At(2010, 3, 4, 13, 5)), "3/4/2010 1:05:00 PM");
}

// ---- Session headers and the wrap check -----------------------------------------------

TEST_F(KiroCodecTest, SessionHeaderFieldsFlavorCommentAndGeneration) {
    kiro::Header h;
    h.points = 40000;  // read whole, so the download's point check sees it
    h.start = kiro::Stamp(2010, 3, 4, 10, 0, 0);
    h.stop = kiro::Stamp(2010, 3, 4, 10, 21, 0);
    // A peak of 7FFFh decodes to 0. A peak STEL of FFFEh is a signed word and decodes to -2.
    h.min = -5, h.peak = 0x7FFF, h.average = 40, h.twa = 30, h.peakStel = 0xFFFE;
    h.danger = 350, h.stelLevel = 1000;
    h.option = 0x81;
    h.alarmByte = 0x2A;
    h.sensorType = 13;
    KPSessionHeader header;
    KP_KVL_KVR_DecodeSessionHeader(KiroProModel, header, Reply(kiro::SessionHeader(h)), false);
    EXPECT_EQ(header.PointCount, 40000);
    // Serial number, interval and low temperature come from the header builder's defaults.
    EXPECT_EQ(header.SerialNumber, 51234);
    EXPECT_EQ(header.Interval, 60);
    EXPECT_EQ(header.OptionBytes[0], 0x81);
    EXPECT_EQ(header.MinReading, -5);
    EXPECT_EQ(header.PeakReading, 0);
    EXPECT_EQ(header.PeakStel, -2);
    EXPECT_EQ(header.DangerAlarmLevel, 350);
    EXPECT_EQ(header.StelAlarmLevel, 1000);
    EXPECT_EQ(header.LowTemperature, 68);
    EXPECT_EQ(header.FirmwareText, "9.05");
    EXPECT_EQ(header.AlarmFlags[1], 0x2A);
    EXPECT_EQ(header.SensorType, 13);
    EXPECT_TRUE(header.NewGeneration);
    // The comment is "Flash Flavor: " plus the global flavor, space-padded to 80 characters.
    EXPECT_EQ(header.Comment, QStringLiteral("Flash Flavor: S").leftJustified(80));

    // A flavor of only spaces leaves the comment as 80 blanks.
    FirmwareFlavor = "  ";
    h.firmware = "abc";
    KP_KVL_KVR_DecodeSessionHeader(KiroLtdModel, header, Reply(kiro::SessionHeader(h)), false);
    EXPECT_EQ(header.Comment, QString(80, ' '));
    EXPECT_FALSE(header.NewGeneration);  // a firmware text that is no number is no new generation
    h.firmware = "9.05";
    // Firmware 9.05 marks new generation for KiroPro but not for KiroVision EX, so the model takes
    // part in the test.
    KP_KVL_KVR_DecodeSessionHeader(KiroVisionEXModel, header, Reply(kiro::SessionHeader(h)), false);
    EXPECT_FALSE(header.NewGeneration);
}

TEST_F(KiroCodecTest, TheLastHeaderIsWrappedWhenFewerPointsRemainThanItsSpanHeld) {
    struct Case {
        int points;
        int interval;
        bool wrapped;
    };
    // 12000 s after the start: (12000 - 60) / 60 - 1 = 198 points expected.
    for (const Case& c : {Case{197, 60, false}, Case{196, 60, true}, Case{10, 0, false}}) {
        kiro::Header h;
        h.points = c.points;
        h.interval = c.interval;
        h.start = kiro::Le32(88000);
        h.stop = kiro::Le32(100000);
        KPSessionHeader header;
        // The final true turns on the wrap check for this header.
        KP_KVL_KVR_DecodeSessionHeader(KiroLtdModel, header, Reply(kiro::SessionHeader(h)), true);
        EXPECT_EQ(header.Wrapped, c.wrapped) << c.points;
        if (!c.wrapped) {
            EXPECT_TRUE(header.WrapText.isEmpty());
            continue;
        }
        // The wrap date lies 196 points times 60 s = 11760 s before the stop time. From noon that
        // gives 8:44 AM, which the text shows.
        EXPECT_EQ(header.WrapDate, header.StopTime.addSecs(-11760));
        EXPECT_EQ(header.WrapText, "Interval Data before 3/4/2010 8:44:00 AM overwritten");
        // Without the check the same header stays unwrapped.
        KP_KVL_KVR_DecodeSessionHeader(KiroLtdModel, header, Reply(kiro::SessionHeader(h)), false);
        EXPECT_FALSE(header.Wrapped);
    }
}

// ---- Records and events ------------------------------------------------------------------

TEST_F(KiroCodecTest, DataloggerRecordSkipsItsFirstByte) {
    KPDataloggerRecord record;
    // The record holds a status byte, a peak of -3, a minimum of 7FFFh (read as 0) and an average
    // of 250. The session number is passed in, not read from the record.
    KP_KVL_KVR_DecodeDataloggerRecord(record, Hex(kiro::Record(0x82, -3, 0x7FFF, 250)), 4);
    EXPECT_EQ(record.Session, 4);
    EXPECT_EQ(record.Status, 0x82);
    EXPECT_EQ(record.PeakValue, -3);
    EXPECT_EQ(record.MinValue, 0);
    EXPECT_EQ(record.AverageValue, 250);
    // Removing two hex characters (one byte) makes the record too short, so decoding must throw.
    EXPECT_THROW(KP_KVL_KVR_DecodeDataloggerRecord(record, Hex(kiro::Record(0, 1, 2, 3)).chopped(2), 1), RuntimeError);
}

TEST_F(KiroCodecTest, EventDurationsOnNewAndOldFirmware) {
    struct Case {
        int word;
        bool longDuration;
        int duration;
        bool note;
    };
    const QByteArray start = kiro::Stamp(2010, 3, 4, 10, 0, 0);
    // With long durations on, 65535 and 0x8000 keep their full values. With them off, both read 0,
    // while 90 reads 90 either way. Only 65535 on long durations adds the 18-hour note.
    for (const Case& c : {Case{65535, true, 65535, true}, Case{65535, false, 0, false}, Case{0x8000, false, 0, false},
                          Case{0x8000, true, 32768, false}, Case{90, false, 90, false}}) {
        KPEventRecord event;
        KP_KVL_KVR_DecodeEventRecord(KiroProModel, KPSessions, 0, event, Hex(kiro::Event(start, 250, -20, c.word)),
                                     c.longDuration);
        EXPECT_EQ(event.Duration, c.duration) << c.word << " " << c.longDuration;
        EXPECT_EQ(event.StartTime, At(2010, 3, 4, 10));
        // The end time is always the start plus the decoded duration.
        EXPECT_EQ(event.EndTime, At(2010, 3, 4, 10).addSecs(c.duration));
        EXPECT_EQ(event.Peak, 250);
        EXPECT_EQ(event.Average, -20);
        EXPECT_EQ(event.Comment.size(), 80);
        // The firmware version and flavor, then the program version string. The note is appended
        // straight after, and the whole text is padded to 80.
        const QString text = "Firmware v9.05S | Fenlor 1.2.3";
        EXPECT_EQ(event.Comment, c.note ? (text + "| NOTE: Event is at least 18 hours long").leftJustified(80)
                                        : text.leftJustified(80));
    }
}

TEST_F(KiroCodecTest, AnEventIn2099EndsOnTheUnknownDate) {
    // A counter that reaches 1 January 2099 noon: the end stays on the marker.
    const qint64 counter = 100000 + At(2010, 3, 4, 12).secsTo(At(2099, 1, 1, 12));
    KPEventRecord event;
    KP_KVL_KVR_DecodeEventRecord(KiroLtdModel, KPSessions, 0, event, Hex(kiro::Event(kiro::Le32(counter), 1, 1, 600)),
                                 false);
    EXPECT_EQ(event.StartTime, At(2099, 1, 1, 12));
    // Although the start decodes to 12:00 and the duration is 600 s, the end falls back to the
    // midnight marker.
    EXPECT_EQ(event.EndTime, At(2099, 1, 1));
}

TEST_F(KiroCodecTest, EventsAreMarkedOnlyInsideTheAvailablePartOfASession) {
    // Session 0 keeps default times. Session 2 is wrapped, so only its part after WrapDate holds
    // data.
    std::vector<KPSessionHeader> sessions(3);
    sessions[1].StartTime = At(2010, 3, 4, 10);
    sessions[1].StopTime = At(2010, 3, 4, 12);
    sessions[2].StartTime = At(2010, 3, 5, 10);
    sessions[2].StopTime = At(2010, 3, 5, 12);
    sessions[2].Wrapped = true;
    sessions[2].WrapDate = At(2010, 3, 5, 11);
    struct Case {
        QByteArray start;
        const char* mark;
    };
    // 11:00 on 4 March lies inside session 1 and is marked "A"; 9:00 falls before that session's
    // start. 10:30 on 5 March lies before session 2's wrap date and is marked "N"; 11:30 lies
    // after it and is marked "A".
    for (const Case& c : {Case{kiro::Stamp(2010, 3, 4, 11, 0, 0), "A"}, Case{kiro::Stamp(2010, 3, 4, 9, 0, 0), "N"},
                          Case{kiro::Stamp(2010, 3, 5, 10, 30, 0), "N"}, Case{kiro::Stamp(2010, 3, 5, 11, 30, 0), "A"}}) {
        KPEventRecord event;
        KP_KVL_KVR_DecodeEventRecord(KiroProModel, sessions, 2, event, Hex(kiro::Event(c.start, 1, 1, 5)), false);
        EXPECT_EQ(event.SessionMark, c.mark) << event.StartTime.toString().toStdString();
    }
}

// ---- Letters and gas names -------------------------------------------------------------------

TEST(KiroLetters, SessionLettersByModelSensorAndGeneration) {
    struct Case {
        int model;
        int sensorType;
        int byte;
        bool newGeneration;
        const char* letters;
    };
    // Only byte 0xAA changes its last letter with the generation flag. Model 10, byte 0x01 and
    // unknown model 11 all give no letters.
    for (const Case& c : {Case{9, 1, 0x2A, false, "zNCp"}, Case{9, 1, 0xAA, true, "zNCpZ"},
                          Case{9, 1, 0xAA, false, "zNCpb"}, Case{9, 0, 0x2A, false, "zAn"}, Case{9, 0, 0x04, false, "z|"},
                          Case{13, 13, 0x2A, false, "zFKo"}, Case{14, 15, 0xD4, true, "z{H+b"},
                          Case{10, 1, 0xFF, true, ""}, Case{9, 1, 0x01, false, ""}, Case{11, 1, 0x2A, false, ""}}) {
        ByteGroup<2> flags{0xFF, quint8(c.byte)};  // element 0 is not read
        EXPECT_EQ(KP_KVL_KVR_GetSessionAlarmSymbols(c.model, c.sensorType, flags, c.newGeneration), c.letters)
            << c.model << " " << std::hex << c.byte;
    }
}

TEST(KiroLetters, RecordLettersAreTheSameForEveryModel) {
    // Bytes 0 and 1 give no letters whatever the flag. The same function serves every model
    // because it takes no model code.
    EXPECT_EQ(KP_KVL_KVR_GetRecordAlarmSymbols(0, false), "");
    EXPECT_EQ(KP_KVL_KVR_GetRecordAlarmSymbols(1, true), "");
    EXPECT_EQ(KP_KVL_KVR_GetRecordAlarmSymbols(0xFE, true), "zN}Cdp+Z");
    EXPECT_EQ(KP_KVL_KVR_GetRecordAlarmSymbols(0x80, false), "zb");
}

TEST(KiroLetters, GasNamesAndOptionTests) {
    const QStringList names = {"O2",  "CO",  "H2S", "SO2", "CO-",    "CL2", "CLO2", "NH3",
                               "NO2", "PH3", "HCN", "CO+", "SO2 Hi", "LEL", "N/A",  "CO2"};
    // Codes 0 to 15 index the table in order, and code 14 is itself "N/A". Codes below or above
    // the table also give "N/A".
    for (int code = 0; code < names.size(); ++code) EXPECT_EQ(KP_KVL_KVR_GetSensorGasName(code), names[code]);
    EXPECT_EQ(KP_KVL_KVR_GetSensorGasName(-1), "N/A");
    EXPECT_EQ(KP_KVL_KVR_GetSensorGasName(16), "N/A");

    // Only the first option byte enables CH4. A set bit in the second byte alone does not count.
    EXPECT_TRUE(KVL_KVR_IsCH4Enabled({0x01, 0x00}));
    EXPECT_FALSE(KVL_KVR_IsCH4Enabled({0x00, 0x01}));
    // The datalogger needs model 13 or 14 with bit 0x80 set. Model 9 reads as having none even
    // with that bit set.
    EXPECT_TRUE(KVL_KVR_IsDataloggerInstalled(13, 0x80));
    EXPECT_TRUE(KVL_KVR_IsDataloggerInstalled(14, 0xFF));
    EXPECT_FALSE(KVL_KVR_IsDataloggerInstalled(13, 0x7F));
    EXPECT_FALSE(KVL_KVR_IsDataloggerInstalled(9, 0x80));
}

}  // namespace
