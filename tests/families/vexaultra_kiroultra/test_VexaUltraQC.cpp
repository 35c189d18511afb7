// The QC station of the Vexa Ultra and Vexa Plus: the QC block, the burn
// verdicts and counts of the report, and the whole download against the
// simulated instrument with "Diag.xls" and the report's text in the QC folder.
#include <gtest/gtest.h>

#include <QDir>
#include <QPushButton>

#include "core/Global.h"
#include "core/Settings.h"
#include "families/vexaultra_kiroultra/VexaUltraConfigImages.h"
#include "families/vexaultra_kiroultra/VexaUltraTestLine.h"
#include "families/vexaultra_kiroultra/VexaUltra_QC.h"
#include "families/vexaultra_kiroultra/VexaUltra_SetTime.h"
#include "link/frmDownload.h"
#include "link/frmQCMessage.h"
#include "platform/Dialogs.h"
#include "platform/Forms.h"
#include "platform/SerialPort.h"
#include "sim/lib/VexaUltraInstrument.h"
#include "support/FullQcFolder.h"
#include "support/Responders.h"

using namespace fenlor;
using sim::VexaUltraInstrument;

namespace {

// The COM port the simulated instrument registers on in SetUp and that ListVexaUltra puts in the
// instrument list.
constexpr int Port = 24;

// A QC block with every reading 0 but the words given, by offset.
QByteArray QcBlock(int size, const QList<QPair<int, qint16>>& words, const QByteArray& names = {}) {
    // Starts from a zero-filled block, so every offset not listed in words reads 0.
    QByteArray block(size, '\0');
    // Each value goes in as its unsigned bit pattern, so -1 is stored as 0xFFFF and read back as
    // 65535 where the report shows a count.
    for (const auto& [offset, value] : words) test::PutWord(block, offset, quint16(value));
    // The last name's last character would come as the block's end byte.
    if (size == VUQCBlockLong) block.replace(116, names.size(), names);
    // left(size) keeps the block at exactly size bytes whatever the names wrote from offset 116.
    return block.left(size);
}

// Passes the block's own length as the size, so a short and a long block decode differently from
// the same bytes.
VUQCData Decoded(const QByteArray& block) {
    VUQCData qc;
    VU_DecodeQCData(qc, block, int(block.size()));
    return qc;
}

// Fills the four slots in the order O2, LEL, TOX1, TOX2; only the two toxic names vary between
// tests.
std::array<VUSensorData, 4> Sensors(const char* tox1, const char* tox2) {
    std::array<VUSensorData, 4> sensors;
    sensors[0].SensorName = "O2";
    sensors[1].SensorName = "LEL";
    sensors[2].SensorName = tox1;
    sensors[3].SensorName = tox2;
    return sensors;
}

// SensorFlags[3] carries the fitted-sensor mask; the default serial 12345 is what the Vexa Ultra
// listing prints.
VUUnitData Unit(quint8 fitted, quint32 serial = 12345) {
    VUUnitData unit;
    unit.SensorFlags[3] = fitted;
    unit.FirmwareWord = 0x1300;
    unit.SerialNumber = serial;
    return unit;
}

// Keeps only each line's text, so tests can compare listings as plain string lists.
QStringList Texts(const VUQCListing& listing) {
    QStringList texts;
    for (const VUQCLine& line : listing.lines) texts << line.text;
    return texts;
}

// The fitted mask with all four sensors, so every burn and prove line is judged.
constexpr quint8 AllFour = test::VUO2 | test::VULEL | test::VUTOX1 | test::VUTOX2;

TEST(VexaUltraQCBlock, ReadingsAreClampedWhereTheReportJudgesThemAndNamesComeOnlyInTheLongBlock) {
    // Offsets 0, 6 and 52 hold -32768, 84 holds -1, and 48 holds -8888, which is read back below
    // as ProveStatus.
    const QByteArray block = QcBlock(VUQCBlockLong, {{0, -32768}, {6, -32768}, {52, -32768}, {84, -1}, {48, -8888}},
                                     "H2S  CO  ");
    const VUQCData qc = Decoded(block);
    EXPECT_EQ(qc.At(0), 0);        // a prove reading
    EXPECT_EQ(qc.At(6), -32768);   // a word the report does not show
    EXPECT_EQ(qc.At(52), 0);       // a burn reading
    EXPECT_EQ(qc.At(84), -1);      // a count
    EXPECT_EQ(qc.At(VUQCData::ProveStatus), -8888);
    EXPECT_EQ(qc.Tox1BurnName, "H2S  ");
    EXPECT_EQ(qc.Tox2BurnName, "CO  ");  // its last character is the block's end byte
    // The short block carries no names, so the TOX1 name decodes as five spaces.
    EXPECT_EQ(Decoded(block.left(VUQCBlockShort)).Tox1BurnName, "     ");
}

// An unknown gas gets a single space as its part number and 100 as its burn limit; trailing NULs
// in "Cl2" still match its limit of 5.
TEST(VexaUltraQCBlock, PartNumbersAndBurnLimitsGoByTheGasName) {
    EXPECT_EQ(VU_GasPartNumber("ClO2"), "0412");
    EXPECT_EQ(VU_GasPartNumber("h2s+"), "0405");
    EXPECT_EQ(VU_GasPartNumber("XYZ"), " ");
    EXPECT_EQ(VU_BurnLimit("H2S"), 25);
    EXPECT_EQ(VU_BurnLimit(QString::fromLatin1("Cl2\0\0", 5)), 5);
    EXPECT_EQ(VU_BurnLimit("XYZ"), 100);
}

// The code names the last failing sensor: O2 gives "O", TOX1 "1", TOX2 "2", none "Y"; with LEL min
// at -51 and TOX2 max at 101 both out, TOX2 comes last and the code is "2".
TEST(VexaUltraQCListing, BurnVerdictsGiveTheCodeOfTheLastFailingSensor) {
    const struct {
        const char* name;
        QList<QPair<int, qint16>> burn;
        const char* tox1;
        QStringList failures;
        const char* code;
    } cases[] = {
        {"all within", {{52, 209}, {54, 210}}, "CO", {}, "Y"},
        {"O2 min and max out: min only", {{52, 203}, {54, 215}}, "CO", {"***** O2 BURN MIN OUT OF RANGE *****"}, "O"},
        {"H2S max over 25", {{52, 209}, {54, 210}, {62, 26}}, "H2S", {"***** TOX1 BURN MAX OUT OF RANGE *****"}, "1"},
        {"unknown gas limit 100", {{52, 209}, {54, 210}, {62, 99}}, "XYZ", {}, "Y"},
        {"LEL and TOX2",
         {{52, 209}, {54, 210}, {56, -51}, {66, 101}},
         "CO",
         {"***** LEL BURN MIN OUT OF RANGE *****", "***** TOX2 BURN MAX OUT OF RANGE *****"},
         "2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        VUQCData qc = Decoded(QcBlock(VUQCBlockShort, c.burn));
        // Pads the names to the five characters the decoder yields, replacing the short block's
        // blanks.
        qc.Tox1BurnName = QByteArray(c.tox1).leftJustified(5, ' ');
        qc.Tox2BurnName = "CO   ";
        const VUQCListing listing = VU_QCListing("Vexa Plus", Unit(AllFour), Sensors(c.tox1, "CO"), qc);
        QStringList failures;
        for (const QString& text : Texts(listing))
            if (text.contains("OUT OF RANGE")) failures << text;
        EXPECT_EQ(failures, c.failures);
        EXPECT_EQ(listing.burnCode, c.code);
    }
}

TEST(VexaUltraQCListing, CountsSerialsAndTheProveSessionByModel) {
    // Offset 84 at -1 becomes the count 65535, offset 92 is the battery reading 42, and offset 48
    // at 1111 makes the Vexa Plus show the prove session line.
    const VUQCData qc = Decoded(QcBlock(VUQCBlockShort, {{84, -1}, {92, 42}, {48, 1111}}));
    const VUQCListing plus = VU_QCListing("Vexa Plus", Unit(AllFour, 99999), Sensors("CO", "H2S"), qc);
    const QStringList texts = Texts(plus);
    EXPECT_TRUE(texts.contains("O2 = 65535"));
    EXPECT_TRUE(texts.contains("Battery = 42"));
    EXPECT_TRUE(texts.contains("********** PROVE SESSION FOUND **********"));
    // The Vexa Plus listing ends with N/A for the serial even with 99999 given, while the Vexa
    // Ultra prints 12345.
    EXPECT_EQ(plus.diag.last(), "Serial Number = N/A");
    EXPECT_EQ(plus.diag[11], " 65535 ");  // the first count
    const QStringList ultra = Texts(VU_QCListing("Vexa Ultra", Unit(AllFour), Sensors("CO", "H2S"), qc));
    EXPECT_FALSE(ultra.contains("********** PROVE SESSION FOUND **********"));
    EXPECT_TRUE(ultra.contains("Serial Number = 12345"));
}

// ---- The QC download against the instrument ----

class VexaUltraQCDownloadTest : public ::testing::Test {
protected:
    void SetUp() override {
        AppDir = app.path() + "/";
        test::LoadEnglishTables();
        LinkTimeScale = 0.02;
        // A fixed clock, so any time the download sets on the instrument is known.
        VUSetTimeClock = [] { return QDateTime(QDate(2024, 3, 5), QTime(9, 15, 0)); };
        window = &LoadedForm<frmDownload>();
        vu.registerAsComPort(Port);
        test::ListVexaUltra(*window, Port);
        // The same type number that Run passes to VU_QCDownload.
        FoundInstruments[1].InstrumentType = 11;
        // Only O2 and TOX1 are fitted, and the sensor blocks name them O2 and H2S.
        vu.unitBlock() = test::VUUnitImage(test::VUO2 | test::VUTOX1);
        vu.sensorBlocks() = {test::VUSensorImage("O2", 1), test::VUSensorImage("H2S", 2)};
        // The tests read Diag.xls and the report from this folder; one test deletes it to exercise
        // the missing-folder path.
        QDir().mkpath(app.file("QC-absent"));
    }
    void TearDown() override {
        CancelRequested = false;
        ProgramEnded = false;
        VUFirmwareBelow300 = false;
        // Restores the block sizes the download may change, so the next test starts from the short
        // sizes.
        VU_BlockSizes = {70, 254};
        VUSetTimeClock = [] { return QDateTime::currentDateTime(); };
        UnloadForm<frmDownload>();
        LinkTimeScale = 1.0;
    }

    // The QC download with the firmware question answered by button `button`
    // (-1: the window closed).
    void Run(int button) {
        // Records every modal dialog's object name and title; only the firmware question gets a
        // click, and -1 clicks nothing so it returns 0 as if closed.
        test::ModalResponderScope modal([&](QDialog& dialog) {
            shown << dialog.objectName();
            captions << dialog.windowTitle();
            if (auto* question = dynamic_cast<frmQCMessage*>(&dialog)) {
                if (button >= 0) question->CB[std::size_t(button)]->click();
            }
            return 0;
        });
        VU_QCDownload(*window, 11);
    }
    QList<QByteArray> Requests() const { return vu.base().requests(); }

    test::TempAppDir app;
    test::MsgBoxRecorder boxes;
    frmDownload* window = nullptr;
    VexaUltraInstrument vu;
    QStringList shown;
    QStringList captions;
};

TEST_F(VexaUltraQCDownloadTest, AVexaPlusBelow300GivesItsListingAndDiagFileThenTheProgramEnds) {
    vu.setFirmwareBelow300(true);
    // Word 14 at 55 becomes the LEL prove maximum 5.5 below, and O2 min 203 and max 215 are out of
    // range.
    vu.qcBlock() = QcBlock(VUQCBlockShort, {{52, 203}, {54, 215}, {14, 55}, {84, -1}, {48, 1111}});

    // Button 1 answers the firmware question as below 300, which reads the short blocks and ends
    // the session with EX.
    Run(1);

    EXPECT_EQ(Requests(), (QList<QByteArray>{"UQ", "EX"}));
    EXPECT_EQ(shown, (QStringList{"frmQCMessage", "frmQCDownloadDisplay"}));
    EXPECT_EQ(captions, (QStringList{"Vexa Plus QC Download", "QC Data"}));
    EXPECT_TRUE(ProgramEnded);
    const QList<QByteArray> diag = app.read("QC-absent/Diag.xls").split('\n');
    ASSERT_GE(diag.size(), 33);
    EXPECT_EQ(diag[0], "00480\r");
    EXPECT_EQ(diag[5], "0402\r");  // the TOX1 part number of H2S
    EXPECT_EQ(diag[11], " 65535 \r");
    EXPECT_EQ(diag[18], "5.5\r");  // the LEL prove maximum
    // "O" because the O2 burn minimum failed.
    EXPECT_EQ(diag[21], "O\r");    // the burn code
    EXPECT_EQ(diag[22], "H2S\r");  // the burn gas taken from the sensor
    EXPECT_EQ(diag[27], "__________Details____________\r");
    EXPECT_EQ(diag[29], "Instrument = Vexa Plus\r");
    const QString report = QString::fromLatin1(app.read("QC-absent/VexaPlusQC.txt"));
    EXPECT_TRUE(report.contains("***** O2 BURN MIN OUT OF RANGE *****\r\n"));
    EXPECT_TRUE(report.contains("PROVE SESSION FOUND"));
}

TEST_F(VexaUltraQCDownloadTest, TheThreeHundredAnswerReadsTheLongBlocksAndSendsNoSessionEnd) {
    vu.qcBlock() = QcBlock(VUQCBlockLong, {{52, 209}, {54, 210}}, "CO   NO  ");
    // Button 2 is the 300 answer: the long blocks are read and only UQ is sent, yet the port is
    // still left closed.
    Run(2);
    EXPECT_EQ(Requests(), (QList<QByteArray>{"UQ"}));
    EXPECT_TRUE(ProgramEnded);
    // The burn gas CO comes from the names carried in the long block.
    EXPECT_TRUE(app.read("QC-absent/Diag.xls").contains("\r\nCO\r\n"));
    EXPECT_FALSE(CommPort->PortOpen());
}

TEST_F(VexaUltraQCDownloadTest, AMissingQCFolderIsReportedAndTheReportStillShown) {
    // Removing the folder makes every file write fail, yet only one message box about it is
    // expected.
    QDir(app.file("QC-absent")).removeRecursively();
    vu.setFirmwareBelow300(true);
    vu.qcBlock() = QcBlock(VUQCBlockShort, {});
    Run(0);
    QStringList prompts;
    for (const MsgBoxCall& call : boxes.calls()) prompts << call.prompt;
    EXPECT_EQ(prompts.filter("QC Directory NOT Available").size(), 1) << prompts.join("\n").toStdString();
    EXPECT_EQ(shown.last(), "frmQCDownloadDisplay");
    EXPECT_FALSE(QDir(app.file("QC-absent")).exists());
    EXPECT_TRUE(ProgramEnded);
}

// A QC folder on a full disk: the report says so with the number every
// file error with no room has, still shows, and the last files stay whole.
TEST(VexaUltraQCReport, AFullDiskIsSaidAsNoSpaceAndTheLastFilesStayWhole) {
    test::TempAppDir app;
    test::LoadEnglishTables();
    test::MsgBoxRecorder boxes;
    int windowsShown = 0;
    test::ModalResponderScope modal([&](QDialog&) {
        ++windowsShown;
        return 0;
    });
    test::FullDisk disk;
    // The file already on the full disk before the report runs, which must survive unchanged.
    disk.write("Diag.xls", "the last diag\r\n");
    test::DumpOntoFullDisk(disk, [] {
        VU_QCReport("Vexa Ultra", Unit(AllFour), Sensors("CO", "H2S"), Decoded(QcBlock(VUQCBlockShort, {})));
    });
    ASSERT_EQ(boxes.calls().size(), 1);
    EXPECT_EQ(boxes.calls()[0].title, "Vexa Ultra QC File File");
    // The prompt carries the no-space error number and the disk's own reason.
    EXPECT_EQ(boxes.calls()[0].prompt, test::QcFileErrorPrompt(61, disk.noSpaceReason()));
    EXPECT_EQ(windowsShown, 1);
    EXPECT_EQ(disk.read("Diag.xls"), "the last diag\r\n");
    // No partial new file is left beside the old Diag.xls.
    EXPECT_EQ(disk.entries(), QStringList{"Diag.xls"});
}

TEST_F(VexaUltraQCDownloadTest, ClosingTheQuestionCancelsWithNothingSent) {
    // With the question closed, no byte reaches the instrument and the Configure button is enabled
    // again.
    Run(-1);
    EXPECT_TRUE(vu.base().rawReceived().isEmpty());
    EXPECT_FALSE(ProgramEnded);
    EXPECT_TRUE(window->CBConfigure->isEnabled());
}

}  // namespace
