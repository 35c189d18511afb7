// Set Time and Clear of a docked Vexa 5 through the search-results window,
// against the simulated instrument on a pseudo-terminal.
#include <gtest/gtest.h>

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "core/Global.h"
#include "core/Settings.h"
#include "families/vexa5/Vexa5.h"
#include "families/vexa5/Vexa5ConfigImages.h"
#include "families/vexa5/Vexa5TestLine.h"
#include "families/vexa5/Vexa5_Config.h"
#include "families/vexa5/Vexa5_SetTime.h"
#include "link/frmDownload.h"
#include "platform/Forms.h"
#include "platform/SerialPort.h"
#include "sim/lib/Vexa5Instrument.h"
#include "support/Responders.h"

using namespace fenlor;
using Fault = sim::DockedInstrument::Fault;
using sim::Vexa5Instrument;

namespace {

// The simulator registers under this COM number and ListVexa5 lists the same number, so the
// window's operations open the simulated instrument.
constexpr int Port = 19;
// The recorder answers boxes with this title with clearAnswer and every other box with OK; the
// Clear tests also use it to find the question.
const QString ClearTitle = QStringLiteral("Clear Memory");

class Vexa5SetTimeAndClearTest : public ::testing::Test {
protected:
    // SetUp sets the globals first and only then loads the window and lists the instrument; the
    // frame counts and payload sizes in these tests depend on the two block sizes set here, the
    // first for the unit block and the second for each sensor block.
    void SetUp() override {
        AppDir = app.path() + "/";
        test::LoadEnglishTables();
        LinkTimeScale = 0.02;
        V5_BlockSizes = {264, 254};
        // A fixed reading of 2024-03-05 15:07:42 makes the written clock bytes and the
        // confirmation text known in advance.
        V5SetTimeClock = [] { return QDateTime(QDate(2024, 3, 5), QTime(15, 7, 42)); };
        window = &LoadedForm<frmDownload>();
        v5.registerAsComPort(Port);
        test::ListVexa5(*window, Port);
    }
    // The clock, the cancel flag and the time scale are process-wide, so they are put back for the
    // next test; V5_BlockSizes needs no reset because SetUp sets it every time.
    void TearDown() override {
        CancelRequested = false;
        V5SetTimeClock = [] { return QDateTime::currentDateTime(); };
        UnloadForm<frmDownload>();
        LinkTimeScale = 1.0;
    }

    // The sensor mask goes into the unit image, and the sensor images are served in the order
    // given.
    void Install(quint8 sensors, const QList<QByteArray>& sensorImages) {
        v5.unitBlock() = test::V5UnitImage(sensors);
        v5.sensorBlocks() = sensorImages;
    }
    // The assertions after these calls read the results at once, so RunOperation must have
    // finished the whole operation when it returns.
    void SetTime() { window->RunOperation(frmDownload::Operation::SetTime); }
    void Clear() { window->RunOperation(frmDownload::Operation::Clear); }

    // Every frame the simulator received, resends included, in arrival order.
    QList<QByteArray> Frames() const { return v5.base().frames(); }
    // The request letters the simulator heard, in order.
    QList<QByteArray> Requests() const { return v5.base().requests(); }
    // Also false when no port object exists, so a port that was never opened passes the "closed"
    // checks.
    bool PortOpen() const { return CommPort && CommPort->PortOpen(); }
    QString Status() const { return window->lbl_Inprogress->text(); }
    // Boxes titled "Establishing Communication" are left out, so counts and searches see only the
    // result boxes, each written as "title: prompt".
    QStringList Boxes() const {
        QStringList texts;
        for (const MsgBoxCall& call : boxes.calls())
            if (call.title != "Establishing Communication") texts << call.title + ": " + call.prompt;
        return texts;
    }

