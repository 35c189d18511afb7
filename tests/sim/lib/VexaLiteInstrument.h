#pragma once
#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QMap>
#include <QPair>
#include <array>
#include <optional>

#include "sim/lib/InfraredInstrument.h"

namespace fenlor::sim {

// Packs a Vexa Lite or Halvex 3 session header and its records field by
// field, in the order the instruments keep them (words high byte first), so
// that a whole header can be written from the values of its sessions.
namespace vexalite {

// The gas places of a session, in the order of the header's statistics.
enum Gas { O2, LEL, HC, TOX1, TOX2, TOX3, CO2, GasCount };

struct SessionHeaderFields {
    int points = 0;
    int unitId = 0;
    int interval = 60;
    QByteArray location, user;        // 15 characters each
    std::array<quint8, 4> sensorOptions{};  // byte 3: the logged places (1 O2, 2 LEL, 4 TOX1 ...)
    quint32 start = 0, stop = 0;      // packed stamps
    std::array<QByteArray, GasCount> serials, names;
    // O2 and LEL: lowest, highest and average; HC and the TOX places also
    // their peak STEL and TWA.
    std::array<int, GasCount> min{}, peak{}, average{}, stel{}, twa{};
    int lowTemperature = 0, peakTemperature = 0;  // degrees F
    int o2LowAlarm = 0, o2HighAlarm = 0;
    // LEL: its ceiling; HC: its three levels; TOX: ceiling, STEL and TWA.
    std::array<int, GasCount> ceiling{}, stelAlarm{}, twaAlarm{};
    std::array<quint32, GasCount> zeroCal{}, spanCal{};  // packed stamps
    QByteArray firmware = "1.30";
    std::array<quint8, 4> alarmFlags{}, alarmFlags2{};  // in the order sent
    quint8 sessionAlarmByte = 0;
    quint8 structureVersion = 0;
    int hcCalGasIndex = 0, hcCalGasRatio = 0;
};

// 191 bytes for the Vexa Lite (model 1); 264 for the Halvex 3, 292 with the
// HC members of flash 1.6 on.
QByteArray SessionHeader(int model, bool withHC, const SessionHeaderFields& fields);

struct RecordFields {
    int lead = 0;
    int temperatureBattery = 0;  // bits 0-7 degrees F, 8-14 tenths of a volt
    std::array<quint8, 4> alarmFlags{}, alarmFlags2{};
    int trail = 0;
    // O2: highest, lowest, average; LEL: peak, average; the others peak,
    // lowest, average, STEL, TWA. Only the logged places are written.
    std::array<std::array<int, 5>, GasCount> values{};
};

// The record of a session whose places are `logged` (the HC group with the
// LEL group when `withHC`).
QByteArray Record(int model, const std::array<bool, GasCount>& logged, const RecordFields& fields);

}  // namespace vexalite

// What a Vexa Lite or Halvex 3 holds, as raw bytes the test writes itself
// (from hand-counted offsets or literal hex), so that the decoders under
// test never check themselves against their own encoders.
struct VexaLiteImage {
    struct Session {
        QByteArray header;          // the session header as read with RSS
        QList<QByteArray> records;  // one entry per datalogger record
        bool found = true;          // false: the instrument reports it missing
    };

    int model = 1;                // 1 Vexa Lite, 3 Halvex 3
    QByteArray otpVersion;        // VER reply data
    QByteArray flashVersion;      // VFL reply data
    QMap<int, QByteArray> blocks; // EEPROM blocks by number; 1 is the unit block
    QByteArray lists;             // user and location names as read with RUL
    QByteArray clock;             // seven clock bytes in the model's field order
    bool clockRuns = false;       // the clock keeps time from the moment it was set
    bool dataloggerBoard = true;  // false: CKD says "Not a Datalogger Instrument"
    QByteArray boardTail;         // bytes after that phrase (a blackbox number)
    // CKD count as sent (two bytes, high first); unset: the number of sessions.
    std::optional<quint16> sessionCountWord;
    // When set, CKD answers "ACK" and exactly these bytes (the longer board
    // answer that set time reads, for example).
    std::optional<QByteArray> boardAnswer;
    QList<Session> sessions;
    bool bimEchoes = false;       // BIM answered "ACKBIM" rather than "ACK"
};

// A Vexa Lite or Halvex 3 at the far end of a pseudo-terminal: answers the
// identity, version, board, clock, memory-block, name-list, session and
// record commands from an image, keeps what the program writes back, and
// forgets its sessions when its datalogger is cleared ("CLD").
class VexaLiteHalvexInstrument {
public:
    // Misbehaviour of the record and write commands, taken in order.
    enum class Fault {
        ShortBlock,       // a DSD block that ends inside its last record
        ZeroRecords,      // a DSD block announcing no records
        TooManyRecords,   // a DSD block announcing one record more than asked
        SessionNotFound,  // a DSD request answered "ACKSession not found"
        EepromWriteError, // a write (STC, WAE, WUL) refused, nothing stored
    };

    // The reply texts the family uses for refusals.
    static constexpr const char* NotDatalogger = "Not a Datalogger Instrument";
    static constexpr const char* SessionMissing = "ACKSession not found";
    static constexpr const char* DataMissing = "ACKData not found";
    static constexpr const char* EepromError = "ACKERROR WRITING TO EEPROM";

    explicit VexaLiteHalvexInstrument(VexaLiteImage image);

    InfraredInstrument& line() { return line_; }
    QString devicePath() const { return line_.devicePath(); }
    VexaLiteImage& image() { return image_; }
    const VexaLiteImage& image() const { return image_; }

    void injectFault(Fault fault, int commands = 1);
    // The next `times` writes of this memory block are refused with the
    // EEPROM error and change nothing, whatever else is queued.
    void refuseBlockWrites(int block, int times) { refusedWrites_[block] = times; }

    // What the program wrote, in order of arrival.
    struct BlockWrite {
        int block = 0;
        QByteArray bytes;
    };
    const QList<QByteArray>& clockWrites() const { return clockWrites_; }
    const QList<BlockWrite>& blockWrites() const { return blockWrites_; }
    const QList<QByteArray>& listWrites() const { return listWrites_; }

private:
    std::optional<Fault> takeFault(std::initializer_list<Fault> wanted);
    QByteArray checkDatalogger() const;
    QByteArray readClock() const;
    QByteArray readSession(const QByteArray& arguments) const;
    QByteArray readRecords(const QByteArray& arguments);
    QByteArray writeBlock(const QByteArray& arguments);

    InfraredInstrument line_;
    VexaLiteImage image_;
    QElapsedTimer clockSet_;
    QList<QPair<Fault, int>> faults_;
    QMap<int, int> refusedWrites_;
    QList<QByteArray> clockWrites_;
    QList<BlockWrite> blockWrites_;
    QList<QByteArray> listWrites_;
};

}  // namespace fenlor::sim
