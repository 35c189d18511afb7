// Configure of the Vexa Lite and Halvex 3 from the search-results window,
// end to end against the simulated instrument: the configuration download,
// the dialog driven through its controls, the upload and what the
// instrument's memory holds afterwards.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QRegularExpression>
#include <set>

#include "config_editor/ConfigTestFamily.h"
#include "core/Global.h"
#include "core/OneLineEditors.h"
#include "families/vexalite_halvex/VexaLiteImages.h"
#include "families/vexalite_halvex/VexaLiteWindowTest.h"
#include "families/vexalite_halvex/VexaLite_HVX3.h"
#include "families/vexalite_halvex/VexaLite_HVX3_Config.h"
#include "platform/SingleInstance.h"
#include "desktop/Waits.h"
#include "sim/lib/VexaLiteInstrument.h"

using namespace fenlor;
using namespace fenlor::test;
using LineFault = sim::InfraredInstrument::Fault;

namespace {

QByteArray LE(int value) { return Bytes({value, value >> 8}); }
QByteArray LE32(int value) { return Bytes({value, value >> 8, value >> 16, value >> 24}); }
QByteArray Name(const char* text, int length) { return QByteArray(text).leftJustified(length, ' '); }

// Byte offsets of the unit block (after "ACK").
constexpr int UnitIdAt = 0, InstalledAt = 4, AlarmLatchByteAt = 5, TOX3OnTOX1ByteAt = 7, IntervalAt = 12;
constexpr int VLOptionByte1At = 170, VLSerialAt = 198, VLReminderAt = 214;
constexpr int HXOptionByte1At = 204, HXSerialAt = 268, HXReminderAt = 284;
// Byte offsets of a sensor block.
constexpr int LowAt = 42, CeilingAt = 44, StelAt = 46, TwaAt = 48, ServiceDueAt = 56, TypeAt = 68;

QByteArray SensorBlock(const char* gas, int low, int ceiling, int stel, int twa, int type = 0) {
    QByteArray block(255, char(0));
    Put(block, 0, Name(gas, 5));
    Put(block, 5, Name("S1234", 6));
    Put(block, 36, LE(ceiling));  // factory ceiling
    Put(block, LowAt, LE(low));
    Put(block, CeilingAt, LE(ceiling));
    Put(block, StelAt, LE(stel));
    Put(block, TwaAt, LE(twa));
    Put(block, TypeAt, LE(type));
    Put(block, 222, LE(500));   // auto-calibration level
    Put(block, 228, LE(100));   // its limits
    Put(block, 230, LE(1000));
    return block;
}

// The service-due stamp, its lowest byte first: 15 June 2027, reminder on.
QByteArray ServiceDue() {
    QByteArray stamp = Stamp(2027, 6, 15, 1);
    std::reverse(stamp.begin(), stamp.end());
    return stamp;
}

QByteArray Lists() {
    QByteArray lists;
    for (int i = 1; i <= HVX3VLUserCount; ++i) lists += Name(QByteArray("USER " + QByteArray::number(i)), 15);
    for (int i = 1; i <= HVX3VLLocationCount; ++i) lists += Name(QByteArray("SITE " + QByteArray::number(i)), 15);
    return lists;
}

// A Vexa Lite with all four sensors, flash 1.30, its clock at 10:30:05 on
// Sunday 13 December 2026.
sim::VexaLiteImage VexaLiteConfig() {
    sim::VexaLiteImage image;
    image.model = 1;
    image.otpVersion = "1.02";
    image.flashVersion = "1.30";
    QByteArray unit(255, char(0));
    Put(unit, UnitIdAt, LE(417));
    unit[InstalledAt] = char(O2 | LEL | TOX1 | TOX2);
    Put(unit, IntervalAt, LE(60));
    unit[VLOptionByte1At] = 0x0C;  // datalogger and real-time clock
    Put(unit, VLSerialAt, LE32(4711));
    unit[VLReminderAt] = 30;
    image.blocks[1] = unit;
    image.blocks[3] = SensorBlock("O2", 195, 235, 0, 0, 250);
    Put(image.blocks[3], ServiceDueAt, ServiceDue());
    image.blocks[4] = SensorBlock("LEL", 0, 100, 0, 0, 254);
    image.blocks[2] = SensorBlock("H2S", 0, 100, 150, 100, 5);
    image.blocks[5] = SensorBlock("SO2", 0, 20, 50, 20, 7);
    image.lists = Lists();
    image.clock = Bytes({5, 30, 10, 13, 12, 1, 26});
    return image;
}

// A Halvex 3 with O2, an HC sensor in the LEL place, a TOX1 sensor carrying
// TOX3 as its second gas and no TOX2; flash 3.20.
sim::VexaLiteImage Halvex3Config() {
    sim::VexaLiteImage image;
    image.model = 3;
    image.otpVersion = "2.00";
    image.flashVersion = "3.20";
    QByteArray unit(511, char(0));
    Put(unit, UnitIdAt, LE(3003));
    unit[InstalledAt] = char(O2 | LEL | TOX1 | 0x10);
    unit[TOX3OnTOX1ByteAt] = 0x08;
    Put(unit, IntervalAt, LE(30));
    unit[HXOptionByte1At] = 0x0C;
    Put(unit, HXSerialAt, LE32(30303));
    unit[HXReminderAt] = 60;
    image.blocks[1] = unit;
    image.blocks[3] = SensorBlock("O2", 195, 235, 100, 600, 250);
    image.blocks[4] = SensorBlock("LEL", 0, 100, 0, 0, 248);
    image.blocks[12] = SensorBlock("HC", 0, 50, 0, 0, 248);
    image.blocks[2] = SensorBlock("CO+", 0, 35, 200, 25, 0);
    image.blocks[10] = SensorBlock("H2S", 0, 10, 15, 10, 0);
    image.blocks[0] = SensorBlock("XX", 1, 2, 3, 4);  // no TOX2: never read or written
    image.lists = Lists();
    image.clock = Bytes({5, 30, 10, 1, 13, 12, 26});
    return image;
}

// Offsets at which two images differ.
std::set<int> Differences(const QByteArray& a, const QByteArray& b) {
    std::set<int> at;
    for (int i = 0; i < std::max(a.size(), b.size()); ++i)
        if (i >= a.size() || i >= b.size() || a[i] != b[i]) at.insert(i);
    return at;
}

class ConfigureTest : public VexaLiteWindowTest {
protected:
    void SetUp() override {
        VexaLiteWindowTest::SetUp();
        DataloggerBoardPresent = true;
    }

