#pragma once
#include <QByteArray>
#include <QElapsedTimer>
#include <QString>
#include <QTest>
#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <termios.h>
#include <unistd.h>

namespace fenlor::sim {

// The program's end of the pseudo-terminal, read and written directly so the
// simulator is checked without the serial port object.
class PtyClient {
public:
    explicit PtyClient(const QString& path) : fd_(::open(path.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK)) {}
    ~PtyClient() {
        if (fd_ >= 0) ::close(fd_);
    }
    bool isOpen() const { return fd_ >= 0; }
    void write(const QByteArray& bytes) { ASSERT_EQ(::write(fd_, bytes.constData(), bytes.size()), bytes.size()); }

    // Pumps events and collects what arrives until `count` bytes came, the
    // line hung up, `stop` held or the time ran out.
    QByteArray read(qsizetype count, int timeoutMs = 2000, const std::function<bool()>& stop = {}) {
        QByteArray received;
        QElapsedTimer clock;
        clock.start();
        while (received.size() < count && !hungUp && !(stop && stop()) && clock.elapsed() < timeoutMs) {
            QTest::qWait(1);
            char buffer[4096];
            const ssize_t n = ::read(fd_, buffer, sizeof buffer);
            if (n > 0) {
                received.append(buffer, n);
                ++reads;
            } else if (n == 0 || errno == EIO) {
                hungUp = true;
            }
        }
        return received;
    }
    // Drops what came and was not read, as the program empties its input
    // before it answers or asks.
    void emptyInput() { ::tcflush(fd_, TCIFLUSH); }
    // Whatever arrives within a short quiet spell.
    QByteArray readQuiet(int ms = 60) { return read(1 << 20, ms); }
    // Pumps events until `done` holds or the time ran out; whether it held.
    static bool pumpUntil(const std::function<bool()>& done, int timeoutMs = 2000) {
        QElapsedTimer clock;
        clock.start();
        while (!done() && clock.elapsed() < timeoutMs) QTest::qWait(1);
        return done();
    }

    int reads = 0;
    bool hungUp = false;

private:
    int fd_;
};

}  // namespace fenlor::sim
