// The infrared link against the simulated instrument on a pseudo-terminal
// (the same serial code path as a real port) and on the socket stand-in.
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QThread>
#include <QTimer>

#include "core/Global.h"
#include "core/InstrumentTables.h"
#include "core/Settings.h"
#include "core/UITexts.h"
#include "link/CommandExchange.h"
#include "link/Instrument_IO_Codec.h"
#include "link/frmDebug.h"
#include "link/frmDownload.h"
#include "platform/Forms.h"
#include "platform/SerialPort.h"
#include "desktop/Waits.h"
#include "sim/lib/InfraredInstrument.h"
#include "support/Responders.h"

using namespace fenlor;
using Fault = sim::InfraredInstrument::Fault;

namespace {

constexpr int SimPort = 7;

struct Profile {
    int model;
    sim::WireProfile wire;
    const char* name;
};

class LinkEndToEndTest : public ::testing::TestWithParam<Profile> {
protected:
    void SetUp() override {
        AppDir = app.path() + "/";
        test::LoadEnglishTables();
        LinkTimeScale = 0.02;
        // Most tests only wait through the settle; those about it wait it whole.
        LinkPauseScale = 0.2;
        UseIrSock = false;
        QcEdition = false;
        WindowsName = "Debian GNU/Linux 12";
        CommDetailsEnabled = false;
        DownloadModeConfirmed = false;
        instrument = std::make_unique<sim::InfraredInstrument>(GetParam().wire);
        instrument->registerAsComPort(SimPort);
        window = &LoadedForm<frmDownload>();
        Select(GetParam().model, SimPort);
    }
    void TearDown() override {
        if (IsLoaded<frmDownload>()) {
            window->StateTimer->stop();
            window->WindowBusy = false;
            OperationInProgress = false;
            UnloadForm<frmDownload>();
        }
        UnloadForm<frmDebug>();
        instrument.reset();
        LinkTimeScale = 1.0;
        LinkPauseScale = 1.0;
        UseIrSock = false;
    }

    void Select(int model, int port) {
        FoundInstrumentCount = 1;
        FoundInstruments[1] = {model, port, UseIrSock ? "IrSock" : "38400,N,8,1"};
        window->lst_Instruments->clear();
        window->lst_Instruments->addItem("instrument");
        window->lst_Instruments->setCurrentRow(0);
    }

    int Connect() { return window->IR_DEVICE_Connect(GetParam().name, 0); }

    // Starts an operation: no more keep-alives, and the last one answered (a
    // keep-alive about to go out goes first), so the faults a test arms next
    // meet the operation's own commands.
    void BeginOperation() {
        OperationInProgress = true;
        // The bound only keeps a broken link from hanging the test.
        desktop::WaitUntil([] { return !LinkConnected || LinkState == LinkConnectedState; }, 10000, desktop::LookAgainMs);
        instrument->clearLog();
    }

    // Runs one command the way an operation does.
    CommandExchange::Reply Exchange(const QString& letters) {
        BeginOperation();
        TimedOut = false;
        NoResponse = false;
        CommandExchange exchange(*window, [this](const QString& line) { traceFile << line; });
        CommandExchange::Reply reply = exchange.Run(StrToHex(letters));
        failures = exchange.Failures();
        failedText = exchange.FailedCommandText();
        OperationInProgress = false;
        return reply;
    }

    int Count(const QByteArray& letters) const { return int(instrument->commandLetters().count(letters)); }

    test::TempAppDir app;
    test::MsgBoxRecorder boxes;
    std::unique_ptr<sim::InfraredInstrument> instrument;
    frmDownload* window = nullptr;
    QStringList traceFile;
    int failures = 0;
    QString failedText;
};

}  // namespace

