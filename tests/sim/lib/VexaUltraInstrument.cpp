/*
 * Simulates a Vexa Ultra on a DockedInstrument base that answers STX polls at 38400 baud from
 * construction. Request handlers serve a datalogger image (a header block, then a ring of record
 * blocks) and configuration blocks built from the unit image, sensor blocks and name lists. Write
 * frames are judged by judgeFrame. When keepsWrites_ is set, those acknowledged are stored back by
 * keep(), so a later UC returns what the program wrote. A running clock is the unit clock as last
 * set plus the time elapsed since. Static helpers build headers and records that tests place with
 * setHeader, setRecord or placeSession.
 */
#include "sim/lib/VexaUltraInstrument.h"

#include <QDateTime>

#include "sim/lib/TimeScale.h"

namespace fenlor::sim {

namespace {

// The unit image's clock: byte 1 the minute, 2 the hour, 3 the day, 4 the
// month and 6 the year within the century (90 and on the 1900s).
constexpr int ClockAt = 48;

QDateTime UnitClock(const QByteArray& unit) {
    const auto at = [&](int i) { return int(quint8(unit[ClockAt + i])); };
    // A year byte of 90 or more counts from 1900, anything lower from 2000: 95 is 1995 and 5 is
    // 2005. Bytes 0 and 5 are not read, and seconds are taken as zero.
    const QDate date(at(6) >= 90 ? 1900 + at(6) : 2000 + at(6), at(4), at(3));
    return QDateTime(date, QTime(at(2), at(1)));
}

void SetUnitClock(QByteArray& unit, const QDateTime& time) {
    const int year = time.date().year();
    unit[ClockAt + 1] = char(time.time().minute());
    unit[ClockAt + 2] = char(time.time().hour());
    unit[ClockAt + 3] = char(time.date().day());
    unit[ClockAt + 4] = char(time.date().month());
    // Only the fields that UnitClock reads are written; bytes 0 and 5 keep their old values.
    unit[ClockAt + 6] = char(year >= 2000 ? year - 2000 : year - 1900);
}

}  // namespace

VexaUltraInstrument::VexaUltraInstrument(QObject* parent)
    : QObject(parent),
      headers_(UnusedSlots(HeaderSlots, HeaderSize, Unused)),
      ring_(UnusedSlots(RecordSlots, RecordSize, Unused)),
      stxAnswer_(1, DockedInstrument::Ack) {
    base_.setPollAnswer(DockedInstrument::Stx, stxAnswer_);
    base_.setListenBaud(38400);
    base_.setReplyDelayMs(ReplyDelayMs, true);
    base_.setRequestHandler("UD", [this](const QByteArray&) { return datalogger(); });
    base_.setRequestHandler("EX", [this](const QByteArray&) {
        ++exHeard_;
        return QList<QByteArray>{};
    });
    serveConfiguration();
}

void VexaUltraInstrument::serveConfiguration() {
    unit_ = QByteArray(UnitSize, '\0');
    lists_ = QByteArray(ListsSize, ' ');
    base_.setRequestHandler("LS", [this](const QByteArray&) {
        // A second ACK follows after loadDelayMs_ at the program's time scale, unless
        // secondLoadAckMissing_ is set. The handler itself returns no blocks.
        if (!secondLoadAckMissing_) base_.send(QByteArray(1, DockedInstrument::Ack), PacedMs(loadDelayMs_));
        return QList<QByteArray>{};
    });
    base_.setRequestHandler("UE", [this](const QByteArray&) { return configuration(); });
    base_.setRequestHandler("UC", [this](const QByteArray&) { return configuration(); });
    // UQ answers the configuration blocks with the qc_ block appended last.
    base_.setRequestHandler("UQ", [this](const QByteArray&) { return configuration() << qc_; });
    base_.setRequestHandler("UL", [this](const QByteArray&) { return QList<QByteArray>{lists_}; });
    base_.setRequestHandler("DE", [this](const QByteArray&) {
        cleared_ = true;
        ring_ = UnusedSlots(RecordSlots, RecordSize, Unused);
        return QList<QByteArray>{};
    });
    // DC is accepted and judged like the others, but keep() stores nothing for it.
    for (const char* letters : {"DU", "NO", "NL", "N1", "N2", "DC", "DL"}) base_.acceptFrames(letters);
    base_.setFrameJudge([this](const QByteArray& frame, bool sumRight) { return judgeFrame(frame, sumRight); });
    // The faults of "UL" are queued when the request before it is over.
    connect(&base_, &DockedInstrument::transferDone, this, [this](const QByteArray& done) {
        // Only a finished UE or UC arms these faults, and a refusal wins over the lateness count.
        if (done != "UE" && done != "UC") return;
        if (listsRefused_) base_.injectFault(DockedInstrument::Fault::RefuseRequest);
        else if (listsLate_ > 0) base_.injectFault(DockedInstrument::Fault::IgnoreRequest, listsLate_);
    });
}

QList<QByteArray> VexaUltraInstrument::configuration() const {
    const int unitSize = firmwareBelow300_ ? OldUnitSize : UnitSize;
    const int sensorSize = firmwareBelow300_ ? OldSensorSize : SensorSize;
    // The unit block comes from unitNow(), so a running clock shows its current minute; with the
    // old sizes, every block is cut or zero-padded.
    QList<QByteArray> blocks{unitNow().leftJustified(unitSize, '\0', true)};
    for (const QByteArray& sensor : sensors_) blocks << sensor.leftJustified(sensorSize, '\0', true);
    return blocks;
}

char VexaUltraInstrument::judgeFrame(const QByteArray& frame, bool sumRight) {
    // Queued NAKs are spent before the sum is looked at, and a NAKed frame is never kept.
    if (framesToNak_ > 0) {
        --framesToNak_;
        return DockedInstrument::Nak;
    }
    if (!sumRight) return DockedInstrument::Nak;
    if (keepsWrites_) keep(frame);
    return DockedInstrument::Ack;
}

void VexaUltraInstrument::setClockRuns(bool runs) {
    clockRuns_ = runs;
    clockSet_.start();
}

QByteArray VexaUltraInstrument::unitNow() const {
    if (!clockRuns_) return unit_;
    const QDateTime set = UnitClock(unit_);
    // A unit clock that is not a valid date, for example with month byte 0, is sent unchanged.
    if (!set.isValid()) return unit_;
    QByteArray unit = unit_;
    // For example, a clock set to 23:59 on 31 December with year byte 99, plus 2 minutes elapsed,
    // reads 00:01 on 1 January with year byte 0.
    SetUnitClock(unit, set.addMSecs(clockSet_.elapsed()));
    return unit;
}

void VexaUltraInstrument::keep(const QByteArray& frame) {
    const QByteArray letters = frame.left(2);
    // The payload starts after a six-byte head, and bytes 2-3 give its length, high byte first.
    const QByteArray payload = frame.mid(6, (quint8(frame[2]) << 8) | quint8(frame[3]));
    if (letters == "DU") {
        unit_ = payload;
        // A written unit restarts the clock timer, so a running clock continues from the program's
        // time.
        clockSet_.start();
    } else if (letters.startsWith('N')) {
        // The sensor frames of the fitted sensors, O2, LEL, TOX1 and TOX2
        // in turn; the blocks held are those of the fitted ones.
        const int sensor = QByteArray("OL12").indexOf(letters[1]);
        const int fitted = quint8(unit_[39]);
        int at = 0;
        // The index of the held block counts the fitted sensors before this one, one bit each in
        // unit byte 39. With O2, LEL and TOX2 fitted (0Bh), N2 maps to block 2.
        for (int s = 0; s < sensor; ++s) at += (fitted >> s) & 1;
        // A sensor beyond the held blocks is dropped.
        if (sensor >= 0 && at < sensors_.size()) sensors_[at] = payload;
    } else if (letters == "DL") {
        // The 16 places come first, then the 11 users.
        lists_.replace(payload.size() == 240 ? 0 : 240, payload.size(), payload);
    }
}

void VexaUltraInstrument::setHeader(int slot, const QByteArray& header160) {
    headers_.replace(slot * HeaderSize, HeaderSize, header160.leftJustified(HeaderSize, '\0', true));
}

void VexaUltraInstrument::setRecord(int slot, const QByteArray& record32) {
    // Slots wrap modulo RecordSlots, so a session may run past the end of the ring.
    ring_.replace((slot % RecordSlots) * RecordSize, RecordSize, record32.leftJustified(RecordSize, '\0', true));
}

QByteArray VexaUltraInstrument::SessionHeader(const HeaderFields& f) {
    QByteArray header(HeaderSize, '\0');
    // A cursor walks the header, and each helper writes at it and moves it on, so the order of the
    // calls below is the layout. Texts are zero-padded here.
    int at = 0;
    const auto word = [&](int value) {
        PutBigEndian(header, at, quint32(value), 2);
        at += 2;
    };
    const auto stamp = [&](quint32 value) {
        PutBigEndian(header, at, value, 4);
        at += 4;
    };
    const auto text = [&](const QByteArray& value, int length) {
        header.replace(at, length, value.leftJustified(length, '\0', true));
        at += length;
    };
    for (const int value : {f.number, f.serial, f.interval, 0}) word(value);
    text(f.location, 15);
    text(f.user, 15);
    for (const quint8 flag : f.sensorFlags) header[at++] = char(flag);
    stamp(f.start);
    stamp(f.end);
    for (const QByteArray* serial : {&f.o2Serial, &f.lelSerial, &f.tox1Serial, &f.tox2Serial}) text(*serial, 6);
    text(f.o2Name, 4);
    text(f.lelName, 4);
    text(f.tox1Name, 5);
    text(f.tox2Name, 5);
    for (const int value : {f.o2Low, f.o2Peak, f.lelPeak, f.tox1Peak, f.tox2Peak, f.tox1Stel, f.tox2Stel, f.tox1Twa,
                            f.tox2Twa, f.lowTemperature, f.peakTemperature, f.o2LowAlarm, f.o2HighAlarm, f.lelAlarm,
                            f.tox1Alarm, f.tox1StelAlarm, f.tox1TwaAlarm, f.tox2Alarm, f.tox2StelAlarm,
                            f.tox2TwaAlarm})
        word(value);
    for (const quint32 calibration : f.calibrations) stamp(calibration);
    return header;
}

QByteArray VexaUltraInstrument::Record(quint16 word, const std::array<qint16, 14>& readings,
                                       quint16 temperatureBattery) {
    QByteArray record(RecordSize, '\0');
    PutBigEndian(record, 0, word, 2);
    // readings[0] is never written: the first word is word, readings 1-13 fill bytes 2-27, and the
    // temperature and battery word fills bytes 28-29.
    for (int w = 1; w <= 13; ++w) PutBigEndian(record, 2 * w, quint16(readings[std::size_t(w)]), 2);
    PutBigEndian(record, 28, temperatureBattery, 2);
    return record;
}

QByteArray VexaUltraInstrument::Header(int number, quint16 serial, quint16 interval, quint32 startStamp,
                                       quint32 endStamp) {
    HeaderFields fields;
    fields.number = number;
    fields.serial = serial;
    fields.interval = interval;
    fields.start = startStamp;
    fields.end = endStamp;
    return SessionHeader(fields);
}

QByteArray VexaUltraInstrument::Record(quint16 word, qint16 o2Maximum) {
    std::array<qint16, 14> readings{};
    readings[1] = o2Maximum;
    return Record(word, readings, 0);
}

int VexaUltraInstrument::placeSession(int number, int firstSlot, int count, int stride) {
    int slot = firstSlot;
    for (int r = 0; r < count; ++r, slot += stride)
        setRecord(slot, Record(quint16(r == 0 ? StartKind | number : number), qint16(209 - r)));
    // For example, firstSlot RecordSlots - 1 with count 3 and stride 1 fills the last slot, then 0
    // and 1, and returns 2, the slot after the session.
    return slot % RecordSlots;
}

void VexaUltraInstrument::setSilent(bool silent) {
    base_.setPollAnswer(DockedInstrument::Stx, silent ? QByteArray() : stxAnswer_);
}

void VexaUltraInstrument::setStxAnswer(const QByteArray& answer) {
    stxAnswer_ = answer;
    // Sets the poll answer at once, which also ends a setSilent(true).
    base_.setPollAnswer(DockedInstrument::Stx, stxAnswer_);
}

void VexaUltraInstrument::refuseNextRequest() { base_.injectFault(DockedInstrument::Fault::RefuseRequest); }

void VexaUltraInstrument::badSumOnBlock(int block, int times) {
    base_.injectBlockFault(DockedInstrument::Fault::CorruptBlock, block, times);
}

void VexaUltraInstrument::silentMidBlock(int block, int times) {
    // Half a header block for block 0, which UD sends first, and half a record block otherwise.
    base_.setShortBytes((block == 0 ? HeaderBlockSize : RecordBlockSize) / 2);
    base_.injectBlockFault(DockedInstrument::Fault::ShortBlock, block, times);
}

void VexaUltraInstrument::ignoreRequestsAfter(const QByteArray& letters, int times) {
    // Each call adds a connection that fires on every completed transfer of those letters, so
    // several calls stack.
    connect(&base_, &DockedInstrument::transferDone, this, [this, letters, times](const QByteArray& done) {
        if (done == letters) base_.injectFault(DockedInstrument::Fault::IgnoreRequest, times);
    });
}

QList<QByteArray> VexaUltraInstrument::datalogger() const {
    QList<QByteArray> blocks{headers_};
    for (int start = 0; start < ring_.size(); start += RecordBlockSize) {
        const QByteArray block = ring_.mid(start, RecordBlockSize);
        blocks << block;
        const int last = RecordBlockSize - RecordSize;
        // The block whose last record starts with Unused is the last one sent; earlier blocks
        // always go out.
        if ((quint8(block[last]) << 8 | quint8(block[last + 1])) == Unused) break;
    }
    return blocks;
}

}  // namespace fenlor::sim
