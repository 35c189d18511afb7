#include <gtest/gtest.h>

#include "desktop/ComPorts.h"

using namespace desktop;

namespace {

// Each program names its own variable; an entry adds a port or overrides the
// system's, and one without a number above 0 or a device is passed over.
TEST(ComPorts, TheEnvironmentAddsAndOverridesPorts) {
    const auto system = ComPortTable("DESKTOP_TEST_UNSET");
    qputenv("DESKTOP_TEST_COMPORTS", "7=/dev/pts/5, 8=/dev/ttyUSB0,bad,0=/dev/null,9=");
    const auto table = ComPortTable("DESKTOP_TEST_COMPORTS");
    // A port's device is the one the table gives it, named or the system's.
    for (const int port : {1, 2, 7, 8, 9}) EXPECT_EQ(ComPortDevice(port, "DESKTOP_TEST_COMPORTS"), table.value(port)) << port;
    qunsetenv("DESKTOP_TEST_COMPORTS");
    EXPECT_EQ(table.value(7), "/dev/pts/5");
    EXPECT_EQ(table.value(8), "/dev/ttyUSB0");
    EXPECT_FALSE(table.contains(0));
    EXPECT_EQ(table.value(9), system.value(9)) << "an entry without a device overrides nothing";
    EXPECT_EQ(ComPortDevice(7, "DESKTOP_TEST_COMPORTS"), ComPortTable("DESKTOP_TEST_COMPORTS").value(7));
}

}  // namespace
