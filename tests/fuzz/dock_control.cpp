// The dock's control channel on any bytes, cut into chunks anywhere, with
// every payload kind pending: elements carry exactly their announced bytes,
// nothing is taken that was not received, and every payload decodes.
#include <QByteArray>
#include <QList>
#include <cstdint>
#include <cstdlib>

#include "TarnExpressDock_Control.h"

using namespace romsmith;

namespace {

// Input bytes below 0x30 stand for the channel's words, so that random input
// speaks the dock's language often; the others go through as they are.
QByteArray Spoken(const QByteArray& input) {
    static const QList<QByteArray> kWords = {"EVT", "ACK", "NAK", "EVT1", "EVT2", "EVT3", "EVT7", "EVT8",
                                             "EVT9", "EVTB", "EVTD", "EVTA", "EVT8\x03", "ACKBYE"};
    QByteArray spoken;
    for (const char byte : input) {
        const quint8 value = quint8(byte);
        spoken += value < 0x30 && value < kWords.size() ? kWords[value] : QByteArray(1, byte);
    }
    return spoken;
}

void Require(bool holds) {
    if (!holds) abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const TDockVariant variant = data[0] & 1 ? TDockVariant::Dorrun : TDockVariant::TarnExpress;
    const int kind = (data[0] >> 1) % 10 - 1;  // -1: no command pending
    const int chunk = 1 + data[1] % 16;
    const QByteArray stream = Spoken(QByteArray(reinterpret_cast<const char*>(data + 2), qsizetype(size - 2)));
    ControlAssembler assembler;
    DockRecords records;
    qsizetype taken = 0;
    for (qsizetype at = 0; at < stream.size(); at += chunk) {
        assembler.Append(stream.mid(at, chunk));
        while (const auto element = assembler.Take(variant, kind)) {
            taken += 3 + element->data.size();
            if (element->kind == ControlElement::Kind::Event) {
                taken += 1;
                Require(element->data.size() == EventDataBytes(variant, element->event, element->data));
            } else if (element->kind == ControlElement::Kind::Ack) {
                const int expected = kind < 0 ? 0 : PayloadBytes(variant, kind);
                Require(expected < 0 || element->data.size() == expected);
                if (kind >= 0 && DecodeAnswerPayload(variant, kind, element->data, records) && kind == KindBatteryCounts)
                    Require(BatteryCount(records) >= 0 && BatteryCount(records) <= 0xFFFF);
            } else {
                Require(element->data.isEmpty());
            }
            Require(taken <= at + chunk);
        }
    }
    Require(taken + assembler.Buffer().size() <= stream.size());
    // Every kind decodes any payload without reading past it.
    for (int k = KindNone; k <= KindLcdLine; ++k) DecodeAnswerPayload(variant, k, stream, records);
    Require(records.configuration.isEmpty() || records.configuration.size() == ConfigurationSize(variant));
    for (int gas = 0; gas < 32; ++gas) GasSupported(variant, records.configuration, gas);
    for (int flag = 0; flag <= int(TestFlag::PassFailO2FailedBump); ++flag)
        TestFlagSet(variant, records.testRecord, TestFlag(flag));
    return 0;
}
