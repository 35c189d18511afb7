// Kiro Ultra configuration files: the text form read and written byte for
// byte, the old 85-byte form, damaged files, and File > Open / Save As
// through the file dialogs.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "core/Global.h"
#include "core/Settings.h"
#include "families/vexaultra_kiroultra/KiroUltra_Config.h"
#include "families/vexaultra_kiroultra/KiroUltra_ConfigFile.h"
#include "families/vexaultra_kiroultra/KiroUltra_Segment.h"
#include "support/FullDisk.h"
#include "support/Responders.h"
#include "support/WatchedPipe.h"
#include "views/SessionViews.h"

using namespace fenlor;

namespace {

// A hand-written O2 configuration: an off-display name "AB" (its last two
// codes 0000h), a 32-character unit ID with a Windows-1252 letter, 65535 on
// the TWA line.
QByteArray O2File() { return test::Fixture("kiroultra/o2_unit.cfg"); }

// Writing the record back with KU_ConfigFileText must reproduce the fixture byte for byte,
// including blanks around numbers and CR LF line ends. The Windows-1252 letter stays a single byte
// in UnitID.
TEST(KiroUltraConfigText, AHandWrittenFileIsReadFieldByFieldAndWrittenBackByteForByte) {
    const std::optional<KUHeaderData> r = KU_ReadConfigFile(O2File());
    ASSERT_TRUE(r);
    EXPECT_EQ(r->InstTime, (KUClock{0, 42, 48, 83}));
    EXPECT_EQ(r->ZeroCalTime, (KUClock{1, 2, 3, 4}));
    EXPECT_EQ(r->SpanCalTime, (KUClock{5, 6, 7, 8}));
    EXPECT_EQ(r->HeaderWord1, 1000);
    EXPECT_EQ(r->UnitID, QByteArray("OZVI UNIT 7 \xe9TAGE NORD").leftJustified(32, ' '));
    EXPECT_EQ(r->OffName.toHex(), "ab21882f00000000");
    EXPECT_EQ(KU_DecodeOffName(r->OffName), "AB");
    EXPECT_TRUE(r->IsO2Model());
    EXPECT_EQ(r->DataLogInterval, 60);
    EXPECT_EQ(r->BeepInterval, 0);
    EXPECT_EQ(r->OptionFlags, 9);
    EXPECT_EQ(r->SensorTypeIndex, 10);
    EXPECT_EQ(r->OperatingMode, 1);
    EXPECT_EQ(r->StelAlarm, 235);
    EXPECT_EQ(r->CeilingAlarm, 195);
    EXPECT_EQ(r->SerialNumber, 4321);
    EXPECT_EQ(r->SensorSetupBytes, (std::array<quint8, 4>{217, 80, 166, 48}));
    EXPECT_EQ(r->SensorSetupWord2, 3021);
    EXPECT_EQ(r->AutoCalLevel, 500);
    EXPECT_EQ(r->Checksum, 12345);
    EXPECT_EQ(KU_ConfigFileText(*r), O2File());
}

// The header line is matched with its exact case, and "NewFormat2" also counts as the text form;
// writing it back gives "NewFormat". Lower case fails the match. Since the file is 85 bytes or
// more, it is then read as the old form, its first four bytes becoming InstTime.
TEST(KiroUltraConfigText, NewFormat2IsReadAsTheTextFormButOtherCasingIsTheOldForm) {
    QByteArray second = O2File();
    second.replace(0, 9, "NewFormat2");
    const std::optional<KUHeaderData> r = KU_ReadConfigFile(second);
    ASSERT_TRUE(r);
    EXPECT_EQ(KU_ConfigFileText(*r), O2File());

    QByteArray lower = O2File();
    lower.replace(0, 9, "newformat");
    const std::optional<KUHeaderData> old = KU_ReadConfigFile(lower);
    ASSERT_TRUE(old);  // 85 bytes and more: the old form
    EXPECT_EQ(old->InstTime, (KUClock{'n', 'e', 'w', 'f'}));
}

// The old form: the 85-byte header text of a data file.
QByteArray OldForm(quint8 sensorCodeByte) {
    // Bytes not set below stay zero; the tests check only the fields set here.
    QByteArray b(85, '\0');
    b.replace(0, 4, QByteArray("\x01\x02\x03\x04"));
    b.replace(16, 32, QByteArray("OLD UNIT").leftJustified(32, ' '));
    b[48] = char(sensorCodeByte);
    b.replace(49, 8, KU_EncodeOffName("GAS"));
    b[57] = char(0xFF);  // TWA 65535: the O2 model
    b[58] = char(0xFF);
    b[59] = 90;  // datalog 90 s, as held in memory
    b[61] = 1;   // beep 1 s
    b[63] = 0x0B;
    b[65] = 7;
    b[71] = char(0x39);  // serial 0x3039 = 12345
    b[72] = char(0x30);
    return b + "trailing bytes are ignored";
}

// The sensor code is the one byte not taken as stored: 85 and 170 both read as 170, 0 reads as
// 255, and 255 reads as 0. The data-log and beep bytes are taken as held, 90 and 1, without the
// one-second shift of the header image.
TEST(KiroUltraOldConfig, BytesAreTakenAsTheyStandButTheSensorCode) {
    struct Case {
        quint8 stored;
        quint8 code;
    };
    for (const Case c : {Case{85, 170}, Case{170, 170}, Case{0, 255}, Case{255, 0}}) {
        const std::optional<KUHeaderData> r = KU_ReadConfigFile(OldForm(c.stored));
        ASSERT_TRUE(r);
        EXPECT_EQ(r->SensorCode, c.code) << int(c.stored);
        EXPECT_EQ(r->InstTime, (KUClock{1, 2, 3, 4}));
        EXPECT_EQ(r->UnitID, QByteArray("OLD UNIT").leftJustified(32, ' '));
        EXPECT_EQ(KU_DecodeOffName(r->OffName), "GAS");
        EXPECT_TRUE(r->IsO2Model());
        EXPECT_EQ(r->DataLogInterval, 90);
        EXPECT_EQ(r->BeepInterval, 1);
        EXPECT_EQ(r->OptionFlags, 0x0B);
        EXPECT_EQ(r->SensorTypeIndex, 7);
        EXPECT_EQ(r->SerialNumber, 12345);
    }
}

TEST(KiroUltraConfigText, DamagedFilesGiveNoRecord) {
    const QByteArray good = O2File();
    // Lines are split on LF and counted from 1. The replacement gets its CR back, so only the
    // content of the line differs, not its ending.
    const auto replaceLine = [&](int line, const QByteArray& text) {
        QList<QByteArray> lines = good.split('\n');
        lines[line - 1] = text + "\r";
        return lines.join('\n');
    };
    struct Case {
        const char* name;
        QByteArray file;
    };
    const Case cases[] = {
        {"empty", QByteArray()},
        {"old form shorter than 85 bytes", OldForm(0).left(84)},
        {"text form cut after 30 lines", good.left(good.indexOf(" 1 \r\n 217"))},
        {"a byte line above 255", replaceLine(2, " 256 ")},
        {"a word line above 65535", replaceLine(28, " 65536 ")},
        {"a number line that is text", replaceLine(20, " sixty ")},
        {"a negative number", replaceLine(26, " -5 ")},
        {"a four-bit field above 15", replaceLine(22, " 16 ")},
        {"an empty number line", replaceLine(35, "")},
    };
    // Each kind of damage, from missing lines to a value wider than its field, must make the read
    // return no record at all.
    for (const Case& c : cases) EXPECT_FALSE(KU_ReadConfigFile(c.file)) << c.name;
}

TEST(KiroUltraConfigText, LineBreakBytesInTextFieldsAreWrittenAsBlanks) {
    KUHeaderData r = *KU_ReadConfigFile(O2File());
    r.UnitID[3] = '\r';
    r.UnitID[4] = '\n';
    r.OffName[7] = '\n';
    // A CR or LF inside a text field would add line breaks and shift every later line. The writer
    // puts a blank in its place, so the file keeps its 36 line ends. The blanks read back as
    // spaces, 20h at the end of OffName.
    const QByteArray text = KU_ConfigFileText(r);
    EXPECT_EQ(text.count("\r\n"), 36);
    const std::optional<KUHeaderData> back = KU_ReadConfigFile(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->UnitID.mid(3, 2), "  ");
    EXPECT_EQ(back->OffName.toHex(), "ab21882f00000020");
    EXPECT_EQ(back->SerialNumber, 4321);  // every later line in its place
}

class KiroUltraConfigFileDialogs : public ::testing::Test {
protected:
    // The configuration directory, write directory and data file path are globals. Each test
    // points them into its own temp directory and clears the remembered title and path. TearDown
    // clears the data file path so it cannot reach the next test.
    void SetUp() override {
        test::LoadEnglishTables();
        KUConfigDir = app.path() + "/CONFIG/KIROULTR/";
        WriteDirectory = app.path() + "/";
        CurrentDataFilePath = "C:/data/session.fnl";
        KUConfigFileTitle.clear();
        KUConfigFilePath.clear();
    }
    void TearDown() override { CurrentDataFilePath.clear(); }

