#pragma once
#include <QByteArray>
#include <QObject>
#include <QString>

class QSocketNotifier;

namespace fenlor::sim {

// The instrument's end of a pseudo-terminal pair: the program opens the other
// end (devicePath) as a COM port. Bytes are served on the calling thread's
// event loop, so the program under test must pump events while it waits.
class PseudoTerminal : public QObject {
    Q_OBJECT
public:
    explicit PseudoTerminal(QObject* parent = nullptr);
    ~PseudoTerminal() override;

    // The device the program opens; empty when no pair could be opened.
    QString devicePath() const { return slavePath_; }
    bool isOpen() const { return masterFd_ >= 0; }
    // The rate the program last set on its end of the line (0 when not
    // known), as a UART would be set to it.
    int lineBaud() const;

    // Adds or replaces "n=<device>" in FENLOR_COMPORTS, keeping other
    // entries; the entry is removed again when the terminal goes away.
    void registerAsComPort(int number);

    // Reads what the program wrote only this long after it came (0: at
    // once), as a busy reader would: meanwhile its bytes wait in the line.
    void setReadDelayMs(int milliseconds) { readDelayMs_ = milliseconds; }

    // Queues bytes for the program; they go out as fast as it reads them.
    // Whenever the line has room for more, what the program sent meanwhile
    // is heard first, as a full-duplex line lets the instrument hear the
    // program while it sends.
    void write(const QByteArray& bytes);
    // Forgets the queued bytes the program has not taken yet: an instrument
    // that stops sending. What the program took is its own.
    void dropUnsent();
    // Hangs up once everything written has gone out, and a few milliseconds
    // later, so the last bytes are not beaten to the reader by the hang-up.
    void hangUp();

signals:
    void received(const QByteArray& bytes);

private:
    void open();
    void close();
    void onReadable();
    void readWaiting();
    void onLineFree();
    void onWritable();

    int masterFd_ = -1;
    int slaveFd_ = -1;  // held open so the master never sees a hang-up between program sessions
    QString slavePath_;
    QSocketNotifier* readNotifier_ = nullptr;
    QSocketNotifier* writeNotifier_ = nullptr;
    QByteArray out_;
    bool hangUpWhenWritten_ = false;
    int registeredPort_ = 0;
    int readDelayMs_ = 0;
};

}  // namespace fenlor::sim