TEST_P(LinkEndToEndTest, ConnectsExchangesAndDisconnects) {
    instrument->setHandler("RAE", [](const QByteArray& args) { return QByteArray("ACK") + args + "\x05\x06"; });
    LinkPauseScale = 1.0;
    QElapsedTimer clock;
    clock.start();
    ASSERT_EQ(Connect(), 0);
    // The instrument is given its model's settle time before the first command.
    EXPECT_GE(clock.elapsed(), ScaledMs(SettleTimeMs(GetParam().model)));
    // An unframed reply ends with a silence on the line; a framed one with its end byte.
    EXPECT_EQ(window->Apax1->DeliverySilenceMs(),
              GetParam().wire == sim::WireProfile::Unframed ? UnframedReplySilenceMs() : 0);
    ASSERT_EQ(boxes.calls().size(), 1);  // the steps to put the instrument in PC mode
    EXPECT_EQ(boxes.calls()[0].title, "Establishing Infrared Communication");
    EXPECT_TRUE(boxes.calls()[0].prompt.contains(QString("MODE button")));
    EXPECT_TRUE(LinkConnected);
    EXPECT_EQ(window->ConnectionLampColour(), 0xFF00u);
    EXPECT_EQ(window->lbl_Inprogress->text(),
              QString(" Establishing Connection with ") + GetParam().name + ", Please Wait...");
    EXPECT_GE(Count("ENQ"), 1);

    const CommandExchange::Reply reply = Exchange("RAE");
    ASSERT_EQ(reply.status, CommandExchange::Replied);
    EXPECT_EQ(reply.hex, "41434B0506");
    EXPECT_EQ(instrument->commandLetters().last(), "RAE");
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(traceFile, QStringList{"RAE"});

    window->IR_DEVICE_Disconnect();
    EXPECT_FALSE(LinkConnected);
    EXPECT_EQ(window->ConnectionLampColour(), 255u);
    EXPECT_EQ(window->lbl_Inprogress->text(), QString(" Instrument  Disconnected"));
    EXPECT_FALSE(window->Apax1->PortOpen());
}

// The idle link cycles through Connected, an unanswered query (Wait Query)
// and a fresh keep-alive (Connecting sends "ENQ"); an operation may start at
// any point of it. Wherever it starts, its command goes out once and only
// the command's own reply answers it.
TEST_P(LinkEndToEndTest, CommandStartedAnywhereInTheKeepAliveCycleGetsItsOwnReply) {
    instrument->setHandler("VER", [](const QByteArray&) { return QByteArray("ACK1.29"); });
    ASSERT_EQ(Connect(), 0);
    const struct {
        const char* name;
        int state;
        long countdown;  // as the idle link leaves it in that state
    } cases[] = {
        {"connected", LinkConnectedState, 50},
        {"waiting on its query", LinkWaitQuery, 1},
        {"about to send a keep-alive", LinkConnecting, 0},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(desktop::WaitUntil([] { return LinkState == LinkConnectedState; }, 10000, desktop::LookAgainMs));
        instrument->clearLog();
        CommandExchange exchange(*window);
        CommandExchange::Reply reply;
        {
            const OperationScope operation;
            LinkState = c.state;
            ServerTimeout = c.countdown;
            LinkReplyReady = false;
            reply = exchange.Run(StrToHex("VER"));
        }
        ASSERT_EQ(reply.status, CommandExchange::Replied) << c.name;
        EXPECT_EQ(reply.hex, StrToHex("ACK1.29")) << c.name;
        EXPECT_EQ(exchange.Failures(), 0) << c.name;
        EXPECT_EQ(Count("VER"), 1) << c.name;
    }
}

TEST_P(LinkEndToEndTest, ResendsAfterSilenceAndAfterNak) {
    ASSERT_EQ(Connect(), 0);
    BeginOperation();
    // Silence, then a NAK: each failure is followed by one direct resend
    // whose answer is dropped, and the command is queued again.
    instrument->setHandler("RUL", [](const QByteArray&) { return QByteArray("ACK"); });
    instrument->injectFault(Fault::Silence, 1);
    instrument->injectFault(Fault::Nak, 2);
    const CommandExchange::Reply reply = Exchange("RUL");
    ASSERT_EQ(reply.status, CommandExchange::Replied);
    EXPECT_EQ(Count("RUL"), 5);
    EXPECT_EQ(traceFile.first(), "RUL");
    EXPECT_TRUE(traceFile.contains("RUL - Retry#1"));
    EXPECT_TRUE(traceFile.contains("ServerTimeout (Reset): 20"));
}

