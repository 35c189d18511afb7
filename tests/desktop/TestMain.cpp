// The kit's tests: plain Qt widgets offscreen, every one-line box held to the
// one rule, as both programs start.
#include <QApplication>
#include <gtest/gtest.h>

#include "Refusals.h"
#include "desktop/OneLineBoxes.h"

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    desktop::GuardOneLineBoxes([] { ++RefusalBeeps; });
    return RUN_ALL_TESTS();
}
