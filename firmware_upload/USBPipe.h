#pragma once
#include <QByteArray>
#include <QMutex>
#include <QObject>
#include <QStringList>
#include <QThread>
#include <array>
#include <atomic>
#include <functional>
#include <memory>

#include "USB.h"

namespace romsmith {

enum class TPacketSize { szAuto, sz64, sz128, sz256, sz512, sz1024 };

// The path of a pipe: the device path, two backslashes, "PIPE" and the pipe
// number as two upper-case hexadecimal digits.
QString PipePath(const QString& devicePath, int pipeNumber);

// One endpoint of a dock's USB device. An input pipe gathers what the
// device sends; an output pipe queues what the program writes. The device's
// thread serves both; WriteData and GetData come from the window thread, so
// the buffers are locked.
class TUSBPipe {
public:
    // Transfers wait at most this long; a read that ends empty means "no data".
    static constexpr int TransferTimeOutMs = 100;
    static constexpr int MaxReadsPerPass = 11;
    static constexpr int ReadPassBytes = 512;
    static constexpr int MaxWritePerPass = 64;

    TUSBPipe(const QString& deviceName, const QByteArray& endpointDescriptor, int pipeNumber, int packetSize);

    QString DeviceName;
    int PipeNumber() const { return pipeNumber_; }
    bool IsInput() const;
    int MaxPacketSize() const;
    int PacketSize() const { return packetSize_; }
    bool IsOpen() const { return open_; }
    QString Path() const { return PipePath(DeviceName, pipeNumber_); }

    std::atomic<int> InputTrigger{0};
    int InputBufferCount() const;
    int OutputBufferCount() const;

    // Pipe events, fired on the thread that serves the pipe.
    std::function<void(int pipe, int count)> OnData;
    std::function<void(int pipe, int error)> OnError;
    std::function<void(int pipe, int error, const QString& path)> OnOpenError;

    bool Open(UsbBackend& backend);
    void Close();
    // Queues bytes behind those still queued; -1 (and a message) on a
    // closed pipe. Nothing queued is ever dropped.
    int WriteData(const QByteArray& data, int length);
    void GetData(QByteArray& data);
    // One pass of the device's thread over this pipe.
    void Service();

private:
    void ServiceInput();
    void ServiceOutput();

    int pipeNumber_;
    QByteArray endpoint_;
    int packetSize_;
    std::unique_ptr<UsbEndpointIo> io_;  // made and dropped under the device's pipe lock
    std::atomic<bool> open_{false};      // what the window thread may look at
    mutable QMutex lock_;
    QByteArray input_;
    QByteArray output_;
};

class TUSBDevice;

// Serves the device's pipes until it is told to stop; each pass ends within
// the pipes' transfer time-outs, so stopping never waits long.
class TUSBDevThread : public QThread {
    Q_OBJECT
public:
    explicit TUSBDevThread(TUSBDevice* device) : device_(device) {}

protected:
    void run() override;

private:
    TUSBDevice* device_;
};

// A dock's USB device: found by the interface of its type, opened pipe by
// pipe, served by its own thread. Its events reach the window thread queued;
// the thread never waits on the window.
class TUSBDevice : public QObject {
    Q_OBJECT
public:
    static constexpr int MaxPipes = 8;

    explicit TUSBDevice(QObject* parent = nullptr, std::shared_ptr<UsbBackend> backend = MakeUsbBackend());
    ~TUSBDevice() override;

    QString DeviceName() const { return deviceName_; }
    // Reads the descriptors and creates one pipe per endpoint.
    void SetDeviceName(const QString& path);
    TDeviceType DeviceType() const { return deviceType_; }
    void SetDeviceType(TDeviceType type);
    TPacketSize ReceiveBufferSize() const;
    void SetReceiveBufferSize(TPacketSize size);
    const QStringList& DeviceList() const { return deviceList_; }
    bool IsConnected() const { return connected_; }
    // Set at connect; the owner clears it when the pipes may be served.
    bool Halted() const { return halted_; }
    void SetHalted(bool halted) { halted_ = halted; }

    int PipeCount() const { return pipeCount_; }
    TUSBPipe* Pipe(int number) const { return number >= 0 && number < pipeCount_ ? pipes_[number].get() : nullptr; }

    bool Connect();
    bool Disconnect();
    bool UpdateDeviceList();
    void CreatePipes();
    void ClosePipes();
    void FreePipes();

    // On the window thread.
    std::function<void(int pipe, int count)> OnPipeData;
    std::function<void(int pipe, int count)> DebugOnPipeData;
    std::function<void(int pipe, int error)> OnPipeError;
    std::function<void(int pipe, int error, const QString& path)> OnOpenPipeError;
    std::function<void()> OnDeviceRemoved;

private:
    friend class TUSBDevThread;
    // One pass of the thread; false when it had nothing to serve.
    bool ThreadPass();
    void RoutePipeEvents(TUSBPipe& pipe);
    void PipeData(int pipe, int count);
    void PipeError(int pipe, int error);
    void ClosePipesLocked();

    std::shared_ptr<UsbBackend> backend_;
    QString deviceName_;
    TDeviceType deviceType_ = TDeviceType::tpTarnExpress;
    QString guid_;
    QStringList deviceList_;
    int packetSize_ = 8;
    QByteArray block_;
    UsbDescriptorTable table_;
    // Held by the thread for a pass, and by the window thread while the
    // pipes are made, opened or closed.
    QMutex pipesLock_;
    std::array<std::unique_ptr<TUSBPipe>, MaxPipes> pipes_;
    int pipeCount_ = 0;
    std::atomic<bool> connected_{false};
    std::atomic<bool> removePending_{false};
    std::atomic<bool> halted_{false};
    TUSBDevThread thread_;
};

}  // namespace romsmith
