// Romsmith's registry file on any bytes, and the values it reads from it:
// the USB models of a dock interface, the infrared COM port, the owserver.
// Every value found is written back by the registry's writer as itself;
// models are the "vvvv:pppp" entries of the value; the infrared port is
// COM4 to COM8 or none; the owserver is the value given or the default.
#include <QByteArray>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "RomsmithPromise.h"
#include "Scratch.h"
#include "USB.h"
#include "VexaLink.h"
#include "platform/RegistryFile.h"
#ifdef ROMSMITH_HAVE_OWCAPI
#include "OwfsBus.h"
#endif

using namespace romsmith;

namespace {

QString path;

void CheckUsbIds(const QString& text) {
    const QList<UsbId> models = ParseUsbIds(text);
    Require(models.size() <= text.count(',') + 1, "no more models than entries");
    for (const UsbId& model : models) {
        const QString entry = QString("%1:%2").arg(model.vendor, 4, 16, QChar('0')).arg(model.product, 4, 16, QChar('0'));
        Require(ParseUsbIds(entry) == QList<UsbId>{model}, "a model read writes back as its entry");
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    path = scratch::Folder() + "registry.ini";
    qputenv("ROMSMITH_REGISTRY", path.toLocal8Bit());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString text = QString::fromUtf8(bytes);
    const QHash<QString, QString> values = ParseRegistryText(text);
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        Require(it.key() == it.key().toLower() && it.key().contains('\\'), "an entry is a lower-case key path and name");
        Require(ParseRegistryText("[k]\n" + RegistryValueLine("v", it.value())).value("k\\v") == it.value(),
                "a value read is written back as itself");
        CheckUsbIds(it.value());
    }
    CheckUsbIds(text);

    scratch::Write(path, bytes);
    for (const TDeviceType type : {TDeviceType::tpTarnExpress, TDeviceType::tpDRTarnExpress, TDeviceType::tpVeltik})
        InterfaceModels(InterfaceGuid(type));
#ifdef ROMSMITH_HAVE_OWCAPI
    const QString server = OwServerAddress();
    Require(!server.isEmpty(), "there is always an owserver to ask");
#endif
    // The infrared COM port as the link finds it.
    QString value;
    for (const auto& [key, name] : {std::pair{"Software\\PIE_IrDA Infrared\\1.0\\Parameters", "IrComm"},
                                    std::pair{"Enum\\Infrared\\com\\Root&Infrared&0000", "PortName"}}) {
        TVexaLink::ReadRegString(key, name, value);
        const int found = IrCommPortFromRegistryValue(value);
        Require(found == 0 || (found >= 4 && found <= 8), "the infrared port is COM4 to COM8 or none");
    }
    return 0;
}
