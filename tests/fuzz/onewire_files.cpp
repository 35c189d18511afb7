// The memory devices' file structure and the configuration text on any
// device image: nothing read may lead outside the image, a file is never
// longer than 2048 bytes, and every result is one the dock system knows.
#include <QByteArray>
#include <cstdint>
#include <cstdlib>

#include "OneWireFiles.h"

using namespace romsmith;

namespace {

constexpr int kPageSize = 32;

// Gives each page a CRC that fits what it holds, so the walk gets past the
// packets' check to their lengths and pointers.
void MendPageCrcs(QByteArray& image) {
    for (qsizetype at = 0; at + kPageSize <= image.size(); at += kPageSize) {
        const int length = qMin(int(quint8(image[at])), kPageSize - onewirefs::PacketOverhead);
        image[at] = char(length);
        image.replace(at + length + 2, 2, InvertedCrc16(image.mid(at, length + 2)));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const quint8 mode = data[0];
    QByteArray image(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    if (mode & 1) MendPageCrcs(image);
    const MemoryLayout layout{kPageSize, int(qMin<qsizetype>(image.size() / kPageSize, 256))};
    const auto read = [&](int page, QByteArray& bytes) {
        if (page < 0 || page >= layout.pageCount) abort();
        bytes = image.mid(qsizetype(page) * kPageSize, kPageSize);
        return true;
    };
    QByteArray text;
    const QByteArray name = (mode & 2) ? QByteArray("TNSY") : image.left(4);
    const int result = onewirefs::ReadFile(layout, read, name, (mode >> 2) & 1, text);
    switch (result) {
    case onewirefs::ReadDone:
        if (text.size() > onewirefs::MaxFileBytes) abort();
        break;
    case onewirefs::CannotRead:
    case onewirefs::CannotOpen:
    case onewirefs::NotFound:
    case onewirefs::CannotChangeDirectory:
        if (!text.isEmpty()) abort();
        break;
    default: abort();
    }
    // The configuration read from the file, and from the raw bytes too.
    for (const QByteArray& config : {text, image}) {
        const MemIniText ini(config);
        // A role other than the default is the integer the text holds.
        const int role = ini.ReadInteger("Tarn", "TP", -2);
        bool integer = false;
        const int written = ini.ReadString("Tarn", "TP", "-2").toInt(&integer);
        if (role != -2 && (!integer || written != role)) abort();
        ini.ReadString("Dock", "ID", "Error");
    }
    return 0;
}
