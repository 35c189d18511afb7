/*
 * Carries a simulated instrument's bytes to the program, either over a pseudo-terminal or over a
 * local socket, and both kinds re-emit incoming bytes through Carrier::received. The
 * pseudo-terminal carrier can publish its device in ROMSMITH_COMPORTS as a "number=path" entry,
 * and it takes that entry out again when destroyed. The socket carrier serves one client at a
 * time, so a newer connection replaces the older one. Writes go only to the client connected at
 * that moment.
 */
#include "sim/kirovision/Carriers.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStringList>

namespace romsmith::sim {

namespace {

// Keeps the entries whose number before '=' differs: from "3=a,5=b" without 3 it keeps "5=b". An
// entry whose number cannot be read as one counts as 0.
QStringList ComPortEntriesWithout(int number) {
    QStringList kept;
    for (const QString& entry : qEnvironmentVariable("ROMSMITH_COMPORTS").split(',', Qt::SkipEmptyParts))
        if (entry.section('=', 0, 0).trimmed().toInt() != number) kept << entry;
    return kept;
}

}  // namespace

PtyCarrier::PtyCarrier(QObject* parent) : Carrier(parent) {
    connect(&terminal_, &fenlor::sim::PseudoTerminal::received, this, &Carrier::received);
}

PtyCarrier::~PtyCarrier() {
    // Only a carrier that registered a port removes its entry; other carriers' entries stay.
    if (registeredPort_ > 0) qputenv("ROMSMITH_COMPORTS", ComPortEntriesWithout(registeredPort_).join(',').toUtf8());
}

void PtyCarrier::registerAsComPort(int number) {
    // Any earlier entry for the same number is dropped first, so each port number appears only
    // once.
    QStringList entries = ComPortEntriesWithout(number);
    entries << QString("%1=%2").arg(number).arg(devicePath());
    qputenv("ROMSMITH_COMPORTS", entries.join(',').toUtf8());
    registeredPort_ = number;
}

SocketCarrier::SocketCarrier(QObject* parent) : Carrier(parent) {}

bool SocketCarrier::listen(const QString& folder, const QString& deviceName) {
    const QString path = QDir(folder).filePath(deviceName);
    // Clears anything left at the path so listen can bind it again; a second call also replaces
    // the earlier server.
    QLocalServer::removeServer(path);
    delete server_;
    server_ = new QLocalServer(this);
    connect(server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = server_->nextPendingConnection()) {
            // A newer connection aborts the current client, so writes and hang-ups always reach
            // the latest one.
            if (client_) client_->abort();
            client_ = socket;
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] { emit received(socket->readAll()); });
            connect(socket, &QLocalSocket::disconnected, this, [this, socket] {
                // Clears the pointer only if this socket is still the current one, because an
                // aborted older socket can disconnect after a newer one has taken its place.
                if (client_ == socket) client_ = nullptr;
                socket->deleteLater();
            });
        }
    });
    return server_->listen(path);
}

void SocketCarrier::write(const QByteArray& bytes) {
    // Bytes written while no client is connected are dropped.
    if (!client_) return;
    client_->write(bytes);
    client_->flush();
}

void SocketCarrier::hangUp() {
    if (client_) client_->disconnectFromServer();
}

}  // namespace romsmith::sim
