#pragma once
// A named pipe that tells whether the program opened it to read. Opening a
// pipe to read waits for a writer, so the watch opens it to write as soon as
// a reader is there: a test that meets such a wait fails instead of hanging.
// Header only: Romsmith's tests use it too.
#include <QFile>
#include <QString>
#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace fenlor::test {

class WatchedPipe {
public:
    explicit WatchedPipe(const QString& path) : path_(QFile::encodeName(path)) {
        made_ = ::mkfifo(path_.constData(), 0600) == 0;
        watch_ = std::thread([this] {
            while (!stop_) {
                // Succeeds only while someone holds the pipe open to read.
                const int fd = ::open(path_.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                if (fd >= 0) {
                    opened_ = true;
                    ::close(fd);  // the reader reads an end and goes on
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        });
    }
    ~WatchedPipe() {
        stop_ = true;
        watch_.join();
    }
    WatchedPipe(const WatchedPipe&) = delete;
    WatchedPipe& operator=(const WatchedPipe&) = delete;

    bool made() const { return made_; }
    bool openedToRead() const { return opened_; }

private:
    QByteArray path_;
    bool made_ = false;
    std::atomic<bool> stop_{false};
    std::atomic<bool> opened_{false};
    std::thread watch_;
};

}  // namespace fenlor::test
