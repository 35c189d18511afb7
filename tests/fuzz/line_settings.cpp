// A port's line settings text on any text ("38400,N,8,1"), taken by a closed
// port and by one open on a line: a text is taken whole or refused with the
// settings error, and a refused text leaves the port as it was, open and
// with its settings.
#include "FuzzInput.h"
#include "platform/RuntimeError.h"
#include "platform/SerialPort.h"

using namespace fenlor;

namespace {

constexpr int kPort = 7;
const QString kWorking = QStringLiteral("9600,N,8,1");

SerialPort* closedPort = nullptr;
SerialPort* openPort = nullptr;

void Take(SerialPort& port, const QString& text) {
    const bool open = port.PortOpen();
    const QString before = port.Settings();
    try {
        port.SetSettings(text);
        fuzz::Require(port.Settings() == text, "a text taken is the port's settings");
    } catch (const RuntimeError& error) {
        fuzz::Require(error.Number == SerialPort::ErrorSettingsUnsupported, "a refused text raises the settings error");
        fuzz::Require(port.Settings() == before, "a refused text leaves the settings as they were");
    }
    fuzz::Require(port.PortOpen() == open, "the port stays as open as it was");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::StartApplication();
    static fuzz::InstrumentLine line(kPort);
    closedPort = new SerialPort;
    openPort = new SerialPort;
    openPort->SetCommPort(kPort);
    openPort->SetSettings(kWorking);
    openPort->SetPortOpen(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = QString::fromLatin1(fuzz::Input(data, size).Rest());
    Take(*closedPort, text);
    Take(*openPort, text);
    openPort->SetSettings(kWorking);
    return 0;
}
