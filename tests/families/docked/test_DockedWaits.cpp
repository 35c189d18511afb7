// Every wait of the docked families' operations ends at once on Cancel or
// on a lost line: for each operation and each kind of wait in it, the
// simulated instrument goes silent there; then either Cancel is pressed, or
// the instrument's side of the pseudo-terminal closes. The operation must
// end well before its own time-out, with the family's texts and a red
// status line, and tell an open session "EX" when the port still works.
// The window keeps its size with every text fitting, and every box the
// operation showed fits the screen.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <ostream>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <memory>
#include <optional>

#include "core/AutoDownload.h"
#include "core/Global.h"
#include "core/Settings.h"
#include "core/UITexts.h"
#include "families/docked/DockedSims.h"
#include "link/PortScan.h"
#include "link/frmDownload.h"
#include "link/frmQCMessage.h"
#include "platform/Forms.h"
#include "platform/SerialPort.h"
#include "support/CaseNames.h"
#include "support/Responders.h"
#include "support/TextFit.h"

using namespace fenlor;
using Operation = frmDownload::Operation;

namespace {

constexpr int Port = 27;
constexpr int Vexa5 = 5, VexaUltra = 4, KiroUltra = 6, VexaPlus = 11;
// How long ending may take once Cancel is pressed, or once the line is
// gone; every wait below would run for seconds more on its own.
constexpr qint64 CancelBoundMs = 500;
constexpr qint64 LostLineBoundMs = 1000;

const QString Cancelled = QStringLiteral(" Download Interrupted by User!");
const QString LostVexa = QStringLiteral(" Communication Lost, Please check connections and try again");
const QString LostKiro = QStringLiteral("COMMUNICATION ERROR: Lost Contact with Instrument...Kiro/Ozvi Ultra...");

// One simulated docked instrument of the model under test on the port.
struct Dock : test::Dock {
    explicit Dock(int model) : test::Dock(model, Port) {}
};

// Calls `act` once, on the event-loop turn after `signal` first gives the
// value `wanted`: the program is then inside the wait that follows what the
// instrument heard.
template <class Value, class Sender, class Signal>
void OnceHeard(Sender* sender, Signal signal, Value wanted, std::function<void()> act) {
    auto done = std::make_shared<bool>(false);
    QObject::connect(sender, signal, sender, [done, wanted, act](const Value& value) {
        if (*done || !(value == wanted)) return;
        *done = true;
        QTimer::singleShot(0, act);
    });
}

// The instrument goes silent at a wait of the operation; `act` runs once
// the program waits there.
using Silence = std::function<void(Dock&, std::function<void()> act)>;

Silence SilentAtRequest(const char* letters, bool answerFirst) {
    return [=](Dock& dock, std::function<void()> act) {
        dock.base->goSilentAt(letters, answerFirst);
        OnceHeard(dock.base, &sim::DockedInstrument::requestHeard, QByteArray(letters), std::move(act));
    };
}

// A normal instrument; `act` runs as the request goes by, during the pause
// the program makes after its answer.
Silence PauseAfterRequest(const char* letters) {
    return [=](Dock& dock, std::function<void()> act) {
        OnceHeard(dock.base, &sim::DockedInstrument::transferDone, QByteArray(letters), std::move(act));
    };
}

// Never wakes: the program keeps polling.
Silence NeverWakes(char poll) {
    return [=](Dock& dock, std::function<void()> act) {
        dock.base->goSilent();
        OnceHeard(dock.base, &sim::DockedInstrument::pollHeard, poll, std::move(act));
    };
}

Silence KiroSilentAtCommand(int command) {
    return [=](Dock& dock, std::function<void()> act) {
        sim::KiroUltraInstrument* ku = dock.ku.get();
        QObject::connect(ku, &sim::KiroUltraInstrument::commandHeard, ku, [ku, command](int heard) {
            if (heard == command) ku->base().goSilent();
        });
        OnceHeard(ku, &sim::KiroUltraInstrument::commandHeard, command, std::move(act));
    };
}

// The Kiro Ultra never answers its wake-up bursts.
Silence KiroNeverWakes() {
    return [](Dock& dock, std::function<void()> act) {
        dock.ku->setWakeByte(-1);
        auto* watch = new QTimer(dock.ku.get());
        sim::KiroUltraInstrument* ku = dock.ku.get();
        QObject::connect(watch, &QTimer::timeout, ku, [watch, ku, act] {
            if (ku->burstsHeard() < 1) return;
            watch->stop();
            act();
        });
        watch->start(1);
    };
}

// The Kiro Ultra's pause between its wake-up and the clear command: once
// it is awake and the window tells that the clear is about to go.
Silence KiroPauseBeforeClear() {
    return [](Dock& dock, std::function<void()> act) {
        auto* watch = new QTimer(dock.ku.get());
        sim::KiroUltraInstrument* ku = dock.ku.get();
        QObject::connect(watch, &QTimer::timeout, ku, [watch, ku, act] {
            if (ku->wakeUps() < 1 || LoadedForm<frmDownload>().lbl_Inprogress->text() != UITexts[1049]) return;
            watch->stop();
            act();
        });
        watch->start(1);
    };
}

// An operation of the search-results window, or (none) the port scan.
struct WaitCase {
    const char* name;
    int model;
    std::optional<Operation> operation;
    Silence silence;
    bool sessionOpen;  // "EX" is owed once the wait is cut short
    bool qc = false;   // run by the QC edition, whose Configure is the QC download
};

void PrintTo(const WaitCase& c, std::ostream* os) { *os << c.name; }

constexpr std::optional<Operation> Download = Operation::Download, Configure = Operation::Configure,
                                   SetTime = Operation::SetTime, Clear = Operation::Clear, Scan = std::nullopt;

void Start(const WaitCase& c, frmDownload& window) {
    QcEdition = c.qc;
    if (c.operation) {
        window.RunOperation(*c.operation);
        return;
    }
    SelectedComPorts = {0, Port};
    SelectedComPortCount = 1;
    window.CBDetectAgain->click();
}

const QList<WaitCase>& Cases() {
    static const QList<WaitCase> cases = {
        {"Vexa 5 download, wake-up polls", Vexa5, Download, NeverWakes(0x05), false},
        {"Vexa 5 download, unit request's answer", Vexa5, Download, SilentAtRequest("UU", false), true},
        {"Vexa 5 download, session block", Vexa5, Download, SilentAtRequest("UD", true), true},
        {"Vexa 5 configure, pause before the unit block", Vexa5, Configure, PauseAfterRequest("UO"),
         true},
        {"Vexa 5 configure, list request's answer", Vexa5, Configure, SilentAtRequest("UL", false),
         true},
        {"Vexa 5 set time, unit frame's answer", Vexa5, SetTime, SilentAtRequest("DC", false), true},
        {"Vexa 5 clear, clear request's answer", Vexa5, Clear, SilentAtRequest("DE", false), true},
        {"Vexa 5 port scan, probe polls", Vexa5, Scan, NeverWakes(0x05), false},
        {"Vexa Ultra download, wake-up polls", VexaUltra, Download, NeverWakes(0x02), false},
        {"Vexa Ultra download, session block", VexaUltra, Download, SilentAtRequest("UD", true), true},
        {"Vexa Ultra configure, sensors loading", VexaUltra, Configure, SilentAtRequest("LS", true),
         true},
        {"Vexa Ultra configure, unit block", VexaUltra, Configure, SilentAtRequest("UE", true), true},
        {"Vexa Ultra set time, unit frame's answer", VexaUltra, SetTime, SilentAtRequest("DU", false),
         true},
        {"Vexa Ultra clear, clear request's answer", VexaUltra, Clear, SilentAtRequest("DE", false),
         true},
        {"Vexa Ultra port scan, probe polls", VexaUltra, Scan, NeverWakes(0x02), false},
        {"Vexa Ultra QC download, wake-up polls", VexaUltra, Configure, NeverWakes(0x02), false, true},
        {"Vexa Ultra QC download, QC request's answer", VexaUltra, Configure, SilentAtRequest("UQ", false), true,
         true},
        {"Vexa Ultra QC download, unit block", VexaUltra, Configure, SilentAtRequest("UQ", true), true, true},
        {"Vexa Plus QC download, wake-up polls", VexaPlus, Configure, NeverWakes(0x02), false, true},
        {"Vexa Plus QC download, unit block", VexaPlus, Configure, SilentAtRequest("UQ", true), true, true},
        {"Kiro Ultra download, wake-up attempts", KiroUltra, Download, KiroNeverWakes(), false},
        {"Kiro Ultra download, first block", KiroUltra, Download, KiroSilentAtCommand(55), false},
        {"Kiro Ultra configure, header reply", KiroUltra, Configure, KiroSilentAtCommand(75), false},
        {"Kiro Ultra set time, time reply", KiroUltra, SetTime, KiroSilentAtCommand(149), false},
        {"Kiro Ultra clear, pause before the command", KiroUltra, Clear, KiroPauseBeforeClear(), false},
        {"Kiro Ultra port scan, wake-up attempts", KiroUltra, Scan, KiroNeverWakes(), false},
    };
    return cases;
}

class DockedWaitsTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::PrepareDockedLink(app.path() + "/");
        Vexa5Detect = VexaUltraDetect = KiroUltraDetect = true;
        WindowsName = "Linux";
        InfraredInstalled = false;
    }
    void TearDown() override {
        AutoDownloadMode = false;
        QcEdition = false;
        CancelRequested = false;
        UnloadForm<frmDownload>();
        SelectedComPorts = {0};
        SelectedComPortCount = 0;
        LinkTimeScale = 1.0;
    }

    frmDownload& ListedWindow(int model) {
        frmDownload& window = LoadedForm<frmDownload>();
        FoundInstrumentCount = 1;
        FoundInstruments[1] = {model, Port, "38400,N,8,1"};
        window.lst_Instruments->clear();
        window.lst_Instruments->addItem(QStringLiteral("instrument on COM%1:").arg(Port));
        window.lst_Instruments->setCurrentRow(0);
        return window;
    }

    // The detectors of the other models stay out of a scan's way.
    static void DetectOnly(int model) {
        Vexa5Detect = model == Vexa5;
        VexaUltraDetect = model == VexaUltra;
        KiroUltraDetect = model == KiroUltra;
    }

    // What a case left behind; `sinceAct` is -1 when the operation never
    // reached the wait (a failure is added).
    struct Outcome {
        qint64 sinceAct = -1;
        QString status;
        QColor statusColour;
        QString lastBox;
        qsizetype exHeard = 0;
        QStringList textFaults;  // the window's and the boxes' as they would show
    };

    // Runs the case with `act` (Cancel, or the line cut) done once the
    // program waits where the instrument went silent.
    Outcome RunCase(const WaitCase& c, const std::function<void(Dock&, frmDownload&)>& act) {
        test::MsgBoxRecorder boxes;
        // The QC download asks for the instrument's firmware: 3.00 or later.
        test::ModalResponderScope firmware([](QDialog& dialog) {
            if (auto* question = dynamic_cast<frmQCMessage*>(&dialog)) question->CB[2]->click();
            return 0;
        });
        Dock dock(c.model);
        DetectOnly(c.model);
        frmDownload& window = ListedWindow(c.model);
        window.show();
        QCoreApplication::processEvents();  // the window's activation runs before the operation
        const QSize size = window.size();
        QElapsedTimer sinceAct;
        c.silence(dock, [&] {
            sinceAct.start();
            act(dock, window);
        });
        Start(c, window);

        Outcome o;
        if (sinceAct.isValid()) o.sinceAct = sinceAct.elapsed();
        else ADD_FAILURE() << "the operation never reached the wait";
        o.status = window.lbl_Inprogress->text();
        o.statusColour = window.lbl_Inprogress->palette().color(QPalette::WindowText);
        if (!boxes.calls().isEmpty()) o.lastBox = boxes.calls().last().prompt;
        o.exHeard = dock.base->requests().count("EX");
        QCoreApplication::processEvents();  // the layout follows the last captions set
        o.textFaults = test::TextsThatDoNotFit(window) + test::ButtonsOffScreen(window);
        if (window.size() != size) o.textFaults << QStringLiteral("the window changed its size");
        for (const MsgBoxCall& box : boxes.calls()) o.textFaults << test::MessageBoxFaults(box);
        EXPECT_FALSE(CommPort && CommPort->PortOpen());
        // A scan cut short lists nothing.
        if (!c.operation) {
            EXPECT_EQ(FoundInstrumentCount, 0);
        }
        UnloadForm<frmDownload>();
        return o;
    }

    test::TempAppDir app;
};

