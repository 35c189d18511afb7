#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <optional>

// The dock's control channel as pure functions: commands, the assembly of
// answers and events from the bytes received, and the answer payloads.
namespace romsmith {

enum class TDockVariant { TarnExpress, Dorrun };

// Payload kinds of the answers, by the command that asked.
inline constexpr int KindNone = 0, KindBatteryCounts = 1, KindSecondField = 2, KindDateTime = 3, KindConfiguration = 4,
                     KindTestRecord = 5, KindFlag = 6, KindText = 7, KindLcdLine = 8;
inline constexpr int LcdLineChars = 16;

// "LCDn" + the text in exactly 16 characters, blank-padded or cut.
QByteArray LcdCommand(int line, const QByteArray& text);

// One element of the control channel: an event ("EVT", its character and its
// data), an answer ("ACK" and its payload) or a refusal ("NAK").
struct ControlElement {
    enum class Kind { Event, Ack, Nak } kind = Kind::Nak;
    char event = 0;
    QByteArray data;  // the event's data or the answer's payload
};

// The bytes of the event data that follow the event character (the debug
// message's count byte included), or -1 while the count byte is not in.
int EventDataBytes(TDockVariant variant, char event, const QByteArray& afterCharacter);
// The payload bytes an answer of this kind carries (-1: up to the next event
// or the end of what was received).
int PayloadBytes(TDockVariant variant, int kind);

// Gathers the control channel across chunks and hands out whole elements in
// the order they came: an event's data is taken with it (so an "ACK" inside
// a debug message is text, not an answer), an answer waits for its whole
// payload, and nothing is read past the bytes received. Bytes that start no
// element are skipped.
class ControlAssembler {
public:
    void Append(const QByteArray& chunk) { buffer_ += chunk; }
    // `answerKind`: the payload kind of the command pending, -1 when none is
    // (a stray "ACK" then carries no payload).
    std::optional<ControlElement> Take(TDockVariant variant, int answerKind);
    void Clear() { buffer_.clear(); }
    const QByteArray& Buffer() const { return buffer_; }

private:
    void SkipNoise();
    QByteArray buffer_;
};

// What the answers filled.
struct DockRecords {
    QByteArray batteryCounts = QByteArray(8, '\0');  // byte-reversed
    QByteArray secondField = QByteArray(8, '\0');    // byte-reversed
    QByteArray configuration;                        // reversed, its runs back in order
    QByteArray testRecord;                           // reversed
    QDateTime dateTime;
    bool flag = false;
    QByteArray text;
    QByteArray lcdLine;
};

int ConfigurationSize(TDockVariant variant);
int TestRecordSize(TDockVariant variant);
// The battery count: the answer's payload bytes 3-4 (from 1), big-endian.
int BatteryCount(const DockRecords& records);
// Stores an answer's payload; false when a date-time payload names no date.
bool DecodeAnswerPayload(TDockVariant variant, int kind, const QByteArray& payload, DockRecords& records);
// The configuration record as stored: reversed whole, then its text and
// number runs reversed back.
QByteArray StoredConfiguration(TDockVariant variant, const QByteArray& payload);
void ReverseBytes(QByteArray& buffer, int offset, int length);

// Bits of the stored records. Gas support: bit n of the gas word; options:
// index n is bit 31 - n of the option word.
enum TarnGas {
    O2_Supported, CO_Supported, H2S_Supported, SO2_Supported, CO_Minus_Supported, CL2_Supported, CLO2_Supported,
    NH3_Supported, NO2_Supported, PH3_Supported, HCN_Supported, CO_Plus_Supported, SO2_High_Supported, LEL_Supported
};
enum TarnOption { EthernetInstalled = 2 };
bool GasSupported(TDockVariant variant, const QByteArray& configuration, int gas);
void SetGasSupported(TDockVariant variant, QByteArray& configuration, int gas, bool on);
bool OptionSet(TDockVariant variant, const QByteArray& configuration, int index);
void SetOption(TDockVariant variant, QByteArray& configuration, int index, bool on);

// Test record flags: where each lies in the stored record (byte, bit).
enum class TestFlag {
    PassFailGlobal, PassFailAudio, PassFailVibrator, PassFailVisual, PassFailBump, PassFailZero,
    PassFailSpannedAndFailed, PassFailSpannedAndPassed, VibratorInstalled,
    O2Installed, LelInstalled, Tox1Installed, Tox2Installed, LelSpanFailed, Tox1SpanFailed, Tox2SpanFailed,
    PumpInstalled, PassFailO2FailedBump
};
bool TestFlagSet(TDockVariant variant, const QByteArray& testRecord, TestFlag flag);

}  // namespace romsmith
