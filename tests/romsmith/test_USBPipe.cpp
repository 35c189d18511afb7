/*
 * Tests the USB layer against a fake bus: walking a configuration descriptor block that is never
 * read past byte 256, listing devices by interface, building one pipe per endpoint, and the device
 * thread that moves data through those pipes. The ServedDevice fixture connects a dock device that
 * starts halted. Each test therefore queues output or fake input first and then calls
 * SetHalted(false) to let transfers begin. Callbacks record pipe data and removals so the checks
 * can run back on the test thread.
 */
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <gtest/gtest.h>

#include "USBPipe.h"
#include "UsbTest.h"

using namespace romsmith;
using namespace romsmith::test;
using sim::ConfigurationBlock;
using sim::EndpointSpec;

namespace {

// Even indexes give OUT endpoints and odd indexes give IN endpoints (0x80 set), each numbered i+1.
// For a count of 3 this yields 0x01, 0x82, 0x03. So pipe 1 is an input and pipe 2 is an output, as
// the pipe test expects.
QList<EndpointSpec> Endpoints(int count) {
    QList<EndpointSpec> endpoints;
    for (int i = 0; i < count; ++i) endpoints << EndpointSpec{quint8(i % 2 ? 0x80 | (i + 1) : i + 1)};
    return endpoints;
}

// A block of `size` bytes: a configuration announcing `total`, one interface
// of `endpoints` endpoints spread so that the last one straddles byte 256.
QByteArray StraddlingBlock(int total) {
    QByteArray block = ConfigurationBlock(Endpoints(2), total);
    // A vendor descriptor fills up to byte 252; the second endpoint follows it.
    const QByteArray last = block.right(7);
    block.chop(7);
    const int filler = 252 - int(block.size());
    block += char(filler) + QByteArray(1, char(0x24)) + QByteArray(filler - 2, 'v');
    block += last;
    // Cutting to 256 bytes drops the endpoint's last three bytes, so only the first endpoint may
    // be reported.
    block.resize(qMin<qsizetype>(block.size(), 256));
    return block;
}

// One descriptor-walk case: the input block, the expected return of WalkDescriptorBlock and the
// number of endpoint offsets it should record.
struct WalkCase {
    const char* name;
    QByteArray block;
    bool ok;
    int endpoints;
};

TEST(UsbDescriptors, WalkStaysInsideTheBlock) {
    const QByteArray seven = ConfigurationBlock(Endpoints(7));
    // 9+9+7*3+4 bytes hold the configuration and interface headers, three whole endpoints and four
    // bytes of a fourth, so three are found. Offset 18 is the first endpoint's length byte, and
    // zeroing it stops the walk with success and no endpoints. A block with only a device
    // descriptor, or no bytes at all, fails.
    const QList<WalkCase> cases = {
        {"seven endpoints", seven, true, 7},
        {"eight endpoints", ConfigurationBlock(Endpoints(8)), true, 8},
        {"total 300 stops at 256", StraddlingBlock(300), true, 1},
        {"fewer bytes than announced", seven.left(9 + 9 + 7 * 3 + 4), true, 3},
        {"length byte 0", ConfigurationBlock(Endpoints(2)).replace(18, 1, QByteArray(1, '\0')), true, 0},
        {"no configuration", QByteArray::fromHex("1201000200000040cdab3412"), false, 0},
        {"empty", QByteArray(), false, 0},
    };
    for (const WalkCase& c : cases) {
        SCOPED_TRACE(c.name);
        UsbDescriptorTable table;
        EXPECT_EQ(WalkDescriptorBlock(c.block, table), c.ok);
        EXPECT_EQ(table.endpoints.size(), c.endpoints);
        // Every recorded offset must leave all seven endpoint bytes inside both the block and the
        // 256-byte limit.
        for (int at : table.endpoints) EXPECT_LE(at + 7, qMin<qsizetype>(c.block.size(), 256));
    }
}

TEST(UsbDescriptors, ControlCodeOfTheDescriptorRequest) {
    // The fields pack as in the Windows CTL_CODE layout: (0x22<<16) | (3<<14) | (1<<2) | 2 =
    // 0x22C006.
    EXPECT_EQ(CtlCode(0x22, 0, 0, 0), 0x220000u);
    EXPECT_EQ(CtlCode(0x22, 1, 2, 3), 0x22C006u);
}

TEST(UsbDevices, ListedByTheModelsUnderTheInterface) {
    {
        // UsbScope(false) names no device model, so a plugged dock is not listed.
        UsbScope usb(false);
        usb.plug(ConfigurationBlock(sim::DockEndpoints()));
        TUSBDevice device;
        device.SetDeviceType(TDeviceType::tpTarnExpress);
        EXPECT_TRUE(device.DeviceList().isEmpty());  // no model named: no dock found
    }
    UsbScope usb;
    usb.plug(ConfigurationBlock(sim::DockEndpoints()));
    usb.plug(ConfigurationBlock(sim::DockEndpoints()), "/dev/bus/usb/002/009");
    QStringList list;
    auto backend = MakeUsbBackend();
    // Both plugged docks are found under the TarnExpress interface, in plug order. The DR
    // interface finds none, and a bus that fails to start makes the call return -1.
    EXPECT_EQ(EnumDeviceInterfaces(*backend, InterfaceGuid(TDeviceType::tpTarnExpress), list), 0);
    EXPECT_EQ(list, QStringList({DockPath, "/dev/bus/usb/002/009"}));
    EXPECT_EQ(EnumDeviceInterfaces(*backend, InterfaceGuid(TDeviceType::tpDRTarnExpress), list), 0);
    EXPECT_TRUE(list.isEmpty());
    usb.fake.bus->startFails = true;
    EXPECT_EQ(EnumDeviceInterfaces(*backend, InterfaceGuid(TDeviceType::tpTarnExpress), list), -1);
    // Each entry must be exactly two hex fields separated by ':'. Case and surrounding spaces are
    // accepted, while "zz:1" and "1:2:3" are dropped.
    EXPECT_EQ(ParseUsbIds(" ABCD:1234,zz:1, 1:2:3,ffff:0"),
              (QList<UsbId>{{0xabcd, 0x1234}, {0xffff, 0}}));
}

TEST(UsbDevices, PipesFromTheEndpoints) {
    UsbScope usb;
    usb.plug(ConfigurationBlock(Endpoints(7)));
    usb.plug(ConfigurationBlock(Endpoints(8)), "/dev/bus/usb/001/005");
    BoxRecorder boxes;
    TUSBDevice device;
    device.SetDeviceName(DockPath);
    // Seven endpoints give seven pipes numbered by position, and each pipe takes its direction
    // from its endpoint.
    ASSERT_EQ(device.PipeCount(), 7);
    for (int a = 0; a < 7; ++a) EXPECT_EQ(device.Pipe(a)->PipeNumber(), a);
    EXPECT_TRUE(device.Pipe(1)->IsInput());
    EXPECT_FALSE(device.Pipe(2)->IsInput());
    // The C++ literal holds two backslashes, so the path reads DockPath\\PIPE03.
    EXPECT_EQ(device.Pipe(3)->Path(), DockPath + "\\\\PIPE03");
    EXPECT_TRUE(boxes.texts().isEmpty());

    TUSBDevice eight;
    eight.SetDeviceName("/dev/bus/usb/001/005");
    // Eight endpoints are refused outright: the device gets no pipes and one box is shown.
    EXPECT_EQ(eight.PipeCount(), 0);
    EXPECT_EQ(boxes.texts(), QStringList{"Error too many pipes!"});

    boxes.clear();
    TUSBDevice missing;
    missing.SetDeviceName("/dev/bus/usb/009/009");
    // An unplugged path raises two boxes, and Connect then fails and says the device has no pipes.
    EXPECT_EQ(boxes.texts(), QStringList({"Failed to open device", "Device Info not found!"}));
    EXPECT_FALSE(missing.Connect());
    EXPECT_EQ(boxes.texts().last(), "Device has no pipes!");
}

TEST(UsbDevices, ReceiveBufferSizeReadsBack) {
    UsbScope usb;
    TUSBDevice device;
    EXPECT_EQ(device.ReceiveBufferSize(), TPacketSize::szAuto);  // 8 at creation
    device.SetReceiveBufferSize(TPacketSize::sz256);
    EXPECT_EQ(device.ReceiveBufferSize(), TPacketSize::sz256);
}

// A connected dock device on the fake bus, served once the test lets it.
class ServedDevice : public ::testing::Test {
protected:
    void SetUp() override {
        // The device connects while halted, so nothing is transferred until a test calls
        // SetHalted(false). The lambdas only record what arrives.
        fake = usb.plug(ConfigurationBlock(sim::DockEndpoints()));
        device = std::make_unique<TUSBDevice>();
        device->SetDeviceType(TDeviceType::tpTarnExpress);
        device->SetDeviceName(DockPath);
        ASSERT_TRUE(device->Connect());
        ASSERT_TRUE(device->Halted());
        device->OnPipeData = [this](int pipe, int count) { data << QPair<int, int>(pipe, count); };
        device->OnDeviceRemoved = [this] {
            ++removed;
            removedOnWindowThread = QThread::currentThread() == QCoreApplication::instance()->thread();
        };
    }

