#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTimer>

#include "platform/Waits.h"

using namespace romsmith;

namespace {

// Far beyond any stall of a busy machine, far below the waits' bounds.
constexpr int MuchSooner = 20000;
constexpr int Unreached = 60000;

// An event that ends the condition ends the wait at once; with nothing to
// end it, the wait lasts its time and says so, and a delay lasts its time.
TEST(PumpWhile, EndsWithTheConditionOrItsTime) {
    bool waiting = true;
    QTimer::singleShot(10, [&] { waiting = false; });
    QElapsedTimer clock;
    clock.start();
    EXPECT_TRUE(PumpWhile([&] { return waiting; }, Unreached));
    EXPECT_LT(clock.elapsed(), MuchSooner);

    clock.restart();
    EXPECT_FALSE(PumpWhile([] { return true; }, 50));
    EXPECT_GE(clock.elapsed(), 50);

    clock.restart();
    DelayMs(30);
    EXPECT_GE(clock.elapsed(), 30);
}

// A condition that no event changes (here: one that ends once it has been
// asked often enough, as a flag another thread sets would) is asked again
// every few milliseconds when told to, so the wait ends long before its time.
TEST(PumpWhile, LooksAgainAtAConditionNoEventChanges) {
    int asked = 0;
    QElapsedTimer clock;
    clock.start();
    EXPECT_TRUE(PumpWhile([&] { return ++asked < 20; }, Unreached, LookAgainMs));
    EXPECT_LT(clock.elapsed(), MuchSooner);
}

}  // namespace