    test::TempAppDir app;
    // Clear is answered Yes unless a test changes it, as ClearOnNoSendsNoClearCommand does.
    int clearAnswer = Mb::Yes;
    test::MsgBoxRecorder boxes{[this](const MsgBoxCall& call) {
        return call.title == ClearTitle ? clearAnswer : int(Mb::OK);
    }};
    frmDownload* window = nullptr;
    Vexa5Instrument v5;
};

// ---- Set Time ----

TEST_F(Vexa5SetTimeAndClearTest, SetTimeWritesOnlyTheClockFieldsFromOneReading) {
    const QList<QByteArray> sensors{test::V5SensorImage("O2"), test::V5SensorImage("CO")};
    Install(test::V5O2 | test::V5TOX1, sensors);

    SetTime();

    // UC reads the unit and sensors, EX ends the session, and no other request is made.
    EXPECT_EQ(Requests(), (QList<QByteArray>{"UC", "EX"}));
    // One unit frame and one frame for each of the two sensors.
    ASSERT_EQ(Frames().size(), 3);
    QByteArray expected = test::V5UnitImage(test::V5O2 | test::V5TOX1);
    // Offset of the clock field in the unit image; the bytes at clock+1 to clock+6 below take the
    // fixed reading, and the year is written as 24.
    const int clock = test::V5UnitAt::Clock;
    // Minute, hour, day, month, two-digit year; bytes 0, 5 and 7 as read.
    expected[clock + 1] = 7;
    expected[clock + 2] = 15;
    expected[clock + 3] = 5;
    expected[clock + 4] = 3;
    expected[clock + 6] = 24;
    // The whole payload is compared, so a change to any byte outside the clock fields fails.
    EXPECT_EQ(test::FramePayload(Frames()[0]), expected);
    // The unit frame ends with 0x17 when sensor frames follow it;
    // WithoutSensorsTheUnitFrameEndsTheTransmission expects 0x03 when it stands alone.
    EXPECT_EQ(Frames()[0].right(1), QByteArray(1, char(0x17)));
    // The sensor frames go back as read, the unset serial and capped word included.
    EXPECT_EQ(test::FramePayload(Frames()[1]), sensors[0]);
    EXPECT_EQ(test::FramePayload(Frames()[2]), sensors[1]);
    EXPECT_EQ(Frames()[2].right(1), QByteArray(1, char(0x17)));
    EXPECT_FALSE(PortOpen());
    EXPECT_EQ(Status(), " Time Set Successfully");
    ASSERT_EQ(Boxes().size(), 1);
    // 15:07:42 on 2024-03-05 appears as "Tuesday, March 5, 2024  3:07:42 PM", so the text comes
    // from the same clock reading as the written bytes.
    EXPECT_TRUE(Boxes()[0].contains("Tuesday, March 5, 2024  3:07:42 PM")) << Boxes()[0].toStdString();
}

// The three V5TOX3 globals keep a third sensor from an earlier session; Set Time must reset them
// from its own reading of two sensors, or it would send a fourth frame.
TEST_F(Vexa5SetTimeAndClearTest, SetTimeAfterADualSensorSessionSendsNoThirdToxFrame) {
    // What viewing a dual-sensor session left behind.
    V5TOX3Present = true;
    V5TOX3Slot = 1;
    V5TOX3Sensor = V5_DecodeSensorData(test::V5SensorImage("COX"), false);
    Install(test::V5O2 | test::V5TOX1, {test::V5SensorImage("O2"), test::V5SensorImage("H2S")});

    SetTime();

    EXPECT_EQ(Frames().size(), 3);
    EXPECT_FALSE(V5TOX3Present);
    EXPECT_EQ(V5TOX3Slot, 0);
}

// Four option bits but five images: the "H2SX" image in the first toxic place makes the read take
// a fifth block, recorded in V5TOX3Present and V5TOX3Slot.
TEST_F(Vexa5SetTimeAndClearTest, ADualSensorInSlotOneIsReadAndSentAsAFifthBlock) {
    const QList<QByteArray> sensors{test::V5SensorImage("O2"), test::V5SensorImage("LEL"),
                                    test::V5SensorImage("H2SX"), test::V5SensorImage("H2S"),
                                    test::V5SensorImage("H2S")};
    Install(test::V5O2 | test::V5LEL | test::V5TOX1 | test::V5TOX2, sensors);

    SetTime();

    EXPECT_TRUE(V5TOX3Present);
    EXPECT_EQ(V5TOX3Slot, 1);
    // The unit frame plus five sensor frames, with the last image sent unchanged.
    ASSERT_EQ(Frames().size(), 6);
    EXPECT_EQ(test::FramePayload(Frames()[5]), sensors[4]);
}

TEST_F(Vexa5SetTimeAndClearTest, WithoutSensorsTheUnitFrameEndsTheTransmission) {
    Install(0, {});
    SetTime();
    ASSERT_EQ(Frames().size(), 1);
    // With no sensor blocks, the unit frame is the last frame and ends with 0x03.
    EXPECT_EQ(Frames()[0].right(1), QByteArray(1, char(0x03)));
}

TEST_F(Vexa5SetTimeAndClearTest, OldFirmwareImagesAreReadAndSentShort) {
    // The client sizes and the simulator's served sizes both switch to the short ones, so an
    // 82-byte unit block and 242-byte sensor blocks are read.
    V5_BlockSizes = {82, 242};
    v5.setOldFirmwareSizes(true);
    Install(test::V5O2, {test::V5SensorImage("O2")});
    SetTime();
    ASSERT_EQ(Frames().size(), 2);
    EXPECT_EQ(test::FramePayload(Frames()[0]).size(), 82);
    // The sensor frame carries only the first 242 bytes of the full image.
    EXPECT_EQ(test::FramePayload(Frames()[1]), test::V5SensorImage("O2").left(242));
}

TEST_F(Vexa5SetTimeAndClearTest, AUnitFrameNakedOnceIsSentAgain) {
    Install(test::V5O2, {test::V5SensorImage("O2")});
    // Only the first frame is refused; the resend must match it byte for byte, giving the unit
    // frame twice and then the O2 frame.
    v5.nakFrames(1);
    SetTime();
    ASSERT_EQ(Frames().size(), 3);
    EXPECT_EQ(Frames()[0], Frames()[1]);
    EXPECT_EQ(Status(), " Time Set Successfully");
}

// Every failure ends red, with a message, the session ended and the port closed.
struct SetTimeFailure {
    // Also used as the test name suffix by the generator below.
    const char* name;
    // Runs after Install, so the fault applies to the instrument each case starts with.
    std::function<void(Vexa5Instrument&)> setUp;
    // Only a prefix of the requests heard is compared, so later requests do not fail a case.
    QList<QByteArray> requests;
    int frames;
    // A substring searched for in all result boxes joined by newlines.
    QString message;
};

class Vexa5SetTimeFailureTest : public Vexa5SetTimeAndClearTest,
                                public ::testing::WithParamInterface<SetTimeFailure> {};

TEST_P(Vexa5SetTimeFailureTest, EndsRedWithAMessageAndTheSessionEnded) {
    Install(test::V5O2 | test::V5TOX1, {test::V5SensorImage("O2"), test::V5SensorImage("CO")});
    GetParam().setUp(v5);

    SetTime();

    // Compares only as many requests as the case lists.
    EXPECT_EQ(Requests().mid(0, GetParam().requests.size()), GetParam().requests);
    EXPECT_EQ(Frames().size(), GetParam().frames);
    EXPECT_FALSE(PortOpen());
    // Failure is shown by the progress label's text colour, not only by its wording.
    EXPECT_EQ(window->lbl_Inprogress->palette().color(QPalette::WindowText), QColor(Qt::red));
    const QString all = Boxes().join("\n");
    EXPECT_TRUE(all.contains(GetParam().message)) << all.toStdString();
    EXPECT_FALSE(Status().contains("Successfully"));
}

// UnitFrameNeverTaken shows that three refusals give up after three sends; SensorFrameNeverTaken
// then counts the unit frame once and the O2 frame three times, 4 frames, and its message names
// the unit data as sent before the stop and the O2 data as possibly written.
INSTANTIATE_TEST_SUITE_P(
    Cases, Vexa5SetTimeFailureTest,
    ::testing::Values(
        SetTimeFailure{"RefusedUC", [](Vexa5Instrument& v) { v.base().injectFault(Fault::RefuseRequest); },
                       {"UC", "EX"}, 0, "Lost Contact with Instrument"},
        SetTimeFailure{"BadSensorBlock",
                       [](Vexa5Instrument& v) { v.base().injectBlockFault(Fault::CorruptBlock, 1, 6); },
                       {"UC", "EX"}, 0, "O2 Sensor Data from Vexa 5 not received"},
        SetTimeFailure{"UnitFrameNeverTaken", [](Vexa5Instrument& v) { v.nakFrames(3); }, {"UC", "EX"}, 3,
                       "Sent but not acknowledged, so it may have been written: the unit data."},
        SetTimeFailure{"SensorFrameNeverTaken",
                       [](Vexa5Instrument& v) {
                           // The unit frame is taken, the O2 frame never.
                           v.base().setFrameJudge([&v](const QByteArray&, bool) {
                               // Once more than one frame has arrived, every frame is refused, so
                               // only the first, the unit frame, is acknowledged.
                               return v.base().frames().size() > 1 ? sim::DockedInstrument::Nak
                                                                   : sim::DockedInstrument::Ack;
                           });
                       },
                       {"UC", "EX"}, 4,
                       "before the upload stopped: the unit data.\r\nSent but not acknowledged, so it may have "
                       "been written: the O2 sensor data."}),
    [](const auto& info) { return std::string(info.param.name); });

// Set Time stays cancellable once it has written, and then says what the
// instrument may hold.
TEST_F(Vexa5SetTimeAndClearTest, CancelAwaitingTheUnitFrameCountsAndNamesItAsPossiblyWritten) {
    Install(test::V5O2, {test::V5SensorImage("O2")});
    // The simulator goes silent at the first frame, so the client is still waiting for an answer
    // to the unit frame when Cancel is clicked.
    v5.base().endAtFrame(1, sim::DockedInstrument::FrameEnd::Silence);
    // The click comes from the simulator's request signal, so Cancel is pressed during the
    // operation and not before it.
    QObject::connect(&v5.base(), &sim::DockedInstrument::requestHeard, window, [this](const QByteArray& letters) {
        if (letters == "DC") window->CB_Cancel->click();
    });
    SetTime();
    // The unit frame was sent once and, with no answer and then a cancel, never sent again.
    EXPECT_EQ(Frames().size(), 1);
    EXPECT_TRUE(Boxes().contains("Communication Error: Connection Interrupted by User!\r\n\r\nSent but not "
                                 "acknowledged, so it may have been written: the unit data."))
        << Boxes().join("\n").toStdString();
    // A cancel gets its own status text, not the failure or success text.
    EXPECT_EQ(Status(), " Download Interrupted by User!");
    EXPECT_FALSE(PortOpen());
}

// ---- Clear ----

TEST_F(Vexa5SetTimeAndClearTest, ClearAsksWithTheSerialNumberAndClearsOnYes) {
    Install(test::V5O2, {});
    // Writes 4321 into four big-endian bytes at the serial offset; the question shows it padded to
    // five digits, "04321".
    test::PutBE(v5.unitBlock(), test::V5UnitAt::Serial, 4321, 4);
    v5.setRecord(0, Vexa5Instrument::Record(0xE001, 0));

    Clear();

    // UU reads the unit, DE clears it, and EX ends the session.
    EXPECT_EQ(Requests(), (QList<QByteArray>{"UU", "DE", "EX"}));
    EXPECT_TRUE(v5.cleared());
    ASSERT_GE(boxes.calls().size(), 2);
    // The raw recorder list is indexed here, not Boxes(), so the question is the second box
    // recorded.
    const MsgBoxCall& question = boxes.calls()[1];
    EXPECT_EQ(question.title, ClearTitle);
    EXPECT_EQ(question.prompt, "Clear the memory of the Vexa 5 (Serial #: 04321) Datalogger ?");
    EXPECT_EQ(Status(), " Vexa 5 Datalogger Memory Cleared");
    EXPECT_FALSE(PortOpen());
}

TEST_F(Vexa5SetTimeAndClearTest, ClearOnNoSendsNoClearCommand) {
    Install(test::V5O2, {});
    clearAnswer = Mb::No;
    Clear();
    // Answering No skips DE, but the session is still ended with EX.
    EXPECT_EQ(Requests(), (QList<QByteArray>{"UU", "EX"}));
    EXPECT_FALSE(v5.cleared());
    EXPECT_FALSE(PortOpen());
}

TEST_F(Vexa5SetTimeAndClearTest, ANakToTheClearCommandIsReportedAsNotCleared) {
    Install(test::V5O2, {});
    // Requests after the first UU are refused, so DE is sent but gets no acceptance and the memory
    // stays as it was.
    v5.ignoreRequestsAfter("UU", 1, Fault::RefuseRequest);
    Clear();
    EXPECT_EQ(Requests(), (QList<QByteArray>{"UU", "DE", "EX"}));
    EXPECT_FALSE(v5.cleared());
    EXPECT_TRUE(Boxes().join("\n").contains("Lost Contact with Instrument"));
    EXPECT_EQ(Status(), " Communication Lost, Please check connections and try again");
    EXPECT_FALSE(PortOpen());
}

TEST_F(Vexa5SetTimeAndClearTest, ADeviceThatDoesNotAnswerTheUnitRequestIsNotCleared) {
    Install(test::V5O2, {});
    // Every request is refused from the start, so the unit is never read, no question is asked and
    // no DE is sent.
    v5.base().injectFault(Fault::RefuseRequest);
    Clear();
    EXPECT_FALSE(Requests().contains("DE"));
    EXPECT_FALSE(v5.cleared());
    for (const MsgBoxCall& call : boxes.calls()) EXPECT_NE(call.title, ClearTitle);
    EXPECT_TRUE(Boxes().join("\n").contains("NOT cleared"));
    EXPECT_FALSE(PortOpen());
}

}  // namespace