    UsbScope usb;
    BoxRecorder boxes;
    std::shared_ptr<sim::FakeUsbDevice> fake;
    std::unique_ptr<TUSBDevice> device;
    QList<QPair<int, int>> data;
    int removed = 0;
    bool removedOnWindowThread = false;
};

QList<int> Sizes(const QList<QByteArray>& writes) {
    QList<int> sizes;
    for (const QByteArray& write : writes) sizes << int(write.size());
    return sizes;
}

// The bytes cycle through 50 values starting at `first`, so chunks that are reordered or lost
// change the result.
QByteArray Pattern(int size, char first) {
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i) bytes[i] = char(first + i % 50);
    return bytes;
}

TEST_F(ServedDevice, OutputGoesSixtyFourBytesAPass) {
    const QByteArray first = Pattern(150, 'A');
    EXPECT_EQ(device->Pipe(0)->WriteData(first, 150), 150);
    device->SetHalted(false);
    ASSERT_TRUE(WaitUntil([&] { return fake->Written(sim::DockDataOut).size() == 150; }));
    // The 150 bytes leave as packets of 64, 64 and 22: at most 64 per pass, with the remainder
    // last.
    EXPECT_EQ(Sizes(fake->Writes(sim::DockDataOut)), (QList<int>{64, 64, 22}));
    EXPECT_EQ(fake->Written(sim::DockDataOut), first);
}