    // Configure through the window; `drive` works the dialog (it is not
    // called when no dialog is shown).
    void Configure(std::function<void(frmVexaConfig&)> drive) {
        ModalResponderScope responder([this, &drive](QDialog& dialog) {
            modalWindows << dialog.objectName();
            if (auto* form = dynamic_cast<frmVexaConfig*>(&dialog)) drive(*form);
            // The user-name editor takes the name the test typed.
            if (auto* editor = dynamic_cast<frmEditUserName*>(&dialog)) {
                editor->txt_EditedUserName->setText(typedName);
                editor->CB[0]->click();
            }
            dialog.hide();
            return 0;
        });
        StatusLines statuses(*window);
        window->CBConfigure->click();
        status = statuses.lines;
        ExpectOperationEnded();
    }

    static void Upload(frmVexaConfig& form) { form.CB[1]->click(); }

    // The memory blocks written, in order.
    QList<int> WrittenBlocks() const {
        QList<int> blocks;
        for (const auto& write : instrument->blockWrites()) blocks << write.block;
        return blocks;
    }
    QList<int> ReadBlocks() const {
        QList<int> blocks;
        for (const QString& hex : HeardHex("RAE")) blocks << hex.mid(6, 2).toInt(nullptr, 16);
        return blocks;
    }
    // Calls `action` when the instrument hears a command starting with `prefix`.
    void When(const QByteArray& prefix, std::function<void()> action, int occurrence = 1) {
        auto seen = std::make_shared<int>(0);
        QObject::connect(&instrument->line(), &sim::InfraredInstrument::commandReceived, window,
                         [prefix, action, occurrence, seen](const QByteArray& body) {
                             if (body.startsWith(prefix) && ++*seen == occurrence) action();
                         });
    }
    static QByteArray Write(int block) { return QByteArray("WAE") + char(block); }

    const MsgBoxCall* UploadError() const { return BoxTitled("Configuration Upload Error"); }
    bool Shown(const QString& text) const { return status.contains(text); }

