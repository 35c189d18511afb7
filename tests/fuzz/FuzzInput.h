#pragma once
// What every fuzz target shares. A target is one LLVMFuzzerTestOneInput that
// hands its input to one input-facing routine and checks what that routine
// promises; libFuzzer calls it under FENLOR_FUZZ, ReplayMain.cpp over the
// seed corpus otherwise. A target keeps no state from one input to the next.
#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <functional>

namespace fenlor::fuzz {

// The input taken from the front: control bytes first, the rest as data.
class Input {
public:
    Input(const uint8_t* data, size_t size) : bytes_(reinterpret_cast<const char*>(data), qsizetype(size)) {}
    // The next byte, 0 once the input is used up.
    quint8 Byte();
    QByteArray Rest() const { return bytes_.mid(taken_); }
    // The next `size` bytes; when the input runs short, it is taken again
    // from its start, so that any input gives whole images.
    QByteArray Take(int size);

private:
    QByteArray bytes_;
    qsizetype taken_ = 0;
};

// Two upper-case hex digits a byte, as the link hands replies to the decoders.
QString HexOf(const QByteArray& bytes);
// An acknowledged reply carrying the bytes: "41434B" ("ACK") and their digits.
QString AcknowledgedReply(const QByteArray& bytes);

// The one application of the run (offscreen, never a window), the English
// texts, and message boxes answered with their first button.
void StartApplication();
// The same with widgets, for targets that fill a window.
void StartWidgetApplication();
// The widget application with every box, input box and question answered,
// and the docked instrument of `model` listed and chosen in the download
// window, as a configuration reaches it.
void StartWithDockedInstrument(int model, const QString& name);

// The bytes as the start of an image of `size` bytes whose rest holds only
// `fill`, as an instrument leaves the slots it has not written: a short real
// file stands for a whole one. One buffer serves every input of the run, so
// that no input pays for allocating an image; it holds until the next call.
const QByteArray& PaddedImage(const QByteArray& bytes, qsizetype size, char fill);

// The input repeated to `offset + size` bytes, from `offset` on: an image of
// a fixed size made of whatever input the fuzzer gave.
QByteArray RepeatedImage(const QByteArray& bytes, int offset, int size);

// The instrument's end of a pseudo-terminal whose other end is COM `number`
// (through FENLOR_COMPORTS), so a port of the program opens it as a real
// line. Lives for the run.
class InstrumentLine {
public:
    explicit InstrumentLine(int number);
    // Puts the bytes on the line, and drops what the program sent.
    void Send(const QByteArray& bytes);

private:
    int fd_ = -1;
};

// Handles events until the condition holds, without sleeping between them;
// false when it still does not hold after a second.
bool PumpUntil(const std::function<bool()>& condition);

// A promise of the routine under test broke: says which and aborts, so the
// fuzzer keeps the input as a crash.
void Require(bool holds, const char* promise);

}  // namespace fenlor::fuzz
