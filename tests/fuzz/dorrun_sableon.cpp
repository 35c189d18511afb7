// The Dorrun and Sableon decoders: the first byte picks the decoder, the rest
// is the reply after "ACK" (or the record's, event's or date's own text). A
// decoder either reads the reply or raises the error the download handles as
// a failed try; a unit or sensor block it reads encodes back to its bytes, so
// a configuration written back changes nothing the user did not edit.
#include "FuzzInput.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_Codec.h"
#include "platform/RuntimeError.h"

using namespace fenlor;

namespace {

void UnitBlock(int model, const QByteArray& bytes) {
    DRSBUnitData unit;
    DR_SB_DecodeUnitData(model, unit, fuzz::AcknowledgedReply(bytes));
    const QString image = DR_SB_EncodeUnitData(model, unit);
    fuzz::Require(fuzz::HexOf(bytes).startsWith(image), "a unit block read encodes back to its bytes");
}

void SensorBlock(const QByteArray& bytes) {
    DRSBSensorData sensor;
    DR_SB_DecodeSensorData(sensor, fuzz::AcknowledgedReply(bytes));
    const QString image = DR_SB_EncodeSensorData(sensor);
    fuzz::Require(fuzz::HexOf(bytes).startsWith(image), "a sensor block read encodes back to its bytes");
}

void SessionHeader(quint8 earlier, const QByteArray& bytes) {
    DRSBSessionHeader header;
    DR_SB_DecodeSessionHeader(header, fuzz::AcknowledgedReply(bytes), true, 2480 + earlier % 24);
    DR_SB_KP_TimestampToText(header.StartTime, true, DRSBPivotYear);
    DR_SB_StampToDate(header.StartTime, true);
}

void RecordAndEvent(const QByteArray& bytes) {
    const QString text = fuzz::HexOf(bytes);
    DRSBDataloggerRecord record;
    DR_SB_DecodeDataloggerRecord(record, text, 1);
    std::vector<DRSBSessionHeader> sessions(2);
    DREventRecord event;
    DR_DecodeEventRecord(sessions, 1, event, text);
    fuzz::Require(event.EndTime >= event.StartTime, "an event never ends before it starts");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input input(data, size);
    const int decoder = input.Byte() % 7;
    const quint8 extra = input.Byte();
    const QByteArray rest = input.Rest();
    try {
        if (decoder == 0) UnitBlock(SableonModel, rest);
        if (decoder == 1) UnitBlock(DorrunModel, rest);
        if (decoder == 2) SensorBlock(rest);
        if (decoder == 3) SessionHeader(extra, rest);
        if (decoder == 4) RecordAndEvent(rest);
        if (decoder == 5) DR_SB_KP_DecodeRealTimeClock(fuzz::AcknowledgedReply(rest));
        if (decoder == 6) DR_SB_KP_TextToDate(QString::fromLatin1(rest));
    } catch (const RuntimeError& error) {
        fuzz::Require(error.Number == ErrorNumber::TypeMismatch || error.Number == ErrorNumber::Overflow,
                      "a bad reply raises one of the errors the download handles");
    }
    return 0;
}