    QStringList status;
    QString typedName;
};

struct RoundTrip {
    const char* name;
    std::function<sim::VexaLiteImage()> image;
    QList<int> blocks;  // read and written after the unit block, in order
};

class UnchangedRoundTrip : public ConfigureTest, public ::testing::WithParamInterface<RoundTrip> {};

}  // namespace

// Nothing edited: every block, the lists and the clock go back as they came,
// in the instrument's order, and the user is told the upload worked.
TEST_P(UnchangedRoundTrip, WritesBackEveryImageAsItCame) {
    const sim::VexaLiteImage before = GetParam().image();
    Prepare(before, before.model);
    const QString model = before.model == 1 ? "Vexa Lite" : "Halvex 3";
    Configure(Upload);

    EXPECT_EQ(modalWindows, QStringList{"frmVexaConfig"});
    EXPECT_EQ(ReadBlocks(), QList<int>{1} + GetParam().blocks);
    EXPECT_EQ(WrittenBlocks(), QList<int>{1} + GetParam().blocks);
    for (const int block : WrittenBlocks())
        EXPECT_EQ(instrument->image().blocks[block].toHex(), before.blocks[block].toHex()) << "block " << block;
    EXPECT_EQ(instrument->listWrites(), QList<QByteArray>{before.lists});
    QList<QByteArray> upload{"CKD", "STC"};
    for (qsizetype i = 0; i < WrittenBlocks().size(); ++i) upload << "WAE";
    upload << "WUL" << "STB";
    EXPECT_EQ(Heard().mid(Heard().indexOf("RUL") + 1), upload);
    // The clock is the one read, running on while the dialog was open.
    ASSERT_EQ(instrument->clockWrites().size(), 1);
    const QByteArray sent = instrument->clockWrites()[0];
    EXPECT_EQ(sent.mid(1), before.clock.mid(1));
    EXPECT_GE(int(sent[0]), 5);
    EXPECT_LE(int(sent[0]), 35);
    EXPECT_TRUE(Boxes().isEmpty()) << Prompts().join("\n").toStdString();
    EXPECT_TRUE(Shown(" " + model + " Configuration Upload Successful!")) << status.join("\n").toStdString();
    EXPECT_EQ(Heard().last(), "STB");
}

INSTANTIATE_TEST_SUITE_P(
    Models, UnchangedRoundTrip,
    ::testing::Values(RoundTrip{"VexaLite", VexaLiteConfig, {3, 4, 2, 5}},
                      // HC after the LEL block; TOX3 on the TOX1 sensor is block 10.
                      RoundTrip{"Halvex3", Halvex3Config, {3, 4, 12, 2, 10}}),
    [](const auto& info) { return std::string(info.param.name); });

