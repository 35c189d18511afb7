// Set Time of the Vexa Lite and Halvex 3 from the search-results window,
// against the simulated instrument, with the PC clock fixed at Wednesday
// 25 December 2024 14:05:09.
#include <gtest/gtest.h>

#include <QPushButton>

#include "core/Global.h"
#include "families/vexalite_halvex/VexaLiteWindowTest.h"
#include "families/vexalite_halvex/VexaLite_HVX3_Operations.h"
#include "link/frmDebug.h"
#include "link/frmDownload.h"
#include "platform/Forms.h"
#include "sim/lib/VexaLiteInstrument.h"

using namespace fenlor;
using SimFault = sim::VexaLiteHalvexInstrument::Fault;

namespace {

const QString SetTo = "The instrument time was set to Wednesday, December 25, 2024 @ 2:05:09 PM";

sim::VexaLiteImage Instrument(int model) {
    sim::VexaLiteImage image;
    image.model = model;
    image.flashVersion = "1.30";
    // Seven bytes of 0x01 differ from any clock a successful set writes, so the comparison of the
    // stored clock shows the write took place.
    image.clock = QByteArray(7, char(1));
    return image;
}

class SetTimeTest : public test::VexaLiteWindowTest {
protected:
    // The clock is replaced by a counter that always returns 25 December 2024 14:05:09, so the
    // expected prompt and command bytes stay fixed; clockReadings shows how often, and whether,
    // the operation read it.
    void SetUp() override {
        VexaLiteWindowTest::SetUp();
        SetTimeClock = [this] {
            ++clockReadings;
            return QDateTime(QDate(2024, 12, 25), QTime(14, 5, 9));
        };
    }
    // The real clock is put back before the base teardown, and the communications-details flag and
    // debug form are reset afterwards, so no test leaks them into the next.
    void TearDown() override {
        SetTimeClock = [] { return QDateTime::currentDateTime(); };
        VexaLiteWindowTest::TearDown();
        CommDetailsEnabled = false;
        UnloadForm<frmDebug>();
    }

    // Sends the window's Set Time click and waits for the operation to finish; every caller then
    // also gets the standby check.
    void SetTime() {
        window->CBSetTime->click();
        ExpectOperationEnded();
        // The instrument goes to standby whatever happened.
        EXPECT_EQ(Heard().last(), "STB");
    }

    // Expected to be 1 after a completed set and 0 when the operation stops before the clock
    // command is built.
    int clockReadings = 0;
};

struct ClockCase {
    int model;
    const char* command;  // hex text of the clock command
    // Title expected on the single message box shown after a successful set.
    const char* title;
};

class SetTimeModelTest : public SetTimeTest, public ::testing::WithParamInterface<ClockCase> {};

}  // namespace

TEST_P(SetTimeModelTest, SendsOneClockReadingInTheModelsOrder) {
    const ClockCase& c = GetParam();
    // Turns on the communications-details file, which is read and checked at the end of this test.
    CommDetailsEnabled = true;
    Prepare(Instrument(c.model), c.model);
    SetTime();
    // Exactly one STC between the clock check and standby, with no retry.
    EXPECT_EQ(Heard(), (QList<QByteArray>{"BIM", "WHO", "CKD", "STC", "STB"}));
    EXPECT_EQ(HeardHex("STC"), QStringList({c.command}));
    // mid(6) drops the first six hex digits (three bytes) of the command; the remaining fourteen
    // digits are the seven clock bytes the simulated instrument must now hold.
    EXPECT_EQ(instrument->image().clock.toHex().toUpper(), QByteArray(c.command).mid(6));
    EXPECT_EQ(clockReadings, 1);
    // On failure, every prompt shown is printed to help find which box appeared instead.
    ASSERT_EQ(Boxes().size(), 1) << Prompts().join("\n").toStdString();
    EXPECT_EQ(Boxes()[0].title, c.title);
    EXPECT_EQ(Boxes()[0].prompt, SetTo);
    EXPECT_EQ(Boxes()[0].buttons, Mb::Information);
    // The clock command stays out of the trace file; its answer does not.
    const QByteArray trace = app.read("HVX3_VL_SetTime.dat");
    EXPECT_TRUE(trace.startsWith("BIM\r\n"));
    EXPECT_FALSE(trace.contains("STC"));
    EXPECT_TRUE(trace.endsWith("CKD\r\nLen= 10 MES=41434B0000\r\nLen= 6 MES=41434B\r\n")) << trace.toStdString();
    // Model 1 is shown as Vexa Lite and any other model here as Halvex 3.
    const QString model = c.model == 1 ? "Vexa Lite" : "Halvex 3";
    const QString details = QString::fromLatin1(app.read("Communications_Details.dat"));
    for (const QString& status : {" " + model + "  Time Set Successfully",
                                  " " + model + " Time Set to Wednesday, December 25, 2024 @ 2:05:09 PM",
                                  model + " (Datalogger)"})
        EXPECT_TRUE(details.contains(status)) << status.toStdString();
}

