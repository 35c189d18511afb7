// The ".vx5" data file: format 2 read and written item by item, the old
// binary image, the format test and the counts a file may hold.
#include "core/Global.h"
#include "core/Settings.h"
#include "families/vexa5/Vexa5.h"
#include "families/vexa5/Vexa5_FileCommands.h"
#include "families/vexa5/Vexa5_Files.h"
#include "platform/Forms.h"
#include "support/Responders.h"
#include "views/SessionViews.h"
#include "views/frmVexaSummary.h"

#include <QAction>
#include <QLineEdit>
#include <QStringList>
#include <gtest/gtest.h>

namespace fenlor {
namespace {

// ---- A format-2 file written by hand -------------------------------------------

QByteArray Lines(const QStringList& lines) { return (lines.join("\r\n") + "\r\n").toLatin1(); }

// Session `index` of the golden file: a CO/H2S dual sensor in slot 1 ("COX").
QStringList SessionLines(int index, int number, int points, const QString& location) {
    // Thirty-six lines: the list index and session number come first, the point count is second to
    // last and the padded comment last, and arrays such as the sensor flags share one
    // comma-separated line. Every block has the same length, so the second session starts 36 lines
    // after the first, which gives the offsets 2, 38 and 74 used below. The nine four-number lines
    // are packed timestamps; the last reads back as TOX3ZeroCal {33, 34, 35, 36}.
    return {QString::number(index),
            QString::number(number),
            "4321",
            "60",
            "0",
            "\"" + location + "\"",
            "\"ANN                         \"",
            "1,0,0,15",
            "100,200,30,40",
            "101,201,31,41",
            "\"O21234\",\"LEL123\",\"10000X\",\"200002\"",
            "\"O2\",\"LEL\",\"COX\",\"SO2\",\"H2S\"",
            "209,208",
            "12,5",
            "355,47,-999",
            "30,2,5",
            "20,1,4",
            "10,-999,3",
            "65,80",
            "195,235",
            "100",
            "350,200,250",
            "20,20,20",
            "100,150,100",
            "1,2,3,4", "5,6,7,8", "9,10,11,12", "13,14,15,16", "17,18,19,20",
            "21,22,23,24", "25,26,27,28", "29,30,31,32", "33,34,35,36",
            "4403",
            QString::number(points),
            "\"" + QString("Shift A bay 3").leftJustified(80) + "\""};
}

// One record: 42 items, one a line.
QStringList RecordLines(int sessionIndex, int recordWord, int base) {
    // Three words, sixteen flag bytes, one more flag byte, twenty readings and two last words make
    // the 42 lines; the readings count up from `base`, so the first is O2Peak (base) and the last
    // TOX3TWA (base + 19), which is how the golden test gets 200 and 219.
    QStringList lines = {QString::number(sessionIndex), QString::number(recordWord), "9029"};
    // The sixteen bytes are four 4-byte flag arrays in turn, so index 12 is the first byte of the
    // fourth; index 2 is the third byte of the first, the line a record offset of +5 replaces.
    for (int i = 0; i < 16; ++i) lines << QString::number(i == 12 ? 1 : 0);  // AlarmFlags4 byte 0
    lines << "4";                                                            // FlagByteA
    for (int i = 0; i < 20; ++i) lines << QString::number(base + i);
    // The -1 reads back as LastWord.
    lines << "0" << "-1";
    return lines;
}

QByteArray GoldenFile() {
    const QString bay = QString("Bay 3, North").leftJustified(28);
    // The format number, then the session count, here matching the two blocks that follow.
    QStringList lines = {"2", "2"};
    lines << SessionLines(1, 7, 2, bay) << SessionLines(2, 9, 1, QString("Dock").leftJustified(28));
    // Session 1 gets two records and session 2 one, matching their point counts 2 and 1; E000h in
    // the record word marks the alarm record that ends each session, so session 1's first record
    // is a plain point.
    lines << RecordLines(1, 7, 100) << RecordLines(1, 7 | 0xE000, 200) << RecordLines(2, 9 | 0xE000, 300);
    return Lines(lines);
}

TEST(Vexa5DataFiles, AGoldenFileReadsAndIsRewrittenByteForByte) {
    const QByteArray golden = GoldenFile();
    const V5DataFileContent content = V5_DecodeDataFile(golden);
    // If the read fails, the reader's errorDescription is printed with the failure.
    ASSERT_EQ(content.outcome, V5DataFileContent::Read) << content.errorDescription.toStdString();
    const V5SessionSet& set = content.set;
    ASSERT_EQ(set.SessionCount(), 2);
    ASSERT_EQ(set.TotalRecordCount(), 3);
    // Sessions and records are indexed from 1 and slot 0 of each array stays unused, so
    // Sessions[1] is the first block and Records[2] the second record.
    const V5SessionHeader& first = set.Sessions[1];
    EXPECT_EQ(first.Location, QString("Bay 3, North").leftJustified(28).toLatin1());
    EXPECT_EQ(first.TOX1Name, "COX  ");
    EXPECT_EQ(first.TOX3Name, "H2S  ");
    EXPECT_EQ(first.O2Name, "O2  ");
    EXPECT_EQ(first.TOX1Serial, "10000X");
    EXPECT_EQ(first.SensorFlags, (V5FlagArray{1, 0, 0, 15}));
    EXPECT_EQ(first.TOX3Peak, -999);
    EXPECT_EQ(first.O2Low, -999);  // not in the file: no reading
    EXPECT_EQ(first.TOX3ZeroCal, (PackedTimestamp{33, 34, 35, 36}));
    EXPECT_EQ(first.FirmwareWord, 4403);
    EXPECT_EQ(set.Sessions[2].PointCount, 1);
    const V5DataloggerRecord& alarm = set.Records[2];
    EXPECT_EQ(alarm.RecordWord, 7 | 0xE000);
    EXPECT_EQ(alarm.TempBatteryWord, 9029);
    EXPECT_EQ(alarm.AlarmFlags4[0], 1);
    EXPECT_EQ(alarm.FlagByteA, 4);
    EXPECT_EQ(alarm.O2Peak, 200);
    EXPECT_EQ(alarm.TOX3TWA, 219);
    EXPECT_EQ(alarm.LastWord, -1);

    // The decoded set must encode back to the same bytes, so the encoder reproduces the CRLF line
    // ends, the quoting and the padding of every text exactly.
    EXPECT_EQ(V5_EncodeDataFile(set.Sessions, set.Records), golden);
}

TEST(Vexa5DataFiles, ACommaInsideAQuotedTextReadsBack) {
    V5SessionSet set;
    // Slot 0 is the unused first entry, so this set holds one session and no records.
    set.Sessions.resize(2);
    set.Records.resize(1);
    set.Sessions[1].ListIndex = 1;
    set.Sessions[1].User = QByteArray("O'Neil, J.").leftJustified(28);
    set.Sessions[1].Location = QByteArray("Tank \"B\", row 2").leftJustified(28);
    const V5DataFileContent back = V5_DecodeDataFile(V5_EncodeDataFile(set.Sessions, set.Records));
    ASSERT_EQ(back.outcome, V5DataFileContent::Read);
    EXPECT_EQ(back.set.Sessions[1].User, QByteArray("O'Neil, J.").leftJustified(28));
    // An embedded double quote comes back as a space, while the comma and the apostrophe are kept.
    EXPECT_EQ(back.set.Sessions[1].Location, QByteArray("Tank  B , row 2").leftJustified(28));
}

// ---- The format test and damaged files --------------------------------------------

// The golden file with the line `line` (0-based) replaced.
QByteArray WithLine(int line, const QString& text) {
    // Splitting on '\n' leaves the '\r' on each line, so the replacement adds it back; the empty
    // element after the final CRLF is kept by join, so the file still ends in a line break.
    QList<QByteArray> lines = GoldenFile().split('\n');
    lines[line] = text.toLatin1() + "\r";
    return lines.join('\n');
}

TEST(Vexa5DataFiles, TheFirstItemChoosesTheReader) {
    struct Case {
        const char* first;
        V5DataFileContent::Outcome outcome;
    };
    // A short file taken for the old image ends before its session blocks do.
    const Case cases[] = {{"0", V5DataFileContent::SessionsEnded}, {"1", V5DataFileContent::SessionsEnded},
                          {"abc", V5DataFileContent::SessionsEnded}, {"2", V5DataFileContent::Read},
                          {"3", V5DataFileContent::Unsupported},      {"-1", V5DataFileContent::Unsupported}};
    // Only the first item changes; "0", "1" and a non-number go to the old-image reader, which
    // runs out of bytes, while 3 and -1 are refused as unsupported format numbers.
    for (const Case& c : cases) EXPECT_EQ(V5_DecodeDataFile(WithLine(0, c.first)).outcome, c.outcome) << c.first;
}

TEST(Vexa5DataFiles, CountsAndIndexesTheArraysCannotHoldAreRefused) {
    struct Case {
        const char* what;
        int line;
        const char* text;
    };
    const int firstSession = 2, secondSession = 38, firstRecord = 74;
    const Case cases[] = {
        {"46 sessions", 1, "46"},
        {"a negative session count", 1, "-1"},
        {"a negative point count", firstSession + 34, "-1"},
        {"more points than the ring holds", secondSession + 34, "7199"},
        {"a list index naming no session", firstSession, "3"},
        {"a record naming no session", firstRecord, "3"},
        {"a flag byte past 255", firstRecord + 5, "256"},
        {"a word that is no number", firstSession + 3, "sixty"},
    };
    for (const Case& c : cases) {
        const V5DataFileContent content = V5_DecodeDataFile(WithLine(c.line, c.text));
        EXPECT_EQ(content.outcome, V5DataFileContent::Error) << c.what;
        // Each refusal carries a non-zero error number as well as the Error outcome.
        EXPECT_NE(content.errorNumber, 0) << c.what;
    }
}

TEST(Vexa5DataFiles, AFileEndingEarlySaysWhere) {
    const QByteArray golden = GoldenFile();
    // The search finds the line break before the first record (session index 1, record word 7,
    // word 9029), so left(records + 2) keeps every session block and none of the records.
    const qsizetype records = golden.indexOf("\r\n1\r\n7\r\n9029");
    // 200 bytes end inside the first session block.
    EXPECT_EQ(V5_DecodeDataFile(golden.left(200)).outcome, V5DataFileContent::SessionsEnded);
    EXPECT_EQ(V5_DecodeDataFile(golden.left(records + 2)).outcome, V5DataFileContent::RecordsEnded);
    // Cutting 10 bytes leaves the last record short.
    EXPECT_EQ(V5_DecodeDataFile(golden.chopped(10)).outcome, V5DataFileContent::RecordsEnded);
    // A file with no sessions is complete and reads.
    EXPECT_EQ(V5_DecodeDataFile(Lines({"2", "0"})).outcome, V5DataFileContent::Read);
}

// ---- The old binary image ------------------------------------------------------------

void PutLE(QByteArray& bytes, qsizetype at, quint32 value, int size) {
    // Writes `size` bytes low byte first: 1148h with size 2 gives 48h then 11h.
    for (int i = 0; i < size; ++i) bytes[at + i] = char((value >> (8 * i)) & 0xFF);
}

// The image holds 45 comment blocks of 80 bytes, then 45 session headers of 224 bytes, then the
// ring of 64-byte record slots; the first comment block belongs to header slot 0, as the Comment
// check shows.
constexpr int HeadersAt = 45 * 80;
constexpr int RecordsAt = HeadersAt + 45 * 224;

// One session (number 1, header slot 0): its alarm record in slot 7,199 and
// two data records wrapping round to slots 0 and 1.
QByteArray OldImage() {
    // Every header and record slot is first marked unused with DDDDh in its first word; only the
    // slots given a session number below count.
    QByteArray image(int(V5OldFileSize), '\0');
    for (int s = 0; s < 45; ++s) PutLE(image, HeadersAt + s * 224, 0xDDDD, 2);
    for (int r = 0; r < 7200; ++r) PutLE(image, RecordsAt + r * 64, 0xDDDD, 2);
    image.replace(0, 17, "2 first comment  ");  // a comment that starts like a format number
    const int h = HeadersAt;
    PutLE(image, h, 1, 2);
    PutLE(image, h + 2, 4321, 2);
    PutLE(image, h + 4, 30, 2);
    image.replace(h + 8, 4, "DOCK");
    // Little-endian, the bytes land as 0Fh 00h 00h 01h, and SensorFlags reads them reversed as {1,
    // 0, 0, 0Fh}; EndStamp and TOX3ZeroCal are reversed the same way.
    PutLE(image, h + 64, 0x0100000F, 4);  // flag byte 3 first
    PutLE(image, h + 72, 0x11223344, 4);  // EndStamp, byte 3 first
    image.replace(h + 108, 5, "COX  ");
    PutLE(image, h + 123, 0x7FFF, 2);     // O2Low: 7FFFh reads as 0
    PutLE(image, h + 125, 0x8000, 2);     // O2Peak -32768
    PutLE(image, h + 157, 0xFFFB, 2);     // LowTemperature -5
    PutLE(image, h + 161, 195, 2);        // O2LowAlarm
    PutLE(image, h + 181, 0xFFFF, 2);     // TOX3STELAlarm is unsigned
    PutLE(image, h + 217, 0x55667788, 4); // TOX3ZeroCal
    PutLE(image, h + 221, 0x1148, 2);
    image[h + 223] = 'Z';                 // the last byte is not read
    // The last ring slot holds session 1's number with E000h set: the alarm record.
    PutLE(image, RecordsAt + 7199 * 64, 0xE001, 2);
    // Record offsets used: +0 the session number, +2 O2Peak, +40 TOX3TWA, +42 TempBatteryWord, +47
    // AlarmFlags1 byte 3, +60 FlagByteA, +62 LastWord.
    for (int slot : {0, 1}) {
        const int r = RecordsAt + slot * 64;
        PutLE(image, r, 1, 2);
        PutLE(image, r + 2, 200 + slot, 2);  // O2Peak
        PutLE(image, r + 40, 0xFFFE, 2);     // TOX3TWA -2
        PutLE(image, r + 42, 0x80FB, 2);     // TempBatteryWord, unsigned
        image[r + 47] = 0x01;                // AlarmFlags1 byte 3
        image[r + 60] = 0x04;                // FlagByteA
        PutLE(image, r + 62, 0x1234, 2);
    }
    return image;
}

TEST(Vexa5DataFiles, AnOldImageIsTakenByItsSizeAndConverted) {
    // The size selects the old reader although the first bytes read "2 ...".
    const V5DataFileContent content = V5_DecodeDataFile(OldImage());
    ASSERT_EQ(content.outcome, V5DataFileContent::Read);
    const V5SessionSet& set = content.set;
    ASSERT_EQ(set.SessionCount(), 1);
    const V5SessionHeader& h = set.Sessions[1];
    EXPECT_EQ(h.SerialNumber, 4321);
    EXPECT_EQ(h.Location.left(4), "DOCK");
    EXPECT_EQ(h.SensorFlags, (V5FlagArray{1, 0, 0, 0x0F}));
    EXPECT_EQ(h.EndStamp, (PackedTimestamp{0x11, 0x22, 0x33, 0x44}));
    EXPECT_EQ(h.TOX3ZeroCal, (PackedTimestamp{0x55, 0x66, 0x77, 0x88}));
    EXPECT_EQ(h.TOX1Name, "COX  ");
    EXPECT_EQ(h.O2Low, 0);
    EXPECT_EQ(h.O2Peak, -32768);
    EXPECT_EQ(h.LowTemperature, -5);
    EXPECT_EQ(h.O2LowAlarm, 195);
    EXPECT_EQ(h.TOX3STELAlarm, 0xFFFF);
    EXPECT_EQ(h.FirmwareWord, 0x1148);
    EXPECT_TRUE(h.Comment.startsWith("2 first comment"));
    // The image writes no point count; the three are the ring slots that carry session 1: slots 0,
    // 1 and 7199.
    EXPECT_EQ(h.PointCount, 3);
    ASSERT_EQ(set.TotalRecordCount(), 3);
    // The wrapped ring is unrolled: slots 0 and 1 become records 1 and 2, and the alarm record
    // from slot 7199 comes last.
    EXPECT_EQ(set.Records[1].O2Peak, 200);
    EXPECT_EQ(set.Records[2].O2Peak, 201);
    EXPECT_EQ(set.Records[3].RecordWord, 0xE001);  // the alarm record ends the session
    // TOX3TWA reads FFFEh signed as -2, while TempBatteryWord keeps 80FBh unsigned.
    EXPECT_EQ(set.Records[1].TOX3TWA, -2);
    EXPECT_EQ(set.Records[1].TempBatteryWord, 0x80FB);
    EXPECT_EQ(set.Records[1].AlarmFlags1[3], 1);
    EXPECT_EQ(set.Records[1].FlagByteA, 4);
    EXPECT_EQ(set.Records[1].LastWord, 0x1234);

    // A converted image saves as format 2 and reads back the same.
    const V5DataFileContent saved = V5_DecodeDataFile(V5_EncodeDataFile(set.Sessions, set.Records));
    ASSERT_EQ(saved.outcome, V5DataFileContent::Read);
    EXPECT_EQ(saved.set.Records[3].RecordWord, 0xE001);
    EXPECT_EQ(saved.set.Sessions[1].PointCount, 3);
}

// Unused slots as an instrument leaves them, DDh throughout, convert as the
// marked ones do; a slot of DDh that carries a session number is a record of
// that session, its readings DDDDh.
TEST(Vexa5DataFiles, AnOldImageWhoseUnusedSlotsAreAllDDhConvertsTheSame) {
    QByteArray image = OldImage();
    // Overwrites slots 2 to 7198 (7197 slots of 64 bytes) with DDh, leaving slots 0 and 1 and the
    // alarm slot 7199 as they were.
    image.replace(RecordsAt + 2 * 64, 7197 * 64, QByteArray(7197 * 64, char(0xDD)));
    const V5DataFileContent marked = V5_DecodeDataFile(OldImage());
    const V5DataFileContent filled = V5_DecodeDataFile(image);
    ASSERT_EQ(filled.outcome, V5DataFileContent::Read);
    // Compared through the encoder, the two sets give identical format-2 bytes.
    EXPECT_EQ(V5_EncodeDataFile(filled.set.Sessions, filled.set.Records),
              V5_EncodeDataFile(marked.set.Sessions, marked.set.Records));

    // Giving slot 2 session number 1 adds it to the session: four points, and as the third record
    // its DDDDh readings read signed as 56797 - 65536 = -8739 for O2Peak and unsigned for
    // LastWord.
    PutLE(image, RecordsAt + 2 * 64, 1, 2);
    const V5DataFileContent longer = V5_DecodeDataFile(image);
    ASSERT_EQ(longer.outcome, V5DataFileContent::Read);
    EXPECT_EQ(longer.set.Sessions[1].PointCount, 4);
    EXPECT_EQ(longer.set.Records[3].O2Peak, 0xDDDD - 65536);
    EXPECT_EQ(longer.set.Records[3].LastWord, 0xDDDD);
}

TEST(Vexa5DataFiles, OldImagesOfTheWrongSizeOrContent) {
    const QByteArray image = OldImage();
    // Its first item is no number, so the old reader takes it and finds it short.
    EXPECT_EQ(V5_DecodeDataFile(image.chopped(1)).outcome, V5DataFileContent::RecordsEnded);
    // 1000 bytes end inside the comment blocks, reported as SessionsEnded.
    EXPECT_EQ(V5_DecodeDataFile(image.left(1000)).outcome, V5DataFileContent::SessionsEnded);
    QByteArray noAlarm = image;
    PutLE(noAlarm, RecordsAt + 7199 * 64, 0xDDDD, 2);
    // Without the marked alarm slot the session has no record to end it.
    EXPECT_EQ(V5_DecodeDataFile(noAlarm).outcome, V5DataFileContent::NoAlarmRecord);
    QByteArray empty = image;
    // Unmarking all three record slots leaves session 1's header with no record, reported as
    // NoValidSession.
    for (int slot : {0, 1, 7199}) PutLE(empty, RecordsAt + slot * 64, 0xDDDD, 2);
    EXPECT_EQ(V5_DecodeDataFile(empty).outcome, V5DataFileContent::NoValidSession);
}

// ---- Open and save -------------------------------------------------------------------

class Vexa5FileCommands : public ::testing::Test {
protected:
    // Each test starts from one saved session with serial 999 at a known path, so a failed open
    // shows itself by this state surviving.
    void SetUp() override {
        test::LoadEnglishTables();
        // AppDir points at the temporary folder for the run.
        AppDir = dir.path() + "/";
        // What was shown before: one session from another file, saved.
        V5SessionHeader shown;
        shown.SerialNumber = 999;
        V5Sessions = {V5SessionHeader{}, shown};
        V5DataloggerRecords.assign(1, {});
        SessionCount = 1;
        CurrentDataFilePath = dir.file("before.vx5");
        DataFileAvailable = true;
        SessionDataSaved = true;
    }
    // The globals outlive the fixture, so they are put back empty and the summary window is
    // unloaded before the next test.
    void TearDown() override {
        UnloadForm<frmVexaSummary>();
        V5Sessions.assign(1, {});
        V5DataloggerRecords.assign(1, {});
        SessionCount = 0;
        CurrentDataFilePath.clear();
        DataFileAvailable = false;
    }