// The toxic frames name this instrument's gases: on the first Configure of a
// run, before any gas was named, and after another instrument's data named
// other gases.
TEST_F(ConfigureTest, TheToxicFramesNameThisInstrumentsGases) {
    const struct {
        const char* name;
        std::function<sim::VexaLiteImage()> image;
        const char* namedBefore;
        QStringList frames;  // TOX1, TOX2, TOX3; empty: not shown
    } cases[] = {
        {"Vexa Lite, first Configure", VexaLiteConfig, "", {"H2S Sensor", "SO2 Sensor", ""}},
        {"Vexa Lite after other data", VexaLiteConfig, "NO2", {"H2S Sensor", "SO2 Sensor", ""}},
        {"Halvex 3, first Configure", Halvex3Config, "", {"CO+ Sensor", "", "H2S Sensor"}},
        {"Halvex 3 after other data", Halvex3Config, "Cl2", {"CO+ Sensor", "", "H2S Sensor"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GasNameTOX1 = GasNameTOX2 = GasNameTOX3 = QString::fromLatin1(c.namedBefore);
        const sim::VexaLiteImage image = c.image();
        Prepare(image, image.model);
        QStringList frames;
        Configure([&frames](frmVexaConfig& form) {
            for (QGroupBox* frame : {form.fra_TOX1Alarms, form.fra_TOX2Alarms, form.fra_TOX3Alarms})
                frames << (frame->isHidden() ? QString() : frame->title());
            form.CB[2]->click();
        });
        EXPECT_EQ(frames, c.frames);
    }
}

// One setting of each kind: an alarm level, an option switch, the unit ID,
// the clock and a user name. The instrument then differs from before in
// exactly those fields.
TEST_F(ConfigureTest, EditsChangeExactlyTheirFields) {
    const sim::VexaLiteImage before = VexaLiteConfig();
    Prepare(before, 1);
    typedName = "CAROL";
    Configure([](frmVexaConfig& form) {
        ASSERT_TRUE(TypeAndLeave(form.Sspn_O2_Low_Alarm, "18.5"));
        form.chk_Alarm_Latch_Enabled->click();
        TypeInto(form.txt_Serial_Number, "512");
        Press(form.spn_Day, true);
        form.cbo_UserList->setCurrentIndex(2);
        form.CB[6]->click();  // edit the user name
        Upload(form);
    });
    const auto& after = instrument->image();
    EXPECT_EQ(Differences(before.blocks[3], after.blocks.value(3)), std::set<int>{LowAt});
    EXPECT_EQ(after.blocks.value(3).mid(LowAt, 2), LE(185));
    EXPECT_EQ(Differences(before.blocks[1], after.blocks.value(1)), (std::set<int>{UnitIdAt, UnitIdAt + 1, AlarmLatchByteAt}));
    EXPECT_EQ(after.blocks.value(1).mid(UnitIdAt, 2), LE(512));
    EXPECT_EQ(int(after.blocks.value(1)[AlarmLatchByteAt]), 0x01);
    for (const int block : {2, 4, 5}) EXPECT_EQ(after.blocks.value(block), before.blocks[block]) << "block " << block;
    EXPECT_EQ(Differences(before.clock, after.clock).count(3), 1u);  // the day
    EXPECT_EQ(int(after.clock[3]), 14);
    EXPECT_EQ(int(after.clock[5]), 2);  // Monday, worked out again
    const std::set<int> listChanges = Differences(before.lists, after.lists);
    ASSERT_FALSE(listChanges.empty());
    EXPECT_GE(*listChanges.begin(), 2 * 15);
    EXPECT_LT(*listChanges.rbegin(), 3 * 15);
    EXPECT_EQ(after.lists.mid(30, 15), Name("CAROL", 15));
}

TEST_F(ConfigureTest, CancelInTheDialogUploadsNothing) {
    Prepare(VexaLiteConfig(), 1);
    Configure([](frmVexaConfig& form) { form.CB[2]->click(); });
    EXPECT_TRUE(instrument->blockWrites().isEmpty());
    EXPECT_TRUE(instrument->clockWrites().isEmpty());
    EXPECT_TRUE(Shown(" Vexa Lite Configuration Unchanged"));
    EXPECT_EQ(Heard().last(), "STB");
}

// ---- Failed uploads say what the instrument took ---------------------------------------

TEST_F(ConfigureTest, EepromWriteErrorAtEveryTryStopsAtThatBlock) {
    Prepare(VexaLiteConfig(), 1);
    instrument->refuseBlockWrites(4, 100);
    Configure(Upload);
    EXPECT_EQ(WrittenBlocks(), (QList<int>{1, 3}));
    EXPECT_GE(HeardHex("WAE").filter(QRegularExpression("^57414504")).size(), 10);
    EXPECT_FALSE(Heard().contains("WUL"));
    ASSERT_NE(UploadError(), nullptr);
    EXPECT_TRUE(UploadError()->prompt.contains("Retry attempts Failed on the following command: 57414504FF"));
    EXPECT_TRUE(UploadError()->prompt.endsWith(
        "Written to the instrument before the upload stopped: the clock, block 1 (unit data), block 3 (O2).\r\n"
        "Sent but not acknowledged, so it may have been written: block 4 (LEL)."));
    EXPECT_EQ(UploadError()->prompt.count("Retry attempts Failed on the following command: "), 1);
    EXPECT_TRUE(Shown(" Unable to Send New Vexa Lite Configuration"));
    EXPECT_EQ(Heard().last(), "STB");
    // The run ends red, after the standby's own status too.
    EXPECT_EQ(window->lbl_Inprogress->text(), " Unable to Send New Vexa Lite Configuration");
    EXPECT_EQ(window->lbl_Inprogress->palette().color(QPalette::WindowText), QColor(255, 0, 0));
}

// The Halvex 3 took any acknowledged answer; a refused write is now asked again.
TEST_F(ConfigureTest, OneEepromWriteErrorIsWrittenAgain) {
    const sim::VexaLiteImage before = Halvex3Config();
    Prepare(before, 3);
    instrument->refuseBlockWrites(3, 1);
    Configure(Upload);
    QList<int> order = WrittenBlocks();
    order.erase(std::unique(order.begin(), order.end()), order.end());
    EXPECT_EQ(order, (QList<int>{1, 3, 4, 12, 2, 10}));
    EXPECT_EQ(instrument->image().blocks.value(3), before.blocks[3]);
    EXPECT_EQ(UploadError(), nullptr);
    EXPECT_TRUE(Shown(" Halvex 3 Configuration Upload Successful!"));
}

TEST_F(ConfigureTest, SilenceMidUploadFailsAfterTenTries) {
    Prepare(Halvex3Config(), 3);
    When(Write(12), [this] { instrument->line().injectFault(LineFault::Silence, 100); });
    Configure(Upload);
    EXPECT_GE(HeardHex("WAE").filter(QRegularExpression("^5741450C")).size(), 10);
    EXPECT_FALSE(Heard().contains("WUL"));
    for (const int later : {2, 10}) EXPECT_FALSE(WrittenBlocks().contains(later));
    ASSERT_NE(UploadError(), nullptr);
    EXPECT_TRUE(UploadError()->prompt.endsWith(
        "Written to the instrument before the upload stopped: the clock, block 1 (unit data), block 3 (O2), "
        "block 4 (LEL).\r\nSent but not acknowledged, so it may have been written: block 12 (HC)."));
    EXPECT_TRUE(Shown(" Unable to Send New Halvex 3 Configuration"));
}

TEST_F(ConfigureTest, ModePressMidUploadIsALostLink) {
    Prepare(VexaLiteConfig(), 1);
    When(Write(3), [this] { instrument->line().injectFault(LineFault::ModeButton); });
    Configure(Upload);
    EXPECT_EQ(WrittenBlocks(), (QList<int>{1, 3}));
    EXPECT_FALSE(Heard().contains("STB"));
    ASSERT_NE(UploadError(), nullptr);
    EXPECT_TRUE(UploadError()->prompt.contains("Instrument Connection was Terminated Unexpectedly"));
    // The instrument took block 3 though it answered with its MODE press.
    EXPECT_TRUE(UploadError()->prompt.endsWith(
        "Written to the instrument before the upload stopped: the clock, block 1 (unit data).\r\nSent but not "
        "acknowledged, so it may have been written: block 3 (O2)."));
}

TEST_F(ConfigureTest, CancelBeforeTheFirstWriteWritesNothing) {
    Prepare(VexaLiteConfig(), 1);
    When("CKD", [this] { window->CB_Cancel->click(); }, 2);  // the upload's board check
    Configure(Upload);
    EXPECT_TRUE(instrument->clockWrites().isEmpty());
    EXPECT_TRUE(instrument->blockWrites().isEmpty());
    ASSERT_NE(UploadError(), nullptr);
    EXPECT_TRUE(UploadError()->prompt.endsWith(" Configuration Upload Cancelled!\r\n\r\nNothing was written to the instrument."));
    EXPECT_TRUE(app.read("VL_Configuration_Upload.dat").contains("!!!!!!Configuration Upload Cancelled!!!!!!!"));
    EXPECT_EQ(Heard().last(), "STB");
}

// Pressed as the first write (the clock) and a later one arrive.
TEST_F(ConfigureTest, CancelAfterTheFirstWriteLetsTheUploadFinish) {
    Prepare(Halvex3Config(), 3);
    QList<bool> pressable;
    for (const QByteArray& write : {QByteArray("STC"), Write(1)})
        When(write, [this, &pressable] {
            pressable << (!window->CB_Cancel->isHidden() && window->CB_Cancel->isEnabled());
            window->CB_Cancel->click();
        });
    Configure(Upload);
    // Cancel is shown but held off while the upload writes, and given back after it.
    EXPECT_EQ(pressable, (QList<bool>{false, false}));
    EXPECT_TRUE(window->CB_Cancel->isEnabled());
    EXPECT_EQ(instrument->clockWrites().size(), 1);
    EXPECT_EQ(WrittenBlocks(), (QList<int>{1, 3, 4, 12, 2, 10}));
    EXPECT_EQ(instrument->listWrites().size(), 1);
    EXPECT_EQ(UploadError(), nullptr);
    EXPECT_TRUE(Shown(" Halvex 3 Configuration Upload Successful!"));
    EXPECT_EQ(Heard().last(), "STB");
}

// The first write (the clock) goes out and the upload stops there or later:
// the message names what was taken and what may have been.
struct Interruption {
    const char* name;
    QByteArray at;  // the command the instrument hears as it happens
    LineFault fault;
    QList<int> stored;  // the blocks the instrument kept
    QString told;       // how the upload's message ends
};

class InterruptedUpload : public ConfigureTest, public ::testing::WithParamInterface<Interruption> {};

TEST_P(InterruptedUpload, SaysWhatTheInstrumentMayHold) {
    const Interruption& c = GetParam();
    Prepare(VexaLiteConfig(), 1);
    When(c.at, [this, &c] { instrument->line().injectFault(c.fault, 100); });
    Configure(Upload);
    EXPECT_EQ(WrittenBlocks(), c.stored);
    EXPECT_FALSE(instrument->clockWrites().isEmpty());
    ASSERT_NE(UploadError(), nullptr);
    EXPECT_TRUE(UploadError()->prompt.endsWith(c.told)) << UploadError()->prompt.toStdString();
    EXPECT_TRUE(Shown(" Unable to Send New Vexa Lite Configuration"));
    EXPECT_TRUE(window->CB_Cancel->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InterruptedUpload,
    ::testing::Values(
        Interruption{"SilentFromTheClock", "STC", LineFault::Silence, {},
                     "\r\n\r\nSent but not acknowledged, so it may have been written: the clock."},
        Interruption{"LineLostAtTheLELBlock", QByteArray("WAE") + char(4), LineFault::DropLine, {1, 3, 4},
                     "Instrument Connection was Terminated Unexpectedly, Please try again.\r\n\r\nWritten to the "
                     "instrument before the upload stopped: the clock, block 1 (unit data), block 3 (O2).\r\nSent "
                     "but not acknowledged, so it may have been written: block 4 (LEL)."}),
    [](const auto& info) { return std::string(info.param.name); });

// An impossible clock the user did not set is never sent, and nothing else is.
TEST_F(ConfigureTest, ClockWithNoRealDateFailsBeforeAnyWrite) {
    sim::VexaLiteImage image = VexaLiteConfig();
    image.clock[4] = 0;  // month 0
    Prepare(image, 1);
    Configure(Upload);
    EXPECT_TRUE(instrument->clockWrites().isEmpty());
    EXPECT_TRUE(instrument->blockWrites().isEmpty());
    ASSERT_NE(UploadError(), nullptr);
    EXPECT_TRUE(UploadError()->prompt.contains("is not a real date and time"));
    EXPECT_TRUE(UploadError()->prompt.endsWith("Nothing was written to the instrument."));
}

// A Vexa Lite without a datalogger board before flash 1.29 has no clock:
// none is read, the dialog shows 1 January 2000 and none is written.
TEST_F(ConfigureTest, OldVexaLiteWithoutBoardHasNoClockToReadOrWrite) {
    sim::VexaLiteImage image = VexaLiteConfig();
    image.flashVersion = "1.28";
    image.dataloggerBoard = false;
    Prepare(image, 1);
    QString shownDate;
    Configure([&shownDate](frmVexaConfig& form) {
        shownDate = form.txt_Date->text();
        Upload(form);
    });
    EXPECT_FALSE(Heard().contains("RTC"));
    EXPECT_TRUE(shownDate.contains("2000")) << shownDate.toStdString();
    EXPECT_TRUE(instrument->clockWrites().isEmpty());
    EXPECT_EQ(WrittenBlocks(), (QList<int>{1, 3, 4, 2, 5}));
    EXPECT_FALSE(DataloggerBoardPresent);
}

// A Vexa Lite that echoes the format command sends one byte more in every
// memory block; the upload gives each block back whole, and no standby
// follows in that mode.
TEST_F(ConfigureTest, ConfirmedFormatReadsAndWritesTheLongerBlocks) {
    sim::VexaLiteImage image = VexaLiteConfig();
    image.bimEchoes = true;
    for (QByteArray& block : image.blocks) block.append(char(0x5A));
    Prepare(image, 1);
    Configure(Upload);
    EXPECT_EQ(ReadBlocks(), (QList<int>{1, 3, 4, 2, 5}));
    for (const int block : {1, 3, 4, 2, 5})
        EXPECT_EQ(instrument->image().blocks.value(block), image.blocks[block]) << "block " << block;
    EXPECT_EQ(UploadError(), nullptr);
    EXPECT_FALSE(Heard().contains("STB"));
}

// ---- Failed downloads show no dialog and keep the records --------------------------------

TEST_F(ConfigureTest, SensorBlockAnsweredShortIsAFailedStepAndKeepsTheRecords) {
    HVX3VLUnit = {};
    HVX3VLUnit.UnitID = 999;
    sim::VexaLiteImage image = VexaLiteConfig();
    image.blocks[4].chop(1);
    Prepare(image, 1);
    Configure(Upload);
    EXPECT_TRUE(modalWindows.isEmpty());
    EXPECT_GE(ReadBlocks().count(4), 10);
    EXPECT_FALSE(Heard().contains("RUL"));
    const MsgBoxCall* box = BoxTitled("Configuration Download Error");
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->prompt.endsWith("Retry attempts Failed on the following command: 52414504" "00"));
    EXPECT_EQ(HVX3VLUnit.UnitID, 999);
    EXPECT_TRUE(instrument->blockWrites().isEmpty());
}

TEST_F(ConfigureTest, WrongModelEndsBeforeTheDialog) {
    Prepare(Halvex3Config(), 1);
    Configure(Upload);
    EXPECT_TRUE(modalWindows.isEmpty());
    const MsgBoxCall* box = BoxTitled("Configuration Download Error");
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->prompt.contains("Instrument connected is NOT a Vexa Lite!"));
    EXPECT_FALSE(Heard().contains("RAE"));
}

TEST_F(ConfigureTest, NoSensorStillShowsTheDialogAfterSayingSo) {
    sim::VexaLiteImage image = VexaLiteConfig();
    image.blocks[1][InstalledAt] = 0;
    Prepare(image, 1);
    Configure([](frmVexaConfig& form) { form.CB[2]->click(); });
    const MsgBoxCall* box = BoxTitled("No Sensors!!!!");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->prompt, "No Sensors are installed in the Instrument!");
    EXPECT_EQ(modalWindows, QStringList{"frmVexaConfig"});
    EXPECT_EQ(ReadBlocks(), QList<int>{1});
}

