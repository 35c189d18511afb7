// The family's data files: hand-written files read and written back byte for
// byte, damaged files refused whole, and the open and save commands keeping
// the data shown when a file fails or a dialog is cancelled.
#include <gtest/gtest.h>

#include <QDialog>
#include <QFile>
#include <ctime>

#include "core/Settings.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_FileCommands.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_Files.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_Kiro.h"
#include "platform/Forms.h"
#include "support/Responders.h"
#include "views/SessionViews.h"
#include "views/frmEventTable.h"
#include "views/frmVexaSummary.h"

using namespace fenlor;
using namespace fenlor::test;

namespace {

QByteArray DorrunFile() { return Fixture("dorrun_sableon_kiro/dorrun_two_sessions.drr"); }

// The fixture with one statement's text replaced.
QByteArray Edited(QByteArray bytes, const QByteArray& from, const QByteArray& to) {
    EXPECT_TRUE(bytes.contains(from)) << from.constData();
    return bytes.replace(bytes.indexOf(from), from.size(), to);
}

// The family name passed to the decoder follows the model: "Dorrun" for DorrunModel and "Sableon"
// for any other model. Kiro models therefore go through KP_KVL_KVR_DecodeDataFile instead.
DRKPFileReadResult ReadDorrun(const QByteArray& bytes, DRSBDataFile& data, int model = DorrunModel) {
    return DR_SB_DecodeDataFile(model, model == DorrunModel ? "Dorrun" : "Sableon", bytes, data);
}

}  // namespace

// ---- Whole files ---------------------------------------------------------------------

TEST(FamilyDataFiles, HandWrittenFilesReadAndWriteBackByteForByte) {
    // Dorrun and Sableon data files round trip. The decode must read with an empty item place,
    // meaning no item fell back to a default, and the encode must give back exactly the input
    // bytes.
    for (const auto& [name, model] : {std::pair{"dorrun_two_sessions.drr", DorrunModel},
                                      std::pair{"sableon_one_session.sb1", SableonModel}}) {
        SCOPED_TRACE(name);
        const QByteArray bytes = Fixture(QStringLiteral("dorrun_sableon_kiro/") + name);
        DRSBDataFile data;
        const DRKPFileReadResult result = ReadDorrun(bytes, data, model);
        ASSERT_EQ(result.outcome, DRKPFileReadResult::Read);
        EXPECT_TRUE(result.itemPlace.isEmpty());
        EXPECT_EQ(DR_SB_EncodeDataFile(model, data), bytes);
    }
    // Kiro data files go through their own decoder and encoder, with the model passed in by the
    // caller.
    for (const auto& [name, model] : {std::pair{"kiropro.kxp", KiroProModel},
                                      std::pair{"kirovision_ch4.kvl", KiroVisionEXModel}}) {
        SCOPED_TRACE(name);
        const QByteArray bytes = Fixture(QStringLiteral("dorrun_sableon_kiro/") + name);
        KPDataFile data;
        const DRKPFileReadResult result = KP_KVL_KVR_DecodeDataFile(model, bytes, data);
        ASSERT_EQ(result.outcome, DRKPFileReadResult::Read);
        EXPECT_TRUE(result.itemPlace.isEmpty());
        EXPECT_EQ(KP_KVL_KVR_EncodeDataFile(model, data), bytes);
    }
    // Event lists store their model inside the file. The decoder reports it through model, which
    // must match the model each fixture was written for.
    for (const auto& [name, stored] : {std::pair{"kiropro_events.kxl", KiroProModel},
                                       std::pair{"kiroltd_events.kxl", KiroLtdModel}}) {
        SCOPED_TRACE(name);
        const QByteArray bytes = Fixture(QStringLiteral("dorrun_sableon_kiro/") + name);
        KPUnitData unit;
        std::vector<KPEventRecord> events;
        int model = 0;
        ASSERT_EQ(KL_DecodeEventListFile(bytes, unit, events, model).outcome, DRKPFileReadResult::Read);
        EXPECT_EQ(model, stored);
        EXPECT_EQ(KL_EncodeEventListFile(unit, events), bytes);
    }
}

