/*
 * Opens a pseudo-terminal pair, makes its far side raw and registers its name in the environment
 * variable as "port=name" until the destructor puts the old value back. Each late action runs on
 * one worker thread that sleeps first, then reads from or closes the near side; read() and the
 * destructor join that thread before touching its results or descriptors.
 */
#include "sim/lib/LateReader.h"

#include <QElapsedTimer>
#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>
#include <utility>

namespace fenlor::sim {

LateReader::LateReader(int port, const char* comPortsVariable) : variable_(comPortsVariable) {
    char name[256] = {};
    if (openpty(&master_, &slave_, name, nullptr, nullptr) != 0) return;
    termios raw{};
    tcgetattr(slave_, &raw);
    cfmakeraw(&raw);
    tcsetattr(slave_, TCSANOW, &raw);
    // The near side is non-blocking, so a read after a poll that timed out returns at once and the
    // five-second limit keeps being checked.
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
    oldComPorts_ = qgetenv(variable_);
    qputenv(variable_, QByteArray::number(port) + "=" + name);
}

LateReader::~LateReader() {
    // Joined first, so the worker never reads or closes a descriptor the destructor has already
    // closed.
    if (thread_.joinable()) thread_.join();
    qputenv(variable_, oldComPorts_);
    hangUp();
    if (slave_ >= 0) ::close(slave_);
}

void LateReader::readLate(int afterMs, qsizetype bytes) {
    thread_ = std::thread([this, afterMs, bytes] {
        std::this_thread::sleep_for(std::chrono::milliseconds(afterMs));
        QElapsedTimer clock;
        clock.start();
        char chunk[4096];
        // The five seconds count from the end of the sleep, not from the call.
        while (read_.size() < bytes && clock.elapsed() < 5000) {
            pollfd line{master_, POLLIN, 0};
            ::poll(&line, 1, 20);
            const ssize_t n = ::read(master_, chunk, sizeof chunk);
            if (n > 0) read_.append(chunk, n);
        }
    });
}

QByteArray LateReader::read() {
    if (thread_.joinable()) thread_.join();
    return read_;
}

void LateReader::hangUpLate(int afterMs) {
    thread_ = std::thread([this, afterMs] {
        std::this_thread::sleep_for(std::chrono::milliseconds(afterMs));
        hangUp();
    });
}

void LateReader::hangUp() {
    if (master_ >= 0) ::close(std::exchange(master_, -1));
}

}  // namespace fenlor::sim
