/*
 * Serves a Dorrun or Sableon from a DorrunSableonImage over an InfraredInstrument line, with byte
 * builders in drsb that let tests write the instrument's memory by hand. The constructor registers
 * one handler per command letter. Readers answer from the image, and writers (STC, WAE, CLD/CLE)
 * change it, so a later read returns what the program wrote. Queued faults are taken only by the
 * record and event commands, in order. EepromWrites and ServiceCommands keep, in order, the writes
 * and service commands heard.
 */
#include "sim/lib/DorrunSableonInstrument.h"

#include <QDate>
#include <algorithm>

#include "sim/lib/InstrumentClock.h"

namespace fenlor::sim {

namespace drsb {

// Low byte first: Le16(0x1234) gives 0x34 then 0x12.
QByteArray Le16(int value) {
    QByteArray bytes;
    bytes.append(char(value & 0xFF)).append(char((value >> 8) & 0xFF));
    return bytes;
}

// The low 16-bit half goes first, each half low byte first, so the four bytes run from least to
// most significant.
QByteArray Le32(qint64 value) { return Le16(int(value & 0xFFFF)) + Le16(int((value >> 16) & 0xFFFF)); }

// Seconds of the day fit the 17 low bits because 86399 is below 2^17. For 15 June 2042 14:30:10
// the word holds 52210 seconds, day 15 from bit 17, month 6 from bit 22 and 52 years from bit 26.
QByteArray Stamp(int year, int month, int day, int hour, int minute, int second) {
    const quint32 word = quint32(hour * 3600 + minute * 60 + second) | quint32(day) << 17 | quint32(month) << 22 |
                         quint32(year - 1990) << 26;
    return Le32(word);
}

Block SessionHeader(int recordCount, int interval, const QByteArray& sensorFlags, const QByteArray& start,
                    const QByteArray& stop, const QByteArray& firmware) {
    Block header;
    header.word(4, recordCount).put(6, Le32(41234)).word(10, interval).put(12, sensorFlags).put(16, start).put(20, stop);
    // The firmware text is padded with spaces or cut to exactly four bytes, so "3.9" becomes "3.9
    // ".
    header.put(102, firmware.leftJustified(4, ' ', true));
    return header;
}

QByteArray Record(int o2Max, int o2Min, int lelPeak, int lelMin, int tox1Peak, int tox1Min, int tox1Avg,
                  int tox2Peak, int tox2Min, int tox2Avg, int temperatureBattery, int status) {
    // A zero word leads, so the eleven words and the status byte make 2 + 22 + 1 = 25 bytes.
    QByteArray record = Le16(0);
    for (const int value : {o2Max, o2Min, lelPeak, lelMin, tox1Peak, tox1Min, tox1Avg, tox2Peak, tox2Min, tox2Avg,
                            temperatureBattery})
        record += Le16(value);
    return record + char(status);
}

QByteArray Event(const QByteArray& start, int o2Peak, int lelPeak, int tox1Peak, int tox2Peak, int duration) {
    return Event(start, {o2Peak, o2Peak, lelPeak, lelPeak, tox1Peak, tox1Peak, tox2Peak, tox2Peak}, duration);
}

// The start's bytes, eight words and the duration word, so a four-byte stamp gives 22 bytes.
QByteArray Event(const QByteArray& start, const std::array<int, 8>& peaksAndAverages, int duration) {
    QByteArray event = start;
    for (const int value : peaksAndAverages) event += Le16(value);
    return event + Le16(duration);
}

bool IsRealClock(const QByteArray& c) {
    const std::optional<QDateTime> time = ClockTime(c, DateOrder::DayMonthWeekday);
    // The bytes must parse and must also encode back to the very same seven bytes, so a wrong
    // weekday or any other non-canonical byte fails.
    return time && quint8(c[6]) <= 99 && ClockBytes(*time, DateOrder::DayMonthWeekday) == c;
}

}  // namespace drsb

QByteArray EepromWrites::take(const QByteArray& arguments, int blockSize,
                              const std::function<void(int, const QByteArray&)>& store) {
    // An asleep instrument sends back an empty reply, and the write is neither kept nor stored.
    if (asleep_) return {};
    if (arguments.size() != 1 + blockSize) return "NAK";
    const int block = quint8(arguments[0]);
    // The first refusal of this block with a count left is used up. The block is then neither kept
    // nor stored.
    for (auto& refusal : refusals_)
        if (refusal.first == block && refusal.second > 0) {
            --refusal.second;
            return EepromError;
        }
    writes_.append({block, arguments.mid(1)});
    store(block, arguments.mid(1));
    return "ACK";
}

void ServiceCommands::serve(InfraredInstrument& line, std::initializer_list<const char*> letters) {
    for (const char* command : letters)
        line.setHandler(command, [this, &line, command](const QByteArray& arguments) {
            // Each service command is logged with its argument bytes appended to its letters.
            heard_ << QByteArray(command) + arguments;
            // Nothing more is answered, this reply aside.
            line.injectFault(InfraredInstrument::Fault::Silence, 1 << 30);
            return QByteArray("ACK");
        });
}

DorrunSableonInstrument::DorrunSableonInstrument(DorrunSableonImage image)
    : line_(image.model == 12 ? WireProfile::FramedChecksum : WireProfile::Framed), image_(std::move(image)) {
    line_.setHandler("WHO", [this](const QByteArray&) {
        // The model goes out as two digits: 8 is sent as "08".
        return QByteArray("ACK") + QByteArray::number(image_.model).rightJustified(2, '0');
    });
    line_.setHandler("VFL", [this](const QByteArray&) { return "ACK" + image_.flashVersion; });
    line_.setHandler("RAE", [this](const QByteArray& arguments) {
        if (arguments.size() != 1) return QByteArray("NAK");
        const int block = quint8(arguments[0]);
        // Block 1 always reads unitBlock. Block 0 and the other numbers below the list's size read
        // sensorBlocks, the same mapping WAE stores into.
        if (block == 1) return "ACK" + image_.unitBlock;
        if (block < image_.sensorBlocks.size()) return "ACK" + image_.sensorBlocks[block];
        return QByteArray("NAK");
    });
    line_.setHandler("CKD", [this](const QByteArray&) { return checkDatalogger(); });
    line_.setHandler("RSS", [this](const QByteArray& arguments) { return readSession(arguments); });
    line_.setHandler("DSD", [this](const QByteArray& arguments) { return readRecords(arguments); });
    line_.setHandler("CKE", [this](const QByteArray&) {
        return QByteArray("ACK") + char(image_.events.size());
    });
    line_.setHandler("DED", [this](const QByteArray& arguments) { return readEvents(arguments); });
    // The running clock counts from construction until the first accepted STC restarts the timer.
    clockSet_.start();
    line_.setHandler("RTC", [this](const QByteArray&) {
        if (!image_.clockRuns) return "ACK" + image_.clock;
        return "ACK" + ClockRunOn(image_.clock, DateOrder::DayMonthWeekday, clockSet_.elapsed());
    });
    line_.setHandler("STC", [this](const QByteArray& arguments) {
        if (eeprom_.asleep()) return QByteArray();
        // Every clock write is logged before it is checked, refused ones included, but not while
        // the instrument is asleep.
        clockWrites_.append(arguments);
        if (!drsb::IsRealClock(arguments)) return QByteArray("NAK");
        image_.clock = arguments;
        clockSet_.start();
        return QByteArray("ACK");
    });
    line_.forgetOnClear("CLD", [this] {
        image_.sessions.clear();
        // Resetting the count word as well makes CKD report the sessions held afterwards, which is
        // zero.
        image_.sessionCountWord.reset();
    });
    line_.forgetOnClear("CLE", [this] { image_.events.clear(); });
    line_.setHandler("WAE", [this](const QByteArray& arguments) {
        // Block numbers with no place in the image are acknowledged and logged but change nothing.
        return eeprom_.take(arguments, 128, [this](int block, const QByteArray& bytes) {
            if (block == 1)
                image_.unitBlock = bytes;
            else if (block < image_.sensorBlocks.size())
                image_.sensorBlocks[block] = bytes;
        });
    });
    if (image_.model == 12)
        services_.serve(line_, {"SHP", "ALM", "DIA"});
    else
        services_.serve(line_, {"SHP"});
}

void DorrunSableonInstrument::injectFault(Fault fault, int commands) {
    if (commands > 0) faults_.append({fault, commands});
}

std::optional<DorrunSableonInstrument::Fault> DorrunSableonInstrument::takeFault(std::initializer_list<Fault> wanted) {
    if (faults_.isEmpty()) return std::nullopt;
    const Fault fault = faults_.front().first;
    // Only the head of the queue is looked at: a fault meant for other commands stays there and
    // holds back every fault behind it.
    if (std::find(wanted.begin(), wanted.end(), fault) == wanted.end()) return std::nullopt;
    if (--faults_.front().second == 0) faults_.removeFirst();
    return fault;
}

QByteArray DorrunSableonInstrument::checkDatalogger() const {
    if (image_.checkAnswer) return "ACK" + *image_.checkAnswer;
    const quint16 word = image_.sessionCountWord.value_or(quint16(image_.sessions.size()));
    QByteArray reply("ACK");
    // The count goes high byte first: three sessions give "ACK" 0x00 0x03.
    reply.append(char(word >> 8)).append(char(word & 0xFF));
    return reply;
}

QByteArray DorrunSableonInstrument::readSession(const QByteArray& arguments) {
    const int number = BigEndianNumber(arguments);
    if (arguments.size() != 1 || number < 1 || number > image_.sessions.size()) return InvalidSession;
    return "ACK" + image_.sessions[number - 1].header;
}

QByteArray DorrunSableonInstrument::readRecords(const QByteArray& arguments) {
    // Session number, first record (high byte first), number of records.
    if (arguments.size() != 4) return "NAK";
    const int number = quint8(arguments[0]);
    const int first = BigEndianNumber(arguments.mid(1, 2));
    int asked = quint8(arguments[3]);
    if (number < 1 || number > image_.sessions.size()) return InvalidSession;
    const QList<QByteArray>& records = image_.sessions[number - 1].records;
    if (first < 1 || first > records.size()) return DataNotFound;
    // A fault is taken only after the request has passed the session and record checks.
    const std::optional<Fault> fault =
        takeFault({Fault::ShortReply, Fault::RecordCountEleven, Fault::MiscountedRecords});
    if (fault == Fault::RecordCountEleven) asked = 11;
    // The list is cut short at its end: with 5 records, first 3 and 10 asked, 3 records go out and
    // 3 is announced.
    const QList<QByteArray> block = records.mid(first - 1, asked);
    const int announced = int(block.size()) + (fault == Fault::MiscountedRecords ? 1 : 0);
    // The first record number is echoed low byte first, though the request sends it high byte
    // first: 300 comes as 0x01 0x2C and goes back as 0x2C 0x01.
    QByteArray reply = "ACK" + drsb::Le16(first) + char(announced) + block.join();
    if (fault == Fault::ShortReply) reply.chop(1);
    return reply;
}

QByteArray DorrunSableonInstrument::readEvents(const QByteArray& arguments) {
    if (arguments.size() != 2) return "NAK";
    const int first = quint8(arguments[0]);
    const int asked = quint8(arguments[1]);
    // Unlike DSD, this fault is taken before the range check, so a request that is out of range
    // still uses up the queued fault.
    const std::optional<Fault> fault = takeFault({Fault::ShortReply, Fault::EventOverflow, Fault::EventsNotFound});
    if (fault == Fault::EventsNotFound || first < 1 || first > image_.events.size()) return DataNotFound;
    const QList<QByteArray> block = image_.events.mid(first - 1, asked);
    QByteArray body = block.join();
    int announced = int(block.size());
    if (fault == Fault::EventOverflow) {
        ++announced;
        body += block.back();
    }
    QByteArray reply = QByteArray("ACK") + char(first) + char(announced) + body;
    if (fault == Fault::ShortReply) reply.chop(1);
    return reply;
}

}  // namespace fenlor::sim
