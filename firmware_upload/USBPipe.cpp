/*
 * Runs a dock's USB endpoints from a thread of their own. TUSBDevice reads the descriptor block of
 * the path it is given and makes one TUSBPipe per endpoint. Connect opens them all and leaves the
 * device halted until the owner clears that. TUSBDevThread then calls ThreadPass over and over,
 * serving each pipe under pipesLock_. Input pipes read packets into a locked buffer that GetData
 * empties; output pipes send what WriteData queued. Pipe events are queued to the device object's
 * thread. Disconnect only marks a removal, which the next pass carries out.
 */
#include "USBPipe.h"

#include <QMetaObject>
#include <algorithm>

#include "platform/Boxes.h"

namespace romsmith {

namespace {

constexpr quint8 kInputDirection = 0x80;
// Indexed by TPacketSize. szAuto maps to 0, which a pipe reads as "use the endpoint's own
// maximum". For example sz256 is index 3, so 256.
constexpr std::array<int, 6> kPacketSizes = {0, 64, 128, 256, 512, 1024};

}  // namespace

QString PipePath(const QString& devicePath, int pipeNumber) {
    // The literal holds two backslash characters, so pipe 10 gives the device path, two
    // backslashes and "PIPE0A".
    return devicePath + "\\\\PIPE" + QString("%1").arg(pipeNumber, 2, 16, QChar('0')).toUpper();
}

TUSBPipe::TUSBPipe(const QString& deviceName, const QByteArray& endpointDescriptor, int pipeNumber, int packetSize)
    : DeviceName(deviceName), pipeNumber_(pipeNumber), endpoint_(endpointDescriptor),
      packetSize_(packetSize > 0 ? packetSize : MaxPacketSize()) {}

// Byte 2 of a USB endpoint descriptor is the endpoint address; its top bit marks an IN endpoint.
bool TUSBPipe::IsInput() const { return quint8(endpoint_[2]) & kInputDirection; }

// Bytes 4 and 5 hold the maximum packet size, low byte first: 0x40, 0x00 gives 64. The floor of 1
// keeps ServiceOutput's step above zero.
int TUSBPipe::MaxPacketSize() const { return qMax(1, quint8(endpoint_[4]) | quint8(endpoint_[5]) << 8); }

int TUSBPipe::InputBufferCount() const {
    QMutexLocker lock(&lock_);
    return int(input_.size());
}

int TUSBPipe::OutputBufferCount() const {
    QMutexLocker lock(&lock_);
    return int(output_.size());
}

bool TUSBPipe::Open(UsbBackend& backend) {
    // A pipe that already has its endpoint is left as it is.
    if (io_) return true;
    int error = UsbOk;
    io_ = backend.OpenEndpoint(DeviceName, endpoint_, error);
    open_ = io_ != nullptr;
    if (!io_ && OnOpenError) OnOpenError(pipeNumber_, error, Path());
    return open_;
}

void TUSBPipe::Close() {
    // open_ drops before the endpoint goes, so a WriteData on the window thread refuses from then
    // on.
    open_ = false;
    io_.reset();
}

int TUSBPipe::WriteData(const QByteArray& data, int length) {
    if (!open_) {
        MsgBox(QString("Pipe %1 not open!").arg(pipeNumber_), QMessageBox::Ok, QMessageBox::Warning);
        return -1;
    }
    QMutexLocker lock(&lock_);
    // The thread sends from the head, so bytes leave in the order they were written.
    output_ += data.left(length);
    return length;
}

void TUSBPipe::GetData(QByteArray& data) {
    QMutexLocker lock(&lock_);
    // The whole buffer is handed over and emptied in one locked step, so bytes that arrive later
    // are neither lost nor given twice.
    data = std::exchange(input_, {});
}

void TUSBPipe::Service() {
    if (!io_) return;
    if (IsInput()) ServiceInput();
    else ServiceOutput();
}

void TUSBPipe::ServiceInput() {
    QByteArray gathered;
    int error = UsbOk;
    QByteArray chunk;
    // With 64-byte packets the pass stops after 9 reads: after 8 reads 512 bytes still pass the
    // test, and the 9th brings 576.
    for (int reads = 0; reads < MaxReadsPerPass && gathered.size() <= ReadPassBytes; ++reads) {
        error = io_->Read(MaxPacketSize(), TransferTimeOutMs, chunk);
        gathered += chunk;
        // An empty read is a time-out with no data, and it ends the pass. Its chunk, or a failing
        // read's partial one, has already been kept.
        if (error != UsbOk || chunk.isEmpty()) break;
    }
    int count = 0;
    {
        QMutexLocker lock(&lock_);
        input_ += gathered;
        count = int(input_.size());
    }
    // Bytes read before a failing read are kept; the failure is reported.
    if (error != UsbOk) {
        if (OnError) OnError(pipeNumber_, error);
        return;
    }
    // Data still waiting is announced again on a pass that brings nothing.
    const bool announce = gathered.isEmpty() ? count > 0 : count >= InputTrigger;
    if (announce && OnData) OnData(pipeNumber_, count);
}

void TUSBPipe::ServiceOutput() {
    QByteArray chunk;
    {
        QMutexLocker lock(&lock_);
        // At most 64 bytes are copied out, so the lock is not held during the transfer.
        chunk = output_.left(MaxWritePerPass);
    }
    if (chunk.isEmpty()) return;
    int sent = 0;
    int error = UsbOk;
    // With an 8-byte packet size, 64 queued bytes go out as 8 writes.
    for (qsizetype at = 0; at < chunk.size(); at += MaxPacketSize()) {
        const QByteArray piece = chunk.mid(at, MaxPacketSize());
        int written = 0;
        error = io_->Write(piece, TransferTimeOutMs, written);
        sent += written;
        if (error != UsbOk || written < piece.size()) break;
    }
    // What did not go out stays at the head of the queue for the next pass.
    {
        QMutexLocker lock(&lock_);
        // WriteData only appends, so the head still holds the chunk's bytes.
        output_.remove(0, sent);
    }
    if (error != UsbOk && OnError) OnError(pipeNumber_, error);
}

void TUSBDevThread::run() {
    while (!isInterruptionRequested()) {
        // When a pass had nothing to serve, the thread sleeps for 1 ms instead of spinning.
        if (device_->ThreadPass()) yieldCurrentThread();
        else msleep(1);
    }
}

TUSBDevice::TUSBDevice(QObject* parent, std::shared_ptr<UsbBackend> backend)
    : QObject(parent), backend_(std::move(backend)), thread_(this) {
    thread_.start();
}

TUSBDevice::~TUSBDevice() {
    // The thread stops before the pipes close and free, so no pass can touch a pipe that is going
    // away.
    thread_.requestInterruption();
    thread_.wait();
    QMutexLocker lock(&pipesLock_);
    ClosePipesLocked();
    for (auto& pipe : pipes_) pipe.reset();
}

void TUSBDevice::SetDeviceType(TDeviceType type) {
    deviceType_ = type;
    guid_ = InterfaceGuid(type);
    UpdateDeviceList();
}

bool TUSBDevice::UpdateDeviceList() {
    // The result of the enumeration is not passed on; the list holds whatever it left.
    EnumDeviceInterfaces(*backend_, guid_, deviceList_);
    return true;
}

TPacketSize TUSBDevice::ReceiveBufferSize() const {
    // The search starts at index 1, so 0 never matches. The default of 8 is not in the table and
    // reads back as szAuto. 512 gives index 4, sz512.
    const auto found = std::find(kPacketSizes.begin() + 1, kPacketSizes.end(), packetSize_);
    return found == kPacketSizes.end() ? TPacketSize::szAuto : TPacketSize(found - kPacketSizes.begin());
}

void TUSBDevice::SetReceiveBufferSize(TPacketSize size) { packetSize_ = kPacketSizes[int(size)]; }

void TUSBDevice::SetDeviceName(const QString& path) {
    deviceName_ = path;
    if (!GetUSBDeviceDescriptors(*backend_, path, block_, table_)) {
        MsgBox("Device Info not found!", QMessageBox::Ok, QMessageBox::Warning);
        return;
    }
    // With too many endpoints, no pipes are made and the old pipes stay.
    if (table_.endpoints.size() < MaxPipes) CreatePipes();
    else MsgBox("Error too many pipes!", QMessageBox::Ok, QMessageBox::Warning);
}

void TUSBDevice::CreatePipes() {
    ClosePipes();
    FreePipes();
    // ClosePipes and FreePipes take the lock themselves, so it is taken only after they return.
    QMutexLocker lock(&pipesLock_);
    for (int a = 0; a < table_.endpoints.size() && a < MaxPipes; ++a) {
        // The buffer size set before SetDeviceName is the one the pipes get.
        pipes_[a] = std::make_unique<TUSBPipe>(deviceName_, EndpointDescriptorAt(block_, table_.endpoints[a]), a,
                                               packetSize_);
        RoutePipeEvents(*pipes_[a]);
        pipeCount_ = a + 1;
    }
}

void TUSBDevice::RoutePipeEvents(TUSBPipe& pipe) {
    pipe.OnData = [this](int number, int count) {
        // This runs on the device thread while pipesLock_ is held. The queued call moves PipeData
        // to the object's thread, after the pass.
        QMetaObject::invokeMethod(this, [this, number, count] { PipeData(number, count); }, Qt::QueuedConnection);
    };
    pipe.OnError = [this](int number, int error) {
        QMetaObject::invokeMethod(this, [this, number, error] { PipeError(number, error); }, Qt::QueuedConnection);
    };
    pipe.OnOpenError = [this](int number, int error, const QString& path) {
        // Open runs inside Connect on the calling thread, so this is passed on directly.
        if (OnOpenPipeError) OnOpenPipeError(number, error, path);
    };
}

void TUSBDevice::ClosePipes() {
    QMutexLocker lock(&pipesLock_);
    ClosePipesLocked();
}

// The caller holds pipesLock_.
void TUSBDevice::ClosePipesLocked() {
    connected_ = false;
    for (int a = 0; a < pipeCount_; ++a) pipes_[a]->Close();
}

void TUSBDevice::FreePipes() {
    QMutexLocker lock(&pipesLock_);
    for (auto& pipe : pipes_) pipe.reset();
    pipeCount_ = 0;
}

bool TUSBDevice::Connect() {
    if (connected_) {
        MsgBox("UsBDevice already Connected!", QMessageBox::Ok, QMessageBox::Warning);
        return true;
    }
    if (pipeCount_ == 0) {
        MsgBox("Device has no pipes!", QMessageBox::Ok, QMessageBox::Warning);
        return false;
    }
    QMutexLocker lock(&pipesLock_);
    bool all = true;
    // The call comes before "&& all", so every pipe is tried even after one fails. On any failure,
    // connected_ stays false and the pipes that did open stay open.
    for (int a = 0; a < pipeCount_; ++a) all = pipes_[a]->Open(*backend_) && all;
    if (all) {
        // Nothing is served until the owner calls SetHalted(false).
        halted_ = true;
        connected_ = true;
    }
    return connected_;
}

bool TUSBDevice::Disconnect() {
    if (connected_) {
        halted_ = false;
        // The next pass closes the pipes. The result is true while that close is still pending.
        removePending_ = true;
    }
    return removePending_;
}

bool TUSBDevice::ThreadPass() {
    QMutexLocker lock(&pipesLock_);
    bool served = false;
    if (connected_ && !halted_) {
        for (int a = 0; a < pipeCount_ && !removePending_; ++a) pipes_[a]->Service();
        served = true;
    }
    // A removal is carried out even while halted, and it leaves the device halted.
    if (removePending_) {
        ClosePipesLocked();
        removePending_ = false;
        halted_ = true;
        served = true;
    }
    return served;
}

void TUSBDevice::PipeData(int pipe, int count) {
    if (DebugOnPipeData) DebugOnPipeData(pipe, count);
    if (OnPipeData) OnPipeData(pipe, count);
}

// An error of a device that is still listed passes; a device gone from the
// list is disconnected and reported removed, once.
void TUSBDevice::PipeError(int pipe, int error) {
    if (OnPipeError) OnPipeError(pipe, error);
    // The list is refreshed first, so the check below sees whether the device is present now.
    UpdateDeviceList();
    if (deviceList_.contains(deviceName_) || !connected_ || removePending_) return;
    Disconnect();
    if (OnDeviceRemoved) OnDeviceRemoved();
}

}  // namespace romsmith
