// The Vexa 5 decoders and the session building on any bytes an instrument
// or a file might hand over: no crash, and what is built holds together.
#include <QByteArray>
#include <QDate>
#include <cstdint>
#include <cstdlib>

#include "families/vexa5/Vexa5_Codec.h"
#include "families/vexa5/Vexa5_Sessions.h"
#include "link/Instrument_IO_Serial.h"

using namespace fenlor;

namespace {

void Require(bool condition) {
    if (!condition) abort();
}

void CheckImages(const QByteArray& bytes) {
    for (bool old : {false, true}) {
        const QByteArray unit = V5_EncodeUnitPayload(V5_DecodeUnitData(bytes, old), old);
        Require(unit.size() == (old ? V5UnitSizeOldFirmware : V5UnitSize));
        Require(V5_EncodeUnitPayload(V5_DecodeUnitData(unit, old), old) == unit);
        const QByteArray sensor = V5_EncodeSensorPayload(V5_DecodeSensorData(bytes, old), old);
        Require(sensor.size() == (old ? V5SensorSizeOldFirmware : V5SensorSize));
    }
    const V5NameLists lists = V5_DecodeUserLocationLists(bytes);
    Require(V5_EncodeLocationsFrame(lists).size() == 247 && V5_EncodeUsersFrame(lists).size() == 172);
    if (bytes.size() >= 4) {
        const quint32 word = quint8(bytes[0]) << 24 | quint8(bytes[1]) << 16 | quint8(bytes[2]) << 8 | quint8(bytes[3]);
        V5_FormatVersion(V5_DecodeFirmwareVersion(word));
        V5_CalDateText({quint8(bytes[0]), quint8(bytes[1]), quint8(bytes[2]), quint8(bytes[3])});
    }
    V5_FormatVersion(V5_DecodeOTPVersion(bytes));
    // Any block as it came off the line: the payload is what lies between
    // the seven framing bytes.
    const QByteArray payload = DockedReplyPayload(bytes);
    Require(payload.isEmpty() ? bytes.size() <= 7 : payload.size() == bytes.size() - 7);
}

// The bytes as a header block and the ring that follows it; a short input
// is repeated so that the ring holds sessions.
void CheckSessions(const QByteArray& bytes) {
    if (bytes.isEmpty()) return;
    QByteArray image = bytes;
    while (image.size() < V5HeaderBlockSize + V5RecordSize * 64) image += bytes;
    const V5ConvertResult result =
        V5_ConvertOldSessions(V5_DecodeHeaderSlots(image.left(V5HeaderBlockSize)), V5_DecodeRecordSlots(image.mid(V5HeaderBlockSize)));
    if (!result.Set) return;
    const V5SessionSet& set = *result.Set;
    Require(set.SessionCount() >= 1 && set.SessionCount() <= V5HeaderSlots);
    Require(set.TotalRecordCount() < V5RecordSlots);
    for (int c = 1; c <= set.SessionCount(); ++c) {
        Require(set.Sessions[c].ListIndex == c);
        // The summary window's list line of any header.
        Require(V5_SessionListLine(c, set.Sessions[c], QDate(1990, 1, 1)).contains(QStringLiteral("  ")));
    }
    for (int r = 1; r <= set.TotalRecordCount(); ++r) {
        const V5DataloggerRecord& record = set.Records[r];
        Require(record.SessionIndex >= 1 && record.SessionIndex <= set.SessionCount());
        Require((record.RecordWord & V5SessionNumberMask) ==
                (set.Sessions[record.SessionIndex].SessionNumber & V5SessionNumberMask));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    CheckImages(bytes);
    CheckSessions(bytes);
    return 0;
}
