// Clear Instrument through the search-results window, as a user does it,
// against the simulated instrument on a pseudo-terminal.
#include <gtest/gtest.h>

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include "core/Global.h"
#include "core/InstrumentTables.h"
#include "core/Settings.h"
#include "core/UITexts.h"
#include "link/Instrument_IO_Codec.h"
#include "link/frmDebug.h"
#include "link/frmDownload.h"
#include "platform/Forms.h"
#include "sim/lib/InfraredInstrument.h"
#include "support/Responders.h"

using namespace fenlor;
using Fault = sim::InfraredInstrument::Fault;

namespace {

// This port number is both the one the simulator registers as and the one written into
// FoundInstruments, so the window's link reaches the simulated instrument.
constexpr int SimPort = 8;

// Each case is one model under test. It holds the code the simulator answers WHO with, the wire
// profile the simulator speaks, and the texts the confirm box and the result box must show.
struct ClearCase {
    int model;
    sim::WireProfile wire;
    QList<QByteArray> commands;  // what the instrument hears after the connect
    QString question;
    QString result;
};

class ClearInstrumentTest : public ::testing::TestWithParam<ClearCase> {
protected:
    // The link globals are set before the window loads. The simulator is registered and given its
    // WHO answer before FoundInstruments points the window at its port. The instrument list gets
    // one row, selected, before CommandBtnEnable runs.
    void SetUp() override {
        AppDir = app.path() + "/";
        test::LoadEnglishTables();
        // These scales shorten the link's waits during the run. TearDown puts both back to 1.0 so
        // later suites see real timing.
        LinkTimeScale = 0.02;
        LinkPauseScale = 0.2;  // the link's pauses are only waited through
        UseIrSock = false;
        QcEdition = false;
        WindowsName = "Windows_NT";  // no wake-up burst
        instrument = std::make_unique<sim::InfraredInstrument>(GetParam().wire);
        instrument->registerAsComPort(SimPort);
        instrument->answerWhoAs(GetParam().model);
        window = &LoadedForm<frmDownload>();
        FoundInstrumentCount = 1;
        // FoundInstrumentCount is 1 and the single entry sits at index 1. It holds the model, the
        // port and the line settings.
        FoundInstruments[1] = {GetParam().model, SimPort, "38400,N,8,1"};
        window->lst_Instruments->addItem("instrument");
        window->lst_Instruments->setCurrentRow(0);
        window->CommandBtnEnable();
        // The success test reads Communications_Details.dat for the result line. TearDown turns
        // this off again before frmDebug is unloaded.
        CommDetailsEnabled = true;
    }
    // TearDown undoes SetUp: the busy flag is cleared before frmDownload unloads, the simulator is
    // destroyed, and both time scales return to 1.0.
    void TearDown() override {
        CommDetailsEnabled = false;
        UnloadForm<frmDebug>();
        window->WindowBusy = false;
        UnloadForm<frmDownload>();
        instrument.reset();
        LinkTimeScale = 1.0;
        LinkPauseScale = 1.0;
    }

    // What the instrument heard from the first WHO on (keep-alives aside).
    QList<QByteArray> OperationCommands() const {
        // removeAll drops every ENQ wherever it falls, so the comparison with ClearCase::commands
        // depends only on the order of the operation's own commands.
        QList<QByteArray> heard = instrument->commandLetters();
        heard.removeAll("ENQ");
        return heard;
    }

    // AppDir points at this directory with a trailing slash, and the trace files the tests read
    // are taken from it.
    test::TempAppDir app;
    // The recorder logs every message box, and queueAnswers sets its replies. When no answer is
    // queued, the clear still goes ahead, as the first test shows.
    test::MsgBoxRecorder boxes;
    std::unique_ptr<sim::InfraredInstrument> instrument;
    frmDownload* window = nullptr;
};

}  // namespace

