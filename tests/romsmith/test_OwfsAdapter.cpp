// The OWFS adapter against an owserver of its own, started on a free local
// port with simulated devices (random numbers, random memory).
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <gtest/gtest.h>

#include "Docks.h"
#include "RomsmithTest.h"

#ifdef ROMSMITH_HAVE_OWCAPI
#include "OwfsBus.h"
#endif

using namespace romsmith;
using namespace romsmith::test;

namespace {

#ifdef ROMSMITH_HAVE_OWCAPI

// A port nobody listens on now; never 4304, where the package's own server may run.
quint16 FreePort() {
    // Port 0 lets the system pick a free port; the probe closes it on return, and owserver binds
    // to it afterwards.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// Retries a connect, waiting up to 200 ms each time, until owserver accepts one or 15 s pass.
bool Answers(quint16 port) {
    return WaitUntil(
        [port] {
            QTcpSocket socket;
            socket.connectToHost(QHostAddress::LocalHost, port);
            return socket.waitForConnected(200);
        },
        15000);
}

class OwServer {
public:
    // port is declared before process, so it is chosen before the server starts; the server gets
    // three fake devices, with family codes 0A, 23 and 12.
    explicit OwServer(const QString& program) : port(FreePort()) {
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(program, {"--foreground", "--fake=0A,23,12", "-p", QString("127.0.0.1:%1").arg(port)});
    }
    // Asks the server to stop, kills it if it is still running after 5 s, and then waits for the
    // kill too.
    ~OwServer() {
        process.terminate();
        if (!process.waitForFinished(5000)) process.kill();
        process.waitForFinished(5000);
    }
    QString address() const { return QString("127.0.0.1:%1").arg(port); }
    quint16 port;
    QProcess process;
};

TEST(OwfsAdapter, FindsTheNetworkAndTalksToItsDevices) {
    const QString program = QStandardPaths::findExecutable("owserver", {"/usr/bin", "/usr/sbin", "/usr/local/bin"});
    // Without owserver on the machine the test is skipped, not failed.
    if (program.isEmpty()) GTEST_SKIP() << "owserver is not installed (Debian package owserver)";
    OwServer server(program);
    ASSERT_TRUE(server.process.waitForStarted(10000)) << "owserver did not start";
    ASSERT_TRUE(Answers(server.port)) << "owserver does not answer on " << server.address().toStdString();

    BoxRecorder boxes;
    TOneWire oneWire;
    oneWire.SetBus(MakeOwfsBus(server.address()));
    ASSERT_TRUE(oneWire.FindNetwork());
    // The OWFS bus shows one port.
    EXPECT_EQ(oneWire.PortNum(), 1);

    TTarnSysConfig system;
    system.OneWire = &oneWire;
    // The 0A and 23 devices count as memory devices; the 12 device does not.
    ASSERT_EQ(system.FindMemoryDevices(), 2);
    // Sixteen hex digits with the family code last, in the same order RomText uses.
    const QRegularExpression romText("^[0-9A-F]{14}(0A|23)$");
    for (const QString& rom : std::as_const(system.MemoryDevices))
        EXPECT_TRUE(romText.match(rom).hasMatch()) << rom.toStdString();
    // SearchFamily runs inside a bus session, which is ended right after it.
    const int session = oneWire.Bus()->StartSession(1, OneWirePortType);
    QString switchRom;
    EXPECT_TRUE(system.SearchFamily(FamilyDS2406, session, switchRom));
    oneWire.Bus()->EndSession(session);
    // The switch found is the family-12 device.
    EXPECT_TRUE(switchRom.endsWith("12"));

    TDocks dock;
    dock.OneWire = &oneWire;
    ds2406::SwitchFlags flags;
    // The switch calls return 1 on success and a negative value on failure.
    EXPECT_EQ(dock.ReadSwitch(switchRom, true, flags), 1);
    EXPECT_EQ(dock.WriteSwitch(switchRom, true, false, false, true), 1);
    EXPECT_EQ(dock.WriteSwitch(switchRom, true, false, true, false), 1);  // reads, then writes one flip-flop

    // Random memory holds no file structure: the read fails with its message.
    QByteArray text;
    EXPECT_LT(dock.ReadMemoryFile(system.MemoryDevices.first(), DockConfigName, text, 0), 0);
    EXPECT_TRUE(text.isEmpty());
    EXPECT_EQ(boxes.texts().size(), 1);
    EXPECT_LT(dock.ReadSwitch("0000000000000012", false, flags), 0);  // no such device
}

#else

TEST(OwfsAdapter, FindsTheNetworkAndTalksToItsDevices) {
    GTEST_SKIP() << "Romsmith was built without the OWFS C library (Debian package libow-dev)";
}

#endif

}  // namespace
