// Set Time and Clear of a docked Vexa Ultra through the search-results
// window, against the simulated instrument on a pseudo-terminal.
#include <gtest/gtest.h>

#include <QLabel>

#include "core/Global.h"
#include "core/Settings.h"
#include "families/vexaultra_kiroultra/VexaUltraConfigImages.h"
#include "families/vexaultra_kiroultra/VexaUltraTestLine.h"
#include "families/vexaultra_kiroultra/VexaUltra_Config.h"
#include "families/vexaultra_kiroultra/VexaUltra_SetTime.h"
#include "link/frmDownload.h"
#include "platform/Forms.h"
#include "platform/SerialPort.h"
#include "sim/lib/VexaUltraInstrument.h"
#include "support/Responders.h"

using namespace fenlor;
using sim::VexaUltraInstrument;

namespace {

// The COM number the simulated instrument registers as and the download window lists.
constexpr int Port = 22;
// Title of the confirmation box, which the recorder answers with clearAnswer.
const QString ClearTitle = QStringLiteral("Clear Memory");

class VexaUltraSetTimeAndClearTest : public ::testing::Test {
protected:
    // Scales every link wait to 2% and fixes the Set Time clock at 23:59:58 on 5 March 2024, so
    // the clock bytes written are known. The instrument registers before the window lists it.
    void SetUp() override {
        AppDir = app.path() + "/";
        test::LoadEnglishTables();
        LinkTimeScale = 0.02;
        UseFirmwareBelow300(false);
        VUSetTimeClock = [] { return QDateTime(QDate(2024, 3, 5), QTime(23, 59, 58)); };
        window = &LoadedForm<frmDownload>();
        vu.registerAsComPort(Port);
        test::ListVexaUltra(*window, Port);
    }
    // Restores every global the fixture changed, since the globals outlive the test.
    void TearDown() override {
        CancelRequested = false;
        UseFirmwareBelow300(false);
        VUSetTimeClock = [] { return QDateTime::currentDateTime(); };
        UnloadForm<frmDownload>();
        LinkTimeScale = 1.0;
    }

    // Keeps the firmware flag, the block sizes and the simulator in step: below 300 the unit and
    // sensor images are 56 and 226 bytes, otherwise 70 and 254.
    void UseFirmwareBelow300(bool below) {
        VUFirmwareBelow300 = below;
        VU_BlockSizes = below ? BlockSizesRecord{56, 226} : BlockSizesRecord{70, 254};
        vu.setFirmwareBelow300(below);
    }
    // Gives the instrument a unit image carrying the sensor bits, and the sensor images it
    // reports, in order.
    void Install(quint8 sensors, const QList<QByteArray>& sensorImages) {
        vu.unitBlock() = test::VUUnitImage(sensors);
        vu.sensorBlocks() = sensorImages;
    }
    void SetTime() { window->RunOperation(frmDownload::Operation::SetTime); }
    void Clear() { window->RunOperation(frmDownload::Operation::Clear); }

    QList<QByteArray> Frames() const { return vu.base().frames(); }
    QList<QByteArray> Requests() const { return vu.base().requests(); }
    bool PortOpen() const { return CommPort && CommPort->PortOpen(); }
    QString Status() const { return window->lbl_Inprogress->text(); }
    // Leaves out the "Establishing Communication" boxes, so counts see only confirmations and
    // results.
    QStringList Boxes() const {
        QStringList texts;
        for (const MsgBoxCall& call : boxes.calls())
            if (call.title != "Establishing Communication") texts << call.title + ": " + call.prompt;
        return texts;
    }

