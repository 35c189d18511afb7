// Every byte an infrared download writes on the infrared COM port reaches
// the instrument before the port takes new settings or closes: a whole
// download runs against the simulated instrument while the port's every
// write, drain, purge, settings change and close is recorded, and the
// standby that ends it is heard, although the port closes right behind it.
#include <gtest/gtest.h>

#include <QPushButton>

#include "families/dorrun_sableon_kiro/DorrunSableonImages.h"
#include "families/dorrun_sableon_kiro/DorrunWindowTest.h"
#include "families/vexalite_halvex/VexaLiteImages.h"
#include "families/vexalite_halvex/VexaLiteWindowTest.h"
#include "desktop/Waits.h"
#include "support/LineRecorder.h"

using namespace fenlor;

namespace {

// Downloads with `line` watching the window's infrared port: no step came
// while written bytes had not drained, and the last command heard is the
// standby.
template <class WindowTest>
void DownloadWatched(WindowTest& test, frmDownload& window, const sim::InfraredInstrument& instrument) {
    test::LineRecorder line(*window.Apax1);
    window.CBDownload->click();
    test.ExpectOperationEnded();
    EXPECT_TRUE(line.faults.isEmpty()) << line.faults.join("\n").toStdString();
    EXPECT_GT(line.writes, 0);
    EXPECT_GT(line.drains, 0);
    EXPECT_EQ(line.closes, 1);
    EXPECT_TRUE(desktop::WaitUntil([&] { return test::HeardLetters(instrument).endsWith("STB"); }, 2000, desktop::LookAgainMs));
    EXPECT_GT(test::HeardLetters(instrument).count("DSD"), 1);
}

class VexaLiteDownloadDrain : public test::VexaLiteWindowTest {
public:
    using VexaLiteWindowTest::ExpectOperationEnded;
};
class DorrunDownloadDrain : public test::DorrunWindowTest {
public:
    using DorrunWindowTest::ExpectOperationEnded;
};

}  // namespace

TEST_F(VexaLiteDownloadDrain, NoWriteIsDiscardedOrReclockedAndTheStandbyIsHeard) {
    Prepare(test::VexaLite(), 1);
    DownloadWatched(*this, *window, instrument->line());
}

TEST_F(DorrunDownloadDrain, NoWriteIsDiscardedOrReclockedAndTheStandbyIsHeard) {
    Prepare(test::Dorrun(), DorrunModel);
    DownloadWatched(*this, *window, instrument->line());
}
