// Set Time of the family from the search-results window, against the
// simulated instrument on a pseudo-terminal.
#include <gtest/gtest.h>

#include <QDateTime>

#include "families/dorrun_sableon_kiro/DorrunSableonImages.h"
#include "families/dorrun_sableon_kiro/DorrunWindowTest.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_Codec.h"

using namespace fenlor;
using namespace fenlor::test;
using LineFault = sim::InfraredInstrument::Fault;

namespace {

// TearDown clears AutoDownloadMode before the base teardown, so an unattended test does not carry
// that mode into the next one.
class SetTimeTest : public DorrunWindowTest {
protected:
    void TearDown() override {
        AutoDownloadMode = false;
        DorrunWindowTest::TearDown();
    }
    // Presses Set Time and waits until the operation has ended, so the commands heard and the
    // boxes shown are complete.
    void SetTime() {
        window->CBSetTime->click();
        ExpectOperationEnded();
    }
    // The moment seven clock bytes name; invalid when they name none.
    static QDateTime Sent(const QByteArray& bytes) {
        // The bytes run seconds, minutes, hours, day, month, weekday and two-digit year. Years
        // under 90 are 2000s (13 → 2013) and the rest are 1900s (95 → 1995).
        const int year = quint8(bytes[6]) < 90 ? 2000 + quint8(bytes[6]) : 1900 + quint8(bytes[6]);
        const QDate date(year, quint8(bytes[4]), quint8(bytes[3]));
        // Qt numbers Monday 1 to Sunday 7, and % 7 + 1 turns that into Sunday 1 through Saturday
        // 7. A weekday byte that disagrees with the date makes the result invalid.
        if (date.dayOfWeek() % 7 + 1 != quint8(bytes[5])) return {};
        return QDateTime(date, QTime(quint8(bytes[2]), quint8(bytes[1]), quint8(bytes[0])));
    }
};

// The fixture is torn down and set up again between models, so the second model starts as the
// first did.
TEST_F(SetTimeTest, TwoClockCommandsEachFromThePCClockThenStandby) {
    for (const int model : {DorrunModel, KiroProModel}) {
        sim::DorrunSableonImage image = Dorrun();
        image.model = model;
        Prepare(image, model);
        const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
        SetTime();
        const QDateTime after = QDateTime::currentDateTime().addSecs(1);
        EXPECT_EQ(Heard(), (QList<QByteArray>{"STC", "STC", "STB"})) << model;
        // Both STC commands are accepted, so exactly two clock writes reach the instrument.
        ASSERT_EQ(instrument->clockWrites().size(), 2);
        for (const QByteArray& clock : instrument->clockWrites()) {
            const QDateTime sent = Sent(clock);
            ASSERT_TRUE(sent.isValid()) << clock.toHex().data();
            // The clock bytes carry no milliseconds, so before is cut to its whole second for the
            // lower bound.
            EXPECT_GE(sent, before.addMSecs(-before.time().msec()));
            EXPECT_LE(sent, after);
        }
        const MsgBoxCall* box = BoxTitled("Time Set");
        ASSERT_TRUE(box) << Prompts().join("\n").toStdString();
        EXPECT_TRUE(box->prompt.startsWith("The instrument's clock has been set to current computer time("));
        EXPECT_TRUE(app.read("DR_SB_KP_KVL_SetTime.dat").contains("<<<<<<Set Time Completed Normally>>>>>>"));
        TearDown();
        SetUp();
    }
}

TEST_F(SetTimeTest, AnUnacknowledgedClockIsSentAgain) {
    Prepare(Dorrun(), DorrunModel);
    // Only the first STC is refused and the later ones are answered normally, so Time Set is still
    // reported.
    FaultOnFirst("STC", LineFault::Nak);
    SetTime();
    // The refused one, its direct resend, the queued one, then the second clock.
    EXPECT_EQ(Heard(), (QList<QByteArray>{"STC", "STC", "STC", "STC", "STB"}));
    EXPECT_TRUE(BoxTitled("Time Set"));
}

TEST_F(SetTimeTest, TenFailuresSayTheClockWasNotSetAndStandbyStillGoes) {
    Prepare(Dorrun(), DorrunModel);
    // Every STC is refused; standby is still sent last, and the error box replaces Time Set.
    instrument->line().setHandler("STC", [](const QByteArray&) { return QByteArray("NAK"); });
    SetTime();
    EXPECT_EQ(Heard().last(), "STB");
    EXPECT_FALSE(BoxTitled("Time Set"));
    const MsgBoxCall* box = BoxTitled("Error Setting Instrument's Clock");
    ASSERT_TRUE(box);
    EXPECT_EQ(box->prompt, "The instrument's clock has been NOT been set successfully!");
}

TEST_F(SetTimeTest, AnUnattendedRunShowsNoBox) {
    // In auto-download mode the failure is written to AutoDL_Results.txt instead of a message box.
    AutoDownloadMode = true;
    Prepare(Dorrun(), DorrunModel);
    instrument->line().setHandler("STC", [](const QByteArray&) { return QByteArray("NAK"); });
    SetTime();
    EXPECT_FALSE(BoxTitled("Error Setting Instrument's Clock"));
    EXPECT_TRUE(app.read("AutoDL_Results.txt").contains("The instrument's clock has been NOT been set successfully!"));
}

}  // namespace