TEST(FamilyDataFiles, DorrunFileFillsEveryTable) {
    DRSBDataFile data;
    ASSERT_EQ(ReadDorrun(DorrunFile(), data).outcome, DRKPFileReadResult::Read);
    // The tables are one-based with slot 0 unused: 3 session slots hold two sessions, 6 record
    // slots hold five records, and 3 event slots hold two events.
    ASSERT_EQ(data.Sessions.size(), 3u);
    ASSERT_EQ(data.Records.size(), 6u);
    ASSERT_EQ(data.Events.size(), 3u);
    const DRSBSessionHeader& first = data.Sessions[1];
    EXPECT_EQ(first.SerialNumber, 41234);
    EXPECT_EQ(first.FirmwareText, "2.10");
    // The comment reads back padded to 80 characters, the width it has in the file.
    EXPECT_EQ(first.Comment, QString("Tank 4 entry").leftJustified(80));
    EXPECT_EQ(first.TOX1STELAlarm, 100);
    EXPECT_EQ(first.TOX2STELAlarm, 15);
    EXPECT_EQ(first.TOX1PeakSTEL, 20);
    EXPECT_EQ(first.PointsReceived, 3);
    EXPECT_EQ(data.Records[4].SessionIndex, 2);
    // The raw overrange code -998 stays in the record as read.
    EXPECT_EQ(data.Records[4].LELPeak, -998);
    EXPECT_EQ(data.InstrumentSerialNumber, 41234);
    // The first event lies inside session 1; the second on no session.
    EXPECT_EQ(data.Events[1].StartTime, QDateTime(QDate(2005, 3, 5), QTime(13, 1, 30), Qt::UTC));
    EXPECT_EQ(data.Events[1].SessionMark, "A");
    EXPECT_EQ(data.Events[2].SessionMark, "N");
    EXPECT_EQ(data.Events[2].EndTime, QDateTime(QDate(2005, 3, 5), QTime(0, 0, 40), Qt::UTC));
}

TEST(FamilyDataFiles, OlderFormatsReadWithoutStelLevels) {
    // Format 1 carries one unused word where format 3 has TOX1STELAlarm;
    // format 2 two; neither has TOX2STELAlarm and the two peak STELs.
    const QByteArray tail3 = "0,0,100,50,25,5,15,20,-999,3,";
    // Each older format changes the first line from 3 to its own number. It also rewrites the
    // header tails of both sessions, session 1's through tail3 and session 2's through the third
    // edit, shortening each as the comment above describes.
    for (const auto& [format, tail] : {std::pair{"1", QByteArray("0,0,7,50,25,5,3,")},
                                       std::pair{"2", QByteArray("0,0,7,8,50,25,5,3,")}}) {
        SCOPED_TRACE(format);
        QByteArray bytes = Edited(DorrunFile(), "3\r\n2\r\n", QByteArray(format) + "\r\n2\r\n");
        bytes = Edited(bytes, tail3, tail);
        bytes = Edited(bytes, "1,0,0,0,2,0,100,50,25,5,15,-999,-999,2,",
                       QByteArray(format) == "1" ? "1,0,0,0,2,0,9,50,25,5,2," : "1,0,0,0,2,0,9,9,50,25,5,2,");
        DRSBDataFile data;
        ASSERT_EQ(ReadDorrun(bytes, data).outcome, DRKPFileReadResult::Read);
        EXPECT_TRUE(data.Sessions[2].Comment.trimmed().isEmpty());
        // Both headers must get -999 in all four STEL fields. LELWarningAlarm must still read 50,
        // which shows the fields after the shortened header stayed aligned.
        for (const DRSBSessionHeader& h : {data.Sessions[1], data.Sessions[2]}) {
            EXPECT_EQ(h.TOX1STELAlarm, -999);
            EXPECT_EQ(h.TOX2STELAlarm, -999);
            EXPECT_EQ(h.TOX1PeakSTEL, -999);
            EXPECT_EQ(h.TOX2PeakSTEL, -999);
            EXPECT_EQ(h.LELWarningAlarm, 50);
        }
        // PointsReceived and the record count show that the records after the shortened headers
        // still read in place.
        EXPECT_EQ(data.Sessions[1].PointsReceived, 3);
        EXPECT_EQ(data.Records.size(), 6u);
    }
}

