#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <functional>

#include "TarnExpressDock_Control.h"

class QTcpSocket;

namespace romsmith {

class TUSBDevice;

// A Tarn Express dock: it holds an instrument and relays its serial traffic,
// over Ethernet (a control and a data connection) or over USB (four pipes:
// 0 data out, 1 data in, 2 control in, 3 control out). Commands wait for
// their answer while the window thread goes on; events and answers come in
// on the control channel, the instrument's bytes on the data channel.
// Everything runs on the window thread. TDRTarnExpressDock is the Dorrun
// variant.
class TTarnExpressDock : public QObject {
    Q_OBJECT
public:
    static constexpr int MaxUserDataBytes = 0x100000;
    static constexpr int UserDataPieceBytes = 1024;
    static constexpr int MaxPieceResends = 10;
    static constexpr int PieceDelayMs = 100;
    enum CommandState { CmdIdle, CmdWaiting, CmdAcknowledged, CmdFailed };

    explicit TTarnExpressDock(QObject* parent = nullptr);
    ~TTarnExpressDock() override;
    TDockVariant Variant() const { return variant_; }

    TUSBDevice* USBDevice() const;
    void SetUSBDevice(TUSBDevice* device);
    bool Enabled() const;
    void SetEnabled(bool enabled);
    QString EthernetAddress;
    int CommandTimeOut = 10000;  // ms
    quint16 ControlPort() const;
    quint16 DataPort() const;

    int CmdState() const { return cmdState_; }
    bool SendCommand(const QByteArray& command, int kind = KindNone);
    void SendControlData(const QByteArray& text);
    bool SendUserData(const QByteArray& text);
    void ParseControlData(const QByteArray& text);
    void HandleUserData(const QByteArray& data);

    bool Disconnect() { return SendCommand("DSC"); }
    bool ReadBatteryCounts() { return SendCommand("ADC", KindBatteryCounts); }
    bool SetSlaveMode(bool slave) { return SendCommand(slave ? "SLV" : "MST"); }
    bool WriteLCDLine(int line, const QByteArray& text) { return SendCommand(LcdCommand(line, text)); }
    bool ReadLCDLine(int line, QByteArray& text);
    void SetLCDLine0Text(const QByteArray& text) { WriteLCDLine(0, text); }
    void SetLCDLine1Text(const QByteArray& text) { WriteLCDLine(1, text); }
    QByteArray LCDLine0Text() { return LCDLineText(0); }
    QByteArray LCDLine1Text() { return LCDLineText(1); }
    // "ADC", then the count x 300 div 768.
    int BatteryVoltage();

    const DockRecords& Records() const { return records_; }
    QDateTime DateTime() const { return records_.dateTime; }
    int DockState = 0;
    int TestResult = 0;
    QString FlashFileName;
    bool TestFlag(romsmith::TestFlag flag) const { return TestFlagSet(variant_, records_.testRecord, flag); }
    bool Supported(int gas) const { return GasSupported(variant_, records_.configuration, gas); }
    void SetSupported(int gas, bool on) { SetGasSupported(variant_, records_.configuration, gas, on); }
    bool Option(int index) const { return OptionSet(variant_, records_.configuration, index); }
    void SetOptionFlag(int index, bool on) { SetOption(variant_, records_.configuration, index, on); }

    // Events of the dock (the characters after "EVT"), all on the window thread.
    std::function<void()> OnPumpLowFlow, OnInstrumentConnected, OnInstrumentDisconnected, OnDeviceInRange,
        OnDeviceRemoved, OnFailedToConnect, OnMultipleTCPConnections, OnTCPConnected, OnTCPClosed, OnCmdTimeOut,
        OnDeviceInserted;
    // The USB device went away (the carrier, not the instrument).
    std::function<void()> OnUsbRemoved;
    std::function<void(int result)> OnTestCompleted;
    std::function<void(int state)> OnStateChange;
    std::function<void(int cause, int sensors)> OnSpanCalibration;
    std::function<void(const QByteArray& reading)> OnGotGasReading;
    std::function<void(const QByteArray& data)> OnRcvUserData, OnDebugRcvControlData, OnDebugSndControlData,
        OnDebugRcvUserData, OnDebugSndUserData;
    std::function<void(const QByteArray& message)> OnDebugMessage;
    std::function<void(int total, int remain)> OnFlashProgress;
    std::function<void(int channel, int error, const QString& description)> OnTCPError;
    std::function<void(bool successful)> OnEmailDelivered;

protected:
    TTarnExpressDock(QObject* parent, TDockVariant variant);

private:
    void EnableUsb();
    void EnableTcp();
    void DisableTcp();
    void SocketConnected();
    void SessionClosed();
    void DataSocketData();
    void UsbPipeData(int pipe, int count);
    void CommandTimeOutTimer();
    void HandleElement(const ControlElement& element);
    void HandleAnswer(const ControlElement& element);
    void HandleEvent(const ControlElement& element);
    bool SendUserDataOverTcp(const QByteArray& text);
    QByteArray LCDLineText(int line);
    bool SocketsConnecting() const;
    int ConnectRounds() const;
    int ConnectRoundMs() const;

    TDockVariant variant_;
    QPointer<TUSBDevice> usb_;
    QTcpSocket* control_;
    QTcpSocket* data_;
    QTimer commandTimer_;
    int cmdState_ = CmdIdle;
    int cmdKind_ = KindNone;
    bool dataSent_ = false;
    ControlAssembler controlIn_;
    bool parsing_ = false;
    bool closedReported_ = false;
    DockRecords records_;
};

class TDRTarnExpressDock : public TTarnExpressDock {
    Q_OBJECT
public:
    explicit TDRTarnExpressDock(QObject* parent = nullptr) : TTarnExpressDock(parent, TDockVariant::Dorrun) {}
};

// Qt's socket errors as the Windows socket error codes the dock reports.
int WinsockError(int qtSocketError);

}  // namespace romsmith
