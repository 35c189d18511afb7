#pragma once
#include <QByteArray>
#include <QtGlobal>
#include <thread>

namespace fenlor::sim {

// A pseudo-terminal whose far side the test reads itself, late and on a
// thread of its own, while a port's call that waits for its output is still
// running on the test's thread: what the port wrote waits in the line until
// then. The line holds some 18 KB; more than that stays in the port's own
// buffer. The device is registered as COM `port` in the environment
// variable `comPortsVariable` while the reader lives.
class LateReader {
public:
    LateReader(int port, const char* comPortsVariable);
    ~LateReader();
    LateReader(const LateReader&) = delete;
    LateReader& operator=(const LateReader&) = delete;

    // Starts reading `afterMs` from now, until `bytes` have come or five
    // seconds have passed.
    void readLate(int afterMs, qsizetype bytes);
    // What the reader got, once it is done.
    QByteArray read();
    // Closes the far side from the thread `afterMs` from now, as a cable pulled.
    void hangUpLate(int afterMs);

private:
    void hangUp();

    const char* variable_;
    QByteArray oldComPorts_;
    int master_ = -1;
    int slave_ = -1;  // held, so the far side keeps what it has not read after the port closes
    std::thread thread_;
    QByteArray read_;
};

}  // namespace fenlor::sim