    test::TempAppDir app;
    int clearAnswer = Mb::Yes;
    // Answers the Clear Memory box with clearAnswer and every other box with OK.
    test::MsgBoxRecorder boxes{[this](const MsgBoxCall& call) {
        return call.title == ClearTitle ? clearAnswer : int(Mb::OK);
    }};
    frmDownload* window = nullptr;
    VexaUltraInstrument vu;
};

// ---- Set Time ----

TEST_F(VexaUltraSetTimeAndClearTest, SetTimeWritesOneClockReadingAndSendsTheSensorsBackAsRead) {
    const QList<QByteArray> sensors{test::VUSensorImage("O2", 1), test::VUSensorImage("LEL", 2)};
    Install(test::VUO2 | test::VULEL, sensors);

    SetTime();

    // The load request LS, then UE and the EX shutdown. Three frames follow: DU with the unit
    // image, then each sensor image as read, O2 as NO and LEL as NL.
    EXPECT_EQ(Requests(), (QList<QByteArray>{"LS", "UE", "EX"}));
    ASSERT_EQ(Frames().size(), 3);
    QByteArray expected = test::VUUnitImage(test::VUO2 | test::VULEL);
    const int clock = test::VUUnitAt::Clock;
    // Minute, hour, day, month and two-digit year; bytes 0, 5 and 7 as read.
    expected[clock + 1] = 59;
    expected[clock + 2] = 23;
    expected[clock + 3] = 5;
    expected[clock + 4] = 3;
    expected[clock + 6] = 24;
    EXPECT_EQ(Frames()[0].left(2), "DU");
    EXPECT_EQ(test::VUFramePayload(Frames()[0]), expected);
    // The erased serial and the capped word go back as the instrument holds them.
    EXPECT_EQ(Frames()[1].left(2), "NO");
    EXPECT_EQ(test::VUFramePayload(Frames()[1]), sensors[0]);
    EXPECT_EQ(Frames()[2].left(2), "NL");
    EXPECT_EQ(test::VUFramePayload(Frames()[2]), sensors[1]);
    EXPECT_FALSE(PortOpen());
    EXPECT_EQ(Status(), " Vexa Ultra Time Set Successfully");
    ASSERT_EQ(Boxes().size(), 1);
    // The success box states the clock time that was set, seconds included.
    EXPECT_TRUE(Boxes()[0].contains("Tuesday, March 5, 2024  11:59:58 PM")) << Boxes()[0].toStdString();
}

TEST_F(VexaUltraSetTimeAndClearTest, BelowFirmware300TheShortImagesGoAsDCFramesWithoutLoadingSensors) {
    UseFirmwareBelow300(true);
    const QByteArray tox = test::VUSensorImage("CO", 3);
    Install(test::VUTOX1, {tox});

    SetTime();

    // Below 300 there is no sensor load: UC then EX. Each image goes as a DC frame ending in 0x17,
    // the sensor image cut to its first 226 bytes.
    EXPECT_EQ(Requests(), (QList<QByteArray>{"UC", "EX"}));
    ASSERT_EQ(Frames().size(), 2);
    EXPECT_EQ(Frames()[0].left(2), "DC");
    EXPECT_EQ(test::VUFramePayload(Frames()[0]).size(), 56);
    EXPECT_EQ(Frames()[0].right(1), QByteArray(1, char(0x17)));
    EXPECT_EQ(test::VUFramePayload(Frames()[1]), tox.left(226));
    EXPECT_EQ(Frames()[1].right(1), QByteArray(1, char(0x17)));
}

TEST_F(VexaUltraSetTimeAndClearTest, AMissingSecondLoadAcknowledgementEndsTheSessionWithNothingSent) {
    Install(test::VUO2, {test::VUSensorImage("O2")});
    vu.setSecondLoadAckMissing(true);
    // Shrinks the twenty-minute acknowledgement wait so the test stays short.
    LinkTimeScale = 0.0005;  // the twenty-minute wait

    SetTime();

    // At this scale the shutdown's answer wait is a few milliseconds, so a busy
    // machine may see it retried; only shutdowns may follow the load request.
    const QList<QByteArray> requests = Requests();
    // After the load request only EX may follow, repeated if the shortened answer wait expired.
    // Nothing is written, and the box names the unit data read.
    ASSERT_GE(requests.size(), 2);
    EXPECT_EQ(requests.first(), "LS");
    EXPECT_EQ(requests.mid(1), QList<QByteArray>(requests.size() - 1, "EX"));
    EXPECT_TRUE(Frames().isEmpty());
    ASSERT_EQ(Boxes().size(), 1);
    EXPECT_TRUE(Boxes()[0].contains("Unit Data from Vexa Ultra")) << Boxes()[0].toStdString();
    EXPECT_EQ(Status(), "Unable to establish communication, Please check connections");
    EXPECT_FALSE(PortOpen());
}

TEST_F(VexaUltraSetTimeAndClearTest, ARefusedFrameFailsWithTheSessionEndedAndNoSuccess) {
    Install(test::VUO2 | test::VULEL, {test::VUSensorImage("O2"), test::VUSensorImage("LEL")});
    // The unit frame is taken, then every try of the O2 frame refused.
    int sent = 0;
    // Answers ACK (6) to the first frame and NAK (0x15) to every later one.
    vu.base().setFrameJudge([&sent](const QByteArray&, bool) { return ++sent == 1 ? char(6) : char(0x15); });

    SetTime();

    // After three refused tries the O2 frame is given up and the LEL frame is never sent, yet the
    // session still ends with EX and the port closes.
    EXPECT_EQ(Frames().size(), 4);  // the unit frame, the O2 frame three times
    EXPECT_EQ(Requests().back(), "EX");
    ASSERT_EQ(Boxes().size(), 1);
    EXPECT_TRUE(Boxes()[0].contains("O2 SENSOR Data Not Sent to Vexa Ultra")) << Boxes()[0].toStdString();
    EXPECT_TRUE(Boxes()[0].contains("the unit data")) << Boxes()[0].toStdString();
    EXPECT_NE(Status(), " Vexa Ultra Time Set Successfully");
    EXPECT_FALSE(PortOpen());
}

// ---- Clear ----

TEST_F(VexaUltraSetTimeAndClearTest, ClearAnsweredYesClearsAndEndsTheSession) {
    Clear();
    // Yes: the DE request then EX clear the instrument's memory; the only box left is the
    // confirmation.
    EXPECT_EQ(Requests(), (QList<QByteArray>{"DE", "EX"}));
    EXPECT_TRUE(vu.cleared());
    EXPECT_EQ(Status(), " Vexa Ultra Datalogger Memory Cleared");
    EXPECT_FALSE(PortOpen());
    ASSERT_EQ(Boxes().size(), 1);
    EXPECT_EQ(Boxes()[0], "Clear Memory: Clear the memory of the Vexa Ultra Datalogger ?");
}

TEST_F(VexaUltraSetTimeAndClearTest, ClearAnsweredNoOpensNoPort) {
    // No: the confirmation ends the operation before the port opens, so the instrument receives no
    // byte.
    clearAnswer = Mb::No;
    Clear();
    EXPECT_TRUE(vu.base().rawReceived().isEmpty());
    EXPECT_FALSE(vu.cleared());
    EXPECT_FALSE(PortOpen());
}

TEST_F(VexaUltraSetTimeAndClearTest, AnUnacknowledgedClearIsReportedAndTheSessionStillEnds) {
    // The instrument leaves DE unanswered. A Lost Contact box follows the confirmation, and EX is
    // still sent.
    vu.ignoreNextRequest();
    Clear();
    EXPECT_EQ(Requests(), (QList<QByteArray>{"DE", "EX"}));
    ASSERT_EQ(Boxes().size(), 2);
    EXPECT_TRUE(Boxes()[1].contains("Lost Contact")) << Boxes()[1].toStdString();
    EXPECT_EQ(Status(), " Communication Lost, Please check connections and try again");
    EXPECT_FALSE(PortOpen());
}

}  // namespace
