// The simulated Kiro Ultra's wake-up, driven through the program's serial
// port object as the program drives it: bursts of 26 NULs at 300 baud, each
// NUL a write of its own, with the program's pause between bursts or none.
#include <gtest/gtest.h>

#include <QTest>
#include <QThread>

#include "link/frmDownload.h"
#include "platform/SerialPort.h"
#include "sim/PtyClient.h"
#include "sim/lib/KiroUltraInstrument.h"
#include "sim/lib/TimeScale.h"

using namespace fenlor;
using sim::KiroUltraInstrument;

namespace {

constexpr int Port = 23;
constexpr int Bursts = 3;
constexpr int BurstNuls = 26;
constexpr int ProgramPauseMs = 3500;
constexpr char WakeByte = char(0xE0);

struct WakeCase {
    const char* name;
    // The link's time scale, which the instrument's pause follows.
    double timeScale;
    // The program's pause after each burst, or none.
    bool paused;
    // This end pumps events after each burst, so the instrument reads it as
    // it comes; else the instrument reads them all in one go, as on a busy
    // machine.
    bool readEach;
    int burstsHeard;
    int burstsWithoutPause;
};

bool HeardNuls(KiroUltraInstrument& ku, int nuls) {
    return sim::PtyClient::pumpUntil([&] { return ku.base().rawReceived().size() >= nuls; });
}

// The program's pause; events run meanwhile only when this end reads each
// burst as it comes.
void Pause(bool pumpEvents) {
    const int ms = sim::PacedMs(ProgramPauseMs);
    if (pumpEvents) QTest::qWait(ms);
    else QThread::msleep(ms);
}

}  // namespace

class KiroUltraInstrumentTest : public ::testing::Test {
protected:
    void TearDown() override { LinkTimeScale = 1.0; }
};

// Paused bursts run at a fiftieth of the program's times, as the end-to-end
// tests do. Back-to-back bursts run at the instrument's own (a pause of a
// second), so a pause could only seem to fit between them if this test
// stalled for a whole second between making the instrument and its reads.
TEST_F(KiroUltraInstrumentTest, ABurstWakesItOnlyAfterAPauseHoweverTheBurstsAreRead) {
    const WakeCase cases[] = {
        {"paused, each burst read as it comes", 0.02, true, true, Bursts, 0},
        {"paused, all read in one go", 0.02, true, false, Bursts, 0},
        {"back to back, each burst read as it comes", 1.0, false, true, 1, Bursts - 1},
        {"back to back, all read in one go", 1.0, false, false, 1, Bursts - 1},
    };
    for (const WakeCase& c : cases) {
        SCOPED_TRACE(c.name);
        LinkTimeScale = c.timeScale;
        KiroUltraInstrument ku;
        ku.registerAsComPort(Port);
        SerialPort port;
        port.SetCommPort(Port);
        port.SetSettings("300,N,8,1");
        port.SetPortOpen(true);
        for (int burst = 1; burst <= Bursts; ++burst) {
            if (burst > 1 && c.paused) Pause(c.readEach);
            for (int i = 0; i < BurstNuls; ++i) port.Output(QByteArray(1, '\0'));
            if (c.readEach) {
                ASSERT_TRUE(HeardNuls(ku, burst * BurstNuls));
            }
        }
        ASSERT_TRUE(HeardNuls(ku, Bursts * BurstNuls));
        EXPECT_EQ(ku.burstsHeard(), c.burstsHeard);
        EXPECT_EQ(ku.burstsWithoutPause(), c.burstsWithoutPause);
        EXPECT_EQ(ku.base().rawSent(), QByteArray(c.burstsHeard, WakeByte)) << "one wake byte a burst heard";
        port.SetPortOpen(false);
    }
}