// One test a case, so that each stays short and a failure names its wait.
class EveryDockedWait : public DockedWaitsTest, public ::testing::WithParamInterface<WaitCase> {};

}  // namespace

TEST_P(EveryDockedWait, CancelEndsItAtOnceAndTheSessionIsStillEnded) {
    const WaitCase& c = GetParam();
    bool cancelShown = false;
    const Outcome o = RunCase(c, [&cancelShown](Dock&, frmDownload& window) {
        cancelShown = !window.CB_Cancel->isHidden();
        window.CB_Cancel->click();
    });
    if (o.sinceAct < 0) return;
    EXPECT_LT(o.sinceAct, CancelBoundMs);
    EXPECT_TRUE(cancelShown);
    EXPECT_TRUE(o.textFaults.isEmpty()) << o.textFaults.join("\n").toStdString();
    if (c.operation) {
        EXPECT_EQ(o.status, Cancelled);
        EXPECT_EQ(o.statusColour, QColor(255, 0, 0));
    }
    EXPECT_EQ(o.exHeard, c.sessionOpen ? 1 : 0);
}

TEST_P(EveryDockedWait, ALostLineEndsItWithinASecondWithTheFamilysText) {
    const WaitCase& c = GetParam();
    const Outcome o = RunCase(c, [](Dock& dock, frmDownload&) { dock.base->dropLine(); });
    if (o.sinceAct < 0) return;
    EXPECT_LT(o.sinceAct, LostLineBoundMs);
    EXPECT_TRUE(o.lastBox.contains("COMMUNICATION ERROR: Lost Contact with Instrument")) << o.lastBox.toStdString();
    EXPECT_TRUE(o.textFaults.isEmpty()) << o.textFaults.join("\n").toStdString();
    // The scan tells the port's loss and goes on with its own last line.
    if (c.operation) {
        EXPECT_EQ(o.status, c.model == KiroUltra ? LostKiro : LostVexa);
        EXPECT_EQ(o.statusColour, QColor(255, 0, 0));
    }
}