    // Writes the bytes into the temporary folder and returns the full path for V5_OpenDataFile.
    QString Write(const QString& name, const QByteArray& bytes) {
        dir.write(name, bytes);
        return dir.file(name);
    }
    void ExpectNothingChanged() {
        EXPECT_EQ(SessionCount, 1);
        EXPECT_EQ(V5Sessions[1].SerialNumber, 999);
        EXPECT_EQ(CurrentDataFilePath, dir.file("before.vx5"));
        EXPECT_TRUE(DataFileAvailable);
    }

    test::TempAppDir dir;
    test::MsgBoxRecorder boxes;
};

TEST_F(Vexa5FileCommands, AFileThatDoesNotReadKeepsWhatWasShown) {
    struct Case {
        const char* what;
        QByteArray bytes;
        const char* title;
    };
    const Case cases[] = {
        {"unsupported format", WithLine(0, "3"), "Unsupport Vexa 5 File Format"},
        {"bad count", WithLine(1, "46"), "Vexa 5 File Read Error"},
        {"cut short", GoldenFile().chopped(10), ""},
        {"old image without its alarm record", OldImage().replace(RecordsAt + 7199 * 64, 2, "\xDD\xDD"),
         "Data Table Error"},
    };
    // Each bad file in these cases costs exactly one message box, a false return and no change to
    // the state set up before; the cut-short case's box title is not checked.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int before = boxes.calls().size();
        EXPECT_FALSE(V5_OpenDataFile(Write("bad.vx5", c.bytes)));
        ASSERT_EQ(boxes.calls().size(), before + 1);
        if (*c.title) {
            EXPECT_EQ(boxes.calls().last().title.toStdString(), c.title);
        }
        ExpectNothingChanged();
    }
}

TEST_F(Vexa5FileCommands, OpeningShowsTheFirstSessionAndEnablesSave) {
    const QString path = Write("golden.vx5", GoldenFile());
    ASSERT_TRUE(V5_OpenDataFile(path));
    EXPECT_TRUE(boxes.calls().isEmpty());
    EXPECT_EQ(SessionCount, 2);
    EXPECT_EQ(CurrentSessionIndex, 1);
    EXPECT_EQ(CurrentDataFilePath, path);
    EXPECT_TRUE(SessionDataSaved);
    frmVexaSummary& form = LoadedForm<frmVexaSummary>();
    // Menu item 2, File > Save, is enabled once a file is open.
    EXPECT_TRUE(form.mnuFileItem[2]->isEnabled());
    EXPECT_EQ(form.txt_Location->text().toStdString(), " Bay 3, North  ");
    // The raw TOX1 peak 355 shows as 3.55 ppm because slot 1's serial "10000X" ends in X, the same
    // hundredths scaling the data table uses.
    EXPECT_EQ(form.txt_TOX1_Peak->text(), " 3.55 ppm");
}

TEST_F(Vexa5FileCommands, SaveAsWritesFormat2AndACancelKeepsThePath) {
    ASSERT_TRUE(V5_OpenDataFile(Write("golden.vx5", GoldenFile())));
    const QString opened = CurrentDataFilePath;
    {
        // A FileDialogScope with no answer cancels the dialog, so the save returns false and the
        // path stays.
        test::FileDialogScope cancel;
        EXPECT_FALSE(V5_SaveDataFileAs("4321"));
        ASSERT_EQ(cancel.requests.size(), 1);
        // The suggested file name carries the serial passed in.
        EXPECT_TRUE(cancel.requests[0].fileName.contains("4321")) << cancel.requests[0].fileName.toStdString();
    }
    EXPECT_EQ(CurrentDataFilePath, opened);

    const QString copy = dir.file("copy.vx5");
    // Cleared so the save can be seen to set it again.
    SessionDataSaved = false;
    test::FileDialogScope answer([&](const FileDialogRequest&) { return copy; });
    // A successful Save As moves the current path to the new file and writes the golden bytes
    // unchanged.
    ASSERT_TRUE(V5_SaveDataFileAs("4321"));
    EXPECT_EQ(CurrentDataFilePath, copy);
    EXPECT_TRUE(SessionDataSaved);
    EXPECT_EQ(dir.read("copy.vx5"), GoldenFile());
}

// The scheduled download saves through the summary window's File > Save under
// the automatic name it set, with nobody there to answer a box.
TEST_F(Vexa5FileCommands, AnUnattendedSaveFromTheSummaryWindowWritesTheFile) {
    ASSERT_TRUE(V5_OpenDataFile(Write("golden.vx5", GoldenFile())));
    CurrentDataFilePath = dir.file("SITE_1_2_2025.vx5");
    SessionDataSaved = false;
    // With AutoDownloadMode set, File > Save writes to the path already set and shows no box; the
    // flag is cleared straight after so later tests run attended.
    AutoDownloadMode = true;
    LoadedForm<frmVexaSummary>().mnuFileItem_Click(2);
    AutoDownloadMode = false;
    EXPECT_TRUE(SessionDataSaved);
    EXPECT_EQ(dir.read("SITE_1_2_2025.vx5"), GoldenFile());
    EXPECT_TRUE(boxes.calls().isEmpty());
}

TEST_F(Vexa5FileCommands, AFailedSaveSaysSoAndIsNotASave) {
    SessionDataSaved = false;
    // The folder does not exist, so the write fails.
    EXPECT_FALSE(V5_WriteDataFile(dir.file("no such folder/x.vx5")));
    // A failed write leaves SessionDataSaved false and shows exactly one box.
    EXPECT_FALSE(SessionDataSaved);
    ASSERT_EQ(boxes.calls().size(), 1);
    EXPECT_EQ(boxes.calls()[0].title, "Vexa 5 Data File Save Error");
}

}  // namespace
}  // namespace fenlor
