#pragma once
#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QPair>
#include <array>
#include <functional>
#include <optional>

#include "sim/lib/InfraredInstrument.h"

namespace fenlor::sim {

// Packs the bytes a Dorrun or Sableon holds, written here from the
// instruments' layouts (offsets counted by hand, words low byte first) so
// that the decoders under test never check themselves against the
// program's own encoders.
namespace drsb {

QByteArray Le16(int value);
QByteArray Le32(qint64 value);
// A packed date and time as the instrument sends it: a 32-bit word, low byte
// first, of seconds of the day (bits 0-16), day (17-21), month (22-25) and
// years since 1990 (26-31).
QByteArray Stamp(int year, int month, int day, int hour, int minute, int second);

// A 128-byte block of zeros with fields put at byte offsets.
class Block {
public:
    explicit Block(int size = 128) : bytes_(size, '\0') {}
    Block& word(int offset, int value) { return put(offset, Le16(value)); }
    Block& byte(int offset, int value) { return put(offset, QByteArray(1, char(value))); }
    Block& put(int offset, const QByteArray& bytes) {
        bytes_.replace(offset, bytes.size(), bytes);
        return *this;
    }
    const QByteArray& bytes() const { return bytes_; }
    operator QByteArray() const { return bytes_; }

private:
    QByteArray bytes_;
};

// A session header: record count, interval, sensor flag bytes as received
// (O2/LEL/TOX bits first), start and stop, and the firmware text; readings
// and levels are put in by the caller.
Block SessionHeader(int recordCount, int interval, const QByteArray& sensorFlags, const QByteArray& start,
                    const QByteArray& stop, const QByteArray& firmware = "3.90");
// A 25-byte record: O2 max and min, LEL peak and min, TOX1 peak, min, average,
// TOX2 peak, min, average, the temperature and battery word and the status.
QByteArray Record(int o2Max, int o2Min, int lelPeak, int lelMin, int tox1Peak, int tox1Min, int tox1Avg,
                  int tox2Peak, int tox2Min, int tox2Avg, int temperatureBattery = 0x4848, int status = 0);
// A 22-byte Dorrun event: start, nine words (O2, LEL, TOX1, TOX2 peak and
// average, duration); this one gives each average its peak.
QByteArray Event(const QByteArray& start, int o2Peak, int lelPeak, int tox1Peak, int tox2Peak, int duration);
QByteArray Event(const QByteArray& start, const std::array<int, 8>& peaksAndAverages, int duration);

// A real clock: seconds and minutes 0-59, hour 0-23, a day of its month,
// the weekday of that date (1 Sunday) and a year the pivot 90 reads back.
bool IsRealClock(const QByteArray& clock);

}  // namespace drsb

// The family's memory writes ("WAE": block number, then the block), kept in
// order; knobs make the instrument refuse a block with its EEPROM error or
// fall asleep before the upload, answering no write and no clock.
class EepromWrites {
public:
    struct Write {
        int block;
        QByteArray bytes;
    };
    static constexpr const char* EepromError = "ACKERROR WRITING TO EEPROM";

    void refuse(int block, int times) { refusals_.append({block, times}); }
    void fallAsleep() { asleep_ = true; }
    bool asleep() const { return asleep_; }
    // The reply to a write whose arguments are these; `store` keeps an
    // accepted block in the image.
    QByteArray take(const QByteArray& arguments, int blockSize, const std::function<void(int, const QByteArray&)>& store);
    const QList<Write>& writes() const { return writes_; }

private:
    QList<QPair<int, int>> refusals_;
    QList<Write> writes_;
    bool asleep_ = false;
};

// The factory service commands a model takes ("SHP", "ALM", "DIA", "SET"),
// kept in order with their arguments. Each is acknowledged; then the
// instrument is in its service mode and answers nothing more on the line.
class ServiceCommands {
public:
    void serve(InfraredInstrument& line, std::initializer_list<const char*> letters);
    // Letters and argument bytes of every service command heard.
    const QList<QByteArray>& heard() const { return heard_; }

private:
    QList<QByteArray> heard_;
};

// What a Dorrun or Sableon holds.
struct DorrunSableonImage {
    struct Session {
        QByteArray header;          // 128 bytes
        QList<QByteArray> records;  // 25 bytes each (may be more than the header counts)
    };

    int model = 12;                  // 12 Dorrun, 8 Sableon
    QByteArray flashVersion = "3.90";  // four characters
    QByteArray unitBlock = drsb::Block();
    QList<QByteArray> sensorBlocks{drsb::Block(), drsb::Block(), drsb::Block(), drsb::Block(), drsb::Block(),
                                   drsb::Block()};  // by block number
    // CKD: a count word as sent (high byte first); unset: the sessions held.
    std::optional<quint16> sessionCountWord;
    // CKD answered with this text after "ACK" instead of a count.
    std::optional<QByteArray> checkAnswer;
    QList<Session> sessions;
    QList<QByteArray> events;  // Dorrun only, 22 bytes each
    QByteArray clock = QByteArray::fromHex("0A1E0E0F06022A");  // 14:30:10, 15 June (20)42
    bool clockRuns = false;  // the clock keeps time from the moment it was set
};

// A Dorrun (framed, checksum both ways) or Sableon (framed) on a
// pseudo-terminal, answering from an image and keeping what is written; a
// cleared datalogger ("CLD") or event log ("CLE") holds nothing more.
class DorrunSableonInstrument {
public:
    // Misbehaviour of the record, event and block commands, taken in order by
    // the first command each applies to.
    enum class Fault {
        ShortReply,        // a DSD or DED reply loses its last byte
        RecordCountEleven, // a DSD reply announcing (and holding) 11 records
        MiscountedRecords, // a DSD reply whose count byte says one more than it holds
        EventOverflow,     // a DED reply announcing one event more than remain
        EventsNotFound,    // DED answered "ACKDataNotFound"
    };

    static constexpr const char* DataNotFound = "ACKDataNotFound";
    static constexpr const char* InvalidSession = "ACKInvalid Session Number";

    explicit DorrunSableonInstrument(DorrunSableonImage image);

    InfraredInstrument& line() { return line_; }
    DorrunSableonImage& image() { return image_; }
    void injectFault(Fault fault, int commands = 1);
    // The seven bytes of every STC, in order (a clock that is not real is
    // refused with "NAK").
    const QList<QByteArray>& clockWrites() const { return clockWrites_; }
    EepromWrites& eeprom() { return eeprom_; }
    // The Dorrun takes SHP, ALM and DIA; the Sableon SHP alone.
    const ServiceCommands& services() const { return services_; }

private:
    std::optional<Fault> takeFault(std::initializer_list<Fault> wanted);
    QByteArray checkDatalogger() const;
    QByteArray readSession(const QByteArray& arguments);
    QByteArray readRecords(const QByteArray& arguments);
    QByteArray readEvents(const QByteArray& arguments);

    InfraredInstrument line_;
    DorrunSableonImage image_;
    QElapsedTimer clockSet_;
    QList<QPair<Fault, int>> faults_;
    QList<QByteArray> clockWrites_;
    EepromWrites eeprom_;
    ServiceCommands services_;
};

}  // namespace fenlor::sim
