#pragma once
#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <limits>
#include <vector>

#include "sim/lib/DockedInstrument.h"

namespace fenlor::sim {

// A Kiro Ultra (or, with a TWA level of FFFFh, an Ozvi Ultra) in its optical
// dock, on the docked base. Asleep, it answers each burst of NULs at 300
// baud with one wake byte (E0h unless set): a burst begins after a pause of
// a second (at the program's time scale), and NULs that follow the
// program's 26 with no pause go on with the same burst, unanswered. Awake,
// it takes one command byte at 1,200 baud (bytes at other speeds are
// ignored) and sleeps again after it:
// 75 sends the 96-byte header reply; 55 sends the first block (the header
// and the first 32 bytes of the ring) and then, after each acknowledgement
// (249), the next 128 bytes of the ring, up to the block that begins with
// erased memory (EEEEh, the end mark) or the end of the ring; 149 takes four
// time bytes and answers four bytes; 93 takes an 82-byte header image and,
// when its word sum holds, keeps it (its own clock stays) and answers two
// bytes; 37 erases the ring and answers nothing. Every data byte goes complemented.
// Everything heard is kept (base().rawReceived()).
class KiroUltraInstrument : public QObject {
    Q_OBJECT
public:
    static constexpr int RingWords = 3024;
    static constexpr int HeaderSize = 82;
    static constexpr int BlockSize = 144;
    static constexpr char Ack = char(249);
    static constexpr int ReadHeader = 75;
    static constexpr int ReadDatalogger = 55;
    static constexpr int SetTime = 149;
    static constexpr int WriteConfiguration = 93;
    static constexpr int ClearDatalogger = 37;

    // The header fields the tests vary; the rest are 0.
    struct Header {
        quint16 serial = 1234;
        quint16 twaAlarm = 100;  // FFFFh: the O2 model
        quint16 intervalSeconds = 60;
        quint16 stelAlarm = 50;
        quint16 ceilingAlarm = 100;
        quint8 options = 1;  // bit 0: decimal point
        quint8 sensorIndex = 0;  // 7: HCN in the first gas list
        quint8 sensorCode = 0;   // 170: the second gas list
        QByteArray unitId = "KU-SIM";
        quint32 clock = 0;  // half-seconds since 1970
        quint32 zeroCal = 0, spanCal = 0;  // the last calibrations, the same way
        quint16 beepInterval = 0;  // seconds, 0: no security beep
        quint8 operatingMode = 0;  // 2 OK, 1 Basic, else Tech
        quint16 autoCalLevel = 0;  // tenths
    };

    // A session as the instrument writes it: a start mark, the readings,
    // 8000h and its record (stop clock in half-seconds, interval - 1, the
    // quarter-hour sum).
    struct Session {
        quint32 stopHalfSeconds = 0;
        quint16 intervalSeconds = 60;
        std::vector<qint16> readings;
        quint16 quarterHourSum = 0;
        bool decimal = false;
    };

    // The ring of data words (not complemented, low byte first) holding the
    // sessions one after another from word `startWord`, wrapping at the
    // ring's end; the words not written are erased (EEEEh).
    static QByteArray Ring(const QList<Session>& sessions, int startWord = 0);
    // The six record words of a session.
    static QList<quint16> Record(const Session& session);
    // The 82-byte header image (data bytes) with its word sum.
    static QByteArray HeaderImage(const Header& header);
    static QByteArray Complemented(const QByteArray& data);
    static quint16 WordSum(const QByteArray& data, int firstByte, int words);

    explicit KiroUltraInstrument(QObject* parent = nullptr);

    DockedInstrument& base() { return base_; }
    void registerAsComPort(int number) { base_.registerAsComPort(number); }

    void setHeader(const Header& header) { header_ = HeaderImage(header); }
    void setHeaderImage(const QByteArray& image82) { header_ = image82; }
    void setRing(const QByteArray& ringData) { ring_ = ringData.leftJustified(2 * RingWords, char(0xEE), true); }

