#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTimer>

#include "desktop/Waits.h"

using namespace desktop;

namespace {

// Far beyond any stall of a busy machine, far below the waits' bounds.
constexpr int MuchSooner = 20000;
constexpr int Unreached = 60000;

// An event that makes the condition hold ends the wait at once; with
// nothing to end it, the wait lasts its time and says so, and a delay lasts
// its time.
TEST(WaitUntil, EndsWithTheConditionOrItsTime) {
    bool set = false;
    QTimer::singleShot(10, [&] { set = true; });
    QElapsedTimer clock;
    clock.start();
    EXPECT_TRUE(WaitUntil([&] { return set; }, Unreached));
    EXPECT_LT(clock.elapsed(), MuchSooner);

    clock.restart();
    EXPECT_FALSE(WaitUntil([] { return false; }, 50));
    EXPECT_GE(clock.elapsed(), 50);

    clock.restart();
    DelayMs(30);
    EXPECT_GE(clock.elapsed(), 30);
}

// A condition that no event changes (here: one that holds once it has been
// asked often enough) is asked again every few milliseconds when told to,
// so the wait ends long before its time.
TEST(WaitUntil, LooksAgainAtAConditionNoEventChanges) {
    int asked = 0;
    QElapsedTimer clock;
    clock.start();
    EXPECT_TRUE(WaitUntil([&] { return ++asked >= 20; }, Unreached, LookAgainMs));
    EXPECT_LT(clock.elapsed(), MuchSooner);
}

}  // namespace
