// A dock's input pipe on anything the device sends, read after read: short
// and empty reads, reads longer than a packet, failures. Every byte read
// reaches the window once and in order, a failure is reported with the bytes
// read before it kept, a count announced is what waits, and a pass never
// reads on past its share.
#include <QByteArray>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "RomsmithPromise.h"
#include "USBPipe.h"

using namespace romsmith;

namespace {

// Reads from the input: a control byte each (bits 0-5 the length, bit 6 a
// failure, bit 7 a read that gives more than was asked), then its bytes.
class PlayedEndpoint : public UsbEndpointIo {
public:
    PlayedEndpoint(const QByteArray& bytes, QByteArray& sent) : bytes_(bytes), sent_(sent) {}

    int Read(int maxBytes, int, QByteArray& data) override {
        data.clear();
        if (at_ >= bytes_.size()) return UsbOk;
        const quint8 control = quint8(bytes_[at_++]);
        const int length = control & 0x80 ? (control & 0x3F) : qMin(int(control & 0x3F), maxBytes);
        data = bytes_.mid(at_, length);
        at_ += data.size();
        sent_ += data;
        return control & 0x40 ? UsbErrorIo : UsbOk;
    }
    int Write(const QByteArray&, int, int& written) override {
        written = 0;
        return UsbErrorIo;
    }
    bool Done() const { return at_ >= bytes_.size(); }

private:
    const QByteArray& bytes_;
    QByteArray& sent_;
    qsizetype at_ = 0;
};

class PlayedBackend : public UsbBackend {
public:
    PlayedBackend(const QByteArray& bytes, QByteArray& sent) : bytes_(bytes), sent_(sent) {}
    int ListDevices(const QList<UsbId>&, QStringList&) override { return 0; }
    int ReadConfigurationBlock(const QString&, int, QByteArray&) override { return UsbErrorIo; }
    std::unique_ptr<UsbEndpointIo> OpenEndpoint(const QString&, const QByteArray&, int&) override {
        auto endpoint = std::make_unique<PlayedEndpoint>(bytes_, sent_);
        endpoint_ = endpoint.get();
        return endpoint;
    }
    PlayedEndpoint* endpoint_ = nullptr;

private:
    const QByteArray& bytes_;
    QByteArray& sent_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    // An input endpoint (address 81h) of the packet size the first byte gives.
    const int packet = 1 + data[0] % 64;
    const QByteArray endpoint = QByteArray::fromHex("07058102") + char(packet) + '\0' + '\0';
    const QByteArray bytes(reinterpret_cast<const char*>(data + 2), qsizetype(size - 2));
    QByteArray sent;
    PlayedBackend backend(bytes, sent);
    TUSBPipe pipe(QStringLiteral("/dev/bus/usb/001/002"), endpoint, 1, 0);
    pipe.InputTrigger = data[1] % 32;
    Require(pipe.IsInput() && pipe.Open(backend), "the input pipe opens");

    QByteArray received;
    pipe.OnData = [&](int, int count) {
        Require(count > 0 && count == pipe.InputBufferCount(), "the count announced is what waits");
    };
    for (int pass = 0; pass < 1000 && !backend.endpoint_->Done(); ++pass) {
        const qsizetype before = sent.size();
        pipe.Service();
        Require(sent.size() - before <= TUSBPipe::ReadPassBytes + 2 * 0x3F, "a pass stops after its share");
        if (pass % 3 == 0) {
            QByteArray taken;
            pipe.GetData(taken);
            received += taken;
        }
    }
    QByteArray rest;
    pipe.GetData(rest);
    received += rest;
    Require(received == sent, "every byte read reaches the window once and in order");
    pipe.Close();
    return 0;
}
