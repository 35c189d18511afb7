// The Vexa Ultra decoders on any bytes an instrument or a file might hand
// over: no crash, every encoder gives a whole image, and an image decoded
// again gives itself back; the session list over any headers and ring
// lists each session with records once and writes nothing.
#include <QByteArray>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "families/vexaultra_kiroultra/VexaUltra_Codec.h"
#include "families/vexaultra_kiroultra/VexaUltra_Sessions.h"
#include "families/vexaultra_kiroultra/VexaUltra_Summary.h"

#include <QDate>
#include <algorithm>
#include <array>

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
        const VUBlockSizes sizes = VU_BlockSizesOf(old);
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
    RequireStable(
        bytes, VUHeaderSize, [](const QByteArray& b) { return VU_DecodeSessionHeader(b); }, VU_EncodeSessionHeader);
    RequireStable(
        bytes, VURecordSize, [](const QByteArray& b) { return VU_DecodeDataloggerRecord(b); },
        VU_EncodeDataloggerRecord);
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

// The bytes as the header block and the ring, with session numbers folded
// into 0..47 so that sessions are found, interleave and go missing.
void CheckSessionList(const QByteArray& bytes) {
    if (bytes.isEmpty()) return;
    std::vector<VUSessionHeader> headers = VU_DecodeHeaderSlots(bytes.repeated(1 + VUHeaderBlockSize / bytes.size()));
    std::vector<VUDataloggerRecord> records = VU_DecodeRecordSlots(bytes.mid(bytes.size() / 2));
    for (auto& h : headers) h.SessionNumber %= 48;
    for (auto& r : records) r.RecordWord = (r.RecordWord & 0xE000) | (r.RecordWord % 48);
    const std::vector<VUSessionHeader> before = headers;
    const std::vector<int> list = VU_BuildSessionList(headers, records);
    Require(list.size() <= size_t(VUHeaderSlots));
    std::array<bool, VUHeaderSlots + 1> seen{};
    for (int slot : list) {
        Require(slot >= 0 && slot < VUHeaderSlots);
        const int n = headers[slot].SessionNumber & VUSessionNumberMask;
        Require(n >= 1 && n <= VUHeaderSlots && !seen[n]);
        seen[n] = true;
        Require(VU_CountSessionPoints(headers[slot], records).Count > 0);
        VU_SessionListLine(1, headers[slot], QDate(1990, 1, 1));
    }
    for (int s = 0; s < VUHeaderSlots; ++s) Require(headers[s].EndStamp == before[s].EndStamp);
    static const QString coFormat = VU_ToxFormat("CO", true);
    for (const VUSessionHeader& h : headers) {
        const VUSummaryCell low = VU_ReadingCell(h.O2Low, 10, " 0.0 %", h.O2LowAlarm, VUAlarmSide::Below);
        Require(!low.Alarm || (h.O2LowAlarm != 0 && h.O2Low < h.O2LowAlarm));
        VU_TwaCell(h.TOX1TWA, coFormat, h.TOX1TWAAlarm, true);
        VU_ReadingCell(h.LELPeak, 200, " 0.0 %", h.LELAlarm, VUAlarmSide::Above);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    CheckConfiguration(bytes);
    CheckDatalogger(bytes);
    CheckSessionList(bytes);
    return 0;
}
