#include <QApplication>
#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QScreen>
#include <QTimer>
#include <numeric>
#include <utility>
#include <gtest/gtest.h>

#include "UploadBench.h"
#include "FlashImage.h"
#include "platform/LedWidget.h"
#include "support/WatchedPipe.h"

using namespace romsmith;
using namespace romsmith::test;

namespace {

constexpr int kPages = 486;

TEST(UploadWindow, CaptionRevisionAndSize) {
    UploadBench bench;
    EXPECT_EQ(bench.form->windowTitle(), "KiroVisionEX Flash Upload Utility 1.2");
    EXPECT_EQ(bench.form->Rev->text(), "Revision 0");
    EXPECT_EQ(bench.form->size(), QSize(405, 345));
    EXPECT_EQ(bench.form->minimumSize(), bench.form->maximumSize());
    EXPECT_EQ(bench.form->StatusLabel->text(), "Waiting");
    EXPECT_TRUE(bench.form->Start->isEnabled());
    EXPECT_FALSE(bench.form->Stop->isEnabled());
    EXPECT_FALSE(bench.form->Button1->isVisible());
    EXPECT_TRUE(bench.form->Image1->isVisible());
    EXPECT_FALSE(bench.form->Image2->isVisible());
}

TEST(UploadWindow, ElapsedTime) {
    UploadBench bench;
    const QList<QPair<int, QString>> cases = {{58, "Time: 0:59"}, {59, "Time: 1:00"}, {64, "Time: 1:05"},
                                              {599, "Time: 10:00"}};
    for (const auto& [before, text] : cases) {
        bench.form->ElapsedSeconds = before;
        bench.form->Timer1Timer();
        EXPECT_EQ(bench.form->Label5->text(), text);
    }
}

TEST(UploadWindow, LampsTakeTurnsOnEveryTracedMessage) {
    UploadBench bench;
    EXPECT_FALSE(bench.form->Led1->Lit());
    EXPECT_FALSE(bench.form->Led2->Lit());
    bench.form->VexaLink1DebugSend("ENQ");
    EXPECT_TRUE(bench.form->Led2->Lit());
    EXPECT_FALSE(bench.form->Led1->Lit());
    bench.form->VexaLink1DebugReceive("ACK");
    EXPECT_FALSE(bench.form->Led2->Lit());
    EXPECT_TRUE(bench.form->Led1->Lit());
    EXPECT_EQ(bench.Trace(), (QStringList{"SND#ENQ#", "RCV#ACK#"}));
}

// The whole upload: every page once, in order, then the program command;
// the instrument ends up holding the file and reports the new version.
TEST(UploadWindow, FullUploadAgainstTheSimulator) {
    UploadBench bench;
    bench.instrument.expectImage(sim::MakeSampleImage("1.31", 13));
    QString firstAddress;
    int gaugeAtProgram = -1;
    QObject::connect(&bench.instrument, &sim::KiroVisionInstrument::commandHeard, [&](const QByteArray& letters) {
        if (letters == "WEP" && firstAddress.isEmpty()) firstAddress = bench.form->Label3->text();
        if (letters == "PFM") gaugeAtProgram = bench.form->Gauge1->value();
    });
    ASSERT_TRUE(bench.RunToEnd());

    EXPECT_EQ(bench.boxes.texts(),
              (QStringList{TextEraseWarning, TextPlaceInstrument, "Upgrade To Version 1.31", TextCompleted}));
    EXPECT_EQ(bench.instrument.count("ENQ"), 1);
    EXPECT_EQ(bench.instrument.count("VFL"), 1);
    EXPECT_EQ(bench.instrument.count("WEP"), kPages);
    EXPECT_EQ(bench.instrument.count("PFM"), 1);
    EXPECT_TRUE(bench.instrument.faults().isEmpty()) << bench.instrument.faults().join("; ").toStdString();
    EXPECT_TRUE(bench.instrument.programmed());
    EXPECT_EQ(bench.instrument.flashVersion(), "1.31");
    EXPECT_EQ(firstAddress, "Address: 01100");
    EXPECT_EQ(bench.form->Label3->text(), "Address: 0FFB6");
    EXPECT_EQ(bench.form->Label4->text(), "Sending PAGE 486");
    EXPECT_EQ(gaugeAtProgram, 100);
    EXPECT_EQ(bench.form->Gauge1->value(), 0);
    EXPECT_EQ(bench.form->StatusLabel->text(), "Waiting");
    EXPECT_EQ(bench.form->Label1->text(), "Flash Version:");
    EXPECT_EQ(bench.files.filters, QStringList{"Binary File|*.bin"});
    const QStringList trace = bench.Trace();
    EXPECT_EQ(trace.mid(0, 4), (QStringList{"SND#ENQ#", "RCV#ACK#", "SND#VFL#", "RCV#ACK1.25#"}));

    // The next session shows the version the upload left.
    QString versionShown;
    bench.chooseFile = [&] {
        versionShown = bench.form->Label1->text();
        return QString();
    };
    bench.boxes.clear();
    ASSERT_TRUE(bench.RunToEnd());
    EXPECT_EQ(versionShown, "Flash Version: 1.31");
    EXPECT_EQ(bench.boxes.texts().last(), TextClosed);
}

struct GateCase {
    QByteArray version;
    bool refused;
};

TEST(UploadWindow, OldFlashVersionsAreRefused) {
    const QList<GateCase> cases = {{"0.18", true}, {"0.19", false}, {"", false}, {"abc", false}};
    for (const GateCase& c : cases) {
        SCOPED_TRACE(c.version.toStdString());
        UploadBench bench;
        bench.instrument.setFlashVersion(c.version);
        bench.chooseFile = [] { return QString(); };
        ASSERT_TRUE(bench.RunToEnd());
        const QString refusal = "Sorry but the current Flash version (" + QString(c.version) +
                                ") does not support Flash Upload via Infrared! Please contact Harnwick.";
        EXPECT_EQ(bench.boxes.saw(refusal), c.refused);
        EXPECT_EQ(bench.files.opened, c.refused ? 0 : 1);
        EXPECT_EQ(bench.boxes.texts().last(), TextClosed);
        EXPECT_EQ(bench.instrument.count("WEP"), 0);
    }
}

struct MisbehaviourCase {
    const char* name;
    std::function<void(sim::KiroVisionInstrument&)> set;
    int pageWrites;
    QString outcome;
    QStringList alsoShown;
    // A reply cut in two is whole when its pieces come within the quiet
    // time; on a stalled machine a piece may come later, and the page is
    // then written again (never confirmed twice), so only the least counts.
    bool atLeast = false;
};

void PrintTo(const MisbehaviourCase& c, std::ostream* out) { *out << c.name; }

const MisbehaviourCase kMisbehaviours[] = {
    {"NakTenTimesThenAck", [](auto& i) { i.nakPage(5, 10); }, kPages + 10, TextCompleted, {}},
    {"NakElevenTimes",
     [](auto& i) { i.nakPage(5, 11); },
     6 + 10,
     TextClosed,
     {"Page 5 was not confirmed after 10 retries!"}},
    {"WrongEcho", [](auto& i) { i.echoWrongOnPage(7); }, kPages + 1, TextCompleted, {"Page Error! 7=8"}},
    {"SilentOnce", [](auto& i) { i.silentOnPage(9, 1); }, kPages + 1, TextCompleted, {}},
    {"RepliesInTwoPieces", [](auto& i) { i.splitPageReplies(-1); }, kPages, TextCompleted, {}, true},
    {"StrayAckDuringTheFileDialog", [](auto& i) { i.sendStrayAckAfterVersion(30); }, kPages, TextCompleted, {}},
    {"SilentToTheFirstEnquiry", [](auto& i) { i.setSilentToEnquiry(1); }, kPages, TextCompleted, {}},
    {"AckToTheProgramCommand",
     [](auto& i) { i.answerProgramWithAck(true); },
     kPages,
     TextClosed,
     {"Program Command Failed!"}},
};

class MisbehavingInstrument : public ::testing::TestWithParam<MisbehaviourCase> {};

// The instrument or its line misbehaves: a page counts only when the
// instrument confirms it, and nothing is written or reported twice.
TEST_P(MisbehavingInstrument, PagesCountOnlyWhenConfirmedAndNothingIsReportedTwice) {
    const MisbehaviourCase& c = GetParam();
    UploadBench bench;
    c.set(bench.instrument);
    // The user takes a moment over the file choice.
    bench.chooseFile = [&bench] {
        desktop::DelayMs(100);
        return bench.image;
    };
    ASSERT_TRUE(bench.RunToEnd());
    if (c.atLeast) {
        EXPECT_GE(bench.instrument.count("WEP"), c.pageWrites);
    } else {
        EXPECT_EQ(bench.instrument.count("WEP"), c.pageWrites);
    }
    EXPECT_EQ(bench.boxes.texts().last(), c.outcome);
    EXPECT_EQ(bench.boxes.texts().count(c.outcome), 1);
    for (const QString& text : c.alsoShown) EXPECT_EQ(bench.boxes.texts().count(text), 1) << text.toStdString();
    EXPECT_EQ(bench.files.opened, 1);
    EXPECT_EQ(bench.instrument.count("VFL"), 1);
    if (c.outcome == TextCompleted) {
        EXPECT_TRUE(bench.instrument.programmed());
        EXPECT_EQ(bench.instrument.count("PFM"), 1);
        // A page is confirmed once: the pages heard, repeats aside, are 0 to 485 in order.
        QList<int> distinct = bench.instrument.pagesHeard();
        distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
        QList<int> expected(kPages);
        std::iota(expected.begin(), expected.end(), 0);
        EXPECT_EQ(distinct, expected);
    }
    EXPECT_FALSE(bench.boxes.saw(c.outcome == TextClosed ? TextCompleted : TextClosed));
}

INSTANTIATE_TEST_SUITE_P(UploadWindow, MisbehavingInstrument, ::testing::ValuesIn(kMisbehaviours),
                         [](const ::testing::TestParamInfo<MisbehaviourCase>& info) { return info.param.name; });

TEST(UploadWindow, ProgramCommandRefusedOnEveryTry) {
    UploadBench bench;
    bench.instrument.answerProgramWithAck(true);
    ASSERT_TRUE(bench.RunToEnd());
    EXPECT_EQ(bench.instrument.count("PFM"), 11);
    EXPECT_EQ(bench.boxes.texts().mid(3), (QStringList{"Program Command Failed!", TextClosed}));
}

TEST(UploadWindow, LineLostMidUpload) {
    UploadBench bench;
    bench.instrument.dropLineAtPage(200);
    ASSERT_TRUE(bench.RunToEnd());
    EXPECT_EQ(bench.boxes.texts().last(), TextClosed);
    EXPECT_FALSE(bench.boxes.saw(TextCompleted));
    EXPECT_EQ(bench.instrument.count("PFM"), 0);
    EXPECT_EQ(bench.form->Gauge1->value(), 0);
    EXPECT_TRUE(bench.form->Start->isEnabled());
    EXPECT_FALSE(bench.form->Stop->isEnabled());
    EXPECT_EQ(bench.form->StatusLabel->text(), "Waiting");
}

// How long after `start` the window first showed `text`, asked every
// millisecond while the test goes on; -1 while it has not.
class FirstShown {
public:
    FirstShown(const BoxRecorder& boxes, const QString& text) {
        QObject::connect(&watch_, &QTimer::timeout, [this, &boxes, text] {
            if (!since_.isValid() || !boxes.saw(text)) return;
            elapsed_ = since_.elapsed();
            watch_.stop();
        });
        watch_.start(1);
    }
    void start() { since_.start(); }
    qint64 elapsed() const { return elapsed_; }

private:
    QTimer watch_;
    QElapsedTimer since_;
    qint64 elapsed_ = -1;
};

struct HangUpCase {
    const char* name;
    double timeScale;  // the wait cut short lasts seconds at this scale
    // Makes the instrument hang up (through `hangUp`) while Romsmith waits there.
    std::function<void(UploadBench&, std::function<void()> hangUp)> arrange;
    QStringList shown;  // the boxes up to the closing one
    int dialogs;        // the times the file dialog opened
    bool pagesWritten = false;
};

const QString TextNotKiroVision = "This is not KiroVisionEX flash file!";
const QString TextUpgrade = "Upgrade To Version 1.31";
const QString TextOlder = "The flash version you are loading is older then the existing one!\rProceed anyway?";

// Hangs up while the box with `text` is showing and holds it open until the
// window closes it, as it closes the file dialog: the box goes with the
// link, the closing message does not come over it, and the user's answer,
// crossing the closing, counts for nothing.
void HangUpInBox(UploadBench& bench, const QString& text, std::function<void()> hangUp) {
    bench.answerBox = [&bench, text, hangUp](const MsgBoxCall& call) {
        if (call.text == text) {
            EXPECT_TRUE(call.goesWithLink);
            hangUp();
            EXPECT_TRUE(WaitUntil(LinkDialogClosed, 5000)) << "the box stayed open";
            EXPECT_FALSE(bench.boxes.saw(TextClosed)) << "the message came over the open box";
        }
        return BoxRecorder::FirstButton(call);
    };
}

// The instrument's side of the line closes while Romsmith waits: for a page
// reply, between the enquiries of the connect, while the file dialog or a
// box about the chosen file is open. "Connection to KiroVisionEX Closed!"
// comes within a second, after every dialog of the file choice has gone;
// never "Completed", nothing more is asked or written; and once the
// instrument is back, a retry writes the whole image.
TEST(UploadWindow, AHangUpIsSeenAtOnceWhereverRomsmithWaits) {
    const QList<HangUpCase> cases = {
        {"page reply",
         0.1,
         [](UploadBench& bench, std::function<void()> hangUp) {
             bench.instrument.silentOnPage(199, -1);
             QObject::connect(&bench.instrument, &sim::KiroVisionInstrument::commandHeard, &bench.instrument,
                              [&bench, hangUp](const QByteArray& letters) {
                                  if (letters == "WEP" && bench.instrument.pagesHeard().size() == 199)
                                      QTimer::singleShot(50, hangUp);
                              });
         },
         {TextEraseWarning, TextPlaceInstrument, TextUpgrade, TextClosed},
         1,
         true},
        {"connecting, between enquiries",
         1.0,
         [](UploadBench& bench, std::function<void()> hangUp) {
             bench.instrument.setSilentToEnquiry(-1);
             QObject::connect(&bench.instrument, &sim::KiroVisionInstrument::commandHeard, &bench.instrument,
                              [hangUp](const QByteArray& letters) {
                                  if (letters == "ENQ") QTimer::singleShot(50, hangUp);
                              });
         },
         {TextEraseWarning, TextPlaceInstrument, TextClosed},
         0},
        // The dialog is held open until the window closes it, and then
        // reports what a closed dialog does: nothing chosen.
        {"file dialog open",
         0.1,
         [](UploadBench& bench, std::function<void()> hangUp) {
             bench.chooseFile = [&bench, hangUp] {
                 hangUp();
                 EXPECT_TRUE(WaitUntil(LinkDialogClosed, 5000)) << "the dialog stayed open";
                 EXPECT_FALSE(bench.boxes.saw(TextClosed)) << "the message came over the open dialog";
                 return QString();
             };
         },
         {TextEraseWarning, TextPlaceInstrument, TextClosed},
         1},
        // The user's choice crossed the window closing the dialog.
        {"file picked as the link went",
         0.1,
         [](UploadBench& bench, std::function<void()> hangUp) {
             bench.chooseFile = [&bench, hangUp] {
                 hangUp();
                 EXPECT_TRUE(bench.WaitForLinkDown());
                 return bench.image;
             };
         },
         {TextEraseWarning, TextPlaceInstrument, TextClosed},
         1},
        // A refused file would bring the dialog back; with the link gone it
        // does not open again (a second opening would cancel).
        {"a refused file's message open",
         0.1,
         [](UploadBench& bench, std::function<void()> hangUp) {
             const QString other = WriteFile(bench.dir, "other.bin", sim::MakeSampleImage("1.31", 12));
             bench.chooseFile = [&bench, other] { return bench.files.opened == 1 ? other : QString(); };
             HangUpInBox(bench, TextNotKiroVision, hangUp);
         },
         {TextEraseWarning, TextPlaceInstrument, TextNotKiroVision, TextClosed},
         1},
        {"the upgrade question open",
         0.1,
         [](UploadBench& bench, std::function<void()> hangUp) { HangUpInBox(bench, TextUpgrade, hangUp); },
         {TextEraseWarning, TextPlaceInstrument, TextUpgrade, TextClosed},
         1},
        {"the older-version question open",
         0.1,
         [](UploadBench& bench, std::function<void()> hangUp) {
             bench.instrument.setFlashVersion("1.40");
             HangUpInBox(bench, TextOlder, hangUp);
         },
         {TextEraseWarning, TextPlaceInstrument, TextUpgrade, TextOlder, TextClosed},
         1},
    };
    for (const HangUpCase& c : cases) {
        SCOPED_TRACE(c.name);
        UploadBench bench(c.timeScale);
        FirstShown closed(bench.boxes, TextClosed);
        bool hungUp = false;
        c.arrange(bench, [&] {
            if (std::exchange(hungUp, true)) return;
            closed.start();
            bench.line->hangUp();
        });

        ASSERT_TRUE(bench.RunToEnd());
        ASSERT_TRUE(hungUp);
        ASSERT_TRUE(WaitUntil([&] { return closed.elapsed() >= 0; }, 5000));
        EXPECT_LT(closed.elapsed(), 1000);
        EXPECT_EQ(bench.boxes.texts(), c.shown);
        EXPECT_EQ(bench.files.opened, c.dialogs);
        EXPECT_FALSE(bench.boxes.saw(TextCompleted));
        EXPECT_EQ(bench.instrument.count("PFM"), 0);
        if (!c.pagesWritten) {
            EXPECT_EQ(bench.instrument.count("WEP"), 0);
        }
        EXPECT_FALSE(bench.instrument.programmed());
        EXPECT_EQ(bench.form->StatusLabel->text(), "Waiting");
        EXPECT_TRUE(bench.form->Start->isEnabled());
        EXPECT_FALSE(bench.form->Stop->isEnabled());
        EXPECT_EQ(bench.form->Gauge1->value(), 0);
        EXPECT_FALSE(bench.form->Timer1.isActive());

        // The instrument, switched on again, is back on the line: the next
        // try writes the whole image.
        sim::KiroVisionInstrument back;
        back.expectImage(sim::MakeSampleImage("1.31", 13));
        sim::PtyCarrier line;
        line.registerAsComPort(5);
        back.attach(&line);
        bench.line = &line;
        bench.chooseFile = {};
        bench.answerBox = {};
        bench.boxes.clear();
        ASSERT_TRUE(bench.RunToEnd());
        EXPECT_EQ(bench.boxes.texts().last(), TextCompleted);
        EXPECT_TRUE(back.programmed()) << back.faults().join("; ").toStdString();
    }
}

// The on-line turn comes 100 ms after the instrument answered; a link gone
// in between leaves by the off-line path alone: the turn changes nothing,
// asks nothing and opens no dialog.
TEST(UploadWindow, AnOnLineTurnAfterTheLinkWentDoesNothing) {
    UploadBench bench;
    bench.form->Timer2Timer();
    EXPECT_EQ(bench.files.opened, 0);
    EXPECT_TRUE(bench.boxes.texts().isEmpty());
    EXPECT_EQ(bench.form->StatusLabel->text(), "Waiting");
    EXPECT_TRUE(bench.form->Start->isEnabled());
    EXPECT_FALSE(bench.form->Stop->isEnabled());
    EXPECT_TRUE(bench.instrument.commandLetters().isEmpty());
}

TEST(UploadWindow, CancelAtTheEraseWarningSendsNothing) {
    UploadBench bench;
    BoxRecorder boxes([](const MsgBoxCall&) { return QMessageBox::Cancel; });
    bench.form->Start->click();
    desktop::DelayMs(300);
    EXPECT_EQ(boxes.texts(), QStringList{TextEraseWarning});
    EXPECT_TRUE(bench.instrument.commandLetters().isEmpty());
    EXPECT_EQ(bench.form->StatusLabel->text(), "Waiting");
}

// Start pressed again while the instrument does not answer yet: both
// notices again, the exchange restarts, and one upload follows.
TEST(UploadWindow, StartTwiceWhileConnecting) {
    UploadBench bench;
    bench.instrument.setSilentToEnquiry(-1);
    bench.form->Start->click();
    ASSERT_TRUE(WaitUntil([&] { return bench.instrument.count("ENQ") >= 2; }));  // polled while silent
    EXPECT_EQ(bench.form->StatusLabel->text(), "Connecting to KiroVisionEX");
    bench.instrument.setSilentToEnquiry(0);
    ASSERT_TRUE(bench.RunToEnd());
    EXPECT_EQ(bench.boxes.texts().count(TextEraseWarning), 2);
    EXPECT_EQ(bench.boxes.texts().count(TextPlaceInstrument), 2);
    EXPECT_EQ(bench.files.opened, 1);
    EXPECT_EQ(bench.instrument.count("WEP"), kPages);
    EXPECT_EQ(bench.boxes.texts().last(), TextCompleted);
}

// Bad files get their message and the dialog again, and nothing is sent
// for them; a long file read before a good one leaves none of its bytes
// in the last page.
TEST(UploadWindow, BadImagesThenAGoodOne) {
    UploadBench bench;
    QStringList files = {WriteFile(bench.dir, "long.bin", QByteArray(70000, char(0x5A))),
                         WriteFile(bench.dir, "short.bin", sim::MakeSampleImage("1.31", 13, 61185)),
                         WriteFile(bench.dir, "model.bin", sim::MakeSampleImage("1.31", 12)), bench.image};
    bench.chooseFile = [&] {
        EXPECT_EQ(bench.instrument.count("WEP"), 0);
        return files.isEmpty() ? QString() : files.takeFirst();
    };
    bench.instrument.expectImage(sim::MakeSampleImage("1.31", 13));
    ASSERT_TRUE(bench.RunToEnd());
    EXPECT_EQ(bench.files.opened, 4);
    EXPECT_EQ(bench.boxes.texts().mid(2),
              (QStringList{// the long file: its own bytes where the trailer would be
                           "This is not a valid flash file or its corrupted!", "This is not KiroVisionEX flash file!",
                           // the short one still holds a trailer
                           "This is not a valid flash file or its corrupted!",
                           // the other model
                           "This is not KiroVisionEX flash file!", "Upgrade To Version 1.31", TextCompleted}));
    EXPECT_TRUE(bench.instrument.programmed()) << bench.instrument.faults().join("; ").toStdString();
}

// Names that are no file at all are told as such at once (a pipe is never
// waited on, a device never read), then the dialog comes again.
TEST(UploadWindow, NamesThatAreNoFilesThenAGoodOne) {
    UploadBench bench;
    fenlor::test::WatchedPipe pipe(bench.dir.filePath("pipe.bin"));
    ASSERT_TRUE(pipe.made());
    ASSERT_TRUE(QFile::link("/dev/zero", bench.dir.filePath("zero.bin")));
    ASSERT_TRUE(QDir(bench.dir.path()).mkdir("folder.bin"));
    QStringList files = {bench.dir.filePath("pipe.bin"), bench.dir.filePath("zero.bin"),
                         bench.dir.filePath("folder.bin"), bench.image};
    bench.chooseFile = [&] { return files.isEmpty() ? QString() : files.takeFirst(); };
    bench.instrument.expectImage(sim::MakeSampleImage("1.31", 13));
    ASSERT_TRUE(bench.RunToEnd());
    EXPECT_FALSE(pipe.openedToRead());
    EXPECT_EQ(bench.files.opened, 4);
    EXPECT_EQ(bench.boxes.texts().mid(2),
              (QStringList{"pipe.bin is a pipe, not a file.", "zero.bin is a device, not a file.",
                           "folder.bin is a folder, not a file.", "Upgrade To Version 1.31", TextCompleted}));
    EXPECT_TRUE(bench.instrument.programmed()) << bench.instrument.faults().join("; ").toStdString();
}

TEST(UploadWindow, OlderImageAndAnsweringNo) {
    UploadBench bench;
    bench.instrument.setFlashVersion("1.30");
    bench.image = WriteFile(bench.dir, "old.bin", sim::MakeSampleImage("1.25", 13));
    int asked = 0;
    BoxRecorder boxes([&](const MsgBoxCall& call) {
        if (call.text.startsWith("Upgrade To")) return ++asked == 1 ? QMessageBox::No : QMessageBox::Yes;
        if (call.text.startsWith("The flash version you are loading is older")) return QMessageBox::No;
        return QMessageBox::Ok;
    });
    int opened = 0;
    bench.chooseFile = [&] { return ++opened <= 2 ? bench.image : QString(); };
    bench.form->Start->click();
    ASSERT_TRUE(WaitUntil([&] { return boxes.saw(TextClosed); }));
    EXPECT_EQ(opened, 3);
    EXPECT_TRUE(boxes.saw(TextOlder));
    EXPECT_EQ(bench.instrument.count("WEP"), 0);
}

TEST(UploadWindow, StopClosesTheConnection) {
    UploadBench bench;
    bool stopped = false;
    QObject::connect(&bench.instrument, &sim::KiroVisionInstrument::commandHeard, [&](const QByteArray& letters) {
        if (letters == "WEP" && bench.instrument.pagesHeard().size() == 50 && !stopped) {
            stopped = true;
            bench.form->Stop->click();
        }
    });
    ASSERT_TRUE(bench.RunToEnd());
    EXPECT_EQ(bench.boxes.texts().last(), TextClosed);
    EXPECT_EQ(bench.instrument.count("PFM"), 0);
}

// No infrared port set up: Start says which one is missing and waits.
TEST(UploadWindow, NoInfraredPortSetUp) {
    UploadBench bench;
    qputenv("ROMSMITH_REGISTRY", bench.dir.filePath("none.ini").toUtf8());
    auto form = std::make_unique<TForm1>();
    WaitUntil([&] { return form->VexaLink1->Socket().UseAnyDevice; }, 5000);
    BoxRecorder boxes;
    form->Start->click();
    EXPECT_EQ(boxes.texts(), (QStringList{TextEraseWarning, TextPlaceInstrument, "No infrared port found!"}));
    EXPECT_EQ(form->StatusLabel->text(), "Waiting");
    EXPECT_TRUE(form->Start->isEnabled());
}

TEST(UploadWindow, UploadOverAnInfraredSocket) {
    UploadBench bench(0.1, UploadBench::Carrier::InfraredSocket);
    ASSERT_TRUE(bench.form->VexaLink1->UseIrSocket());
    ASSERT_TRUE(bench.RunToEnd());
    EXPECT_EQ(bench.boxes.texts().last(), TextCompleted);
    EXPECT_EQ(bench.instrument.count("WEP"), kPages);
    EXPECT_TRUE(bench.instrument.programmed());
}

TEST(UploadWindow, UploadInRealTime) {
    UploadBench bench(1.0);
    ASSERT_TRUE(bench.RunToEnd());
    EXPECT_EQ(bench.boxes.texts().last(), TextCompleted);
    EXPECT_EQ(bench.instrument.count("WEP"), kPages);
}

// ---- Long texts, and the boxes that go with the link ---------------------------------

// An image whose trailer texts are as wide as they can be: capitals where
// the date's and the version's digits belong.
QByteArray WideTrailerImage() {
    QByteArray image = sim::MakeSampleImage("WWWW", 13);
    image.replace(FlashTrailerOffset, 19, QByteArray(19, 'W'));
    return image;
}

QString WithoutBreaks(QString text) { return text.remove(QChar(0x200B)); }

// A reply or a file's text of any length shows what its label holds, the
// whole text in the label's tool tip, and the window keeps its size.
TEST(UploadWindow, RepliesAndFileTextsOfAnyLengthShowWhatFitsTheirLabels) {
    UploadBench bench;
    const QByteArray reply(200, 'W');
    bench.instrument.setFlashVersion(reply);
    bench.image = WriteFile(bench.dir, "wide.bin", WideTrailerImage());
    QStringList cut;
    QString versionTip, dateTip;
    bool stopped = false;
    QObject::connect(&bench.instrument, &sim::KiroVisionInstrument::commandHeard, [&](const QByteArray& letters) {
        if (letters != "WEP" || std::exchange(stopped, true)) return;
        cut = LabelsCut(*bench.form);
        versionTip = bench.form->Label1->toolTip();
        dateTip = bench.form->Label6->toolTip();
        bench.form->Stop->click();
    });
    ASSERT_TRUE(bench.RunToEnd());
    ASSERT_TRUE(stopped);
    EXPECT_TRUE(cut.isEmpty()) << cut.join("\n").toStdString();
    EXPECT_EQ(WithoutBreaks(versionTip), "Flash Version: " + QString(reply));
    EXPECT_EQ(WithoutBreaks(dateTip), "(" + QString(19, 'W') + ")");
    EXPECT_EQ(bench.form->size(), QSize(TForm1::ClientWidth, TForm1::ClientHeight));
    // Back to waiting, the labels show their own texts, with no tip.
    EXPECT_EQ(bench.form->Label1->text(), "Flash Version:");
    EXPECT_TRUE(bench.form->Label1->toolTip().isEmpty());
    EXPECT_TRUE(bench.form->Label6->toolTip().isEmpty());
}

// The refusal names the version the instrument reported, however long:
// the box, as it shows with no test to answer it, wraps it within the screen.
TEST(UploadWindow, ARefusedVersionOfAnyLengthIsShownWhole) {
    UploadBench bench;
    const QByteArray version = "0.18" + QByteArray(300, '0');
    bench.instrument.setFlashVersion(version);
    bench.chooseFile = [] { return QString(); };
    MsgBoxCall refusal;
    QStringList cut;
    bench.answerBox = [&](const MsgBoxCall& call) {
        if (call.text.startsWith("Sorry")) {
            refusal = call;
            cut = LabelsCut(*bench.form);
        }
        return BoxRecorder::FirstButton(call);
    };
    ASSERT_TRUE(bench.RunToEnd());
    ASSERT_TRUE(refusal.text.contains(QString(version))) << refusal.text.toStdString();
    EXPECT_TRUE(cut.isEmpty()) << cut.join("\n").toStdString();
    const std::unique_ptr<QMessageBox> box = BoxFor(refusal);
    box->show();
    QApplication::processEvents();
    EXPECT_EQ(WithoutBreaks(box->text()), refusal.text);
    const QStringList boxCut = LabelsCut(*box);
    EXPECT_TRUE(boxCut.isEmpty()) << boxCut.join("\n").toStdString();
    EXPECT_TRUE(box->screen()->availableGeometry().contains(box->frameGeometry()));
}

// With no test to answer them, the linked box and the file dialog
// themselves close when the link goes, and answer nothing; a box not about
// the link stays for its answer.
TEST(LinkedDialogs, CloseWithTheLinkAndAnswerNothing) {
    bool closed = false;
    QTimer::singleShot(50, [&] {
        EXPECT_TRUE(LinkDialogOpen());
        EXPECT_NE(QApplication::activeModalWidget(), nullptr);
        CloseLinkDialogs();
        closed = true;
    });
    EXPECT_EQ(LinkedMsgBox(TextUpgrade, QMessageBox::Yes | QMessageBox::No, QMessageBox::Question),
              QMessageBox::NoButton);
    EXPECT_TRUE(closed);
    EXPECT_FALSE(LinkDialogOpen());

    QTimer::singleShot(50, [] { CloseLinkDialogs(); });
    EXPECT_EQ(ShowOpenFileDialog(nullptr, TForm1::OpenDialogFilter), QString());
    EXPECT_FALSE(LinkDialogOpen());

    QWidget* left = nullptr;
    QTimer::singleShot(50, [] { CloseLinkDialogs(); });
    QTimer::singleShot(100, [&] {
        left = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(left)) box->button(QMessageBox::Ok)->click();
    });
    EXPECT_EQ(MsgBox(TextClosed, QMessageBox::Ok, QMessageBox::Information), QMessageBox::Ok);
    EXPECT_NE(left, nullptr);
}

}  // namespace