// Both cases carry the same bytes after the command prefix in a different order, which is what the
// models' order means here; the case name is the model number, giving suffixes 1 and 3.
INSTANTIATE_TEST_SUITE_P(Models, SetTimeModelTest,
                         ::testing::Values(ClockCase{1, "53544309050E190C0418", "Vexa Lite (Datalogger)"},
                                           ClockCase{3, "53544309050E04190C18", "Halvex 3 (Datalogger)"}),
                         [](const auto& info) { return std::to_string(info.param.model); });

namespace {

struct BoardCase {
    const char* name;
    // Changes the simulated image before Prepare, choosing what board answer the instrument gives.
    std::function<void(sim::VexaLiteImage&)> board;
    QString kind;
    QString prompt;
};

class SetTimeBoardTest : public SetTimeTest, public ::testing::WithParamInterface<BoardCase> {};

}  // namespace

// Every board case still sends the same clock command; only the box title and prompt depend on the
// board reported.
TEST_P(SetTimeBoardTest, NamesTheBoardTheInstrumentReported) {
    sim::VexaLiteImage image = Instrument(1);
    GetParam().board(image);
    Prepare(image, 1);
    SetTime();
    EXPECT_EQ(HeardHex("STC"), QStringList({"53544309050E190C0418"}));
    ASSERT_EQ(Boxes().size(), 1) << Prompts().join("\n").toStdString();
    EXPECT_EQ(Boxes()[0].title, "Vexa Lite " + GetParam().kind);
    EXPECT_EQ(Boxes()[0].prompt, GetParam().prompt);
}

INSTANTIATE_TEST_SUITE_P(
    Boards, SetTimeBoardTest,
    ::testing::Values(
        BoardCase{"NonDatalogger",
                  [](sim::VexaLiteImage& image) {
                      image.dataloggerBoard = false;
                      // A non-datalogger board with tail "00000" produces the refusal prompt,
                      // while the blackbox cases below keep the normal set-to prompt.
                      image.boardTail = "00000";
                  },
                  "(Non-Datalogger Board Installed)",
                  "The Vexa Lite's clock could NOT be set because it has a NON-Datalogger board installed!\r\n\r\nIf "
                  "you want to datalog, please contact Harnwick for upgrade."},
        BoardCase{"BlackboxWithoutNumber", [](sim::VexaLiteImage& image) { image.dataloggerBoard = false; },
                  "(Blackbox)", SetTo},
        BoardCase{"BlackboxNumbered",
                  [](sim::VexaLiteImage& image) {
                      image.dataloggerBoard = false;
                      image.boardTail = "00042";
                  },
                  "(Blackbox)", SetTo},
        BoardCase{"Unknown", [](sim::VexaLiteImage& image) { image.boardAnswer = QByteArray("-005"); }, "(Unknown)",
                  SetTo}),
    [](const auto& info) { return std::string(info.param.name); });

