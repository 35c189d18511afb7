/*
 * Builds Vexa Lite and Halvex 3 session headers and records field by field, and simulates either
 * instrument on an unframed InfraredInstrument line. The constructor maps each three-letter
 * command to a handler. The handlers read the VexaLiteImage at call time, so a test may change the
 * image between commands. The write commands store into the image and log each write in order of
 * arrival. Faults queued with injectFault are consumed through takeFault, strictly in queue order,
 * by the commands that can apply them. refuseBlockWrites works per block, beside that queue.
 */
#include "sim/lib/VexaLiteInstrument.h"

#include <algorithm>

#include "sim/lib/InstrumentClock.h"

namespace fenlor::sim {

namespace vexalite {

namespace {

class BigEndianWriter {
public:
    // Only the low 16 bits of the value are kept: 70000 (11170h) writes 11h 70h.
    void word(int value) { bytes_.append(char((value >> 8) & 0xFF)).append(char(value & 0xFF)); }
    void stamp(quint32 value) {
        word(int(value >> 16));
        word(int(value & 0xFFFF));
    }
    // Pads with spaces or cuts to exactly length bytes.
    void text(const QByteArray& text, int length) { bytes_ += text.leftJustified(length, ' ', true); }
    void bytes(const std::array<quint8, 4>& bytes) {
        for (const quint8 b : bytes) bytes_.append(char(b));
    }
    void byte(int value) { bytes_.append(char(value)); }
    const QByteArray& result() const { return bytes_; }

private:
    QByteArray bytes_;
};

}  // namespace

QByteArray SessionHeader(int model, bool withHC, const SessionHeaderFields& f) {
    // Any model other than 3 gets the Vexa Lite layout.
    const bool hvx3 = model == 3;
    // The TOX places of the model, in the header's order.
    const QList<Gas> tox = hvx3 ? QList<Gas>{TOX1, TOX2, TOX3, CO2} : QList<Gas>{TOX1, TOX2};
    BigEndianWriter w;
    w.stamp(0);
    w.stamp(0);
    for (const int value : {f.points, f.unitId, f.interval, 0}) w.word(value);
    w.text(f.location, 15);
    w.text(f.user, 15);
    w.bytes(f.sensorOptions);
    w.stamp(f.start);
    w.stamp(f.stop);
    for (const Gas gas : QList<Gas>{O2, LEL} + tox) w.text(f.serials[gas], 6);
    w.text(f.names[O2], 4);
    w.text(f.names[LEL], 4);
    // The two TOX places get five-character names; TOX3 and CO2 get four.
    for (const Gas gas : tox) w.text(f.names[gas], gas == TOX1 || gas == TOX2 ? 5 : 4);
    for (const int value : {f.min[O2], f.peak[O2], f.average[O2], f.min[LEL], f.peak[LEL], f.average[LEL]})
        w.word(value);
    // Five groups (min, peak, STEL, TWA, average), each written over every TOX place in order.
    for (const auto* values : {&f.min, &f.peak, &f.stel, &f.twa, &f.average})
        for (const Gas gas : tox) w.word((*values)[gas]);
    for (const int value : {f.lowTemperature, f.peakTemperature, f.o2LowAlarm, f.o2HighAlarm, f.ceiling[LEL]})
        w.word(value);
    for (const Gas gas : tox)
        for (const int value : {f.ceiling[gas], f.stelAlarm[gas], f.twaAlarm[gas]}) w.word(value);
    for (const Gas gas : QList<Gas>{LEL} + tox) w.stamp(f.spanCal[gas]);
    for (const Gas gas : QList<Gas>{O2, LEL} + tox) w.stamp(f.zeroCal[gas]);
    w.text(f.firmware, 4);
    w.bytes(f.alarmFlags);
    if (hvx3) w.bytes(f.alarmFlags2);
    w.byte(f.sessionAlarmByte);
    // The model 1 header ends here at 191 bytes.
    if (!hvx3) return w.result();
    w.byte(f.structureVersion);
    // Without the HC members the Halvex 3 header is 264 bytes; they add 28 more, for 292.
    if (!withHC) return w.result();
    for (const int value : {f.min[HC], f.peak[HC], f.stel[HC], f.twa[HC], f.average[HC], f.ceiling[HC],
                            f.stelAlarm[HC], f.twaAlarm[HC]})
        w.word(value);
    w.stamp(f.spanCal[HC]);
    w.stamp(f.zeroCal[HC]);
    w.word(f.hcCalGasIndex);
    w.word(f.hcCalGasRatio);
    return w.result();
}

QByteArray Record(int model, const std::array<bool, GasCount>& logged, const RecordFields& f) {
    const bool hvx3 = model == 3;
    BigEndianWriter w;
    w.word(f.lead);
    w.word(f.temperatureBattery);
    w.bytes(f.alarmFlags);
    if (hvx3) w.bytes(f.alarmFlags2);
    w.word(f.trail);
    // Writes the first count readings of one place, or nothing when the place is not logged. For
    // example, a model 1 record with only O2 and TOX1 logged is 10 + 6 + 10 = 26 bytes.
    const auto values = [&](Gas gas, int count) {
        if (!logged[gas]) return;
        for (int i = 0; i < count; ++i) w.word(f.values[gas][std::size_t(i)]);
    };
    values(O2, 3);
    values(LEL, 2);
    // On the Halvex 3 the HC group follows LEL; model 1 never writes it, whatever logged says.
    if (hvx3) values(HC, 5);
    values(TOX1, 5);
    values(TOX2, 5);
    if (hvx3) {
        values(TOX3, 5);
        values(CO2, 5);
    }
    return w.result();
}

}  // namespace vexalite

VexaLiteHalvexInstrument::VexaLiteHalvexInstrument(VexaLiteImage image)
    : line_(WireProfile::Unframed), image_(std::move(image)) {
    // The model byte follows the image, so a test may change it later.
    line_.setHandler("WHO", [this](const QByteArray&) { return QByteArray("ACK") + char(image_.model); });
    line_.setHandler("BIM", [this](const QByteArray&) {
        return QByteArray(image_.bimEchoes ? "ACKBIM" : "ACK");
    });
    line_.setHandler("VER", [this](const QByteArray&) { return "ACK" + image_.otpVersion; });
    line_.setHandler("VFL", [this](const QByteArray&) { return "ACK" + image_.flashVersion; });
    line_.setHandler("CKD", [this](const QByteArray&) { return checkDatalogger(); });
    // The timer runs from construction, so an image with clockRuns keeps time from the moment the
    // instrument is built until an STC resets it.
    clockSet_.start();
    line_.setHandler("RTC", [this](const QByteArray&) { return "ACK" + readClock(); });
    line_.setHandler("RAE", [this](const QByteArray& arguments) {
        // Block number, then a byte the instrument ignores.
        if (arguments.size() != 2) return QByteArray("NAK");
        const auto block = image_.blocks.constFind(quint8(arguments[0]));
        return block == image_.blocks.constEnd() ? QByteArray("NAK") : "ACK" + *block;
    });
    line_.setHandler("RUL", [this](const QByteArray&) { return "ACK" + image_.lists; });
    line_.setHandler("RSS", [this](const QByteArray& arguments) { return readSession(arguments); });
    line_.setHandler("DSD", [this](const QByteArray& arguments) { return readRecords(arguments); });
    line_.setHandler("STC", [this](const QByteArray& arguments) {
        // The fault is taken before the size check, so even a malformed STC spends a queued EEPROM
        // error.
        if (takeFault({Fault::EepromWriteError})) return QByteArray(EepromError);
        if (arguments.size() != 7) return QByteArray("NAK");
        image_.clock = arguments;
        // Restarting the timer makes a running clock continue from the written value.
        clockSet_.start();
        clockWrites_.append(arguments);
        return QByteArray("ACK");
    });
    line_.setHandler("WAE", [this](const QByteArray& arguments) { return writeBlock(arguments); });
    line_.setHandler("WUL", [this](const QByteArray& arguments) {
        if (takeFault({Fault::EepromWriteError})) return QByteArray(EepromError);
        image_.lists = arguments;
        listWrites_.append(arguments);
        return QByteArray("ACK");
    });
    // CLD also drops any count override, so CKD then reports zero sessions.
    line_.forgetOnClear("CLD", [this] {
        image_.sessions.clear();
        image_.sessionCountWord.reset();
    });
    // STB and JMP are acknowledged by the line itself.
}

void VexaLiteHalvexInstrument::injectFault(Fault fault, int commands) {
    // A count of zero or less queues nothing.
    if (commands > 0) faults_.append({fault, commands});
}

std::optional<VexaLiteHalvexInstrument::Fault> VexaLiteHalvexInstrument::takeFault(
    std::initializer_list<Fault> wanted) {
    // A fault waits for a command it can apply to, so a test can queue a
    // block fault ahead of the identity and list commands that come first.
    if (faults_.isEmpty()) return std::nullopt;
    const Fault fault = faults_.front().first;
    // Only the front fault is looked at, so one that this command cannot take holds back
    // everything behind it. For example, with the queue [ShortBlock, EepromWriteError x2], a WAE
    // passes untouched, the next DSD takes ShortBlock, and then two writes are refused.
    if (std::find(wanted.begin(), wanted.end(), fault) == wanted.end()) return std::nullopt;
    if (--faults_.front().second == 0) faults_.removeFirst();
    return fault;
}

QByteArray VexaLiteHalvexInstrument::checkDatalogger() const {
    // A board that is not a datalogger wins over boardAnswer and over the count.
    if (!image_.dataloggerBoard) return "ACK" + QByteArray(NotDatalogger) + image_.boardTail;
    if (image_.boardAnswer) return "ACK" + *image_.boardAnswer;
    // For example, three sessions and no override give ACK followed by 00h 03h.
    const quint16 word = image_.sessionCountWord.value_or(quint16(image_.sessions.size()));
    QByteArray reply("ACK");
    reply.append(char(word >> 8)).append(char(word & 0xFF));
    return reply;
}

QByteArray VexaLiteHalvexInstrument::readClock() const {
    if (!image_.clockRuns) return image_.clock;
    const DateOrder order = image_.model == 3 ? DateOrder::WeekdayDayMonth : DateOrder::DayMonthWeekday;
    // Adds the milliseconds since the clock was last set; the model only chooses the field order
    // that ClockRunOn walks.
    return ClockRunOn(image_.clock, order, clockSet_.elapsed());
}

QByteArray VexaLiteHalvexInstrument::readSession(const QByteArray& arguments) const {
    const int number = BigEndianNumber(arguments);  // 1-based
    if (arguments.isEmpty() || number < 1 || number > image_.sessions.size() || !image_.sessions[number - 1].found)
        return SessionMissing;
    return "ACK" + image_.sessions[number - 1].header;
}

QByteArray VexaLiteHalvexInstrument::readRecords(const QByteArray& arguments) {
    // Session number (one or more bytes), first record (two bytes, 1-based),
    // number of records (one byte).
    if (arguments.size() < 4) return "NAK";
    // For example, arguments 01 00 05 0A ask for session 1, ten records from record 5. A longer
    // session number may come before the last three bytes.
    const int number = BigEndianNumber(arguments.left(arguments.size() - 3));
    const int first = BigEndianNumber(arguments.mid(arguments.size() - 3, 2));
    const int asked = quint8(arguments.back());
    // This check runs before takeFault, so a request for a missing session leaves the fault queue
    // untouched.
    if (number < 1 || number > image_.sessions.size() || !image_.sessions[number - 1].found)
        return SessionMissing;
    const std::optional<Fault> fault = takeFault(
        {Fault::ShortBlock, Fault::ZeroRecords, Fault::TooManyRecords, Fault::SessionNotFound});
    if (fault == Fault::SessionNotFound) return SessionMissing;
    if (fault == Fault::ZeroRecords) return QByteArray("ACK") + char(0);

    const QList<QByteArray>& records = image_.sessions[number - 1].records;
    // This check comes after takeFault, so a queued fault is spent even when the first record is
    // out of range.
    if (first < 1 || first > records.size()) return DataMissing;
    // Near the end of a session fewer records come back, and the announced count follows: asking
    // for 10 from record 8 of 12 yields 5.
    const QList<QByteArray> block = records.mid(first - 1, asked);
    QByteArray data = block.join();
    int announced = int(block.size());
    if (fault == Fault::TooManyRecords) announced = asked + 1;
    // Cuts off half of the last record, at least one byte, so the block ends inside it: a 30-byte
    // record loses 15.
    if (fault == Fault::ShortBlock && !block.isEmpty()) data.chop(qMax<qsizetype>(1, block.back().size() / 2));
    return QByteArray("ACK") + char(announced) + data;
}

QByteArray VexaLiteHalvexInstrument::writeBlock(const QByteArray& arguments) {
    // Block number, a filler byte FF, then the block image.
    if (takeFault({Fault::EepromWriteError})) return EepromError;
    if (arguments.size() < 2 || quint8(arguments[1]) != 0xFF) return "NAK";
    const int block = quint8(arguments[0]);
    // Per-block refusals are checked apart from the fault queue. QMap::value gives 0 for a block
    // never refused.
    if (refusedWrites_.value(block) > 0) {
        --refusedWrites_[block];
        return EepromError;
    }
    const QByteArray bytes = arguments.mid(2);
    image_.blocks[block] = bytes;
    blockWrites_.append({block, bytes});
    return "ACK";
}

}  // namespace fenlor::sim
