/*
 * Simulates a docked Vexa 5 on a DockedInstrument base. The constructor registers a handler for
 * each request letter pair, a frame judge, and a wake-up on the base's NUL signal. The handlers
 * read or reset a memory image held as flat byte arrays: the unit block, 45 header slots and a
 * ring of 7,200 records. wake() and sleep() set or clear the base's ENQ answer, and awake_ tracks
 * that state. asleep_ and silent_ keep it from answering frames or waking.
 */
#include "sim/lib/Vexa5Instrument.h"

namespace fenlor::sim {

Vexa5Instrument::Vexa5Instrument(QObject* parent)
    : QObject(parent),
      unit_(UnitSize, '\0'),
      headers_(UnusedSlots(HeaderSlots, HeaderSize, Unused)),
      ring_(UnusedSlots(RecordSlots, RecordSize, Unused)),
      enqAnswer_(1, DockedInstrument::Ack),
      otp_(QByteArray::fromHex("0125")),
      lists_(ListsSize, ' ') {
    connect(&base_, &DockedInstrument::nulHeard, this, &Vexa5Instrument::wake);
    base_.setRequestHandler("UU", [this](const QByteArray&) { return QList<QByteArray>{unit_}; });
    base_.setRequestHandler("UD", [this](const QByteArray&) { return datalogger(); });
    base_.setRequestHandler("EX", [this](const QByteArray&) {
        sleep();
        return QList<QByteArray>{};
    });
    base_.setRequestHandler("UC", [this](const QByteArray&) { return configuration(); });
    base_.setRequestHandler("UO", [this](const QByteArray&) { return QList<QByteArray>{otp_}; });
    base_.setRequestHandler("UL", [this](const QByteArray&) { return QList<QByteArray>{lists_}; });
    base_.setRequestHandler("DE", [this](const QByteArray&) {
        cleared_ = true;
        // DE empties only the record ring. The header slots and unit block keep their contents,
        // and cleared_ stays set for the test to check.
        ring_ = UnusedSlots(RecordSlots, RecordSize, Unused);
        return QList<QByteArray>{};
    });
    base_.setFrameJudge([this](const QByteArray&, bool sumRight) { return judgeFrame(sumRight); });
    base_.acceptFrames("DC");
    base_.acceptFrames("DL");
    // Starts asleep: with the ENQ answer cleared, the base stays quiet until a NUL burst calls
    // wake().
    sleep();
}

void Vexa5Instrument::setHeader(int slot, const QByteArray& header224) {
    // The header is cut or zero-padded to exactly 224 bytes so the neighbouring slots never shift.
    // The slot number is not range-checked here.
    headers_.replace(slot * HeaderSize, HeaderSize, header224.leftJustified(HeaderSize, '\0', true));
}

void Vexa5Instrument::setRecord(int slot, const QByteArray& record64) {
    ring_.replace(slot * RecordSize, RecordSize, record64.leftJustified(RecordSize, '\0', true));
}

QByteArray Vexa5Instrument::Header(int number, quint16 serial, quint16 interval, quint32 startStamp,
                                   quint32 endStamp) {
    QByteArray header(HeaderSize, '\0');
    PutBigEndian(header, 0, quint32(number), 2);
    PutBigEndian(header, 2, serial, 2);
    PutBigEndian(header, 4, interval, 2);
    PutBigEndian(header, 68, startStamp, 4);
    PutBigEndian(header, 72, endStamp, 4);
    return header;
}

QByteArray Vexa5Instrument::Record(quint16 word, qint16 o2Peak) {
    QByteArray record(RecordSize, '\0');
    PutBigEndian(record, 0, word, 2);
    // A negative reading goes out as its 16-bit two's complement, for example -5 as FFFBh.
    PutBigEndian(record, 2, quint16(o2Peak), 2);
    return record;
}

QList<QByteArray> Vexa5Instrument::configuration() const {
    QList<QByteArray> blocks{unit_.left(oldFirmware_ ? 82 : UnitSize)};
    for (const QByteArray& sensor : sensors_)
        blocks << sensor.leftJustified(SensorSize, '\0', true).left(oldFirmware_ ? 242 : SensorSize);
    return blocks;
}

char Vexa5Instrument::judgeFrame(bool sumRight) {
    if (asleep_) return DockedInstrument::Nul;
    // Queued NAKs win over the checksum. After nakFrames(2), the first two frames get NAK even
    // with a right sum, and the third is judged by its sum.
    if (framesToNak_ > 0) {
        --framesToNak_;
        return DockedInstrument::Nak;
    }
    return sumRight ? DockedInstrument::Ack : DockedInstrument::Nak;
}

void Vexa5Instrument::fallAsleep() {
    asleep_ = true;
    sleep();
    // Nothing in this class clears asleep_, so this sleep is final. The next 1000 requests also go
    // unanswered.
    base_.injectFault(DockedInstrument::Fault::IgnoreRequest, 1000);
}

void Vexa5Instrument::setSilent(bool silent) {
    silent_ = silent;
    if (silent) sleep();
}

void Vexa5Instrument::setEnqAnswer(const QByteArray& answer) {
    enqAnswer_ = answer;
    // While the instrument sleeps, the answer is only stored, and wake() installs it later.
    if (awake_) base_.setPollAnswer(DockedInstrument::Enq, enqAnswer_);
}

void Vexa5Instrument::ignoreRequestsAfter(const QByteArray& letters, int times, DockedInstrument::Fault fault) {
    // Each call adds another connection that fires on every completed transfer of those letters,
    // not only the first, so several calls stack.
    connect(&base_, &DockedInstrument::transferDone, this, [this, letters, times, fault](const QByteArray& done) {
        if (done == letters) base_.injectFault(fault, times);
    });
}

void Vexa5Instrument::wake() {
    // wakeUps_ counts only changes from asleep to awake. A NUL burst while awake or silent changes
    // nothing.
    if (silent_ || awake_) return;
    awake_ = true;
    ++wakeUps_;
    base_.setPollAnswer(DockedInstrument::Enq, enqAnswer_);
}

void Vexa5Instrument::sleep() {
    awake_ = false;
    base_.setPollAnswer(DockedInstrument::Enq, QByteArray());
}

QList<QByteArray> Vexa5Instrument::datalogger() const {
    QList<QByteArray> blocks{headers_};
    const int blockSize = RecordsPerBlock * RecordSize;
    for (int start = 0; start < ring_.size(); start += blockSize) {
        const QByteArray block = ring_.mid(start, blockSize);
        blocks << block;
        const int lastWord = quint8(block[blockSize - RecordSize]) << 8 | quint8(block[blockSize - RecordSize + 1]);
        // The first word of a block's last record decides whether another block follows. For
        // example, with slots 0-400 used, block 0 ends at slot 359 (used) and block 1 ends at slot
        // 719 (DDDDh), so UD sends the header block and two record blocks.
        if (lastWord == Unused) break;
    }
    return blocks;
}

}  // namespace fenlor::sim