TEST(FamilyDataFiles, DamagedDorrunFilesAreRefusedWhole) {
    const QByteArray file = DorrunFile();
    // This is the start of the last record; keeping 8 bytes past it leaves that record half
    // written.
    const qsizetype lastRecord = file.indexOf("2,0,209,209,0,0");
    struct Case {
        const char* what;
        QByteArray bytes;
        DRKPFileReadResult::Outcome outcome;
    };
    // The first line is the format and the second the session count.
    const QByteArray thirteenSessions = Edited(file, "3\r\n2\r\n", "3\r\n13\r\n");
    // Each case damages one thing. Two cases give an unknown format, 4 or a non-number, and one
    // gives 13 sessions. In another, session 2 announces 2499 points, which with session 1's 3
    // makes 2502 records, past 2500. The rest give a negative count, a cut or an empty file. A cut
    // in the headers is SessionsEnded; a cut in a record or before the events is RecordsEnded.
    const std::vector<Case> cases = {
        {"format 4", Edited(file, "3\r\n2\r\n", "4\r\n2\r\n"), DRKPFileReadResult::Refused},
        {"format abc", Edited(file, "3\r\n2\r\n", "abc\r\n2\r\n"), DRKPFileReadResult::Refused},
        {"13 sessions", thirteenSessions, DRKPFileReadResult::Refused},
        {"records past 2500", Edited(file, "15,-999,-999,2,", "15,-999,-999,2499,"), DRKPFileReadResult::Refused},
        {"a negative point count", Edited(file, "15,-999,-999,2,", "15,-999,-999,-2,"), DRKPFileReadResult::Refused},
        {"cut inside a record", file.left(lastRecord + 8), DRKPFileReadResult::RecordsEnded},
        {"cut before the events", file.left(file.indexOf("2,41234\r\n")), DRKPFileReadResult::RecordsEnded},
        {"cut inside the headers", file.left(file.indexOf("0,0,2,41234")), DRKPFileReadResult::SessionsEnded},
        {"empty", QByteArray(), DRKPFileReadResult::Refused},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DRSBDataFile data;
        EXPECT_EQ(ReadDorrun(c.bytes, data).outcome, c.outcome);
    }
}

TEST(FamilyDataFiles, ItemThatDoesNotReadTakesItsDefaultAndTheNextItemsStayInPlace) {
    DRSBDataFile data;
    // Record 2's O2Max becomes "abc", an item that does not read as a number.
    const QByteArray bytes = Edited(DorrunFile(), "1,0,208,195,10,0", "1,0,abc,195,10,0");
    const DRKPFileReadResult result = ReadDorrun(bytes, data);
    // The file still reads. The bad item is reported through itemPlace and itemErrorNumber rather
    // than by refusal.
    ASSERT_EQ(result.outcome, DRKPFileReadResult::Read);
    EXPECT_EQ(result.itemPlace, "Datalogger Record");
    EXPECT_EQ(result.itemErrorNumber, 13);
    // O2Max takes -999, while O2Min 195 and Status 1 later on the same line read as written.
    // Record 3 keeps its O2Max of 209, so the reader stayed in place past the bad item.
    EXPECT_EQ(data.Records[2].O2Max, -999);
    EXPECT_EQ(data.Records[2].O2Min, 195);
    EXPECT_EQ(data.Records[2].Status, 1);
    EXPECT_EQ(data.Records[3].O2Max, 209);

    // A number too wide for its field is an overflow.
    const QByteArray wide = Edited(DorrunFile(), ",\"2.10\",0,0,0,0,0,0,100", ",\"2.10\",0,0,0,0,300,0,100");
    const DRKPFileReadResult overflow = ReadDorrun(wide, data);
    EXPECT_EQ(overflow.itemPlace, "Session 1");
    EXPECT_EQ(overflow.itemErrorNumber, 6);
}

TEST(FamilyDataFiles, TextsNeverBreakTheFile) {
    DRSBDataFile data;
    ASSERT_EQ(ReadDorrun(DorrunFile(), data).outcome, DRKPFileReadResult::Read);
    // The firmware text holds a quote and a control character, and the written file must show each
    // of them as a space.
    data.Sessions[1].FirmwareText = "2\"1\x01";
    const QString longComment = QString("a,b\"c") + QString(76, 'x');  // 81 characters
    data.Sessions[1].Comment = longComment;
    // Encoding must leave the in-memory session as it was.
    const QByteArray written = DR_SB_EncodeDataFile(DorrunModel, data);
    EXPECT_TRUE(written.contains(",\"2 1 \","));
    EXPECT_EQ(data.Sessions[1].Comment, longComment);  // memory keeps the comment whole
    DRSBDataFile back;
    ASSERT_EQ(ReadDorrun(written, back).outcome, DRKPFileReadResult::Read);
    // 81 characters less the comma and the quote leaves 79. Padding with one space on reading back
    // brings it to 80.
    EXPECT_EQ(back.Sessions[1].Comment, "abc" + QString(76, 'x') + " ");
    // The point count and the record count show that everything after the comment still reads in
    // place.
    EXPECT_EQ(back.Sessions[1].PointsReceived, 3);
    EXPECT_EQ(back.Records.size(), 6u);
}