// On the Halvex 3 a NAK to WHO ends the operation straight after WHO: no clock check, no clock
// reading, a warning box, a cancel line in the trace file, then standby.
TEST_F(SetTimeTest, HalvexRefusingWhoIsNotSet) {
    Prepare(Instrument(3), 3);
    instrument->line().setHandler("WHO", [](const QByteArray&) { return QByteArray("NAK"); });
    SetTime();
    EXPECT_EQ(Heard(), (QList<QByteArray>{"BIM", "WHO", "STB"}));
    ASSERT_EQ(Boxes().size(), 1) << Prompts().join("\n").toStdString();
    EXPECT_EQ(Boxes()[0].title, "Halvex 3");
    EXPECT_EQ(Boxes()[0].prompt, "ERROR: Instrument Response Message NOT Expected (NAK)");
    EXPECT_EQ(Boxes()[0].buttons, Mb::Exclamation);
    EXPECT_TRUE(app.read("HVX3_VL_SetTime.dat").contains("!!!!!!Set Time Cancelled!!!!!!!"));
    EXPECT_EQ(clockReadings, 0);
}

// The same NAK on the Vexa Lite does not stop the operation; the clock is still sent and the
// normal prompt shown.
TEST_F(SetTimeTest, VexaLiteRefusingWhoIsSet) {
    Prepare(Instrument(1), 1);
    instrument->line().setHandler("WHO", [](const QByteArray&) { return QByteArray("NAK"); });
    SetTime();
    EXPECT_EQ(HeardHex("STC"), QStringList({"53544309050E190C0418"}));
    ASSERT_EQ(Boxes().size(), 1);
    EXPECT_EQ(Boxes()[0].prompt, SetTo);
}

TEST_F(SetTimeTest, WrongModelIsNotSet) {
    // The simulated instrument is a Halvex 3 while the window is the Vexa Lite one, so the window
    // refuses before any clock command.
    Prepare(Instrument(3), 1);
    SetTime();
    EXPECT_FALSE(Heard().contains("STC"));
    ASSERT_EQ(Boxes().size(), 1);
    EXPECT_EQ(Boxes()[0].title, "Vexa Lite");
    EXPECT_EQ(Boxes()[0].prompt,
              "Instrument connected is NOT a Vexa Lite!  This is a Halvex 3!\r\n\r\nPlease select the Halvex 3 from "
              "the Instruments Menu for proper download!");
}

TEST_F(SetTimeTest, RefusedClockGivesNoSuccess) {
    // Two ways for the Halvex 3 to refuse the clock: an injected EEPROM write fault, and a NAK
    // answer to STC.
    const std::function<void(sim::VexaLiteHalvexInstrument&)> refusals[] = {
        [](sim::VexaLiteHalvexInstrument& sim) { sim.injectFault(SimFault::EepromWriteError); },
        [](sim::VexaLiteHalvexInstrument& sim) {
            sim.line().setHandler("STC", [](const QByteArray&) { return QByteArray("NAK"); });
        },
    };
    for (const auto& refuse : refusals) {
        Prepare(Instrument(3), 3);
        refuse(*instrument);
        // Boxes accumulate across loop passes, so only the boxes added by this pass are counted.
        const qsizetype before = boxes.calls().size();
        SetTime();
        // One try only: a refused clock is not sent again.
        EXPECT_EQ(Heard().count("STC"), 1);
        EXPECT_TRUE(instrument->clockWrites().isEmpty());
        // The connect's instructions, then the failure told, which the
        // standby's line does not hide.
        ASSERT_EQ(boxes.calls().size(), before + 2);
        EXPECT_EQ(boxes.calls().last().title, "Halvex 3");
        EXPECT_EQ(boxes.calls().last().prompt, "Could NOT Set Time on the Halvex 3");
        EXPECT_EQ(Heard().last(), "STB");
        EXPECT_EQ(Status(), " Could NOT Set Time on the Halvex 3");
        EXPECT_EQ(StatusColour(), QColor(255, 0, 0));
        // Each pass ends by closing the window so that the next Prepare starts afresh.
        UnloadWindow();
    }
}

TEST_F(SetTimeTest, SilentInstrumentEndsAfterTenTries) {
    Prepare(Instrument(1), 1);
    // An empty answer to CKD counts as no response; the window retries CKD ten times, never sends
    // STC and never reads the PC clock.
    instrument->line().setHandler("CKD", [](const QByteArray&) { return QByteArray(); });
    window->CBSetTime->click();
    ExpectOperationEnded();
    EXPECT_EQ(Heard().count("CKD"), 10);
    EXPECT_FALSE(Heard().contains("STC"));
    EXPECT_TRUE(Prompts().contains(" No Response "));
    EXPECT_EQ(clockReadings, 0);
}
