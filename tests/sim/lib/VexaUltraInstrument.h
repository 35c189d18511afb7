#pragma once
#include <QByteArray>
#include <QObject>

#include "sim/lib/DockedInstrument.h"

namespace fenlor::sim {

// A docked Vexa Ultra on the docked base. Its UART runs at 38,400 baud
// unless set to 9,600: what the program sends at another rate is not heard.
// It answers every STX poll with one ACK and passes over NULs and ENQ. "UD" sends the 45 session headers, then
// the ring of 3,600 records in blocks of 360, stopping after the first block
// whose last record is unused (DDDDh); "EX" is acknowledged. The line's
// speed, block faults and refused requests are the base's (base()); the
// knobs below name the ones the family's tests use.
class VexaUltraInstrument : public QObject {
public:
    static constexpr int HeaderSlots = 45;
    static constexpr int HeaderSize = 160;
    static constexpr int RecordSlots = 3600;
    static constexpr int RecordSize = 32;
    static constexpr int RecordsPerBlock = 360;
    static constexpr int HeaderBlockSize = HeaderSlots * HeaderSize;        // 7,200
    static constexpr int RecordBlockSize = RecordsPerBlock * RecordSize;    // 11,520
    static constexpr quint16 Unused = 0xDDDD;
    static constexpr quint16 StartKind = 0xE000;
    // The pause before each block of "UD": after the ACK of the request or
    // of the block before.
    static constexpr int ReplyDelayMs = 250;

    explicit VexaUltraInstrument(QObject* parent = nullptr);

    DockedInstrument& base() { return base_; }
    void registerAsComPort(int number) { base_.registerAsComPort(number); }

    // The memory image. A new instrument has every header and record unused.
    void setHeader(int slot, const QByteArray& header160);
    // Slots past the end wrap to the start of the ring.
    void setRecord(int slot, const QByteArray& record32);
    const QByteArray& headerBlock() const { return headers_; }
    const QByteArray& ring() const { return ring_; }

    // A header of session `number` (serial, interval, start and end stamps)
    // and a record with its word and O2 maximum; all else 0.
    static QByteArray Header(int number, quint16 serial, quint16 interval, quint32 startStamp, quint32 endStamp);
    static QByteArray Record(quint16 word, qint16 o2Maximum);
    // Writes session `number`'s start record (E000h Or number) at `firstSlot`
    // and `count` - 1 records after it, `stride` slots apart (2 leaves room
    // for another session between them), wrapping round the ring. Gives the
    // slot after the last record written.
    int placeSession(int number, int firstSlot, int count, int stride = 1);

    // Knobs.
    void setBaud(int baud) { base_.setListenBaud(baud); }
    void setSilent(bool silent);                  // never answers a poll
    void setStxAnswer(const QByteArray& answer);  // one ACK unless set
    void refuseNextRequest();                     // NAK, no blocks
    // Block `block` of "UD" (0 the header block) goes out with a bad sum on
    // its first `times` tries.
    void badSumOnBlock(int block, int times);
    // Block `block` stops halfway, on every try.
    void silentMidBlock(int block);
    // After the transfer of `letters` the next `times` requests go unanswered.
    void ignoreRequestsAfter(const QByteArray& letters, int times);

    int exHeard() const { return exHeard_; }

private:
    QList<QByteArray> datalogger() const;

    DockedInstrument base_;
    QByteArray headers_;
    QByteArray ring_;
    QByteArray stxAnswer_;
    int exHeard_ = 0;
};

}  // namespace fenlor::sim
