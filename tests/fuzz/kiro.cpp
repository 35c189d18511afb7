// The Kiro decoders, the record and event reply checks of the download and
// the link's reading of an unframed reply: the first byte picks the routine,
// the second is a parameter, the rest is the reply after "ACK" (or the reply
// itself). A decoder either reads the reply or raises the error the download
// handles; a block it reads encodes back to its bytes; a record or event
// reply the download accepts decodes whole.
#include "FuzzInput.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_DownloadRun.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_KiroCodec.h"
#include "link/Instrument_IO_Codec.h"
#include "platform/RuntimeError.h"

using namespace fenlor;

namespace {

constexpr int Models[] = {KiroProModel, KiroLtdModel, KiroVisionEXModel, KiroVisionIRModel};

void UnitBlock(int model, const QByteArray& bytes) {
    KPUnitData unit;
    KP_KVL_KVR_DecodeUnitData(model, 9.05f, unit, fuzz::AcknowledgedReply(bytes));
    fuzz::Require(KP_KVL_EncodeUnitData(unit) == fuzz::HexOf(bytes), "a unit block read encodes back to its bytes");
}

void SensorBlock(int model, const QByteArray& bytes) {
    KPSensorData sensor;
    KP_KVL_KVR_DecodeSensorData(model, sensor, fuzz::AcknowledgedReply(bytes));
    fuzz::Require(KP_KVL_EncodeSensorData(sensor) == fuzz::HexOf(bytes), "a sensor block read encodes back to its bytes");
}

void SessionHeader(int model, const QByteArray& bytes) {
    KPSessionHeader header;
    KP_KVL_KVR_DecodeSessionHeader(model, header, fuzz::AcknowledgedReply(bytes), true);
    fuzz::Require(!header.Wrapped || (header.Interval != 0 && header.WrapDate.isValid()),
                  "only a session with an interval wraps, and it has a wrap date");
}

// A reply the download takes decodes whole, whatever its records hold.
void RecordReply(quint8 parameter, const QByteArray& bytes) {
    const QString hex = fuzz::AcknowledgedReply(bytes);
    const int asked = parameter % 2 ? 14 : 8;
    if (!DR_SB_KP_RecordReplyComplete(hex, asked, KPRecordHexLength)) return;
    const int count = DR_SB_KP_ReplyByte(hex, 10);
    for (int i = 0; i < count; ++i) {
        KPDataloggerRecord record;
        KP_KVL_KVR_DecodeDataloggerRecord(record, hex.mid(12 + KPRecordHexLength * i, KPRecordHexLength), 1);
    }
}

void EventReply(quint8 parameter, const QByteArray& bytes) {
    const QString hex = fuzz::AcknowledgedReply(bytes);
    const int missing = parameter % 16 + 1;
    if (!DR_SB_KP_EventReplyComplete(hex, 14, missing, KPEventHexLength)) return;
    const int count = DR_SB_KP_ReplyByte(hex, 8);
    std::vector<KPSessionHeader> sessions(2);
    sessions[1].Wrapped = parameter & 0x80;
    for (int i = 0; i < count; ++i) {
        KPEventRecord event;
        KP_KVL_KVR_DecodeEventRecord(Models[parameter % 4], sessions, 1, event,
                                     hex.mid(10 + KPEventHexLength * i, KPEventHexLength), parameter & 0x40);
        fuzz::Require(event.Duration >= 0, "an event never lasts less than nothing");
        fuzz::Require(event.EndTime >= event.StartTime || event.EndTime == KP_KVL_KVR_UnknownDate(),
                      "an event never ends before it starts");
    }
}

// An unframed reply as the link reads it: the acknowledgement word stays.
void UnframedReply(const QByteArray& bytes) {
    const QString raw = QString::fromLatin1(bytes);
    const QString text = RawReplyToHex(raw);
    fuzz::Require(!raw.startsWith("ACK") || text.startsWith("ACK"), "an acknowledged reply keeps its ACK");
    HexToText(fuzz::HexOf(bytes));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input input(data, size);
    const int routine = input.Byte() % 6;
    const quint8 parameter = input.Byte();
    const int model = Models[parameter % 4];
    const QByteArray rest = input.Rest();
    DownloadPCTime = QDateTime(QDate(2010, 3, 4), QTime(12, 0), Qt::UTC);
    DownloadSecondsCounter = 100000;
    try {
        if (routine == 0) UnitBlock(model, rest);
        if (routine == 1) SensorBlock(model, rest);
        if (routine == 2) SessionHeader(model, rest);
        if (routine == 3) RecordReply(parameter, rest);
        if (routine == 4) EventReply(parameter, rest);
        if (routine == 5) UnframedReply(rest);
    } catch (const RuntimeError& error) {
        fuzz::Require(routine <= 2, "a reply the download accepts decodes without an error");
        fuzz::Require(error.Number == ErrorNumber::TypeMismatch, "a bad reply raises the error the download handles");
    }
    return 0;
}