TEST_P(LinkEndToEndTest, GivesUpAfterTenFailures) {
    ASSERT_EQ(Connect(), 0);
    BeginOperation();
    instrument->injectFault(Fault::Silence, 100);
    QElapsedTimer clock;
    clock.start();
    const CommandExchange::Reply reply = Exchange("VER");
    // The first try waits out its reply time-out of 200 ticks and each of
    // the nine resends its own 20 (a timer may fire up to a twentieth early).
    EXPECT_GE(clock.elapsed(), (200 + 9 * 20) * ScaledMs(LinkTickMs) * 19 / 20);
    EXPECT_EQ(reply.status, CommandExchange::Failed);
    EXPECT_EQ(failures, 10);
    EXPECT_EQ(failedText, "Retry attempts Failed on the following command: 564552");
    EXPECT_EQ(window->lbl_Inprogress->text(), QString(" TimeOut - Retrying Command - Retry#  9 ..."));
}

TEST_P(LinkEndToEndTest, ModePressDuringAnOperationEndsTheLink) {
    ASSERT_EQ(Connect(), 0);
    BeginOperation();
    instrument->injectFault(Fault::ModeButton, 1);
    const CommandExchange::Reply reply = Exchange("RSS");
    EXPECT_EQ(reply.status, CommandExchange::LinkLost);
    EXPECT_TRUE(ByeSeen);
    EXPECT_FALSE(LinkConnected);
    EXPECT_EQ(window->lbl_Inprogress->text(), QString(" User pressed MODE button on Instrument"));
    // Framed instruments are sent to standby before the line is closed.
    EXPECT_EQ(Count("STB"), GetParam().wire == sim::WireProfile::Unframed ? 0 : 1);
}

TEST_P(LinkEndToEndTest, ModePressWhileSettlingFailsTheConnect) {
    if (SettleTimeMs(GetParam().model) < 5000) GTEST_SKIP() << "no keep-alive falls inside this settle time";
    LinkPauseScale = 1.0;
    // Once the connect settles, the next keep-alive meets the MODE button.
    QTimer watch;
    bool armed = false;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (!armed && window->lbl_Inprogress->text().contains(UITexts[1322])) {
            armed = true;
            instrument->injectFault(Fault::ModeButton, 1);
            ServerTimeout = 1;  // the idle countdown runs out: the keep-alive follows at once
        }
    });
    watch.start(1);
    boxes.queueAnswers({Mb::OK});
    EXPECT_EQ(Connect(), 10);
    EXPECT_TRUE(armed);
    EXPECT_FALSE(LinkConnected);
    EXPECT_TRUE(ByeSeen);
    EXPECT_EQ(boxes.calls().size(), 1);  // only the prompt: no port error box
}

TEST_P(LinkEndToEndTest, CancelDuringAResendWait) {
    ASSERT_EQ(Connect(), 0);
    BeginOperation();
    instrument->injectFault(Fault::Silence, 100);
    // Cancel is pressed once the instrument has heard the first resend.
    QObject::connect(instrument.get(), &sim::InfraredInstrument::commandReceived, window, [this](const QByteArray& body) {
        if (body != "DSD" || Count("DSD") != 2) return;
        window->CB_Cancel->setVisible(true);
        window->CB_Cancel->click();
    });
    const CommandExchange::Reply reply = Exchange("DSD");
    EXPECT_EQ(reply.status, CommandExchange::Cancelled);
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(Count("DSD"), 2);
}

TEST_P(LinkEndToEndTest, CutLineEndsTheOperation) {
    ASSERT_EQ(Connect(), 0);
    BeginOperation();
    instrument->setHandler("RAE", [](const QByteArray&) { return QByteArray("ACK") + QByteArray(40, 'x'); });
    instrument->setDropAfterBytes(5);
    instrument->injectFault(Fault::DropLine, 1);
    const CommandExchange::Reply reply = Exchange("RAE");
    EXPECT_EQ(reply.status, CommandExchange::LinkLost);
    EXPECT_FALSE(LinkConnected);
}

TEST_P(LinkEndToEndTest, PromptAnsweredCancelStartsNothing) {
    boxes.queueAnswers({Mb::Cancel});
    EXPECT_EQ(Connect(), 10);
    EXPECT_FALSE(window->StateTimer->isActive());
    EXPECT_FALSE(window->Apax1->PortOpen());
    EXPECT_TRUE(instrument->commands().isEmpty());
}

