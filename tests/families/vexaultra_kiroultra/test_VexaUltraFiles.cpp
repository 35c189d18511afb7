// The ".vxu" data file: its byte layout, written by hand here, read and
// rewritten byte for byte; files that end early; opening, saving and saving
// as from the session windows; a download saved and read back.
#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QTest>

#include "core/Global.h"
#include "core/Utilities.h"
#include "families/vexaultra_kiroultra/VexaUltra.h"
#include "families/vexaultra_kiroultra/VexaUltraTestBytes.h"
#include "families/vexaultra_kiroultra/VexaUltra_FileCommands.h"
#include "families/vexaultra_kiroultra/VexaUltra_Files.h"
#include "families/vexaultra_kiroultra/VexaUltra_Link.h"
#include "families/vexaultra_kiroultra/VexaUltra_Sessions.h"
#include "families/vexaultra_kiroultra/VexaUltra_Summary.h"
#include "link/Instrument_IO_Codec.h"
#include "platform/Forms.h"
#include "support/Beeps.h"
#include "support/Responders.h"
#include "views/SessionViews.h"
#include "views/frmVexaSummary.h"

namespace fenlor {
namespace {

// The file layout: 45 comments of 80 bytes come first, the headers start at 3600 (45·80), and the
// records start at 10800 (3600 + 45·160).
constexpr int HeadersAt = 3600;
constexpr int RecordsAt = 10800;

// Writes `value` low byte first over `width` bytes.
void PutLow(QByteArray& bytes, int offset, quint32 value, int width = 2) {
    // Only the low width bytes of value are written; higher bits are dropped.
    for (int i = 0; i < width; ++i) bytes[offset + i] = char(value >> (8 * i));
}

// Overwrites text.size() bytes in place, so the file size stays the same.
void PutText(QByteArray& bytes, int offset, const QByteArray& text) { bytes.replace(offset, text.size(), text); }

constexpr quint32 Start = 0x38CAD49D;
constexpr quint32 End = 0x38CAE2AD;

// A file as the layout describes it: session 1 (O2, TOX1, TOX2) in slot 0
// and session 2 (LEL) in slot 1, slot 2 empty; session 1's start record and
// three data records, then session 2's start record and two records.
QByteArray HandWrittenFile() {
    QByteArray file(int(VUDataFileSize), '\0');
    // Every comment slot starts as 80 spaces. Slots 0 and 1 then get text over their first bytes.
    for (int slot = 0; slot < 45; ++slot) PutText(file, 80 * slot, QByteArray(80, ' '));
    PutText(file, 0, "FIRST SHIFT");
    PutText(file, 80, "second - north tank");

    const int h1 = HeadersAt;
    PutLow(file, h1 + 0, 1);
    PutLow(file, h1 + 2, 4321);
    PutLow(file, h1 + 4, 60);
    PutText(file, h1 + 8, "TANK 7         ");
    PutText(file, h1 + 23, "ANN SMITH      ");
    PutLow(file, h1 + 38, 0x0000000Du, 4);  // flag byte 3 (0Dh) first
    PutLow(file, h1 + 42, Start, 4);        // byte 3 of the stamp first
    PutLow(file, h1 + 46, End, 4);
    PutText(file, h1 + 50, "O10001");
    PutText(file, h1 + 74, "O2  ");
    PutText(file, h1 + 82, "CO   ");
    PutText(file, h1 + 87, "H2S  ");
    PutLow(file, h1 + 92, 180);                    // O2 low
    PutLow(file, h1 + 94, 209);                    // O2 peak
    PutLow(file, h1 + 98, 120);                    // TOX1 peak
    // A negative limit is stored as its 16-bit two's complement: −999 becomes 64537.
    PutLow(file, h1 + 102, quint32(-999 + 65536)); // TOX1 STEL
    // 65531 is 65536 − 5.
    PutLow(file, h1 + 110, 65531);                 // low temperature, -5 °F
    PutLow(file, h1 + 112, 78);                    // peak temperature
    PutLow(file, h1 + 114, 195);                   // O2 low level
    // Offset 144 within the header (132 + 12) holds a 4-byte stamp, written like the others.
    PutLow(file, h1 + 132 + 12, Start - 86400, 4); // O2 zero calibration

    const int h2 = HeadersAt + 160;
    PutLow(file, h2 + 0, 2);
    PutLow(file, h2 + 2, 4321);
    PutLow(file, h2 + 4, 30);
    // Session 2 starts at End, where session 1 ended, and ends 90 later. It is therefore the later
    // of the two.
    PutLow(file, h2 + 38, 0x00002002u, 4);
    PutLow(file, h2 + 42, End, 4);
    PutLow(file, h2 + 46, End + 90, 4);
    PutLow(file, h2 + 96, 47);

    // 0xDDDD in slot 2's session word is the value the instrument leaves in a slot it never wrote.
    PutLow(file, HeadersAt + 320, 0xDDDD);

    const auto record = [&](int slot, quint32 word0, qint32 reading1, quint32 word14) {
        const int at = RecordsAt + 32 * slot;
        PutLow(file, at, word0);
        // The 16-bit two's complement lets −999 be stored in a 16-bit word.
        PutLow(file, at + 2, quint32(reading1 + 65536) & 0xFFFF);
        PutLow(file, at + 28, word14);
    };
    // The word 0xE001 opens session 1's records, and the three data records after it carry 1.
    // 0xE002 does the same for session 2.
    record(0, 0xE001, 0, 0);
    record(1, 1, 209, 0x2A48);
    record(2, 1, -999, 0x80FB);
    record(3, 1, 208, 0x2A48);
    record(4, 0xE002, 0, 0);
    record(5, 2, 0, 0x2A40);
    record(6, 2, 0, 0x2A40);
    return file;
}

TEST(VexaUltraDataFile, AHandWrittenFileReadsAndIsRewrittenByteForByte) {
    const QByteArray file = HandWrittenFile();
    const VUDataFileContent content = VU_DecodeDataFile(file);
    ASSERT_EQ(content.outcome, VUDataFileContent::Read);
    ASSERT_EQ(content.Headers.size(), 45u);
    // The decoded content always has 45 headers and 3600 records, however many sessions are in
    // use.
    ASSERT_EQ(content.Records.size(), 3600u);

    const VUSessionHeader& s1 = content.Headers[0];
    EXPECT_EQ(s1.Comment, QByteArray("FIRST SHIFT").leftJustified(80, ' '));
    EXPECT_EQ(s1.SessionNumber, 1);
    EXPECT_EQ(s1.SerialNumber, 4321);
    EXPECT_EQ(s1.DatalogInterval, 60);
    EXPECT_EQ(s1.User, "ANN SMITH      ");
    // The 4-byte flag value written low byte first reads back as an array with the 0Dh byte last.
    EXPECT_EQ(s1.SensorFlags, (VUFlagArray{0, 0, 0, 0x0D}));
    EXPECT_EQ(s1.StartStamp, (PackedTimestamp{0x38, 0xCA, 0xD4, 0x9D}));
    EXPECT_EQ(s1.O2Serial, "O10001");
    EXPECT_EQ(s1.TOX2Name, "H2S  ");
    EXPECT_EQ(s1.O2Low, 180);
    EXPECT_EQ(s1.TOX1STEL, -999);
    EXPECT_EQ(s1.LowTemperature, 65531);
    EXPECT_EQ(WordToSignedLimit(s1.LowTemperature), -5);
    EXPECT_EQ(s1.PeakTemperature, 78);
    EXPECT_EQ(s1.O2LowAlarm, 195);
    // The flag value 0x2002 gives the array {0, 0, 0x20, 0x02}, again with byte 3 first in the
    // file.
    EXPECT_EQ(content.Headers[1].SensorFlags, (VUFlagArray{0, 0, 0x20, 0x02}));
    EXPECT_EQ(content.Headers[2].SessionNumber, 0xDDDD);

    EXPECT_EQ(content.Records[0].RecordWord, 0xE001);
    EXPECT_EQ(content.Records[2].Readings[1], -999);
    EXPECT_EQ(VU_RecordTemperatureF(content.Records[2]), -5);

    // The hand-written bytes must come back exactly, including the blank slots and the 0xDDDD
    // marker.
    EXPECT_EQ(VU_EncodeDataFile(content.Headers, content.Records), file);
    // Slot 1 (session 2, the later one) is listed before slot 0. Slot 2 is left out because it has
    // no session.
    EXPECT_EQ(VU_BuildSessionList(content.Headers, content.Records), (std::vector<int>{1, 0}));
}

// Slots the instrument never wrote (DDh throughout) next to slots that differ
// from them in one byte only, at either end or in a reading: each slot reads
// as the record decoder reads it alone, and the file is rewritten byte for byte.
TEST(VexaUltraDataFile, EmptySlotsAndSlotsOneByteFromEmptyReadAndWriteBack) {
    QByteArray file = HandWrittenFile();
    // 3593 slots of 0xDD fill slot 7 through the last slot, 3599.
    file.replace(RecordsAt + 32 * 7, 32 * 3593, QByteArray(32 * 3593, char(0xDD)));
    const struct {
        int slot;
        int byte;
        char value;
    } nearlyEmpty[] = {{8, 0, char(0xDC)}, {9, 31, '\0'}, {10, 2, char(0xFF)}, {3599, 31, char(0xDE)}};
    for (const auto& n : nearlyEmpty) file[RecordsAt + 32 * n.slot + n.byte] = n.value;

    const VUDataFileContent content = VU_DecodeDataFile(file);
    ASSERT_EQ(content.outcome, VUDataFileContent::Read);
    for (int slot : {7, 8, 9, 10, 11, 3598, 3599}) {
        const VUDataloggerRecord alone = VU_DecodeFileDataloggerRecord(file.mid(RecordsAt + 32 * slot, 32));
        // The file decoder must read each slot the same way the single-record decoder reads it
        // alone, blank or nearly blank.
        EXPECT_EQ(VU_EncodeDataloggerRecord(content.Records[std::size_t(slot)]), VU_EncodeDataloggerRecord(alone))
            << slot;
    }
    EXPECT_EQ(content.Records[7].RecordWord, 0xDDDD);
    // Slot 8's first byte is 0xDC, and the word is read low byte first, which gives 0xDDDC.
    EXPECT_EQ(content.Records[8].RecordWord, 0xDDDC);
    EXPECT_EQ(VU_EncodeDataFile(content.Headers, content.Records), file);
}

TEST(VexaUltraDataFile, RecordsForPartOfTheRingWriteTheSlotsPastThemAsBlank) {
    const QByteArray emptySlot(32, char(0xDD));
    // Twenty blank records are given, and record 17 has only its word changed.
    std::vector<VUDataloggerRecord> records(20, VU_DecodeFileDataloggerRecord(emptySlot));
    records[17].RecordWord = 5;
    const QByteArray file = VU_EncodeDataFile({}, records);
    ASSERT_EQ(file.size(), VUDataFileSize);
    for (int slot = 0; slot < 20; ++slot)
        EXPECT_EQ(file.mid(RecordsAt + 32 * slot, 32), slot == 17 ? QByteArray("\x05\x00", 2) + emptySlot.mid(2) : emptySlot)
            << slot;
    // Slots 20 to 3599 (3580 of them) are written as zeros because no record was given for them.
    EXPECT_EQ(file.mid(RecordsAt + 32 * 20), QByteArray(32 * 3580, '\0'));
}

TEST(VexaUltraDataFile, HeadersAndRecordsFromTheInstrumentSurviveTheFile) {
    for (unsigned seed = 1; seed <= 20; ++seed) {
        // For each seed, a header and a record in the instrument's layout go through the file
        // layout and back. They must re-encode to the same instrument bytes.
        VUSessionHeader header = VU_DecodeSessionHeader(test::HeaderImage(seed));
        const QByteArray image = VU_EncodeFileSessionHeader(header);
        ASSERT_EQ(image.size(), 160);
        const VUSessionHeader back = VU_DecodeFileSessionHeader(image);
        EXPECT_EQ(VU_EncodeSessionHeader(back), VU_EncodeSessionHeader(header)) << seed;
        // The temperature word read back from the file, turned signed, equals the value the
        // instrument header decoded to.
        EXPECT_EQ(WordToSignedLimit(back.LowTemperature), header.LowTemperature) << seed;

        const VUDataloggerRecord record = VU_DecodeDataloggerRecord(test::RecordImage(seed));
        const QByteArray recordImage = VU_EncodeFileDataloggerRecord(record);
        ASSERT_EQ(recordImage.size(), 32);
        EXPECT_EQ(VU_EncodeDataloggerRecord(VU_DecodeFileDataloggerRecord(recordImage)),
                  VU_EncodeDataloggerRecord(record));
    }
}

TEST(VexaUltraDataFile, ACommentKeepsOnlyItsPrintableCharactersPaddedTo80) {
    std::vector<VUSessionHeader> headers(45);
    // The tab must not reach the file. The 90-character comment is cut to 80.
    headers[0].Comment = QByteArray("  tank\t#7 {ok}  ");
    headers[1].Comment = QByteArray(90, 'x');
    const QByteArray file = VU_EncodeDataFile(headers, {});
    EXPECT_EQ(file.size(), VUDataFileSize);
    EXPECT_EQ(file.left(80), PadPrintable("  tank\t#7 {ok}  ", 80).toLatin1());
    EXPECT_FALSE(file.left(80).contains('\t'));
    EXPECT_EQ(file.mid(80, 80), QByteArray(80, 'x'));
    // Slot 2's header is default-built, and its comment is written as 80 spaces.
    EXPECT_EQ(file.mid(160, 80), QByteArray(80, ' '));
}

TEST(VexaUltraDataFile, AFileEndingEarlyGivesNothing) {
    const QByteArray file = HandWrittenFile();
    const struct {
        int size;
        VUDataFileContent::Outcome outcome;
    } cases[] = {{0, VUDataFileContent::SessionsEnded},
                 {10000, VUDataFileContent::SessionsEnded},
                 {10800, VUDataFileContent::RecordsEnded},
                 {125999, VUDataFileContent::RecordsEnded},
                 {126000, VUDataFileContent::Read}};
    for (const auto& c : cases) {
        const VUDataFileContent content = VU_DecodeDataFile(file.left(c.size));
        EXPECT_EQ(content.outcome, c.outcome) << c.size;
        if (c.outcome != VUDataFileContent::Read) {
            // A file that ends early yields no headers and no records, so the caller has nothing
            // partial to show.
            EXPECT_TRUE(content.Headers.empty() && content.Records.empty());
        }
    }
}

class VexaUltraFileCommands : public ::testing::Test {
protected:
    void SetUp() override {
        test::LoadEnglishTables();
        VURefDate = QDate(1990, 1, 1);
        // What an earlier file left in the views.
        VUSessions.assign(45, {});
        VUSessions[0].SerialNumber = 777;
        VUSessions[0].SessionNumber = 1;
        VUDataloggerRecords.assign(3600, {});
        VUDataloggerRecords[0].RecordWord = 1;
        VUSessionList = {0};
        SessionCount = 1;
        CurrentDataFilePath = dir.file("before.vxu");
        DataFileAvailable = true;
        SessionDataSaved = true;
    }
    void TearDown() override {
        UnloadForm<frmVexaSummary>();
        VUSessions.clear();
        VUDataloggerRecords.clear();
        VUSessionList.clear();
        SessionCount = 0;
        CurrentDataFilePath.clear();
        DataFileAvailable = false;
        SessionDataSaved = true;
        AutoDownloadMode = false;
    }
    QString Write(const QString& name, const QByteArray& bytes) {
        dir.write(name, bytes);
        return dir.file(name);
    }
    void ExpectNothingChanged() {
        EXPECT_EQ(SessionCount, 1);
        EXPECT_EQ(VUSessions.size(), 45u);
        EXPECT_EQ(VUSessions[0].SerialNumber, 777);
        EXPECT_EQ(VUSessionList, std::vector<int>{0});
        EXPECT_EQ(CurrentDataFilePath, dir.file("before.vxu"));
        EXPECT_TRUE(DataFileAvailable);
    }