INSTANTIATE_TEST_SUITE_P(Operations, EveryDockedWait, ::testing::ValuesIn(Cases()), test::CaseName<WaitCase>);

// A Cancel in the scheduled run writes why in the results file, shows no
// box, and ends the run: the instruments after it are not contacted.
TEST_F(DockedWaitsTest, CancelInTheScheduledRunEndsTheRun) {
    test::MsgBoxRecorder boxes;
    Dock first(Vexa5);
    sim::Vexa5Instrument second;
    second.registerAsComPort(Port + 1);
    frmDownload& window = ListedWindow(Vexa5);
    FoundInstrumentCount = 2;
    FoundInstruments[2] = {Vexa5, Port + 1, "38400,N,8,1"};
    window.lst_Instruments->addItem(QStringLiteral("Vexa 5 on COM%1:").arg(Port + 1));
    SilentAtRequest("UD", true)(first, [&window] { window.CB_Cancel->click(); });

    AutoDownloadMode = true;
    window.DownloadAllAvailableInstruments();

    EXPECT_TRUE(boxes.calls().isEmpty());
    EXPECT_TRUE(QString::fromLatin1(app.read(AutoDLResultsFileName)).contains("Connection Interrupted by User!"));
    EXPECT_EQ(first.base->requests().count("EX"), 1);
    EXPECT_TRUE(second.base().rawReceived().isEmpty());
}