TEST(FamilyDataFiles, WrapCheckRunsOnTheLastSessionOfAFullDatalogger) {
    // One session of 2495 points over a span that would hold far more.
    DRSBDataFile data;
    // The session table is slot 0 plus one session. The 2496 records are slot 0 plus the 2495
    // points, all tagged as session 1.
    data.Sessions.resize(2);
    DRSBSessionHeader& h = data.Sessions[1];
    h.Interval = 60;
    h.StartTime = {60, 130, 0, 0};    // 1 February 2005
    h.StopTime = {60, 202, 182, 208};  // 5 March 2005 13:00
    h.PointsReceived = 2495;
    data.Records.assign(2496, DRSBDataloggerRecord{});
    for (DRSBDataloggerRecord& r : data.Records) r.SessionIndex = 1;
    DRSBDataFile back;
    // The data is written and read back as Sableon, so the decoder runs the wrap check on the last
    // session.
    ASSERT_EQ(ReadDorrun(DR_SB_EncodeDataFile(SableonModel, data), back, SableonModel).outcome,
              DRKPFileReadResult::Read);
    EXPECT_TRUE(back.Sessions[1].Wrapped);
    // The first available time is the 13:00 stop on 5 March 2005 less 2495 × 60 s, which is
    // 149,700 s.
    EXPECT_EQ(back.Sessions[1].FirstAvailableTime,
              QDateTime(QDate(2005, 3, 5), QTime(13, 0), Qt::UTC).addSecs(-2495LL * 60));
    EXPECT_TRUE(back.Sessions[1].WrapText.startsWith("Interval Data before "));
}

TEST(FamilyDataFiles, KiroFilesRefuseWhatTheStoresCannotHold) {
    const QByteArray file = Fixture("dorrun_sableon_kiro/kiropro.kxp");
    KPDataFile data;
    // A session pushing the records past 8184 would shift every later item.
    EXPECT_EQ(KP_KVL_KVR_DecodeDataFile(KiroProModel, Edited(file, "0,0,3,#", "0,0,8185,#"), data).outcome,
              DRKPFileReadResult::Refused);
    // A session count of 513 in place of 1 is refused.
    EXPECT_EQ(KP_KVL_KVR_DecodeDataFile(KiroProModel, Edited(file, "1\r\n1\r\n", "1\r\n513\r\n"), data).outcome,
              DRKPFileReadResult::Refused);
    // A file cut before the first record line ends as RecordsEnded.
    EXPECT_EQ(KP_KVL_KVR_DecodeDataFile(KiroProModel, file.left(file.indexOf("1,0,0,0,-999")), data).outcome,
              DRKPFileReadResult::RecordsEnded);
    // A record item that is no number: default and one report.
    const DRKPFileReadResult item =
        KP_KVL_KVR_DecodeDataFile(KiroProModel, Edited(file, "1,16,30,0,12", "1,16,abc,0,12"), data);
    ASSERT_EQ(item.outcome, DRKPFileReadResult::Read);
    EXPECT_EQ(item.itemPlace, "Datalogger Record");
    // PeakValue takes -999, while AverageValue, later on the same line, still reads 12.
    EXPECT_EQ(data.Records[2].PeakValue, -999);
    EXPECT_EQ(data.Records[2].AverageValue, 12);
}

