// The Kiro Ultra's ".fnl" file: files written by hand read and rewritten
// byte for byte, with and without the "00002" version text; the header
// text's sensor code; damaged files; and opening and saving through the
// summary window, where a failure changes nothing.
#include "core/Global.h"
#include "core/Settings.h"
#include "core/UITexts.h"
#include "families/vexaultra_kiroultra/KiroUltra_FileCommands.h"
#include "families/vexaultra_kiroultra/KiroUltra_Files.h"
#include "platform/AnsiText.h"
#include "platform/Forms.h"
#include "support/FullDisk.h"
#include "support/Responders.h"
#include "views/SessionViews.h"
#include "views/frmVexaSummary.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace fenlor {
namespace {

// ---- Files written by hand -----------------------------------------------------------

class FileBytes {
public:
    // Appends the bytes and returns this builder, so each helper below chains into one expression
    // that lays out a file in order.
    FileBytes& Raw(const QByteArray& bytes) {
        bytes_ += bytes;
        return *this;
    }
    // Only the low eight bits survive the char cast, so callers pass values from 0 to 255 or words
    // already masked.
    FileBytes& Byte(int value) { return Raw(QByteArray(1, char(value))); }
    // Little-endian, low byte first: 0x1234 goes out as 34h then 12h. The shift binds before the
    // mask, so this is the high byte.
    FileBytes& Word(int value) { return Byte(value & 0xFF).Byte(value >> 8 & 0xFF); }
    // Low word first, so the four bytes come out little-endian: 0x12345678 gives 78h 56h 34h 12h.
    FileBytes& Long(quint32 value) { return Word(int(value & 0xFFFF)).Word(int(value >> 16)); }
    // Pads with spaces up to the field width. A longer text is not cut, so a caller that passes
    // one pushes every later field out of place.
    FileBytes& Text(const QByteArray& text, int size) { return Raw(text.leftJustified(size, ' ')); }
    QByteArray bytes() const { return bytes_; }

private:
    QByteArray bytes_;
};

constexpr quint32 Stop2024 = 1704067200u;  // seconds with time base 1

// The 85-character header text: a CO sensor with the decimal point option,
// alarms 35.0 / 50.0 / 25.0 ppm, serial 4321.
QByteArray HeaderText(int sensorCode) {
    FileBytes f;
    // Read back unchanged as the header's InstTime by the stored-fields test.
    f.Byte(0x00).Byte(0x2A).Byte(0x30).Byte(0x53);  // InstTime
    f.Byte(1).Byte(2).Byte(3).Byte(4).Byte(5).Byte(6).Byte(7).Byte(8);
    f.Word(0x1234).Word(0xBEEF);
    // 31 padded characters plus one more fill the 32-character unit ID. The test checks its size
    // and that the trailing 'Z' is kept.
    f.Text("NORTH DOCK 7", 31).Byte('Z');  // the 32nd character is kept
    // The sensor code sits at offset 48 (4 + 8 + 2 + 2 + 32). The sensor-code test reads that
    // offset for its trace and cuts the text there.
    f.Byte(sensorCode);
    f.Raw("\x3f\x06\x5b\x4f\x66\x6d\x7d\x07");  // the off name in segment codes
    f.Word(250).Word(60).Word(0);                 // TWA, intervals as held
    f.Byte(1).Byte(0).Byte(2).Byte(2);            // options, sensor type, mode
    f.Word(500).Word(350).Word(4321).Word(1);
    f.Byte(9).Byte(10).Byte(11).Byte(12);
    // The final word is read back as the header checksum, 0xA5A5, even though it sums nothing.
    // Reading it does not reject the file over it.
    f.Word(7).Word(1000).Word(0xA5A5);
    return f.bytes();
}

// Fields in the order PutSession writes them, so a brace initializer reads like the record on
// disk.
struct StoredSession {
    quint32 start, stop;
    int duration, interval, quarterHourSum, nibble, decimal, peak, stel, twa;
    QByteArray comment;
    std::vector<int> words;  // the readings as stored
};

// Writes a 24-byte record, then the 80-character comment, then two bytes per reading. The reading
// count is the word at record offsets 22 and 23.
void PutSession(FileBytes& f, const StoredSession& s) {
    f.Long(s.start).Long(s.stop).Word(s.duration).Word(s.interval).Word(s.quarterHourSum);
    f.Byte(s.nibble).Byte(s.decimal).Word(s.peak).Word(s.stel).Word(s.twa).Word(int(s.words.size()));
    f.Text(s.comment, 80);
    for (int w : s.words) f.Word(w);
}

// Time base 1, no version text: two sessions, the newer first, stored as
// processing leaves them; 0, -990 and 25 are stored as 0000h, FC21h and 0019h.
QByteArray TwoSessionFile(int sensorCode = 0) {
    FileBytes f;
    // The session count is the word at offsets 85 and 86, straight after the 85-byte header. The
    // damaged-file tests overwrite those two bytes.
    f.Raw(HeaderText(sensorCode)).Word(2);
    // Duration 180 equals stop minus start, and peak 25 is the largest of 0, -990 and 25.
    PutSession(f, {Stop2024 - 180, Stop2024, 180, 60, 0, 3, 1, 25, 0xFC19, 0xFC19, "Tank 4 (east)", {0, 0xFC21, 25}});
    // Duration 100 is again stop minus start. Peak 11 is the larger of its two readings.
    PutSession(f, {Stop2024 - 7300, Stop2024 - 7200, 100, 50, 0, 0, 0, 11, 0xFC19, 0xFC19, "", {10, 11}});
    return f.bytes();
}

// Time base 2: one session of 3,017 readings a minute, whose 181,020 s
// duration is stored as its low 16 bits.
QByteArray LongSessionFile() {
    // Stop minus start is 181,020 s. Its low 16 bits, 181,020 - 131,072 = 49,948, are all the
    // duration word can hold. Peak 49 is the largest of i % 50.
    StoredSession s{1704000000, 1704181020, 181020 & 0xFFFF, 60, 900, 0, 1, 49, 0xFC19, 0xFC19, "LONG RUN", {}};
    for (int i = 0; i < KUMaxPoints; ++i) s.words.push_back(i % 50);
    FileBytes f;
    // The five-character version text comes before the header and marks time base 2.
    f.Raw("00002").Raw(HeaderText(170)).Word(1);
    PutSession(f, s);
    return f.bytes();
}

TEST(KiroUltraDataFile, FilesWrittenByHandReadAndAreRewrittenByteForByte) {
    struct Case {
        const char* what;
        QByteArray file;
        int timeBase;
        std::size_t sessions;
    };
    const Case cases[] = {{"time base 1, sensor code 0", TwoSessionFile(0), 1, 2},
                          {"sensor code 85", TwoSessionFile(85), 1, 2},
                          {"time base 2, 3,017 readings", LongSessionFile(), 2, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The file is decoded and encoded again. Equal bytes show that every field, padding
        // included, is carried through unchanged.
        KUDataFileContent content = KU_DecodeDataFile(c.file);
        ASSERT_EQ(content.outcome, KUDataFileContent::Read);
        EXPECT_EQ(content.header.TimeBase, c.timeBase);
        ASSERT_EQ(content.sessions.size(), c.sessions);
        EXPECT_EQ(KU_EncodeDataFile(content.header, content.sessions), c.file);
    }
    // Version text 5, header 85, count 2, record 24, comment 80, and 3,017 readings at two bytes
    // each (6,034). KUMaxPoints is therefore 3,017 readings.
    EXPECT_EQ(LongSessionFile().size(), 5 + 85 + 2 + 24 + 80 + 6034);
}

TEST(KiroUltraDataFile, TheStoredFieldsReadAsWritten) {
    const KUDataFileContent content = KU_DecodeDataFile(TwoSessionFile());
    ASSERT_EQ(content.outcome, KUDataFileContent::Read);
    const KUHeaderData& h = content.header;
    EXPECT_EQ(h.InstTime, (KUClock{0x00, 0x2A, 0x30, 0x53}));
    EXPECT_EQ(h.UnitID.size(), 32);
    EXPECT_EQ(h.UnitID.back(), 'Z');
    EXPECT_EQ(h.DataLogInterval, 60);  // in seconds, not the instrument's minus 1
    EXPECT_EQ(h.TwaAlarm, 250);
    EXPECT_EQ(h.OptionFlags, 1);
    EXPECT_EQ(h.SerialNumber, 4321);
    EXPECT_EQ(h.Checksum, 0xA5A5);
    const KUSession& first = content.sessions[0];
    EXPECT_EQ(first.StopTime, double(Stop2024));
    // Stored words are read as signed 16-bit values, so FC21h comes back as -990.
    EXPECT_EQ(first.Samples, (std::vector<qint32>{0, -990, 25}));
    // The comment keeps its space padding to 80 characters.
    EXPECT_EQ(first.Comment, QString("Tank 4 (east)").leftJustified(80));
}

TEST(KiroUltraDataFile, ProcessingAfterTheReadRecomputesWhatTheFileCutShort) {
    KUDataFileContent content = KU_DecodeDataFile(LongSessionFile());
    ASSERT_TRUE(KU_ProcessSessionData(content.sessions, content.header));
    const KUSession& s = content.sessions[0];
    // The duration is recomputed from stop minus start, 181,020 s, not taken from the stored
    // 49,948.
    EXPECT_EQ(s.Duration, 181020);
    EXPECT_EQ(s.Peak, 49);
    EXPECT_NE(s.PeakStel, KUNotComputed);
    // Writing the processed session keeps the same stored words.
    KUDataFileContent again = KU_DecodeDataFile(KU_EncodeDataFile(content.header, content.sessions));
    ASSERT_EQ(again.outcome, KUDataFileContent::Read);
    ASSERT_TRUE(KU_ProcessSessionData(again.sessions, again.header));
    EXPECT_EQ(again.sessions[0].Samples, s.Samples);
    EXPECT_EQ(again.sessions[0].PeakStel, s.PeakStel);
}

TEST(KiroUltraDataFile, TheSensorCodeRoundTripsInDataFilesOnly) {
    struct Case {
        QByteArray text;
        quint8 dataFile, oldConfig;
    };
    // Read as a data file, the byte at offset 48 comes back as is. Read as an old config file, the
    // same byte maps to the third column's value.
    const Case cases[] = {{HeaderText(0), 0, 255},
                          {HeaderText(85), 85, 170},
                          {HeaderText(170), 170, 170},
                          {HeaderText(200), 200, 55},
                          {HeaderText(0).left(48), 0, 255}};  // no sensor code at all
    for (const Case& c : cases) {
        // The trace shows the code byte, or -1 where the text is too short to have one.
        SCOPED_TRACE(c.text.size() > 48 ? int(quint8(c.text[48])) : -1);
        KUHeaderData fromData, fromConfig;
        KU_AssignHeaderDataFromFile(fromData, c.text);
        KU_AssignHeaderDataFromFile(fromConfig, c.text, KUHeaderTextOrigin::OldConfigFile);
        EXPECT_EQ(fromData.SensorCode, c.dataFile);
        EXPECT_EQ(fromConfig.SensorCode, c.oldConfig);
    }
    KUHeaderData h;
    KU_AssignHeaderDataFromFile(h, HeaderText(85));
    // Writing the header reproduces all 85 bytes, sensor code 85 included.
    EXPECT_EQ(KU_WriteHeaderFile(h), HeaderText(85));
}

TEST(KiroUltraDataFile, DamagedFilesGiveNothing) {
    const QByteArray good = TwoSessionFile();
    // The first session record starts at 87, after the header and the count word.
    const qsizetype firstSession = 85 + 2;
    // One past each capacity, so the checks below fail by the smallest margin.
    const int sessionsPast = KUMaxSessions + 1, readingsPast = KUMaxPoints + 1;
    QByteArray tooManySessions = good;
    // Little-endian count word at offsets 85 and 86.
    tooManySessions[85] = char(sessionsPast & 0xFF);
    tooManySessions[86] = char(sessionsPast >> 8);
    QByteArray hugeCount = good;
    hugeCount[85] = hugeCount[86] = char(0xFF);
    QByteArray tooManyReadings = good;
    // The record's reading-count word, at offsets 22 and 23 of the first session.
    tooManyReadings[firstSession + 22] = char(readingsPast & 0xFF);
    tooManyReadings[firstSession + 23] = char(readingsPast >> 8);
    struct Case {
        const char* what;
        QByteArray bytes;
        KUDataFileContent::Outcome outcome;
    };
    // Anything shorter than header plus count gives HeaderEnded, the version text alone included.
    // A cut after that gives SessionsEnded, and a count past capacity gives TooMany.
    const Case cases[] = {
        {"empty", {}, KUDataFileContent::HeaderEnded},
        {"cut in the header", good.left(50), KUDataFileContent::HeaderEnded},
        {"no session count", good.left(85), KUDataFileContent::HeaderEnded},
        {"a version text only", "00002", KUDataFileContent::HeaderEnded},
        {"cut in a record", good.left(firstSession + 10), KUDataFileContent::SessionsEnded},
        {"cut in a comment", good.left(firstSession + 24 + 40), KUDataFileContent::SessionsEnded},
        {"cut in the last reading", good.chopped(1), KUDataFileContent::SessionsEnded},
        {"more sessions than a ring holds", tooManySessions, KUDataFileContent::TooMany},
        {"a count of 65,535", hugeCount, KUDataFileContent::TooMany},
        {"more readings than a session holds", tooManyReadings, KUDataFileContent::TooMany},
    };
    for (const Case& c : cases) {
        const KUDataFileContent content = KU_DecodeDataFile(c.bytes);
        EXPECT_EQ(content.outcome, c.outcome) << c.what;
        // No outcome returns the sessions read before the failure.
        EXPECT_TRUE(content.sessions.empty()) << c.what;
    }
}

// ---- Open and save through the summary window -------------------------------------

class KiroUltraFileCommands : public ::testing::Test {
protected:
    // Sets up a visible unsaved download of one 77-point session. A failed open must leave it as
    // it is.
    void SetUp() override {
        test::LoadEnglishTables();
        // What was shown before: a download of one session, not yet saved.
        KUSessions.assign(1, {});
        KUSessions[0].PointCount = 77;
        KUHeader = KUHeaderData{};
        SessionCount = 1;
        CurrentSessionIndex = 0;
        CurrentInstrumentType = KUModelCode;
        CurrentDataFilePath.clear();
        DataFileAvailable = false;
        // Starts false, so an open that marks the data saved shows up in the checks.
        SessionDataSaved = false;
    }
    // These values are globals shared by every test, so they are put back here.
    void TearDown() override {
        UnloadForm<frmVexaSummary>();
        KUSessions.clear();
        SessionCount = 0;
        CurrentDataFilePath.clear();
        DataFileAvailable = false;
        SessionDataSaved = true;
    }

    QString Write(const QString& name, const QByteArray& bytes) {
        dir.write(name, bytes);
        return dir.file(name);
    }
    // Checks each value SetUp left. A failed open or save must also leave the path empty and the
    // data unsaved.
    void ExpectNothingChanged() {
        EXPECT_EQ(SessionCount, 1);
        ASSERT_EQ(KUSessions.size(), 1u);
        EXPECT_EQ(KUSessions[0].PointCount, 77);
        EXPECT_TRUE(CurrentDataFilePath.isEmpty());
        EXPECT_FALSE(DataFileAvailable);
        EXPECT_FALSE(SessionDataSaved);
    }

    test::TempAppDir dir;
    test::MsgBoxRecorder boxes;
};

TEST_F(KiroUltraFileCommands, OpeningShowsTheNewestSessionAndEnablesSave) {
    struct Case {
        const char* name;
        QByteArray bytes;
        int timeBase;
        const char* points;
    };
    // The label texts carry a leading space. The second case replaces the first's sessions.
    const Case cases[] = {{"older.fnl", TwoSessionFile(), 1, " 3"}, {"long.fnl", LongSessionFile(), 2, " 3017"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = Write(c.name, c.bytes);
        ASSERT_TRUE(KU_OpenDataFile(path));
        EXPECT_TRUE(boxes.calls().isEmpty());
        EXPECT_EQ(KUHeader.TimeBase, c.timeBase);
        EXPECT_EQ(CurrentDataFilePath, path);
        EXPECT_EQ(CurrentSessionIndex, 0);
        // A file just opened counts as saved.
        EXPECT_TRUE(SessionDataSaved);
        frmVexaSummary& form = LoadedForm<frmVexaSummary>();
        // Menu item 2 is Save, which needs a current file path.
        EXPECT_TRUE(form.mnuFileItem[2]->isEnabled());
        EXPECT_EQ(form.txt_Session_Data_Points->text(), c.points);
        EXPECT_EQ(form.lbl_Serial_Num_Value->text(), " 4321");
        EXPECT_TRUE(form.windowTitle().endsWith(c.name)) << form.windowTitle().toStdString();
    }
    EXPECT_EQ(SessionCount, 1);
    // After the long file, the shown session holds the recomputed 181,020 s, not the stored low
    // bits.
    EXPECT_EQ(KUSessions[0].Duration, 181020);
}

TEST_F(KiroUltraFileCommands, AFileThatDoesNotReadChangesNothing) {
    // A whole header with a count of zero reads but has no session, which gets its own message.
    QByteArray noSession = TwoSessionFile().left(85);
    noSession += QByteArray(2, '\0');
    QByteArray tooMany = TwoSessionFile();
    tooMany[85] = tooMany[86] = char(0xFF);
    struct Case {
        const char* what;
        QByteArray bytes;
        QString title;
    };
    const Case cases[] = {
        {"cut in the header", TwoSessionFile().left(60), "File Read Error: EOF Incountered"},
        {"cut in the readings", TwoSessionFile().chopped(3), "File Read Error: EOF Incountered"},
        {"a count past capacity", tooMany, "Kiro/Ozvi Ultra" + UITexts[631]},
        {"no session", noSession, UITexts[955]},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const qsizetype before = boxes.calls().size();
        EXPECT_FALSE(KU_OpenDataFile(Write("bad.fnl", c.bytes)));
        // Each failing open shows exactly one box.
        ASSERT_EQ(boxes.calls().size(), before + 1);
        EXPECT_EQ(boxes.calls().last().title, c.title);
        ExpectNothingChanged();
    }
    // A missing file also changes nothing. The number of boxes is not checked here.
    EXPECT_FALSE(KU_OpenDataFile(dir.file("missing.fnl")));
    ExpectNothingChanged();
}

TEST_F(KiroUltraFileCommands, ACancelledOpenOrSaveAsChangesNothing) {
    // With no answer given, the scope cancels each dialog request, here one for Open and one for
    // Save As.
    test::FileDialogScope cancel;
    KU_OpenDataFileDialog();
    EXPECT_FALSE(KU_SaveDataFileAs());
    ASSERT_EQ(cancel.requests.size(), 2);
    EXPECT_EQ(cancel.requests[0].defaultExtension, "fnl");
    ExpectNothingChanged();
    EXPECT_TRUE(boxes.calls().isEmpty());
}

TEST_F(KiroUltraFileCommands, SavingOverALongerFileLeavesNoTail) {
    ASSERT_TRUE(KU_OpenDataFile(Write("two.fnl", TwoSessionFile())));
    // A 20,000-byte target is much longer than the data written, so leftover bytes would show.
    const QString longer = Write("longer.fnl", QByteArray(20000, 'x'));
    test::FileDialogScope answer([&](const FileDialogRequest&) { return longer; });
    ASSERT_TRUE(KU_SaveDataFileAs());
    EXPECT_EQ(CurrentDataFilePath, longer);
    // Processing sorted nothing and kept the stored words: the same bytes.
    EXPECT_EQ(dir.read("longer.fnl"), TwoSessionFile());
}

TEST_F(KiroUltraFileCommands, AFailedSaveKeepsTheOldFileAndIsNotASave) {
    ASSERT_TRUE(KU_OpenDataFile(Write("two.fnl", TwoSessionFile())));
    test::FullDisk disk;
    disk.write("old.fnl", "old contents");
    test::FileDialogScope answer([&](const FileDialogRequest&) { return disk.file("old.fnl"); });
    {
        // The disk stays full only inside this block, until the scope ends.
        const auto full = disk.fill();
        EXPECT_FALSE(KU_SaveDataFileAs());
    }
    // The old contents survive, and no extra entry is left beside them.
    EXPECT_EQ(disk.read("old.fnl"), "old contents");
    EXPECT_EQ(disk.entries(), QStringList{"old.fnl"});
    // The current path stays on the file that was opened, not the failed target.
    EXPECT_EQ(CurrentDataFilePath, dir.file("two.fnl"));
    ASSERT_EQ(boxes.calls().size(), 1);
    EXPECT_EQ(boxes.calls()[0].title, "Kiro Ultra Data File Save Error");
    EXPECT_TRUE(boxes.calls()[0].prompt.contains(disk.noSpaceReason())) << boxes.calls()[0].prompt.toStdString();
}

// The summary window's Save writes the sessions with the comment box's text.
TEST_F(KiroUltraFileCommands, SaveTakesTheCommentShownFirst) {
    const QString path = Write("two.fnl", TwoSessionFile());
    ASSERT_TRUE(KU_OpenDataFile(path));
    frmVexaSummary& form = LoadedForm<frmVexaSummary>();
    // '#' and ';' are dropped from the saved comment: "Filter #2; changed" becomes "Filter 2
    // changed".
    form.txt_Comments->setText("Filter #2; changed");
    // Set so the save takes the comment box's text.
    SessionCommentsModified = true;
    // Save writes back to the opened file, two.fnl, without a dialog.
    form.mnuFileItem_Click(2);
    const KUDataFileContent saved = KU_DecodeDataFile(dir.read("two.fnl"));
    ASSERT_EQ(saved.outcome, KUDataFileContent::Read);
    EXPECT_EQ(saved.sessions[0].Comment, QString("Filter 2 changed").leftJustified(80));
    EXPECT_FALSE(SessionCommentsModified);
}

}  // namespace
}  // namespace fenlor