    test::TempAppDir dir;
    test::MsgBoxRecorder boxes;
};

TEST_F(VexaUltraFileCommands, AFileThatDoesNotReadWholeKeepsWhatWasShown) {
    QByteArray noSessions = HandWrittenFile();
    // Slots 0–6 are the only records written, so after this no record carries a session number.
    for (int slot = 0; slot < 7; ++slot) PutLow(noSessions, RecordsAt + 32 * slot, 0xDDDD);
    const struct {
        const char* what;
        QByteArray bytes;
        const char* text;
    } cases[] = {
        {"10,000 bytes", HandWrittenFile().left(10000), "reported session data"},
        {"10,800 bytes", HandWrittenFile().left(10800), "all Datalogger records"},
        {"no session with records", noSessions, "No valid data found"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const int before = int(boxes.calls().size());
        EXPECT_FALSE(VU_OpenDataFile(Write("bad.vxu", c.bytes)));
        // Each failure must raise exactly one box, and its text must name what ran short.
        ASSERT_EQ(boxes.calls().size(), before + 1);
        EXPECT_TRUE(boxes.calls().last().prompt.contains(c.text, Qt::CaseInsensitive))
            << boxes.calls().last().prompt.toStdString();
        ExpectNothingChanged();
    }
    // A file that does not exist fails through another path, with its own box title.
    EXPECT_FALSE(VU_OpenDataFile(dir.file("missing.vxu")));
    EXPECT_EQ(boxes.calls().last().title, "File Read Error");
    ExpectNothingChanged();
}

TEST_F(VexaUltraFileCommands, OpeningListsTheSessionsShowsTheLatestAndEnablesSave) {
    const QString path = Write("hand.vxu", HandWrittenFile());
    ASSERT_TRUE(VU_OpenDataFile(path));
    EXPECT_TRUE(boxes.calls().isEmpty());
    EXPECT_EQ(SessionCount, 2);
    EXPECT_EQ(VUSessionList, (std::vector<int>{1, 0}));
    // Index 0 is slot 1, the later session, so its comment "second - north tank" is the one shown.
    EXPECT_EQ(CurrentSessionIndex, 0);
    EXPECT_EQ(CurrentDataFilePath, path);
    EXPECT_EQ(CurrentInstrumentType, VUModelCode);
    frmVexaSummary& form = LoadedForm<frmVexaSummary>();
    // Item 2 of the File menu is the one the unattended save test clicks to save.
    EXPECT_TRUE(form.mnuFileItem[2]->isEnabled());
    EXPECT_EQ(form.txt_Comments->text().trimmed(), "second - north tank");
    EXPECT_EQ(form.txt_LEL_Name->text(), " CH4");

    // The older session keeps the -5 °F it was saved with.
    CurrentSessionIndex = 1;
    // The form is refilled for the second line of the list, which is slot 0.
    VU_InitSessionSummaryForm(VUSessions[VUSessionList[1]]);
    EXPECT_EQ(form.txt_Low_Temp->text(), FormatTemperatureCF(-5));
}

TEST_F(VexaUltraFileCommands, SaveAsWritesTheFileAndACancelKeepsThePath) {
    ASSERT_TRUE(VU_OpenDataFile(Write("hand.vxu", HandWrittenFile())));
    const QString opened = CurrentDataFilePath;
    {
        test::FileDialogScope cancel;
        // The file dialog answers nothing, so the save is cancelled. It still offered vxu and a
        // name carrying the serial.
        EXPECT_FALSE(VU_SaveDataFileAs(" 4321"));
        ASSERT_EQ(cancel.requests.size(), 1);
        EXPECT_EQ(cancel.requests[0].defaultExtension, "vxu");
        EXPECT_EQ(cancel.requests[0].filter, "Vexa Ultra DL files (*.vxu)|*.vxu");
        EXPECT_TRUE(cancel.requests[0].fileName.contains("4321")) << cancel.requests[0].fileName.toStdString();
    }
    EXPECT_EQ(CurrentDataFilePath, opened);
    EXPECT_FALSE(QFileInfo::exists(dir.file("copy.vxu")));

    SessionDataSaved = false;
    const QString copy = dir.file("copy.vxu");
    test::FileDialogScope answer([&](const FileDialogRequest&) { return copy; });
    // This time the dialog names copy.vxu. The save marks the data saved and moves the current
    // path to the new file.
    ASSERT_TRUE(VU_SaveDataFileAs("4321"));
    EXPECT_EQ(CurrentDataFilePath, copy);
    EXPECT_TRUE(SessionDataSaved);
    // The file opened from hand.vxu is written back unchanged.
    EXPECT_EQ(dir.read("copy.vxu"), HandWrittenFile());
}

// The comment box takes only what the data file keeps of a comment: typed
// quotes, commas, semicolons, full stops and backslashes are refused with the
// beep, so the box shows what the file keeps after a save and a reopening.
TEST_F(VexaUltraFileCommands, ACommentIsSavedAsTheBoxShowsIt) {
    ASSERT_TRUE(VU_OpenDataFile(Write("hand.vxu", HandWrittenFile())));
    frmVexaSummary& form = LoadedForm<frmVexaSummary>();
    test::BeepCounter beeps;
    form.txt_Comments->setFocus();
    form.txt_Comments->selectAll();
    // The space is allowed. The two quotes, the comma, the semicolon, the full stop and the
    // backslash are refused: six beeps.
    QTest::keyClicks(form.txt_Comments, "x y z \"q\",w;e.f\\g");
    const QString shown = form.txt_Comments->text();
    EXPECT_EQ(shown, "x y z qwefg");
    EXPECT_EQ(beeps.count, 6);
    // The box's text is stored into the session before Save As writes the file.
    form.SaveComments("Vexa Ultra");

    const QString copy = dir.file("comment.vxu");
    test::FileDialogScope answer([&](const FileDialogRequest&) { return copy; });
    ASSERT_TRUE(VU_SaveDataFileAs("4321"));
    ASSERT_TRUE(VU_OpenDataFile(copy));
    EXPECT_EQ(LoadedForm<frmVexaSummary>().txt_Comments->text().trimmed(), shown);
}

// The scheduled download saves through the summary window's File > Save under
// the name it chose, with nobody there to answer a box.
TEST_F(VexaUltraFileCommands, AnUnattendedSaveFromTheSummaryWindowWritesTheFile) {
    ASSERT_TRUE(VU_OpenDataFile(Write("hand.vxu", HandWrittenFile())));
    // The path is set by hand to the name a scheduled run would have chosen, so the save writes
    // there without asking.
    CurrentDataFilePath = dir.file("SITE_1_2_2025.vxu");
    SessionDataSaved = false;
    const test::AppDirScope appDir(dir.path());  // where the results file goes
    AutoDownloadMode = true;
    // Save goes to CurrentDataFilePath. In scheduled mode it raises no box and logs the file name
    // in the results file.
    LoadedForm<frmVexaSummary>().mnuFileItem_Click(2);
    AutoDownloadMode = false;
    EXPECT_TRUE(SessionDataSaved);
    EXPECT_EQ(dir.read("SITE_1_2_2025.vxu"), HandWrittenFile());
    EXPECT_TRUE(boxes.calls().isEmpty()) << boxes.calls().value(0).prompt.toStdString();
    EXPECT_TRUE(dir.read("AutoDL_Results.txt").contains("SITE_1_2_2025.vxu"));
}

TEST_F(VexaUltraFileCommands, AFailedSaveSaysSoAndIsNotASave) {
    SessionDataSaved = false;
    // The folder does not exist, so the write fails. It raises one box and leaves SessionDataSaved
    // false.
    EXPECT_FALSE(VU_WriteDataFile(dir.file("no such folder/x.vxu")));
    EXPECT_FALSE(SessionDataSaved);
    ASSERT_EQ(boxes.calls().size(), 1);
    EXPECT_EQ(boxes.calls()[0].title, "Vexa Ultra Data File Save Error");
}

}  // namespace
}  // namespace fenlor
