#pragma once
#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>

class QSerialPort;

namespace fenlor {

// The program's serial port object: one class behind the active port object
// `CommPort`, the main window's docked-instrument and port-test controls and
// the infrared COM-port path. Port numbers map to devices through the COM
// port table (FENLOR_COMPORTS).
class SerialPort : public QObject {
    Q_OBJECT
public:
    // Error numbers raised (as RuntimeError) when the port cannot be used.
    static constexpr int ErrorDeviceUnavailable = 68;  // no device behind the port number
    static constexpr int ErrorInvalidPortNumber = 8002;
    static constexpr int ErrorPortAlreadyOpen = 8005;
    static constexpr int ErrorSettingsUnsupported = 8010;
    static constexpr int ErrorPortNotOpen = 8012;
    static constexpr int ErrorPortBusy = 8013;

    // OnComm event codes.
    static constexpr int EventSend = 1;
    static constexpr int EventReceive = 2;

    explicit SerialPort(QObject* parent = nullptr);
    ~SerialPort() override;

    // Port number (COM n) and settings text such as "38400,N,8,1" (parity
    // N, E, O, M or S in either case; data bits 5-8; stop bits 1, 1.5 or 2).
    int CommPort() const { return commPort_; }
    void SetCommPort(int number);
    QString Settings() const { return settings_; }
    void SetSettings(const QString& settings);  // raises 8010 for a text it cannot parse

    // Opening raises 68 (no such device), 8002 (port number not in the
    // table), 8005 (already open), 8013 (busy: the device is in use) or 8010.
    bool PortOpen() const;
    void SetPortOpen(bool open);

    // Characters: one byte each, as the instruments send them.
    void Output(const QByteArray& bytes);  // raises 8012 when closed
    // The waiting input: all of it when InputLen is 0, else at most InputLen.
    QByteArray Input();
    int InputLen = 0;
    int InBufferCount() const;
    void ClearInBuffer();  // InBufferCount := 0
    // OutBufferCount := 0. What was written is let go first (see below), so
    // an acknowledgement or request still on its way is never thrown away;
    // only what a stalled line could not send in its time is discarded.
    void ClearOutBuffer();
    // Bytes written and not yet sent: ours and the system's.
    int OutBufferCount() const;
    int InBufferSize = 1024;
    int OutBufferSize = 512;
    // Bytes that make a receive event (0: none) and the send-event threshold.
    int RThreshold = 0;
    int SThreshold = 0;
    QString Caption;

    // Received bytes are handed over as one delivery each (DataReceived)
    // once the line has been silent this long; 0 hands over every chunk as it
    // comes. An unframed instrument reply is complete after a short silence.
    void SetDeliverySilenceMs(int milliseconds);
    int DeliverySilenceMs() const { return deliverySilenceMs_; }
    static constexpr int ReplySilenceMs = 30;

    // A delivery is dropped (with LineError) once it grows past this size
    // without a silence, so a babbling line cannot eat all memory.
    static constexpr int MaxDeliveryBytes = 64 * 1024;

    // True once the line went away under the open port: the far end hung up
    // (a read at end of file, EIO), the device vanished, or any port error
    // but a time-out. The port is then closed and LineState(9, false) is
    // sent; the next open or close clears it. Every wait of an operation
    // ends on it.
    bool LineLost() const { return lineLost_; }
    // How often an open port checks that its device is still there, for a
    // line that goes without a word while nothing is read or written.
    static constexpr int LineWatchMs = 250;

    // Bytes handed to the port leave it whole and at the speed they were
    // written at: emptying the transmit side, new settings and closing first
    // wait until what was written has left the port (without delivering
    // events), for at most the bytes' time on the wire at the current
    // settings plus this margin. A line that goes ends the wait at once.
    static constexpr int DrainMarginMs = 100;

    // What the port does to its line, in order, for whoever watches it at
    // work. `amount` is the bytes written, the bytes a drain could not get
    // out (0: all of them left), the bytes discarded, or the new speed.
    enum class LineStep { Written, Drained, OutputDiscarded, SettingsApplied, Closed };
    Q_ENUM(LineStep)

signals:
    void OnComm(int event);
    void DataReceived(const QByteArray& bytes);  // when deliveries are used, Input stays empty
    void LineState(int event, bool state);       // 9: the device went away (false)
    void LineError(const QString& text);
    void LineActivity(fenlor::SerialPort::LineStep step, qint64 amount);

private:
    void OnReadyRead();
    void OnBytesWritten();
    void OnError(int error);
    void WatchLine();
    void LoseLine();
    void Collect(const QByteArray& chunk);
    void OnSilence();
    void FlushDelivery();
    void ApplySettings();
    bool Drain();
    int WireTimeMs(qint64 bytes) const;
    void Close();

    QSerialPort* port_ = nullptr;
    int commPort_ = 1;
    QString settings_ = QStringLiteral("9600,N,8,1");
    int deliverySilenceMs_ = -1;  // -1: no deliveries, input is buffered for Input
    QByteArray pending_;
    bool discarding_ = false;  // an overlong delivery was dropped: skip to the next silence
    QByteArray inBuffer_;
    QTimer silence_;
    QTimer lineWatch_;
    QString device_;  // the device the open port uses
    bool lineLost_ = false;
};

}  // namespace fenlor
