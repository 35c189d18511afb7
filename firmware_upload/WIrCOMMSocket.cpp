/*
 * Reads and builds the raw buffers of infrared discovery and IAS queries as pure functions, and
 * wraps a platform socket backend in TWIrCOMMSocket. The class tracks a State that both its own
 * calls and the backend's signals move. OpenIrSocket opens the socket and sets LPT mode; Connect
 * picks LPT or 9-wire by IAS queries, then connects, finishing at once or later through the
 * Connected or ConnectFailed signal. Errors go through Fail, which records the code and calls
 * OnError; other events are forwarded only when their handler is set.
 */
#include "WIrCOMMSocket.h"

#include <QtEndian>

namespace romsmith {

namespace {

constexpr int kMaxDevices = 10;
// A device record holds 4 identifier bytes and 22 name bytes, then hints1, hints2 and charSet at
// offsets 26, 27 and 28.
constexpr int kDeviceRecordSize = 29;
constexpr int kDeviceNameSize = 22;
// IAS query layout: identifier at 0, class name at 4 for 64 bytes, attribute at 68 (4 + 64) for
// 256 bytes, answer type at 324 (68 + 256), then a long at 328 and octets from 332.
constexpr int kClassAt = 4;
constexpr int kClassSize = 64;
constexpr int kAttributeAt = 68;
constexpr int kAttributeSize = 256;
constexpr int kTypeAt = 324;
constexpr int kValueAt = 328;
constexpr int kOctetsAt = 332;
constexpr int kServiceTypeParameter = 0;
constexpr quint8 kWiredServices = 0x07;  // 3-wire raw, 3-wire, 9-wire

quint32 ReadLong(const QByteArray& bytes, int at) {
    // The long is little endian; one that would run past the filled bytes reads as 0.
    return at + 4 <= bytes.size() ? qFromLittleEndian<quint32>(bytes.constData() + at) : 0;
}

}  // namespace

std::optional<TIrdaDevicesInfo> ParseDeviceList(const QByteArray& filled) {
    const quint32 count = ReadLong(filled, 0);
    // A count of 10 or more gives no list at all, even when the records are present.
    if (count >= kMaxDevices) return std::nullopt;
    TIrdaDevicesInfo devices;
    for (quint32 i = 0; i < count; ++i) {
        // Example: the second record (i = 1) starts at 4 + 29 = 33; the 294-byte list buffer holds
        // the count and 10 records.
        const int at = 4 + int(i) * kDeviceRecordSize;
        if (at + kDeviceRecordSize > filled.size()) break;  // announced but not received
        const QByteArray record = filled.mid(at, kDeviceRecordSize);
        devices.append({record.left(4), record.mid(4, kDeviceNameSize), quint8(record[26]), quint8(record[27]),
                        quint8(record[28])});
    }
    return devices;
}

QByteArray IasQueryBuffer(const QByteArray& deviceId, const QByteArray& className, const QByteArray& attributeName) {
    QByteArray buffer(IasQueryBufferSize, '\0');
    // The identifier is padded with zeros or cut to exactly 4 bytes.
    buffer.replace(0, 4, deviceId.leftJustified(4, '\0', true));
    // Names are cut one byte short of their field, so in the zero-filled buffer a zero byte always
    // ends them.
    buffer.replace(kClassAt, qMin(className.size(), kClassSize - 1), className.left(kClassSize - 1));
    buffer.replace(kAttributeAt, qMin(attributeName.size(), kAttributeSize - 1), attributeName.left(kAttributeSize - 1));
    return buffer.left(IasQueryBufferSize);
}

IasAnswer ParseIasAnswer(const QByteArray& filled) {
    IasAnswer answer;
    answer.type = ReadLong(filled, kTypeAt);
    // The long at kValueAt is the value of an integer answer and the octet count of an octet
    // answer.
    answer.integer = qint32(ReadLong(filled, kValueAt));
    if (answer.type == IasTypeOctets) {
        const quint32 announced = ReadLong(filled, kValueAt);
        const qsizetype received = qMax<qsizetype>(0, filled.size() - kOctetsAt);
        // Example: 10 announced octets with only 5 bytes received past 332 give 5 octets; a buffer
        // shorter than 332 bytes gives none.
        answer.octets = filled.mid(kOctetsAt, qsizetype(qMin<quint64>(announced, quint64(received))));
    }
    return answer;
}

bool ParametersOfferWiredService(const QByteArray& parameters) {
    // Each parameter: identifier, length n, n value bytes.
    for (qsizetype at = 0; at + 1 < parameters.size(); at += quint8(parameters[at + 1]) + 2) {
        // A parameter of length 0, or one whose value byte was cut off, offers no service.
        const bool hasValue = quint8(parameters[at + 1]) >= 1 && at + 2 < parameters.size();
        if (quint8(parameters[at]) == kServiceTypeParameter && hasValue && (quint8(parameters[at + 2]) & kWiredServices))
            return true;
    }
    return false;
}

TWIrCOMMSocket::TWIrCOMMSocket(QObject* parent) : QObject(parent), backend_(MakeIrSocketBackend()) {
    // Backend signals move the state for steps that finish later: a pending connect ends in
    // Connected or ConnectFailed, and a session's close arrives as SessionClosed.
    connect(backend_.get(), &IrSocketBackend::Connected, this, [this] {
        state_ = State::Connected;
        Fire(OnSessionConnected);
    });
    connect(backend_.get(), &IrSocketBackend::ConnectFailed, this, [this](int error) {
        state_ = State::Closed;
        Fail(error, "Connect");
    });
    connect(backend_.get(), &IrSocketBackend::DataAvailable, this, [this] { Fire(OnDataAvailable); });
    connect(backend_.get(), &IrSocketBackend::DataSent, this, [this] { Fire(OnDataSent); });
    connect(backend_.get(), &IrSocketBackend::SessionClosed, this, [this] {
        state_ = State::Closed;
        Fire(OnSessionClosed);
    });
}

TWIrCOMMSocket::~TWIrCOMMSocket() = default;

void TWIrCOMMSocket::Fire(const std::function<void()>& event) const {
    if (event) event();
}

bool TWIrCOMMSocket::Fail(int error, const QString& operation) {
    lastError_ = error;
    if (OnError) OnError(error, operation);
    // Always false, so a caller can return Fail(...) directly.
    return false;
}

bool TWIrCOMMSocket::OpenIrSocket() {
    if (const int error = backend_->OpenSocket()) return Fail(error, "Connect (socket)");
    state_ = State::Opened;
    // A newly opened socket is put in LPT mode at once; if that fails, the state stays Opened.
    return SetLPTMode();
}

std::optional<TIrdaDevicesInfo> TWIrCOMMSocket::EnumerateDevices() {
    deviceCount_ = 0;
    // With no socket in use, one is opened just for the enumeration and closed again before
    // returning.
    const bool temporary = state_ != State::Opened && state_ != State::Connecting && state_ != State::Connected;
    if (temporary && !OpenIrSocket()) return std::nullopt;
    std::optional<TIrdaDevicesInfo> result;
    QByteArray buffer(DeviceListBufferSize, '\0');
    if (const int error = backend_->GetOption(IrlmpEnumDevices, buffer)) {
        Fail(error, "Device enumeration failed (1)");
    } else if (const std::optional<TIrdaDevicesInfo> listed = ParseDeviceList(buffer); !listed) {
        // More devices than the list can hold: the system's answer is not usable.
        Fail(WsaNoBufferSpace, "Device enumeration failed (2)");
    } else {
        result.emplace();
        for (const IrdaDeviceInfo& device : *listed) {
            // Unless UseAnyDevice is set, a device is kept only when an IAS query shows LPT or
            // 9-wire support; each failed query also reaches OnError.
            if (!UseAnyDevice && !SupportsLPT(device.deviceId) && !Supports9Wire(device.deviceId)) continue;
            result->append(device);
            ++deviceCount_;
        }
    }
    if (temporary) Close();
    // nullopt on failure; an empty list when no device was kept.
    return result;
}

std::optional<IasAnswer> TWIrCOMMSocket::QueryIas(const QByteArray& deviceId, const QByteArray& className,
                                                  const QByteArray& attribute, const QString& operation) {
    QByteArray buffer = IasQueryBuffer(deviceId, className, attribute);
    if (const int error = backend_->GetOption(IrlmpIasQuery, buffer)) {
        Fail(error, operation);
        return std::nullopt;
    }
    return ParseIasAnswer(buffer);
}

bool TWIrCOMMSocket::SupportsLPT(const QByteArray& deviceId) {
    const auto answer = QueryIas(deviceId, "IrLPT", "IrDA:IrLMP:LsapSel", "SupportsLPT");
    // Only an integer answer of exactly 2 counts; a failed query gives false.
    return answer && answer->type == IasTypeInteger && answer->integer == 2;
}

bool TWIrCOMMSocket::Supports9Wire(const QByteArray& deviceId) {
    const auto answer = QueryIas(deviceId, "IrDA:IrCOMM", "Parameters", "Supports9Wire");
    // At least three octets are needed: one whole parameter of identifier, length and a value
    // byte.
    return answer && answer->type == IasTypeOctets && answer->octets.size() >= 3 &&
           ParametersOfferWiredService(answer->octets);
}

bool TWIrCOMMSocket::SupportsTinyTP(const QByteArray& deviceId) {
    const auto answer = QueryIas(deviceId, "IrDA:IrCOMM", "IrDA:TinyTP:LsapSel", "SupportsTinyTP");
    // Any integer answer counts; its value is not looked at.
    return answer && answer->type == IasTypeInteger;
}

bool TWIrCOMMSocket::SetMode(int option, const QString& operation) {
    // Each mode is switched on by setting its option to 1.
    if (const int error = backend_->SetOption(option, 1)) return Fail(error, operation);
    return true;
}

bool TWIrCOMMSocket::SetLPTMode() {
    if (!SetMode(IrlmpIrlptMode, "SetLPTMode")) return false;
    is9WireCooked_ = false;
    return true;
}

bool TWIrCOMMSocket::Set9WireMode() {
    if (!SetMode(Irlmp9WireMode, "Set9WireMode")) return false;
    is9WireCooked_ = true;
    return true;
}

bool TWIrCOMMSocket::SetTinyTPMode() { return SetMode(IrlmpTinyTPMode, "SetTinyTPMode"); }

void TWIrCOMMSocket::Connect() {
    if (state_ == State::Opened || state_ == State::Connecting || state_ == State::Connected) {
        // The error reported is the last recorded one, not a new code.
        if (OnError) OnError(lastError_, "Connect: Socket already in use");
        return;
    }
    if (!OpenIrSocket()) return;
    QByteArray service;
    // LPT is tried first; 9-wire is tried only when the device does not offer LPT.
    if (SupportsLPT(DeviceID)) {
        if (!SetLPTMode()) return;
        service = "IrLPT";
    } else {
        // A last recorded error of WsaTimedOut also ends the connect, even when 9-wire support was
        // reported.
        if (!Supports9Wire(DeviceID) || lastError_ == WsaTimedOut) {
            Fail(lastError_, "Connect, No Supported Protocol!");
            return;
        }
        if (!Set9WireMode()) return;
        service = "IrDA:IrCOMM";
    }
    const int error = backend_->Connect(DeviceID, service);
    if (error == 0) {
        state_ = State::Connected;
        Fire(OnSessionConnected);
    } else if (error == WsaWouldBlock) {
        state_ = State::Connecting;
    } else {
        Fail(error, "Connect");
    }
}

void TWIrCOMMSocket::Close() {
    if (state_ == State::Invalid || state_ == State::Closed) return;
    // A session that is up reports its own close; one still connecting
    // never will, so its close is reported here.
    const bool connecting = state_ == State::Connecting;
    state_ = State::Closed;
    backend_->Close();
    if (connecting) Fire(OnSessionClosed);
}

int TWIrCOMMSocket::Send(const QByteArray& bytes) {
    const int error = backend_->Send(bytes);
    if (error) Fail(error, "Send");
    // 0 on success, else the backend's error code, which is also reported through OnError.
    return error;
}

QByteArray TWIrCOMMSocket::ReceiveStr() { return backend_->Receive(); }

}  // namespace romsmith
