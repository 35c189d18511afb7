#include "sim/lib/KiroUltraInstrument.h"

#include "sim/lib/TimeScale.h"

namespace fenlor::sim {

namespace {

// The NULs of a burst come together; the program pauses 3.5 s after each
// burst, and the instrument needs a second of quiet (both at the program's
// time scale) before it takes NULs for a new burst. The difference leaves
// room for the system's delay in handing written bytes to this end.
constexpr int PauseMs = 1000;
constexpr int BurstNuls = 26;
constexpr int CommandBaud = 1200;
constexpr int WakeBaud = 300;
constexpr int LaterBlocks = 47;
constexpr int FirstBlockRingBytes = 32;
constexpr int BlockDataBytes = 128;

void PutWord(QByteArray& data, int offset, quint16 value) {
    data[offset] = char(value & 0xFF);
    data[offset + 1] = char(value >> 8);
}

}  // namespace

KiroUltraInstrument::KiroUltraInstrument(QObject* parent) : QObject(parent) {
    clock_.start();
    setHeader(Header{});
    setRing(QByteArray());
    base_.setByteHandler([this](const QByteArray& bytes) { hear(bytes); });
}

QByteArray KiroUltraInstrument::Complemented(const QByteArray& data) {
    QByteArray wire = data;
    for (char& byte : wire) byte = char(255 - quint8(byte));
    return wire;
}

quint16 KiroUltraInstrument::WordSum(const QByteArray& data, int firstByte, int words) {
    quint32 sum = 0;
    for (int i = 0; i < words; ++i) {
        const int at = firstByte - 1 + 2 * i;
        sum += quint8(data[at]) | quint8(data[at + 1]) << 8;
    }
    return quint16(sum);
}

QByteArray KiroUltraInstrument::HeaderImage(const Header& h) {
    QByteArray image(HeaderSize, '\0');
    PutWord(image, 0, quint16(h.clock));
    PutWord(image, 2, quint16(h.clock >> 16));
    PutWord(image, 4, quint16(h.zeroCal));
    PutWord(image, 6, quint16(h.zeroCal >> 16));
    PutWord(image, 8, quint16(h.spanCal));
    PutWord(image, 10, quint16(h.spanCal >> 16));
    image.replace(16, 31, h.unitId.leftJustified(31, ' ', true));
    image[47] = char(h.sensorCode);
    PutWord(image, 56, h.twaAlarm);
    PutWord(image, 58, quint16(h.intervalSeconds - 1));
    PutWord(image, 60, quint16(h.beepInterval > 0 ? h.beepInterval - 1 : 0));
    image[62] = char(h.options);
    image[63] = char(h.sensorIndex | h.operatingMode << 4);
    PutWord(image, 64, h.stelAlarm);
    PutWord(image, 66, h.ceilingAlarm);
    PutWord(image, 68, h.serial);
    PutWord(image, 78, h.autoCalLevel);
    PutWord(image, 80, WordSum(image, 5, 38));
    return image;
}

QList<quint16> KiroUltraInstrument::Record(const Session& s) {
    const quint32 c = s.stopHalfSeconds;
    return {quint16(c & 0xFFF),
            quint16(c >> 12 & 0xFFF),
            quint16(c >> 24 & 0xFF),
            quint16((s.intervalSeconds - 1) & 0xFFF),
            quint16(s.quarterHourSum & 0xFFF),
            quint16((s.quarterHourSum >> 12 & 15) | (s.decimal ? 16 : 0))};
}

QByteArray KiroUltraInstrument::Ring(const QList<Session>& sessions, int startWord) {
    QByteArray ring(2 * RingWords, char(0xEE));
    int p = startWord;
    const auto put = [&](quint16 word) {
        PutWord(ring, 2 * (p % RingWords), word);
        ++p;
    };
    for (const Session& s : sessions) {
        put(0xDDDD);
        for (const qint16 reading : s.readings) put(quint16(reading));
        put(0x8000);
        for (const quint16 word : Record(s)) put(word);
    }
    return ring;
}

void KiroUltraInstrument::hear(const QByteArray& bytes) {
    // A read takes all that waits, so the next one brings only what was
    // written after it: all this end can know of when the program wrote.
    const LineRead read{clock_.elapsed(), lineReadAt_};
    lineReadAt_ = read.at;
    const int baud = base_.lineBaud();
    for (const char byte : bytes) {
        if (baud == WakeBaud && byte == 0) hearNul(read);
        else if (baud == CommandBaud) hearCommandByte(quint8(byte));
    }
}

// A NUL after a pause starts a burst. The pause is one this end saw (no NUL
// read for a second), or, once a whole burst came, one that fits between the
// earliest the program can have written the NUL before (after the read
// before it) and this read. A busy machine may read two paused bursts in one
// go: the pause between them still fits, as the program waited it out after
// that read. Bursts sent back to back fit no pause unless this end went as
// long without reading.
void KiroUltraInstrument::hearNul(const LineRead& read) {
    const int pauseMs = PacedMs(PauseMs);
    const bool pauseSeen = read.at - lastNulReadAt_ > pauseMs;
    const bool burstWhole = nulsInRun_ > 0 && nulsInRun_ % BurstNuls == 0;
    const bool pauseFits = lastNulWrittenFrom_ + pauseMs <= read.at;
    const bool newBurst = pauseSeen || (burstWhole && pauseFits);
    lastNulReadAt_ = read.at;
    if (!newBurst) {
        if (burstWhole) ++burstsWithoutPause_;
        ++nulsInRun_;
        lastNulWrittenFrom_ = qMax(lastNulWrittenFrom_, read.writtenAfter);
        return;
    }
    // Written after the read before, and after the pause; before it was read.
    lastNulWrittenFrom_ = qBound(read.writtenAfter, lastNulWrittenFrom_ + pauseMs, read.at);
    nulsInRun_ = 1;
    hearBurst();
}

// Each burst wakes it afresh.
void KiroUltraInstrument::hearBurst() {
    state_ = State::Asleep;
    ++burstsHeard_;
    if (burstsToIgnore_ > 0) {
        --burstsToIgnore_;
        return;
    }
    if (wakeByte_ < 0) return;
    state_ = State::Awake;
    ++wakeUps_;
    base_.send(QByteArray(1, char(wakeByte_)));
}

void KiroUltraInstrument::hearCommandByte(quint8 byte) {
    switch (state_) {
        case State::Asleep: return;
        case State::Awake: takeCommand(byte); return;
        case State::Datalogger:
            if (byte != quint8(Ack)) return;
            ++acks_;
            sendBlock();
            return;
        case State::TimeBytes:
            timeBytes_ += char(byte);
            if (timeBytes_.size() == 4) takeTime();
            return;
        case State::ConfigurationBytes:
            configurationBytes_ += char(255 - byte);
            if (configurationBytes_.size() == HeaderSize) takeConfiguration();
            return;
    }
}

void KiroUltraInstrument::takeCommand(quint8 command) {
    commands_ << command;
    emit commandHeard(command);
    switch (command) {
        case ReadHeader:
            state_ = State::Asleep;
            base_.send(Complemented(headerNow() + QByteArray(14, '\0')));
            return;
        case ReadDatalogger:
            state_ = State::Datalogger;
            nextBlock_ = 0;
            sendBlock();
            return;
        case SetTime:
            state_ = State::TimeBytes;
            timeBytes_.clear();
            return;
        case WriteConfiguration:
            state_ = State::ConfigurationBytes;
            configurationBytes_.clear();
            return;
        case ClearDatalogger:
            state_ = State::Asleep;
            setRing(QByteArray());
            return;
        default: state_ = State::Asleep; return;
    }
}

void KiroUltraInstrument::takeConfiguration() {
    state_ = State::Asleep;
    const QByteArray image = configurationBytes_;
    configurations_ << image;
    emit configurationHeard();
    const quint16 stated = quint8(image[80]) | quint8(image[81]) << 8;
    if (WordSum(image, 5, 38) != stated) return;
    header_ = header_.left(4) + image.mid(4);
    if (lineCutAfterConfiguration_) base_.dropLine();
    else if (!configurationUnanswered_) base_.send(QByteArray(2, char(0x55)));
}

void KiroUltraInstrument::setClockRuns(bool runs) {
    clockRuns_ = runs;
    clockSet_.start();
}

void KiroUltraInstrument::takeTime() {
    timesSet_ << timeBytes_;
    state_ = State::Asleep;
    // The doubled seconds, least significant byte first, each complemented.
    if (clockRuns_) {
        header_.replace(0, 4, Complemented(timeBytes_));
        clockSet_.start();
    }
    if (!setTimeUnanswered_) base_.send(QByteArray(4, char(0x55)));
}

QByteArray KiroUltraInstrument::headerNow() const {
    if (!clockRuns_) return header_;
    QByteArray header = header_;
    const quint32 set = quint8(header[0]) | quint8(header[1]) << 8 | quint8(header[2]) << 16 |
                        quint32(quint8(header[3])) << 24;
    const quint32 now = set + quint32(clockSet_.elapsed() / 500);
    PutWord(header, 0, quint16(now));
    PutWord(header, 2, quint16(now >> 16));
    return header;
}

QByteArray KiroUltraInstrument::block(int index) const {
    QByteArray data(BlockSize, '\0');
    if (index == 0) {
        QByteArray header = headerNow();
        if (badHeaderSum_) PutWord(header, 80, quint16(WordSum(header, 5, 38) + 1));
        data.replace(0, HeaderSize, header);
        data.replace(96, FirstBlockRingBytes, ring_.left(FirstBlockRingBytes));
    } else {
        data.replace(0, BlockDataBytes, ring_.mid(FirstBlockRingBytes + (index - 1) * BlockDataBytes, BlockDataBytes));
    }
    quint16 sum = WordSum(data, 1, 64);
    if (index == badBlock_) ++sum;
    PutWord(data, 128, sum);
    return data;
}

void KiroUltraInstrument::sendBlock() {
    if (nextBlock_ > LaterBlocks) {
        state_ = State::Asleep;
        return;
    }
    const int index = nextBlock_++;
    const QByteArray data = block(index);
    ++blocksSent_;
    const QByteArray wire = Complemented(data);
    if (index == stallBlock_) {
        base_.send(wire.left(BlockSize / 2));
        state_ = State::Asleep;
        return;
    }
    base_.send(wire);
    // The end mark is not acknowledged: the instrument sleeps again.
    const bool endMark = index > 0 && quint8(data[0]) == 0xEE && quint8(data[1]) == 0xEE;
    if (endMark) state_ = State::Asleep;
}

}  // namespace fenlor::sim
