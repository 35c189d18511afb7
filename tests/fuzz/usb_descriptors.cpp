// The descriptor walk on any block a device may return: every descriptor it
// takes lies whole inside the bytes returned and the 256-byte block.
#include <QByteArray>
#include <cstdint>
#include <cstdlib>

#include "USB.h"

using namespace romsmith;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QByteArray block(reinterpret_cast<const char*>(data), qsizetype(size));
    // Mostly blocks that start as a configuration, so the walk goes on.
    if (block.size() >= 2 && quint8(block[0]) & 1) block[1] = 2;
    UsbDescriptorTable table;
    const bool walked = WalkDescriptorBlock(block, table);
    const qsizetype end = qMin<qsizetype>(block.size(), DescriptorBlockSize);
    if (!walked && (!table.interfaces.isEmpty() || !table.endpoints.isEmpty())) abort();
    for (int at : table.interfaces)
        if (at + 9 > end) abort();
    for (int at : table.endpoints) {
        if (at + 7 > end) abort();
        if (EndpointDescriptorAt(block, at).size() != 8) abort();
    }
    return 0;
}