TEST_F(ServedDevice, ASecondWriteQueuesBehindTheFirst) {
    const QByteArray first = Pattern(150, 'A'), second = Pattern(10, 'a');
    device->Pipe(0)->WriteData(first, 150);
    device->Pipe(0)->WriteData(second, 10);
    // The second write is appended to the same output buffer, so 160 bytes wait before the device
    // is released and arrive in order.
    EXPECT_EQ(device->Pipe(0)->OutputBufferCount(), 160);
    device->SetHalted(false);
    ASSERT_TRUE(WaitUntil([&] { return fake->Written(sim::DockDataOut).size() == 160; }));
    EXPECT_EQ(fake->Written(sim::DockDataOut), first + second);
}

TEST_F(ServedDevice, AFailedWriteKeepsItsBytes) {
    // The first two writes fail. Each failure reports pipe 3 and the error, and the bytes stay
    // queued until the third attempt sends "SLV".
    fake->FailWrites(sim::DockControlOut, UsbErrorIo, 2);
    QList<int> errors;
    device->OnPipeError = [&](int pipe, int error) { errors << pipe << error; };
    device->Pipe(3)->WriteData("SLV", 3);
    device->SetHalted(false);
    ASSERT_TRUE(WaitUntil([&] { return fake->Written(sim::DockControlOut) == "SLV" && errors.size() == 4; }));
    EXPECT_EQ(errors, (QList<int>{3, UsbErrorIo, 3, UsbErrorIo}));
    EXPECT_TRUE(device->IsConnected());  // still listed: the errors pass
    EXPECT_EQ(removed, 0);
}

