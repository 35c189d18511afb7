/*
 * Input reading and harness setup for the fuzz targets. Input hands out bytes in order and pads
 * once they run out, and the image helpers fit bytes to a fixed size. The Start functions bring up
 * an offscreen Qt application whose message boxes all answer OK. InstrumentLine stands in for an
 * instrument on a pseudo-terminal that the program's port opens through FENLOR_COMPORTS. Every
 * check ends in Require, where a broken promise prints and aborts.
 */
#include "FuzzInput.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QListWidget>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <pty.h>
#include <unistd.h>

#include "core/Global.h"
#include "core/UITexts.h"
#include "link/frmDownload.h"
#include "platform/Forms.h"
#include "platform/Dialogs.h"

namespace fenlor::fuzz {

// Once the input is used up, each Byte is 0, so a short input still yields values.
quint8 Input::Byte() { return taken_ < bytes_.size() ? quint8(bytes_[taken_++]) : 0; }

QByteArray Input::Take(int size) {
    // Takes size bytes from the current position and repeats the input from its start when it runs
    // short. Input AB with offset 1 and size 3 gives BAB.
    const QByteArray taken = RepeatedImage(bytes_, int(taken_), size);
    // The position stops at the input's end rather than passing it.
    taken_ = qMin(bytes_.size(), taken_ + size);
    return taken;
}

QString HexOf(const QByteArray& bytes) { return QString::fromLatin1(bytes.toHex().toUpper()); }

// The reply as the decoders take it: a fixed prefix, then the bytes in uppercase hex.
QString AcknowledgedReply(const QByteArray& bytes) { return QStringLiteral("41434B") + HexOf(bytes); }

void StartApplication() {
    static int argc = 1;
    static char name[] = "fenlor-fuzz";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Only the first call creates the application; later calls reuse it.
    if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
    LoadUITexts();
    SetMsgBoxResponder([](const MsgBoxCall&) { return Mb::OK; });
}

void StartWidgetApplication() {
    static int argc = 1;
    static char name[] = "fenlor-fuzz";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Only a QApplication supports the forms. If StartApplication already made a plain
    // QCoreApplication, none is made here.
    if (!QCoreApplication::instance()) new QApplication(argc, argv);
    LoadUITexts();
    SetMsgBoxResponder([](const MsgBoxCall&) { return Mb::OK; });
}

void StartWithDockedInstrument(int model, const QString& name) {
    StartWidgetApplication();
    // Input boxes give no value and modal dialogs return 0, so a download never waits on a user.
    SetInputBoxResponder([](const InputBoxCall&) { return std::optional<QString>(); });
    SetModalResponder([](QDialog&) { return 0; });
    frmDownload& window = LoadedForm<frmDownload>();
    // One instrument of the model is listed and selected in the download window.
    FoundInstrumentCount = 1;
    FoundInstruments[1] = {model, 3, "38400,N,8,1"};
    window.lst_Instruments->addItem(name);
    window.lst_Instruments->setCurrentRow(0);
}

// Returns a reference to one static buffer, so each call overwrites the last result. Bytes past
// size are cut, and a short input is filled with fill.
const QByteArray& PaddedImage(const QByteArray& bytes, qsizetype size, char fill) {
    static QByteArray image;
    image.resize(size);
    std::memset(image.data(), fill, size_t(size));
    std::memcpy(image.data(), bytes.constData(), size_t(qMin(bytes.size(), size)));
    return image;
}

QByteArray RepeatedImage(const QByteArray& bytes, int offset, int size) {
    // An empty input gives size zero bytes, since repeating it would never grow the image.
    if (bytes.isEmpty()) return QByteArray(size, '\0');
    QByteArray image;
    while (image.size() < offset + size) image += bytes;
    return image.mid(offset, size);
}

InstrumentLine::InstrumentLine(int number) {
    int slave = -1;
    char device[256] = {};
    Require(openpty(&fd_, &slave, device, nullptr, nullptr) == 0, "a pseudo-terminal can be opened");
    // The slave stays open here too, so the line never hangs up between opens.
    fcntl(fd_, F_SETFL, fcntl(fd_, F_GETFL) | O_NONBLOCK);
    // The program opens port number `number` at the pseudo-terminal's device path named in this
    // variable.
    qputenv("FENLOR_COMPORTS", QByteArray::number(number) + "=" + device);
}

void InstrumentLine::Send(const QByteArray& bytes) {
    char sent[4096];
    // Discards whatever the program wrote earlier before sending.
    while (read(fd_, sent, sizeof sent) > 0) {
    }
    for (qsizetype at = 0; at < bytes.size();) {
        const ssize_t written = write(fd_, bytes.constData() + at, size_t(bytes.size() - at));
        if (written > 0) at += written;
        else QCoreApplication::processEvents();  // the line is full until the port reads
    }
}

// Processes events until the condition holds; returns false once more than a second has passed.
bool PumpUntil(const std::function<bool()>& condition) {
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > 1000) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    return true;
}

// A broken promise prints its text to stderr and aborts the whole run.
void Require(bool holds, const char* promise) {
    if (holds) return;
    std::fprintf(stderr, "Broken promise: %s\n", promise);
    std::abort();
}

}  // namespace fenlor::fuzz