TEST_P(LinkEndToEndTest, ConnectWaitsUntilCancelled) {
    instrument->injectFault(Fault::Silence, 1000);
    // The "ENQ" is repeated while nothing answers, until the user cancels.
    QObject::connect(instrument.get(), &sim::InfraredInstrument::commandReceived, window, [this](const QByteArray&) {
        if (Count("ENQ") == 3) CancelRequested = true;
    });
    EXPECT_EQ(Connect(), 10);
    EXPECT_EQ(Count("ENQ"), 3);
    EXPECT_FALSE(LinkConnected);
}

INSTANTIATE_TEST_SUITE_P(WireProfiles, LinkEndToEndTest,
                         ::testing::Values(Profile{1, sim::WireProfile::Unframed, "Vexa Lite"},
                                           Profile{9, sim::WireProfile::Framed, "KiroPro"},
                                           Profile{12, sim::WireProfile::FramedChecksum, "Dorrun"}),
                         [](const auto& info) { return std::string(info.param.name).substr(0, 4) + "_" + std::to_string(info.param.model); });

namespace {
class DorrunChecksumTest : public LinkEndToEndTest {};
}  // namespace

TEST_P(DorrunChecksumTest, BadChecksumIsRetried) {
    ASSERT_EQ(Connect(), 0);
    BeginOperation();
    instrument->setHandler("WHO", [](const QByteArray&) { return QByteArray("ACK12"); });
    instrument->injectFault(Fault::BadChecksum, 1);
    const CommandExchange::Reply reply = Exchange("WHO");
    EXPECT_EQ(reply.status, CommandExchange::Replied);
    EXPECT_EQ(Count("WHO"), 3);
}

INSTANTIATE_TEST_SUITE_P(Dorrun, DorrunChecksumTest,
                         ::testing::Values(Profile{12, sim::WireProfile::FramedChecksum, "Dorrun"}));

namespace {
class NoisyLineTest : public LinkEndToEndTest {};
}  // namespace

TEST_P(NoisyLineTest, ChunkedAndNoisyRepliesArriveWhole) {
    ASSERT_EQ(Connect(), 0);
    BeginOperation();
    const QByteArray data(3000, '\x5A');
    instrument->setHandler("DSD", [data](const QByteArray&) { return QByteArray("ACK") + data; });
    instrument->setSplit(64, 2);
    instrument->setNoiseBytes(QByteArray("\x01\x02\x03"));
    instrument->injectFault(Fault::SplitReply, 1);
    CommandExchange::Reply reply = Exchange("DSD");
    ASSERT_EQ(reply.status, CommandExchange::Replied);
    EXPECT_EQ(reply.hex.size(), 6 + 2 * data.size());
    if (GetParam().wire == sim::WireProfile::Unframed) return;  // no frame to find noise around
    // A framed reply is found behind the noise.
    BeginOperation();
    instrument->injectFault(Fault::NoiseBeforeFrame, 1);
    reply = Exchange("DSD");
    ASSERT_EQ(reply.status, CommandExchange::Replied);
    EXPECT_EQ(reply.hex.size(), 6 + 2 * data.size());
}

INSTANTIATE_TEST_SUITE_P(Profiles, NoisyLineTest,
                         ::testing::Values(Profile{1, sim::WireProfile::Unframed, "Vexa Lite"},
                                           Profile{12, sim::WireProfile::FramedChecksum, "Dorrun"}),
                         [](const auto& info) { return std::to_string(info.param.model); });

namespace {
class SocketPathTest : public LinkEndToEndTest {
protected:
    void SetUp() override {
        LinkEndToEndTest::SetUp();
        irdaFolder = app.path() + "/irda";
        QDir().mkpath(irdaFolder);
        qputenv("FENLOR_IRDA_DIR", irdaFolder.toUtf8());
        ASSERT_TRUE(instrument->listenAsIrdaDevice(irdaFolder, "instrument"));
        UseIrSock = true;
        Select(GetParam().model, 0);
    }
    void TearDown() override {
        qunsetenv("FENLOR_IRDA_DIR");
        LinkEndToEndTest::TearDown();
    }
    QString irdaFolder;
};
}  // namespace

TEST_P(SocketPathTest, ConnectAndCommandOverTheSocket) {
    instrument->setHandler("VER", [](const QByteArray&) { return QByteArray("ACK1.29"); });
    ASSERT_EQ(Connect(), 0);
    EXPECT_TRUE(LinkConnected);
    const CommandExchange::Reply reply = Exchange("VER");
    ASSERT_EQ(reply.status, CommandExchange::Replied);
    EXPECT_EQ(reply.text.left(3), "ACK");
    EXPECT_EQ(reply.hex, StrToHex("ACK1.29"));
    window->IR_DEVICE_Disconnect();
    EXPECT_FALSE(LinkConnected);
}

