#pragma once
#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <array>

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
    // of the block before (at the tests' time scale, PacedMs).
    static constexpr int ReplyDelayMs = 250;

    explicit VexaUltraInstrument(QObject* parent = nullptr);

    DockedInstrument& base() { return base_; }
    const DockedInstrument& base() const { return base_; }
    void registerAsComPort(int number) { base_.registerAsComPort(number); }

    // The memory image. A new instrument has every header and record unused.
    void setHeader(int slot, const QByteArray& header160);
    // Slots past the end wrap to the start of the ring.
    void setRecord(int slot, const QByteArray& record32);
    const QByteArray& headerBlock() const { return headers_; }
    const QByteArray& ring() const { return ring_; }

    // A session header as the instrument keeps it (texts padded with NULs,
    // words high byte first); what is not set stays 0.
    struct HeaderFields {
        int number = 0;
        int serial = 0;
        int interval = 60;
        QByteArray location, user;          // 15 characters each
        std::array<quint8, 4> sensorFlags{};  // byte 3: 1 O2, 2 LEL, 4 TOX1, 8 TOX2
        quint32 start = 0, end = 0;         // packed stamps
        QByteArray o2Serial, lelSerial, tox1Serial, tox2Serial;  // 6 characters each
        QByteArray o2Name, lelName;                              // 4 characters each
        QByteArray tox1Name, tox2Name;                           // 5 characters each
        int o2Low = 0, o2Peak = 0, lelPeak = 0, tox1Peak = 0, tox2Peak = 0;
        int tox1Stel = 0, tox2Stel = 0, tox1Twa = 0, tox2Twa = 0;
        int lowTemperature = 0, peakTemperature = 0;  // degrees F
        int o2LowAlarm = 0, o2HighAlarm = 0, lelAlarm = 0;
        int tox1Alarm = 0, tox1StelAlarm = 0, tox1TwaAlarm = 0;
        int tox2Alarm = 0, tox2StelAlarm = 0, tox2TwaAlarm = 0;
        // LEL, TOX1 and TOX2 span; O2, LEL, TOX1 and TOX2 zero.
        std::array<quint32, 7> calibrations{};
    };
    static QByteArray SessionHeader(const HeaderFields& fields);
    // A record: its word, readings 1-13 (O2 highest and lowest, LEL peak,
    // TOX1 peak, -, average, STEL, TWA, TOX2 the same) and the temperature
    // and battery word.
    static QByteArray Record(quint16 word, const std::array<qint16, 14>& readings, quint16 temperatureBattery);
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
    // Block `block` stops halfway, on its first `times` tries (unless
    // given: every try).
    void silentMidBlock(int block, int times = 1 << 20);
    // After the transfer of `letters` the next `times` requests go unanswered.
    void ignoreRequestsAfter(const QByteArray& letters, int times);

    int exHeard() const { return exHeard_; }

    // The configuration images. "LS" is acknowledged twice, the second time
    // once the sensors are loaded; "UE" sends the unit block and then one
    // sensor block each (as the test lists them, 70 and 254 bytes); "UC" the
    // same cut to 56 and 226 bytes (firmware below 3.00); "UL" the 405 bytes
    // of the location and user names; "UQ" the unit and sensor blocks of the
    // firmware set and then the QC block. "DE" is acknowledged and clears the
    // ring. The frames "DU", "NO", "NL", "N1", "N2", "DC" and "DL" are kept
    // (base().frames()) and acknowledged when their sum is right.
    static constexpr int UnitSize = 70;
    static constexpr int SensorSize = 254;
    static constexpr int OldUnitSize = 56;
    static constexpr int OldSensorSize = 226;
    static constexpr int ListsSize = 405;
    QByteArray& unitBlock() { return unit_; }
    QList<QByteArray>& sensorBlocks() { return sensors_; }
    const QList<QByteArray>& sensorBlocks() const { return sensors_; }
    QByteArray& nameLists() { return lists_; }
    QByteArray& qcBlock() { return qc_; }
    bool cleared() const { return cleared_; }

    // Switches and knobs of the configuration.
    void setFirmwareBelow300(bool below) { firmwareBelow300_ = below; }
    void setSecondLoadAckMissing(bool missing) { secondLoadAckMissing_ = missing; }
    // The pause before the second load ACK (at the tests' time scale).
    void setLoadDelayMs(int milliseconds) { loadDelayMs_ = milliseconds; }
    // The next `times` frames are answered with NAK, whatever their sum.
    void nakFrames(int times) { framesToNak_ = times; }
    // The first `times` "UL" requests go unanswered (late), or the next is
    // refused with NAK.
    void answerListsLate(int times) { listsLate_ = times; }
    void refuseLists() { listsRefused_ = true; }
    // The next request is heard but not answered ("DE" in a Clear).
    void ignoreNextRequest() { base_.injectFault(DockedInstrument::Fault::IgnoreRequest); }
    // As an instrument does: the unit, sensor and name-list frames it
    // acknowledges ("DU", "NO" ... "N2", "DL", from firmware 3.00) replace
    // what it holds, and its clock keeps time from what the unit image last
    // set (minute, hour, day, month and year; the other clock bytes are kept
    // as they are).
    void setKeepsWrites(bool keeps) { keepsWrites_ = keeps; }
    void setClockRuns(bool runs);

private:
    QList<QByteArray> datalogger() const;
    QList<QByteArray> configuration() const;
    QByteArray unitNow() const;
    void serveConfiguration();
    char judgeFrame(const QByteArray& frame, bool sumRight);
    void keep(const QByteArray& frame);

    DockedInstrument base_;
    QByteArray headers_;
    QByteArray ring_;
    QByteArray stxAnswer_;
    int exHeard_ = 0;
    QByteArray unit_;
    QList<QByteArray> sensors_;
    QByteArray lists_;
    QByteArray qc_;
    bool cleared_ = false;
    bool firmwareBelow300_ = false;
    bool secondLoadAckMissing_ = false;
    int loadDelayMs_ = 300;
    int framesToNak_ = 0;
    int listsLate_ = 0;
    bool listsRefused_ = false;
    bool keepsWrites_ = false;
    bool clockRuns_ = false;
    QElapsedTimer clockSet_;
};

}  // namespace fenlor::sim
