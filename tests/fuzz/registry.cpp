// Fenlor's registry file on any bytes: every value the program reads comes
// back as text or nothing, and the value it writes (its location, here the
// last value read, whatever it holds) reads back as written, whatever else
// the file holds.

#include "FuzzInput.h"
#include "Scratch.h"
#include "core/Utilities.h"
#include "platform/Registry.h"

using namespace fenlor;

namespace {

struct Value {
    const char* keyPath;
    const char* name;
};

// What the program reads at start-up: the system's version and the infrared port.
constexpr Value kValues[] = {
    {"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\", "Version"},
    {"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\", "VersionNumber"},
    {"Software\\Microsoft\\Windows NT\\CurrentVersion\\", "CurrentVersion"},
    {"Software\\Microsoft\\Windows NT\\CurrentVersion\\", "CurrentBuildNumber"},
    {"Software\\Microsoft\\Windows NT\\CurrentVersion\\", "ProductName"},
    {"Software\\Microsoft\\Windows NT\\CurrentVersion\\", "CSDVersion"},
    {"Enum\\Infrared\\com\\Root&Infrared&0000", "PortName"},
    {"Enum\\Infrared\\com\\Root&Infrared&0001", "PortName"},
    {"Software\\PIE_IrDA Infrared\\1.0\\Parameters", "IrComm"},
};

const QString kLocationKey = QStringLiteral("Software\\Harnwick\\Fenlor");

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::StartApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const QString path = scratch::Folder() + "registry.ini";
    scratch::Write(path, fuzz::Input(data, size).Rest());
    qputenv("FENLOR_REGISTRY", path.toLocal8Bit());
    QString held = QStringLiteral("/opt/fenlor/");
    for (const Value& value : kValues) {
        QVariant read;
        const int status = QueryRegistryValue(HKeyLocalMachine, value.keyPath, value.name, read);
        fuzz::Require(status != RegistryStatus::Success || read.isValid(), "a value found has a value");
        if (status == RegistryStatus::Success) held = read.toString();
    }
    // Whatever a value of the file holds, written as the location it reads back.
    if (RegistryWrite(HKeyLocalMachine, kLocationKey, QStringLiteral("Location"), held))
        fuzz::Require(ReadLocalMachineValue(kLocationKey, QStringLiteral("Location")) == held,
                      "the location written reads back");
    return 0;
}
