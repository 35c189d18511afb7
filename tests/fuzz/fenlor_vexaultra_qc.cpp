// The Vexa Ultra QC block decoded from any bytes, short or long, and the
// QC report built from it: no crash, every count shown as an unsigned word,
// a burn code of the known ones.
#include <cstdint>
#include <cstdlib>

#include "families/vexaultra_kiroultra/VexaUltra_QC.h"

using namespace fenlor;

namespace {

void Require(bool condition) {
    if (!condition) abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    const int blockSize = (data[0] & 1) ? VUQCBlockLong : VUQCBlockShort;
    VUQCData qc;
    VU_DecodeQCData(qc, bytes, blockSize);
    VUUnitData unit;
    unit.SensorFlags[3] = quint8(data[0] >> 1);
    std::array<VUSensorData, 4> sensors;
    sensors[2].SensorName = bytes.left(5);
    sensors[3].SensorName = bytes.mid(5, 5);
    const VUQCListing listing = VU_QCListing(QStringLiteral("Vexa Plus"), unit, sensors, qc);
    Require(QStringList({"Y", "O", "L", "1", "2"}).contains(listing.burnCode));
    for (int line = 11; line < 18; ++line) {
        bool number = false;
        const int count = listing.diag.at(line).trimmed().toInt(&number);
        Require(number && count >= 0 && count <= 65535);
    }
    return 0;
}
