#include "sim/lib/PseudoTerminal.h"

#include <QSocketNotifier>
#include <QStringList>
#include <QTimer>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>
#include <utility>

namespace fenlor::sim {

namespace {

// A hang-up right after the last bytes could beat them to the reader.
constexpr int kHangUpPauseMs = 10;

QStringList ComPortEntriesWithout(int number) {
    QStringList kept;
    for (const QString& entry : qEnvironmentVariable("FENLOR_COMPORTS").split(',', Qt::SkipEmptyParts))
        if (entry.section('=', 0, 0).trimmed().toInt() != number) kept << entry;
    return kept;
}

}  // namespace

PseudoTerminal::PseudoTerminal(QObject* parent) : QObject(parent) { open(); }

PseudoTerminal::~PseudoTerminal() {
    if (registeredPort_ > 0) {
        QStringList entries = qEnvironmentVariable("FENLOR_COMPORTS").split(',', Qt::SkipEmptyParts);
        entries.removeAll(QString("%1=%2").arg(registeredPort_).arg(slavePath_));
        qputenv("FENLOR_COMPORTS", entries.join(',').toUtf8());
    }
    close();
}

void PseudoTerminal::open() {
    char name[256] = {};
    if (openpty(&masterFd_, &slaveFd_, name, nullptr, nullptr) != 0) {
        qWarning("openpty failed: %s", strerror(errno));
        masterFd_ = slaveFd_ = -1;
        return;
    }
    slavePath_ = QString::fromLocal8Bit(name);
    termios raw{};
    tcgetattr(slaveFd_, &raw);
    cfmakeraw(&raw);
    tcsetattr(slaveFd_, TCSANOW, &raw);
    fcntl(masterFd_, F_SETFL, fcntl(masterFd_, F_GETFL) | O_NONBLOCK);
    readNotifier_ = new QSocketNotifier(masterFd_, QSocketNotifier::Read, this);
    connect(readNotifier_, &QSocketNotifier::activated, this, &PseudoTerminal::onReadable);
    writeNotifier_ = new QSocketNotifier(masterFd_, QSocketNotifier::Write, this);
    writeNotifier_->setEnabled(false);
    connect(writeNotifier_, &QSocketNotifier::activated, this, &PseudoTerminal::onLineFree);
}

void PseudoTerminal::close() {
    delete readNotifier_;
    delete writeNotifier_;
    readNotifier_ = writeNotifier_ = nullptr;
    if (masterFd_ >= 0) ::close(masterFd_);
    if (slaveFd_ >= 0) ::close(slaveFd_);
    masterFd_ = slaveFd_ = -1;
    out_.clear();
}

int PseudoTerminal::lineBaud() const {
    termios settings{};
    if (slaveFd_ < 0 || tcgetattr(slaveFd_, &settings) != 0) return 0;
    switch (cfgetospeed(&settings)) {
        case B300: return 300;
        case B1200: return 1200;
        case B2400: return 2400;
        case B4800: return 4800;
        case B9600: return 9600;
        case B19200: return 19200;
        case B38400: return 38400;
        case B57600: return 57600;
        case B115200: return 115200;
        default: return 0;
    }
}

void PseudoTerminal::registerAsComPort(int number) {
    QStringList entries = ComPortEntriesWithout(number);
    entries << QString("%1=%2").arg(number).arg(slavePath_);
    qputenv("FENLOR_COMPORTS", entries.join(',').toUtf8());
    registeredPort_ = number;
}

void PseudoTerminal::onReadable() {
    if (readDelayMs_ <= 0) {
        readWaiting();
        return;
    }
    // The notifier rests until the late read, so the bytes keep waiting.
    readNotifier_->setEnabled(false);
    QTimer::singleShot(readDelayMs_, this, [this] {
        if (!readNotifier_) return;
        readNotifier_->setEnabled(true);
        readWaiting();
    });
}

void PseudoTerminal::readWaiting() {
    char buffer[4096];
    QByteArray bytes;
    for (;;) {
        const ssize_t n = ::read(masterFd_, buffer, sizeof buffer);
        if (n > 0) {
            bytes.append(buffer, n);
            continue;
        }
        // EIO means no slave is open; we hold one, so it only comes from a
        // line already torn down. Stop listening rather than spin on it.
        if (n < 0 && errno != EAGAIN && errno != EINTR) readNotifier_->setEnabled(false);
        if (n < 0 && errno == EINTR) continue;
        break;
    }
    if (!bytes.isEmpty()) emit received(bytes);
}

void PseudoTerminal::onLineFree() {
    // The program may have emptied its input and sent a request since the
    // last bytes went: the instrument hears it before it sends more, or the
    // rest of a reply it gave up on would crowd in ahead of the answer. A
    // busy reader hears only when its time comes.
    if (readDelayMs_ <= 0) readWaiting();
    onWritable();
}

void PseudoTerminal::onWritable() {
    while (!out_.isEmpty()) {
        const ssize_t n = ::write(masterFd_, out_.constData(), size_t(out_.size()));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        out_.remove(0, n);
    }
    writeNotifier_->setEnabled(!out_.isEmpty());
    if (out_.isEmpty() && hangUpWhenWritten_) {
        hangUpWhenWritten_ = false;
        hangUp();
    }
}

void PseudoTerminal::write(const QByteArray& bytes) {
    if (masterFd_ < 0) return;
    out_ += bytes;
    onWritable();
}

void PseudoTerminal::dropUnsent() {
    out_.clear();
    if (writeNotifier_) writeNotifier_->setEnabled(false);
    if (std::exchange(hangUpWhenWritten_, false)) hangUp();
}

void PseudoTerminal::hangUp() {
    if (!out_.isEmpty()) {
        hangUpWhenWritten_ = true;
        return;
    }
    QTimer::singleShot(kHangUpPauseMs, this, &PseudoTerminal::close);
}

}  // namespace fenlor::sim