// ---- The QC station ---------------------------------------------------------------------------

// Started with its keyword, the Vexa Lite QC station configures its one
// instrument by itself, dumps the configuration instead of showing the
// dialog, sends the instrument to standby and ends.
TEST_F(ConfigureTest, QcStationDumpsItsInstrumentAndEnds) {
    instrument = std::make_unique<sim::VexaLiteHalvexInstrument>(VexaLiteConfig());
    // The settings know COM1 to COM8; the station takes the first above COM3.
    instrument->line().registerAsComPort(7);
    QDir().mkpath(app.file("QC-absent"));
    app.write("Fenlor.ini", "[Communications]\r\nAvailableComPorts= 1 \r\nCOM7Available=Available\r\n");
    ModalResponderScope responder([this](QDialog& dialog) {
        modalWindows << dialog.objectName();
        return 0;
    });
    ASSERT_TRUE(Main("GRANITEWOLFHOUND"));
    EXPECT_TRUE(desktop::WaitUntil([] { return ProgramEnded; }, 60000, desktop::LookAgainMs));
    EXPECT_EQ(modalWindows, QStringList{"frmQCDownloadDisplay"});
    EXPECT_TRUE(instrument->blockWrites().isEmpty());
    EXPECT_EQ(Heard().last(), "STB");
    const QString listing = QString::fromLatin1(app.read("QC-absent/LDiag.txt"));
    EXPECT_TRUE(listing.startsWith("Instrument = Vexa Lite\r\nOTP Version = 1.02\r\nFlash Version = 1.3\r\n"
                                   "Unit Serial # = 417\r\n"))
        << listing.left(200).toStdString();
    EXPECT_TRUE(listing.contains("\r\nO2  Low Alarm = 19.5\r\n"));
    EXPECT_TRUE(listing.contains("\r\nDate =  13 Dec 2026 \r\nTime =  10:30:05 AM\r\n"));
    // What the station leaves behind.
    ReleaseSingleInstance();
    window = nullptr;
    QcEdition = false;
    for (QWidget* top : QApplication::topLevelWidgets()) top->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