TEST(FamilyDataFiles, KiroSessionFieldsAndUnitStatement) {
    KPDataFile data;
    ASSERT_EQ(KP_KVL_KVR_DecodeDataFile(KiroProModel, Fixture("dorrun_sableon_kiro/kiropro.kxp"), data).outcome,
              DRKPFileReadResult::Read);
    EXPECT_TRUE(data.Sessions[1].NewGeneration);  // a KiroPro of firmware 9.10
    EXPECT_EQ(data.Sessions[1].LastSpanCalDate, QDateTime(QDate(2012, 5, 1), QTime(8, 30), Qt::UTC));
    EXPECT_EQ(data.Events[1].SessionMark, "A");
    EXPECT_EQ(data.Unit.SerialNumber, 0);  // no unit statement: nothing of another unit

    const QByteArray kvl = Fixture("dorrun_sableon_kiro/kirovision_ch4.kvl");
    // The data object is reused, and this decode loads the KiroVision fixture into it.
    ASSERT_EQ(KP_KVL_KVR_DecodeDataFile(KiroVisionEXModel, kvl, data).outcome, DRKPFileReadResult::Read);
    EXPECT_FALSE(data.Sessions[1].NewGeneration);
    EXPECT_EQ(data.Unit.ModelName, "KiroVision EX");
    EXPECT_EQ(data.Unit.OptionBytes[0], 1);
    // An option byte too big for a byte is passed over without a message.
    const DRKPFileReadResult big =
        KP_KVL_KVR_DecodeDataFile(KiroVisionEXModel, Edited(kvl, "310,1,0,60", "310,300,0,60"), data);
    ASSERT_EQ(big.outcome, DRKPFileReadResult::Read);
    EXPECT_TRUE(big.itemPlace.isEmpty());
    // 300 does not fit a byte and is held at 255. The serial number after it still reads 55002, so
    // the items that follow stayed in place.
    EXPECT_EQ(data.Unit.OptionBytes[0], 255);
    EXPECT_EQ(data.Unit.SerialNumber, 55002);
    // Any other unit item that does not read damages the file.
    EXPECT_EQ(KP_KVL_KVR_DecodeDataFile(KiroVisionEXModel, Edited(kvl, "310,1,0,60", "310,x,0,60"), data).outcome,
              DRKPFileReadResult::Refused);
    // A firmware text that is no number is reported and counts as new.
    const DRKPFileReadResult firmware =
        KP_KVL_KVR_DecodeDataFile(KiroVisionEXModel, Edited(kvl, "\"3.00\"", "\"abc\""), data);
    // The firmware text is a session item, so its report names Session 1.
    EXPECT_EQ(firmware.itemPlace, "Session 1");
    EXPECT_TRUE(data.Sessions[1].NewGeneration);
}