// The confirm box must come first and the result box last. The progress label must show the same
// result text in green (0, 128, 0).
TEST_P(ClearInstrumentTest, ClearsWhenTheUserAgrees) {
    const ClearCase& c = GetParam();
    window->CBClearInstrument->click();
    EXPECT_EQ(OperationCommands(), c.commands);
    // At least three boxes must exist before [0] and last() are read. The boxes in between are not
    // checked.
    ASSERT_GE(boxes.calls().size(), 3);
    EXPECT_EQ(boxes.calls()[0].title, "Clear Memory");
    EXPECT_EQ(boxes.calls()[0].prompt, c.question);
    EXPECT_EQ(boxes.calls()[0].buttons, Mb::YesNo | Mb::Question | Mb::DefaultButton2);
    EXPECT_EQ(boxes.calls().last().prompt, c.result);
    EXPECT_EQ(boxes.calls().last().title, GetInstrumentName(c.model));
    EXPECT_EQ(window->lbl_Inprogress->text(), c.result);
    EXPECT_EQ(window->lbl_Inprogress->palette().color(QPalette::WindowText), QColor(0, 128, 0));
    // The trace window got the result; the clear wrote its own trace file.
    EXPECT_TRUE(app.read("Communications_Details.dat").contains(c.result.toLatin1()));
    // This check covers every case, including model 10, whose command list has no CLD.
    EXPECT_TRUE(app.read("Infrared_ClearDL.dat").contains("<<<<<<Clear Datalogger Completed Normally>>>>>>"));
    // Only models 10, 9 and 12 send CLE, so only they are held to an event-logger trace file.
    if (c.commands.contains("CLE")) {
        EXPECT_TRUE(app.read("Infrared_ClearEL.dat").contains("<<<<<<Clear Eventloger Completed Normally>>>>>>"));
    }
    // The frame gave the buttons back and the link ended in standby.
    EXPECT_TRUE(window->CBClearInstrument->isEnabled());
    EXPECT_FALSE(window->WindowBusy);
    EXPECT_FALSE(LinkConnected);
    EXPECT_EQ(OperationCommands().last(), "STB");
}

TEST_P(ClearInstrumentTest, NoTouchesNothing) {
    // The one queued No answers the confirm box. Not even WHO then reaches the simulator, and
    // exactly one box is shown.
    boxes.queueAnswers({Mb::No});
    window->CBClearInstrument->click();
    EXPECT_TRUE(instrument->commands().isEmpty());
    EXPECT_EQ(boxes.calls().size(), 1);
    EXPECT_TRUE(window->CBClearInstrument->isEnabled());
}

// Each instance is named by its model code, for example
// Models/ClearInstrumentTest.ClearsWhenTheUserAgrees/9.
INSTANTIATE_TEST_SUITE_P(
    Models, ClearInstrumentTest,
    ::testing::Values(
        ClearCase{1, sim::WireProfile::Unframed, {"WHO", "CLD", "CLD", "STB"},
                  "Clear the memory of the Vexa Lite Datalogger ?", " The Datalogger was Cleared Successfully!"},
        ClearCase{10, sim::WireProfile::Framed, {"WHO", "CLE", "CLE", "STB"}, "Clear KiroLtd Eventlogger?",
                  " The Eventlogger was Cleared Successfully!"},
        ClearCase{9, sim::WireProfile::Framed, {"WHO", "CLD", "CLD", "CLE", "CLE", "STB"},
                  "Clear KiroPro Datalogger and Eventlogger?",
                  " The Datalogger and Eventlogger Were Cleared Successfully!"},
        ClearCase{12, sim::WireProfile::FramedChecksum, {"WHO", "CLD", "CLD", "CLE", "CLE", "STB"},
                  "Clear Dorrun Datalogger and Eventlogger?",
                  " The Datalogger and Eventlogger Were Cleared Successfully!"}),
    [](const auto& info) { return std::to_string(info.param.model); });

namespace {
// This suite shares the fixture but is instantiated separately, so these tests run only with the
// Sableon case below.
class ClearFailureTest : public ClearInstrumentTest {};
}  // namespace

