// The device list, the IAS answer and the IrCOMM parameter walk on any bytes
// the stack might hand back.
#include <QByteArray>
#include <cstdint>
#include <cstdlib>

#include "WIrCOMMSocket.h"

using namespace romsmith;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    if (const auto devices = ParseDeviceList(bytes); devices && (devices->size() >= 10 || devices->size() * 29 + 4 > qMax<qsizetype>(bytes.size(), 4)))
        abort();
    const IasAnswer answer = ParseIasAnswer(bytes);
    if (answer.octets.size() > qMax<qsizetype>(0, bytes.size() - 332)) abort();
    ParametersOfferWiredService(answer.octets);
    ParametersOfferWiredService(bytes);
    return 0;
}