TEST_F(ServedDevice, InputWaitsForItsTrigger) {
    // The first pass gathers 6 bytes, below the trigger of 10, so no callback runs. After the next
    // 6 arrive, 12 is at least 10 and one callback reports 12. GetData then empties the buffer.
    device->Pipe(1)->InputTrigger = 10;
    fake->Send(sim::DockDataIn, "abcdef");
    fake->SendEmpty(sim::DockDataIn);  // ends the first pass
    fake->Send(sim::DockDataIn, "ghijkl");
    device->SetHalted(false);
    ASSERT_TRUE(WaitUntil([&] { return !data.isEmpty(); }));
    EXPECT_EQ(data.first(), (QPair<int, int>(1, 12)));
    QByteArray got;
    device->Pipe(1)->GetData(got);
    EXPECT_EQ(got, "abcdefghijkl");
    EXPECT_EQ(device->Pipe(1)->InputBufferCount(), 0);
}

TEST_F(ServedDevice, AReadPassTakesAtMostElevenPackets) {
    fake->Send(sim::DockDataIn, QByteArray(64 * 20, 'x'));
    device->SetHalted(false);
    ASSERT_TRUE(WaitUntil([&] { return !data.isEmpty(); }));
    // 8 packets make 512 bytes and do not end the pass. The 9th brings 576, which is past 512, so
    // the first callback reports 9*64. Later passes deliver the rest, up to 1280 bytes.
    EXPECT_EQ(data.first().second, 9 * 64);  // a pass stops once past 512 bytes
    ASSERT_TRUE(WaitUntil([&] { return data.last().second == 20 * 64; }));
}

TEST_F(ServedDevice, AReadErrorOfAListedDevicePasses) {
    // A single read failure on a device that is still listed is reported as a pipe error only, and
    // the device stays connected.
    fake->FailRead(sim::DockControlIn, UsbErrorIo);
    int errors = 0;
    device->OnPipeError = [&](int, int) { ++errors; };
    device->SetHalted(false);
    ASSERT_TRUE(WaitUntil([&] { return errors == 1; }));
    desktop::DelayMs(50);
    EXPECT_TRUE(device->IsConnected());
    EXPECT_EQ(removed, 0);
}

TEST_F(ServedDevice, ADeviceGoneFromTheListIsRemovedOnce) {
    device->SetHalted(false);
    // The device is removed exactly once, on the window thread. It is left halted, and a later
    // write returns -1 with a box.
    fake->Unlist(true);  // every pipe now fails, pass after pass
    ASSERT_TRUE(WaitUntil([&] { return removed > 0 && !device->IsConnected(); }));
    desktop::DelayMs(100);
    EXPECT_EQ(removed, 1);
    EXPECT_TRUE(removedOnWindowThread);
    EXPECT_TRUE(device->Halted());
    EXPECT_EQ(device->Pipe(0)->WriteData("x", 1), -1);
    EXPECT_EQ(boxes.texts(), QStringList{"Pipe 0 not open!"});
}

TEST_F(ServedDevice, FreeingTheDeviceEndsItsThreadWithinAPass) {
    // Reads block for the full transfer time-out, so the thread is inside a pass when the device
    // is destroyed.
    fake->idleReadMs = TUSBPipe::TransferTimeOutMs;  // reads block as on a real bus
    device->SetHalted(false);
    desktop::DelayMs(50);
    QElapsedTimer clock;
    clock.start();
    device.reset();
    // Two input pipes waiting their full time-out are one pass; the bound
    // leaves room for a busy machine, and still catches a thread that hangs.
    EXPECT_LT(clock.elapsed(), 30 * TUSBPipe::TransferTimeOutMs);
}

TEST_F(ServedDevice, PipesThatWillNotOpenAreReported) {
    device.reset();
    // Every pipe open fails with an access error. Each of the dock's four pipes is reported with
    // its path, and Connect returns false.
    fake->openError = UsbErrorAccess;
    TUSBDevice locked;
    locked.SetDeviceName(DockPath);
    QStringList paths;
    locked.OnOpenPipeError = [&](int, int error, const QString& path) {
        EXPECT_EQ(error, UsbErrorAccess);
        paths << path;
    };
    EXPECT_FALSE(locked.Connect());
    EXPECT_EQ(paths.size(), 4);
    EXPECT_EQ(paths.first(), DockPath + "\\\\PIPE00");
}

}  // namespace