TEST_P(ClearFailureTest, SilentInstrumentIsNeverReportedCleared) {
    instrument->setHandler("CLD", [](const QByteArray&) { return QByteArray(); });  // heard, never answered
    window->CBClearInstrument->click();
    EXPECT_EQ(window->lbl_Inprogress->text(), QString(" The Datalogger was NOT Cleared! "));
    EXPECT_EQ(window->lbl_Inprogress->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    QStringList prompts;
    for (const MsgBoxCall& box : boxes.calls()) prompts << box.prompt;
    // One of the boxes shown during the resends must carry retry number 10, and the last box must
    // be the failure result.
    EXPECT_TRUE(prompts.contains("  TimeOut - Retrying Command - Retry#  10"));
    EXPECT_EQ(prompts.last(), " The Datalogger was NOT Cleared!");
    // While the line stays silent only the direct resends go out: one send
    // and nine resends.
    EXPECT_EQ(int(instrument->commandLetters().count("CLD")), 10);
    EXPECT_TRUE(window->CBClearInstrument->isEnabled());
}

// The standby's answer counts though it comes well after the time the
// instrument is given at the test's scale: a busy PC can hand an answer over
// that late, and "could not be put in standby" would then be wrong.
TEST_P(ClearFailureTest, AStandbyAnsweredLateStillCounts) {
    // A raw pointer is captured so the STB handler can set the delay on the same simulator. The
    // ACK then arrives 200 ms after ScaledMs(2000).
    sim::InfraredInstrument* sim = instrument.get();
    instrument->setHandler("STB", [sim](const QByteArray&) {
        sim->setReplyDelayMs(ScaledMs(2000) + 200);
        return QByteArray("ACK");
    });
    window->CBClearInstrument->click();
    EXPECT_EQ(OperationCommands().last(), "STB");
    const QByteArray trace = app.read("Communications_Details.dat");
    // The trace must contain the model name followed by UITexts[66], and must not contain
    // UITexts[67]. On failure, the last 400 characters of the trace are printed.
    EXPECT_TRUE(trace.contains((" Sableon " + UITexts[66]).toLatin1())) << trace.right(400).toStdString();
    EXPECT_FALSE(trace.contains(UITexts[67].toLatin1()));
}

TEST_P(ClearFailureTest, ModePressEndsTheClear) {
    // The simulator starts with Fault::Silence. Once it hears WHO, the handler adds
    // Fault::ModeButton, and the test then expects that no CLD is ever sent.
    instrument->injectFault(Fault::Silence, 0);
    // The simulator is the connection's context object, so the handler is disconnected when
    // TearDown destroys the simulator.
    QObject::connect(instrument.get(), &sim::InfraredInstrument::commandReceived, instrument.get(),
                     [this](const QByteArray& body) {
                         if (body.startsWith("WHO")) instrument->injectFault(Fault::ModeButton, 1);
                     });
    window->CBClearInstrument->click();
    EXPECT_FALSE(OperationCommands().contains("CLD"));
    EXPECT_FALSE(LinkConnected);
    EXPECT_EQ(boxes.calls().last().prompt, " The Datalogger was NOT Cleared!");
}

TEST_P(ClearFailureTest, CancelDuringAResendWait) {
    instrument->setHandler("CLD", [](const QByteArray&) { return QByteArray(); });
    // The timer polls every 5 ms and clicks Cancel once two CLD commands have gone out and Cancel
    // is shown. This works only because timer events are processed while the clear runs inside
    // click().
    QTimer cancel;
    QObject::connect(&cancel, &QTimer::timeout, [this] {
        if (instrument->commandLetters().count("CLD") >= 2 && !window->CB_Cancel->isHidden())
            window->CB_Cancel->click();
    });
    cancel.start(5);
    window->CBClearInstrument->click();
    // Fewer than the ten CLD commands of a full retry run shows that the cancel cut the resends
    // short.
    EXPECT_LT(int(instrument->commandLetters().count("CLD")), 10);
    EXPECT_TRUE(app.read("Infrared_ClearDL.dat").contains("!!!!!!Clear Datalogger Cancelled!!!!!!!"));
    EXPECT_EQ(boxes.calls().last().prompt, " The Datalogger was NOT Cleared!");
}

// Only model 8 is tested here. The failure tests check their own texts and do not read this case's
// command list, question or result.
INSTANTIATE_TEST_SUITE_P(
    Sableon, ClearFailureTest,
    ::testing::Values(ClearCase{8, sim::WireProfile::Framed, {}, "Clear the memory of the Sableon Datalogger ?",
                                " The Datalogger was NOT Cleared!"}));