// A stamp is the instrument's clock as written: the hour the local clock
// skips in spring reads like any other, and so do the three written forms.
TEST(FamilyDataFiles, StampsReadAsWrittenWhateverTheLocalClockSkips) {
    // TZ is saved so it can be restored afterwards. A null value means TZ was unset, and it is
    // unset again.
    const QByteArray oldZone = qgetenv("TZ");
    // This is a POSIX rule for Central European time: clocks jump from 02:00 to 03:00 on the last
    // Sunday of March. So 02:30 on 25 March 2012 does not exist in local time, and tzset makes the
    // C library take the new rule.
    qputenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3");
    tzset();
    const QByteArray kxp = Fixture("dorrun_sableon_kiro/kiropro.kxp");
    // The session start is moved into the skipped hour, and the two calibration stamps are
    // rewritten as a date only and a time only.
    const QByteArray edited = Edited(Edited(kxp, "#2012-06-01 09:00:00#", "#2012-03-25 02:30:00#"),
                                     "#2012-05-01#,#2012-05-01 08:30:00#", "#2012-03-25#,#02:30:00#");
    KPDataFile data;
    const DRKPFileReadResult result = KP_KVL_KVR_DecodeDataFile(KiroProModel, edited, data);
    // The zone is restored before any ASSERT, because a failing ASSERT returns early and would
    // leave TZ set for the tests that follow.
    if (oldZone.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", oldZone);
    tzset();
    ASSERT_EQ(result.outcome, DRKPFileReadResult::Read);
    EXPECT_TRUE(result.itemPlace.isEmpty());
    EXPECT_EQ(data.Sessions[1].StartTime, QDateTime(QDate(2012, 3, 25), QTime(2, 30), Qt::UTC));
    // A date-only stamp reads as midnight of that date.
    EXPECT_EQ(data.Sessions[1].LastZeroCalDate, QDateTime(QDate(2012, 3, 25), QTime(0, 0), Qt::UTC));
    // A time-only stamp reads on 30 December 1899.
    EXPECT_EQ(data.Sessions[1].LastSpanCalDate, QDateTime(QDate(1899, 12, 30), QTime(2, 30), Qt::UTC));
    // Encoding must write each stamp back in the form it was read.
    EXPECT_EQ(KP_KVL_KVR_EncodeDataFile(KiroProModel, data), edited);
}

TEST(FamilyDataFiles, EventListFileKeepsItsModel) {
    struct Case {
        QByteArray unit;
        int model;
        QString name;
    };
    const QByteArray file = Fixture("dorrun_sableon_kiro/kiropro_events.kxl");
    // This is the fixture's unit statement, replaced in turn by each case's statement.
    const QByteArray stored = "9,\"KiroPro\"";
    // Each case pairs a stored unit number and name with the model, unit type and model name
    // expected after reading. The last case shows that the stored name and the expected model name
    // need not agree.
    for (const Case& c : {Case{"9,\"KiroPro\"", KiroProModel, "KiroPro"},
                          Case{"14,\"KiroVision IR\"", KiroVisionIRModel, "KiroVision IR"},
                          Case{"0,\"KiroVision IR 2\"", KiroVisionIRModel, "KiroVision IR 2"},
                          Case{"3,\"KiroPro\"", KiroLtdModel, "KiroLtd"}}) {
        SCOPED_TRACE(c.unit.constData());
        KPUnitData unit;
        std::vector<KPEventRecord> events;
        int model = 0;
        ASSERT_EQ(KL_DecodeEventListFile(Edited(file, stored, c.unit), unit, events, model).outcome,
                  DRKPFileReadResult::Read);
        EXPECT_EQ(model, c.model);
        EXPECT_EQ(unit.UnitType, c.model);
        EXPECT_EQ(unit.ModelName, c.name);
        ASSERT_EQ(events.size(), 3u);
        EXPECT_EQ(events[1].SessionMark, "N");
    }
    KPUnitData unit;
    std::vector<KPEventRecord> events;
    int model = 0;
    // A file holding only its first line ends in the session part.
    EXPECT_EQ(KL_DecodeEventListFile("1\r\n", unit, events, model).outcome, DRKPFileReadResult::SessionsEnded);
    // A file cut at the first "#2099" stamp ends in the record part.
    EXPECT_EQ(KL_DecodeEventListFile(file.left(file.indexOf("#2099")), unit, events, model).outcome,
              DRKPFileReadResult::RecordsEnded);
}

// ---- Commands ---------------------------------------------------------------------------

namespace {

// These tests drive the open and save commands, which work on the program's global tables and
// flags rather than on a data object passed in.
class FamilyFileCommands : public ::testing::Test {
protected:
    void SetUp() override {
        // Every modal dialog is recorded by object name and rejected at once, so a command that
        // shows a window never blocks the test.
        modal = std::make_unique<ModalResponderScope>([this](QDialog& dialog) {
            shown << dialog.objectName();
            return int(QDialog::Rejected);
        });
        // Marker values go into each global a command could overwrite, and ExpectEarlierDataKept
        // checks the same values after a failure.
        DRSBSessions.assign(DRSBMaxSessions + 1, {});
        DRSBSessions[1].Comment = "earlier session";
        DRSBSessions[1].PointsReceived = 1;
        DRSBDataloggerRecords.assign(DRSBMaxRecords + 1, {});
        DRSBDataloggerRecords[1].O2Min = 777;
        DREvents.assign(1, {});
        KPUnit = {};
        KPUnit.SerialNumber = 4242;
        SessionCount = 1;
        EventCount = 0;
        DRSBTotalRecordCount = 1;
        CurrentInstrumentType = SableonModel;
        CurrentDataFilePath = dir.file("earlier.sb1");
        SessionDataSaved = false;
        DataFileAvailable = true;
    }
    void TearDown() override {
        // The forms are unloaded while the responder is still installed, so any dialog they raise
        // is still answered.
        UnloadForm<frmEventTable>();
        UnloadForm<frmVexaSummary>();
        modal.reset();
        SessionCount = 0;
        EventCount = 0;
        CurrentDataFilePath.clear();
    }
    // This passes only if the failed command changed none of the globals planted in SetUp.
    // SessionDataSaved staying false also shows that no save was recorded.
    void ExpectEarlierDataKept() const {
        EXPECT_EQ(SessionCount, 1);
        EXPECT_EQ(DRSBSessions[1].Comment, "earlier session");
        EXPECT_EQ(DRSBDataloggerRecords[1].O2Min, 777);
        EXPECT_EQ(KPUnit.SerialNumber, 4242);
        EXPECT_EQ(CurrentInstrumentType, SableonModel);
        EXPECT_EQ(CurrentDataFilePath, dir.file("earlier.sb1"));
        EXPECT_FALSE(SessionDataSaved);
    }
    TempAppDir dir;
    std::unique_ptr<ModalResponderScope> modal;
    QStringList shown;
};

}  // namespace

TEST_F(FamilyFileCommands, FailedOpenSaysWhyAndKeepsTheDataShown) {
    const QByteArray file = DorrunFile();
    struct Case {
        const char* what;
        int model;
        QByteArray bytes;
        QString firstBox;
    };
    // firstBox is a fragment the first message must contain, and an empty value skips that check.
    // The KiroPro case announces 9000 points, more than the store holds.
    const std::vector<Case> cases = {
        {"format 4", DorrunModel, Edited(file, "3\r\n2\r\n", "4\r\n2\r\n"), " 321 ("},
        {"truncated record", DorrunModel, file.left(file.indexOf("2,0,209,209") + 5), ""},
        {"KiroPro past the store", KiroProModel,
         Edited(Fixture("dorrun_sableon_kiro/kiropro.kxp"), "0,0,3,#", "0,0,9000,#"), " 9 ("},
        {"event list cut short", KiroLtdModel, "1\r\n", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dir.write("bad.dat", c.bytes);
        MsgBoxRecorder boxes;
        const QString path = dir.file("bad.dat");
        // The opener is chosen by model: Dorrun data files, KiroLtd event lists, or Kiro data
        // files.
        const bool opened = c.model == DorrunModel     ? DR_SB_OpenDataFile(c.model, "Dorrun", path)
                            : c.model == KiroLtdModel ? KL_OpenEventListFile(path)
                                                      : KP_KVL_KVR_OpenDataFile(c.model, path);
        EXPECT_FALSE(opened);
        ASSERT_FALSE(boxes.calls().isEmpty());
        if (!c.firstBox.isEmpty()) {
            EXPECT_TRUE(boxes.calls().first().prompt.contains(c.firstBox));
        }
        // Only Dorrun failures are expected to end with the general read-error message.
        if (c.model == DorrunModel) {
            EXPECT_EQ(boxes.calls().last().prompt, "An error occurred while reading the file");
        }
        ExpectEarlierDataKept();
    }
    // A Sableon file without sessions holds nothing.
    dir.write("empty.sb1", "3\r\n0\r\n");
    MsgBoxRecorder boxes;
    // The file is format 3 with zero sessions and nothing after. It must fail with exactly one
    // message and change nothing.
    EXPECT_FALSE(DR_SB_OpenDataFile(SableonModel, "Sableon", dir.file("empty.sb1")));
    ASSERT_EQ(boxes.calls().size(), 1);
    ExpectEarlierDataKept();
}

TEST_F(FamilyFileCommands, OpenedFileBecomesTheDataShownAndReportsItemDefaultsOnce) {
    // Two items in one record do not read, O2Max and O2Min.
    QByteArray bytes = Edited(DorrunFile(), "1,0,208,195,10,0", "1,0,abc,x,10,0");
    dir.write("two.drr", bytes);
    MsgBoxRecorder boxes;
    ASSERT_TRUE(DR_SB_OpenDataFile(DorrunModel, "Dorrun", dir.file("two.drr")));
    // Both defaults produce a single message, not one per item.
    ASSERT_EQ(boxes.calls().size(), 1);
    EXPECT_TRUE(boxes.calls()[0].prompt.endsWith("A default value will be used in Datalogger Record"));
    EXPECT_EQ(SessionCount, 2);
    EXPECT_EQ(EventCount, 2);
    // The counts leave out slot 0: two sessions, two events, five records.
    EXPECT_EQ(DRSBTotalRecordCount, 5);
    EXPECT_EQ(DRSBDataloggerRecords[2].O2Min, -999);
    EXPECT_EQ(CurrentInstrumentType, DorrunModel);
    EXPECT_EQ(CurrentDataFilePath, dir.file("two.drr"));
    // A freshly opened file counts as saved.
    EXPECT_TRUE(SessionDataSaved);
    EXPECT_TRUE(DataFileAvailable);
}

TEST_F(FamilyFileCommands, DorrunFileOfEventsAloneShowsTheEventList) {
    // The file is format 3 with no sessions, serial 5150 and a single event line whose comment is
    // 80 spaces.
    dir.write("events.drr", "3\r\n0\r\n1,5150\r\n#2005-03-05 13:01:30#,#2005-03-05 13:02:00#,30,-999,-999,12,3,-999,"
                            "-999,4,2,\"" + QByteArray(80, ' ') + "\"\r\n");
    MsgBoxRecorder boxes;
    ASSERT_TRUE(DR_SB_OpenDataFile(DorrunModel, "Dorrun", dir.file("events.drr")));
    // With no sessions, the event table is the only window shown.
    EXPECT_EQ(shown, QStringList{"frmEventTable"});
    EXPECT_EQ(SessionCount, 0);
    EXPECT_EQ(InstrumentSerialNumber, 5150);
    EXPECT_FALSE(O2Installed);
    EXPECT_TRUE(LELInstalled);
    EXPECT_FALSE(TOX1Installed);
    EXPECT_TRUE(TOX2Installed);
}

TEST_F(FamilyFileCommands, SaveAsWritesTheFileAndCancelKeepsPathAndState) {
    dir.write("two.drr", DorrunFile());
    MsgBoxRecorder boxes;
    ASSERT_TRUE(DR_SB_OpenDataFile(DorrunModel, "Dorrun", dir.file("two.drr")));
    // The data is marked unsaved so that the cancel can be seen leaving the flag alone.
    SessionDataSaved = false;
    {
        // A FileDialogScope with no handler cancels each request and records it.
        FileDialogScope cancel;
        EXPECT_FALSE(DR_SB_SaveDataFileAs(DorrunModel, "Dorrun", "41234"));
        ASSERT_EQ(cancel.requests.size(), 1);
        EXPECT_EQ(cancel.requests[0].filter, "Dorrun DL files (*.drr)|*.drr|");
        EXPECT_EQ(cancel.requests[0].action, 2);
        // The suggested file name starts with the family name and the serial passed in.
        EXPECT_TRUE(cancel.requests[0].fileName.startsWith("Dorrun-#41234_"));
    }
    EXPECT_EQ(CurrentDataFilePath, dir.file("two.drr"));
    EXPECT_FALSE(SessionDataSaved);

    // This handler answers every request with copy.drr.
    FileDialogScope save([this](const FileDialogRequest&) { return dir.file("copy.drr"); });
    EXPECT_TRUE(DR_SB_SaveDataFileAs(DorrunModel, "Dorrun", "41234"));
    // Opening and then saving must give back the fixture unchanged.
    EXPECT_EQ(dir.read("copy.drr"), DorrunFile());
    EXPECT_EQ(CurrentDataFilePath, dir.file("copy.drr"));
    EXPECT_TRUE(SessionDataSaved);
    EXPECT_TRUE(boxes.calls().isEmpty());
}

TEST_F(FamilyFileCommands, KiroFilesSaveAndReopenTheSame) {
    for (const auto& [name, model] : {std::pair{"kiropro.kxp", KiroProModel},
                                      std::pair{"kirovision_ch4.kvl", KiroVisionEXModel}}) {
        SCOPED_TRACE(name);
        const QByteArray bytes = Fixture(QStringLiteral("dorrun_sableon_kiro/") + name);
        dir.write(name, bytes);
        MsgBoxRecorder boxes;
        ASSERT_TRUE(KP_KVL_KVR_OpenDataFile(model, dir.file(name)));
        EXPECT_EQ(CurrentInstrumentType, model);
        // Writing straight after opening must reproduce the fixture byte for byte, with no message
        // shown.
        ASSERT_TRUE(KP_KVL_KVR_WriteDataFile(model, dir.file("again.dat")));
        EXPECT_EQ(dir.read("again.dat"), bytes);
        EXPECT_TRUE(boxes.calls().isEmpty());
    }
}

TEST_F(FamilyFileCommands, KiroProEventListSavedAndReopenedStaysKiroPro) {
    // A KiroLtd event list is opened and written back as KiroPro. Reopening it must take the model
    // from the written file.
    dir.write("list.kxl", Fixture("dorrun_sableon_kiro/kiroltd_events.kxl"));
    MsgBoxRecorder boxes;
    ASSERT_TRUE(KL_OpenEventListFile(dir.file("list.kxl")));
    EXPECT_EQ(CurrentInstrumentType, KiroLtdModel);
    EXPECT_EQ(SessionCount, 0);
    ASSERT_TRUE(KL_WriteEventListFile(KiroProModel, dir.file("pro.kxl")));
    ASSERT_TRUE(KL_OpenEventListFile(dir.file("pro.kxl")));
    EXPECT_EQ(CurrentInstrumentType, KiroProModel);
    EXPECT_EQ(KPUnit.UnitType, KiroProModel);
    EXPECT_EQ(EventCount, 1);
    EXPECT_TRUE(boxes.calls().isEmpty());
}

TEST_F(FamilyFileCommands, FailedSaveLeavesTheOldFileAndIsNoSave) {
    dir.write("old.sb1", "old contents");
    // The file is made read-only for its owner, so writing over it fails.
    QFile::setPermissions(dir.file("old.sb1"), QFile::ReadOwner);
    MsgBoxRecorder boxes;
    // A failed write must keep the old bytes, leave SessionDataSaved false and show one message
    // titled with the family name.
    EXPECT_FALSE(DR_SB_WriteDataFile(SableonModel, "Sableon", dir.file("old.sb1")));
    EXPECT_EQ(dir.read("old.sb1"), "old contents");
    EXPECT_FALSE(SessionDataSaved);
    ASSERT_EQ(boxes.calls().size(), 1);
    EXPECT_EQ(boxes.calls()[0].title, "Sableon Data File Save Error");
}
