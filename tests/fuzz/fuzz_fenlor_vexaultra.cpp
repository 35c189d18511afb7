// The Vexa Ultra decoders on any bytes an instrument or a file might hand
// over: no crash, every encoder gives a whole image, and an image decoded
// again gives itself back.
#include <QByteArray>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "families/vexaultra_kiroultra/VexaUltra_Codec.h"

using namespace fenlor;

namespace {

void Require(bool condition) {
    if (!condition) abort();
}

// Decoding what was encoded is stable: the second encoding equals the first.
template <class Decode, class Encode>
void RequireStable(const QByteArray& bytes, int size, Decode decode, Encode encode) {
    const QByteArray image = encode(decode(bytes));
    Require(image.size() == size);
    Require(encode(decode(image)) == image);
}

void CheckConfiguration(const QByteArray& bytes) {
    for (bool old : {false, true}) {
        const VUBlockSizes sizes = VU_BlockSizes(old);
        RequireStable(
            bytes, sizes.Unit, [&](const QByteArray& b) { return VU_DecodeUnitData(b, old); },
            [&](const VUUnitData& u) { return VU_EncodeUnitPayload(u, old); });
        RequireStable(
            bytes, sizes.Sensor, [&](const QByteArray& b) { return VU_DecodeSensorData(b, old); },
            [&](const VUSensorData& s) { return VU_EncodeSensorPayload(s, old); });
        VUSensorData sensor = VU_DecodeSensorData(bytes, old);
        Require(VU_EncodeSensorData(sensor, bytes.isEmpty() ? 0 : quint8(bytes[0]) % 4, old).size() == sizes.Sensor + 7);
        VU_ServiceDueFields(sensor.ServiceDueStamp);
    }
    const VUNameLists lists = VU_DecodeUserLocationLists(bytes);
    Require(VU_EncodeLocationList(lists).size() == 247 && VU_EncodeUserList(lists).size() == 172);
    if (bytes.size() >= 2) VU_DecodeFirmwareVersion(quint8(bytes[0]) << 8 | quint8(bytes[1]));
}

// The bytes as headers and as a ring of records; a short input is repeated.
void CheckDatalogger(const QByteArray& bytes) {
    if (bytes.isEmpty()) return;
    RequireStable(bytes, VUHeaderSize, VU_DecodeSessionHeader, VU_EncodeSessionHeader);
    RequireStable(bytes, VURecordSize, VU_DecodeDataloggerRecord, VU_EncodeDataloggerRecord);
    QByteArray ring = bytes;
    while (ring.size() < VURecordSize * 64) ring += bytes;
    std::vector<VUDataloggerRecord> records;
    for (int at = 0; at + VURecordSize <= ring.size(); at += VURecordSize) {
        records.push_back(VU_DecodeDataloggerRecord(ring.mid(at, VURecordSize)));
        VU_RecordTemperatureF(records.back());
        Require(VU_RecordBatteryTenths(records.back()) <= 127);
    }
    const VUSessionHeader header = VU_DecodeSessionHeader(bytes);
    const VUSessionPoints points = VU_CountSessionPoints(header, records);
    Require(points.Count >= 0 && points.Count <= int(records.size()));
    Require(points.SensorFlags == header.SensorFlags);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    CheckConfiguration(bytes);
    CheckDatalogger(bytes);
    return 0;
}
