#pragma once
#include <QByteArray>
#include <QObject>
#include <QString>

#include "sim/lib/PseudoTerminal.h"

class QLocalServer;
class QLocalSocket;

namespace romsmith::sim {

// The line between the simulated instrument and the program: bytes in,
// bytes out, and a hang-up. One kind per carrier.
class Carrier : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual void write(const QByteArray& bytes) = 0;
    // The line goes dead: the program sees its port or session close.
    virtual void hangUp() = 0;

signals:
    void received(const QByteArray& bytes);
};

// A pseudo-terminal pair; the program opens the other end as its COM port.
class PtyCarrier : public Carrier {
    Q_OBJECT
public:
    explicit PtyCarrier(QObject* parent = nullptr);
    ~PtyCarrier() override;
    QString devicePath() const { return terminal_.devicePath(); }
    bool isOpen() const { return terminal_.isOpen(); }
    // Adds or replaces "n=<device>" in ROMSMITH_COMPORTS while it lives.
    void registerAsComPort(int number);
    void write(const QByteArray& bytes) override { terminal_.write(bytes); }
    void hangUp() override { terminal_.hangUp(); }

private:
    fenlor::sim::PseudoTerminal terminal_;
    int registeredPort_ = 0;
};

// A local stream socket in a folder, standing for a device in infrared range
// (the folder ROMSMITH_IRDA_DIR names). One program session at a time.
class SocketCarrier : public Carrier {
    Q_OBJECT
public:
    explicit SocketCarrier(QObject* parent = nullptr);
    bool listen(const QString& folder, const QString& deviceName);
    bool clientConnected() const { return client_ != nullptr; }
    void write(const QByteArray& bytes) override;
    void hangUp() override;

private:
    QLocalServer* server_ = nullptr;
    QLocalSocket* client_ = nullptr;
};

}  // namespace romsmith::sim
