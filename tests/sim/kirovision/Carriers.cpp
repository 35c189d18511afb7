#include "sim/kirovision/Carriers.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QSocketNotifier>
#include <QStringList>
#include <cerrno>
#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace romsmith::sim {

namespace {

QStringList ComPortEntriesWithout(int number) {
    QStringList kept;
    for (const QString& entry : qEnvironmentVariable("ROMSMITH_COMPORTS").split(',', Qt::SkipEmptyParts))
        if (entry.section('=', 0, 0).trimmed().toInt() != number) kept << entry;
    return kept;
}

}  // namespace

PtyCarrier::PtyCarrier(QObject* parent) : Carrier(parent) {
    char name[256] = {};
    if (openpty(&masterFd_, &slaveFd_, name, nullptr, nullptr) != 0) {
        qWarning("openpty failed");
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
    connect(readNotifier_, &QSocketNotifier::activated, this, &PtyCarrier::readAvailable);
    writeNotifier_ = new QSocketNotifier(masterFd_, QSocketNotifier::Write, this);
    writeNotifier_->setEnabled(false);
    connect(writeNotifier_, &QSocketNotifier::activated, this, &PtyCarrier::flush);
}

PtyCarrier::~PtyCarrier() {
    if (registeredPort_ > 0) qputenv("ROMSMITH_COMPORTS", ComPortEntriesWithout(registeredPort_).join(',').toUtf8());
    close();
}

void PtyCarrier::registerAsComPort(int number) {
    QStringList entries = ComPortEntriesWithout(number);
    entries << QString("%1=%2").arg(number).arg(slavePath_);
    qputenv("ROMSMITH_COMPORTS", entries.join(',').toUtf8());
    registeredPort_ = number;
}

void PtyCarrier::readAvailable() {
    char buffer[4096];
    QByteArray bytes;
    for (;;) {
        const ssize_t n = ::read(masterFd_, buffer, sizeof buffer);
        if (n > 0) {
            bytes.append(buffer, n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        // Anything but "nothing more now" means the line is torn down.
        if (n < 0 && errno != EAGAIN) readNotifier_->setEnabled(false);
        break;
    }
    if (!bytes.isEmpty()) emit received(bytes);
}

void PtyCarrier::write(const QByteArray& bytes) {
    if (masterFd_ < 0) return;
    pending_ += bytes;
    flush();
}

void PtyCarrier::flush() {
    while (!pending_.isEmpty()) {
        const ssize_t n = ::write(masterFd_, pending_.constData(), size_t(pending_.size()));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        pending_.remove(0, n);
    }
    writeNotifier_->setEnabled(!pending_.isEmpty());
}

void PtyCarrier::hangUp() { close(); }

void PtyCarrier::close() {
    delete readNotifier_;
    delete writeNotifier_;
    readNotifier_ = writeNotifier_ = nullptr;
    if (masterFd_ >= 0) ::close(masterFd_);
    if (slaveFd_ >= 0) ::close(slaveFd_);
    masterFd_ = slaveFd_ = -1;
    pending_.clear();
}

SocketCarrier::SocketCarrier(QObject* parent) : Carrier(parent) {}

bool SocketCarrier::listen(const QString& folder, const QString& deviceName) {
    const QString path = QDir(folder).filePath(deviceName);
    QLocalServer::removeServer(path);
    delete server_;
    server_ = new QLocalServer(this);
    connect(server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = server_->nextPendingConnection()) {
            if (client_) client_->abort();
            client_ = socket;
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] { emit received(socket->readAll()); });
            connect(socket, &QLocalSocket::disconnected, this, [this, socket] {
                if (client_ == socket) client_ = nullptr;
                socket->deleteLater();
            });
        }
    });
    return server_->listen(path);
}

void SocketCarrier::write(const QByteArray& bytes) {
    if (!client_) return;
    client_->write(bytes);
    client_->flush();
}

void SocketCarrier::hangUp() {
    if (client_) client_->disconnectFromServer();
}

}  // namespace romsmith::sim