// The quiet that ends an unframed reply is judged by what the line holds,
// not only by a timer that a busy event loop may run late.
TEST_P(SocketPathTest, QuietTimerRunLateDoesNotCutAReply) {
    if (GetParam().wire != sim::WireProfile::Unframed) GTEST_SKIP() << "framed replies end at their end byte";
    ASSERT_EQ(Connect(), 0);
    instrument->setHandler("VER", [](const QByteArray&) { return QByteArray(); });
    QObject::connect(instrument.get(), &sim::InfraredInstrument::commandReceived, window, [this](const QByteArray& body) {
        if (body != "VER") return;
        // The rest of the reply is due long before the quiet timer, but the
        // event loop is held up first, so both come due in the same turn.
        instrument->sendRaw("ACK");
        QTimer::singleShot(1, window, [] { QThread::msleep(SerialPort::ReplySilenceMs * 2); });
        QTimer::singleShot(SerialPort::ReplySilenceMs / 2, window, [this] { instrument->sendRaw("1.29"); });
    });
    const CommandExchange::Reply reply = Exchange("VER");
    ASSERT_EQ(reply.status, CommandExchange::Replied);
    EXPECT_EQ(reply.hex, StrToHex("ACK1.29"));
}

INSTANTIATE_TEST_SUITE_P(Profiles, SocketPathTest,
                         ::testing::Values(Profile{1, sim::WireProfile::Unframed, "Vexa Lite"},
                                           Profile{12, sim::WireProfile::FramedChecksum, "Dorrun"}),
                         [](const auto& info) { return std::to_string(info.param.model); });

namespace {
class LinkCommandsTest : public LinkEndToEndTest {};
}  // namespace

TEST_P(LinkCommandsTest, StandbyReportsOnlyAnAcknowledgedMode) {
    ASSERT_EQ(Connect(), 0);
    EXPECT_TRUE(window->IR_DEVICE_PutToSleep("KiroLtd", StrToHex("SHP")));
    EXPECT_EQ(window->lbl_Inprogress->text(), QString(" KiroLtd is in SHIP Mode"));
    EXPECT_EQ(instrument->commandLetters().last(), "SHP");
    EXPECT_FALSE(LinkConnected);
    // A link that is down: nothing is sent, no message.
    const int boxesBefore = int(boxes.calls().size());
    EXPECT_FALSE(window->IR_DEVICE_PutToSleep("KiroLtd", StrToHex("STB")));
    EXPECT_EQ(boxes.calls().size(), boxesBefore);

    // A silent instrument is no success, even when the link's countdown runs
    // out during the wait and its next keep-alive is answered.
    ASSERT_EQ(Connect(), 0);
    instrument->setHandler("OFF", [](const QByteArray&) { return QByteArray(); });
    QObject::connect(instrument.get(), &sim::InfraredInstrument::commandReceived, window, [](const QByteArray& body) {
        if (body == "OFF") ServerTimeout = 1;
    });
    EXPECT_FALSE(window->IR_DEVICE_PutToSleep("KiroLtd", StrToHex("OFF")));
    const QList<QByteArray> heard = instrument->commandLetters();
    EXPECT_EQ(heard.value(heard.lastIndexOf("OFF") + 1), "ENQ");  // the keep-alive that was answered
    EXPECT_EQ(window->lbl_Inprogress->text(), QString("  No Communication ..."));
    EXPECT_EQ(boxes.calls().last().prompt, QString(" No Response"));
}

TEST_P(LinkCommandsTest, ConfirmedDownloadModeSendsNoStandby) {
    ASSERT_EQ(Connect(), 0);
    BeginOperation();
    OperationInProgress = false;
    DownloadModeConfirmed = true;
    EXPECT_TRUE(window->IR_DEVICE_PutToSleep("KiroLtd", StrToHex("STB")));
    DownloadModeConfirmed = false;
    EXPECT_FALSE(instrument->commandLetters().contains("STB"));
    EXPECT_FALSE(LinkConnected);
}