    test::TempAppDir app;
    test::MsgBoxRecorder boxes;
};

// Open asks with action 1, in KUConfigDir and with the .cfg filter. It fills the record, keeps
// TimeBase, remembers the file title, and leaves the data file path alone.
TEST_F(KiroUltraConfigFileDialogs, OpenReadsIntoTheRecordAndNeverTouchesTheDataFilePath) {
    app.write("CONFIG/KIROULTR/o2.cfg", O2File());
    test::FileDialogScope files([&](const FileDialogRequest&) { return app.file("CONFIG/KIROULTR/o2.cfg"); });
    KUHeaderData record;
    record.TimeBase = 2;
    ASSERT_TRUE(KU_GetConfigFromFile(nullptr, record));
    EXPECT_TRUE(record.IsO2Model());
    EXPECT_EQ(record.TimeBase, 2);  // not a field of the file
    EXPECT_EQ(KUConfigFileTitle, "o2.cfg");
    EXPECT_EQ(CurrentDataFilePath, "C:/data/session.fnl");
    ASSERT_EQ(files.requests.size(), 1);
    EXPECT_EQ(files.requests[0].initialDirectory, KUConfigDir);
    EXPECT_EQ(files.requests[0].filter, "Kiro/Ozvi Ultra Config Files (*.cfg)|*.cfg");
    EXPECT_EQ(files.requests[0].action, 1);
    EXPECT_TRUE(boxes.calls().isEmpty());
}

// A file cut to 120 bytes is too short to read. The record keeps its serial and stays a non-O2
// model, one error box is shown and no title is kept.
TEST_F(KiroUltraConfigFileDialogs, ADamagedFileSaysSoAndLeavesTheRecordAsItWas) {
    app.write("bad.cfg", O2File().left(120));
    test::FileDialogScope files([&](const FileDialogRequest&) { return app.file("bad.cfg"); });
    KUHeaderData record;
    record.SerialNumber = 77;
    EXPECT_FALSE(KU_GetConfigFromFile(nullptr, record));
    EXPECT_EQ(record.SerialNumber, 77);
    EXPECT_FALSE(record.IsO2Model());
    ASSERT_EQ(boxes.calls().size(), 1);
    EXPECT_EQ(boxes.calls()[0].title, "Error in KU_GetConfigFromFile");
    EXPECT_TRUE(boxes.calls()[0].prompt.startsWith("An error occurred reading the configuration file."));
    EXPECT_TRUE(KUConfigFileTitle.isEmpty());
}

// Open of a name that is no configuration file at all says why at once.
TEST_F(KiroUltraConfigFileDialogs, OpenReadsOnlyAFileOfItsSize) {
    // KUConfigFileMaxBytes + 1 is 65537 bytes, one past the 65536 the message gives as the most.
    // Each name here is a pipe, a device, a folder or an oversize file, and each is refused with
    // its own message.
    app.write("long.cfg", QByteArray(KUConfigFileMaxBytes + 1, ' '));
    ASSERT_TRUE(QFile::link("/dev/zero", app.file("zero.cfg")));
    ASSERT_TRUE(QDir(app.path()).mkdir("folder.cfg"));
    test::WatchedPipe pipe(app.file("pipe.cfg"));
    ASSERT_TRUE(pipe.made());
    const std::pair<const char*, const char*> cases[] = {
        {"pipe.cfg", "pipe.cfg is a pipe, not a file."},
        {"zero.cfg", "zero.cfg is a device, not a file."},
        {"folder.cfg", "folder.cfg is a folder, not a file."},
        {"long.cfg", "long.cfg is 65537 bytes long, longer than any such file can be (65536 bytes at most)."},
    };
    for (const auto& [name, says] : cases) {
        SCOPED_TRACE(name);
        test::FileDialogScope files([&](const FileDialogRequest&) { return app.file(name); });
        test::MsgBoxRecorder boxes;
        KUHeaderData record;
        record.SerialNumber = 77;
        EXPECT_FALSE(KU_GetConfigFromFile(nullptr, record));
        EXPECT_EQ(record.SerialNumber, 77);
        ASSERT_EQ(boxes.calls().size(), 1);
        EXPECT_EQ(boxes.calls()[0].title, "Error in KU_GetConfigFromFile");
        EXPECT_EQ(boxes.calls()[0].prompt.toStdString(), says);
        EXPECT_TRUE(KUConfigFileTitle.isEmpty());
    }
    // Opening a named pipe for reading waits for a writer, so the pipe must never be opened at
    // all.
    EXPECT_FALSE(pipe.openedToRead());
}

TEST_F(KiroUltraConfigFileDialogs, SaveAsOnAFullDiskSaysWhyAndKeepsTheOldFile) {
    const KUHeaderData record = *KU_ReadConfigFile(O2File());
    test::FullDisk disk;
    disk.write("unit.cfg", "old contents");
    test::FileDialogScope files([&](const FileDialogRequest&) { return disk.file("unit.cfg"); });
    {
        // The disk stays full only while `full` lives. The save fails, the old file keeps its
        // contents, no other file is left beside it, and the message ends with the system's
        // reason.
        const auto full = disk.fill();
        EXPECT_FALSE(KU_SaveConfigToFile(nullptr, record));
    }
    EXPECT_EQ(disk.read("unit.cfg"), "old contents");
    EXPECT_EQ(disk.entries(), QStringList{"unit.cfg"});
    EXPECT_TRUE(KUConfigFileTitle.isEmpty());
    ASSERT_EQ(boxes.calls().size(), 1);
    EXPECT_TRUE(boxes.calls()[0].prompt.endsWith(disk.noSpaceReason())) << boxes.calls()[0].prompt.toStdString();
}

TEST_F(KiroUltraConfigFileDialogs, SaveAsWritesTheTextFormOverAnOldFileAndCancelWritesNothing) {
    app.write("unit.cfg", "old contents");
    const KUHeaderData record = *KU_ReadConfigFile(O2File());
    {
        test::FileDialogScope cancel;
        // A FileDialogScope with no responder makes the dialog return no file. Nothing is written
        // and the call returns false.
        EXPECT_FALSE(KU_SaveConfigToFile(nullptr, record));
        EXPECT_EQ(app.read("unit.cfg"), "old contents");
    }
    test::FileDialogScope files([&](const FileDialogRequest&) { return app.file("unit.cfg"); });
    // Save As asks with action 2, in WriteDirectory, and replaces the old contents with exactly
    // the text form.
    ASSERT_TRUE(KU_SaveConfigToFile(nullptr, record));
    EXPECT_EQ(app.read("unit.cfg"), O2File());
    EXPECT_EQ(KUConfigFileTitle, "unit.cfg");
    EXPECT_EQ(CurrentDataFilePath, "C:/data/session.fnl");
    EXPECT_EQ(files.requests[0].action, 2);
    EXPECT_EQ(files.requests[0].initialDirectory, app.path() + "/");
}

}  // namespace
