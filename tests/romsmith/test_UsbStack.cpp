#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "RomsmithTest.h"
#include "USB.h"

using namespace romsmith;
using namespace romsmith::test;

namespace {

// A dock on bus 1 as the system describes it: its device file holds the
// device descriptor (abcd:1234), then a configuration of four bulk endpoints.
QByteArray DescribedDock() {
    const QByteArray descriptors =
        "1201000200000040CDAB3412000101020301"
        "09022E0001010080FA" "0904000004FF000000"
        "07050102400000" "07058102400000" "07058202400000" "07050202400000";
    return "P: /devices/pci0000:00/0000:00:14.0/usb1/1-1\n"
           "N: bus/usb/001/002=" + descriptors + "\n"
           "E: DEVNAME=/dev/bus/usb/001/002\n"
           "E: DEVTYPE=usb_device\n"
           "E: DRIVER=usb\n"
           "E: SUBSYSTEM=usb\n"
           "E: BUSNUM=001\n"
           "E: DEVNUM=002\n"
           "A: busnum=1\n"
           "A: devnum=2\n"
           "A: idVendor=abcd\n"
           "A: idProduct=1234\n"
           "A: bConfigurationValue=1\n"
           "A: bNumConfigurations=1\n"
           "H: descriptors=" + descriptors + "\n";
}

// The system's USB stack (not the fake) finds the described dock and reads
// its configuration. The test runs itself again inside a mock device tree,
// and skips, saying why, where that tree cannot be built.
TEST(UsbStack, FindsADescribedDockAndReadsItsConfiguration) {
    if (qEnvironmentVariableIsSet("UMOCKDEV_DIR")) {
        auto backend = MakeUsbBackend();
        QStringList paths;
        ASSERT_EQ(backend->ListDevices({UsbId{0xabcd, 0x1234}}, paths), 0);
        ASSERT_EQ(paths, QStringList{"/dev/bus/usb/001/002"});
        QByteArray block;
        ASSERT_EQ(backend->ReadConfigurationBlock(paths.first(), DescriptorBlockSize, block), UsbOk);
        UsbDescriptorTable table;
        ASSERT_TRUE(WalkDescriptorBlock(block, table));
        ASSERT_EQ(table.endpoints.size(), 4);
        EXPECT_EQ(quint8(block[table.endpoints[1] + 2]), 0x81);
        return;
    }
    const QString runner = QStandardPaths::findExecutable("umockdev-run");
    if (runner.isEmpty()) GTEST_SKIP() << "umockdev-run is not installed (Debian package umockdev)";
    QTemporaryDir dir;
    const QString description = WriteFile(dir, "dock.umockdev", DescribedDock());
    QProcess child;
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(runner, {"-d", description, "--", QCoreApplication::applicationFilePath(),
                         "--gtest_filter=UsbStack.FindsADescribedDockAndReadsItsConfiguration"});
    ASSERT_TRUE(child.waitForFinished(60000));
    const QString output = QString::fromLocal8Bit(child.readAll());
    if (!output.contains("[ RUN      ]"))
        GTEST_SKIP() << "the mock device tree cannot run here: " << output.trimmed().section('\n', 0, 0).toStdString();
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
}

}  // namespace
