/*
 * Builds the byte images a Kiro-family simulator serves and wires them to an InfraredInstrument.
 * The kiro helpers pack unit blocks, session headers, records and events. The constructor installs
 * one handler per command that reads or edits the held KiroImage. The handlers capture this, so
 * changes made through image() between commands show in later replies. One timer runs from
 * construction for the seconds counter, and another from the last clock write for a running clock.
 * The profile functions at the end assemble ready-made images.
 */
#include "sim/lib/KiroInstrument.h"

#include <QDate>

#include "sim/lib/InstrumentClock.h"

namespace fenlor::sim {

namespace kiro {

Block UnitBlock(int unitType, int firmwareCode, int serial, int sensorType, int configFlags,
                const QByteArray& lastFullCal) {
    Block unit(64);
    // Offsets 6, 58, 61 and 62 get fixed values; the serial goes in as four bytes at 22 and the
    // calibration bytes at 46.
    unit.word(0, unitType).word(2, firmwareCode).word(6, 60).byte(16, configFlags).put(22, Le32(serial));
    unit.word(34, sensorType).put(46, lastFullCal).word(58, 1234).byte(61, 8).word(62, 0xBEEF);
    return unit;
}

Block SessionHeader(const Header& h) {
    Block header(64);
    header.word(4, h.points).put(6, h.start).put(10, h.stop).put(14, Le32(h.serial)).word(18, h.interval);
    header.byte(21, h.option);
    // The eleven readings and levels fill consecutive two-byte words from 22 through 42, ending
    // where zeroCal starts at 44.
    int offset = 22;
    for (const int value : {h.min, h.peak, h.average, h.twa, h.stel, h.lowTemp, h.peakTemp, h.danger, h.warning,
                            h.twaLevel, h.stelLevel}) {
        header.word(offset, value);
        offset += 2;
    }
    header.put(44, h.zeroCal).put(48, h.spanCal);
    // The firmware text is padded or cut to exactly four bytes: "2.1" gains a trailing space,
    // while a longer text is truncated.
    header.put(52, h.firmware.leftJustified(4, ' ', true)).byte(56, h.alarmByte).word(60, h.sensorType);
    header.word(62, h.peakStel);
    return header;
}

QByteArray Record(int status, int peak, int min, int average) {
    // Eight bytes: the marker, the status, then peak, min and average as two-byte words.
    return QByteArray(1, '\x5A') + char(status) + Le16(peak) + Le16(min) + Le16(average);
}

QByteArray Event(const QByteArray& start, int peak, int average, int duration) {
    return start + Le16(peak) + Le16(average) + Le16(duration);
}

}  // namespace kiro

namespace {

QByteArray Byte(int value) { return QByteArray(1, char(value)); }

}  // namespace

// Models 9 and 10 talk framed; every other model is unframed.
KiroInstrument::KiroInstrument(KiroImage image)
    : line_(image.model == 9 || image.model == 10 ? WireProfile::Framed : WireProfile::Unframed),
      image_(std::move(image)) {
    line_.setHandler("WHO", [this](const QByteArray&) {
        return "ACK" + QByteArray::number(image_.model).rightJustified(2, '0');
    });
    line_.setHandler("VFL", [this](const QByteArray&) { return "ACK" + image_.flashVersion; });
    line_.setHandler("FLV", [this](const QByteArray&) { return "ACK" + image_.flavor; });
    line_.setHandler("RAE", [this](const QByteArray& arguments) {
        if (arguments == Byte(1)) return "ACK" + image_.unitBlock;
        if (arguments == Byte(2)) return "ACK" + image_.sensorBlock;
        return QByteArray("NAK");
    });
    started_.start();
    clockSet_.start();
    line_.setHandler("RSC", [this](const QByteArray&) { return "ACK" + kiro::Le32(secondsCounter()); });
    line_.setHandler("CKD", [this](const QByteArray&) { return checkDatalogger(); });
    line_.setHandler("RSS", [this](const QByteArray& arguments) { return readSession(arguments); });
    line_.setHandler("DSD", [this](const QByteArray& arguments) { return readRecords(arguments); });
    line_.setHandler("CKE", [this](const QByteArray&) { return "ACK" + Byte(int(image_.events.size())); });
    line_.setHandler("DED", [this](const QByteArray& arguments) { return readEvents(arguments); });
    line_.setHandler("STC", [this](const QByteArray& arguments) {
        // An asleep EEPROM writer leaves STC unanswered. Otherwise every attempt is logged, even
        // one the clock check then refuses.
        if (eeprom_.asleep()) return QByteArray();
        clockWrites_.append(arguments);
        if (!drsb::IsRealClock(arguments)) return QByteArray("NAK");
        image_.clock = arguments;
        // Restarting clockSet_ makes a running clock count on from the time just written.
        clockSet_.start();
        return QByteArray("ACK");
    });
    line_.setHandler("RTC", [this](const QByteArray&) {
        if (!image_.clockRuns) return "ACK" + image_.clock;
        // A running clock adds the time since the last accepted STC, or since construction if
        // none.
        return "ACK" + ClockRunOn(image_.clock, DateOrder::DayMonthWeekday, clockSet_.elapsed());
    });
    line_.forgetOnClear("CLD", [this] {
        image_.sessions.clear();
        // With sessionCount reset as well, CKD reports zero afterwards unless checkAnswer is set.
        image_.sessionCount.reset();
    });
    line_.forgetOnClear("CLE", [this] { image_.events.clear(); });
    line_.setHandler("WAE", [this](const QByteArray& arguments) {
        // A written block 1 or 2 replaces the unit or sensor block, so later RAE reads return what
        // was written.
        return eeprom_.take(arguments, 64, [this](int block, const QByteArray& bytes) {
            if (block == 1) image_.unitBlock = bytes;
            if (block == 2) image_.sensorBlock = bytes;
        });
    });
    // The KiroVision has no factory services of its own.
    if (image_.model == 9 || image_.model == 10) services_.serve(line_, {"SHP", "ALM", "DIA", "SET"});
    QObject::connect(&line_, &InfraredInstrument::commandReceived, &line_, [this](const QByteArray& body) {
        // This hook fires before the reply is built, so the DropLine fault injected here meets
        // this DSD's reply when no earlier fault is queued. body[3] is the session and the next
        // two bytes the first record. Example: a DSD for session 2 starting at record 11 triggers
        // the cut-off, but only once.
        if (!cutOffSession_ || !body.startsWith("DSD") || body.size() != 7) return;
        if (quint8(body[3]) == *cutOffSession_ && BigEndianNumber(body.mid(4, 2)) > 1) {
            cutOffSession_.reset();
            line_.injectFault(InfraredInstrument::Fault::DropLine);
        }
    });
}

QByteArray KiroInstrument::checkDatalogger() const {
    if (image_.checkAnswer) return "ACK" + *image_.checkAnswer;
    return "ACK" + Byte(image_.sessionCount.value_or(int(image_.sessions.size())));
}

quint32 KiroInstrument::secondsCounter() const {
    // The counter advances only while clockRuns is set, by whole seconds since construction;
    // started_ is never restarted.
    return image_.secondsCounter + (image_.clockRuns ? quint32(started_.elapsed() / 1000) : 0);
}

QByteArray KiroInstrument::readSession(const QByteArray& arguments) const {
    // The number may arrive in any number of bytes; for example, 00 02 selects the second session.
    // An out-of-range number is answered with ACK and text rather than NAK.
    const int number = BigEndianNumber(arguments);
    if (number < 1 || number > image_.sessions.size()) return "ACKInvalid Session Number";
    return "ACK" + image_.sessions[number - 1].header;
}

QByteArray KiroInstrument::readRecords(const QByteArray& arguments) const {
    // Session, first record (high byte first), number of records.
    if (arguments.size() != 4) return "NAK";
    const int number = quint8(arguments[0]);
    const int first = BigEndianNumber(arguments.mid(1, 2));
    const int asked = quint8(arguments[3]);
    if (number < 1 || number > image_.sessions.size()) return "ACKInvalid Session Number";
    const QList<QByteArray>& records = image_.sessions[number - 1].records;
    if (first < 1 || first > records.size()) return "ACKDataNotFound";
    // mid stops at the end of the list, so the count byte reports what is actually returned.
    // Example: with 20 records, first 18 and 10 asked, records 18 to 20 go out with count 3. The
    // first record is echoed low byte first, though it was asked high byte first.
    const QList<QByteArray> block = records.mid(first - 1, asked);
    return "ACK" + kiro::Le16(first) + Byte(int(block.size())) + block.join();
}

QByteArray KiroInstrument::readEvents(const QByteArray& arguments) {
    if (arguments.size() != 2) return "NAK";
    const int first = quint8(arguments[0]);
    const int asked = quint8(arguments[1]);
    if (first < 1 || first > image_.events.size()) return "ACKDataNotFound";
    QList<QByteArray> block = image_.events.mid(first - 1, asked);
    // removeOne consumes one queued EventOverflow; the last event is repeated and included in the
    // count byte.
    if (faults_.removeOne(Fault::EventOverflow)) block << block.back();
    return "ACK" + Byte(first) + Byte(int(block.size())) + block.join();
}

// ---- Profiles ----------------------------------------------------------------------------

namespace {

using kiro::Header;

QList<QByteArray> Records(int count, int peak) {
    QList<QByteArray> records;
    // Only record 2 gets status 0x02. Record i has peak peak+i, min i and average peak/2, so
    // Records(20, 240) starts with 241, 1 and 120.
    for (int i = 1; i <= count; ++i) records << kiro::Record(i == 2 ? 0x02 : 0, peak + i, i, peak / 2);
    return records;
}

// Counters of 2010-03-04 at the given hour, for an instrument whose counter
// reads `now` at 12:00 that day.
QByteArray CounterAt(quint32 now, int hour, int minute) {
    // Example: with now at 100000, 09:00 lies 10800 seconds before noon, which gives 89200.
    return kiro::Le32(qint64(now) - (12 * 3600 - (hour * 3600 + minute * 60)));
}

}  // namespace

KiroImage KiroPro905() {
    KiroImage image;
    image.model = 9;
    image.flashVersion = "9.05";
    image.flavor = "S-1 plus";
    image.unitBlock = kiro::UnitBlock(9, 905, 51234, 1, 0, kiro::Stamp(2009, 12, 1, 9, 0, 0));
    Header first;
    first.points = 20;
    first.start = kiro::Stamp(2010, 3, 4, 10, 0, 0);
    first.stop = kiro::Stamp(2010, 3, 4, 10, 21, 0);
    first.min = 0, first.peak = 250, first.average = 40, first.twa = 30, first.stel = 80, first.peakStel = 90;
    first.danger = 350, first.warning = 250, first.twaLevel = 350, first.stelLevel = 1000;
    first.alarmByte = 0x2A;
    // The second session keeps the first one's levels and readings, changing only points, times,
    // alarm byte and peak.
    Header second = first;
    second.points = 30;
    second.start = kiro::Stamp(2010, 3, 5, 8, 0, 0);
    second.stop = kiro::Stamp(2010, 3, 5, 8, 31, 0);
    second.alarmByte = 0;
    second.peak = 120;
    image.sessions = {{kiro::SessionHeader(first), Records(20, 240)}, {kiro::SessionHeader(second), Records(30, 100)}};
    image.events = {kiro::Event(kiro::Stamp(2010, 3, 4, 10, 5, 0), 250, 200, 90),
                    kiro::Event(kiro::Stamp(2010, 3, 6, 7, 0, 0), 400, 300, 65535),
                    kiro::Event(kiro::Stamp(2010, 3, 6, 9, 0, 0), 150, 120, 30)};
    return image;
}

KiroImage KiroPro740() {
    // The 9.05 image with one session and two events, and its own version and serial.
    KiroImage image = KiroPro905();
    image.flashVersion = "7.40";
    image.unitBlock = kiro::UnitBlock(9, 740, 51235, 1, 0, kiro::Stamp(2009, 12, 1, 9, 0, 0));
    image.sessions.removeLast();
    image.events.removeLast();
    return image;
}

KiroImage KiroLtd690() {
    KiroImage image;
    image.model = 10;
    image.flashVersion = "6.90";
    image.flavor.clear();
    image.unitBlock = kiro::UnitBlock(10, 690, 61234, 2);
    image.events = {kiro::Event(CounterAt(image.secondsCounter, 9, 0), 120, 80, 300),
                    kiro::Event(CounterAt(image.secondsCounter, 10, 30), 250, 150, 65535),
                    kiro::Event(kiro::Le32(0xFFFFFFFF), 50, 20, 10)};
    return image;
}

KiroImage KiroVisionEXMethane() {
    KiroImage image;
    image.model = 13;
    image.flashVersion = "2.10";
    image.flavor.clear();
    image.unitBlock = kiro::UnitBlock(13, 210, 71234, 13, 0x80);
    Header h;
    h.points = 8;
    h.start = CounterAt(image.secondsCounter, 9, 0);
    h.stop = CounterAt(image.secondsCounter, 9, 9);
    h.serial = 71234;
    h.option = 0x01;  // the LEL sensor reads methane
    h.peak = 1000, h.min = 0, h.average = 200;
    h.danger = 400, h.warning = 200;
    h.firmware = "2.10";
    h.alarmByte = 0x02;
    h.sensorType = 13;
    image.sessions = {{kiro::SessionHeader(h), Records(8, 990)}};
    image.events = {kiro::Event(CounterAt(image.secondsCounter, 9, 3), 1000, 600, 120)};
    return image;
}

KiroImage KiroVisionIR() {
    // Starts from the methane image and keeps its flash version and empty flavor, but replaces the
    // model, unit block, session and events.
    KiroImage image = KiroVisionEXMethane();
    image.model = 14;
    image.unitBlock = kiro::UnitBlock(14, 210, 81234, 15, 0x80);
    Header h;
    h.points = 5;
    h.start = CounterAt(image.secondsCounter, 10, 0);
    h.stop = CounterAt(image.secondsCounter, 10, 6);
    h.serial = 81234;
    h.peak = 500, h.min = 30, h.average = 40, h.twa = 45, h.stel = 60, h.peakStel = 70;
    h.danger = 1000, h.warning = 500, h.twaLevel = 500, h.stelLevel = 3000;
    h.firmware = "2.10";
    h.sensorType = 15;
    image.sessions = {{kiro::SessionHeader(h), Records(5, 480)}};
    image.events.clear();
    return image;
}

}  // namespace fenlor::sim
