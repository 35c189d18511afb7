#pragma once
#include <QByteArray>
#include <QObject>

#include "sim/lib/DockedInstrument.h"

namespace fenlor::sim {

// A docked Vexa 5 on the docked base. It sleeps until a NUL burst reaches
// it, then answers every ENQ with one ACK; "EX" ends the session and puts it
// to sleep again. "UU" sends the unit block; "UD" sends the 45 session
// headers and then the ring of 7,200 records in blocks of 360, stopping after
// the first block whose last record is unused (DDDDh). "UC", "UO", "UL" and
// "DE" serve the configuration (below). Frames "DC" and "DL" are kept
// (frames()) and acknowledged when their sum is right. The line's speed,
// block faults and refused requests are the base's (base()).
class Vexa5Instrument : public QObject {
    Q_OBJECT
public:
    static constexpr int UnitSize = 264;
    static constexpr int HeaderSlots = 45;
    static constexpr int HeaderSize = 224;
    static constexpr int RecordSlots = 7200;
    static constexpr int RecordSize = 64;
    static constexpr int RecordsPerBlock = 360;
    static constexpr quint16 Unused = 0xDDDD;

    explicit Vexa5Instrument(QObject* parent = nullptr);

    DockedInstrument& base() { return base_; }
    const DockedInstrument& base() const { return base_; }
    void registerAsComPort(int number) { base_.registerAsComPort(number); }

    // The memory image: unit block, header slots and record ring. A new
    // instrument has every header and record unused.
    QByteArray& unitBlock() { return unit_; }
    void setHeader(int slot, const QByteArray& header224);
    void setRecord(int slot, const QByteArray& record64);
    const QByteArray& headerBlock() const { return headers_; }
    const QByteArray& ring() const { return ring_; }

    // A header of session `number` (serial, interval, start and end stamps)
    // and a record with its word and O2 peak reading; all else 0.
    static QByteArray Header(int number, quint16 serial, quint16 interval, quint32 startStamp, quint32 endStamp);
    static QByteArray Record(quint16 word, qint16 o2Peak);

    // The configuration images: "UC" sends the unit block and then one
    // sensor block each (as the test lists them), "UO" the two OTP bytes,
    // "UL" the 405 bytes of the location and user names. "DE" clears the
    // ring and is acknowledged.
    QList<QByteArray>& sensorBlocks() { return sensors_; }
    QByteArray& otpBytes() { return otp_; }
    QByteArray& nameLists() { return lists_; }
    bool cleared() const { return cleared_; }
    static constexpr int SensorSize = 254;
    static constexpr int ListsSize = 405;

    // Knobs.
    // Firmware below 1.48: "UC" sends 82-byte unit and 242-byte sensor blocks.
    void setOldFirmwareSizes(bool old) { oldFirmware_ = old; }
    // The next `times` frames are answered with NAK, whatever their sum.
    void nakFrames(int times) { framesToNak_ = times; }
    // Falls asleep: no poll, request or frame is answered from now on.
    void fallAsleep();
    void setSilent(bool silent);                      // never wakes
    void setEnqAnswer(const QByteArray& answer);      // one ACK unless set
    // After the transfer of `letters` the next `times` requests go unanswered
    // (or, with RefuseRequest, are refused).
    void ignoreRequestsAfter(const QByteArray& letters, int times,
                             DockedInstrument::Fault fault = DockedInstrument::Fault::IgnoreRequest);
    // Other knobs are the base's: a late ACK (setPollDelayMs), bad sums and
    // short blocks (injectBlockFault), random block heads, a cut line. A
    // reply block comes glued to its request's ACK unless the base is given
    // a reply delay.

    bool awake() const { return awake_; }
    int wakeUps() const { return wakeUps_; }

private:
    void wake();
    void sleep();
    QList<QByteArray> datalogger() const;
    QList<QByteArray> configuration() const;
    char judgeFrame(bool sumRight);

    DockedInstrument base_;
    QByteArray unit_;
    QByteArray headers_;
    QByteArray ring_;
    QByteArray enqAnswer_;
    QList<QByteArray> sensors_;
    QByteArray otp_;
    QByteArray lists_;
    bool cleared_ = false;
    bool oldFirmware_ = false;
    int framesToNak_ = 0;
    bool asleep_ = false;
    bool silent_ = false;
    bool awake_ = false;
    int wakeUps_ = 0;
};

}  // namespace fenlor::sim
