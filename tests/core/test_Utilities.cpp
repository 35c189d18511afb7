#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include "core/Global.h"
#include "core/Utilities.h"
#include "platform/Registry.h"
#include "support/Responders.h"

using namespace fenlor;

namespace {

TEST(DelayMs, ZeroStillWaitsForTheClockToAdvance) {
    QElapsedTimer clock;
    clock.start();
    DelayMs(0);
    EXPECT_GE(clock.elapsed(), 1);
}

TEST(DelayMs, WaitsLongEnoughAndRunsTimersMeanwhile) {
    bool fired = false;
    QTimer::singleShot(5, [&] { fired = true; });
    QElapsedTimer clock;
    clock.start();
    DelayMs(40);
    EXPECT_GE(clock.elapsed(), 41);
    EXPECT_TRUE(fired);
}

TEST(DelayMs, NegativeWaitReturns) {
    QElapsedTimer clock;
    clock.start();
    DelayMs(-100);
    EXPECT_LT(clock.elapsed(), 100);
}

TEST(CenterForm, CentresOnTheAvailableScreenArea) {
    QWidget form;
    form.resize(200, 100);
    form.show();
    CenterForm(&form);
    const QRect area = form.screen()->availableGeometry();
    const QRect frame = form.frameGeometry();
    EXPECT_LE(std::abs(frame.center().x() - area.center().x()), 1);
    EXPECT_LE(std::abs(frame.center().y() - area.center().y()), 1);
}

TEST(CenterForm, MinimisedWindowStaysWhereItIs) {
    QWidget form;
    form.setGeometry(10, 20, 200, 100);
    form.showMinimized();
    const QPoint before = form.pos();
    CenterForm(&form);
    EXPECT_EQ(form.pos(), before);
}

TEST(ReadLocalMachineValue, StringsNumbersAndMissingValues) {
    test::TempAppDir app;
    const QString key = QStringLiteral("SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\");
    EXPECT_EQ(ReadLocalMachineValue(key, "ProductName"), "");  // no registry file yet
    ASSERT_TRUE(RegistryWrite(HKeyLocalMachine, key, "ProductName", QStringLiteral("Windows NT, Workstation")));
    ASSERT_TRUE(RegistryWrite(HKeyLocalMachine, key, "InstallDate", 1234567));
    EXPECT_EQ(ReadLocalMachineValue(key, "ProductName"), "Windows NT, Workstation");
    EXPECT_EQ(ReadLocalMachineValue(key, "InstallDate"), "1234567");
    EXPECT_EQ(ReadLocalMachineValue(key, "CSDVersion"), "");
    EXPECT_EQ(ReadLocalMachineValue("SOFTWARE\\Nowhere\\", "ProductName"), "");
}

// Sets the system globals the infrared test reads for one case.
class InfraredGlobals {
public:
    InfraredGlobals(const QString& windowsName, bool installed, const QString& portName)
        : name_(WindowsName), installed_(InfraredInstalled), port_(InfraredPortName) {
        WindowsName = windowsName;
        InfraredInstalled = installed;
        InfraredPortName = portName;
    }
    ~InfraredGlobals() {
        WindowsName = name_;
        InfraredInstalled = installed_;
        InfraredPortName = port_;
    }

private:
    QString name_;
    bool installed_;
    QString port_;
};

TEST(IsInfraredComPort, Cases) {
    struct Case {
        const char* windowsName;
        bool installed;
        const char* portName;
        int port;
        bool expected;
    };
    const Case cases[] = {
        // From COM4 upward every port counts as infrared on NT, whatever the port name.
        {"Windows_NT", false, "", 4, true},
        {"Windows_NT", false, "", 8, true},
        {"Windows_NT", true, "COM1", 6, true},
        {"Windows_NT", false, "COM2", 2, false},
        {"Windows_NT", true, "COM2", 2, true},
        {"Windows_NT", true, "COM2", 3, false},
        // Elsewhere only an installed infrared port whose name holds the number.
        {"Windows 98", false, "COM4", 4, false},
        {"Windows 98", true, "COM4", 4, true},
        {"Windows 98", true, "COM4", 5, false},
        {"Windows 98", true, "COM14", 1, true},  // "1" occurs in "COM14"
        {"Windows 98", true, "", 4, false},
    };
    for (const Case& c : cases) {
        InfraredGlobals globals(c.windowsName, c.installed, c.portName);
        EXPECT_EQ(IsInfraredComPort(c.port), c.expected)
            << c.windowsName << " installed=" << c.installed << " name=" << c.portName << " port=" << c.port;
    }
}

}  // namespace