TEST_P(LinkCommandsTest, JumpToTheFlashApplication) {
    ASSERT_EQ(Connect(), 0);
    BeginOperation();
    boxes.queueAnswers({Mb::No});
    window->IR_DEVICE_JumpApplication("KiroLtd");
    EXPECT_FALSE(instrument->commandLetters().contains("JMP"));
    window->IR_DEVICE_JumpApplication("KiroLtd");  // answered Yes
    OperationInProgress = false;
    EXPECT_EQ(instrument->commandLetters().last(), "JMP");
    EXPECT_FALSE(LinkConnected);
}

INSTANTIATE_TEST_SUITE_P(KiroLtd, LinkCommandsTest, ::testing::Values(Profile{10, sim::WireProfile::Framed, "KiroLtd"}));

namespace {
class ConnectTest : public LinkEndToEndTest {};
}  // namespace

TEST_P(ConnectTest, DisconnectTakesAwayTheDisconnectKey) {
    QAction* key = window->ToolbarButton("Disconnect");
    ASSERT_EQ(Connect(), 0);
    EXPECT_TRUE(key->isEnabled());
    window->IR_DEVICE_Disconnect();
    EXPECT_FALSE(key->isEnabled());
    EXPECT_TRUE(key->isVisible());
    EXPECT_TRUE(window->ToolbarButton("Connect")->isEnabled());
}

TEST_P(ConnectTest, InfraredMonitorThatCannotStartNamesItsError) {
    LaunchInfraredMonitor = true;
    SystemDir = app.path() + "/";
    app.write("infrared.cpl", "");
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", app.path().toUtf8());  // no program to open the applet with
    const int result = Connect();
    qputenv("PATH", path);
    LaunchInfraredMonitor = false;
    EXPECT_EQ(result, 0);  // the connect goes on
    ASSERT_EQ(boxes.calls().size(), 2);
    EXPECT_EQ(boxes.calls()[0].title, "Vexa Lite (Error: 53)");
    EXPECT_EQ(boxes.calls()[0].buttons, Mb::Critical);
    EXPECT_EQ(boxes.calls()[1].title, "Establishing Infrared Communication");
}

INSTANTIATE_TEST_SUITE_P(VexaLite, ConnectTest, ::testing::Values(Profile{1, sim::WireProfile::Unframed, "Vexa Lite"}));

// The silence that ends an unframed reply follows the time scale, but pieces
// of a reply a few milliseconds apart stay one reply however short the scale.
TEST(ReplySilence, FollowsTheTimeScaleDownToTenMilliseconds) {
    const QList<QPair<double, int>> cases = {{1.0, 30}, {0.5, 15}, {0.3, 10}, {0.05, 10}, {0.001, 10}};
    for (const auto& [scale, milliseconds] : cases) {
        LinkTimeScale = scale;
        EXPECT_EQ(UnframedReplySilenceMs(), milliseconds) << scale;
    }
    LinkTimeScale = 1.0;
}

// Each model is given its own time to settle after the connect; the tests
// run it scaled, and one connect below at its full length.
TEST(SettleTime, EachModelHasItsOwn) {
    const QList<QPair<int, int>> cases = {{1, 10000}, {3, 5000}, {8, 10000}, {9, 2000},
                                          {10, 2000}, {12, 10000}, {13, 0}, {14, 0}};
    for (const auto& [model, milliseconds] : cases) EXPECT_EQ(SettleTimeMs(model), milliseconds) << model;
}

namespace {
class RealTimingTest : public LinkEndToEndTest {};
}  // namespace

// One connect at the program's own timings: 50 ms ticks and the 2 s settle.
TEST_P(RealTimingTest, ConnectAndCommandAtFullTimings) {
    LinkTimeScale = 1.0;
    LinkPauseScale = 1.0;
    QElapsedTimer clock;
    clock.start();
    ASSERT_EQ(Connect(), 0);
    EXPECT_GE(clock.elapsed(), 2000);
    instrument->setHandler("VER", [](const QByteArray&) { return QByteArray("ACK2.10"); });
    EXPECT_EQ(Exchange("VER").status, CommandExchange::Replied);
    window->IR_DEVICE_Disconnect();
}

INSTANTIATE_TEST_SUITE_P(KiroPro, RealTimingTest, ::testing::Values(Profile{9, sim::WireProfile::Framed, "KiroPro"}));