    // Knobs.
    void setWakeByte(int wireByte) { wakeByte_ = wireByte; }  // -1: never wakes
    void ignoreBursts(int bursts) { burstsToIgnore_ = bursts; }
    void setBadHeaderSum(bool bad) { badHeaderSum_ = bad; }
    void setBadBlockSum(int block) { badBlock_ = block; }  // block 0 is the first
    void setStallInBlock(int block) { stallBlock_ = block; }
    void setSetTimeUnanswered(bool unanswered) { setTimeUnanswered_ = unanswered; }
    void setConfigurationUnanswered(bool unanswered) { configurationUnanswered_ = unanswered; }
    // The line is cut once a configuration image has been taken, before the answer.
    void setLineCutAfterConfiguration(bool cut) { lineCutAfterConfiguration_ = cut; }
    // As an instrument does: its clock keeps time from the header's, and a
    // set-time command sets it.
    void setClockRuns(bool runs);

    // What was heard: the commands, the acknowledgements and the time bytes.
    const QList<int>& commands() const { return commands_; }
    int acksHeard() const { return acks_; }
    int blocksSent() const { return blocksSent_; }
    int wakeUps() const { return wakeUps_; }
    int burstsHeard() const { return burstsHeard_; }
    // Bursts that came with no pause before them (heard as more of the burst
    // before): a program that drops its pause between bursts shows here.
    int burstsWithoutPause() const { return burstsWithoutPause_; }
    const QList<QByteArray>& timesSet() const { return timesSet_; }
    // The configuration images taken (data bytes, 82 each), and the header
    // image it now holds.
    const QList<QByteArray>& configurationsWritten() const { return configurations_; }
    const QByteArray& headerImage() const { return header_; }
    bool awake() const { return state_ != State::Asleep; }

signals:
    void commandHeard(int command);
    // A configuration image came whole (before it is answered).
    void configurationHeard();

private:
    enum class State { Asleep, Awake, Datalogger, TimeBytes, ConfigurationBytes };

    // One read of the line, on this end's clock (ms): when it was read, and
    // when the read before it left the line empty, so that what it brought
    // was written after that.
    struct LineRead {
        qint64 at;
        qint64 writtenAfter;
    };

    void hear(const QByteArray& bytes);
    void hearNul(const LineRead& read);
    void hearBurst();
    void hearCommandByte(quint8 byte);
    void takeCommand(quint8 command);
    void sendBlock();
    void takeConfiguration();
    void takeTime();
    // The header with the clock as it stands now.
    QByteArray headerNow() const;
    QByteArray block(int index) const;

    DockedInstrument base_;
    QByteArray header_;
    QByteArray ring_;
    State state_ = State::Asleep;
    // Before the first NUL, the last seems to have come long before the line
    // opened (as the clock started).
    static constexpr qint64 LongAgo = std::numeric_limits<int>::min();
    QElapsedTimer clock_;
    qint64 lineReadAt_ = 0;
    qint64 lastNulReadAt_ = LongAgo;
    // The earliest the program can have written the last NUL, and the NULs
    // since the last burst began.
    qint64 lastNulWrittenFrom_ = LongAgo;
    int nulsInRun_ = 0;
    int burstsHeard_ = 0;
    int burstsWithoutPause_ = 0;
    int wakeByte_ = 0xE0;
    int burstsToIgnore_ = 0;
    bool badHeaderSum_ = false;
    int badBlock_ = -1;
    int stallBlock_ = -1;
    bool setTimeUnanswered_ = false;
    bool configurationUnanswered_ = false;
    bool lineCutAfterConfiguration_ = false;
    bool clockRuns_ = false;
    QElapsedTimer clockSet_;
    QByteArray configurationBytes_;
    QList<QByteArray> configurations_;
    int nextBlock_ = 0;
    QByteArray timeBytes_;
    QList<int> commands_;
    QList<QByteArray> timesSet_;
    int acks_ = 0;
    int blocksSent_ = 0;
    int wakeUps_ = 0;
};

}  // namespace fenlor::sim
