/*
 * Simulates a dock's two channels over TCP or a fake USB device. Control bytes are buffered, cut
 * into commands by their known lengths and answered from the script or a default reply. Data bytes
 * reach the instrument line only while relaying, which an acknowledged SLV turns on and an
 * acknowledged DSC turns off. All outgoing bytes pass through send, which writes at once or, with
 * small chunks, queues them for a 1 ms timer; sendNow then prefers USB over TCP.
 */
#include "sim/kirovision/TarnDock.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include "sim/kirovision/FakeUsb.h"

namespace romsmith::sim {

namespace {

// Every dock gets an address of its own, so docks of programs and tests
// running side by side never meet at the dock's fixed ports.
QString FreshLoopbackAddress() {
    // next cycles 1..250 for each new dock and the pid fills the middle octets: pid 1000 on a
    // first call gives 127.4.232.1.
    static int next = 0;
    const qint64 pid = QCoreApplication::applicationPid();
    next = next % 250 + 1;
    return QString("127.%1.%2.%3").arg(1 + (pid >> 8) % 250).arg(pid & 0xFF).arg(next);
}

// LCD carries its three letters, a line digit and a full line of text; RLC carries its letters and
// line digit; every other command is three letters.
int CommandBytes(const QByteArray& input) {
    if (input.startsWith("LCD")) return 4 + LcdLineChars;
    if (input.startsWith("RLC")) return 4;
    return 3;
}

}  // namespace

DockedLine::DockedLine(TarnDock* dock) : Carrier(dock), dock_(dock) {}
void DockedLine::write(const QByteArray& bytes) { dock_->sendData(bytes); }
void DockedLine::hangUp() { dock_->drop(); }

TarnDock::TarnDock(TDockVariant variant, QObject* parent) : QObject(parent), variant_(variant), line_(this) {
    chunker_.setInterval(1);
    connect(&chunker_, &QTimer::timeout, this, &TarnDock::sendChunks);
}

TarnDock::~TarnDock() = default;

QString TarnDock::listenTcp(bool refuse) {
    const QString address = FreshLoopbackAddress();
    if (refuse) return address;
    // The data port is always the control port plus one: 5003 for Dorrun, 5001 otherwise.
    const quint16 port = variant_ == TDockVariant::Dorrun ? 5002 : 5000;
    controlServer_ = new QTcpServer(this);
    dataServer_ = new QTcpServer(this);
    // An empty string tells the caller that listening failed.
    if (!controlServer_->listen(QHostAddress(address), port) || !dataServer_->listen(QHostAddress(address), port + 1))
        return {};
    acceptOn(controlServer_, control_, true);
    acceptOn(dataServer_, data_, false);
    return address;
}

void TarnDock::acceptOn(QTcpServer* server, QTcpSocket*& socket, bool control) {
    // A newer connection aborts the one it replaces, so each channel has at most one socket.
    connect(server, &QTcpServer::newConnection, this, [this, server, &socket, control] {
        while (QTcpSocket* next = server->nextPendingConnection()) {
            if (socket) socket->abort();
            socket = next;
            socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
            connect(next, &QTcpSocket::readyRead, this, [this, next, control] {
                if (control) hearControl(next->readAll());
                else hearData(next->readAll());
            });
            // The slot is cleared only if it still holds this socket, so an old socket aborted by
            // a newer one leaves the newer one in place.
            connect(next, &QTcpSocket::disconnected, this, [&socket, next] {
                if (socket == next) socket = nullptr;
                next->deleteLater();
            });
        }
    });
}

void TarnDock::attachUsb(std::shared_ptr<FakeUsbDevice> device) {
    usb_ = std::move(device);
    connect(usb_.get(), &FakeUsbDevice::received, this, [this](quint8 endpoint, const QByteArray& bytes) {
        // The USB endpoints feed the same parsers as the TCP channels; bytes on any other endpoint
        // are ignored.
        if (endpoint == DockControlOut) hearControl(bytes);
        else if (endpoint == DockDataOut) hearData(bytes);
    });
}

void TarnDock::answer(const QByteArray& command, Answer answer, const QByteArray& payload) {
    // A later answer for the same key replaces the earlier one.
    script_.insert(command, {answer, payload});
}

void TarnDock::sendEvent(char event, const QByteArray& data) { sendControl("EVT" + QByteArray(1, event) + data); }

void TarnDock::drop() {
    relaying_ = false;
    chunker_.stop();
    pendingControl_.clear();
    pendingData_.clear();
    if (usb_) usb_->Unlist(true);
    for (QTcpSocket* socket : {control_, data_})
        if (socket) socket->abort();
    // Later: the connections belong to the servers, and the one whose data
    // made the dock drop is still delivering it.
    for (QTcpServer* server : {controlServer_, dataServer_})
        if (server) {
            server->close();
            server->deleteLater();
        }
    // Nulled so a later drop skips servers already queued for deletion.
    controlServer_ = dataServer_ = nullptr;
}

void TarnDock::hearControl(const QByteArray& bytes) {
    // Bytes accumulate until a whole command has arrived, and the loop handles every complete
    // command in one read.
    controlIn_ += bytes;
    while (takeCommand()) {
    }
}

bool TarnDock::takeCommand() {
    // With fewer than three bytes the command letters, and so the length, are still unknown.
    if (controlIn_.size() < 3) return false;
    const int size = CommandBytes(controlIn_);
    if (controlIn_.size() < size) return false;
    const QByteArray command = controlIn_.left(size);
    controlIn_.remove(0, size);
    handle(command);
    return true;
}

void TarnDock::handle(const QByteArray& command) {
    commands_ << command;
    // The stored line is what a later RLC for the same line digit answers with.
    if (command.startsWith("LCD")) lcd_[command[3] - '0'] = command.mid(4);
    // LCD and RLC are scripted per line by letters plus digit; other commands by their full text.
    const QByteArray key = command.startsWith("LCD") || command.startsWith("RLC") ? command.left(4) : command;
    const auto scripted = script_.value(key, {Answer::Ack, usualPayload(command)});
    if (scripted.first == Answer::Silent) return;
    QByteArray reply = scripted.first == Answer::Nak ? QByteArray("NAK") : "ACK" + scripted.second;
    // The debug message goes first as EVT8, a length byte and the text, ahead of the ACK or NAK.
    if (!debugBefore_.isEmpty()) reply = "EVT8" + QByteArray(1, char(debugBefore_.size())) + debugBefore_ + reply;
    QByteArray event;
    // Only an acknowledged SLV or DSC changes relaying; a NAK leaves it as it was.
    if (command == "SLV" && scripted.first == Answer::Ack) {
        event = "EVT1";
        relaying_ = true;
    } else if (command == "DSC" && scripted.first == Answer::Ack) {
        event = "EVT2";
        relaying_ = false;
    }
    // Glued: the event and the reply go out in one send, event first; with no event only the reply
    // is sent.
    if (glue_) {
        sendControl(event + reply);
        return;
    }
    sendControl(reply);
    if (!event.isEmpty()) sendControl(event);
}

QByteArray TarnDock::usualPayload(const QByteArray& command) const {
    if (command == "ADC") return QByteArray::fromHex("0000030000000000");
    // A line never written reads back as spaces.
    if (command.startsWith("RLC")) return lcd_.value(command[3] - '0', QByteArray(LcdLineChars, ' '));
    return {};
}

void TarnDock::hearData(const QByteArray& bytes) {
    // userData keeps every data byte, even while not relaying.
    userData_ += bytes;
    if (relaying_) emit line_.received(bytes);
}

void TarnDock::sendData(const QByteArray& bytes) {
    // The instrument's bytes are dropped while the dock is not relaying.
    if (relaying_) send(false, bytes);
}

void TarnDock::sendControl(const QByteArray& bytes) { send(true, bytes); }

// With small chunks, one or two bytes of each channel go out a millisecond.
void TarnDock::send(bool control, const QByteArray& bytes) {
    if (!smallChunks_) {
        sendNow(control, bytes);
        return;
    }
    (control ? pendingControl_ : pendingData_) += bytes;
    if (!chunker_.isActive()) chunker_.start();
}

void TarnDock::sendChunks() {
    // chunkSize_ starts at 1, so ticks send 2, 1, 2, ... bytes from each queue.
    chunkSize_ = 3 - chunkSize_;
    for (const bool control : {true, false}) {
        QByteArray& pending = control ? pendingControl_ : pendingData_;
        if (!pending.isEmpty()) sendNow(control, pending.left(chunkSize_));
        pending.remove(0, chunkSize_);
    }
    // The timer runs only while something is queued; send restarts it.
    if (pendingControl_.isEmpty() && pendingData_.isEmpty()) chunker_.stop();
}

void TarnDock::sendNow(bool control, const QByteArray& bytes) {
    // A fake USB device, when attached, takes all output and the TCP sockets are unused.
    if (usb_) {
        usb_->Send(control ? DockControlIn : DockDataIn, bytes);
        return;
    }
    QTcpSocket* socket = control ? control_ : data_;
    // With no connection on the channel the bytes are lost.
    if (!socket) return;
    socket->write(bytes);
    socket->flush();
}

}  // namespace romsmith::sim
