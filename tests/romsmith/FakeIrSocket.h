#pragma once
#include <QByteArray>
#include <QList>
#include <QMap>
#include <QtEndian>
#include <memory>

#include "WIrCOMMSocket.h"
#include "platform/IrSocketBackend.h"

namespace romsmith::test {

// A device in range of the fake stack and what its IAS answers say.
struct FakeDevice {
    quint32 id = 1;
    QByteArray name = "KiroVision";
    int lptLsap = -1;            // "IrLPT" LsapSel integer; -1: no such attribute
    QByteArray ircommParameters;  // "IrDA:IrCOMM" Parameters; empty: none
    int announcedLength = -1;     // Parameters length as announced; -1: the real one
};

// What the fake infrared stack knows and does; shared with the test, which
// keeps it after the socket that uses it is gone.
struct FakeIrStack {
    QList<FakeDevice> devices;
    int announcedCount = -1;  // device count as announced; -1: the real one
    QMap<int, int> failing;   // option (or 0 for the socket itself) -> error code
    int connectResult = 0;
    QList<QByteArray> sent;
    QList<QByteArray> services;
    QByteArray incoming;
};

// An in-process infrared stack scripted by a FakeIrStack.
class FakeIrSocketBackend : public IrSocketBackend {
public:
    explicit FakeIrSocketBackend(std::shared_ptr<FakeIrStack> stack) : stack_(std::move(stack)) {}

    int OpenSocket() override { return stack_->failing.value(0); }
    int SetOption(int option, quint32) override { return stack_->failing.value(option); }
    int GetOption(int option, QByteArray& buffer) override {
        if (const int error = stack_->failing.value(option)) return error;
        return option == IrlmpEnumDevices ? List(buffer) : Answer(buffer);
    }
    int Connect(const QByteArray&, const QByteArray& service) override {
        stack_->services << service;
        if (stack_->connectResult == 0) return 0;
        if (stack_->connectResult == WsaWouldBlock) QMetaObject::invokeMethod(this, &IrSocketBackend::Connected, Qt::QueuedConnection);
        return stack_->connectResult;
    }
    int Send(const QByteArray& bytes) override {
        stack_->sent << bytes;
        emit DataSent();
        return 0;
    }
    QByteArray Receive() override { return std::exchange(stack_->incoming, {}); }
    void Close() override { emit SessionClosed(); }

    // The far end sends a chunk.
    void Deliver(const QByteArray& chunk) {
        stack_->incoming += chunk;
        emit DataAvailable();
    }

private:
    int List(QByteArray& buffer) const {
        buffer.fill('\0');
        const int count = stack_->announcedCount >= 0 ? stack_->announcedCount : int(stack_->devices.size());
        qToLittleEndian<quint32>(quint32(count), buffer.data());
        int at = 4;
        for (const FakeDevice& device : stack_->devices) {
            if (at + 29 > buffer.size()) break;
            qToLittleEndian<quint32>(device.id, buffer.data() + at);
            buffer.replace(at + 4, device.name.size(), device.name);
            at += 29;
        }
        buffer.truncate(at);
        return 0;
    }
    int Answer(QByteArray& buffer) const {
        const quint32 id = qFromLittleEndian<quint32>(buffer.constData());
        const QByteArray className(buffer.constData() + 4);
        const FakeDevice* device = nullptr;
        for (const FakeDevice& d : stack_->devices)
            if (d.id == id) device = &d;
        buffer.truncate(328);
        if (!device) return WsaTimedOut;
        if (className == "IrLPT" && device->lptLsap >= 0) {
            qToLittleEndian<quint32>(1, buffer.data() + 324);
            buffer += QByteArray(4, '\0');
            qToLittleEndian<qint32>(device->lptLsap, buffer.data() + 328);
        } else if (className == "IrDA:IrCOMM" && !device->ircommParameters.isEmpty()) {
            qToLittleEndian<quint32>(2, buffer.data() + 324);
            const int length = device->announcedLength >= 0 ? device->announcedLength : int(device->ircommParameters.size());
            buffer += QByteArray(4, '\0');
            qToLittleEndian<quint32>(quint32(length), buffer.data() + 328);
            buffer += device->ircommParameters;
        } else {
            qToLittleEndian<quint32>(0, buffer.data() + 324);
        }
        return 0;
    }

    std::shared_ptr<FakeIrStack> stack_;
};

// Installs the fake stack for every socket made while it lives.
class FakeIrStackScope {
public:
    FakeIrStackScope() : stack(std::make_shared<FakeIrStack>()) {
        SetIrSocketBackendFactory([this] {
            auto backend = std::make_unique<FakeIrSocketBackend>(stack);
            last = backend.get();
            return backend;
        });
    }
    ~FakeIrStackScope() { SetIrSocketBackendFactory({}); }
    std::shared_ptr<FakeIrStack> stack;
    FakeIrSocketBackend* last = nullptr;
};

}  // namespace romsmith::test
