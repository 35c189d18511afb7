#pragma once
// What every fuzz target shares. A target is one LLVMFuzzerTestOneInput that
// hands its input to one input-facing routine and checks what that routine
// promises; libFuzzer calls it under FENLOR_FUZZ, ReplayMain.cpp over the
// seed corpus otherwise. A target keeps no state from one input to the next.
#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>

namespace fenlor::fuzz {

// The input taken from the front: control bytes first, the rest as data.
class Input {
public:
    Input(const uint8_t* data, size_t size) : bytes_(reinterpret_cast<const char*>(data), qsizetype(size)) {}
    // The next byte, 0 once the input is used up.
    quint8 Byte();
    QByteArray Rest() const { return bytes_.mid(taken_); }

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

// The input repeated to `offset + size` bytes, from `offset` on: an image of
// a fixed size made of whatever input the fuzzer gave.
QByteArray RepeatedImage(const QByteArray& bytes, int offset, int size);

// A folder for the files a reader under test opens: in memory when the
// system offers one, so a run is not slowed by the disk. Lives for the run.
QString ScratchFolder();
// Replaces the file at the path with the bytes.
void WriteScratchFile(const QString& path, const QByteArray& bytes);

// A promise of the routine under test broke: says which and aborts, so the
// fuzzer keeps the input as a crash.
void Require(bool holds, const char* promise);

}  // namespace fenlor::fuzz
