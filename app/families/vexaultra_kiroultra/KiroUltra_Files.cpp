/*
 * Encodes and decodes the ".fnl" data file and its header text with two small cursors. FileWriter
 * appends bytes, words and longs low byte first, and FileReader reads the same layout back, giving
 * 0 past the end. WriteHeader and KU_AssignHeaderDataFromFile walk the header fields in the same
 * order, as do WriteSession with ReadSession and ReadReadings for each session. A field added on
 * one side must therefore be added on the other in the same place. KU_DecodeDataFile checks each
 * count against its limit and the bytes left before it sizes anything.
 */
#include "families/vexaultra_kiroultra/KiroUltra_Files.h"

#include "core/Utilities.h"

#include <cmath>

namespace fenlor {

namespace {

const QByteArray TimeBase2Mark = QByteArrayLiteral("00002");
constexpr int UnitIDSize = 32;
constexpr int OffNameSize = 8;
constexpr quint8 SecondGasList = 170;

// ---- Writing -------------------------------------------------------------------------

class FileWriter {
public:
    void Byte(quint8 value) { bytes_.append(char(value)); }
    // Example: Word(0x1234) appends 34h and then 12h; Long writes its low word first.
    void Word(quint32 value) {
        Byte(quint8(value & 0xFF));
        Byte(quint8(value >> 8 & 0xFF));
    }
    void Long(quint32 value) {
        Word(value & 0xFFFF);
        Word(value >> 16);
    }
    template <std::size_t N>
    void Bytes(const std::array<quint8, N>& values) {
        for (quint8 b : values) Byte(b);
    }
    // Text pads with spaces or cuts, so exactly size bytes go out.
    void Text(const QByteArray& text, int size) { bytes_.append(text.leftJustified(size, ' ', true)); }
    QByteArray& Result() { return bytes_; }

private:
    QByteArray bytes_;
};

// A stamp rounded to whole seconds, as the 32 bits the file keeps.
quint32 StampBits(double stamp) { return quint32(qint64(std::nearbyint(stamp))); }

// A reading as its word: a negative one is stored 65535 above itself.
quint32 ReadingWord(qint32 reading) { return quint32(reading < 0 ? reading + 65535 : reading); }

// The fields total 85 bytes: three 4-byte times, two words, the 32-character unit ID, the sensor
// code, the 8-character name, three words, four bytes, four words, four set-up bytes and three
// words.
void WriteHeader(FileWriter& f, const KUHeaderData& h) {
    f.Bytes(h.InstTime);
    f.Bytes(h.ZeroCalTime);
    f.Bytes(h.SpanCalTime);
    f.Word(h.HeaderWord1);
    f.Word(h.HeaderWord2);
    f.Text(h.UnitID, UnitIDSize);
    f.Byte(h.SensorCode);
    f.Text(h.OffName, OffNameSize);
    for (quint32 word : {quint32(h.TwaAlarm), quint32(h.DataLogInterval), quint32(h.BeepInterval)}) f.Word(word);
    for (quint8 b : {h.OptionFlags, h.OptionFlags2, h.SensorTypeIndex, h.OperatingMode}) f.Byte(b);
    for (quint16 word : {h.StelAlarm, h.CeilingAlarm, h.SerialNumber, h.SensorSetupWord1}) f.Word(word);
    f.Bytes(h.SensorSetupBytes);
    for (quint16 word : {h.SensorSetupWord2, h.AutoCalLevel, h.Checksum}) f.Word(word);
}

// The reading count written is Samples.size(), which the reader takes back as PointCount.
void WriteSession(FileWriter& f, KUSession& s) {
    f.Long(StampBits(s.StartTime));
    f.Long(StampBits(s.StopTime));
    f.Word(quint32(s.Duration));
    f.Word(quint32(s.Interval));
    f.Word(quint32(s.QuarterHourSum));
    f.Byte(s.RecordNibble);
    f.Byte(s.DecimalFlag);
    for (qint32 value : {s.Peak, s.PeakStel, s.Twa}) f.Word(quint32(value));
    f.Word(quint32(s.Samples.size()));
    // The trimmed comment is stored back in the session, which is why the sessions passed in are
    // not const.
    s.Comment = PadPrintable(s.Comment, KUCommentSize).left(KUCommentSize);
    f.Text(s.Comment.toLatin1(), KUCommentSize);
    for (qint32 reading : s.Samples) f.Word(ReadingWord(reading));
}

// ---- Reading -------------------------------------------------------------------------

// Reads from a 0-based position; past the end a byte reads 0.
class FileReader {
public:
    FileReader(const QByteArray& bytes, qsizetype at) : bytes_(bytes), at_(at) {}
    qsizetype Left() const { return bytes_.size() - at_; }
    quint8 Byte() {
        // Past the end a byte reads 0, but the position still moves, so Left() can go negative.
        const quint8 value = at_ < bytes_.size() ? quint8(bytes_[at_]) : 0;
        ++at_;
        return value;
    }
    quint16 Word() {
        const quint8 low = Byte();
        return quint16(low | Byte() << 8);
    }
    quint32 Long() {
        const quint32 low = Word();
        return low | quint32(Word()) << 16;
    }
    template <std::size_t N>
    std::array<quint8, N> Bytes() {
        std::array<quint8, N> values{};
        for (quint8& b : values) b = Byte();
        return values;
    }
    QByteArray Text(int size) {
        // mid gives fewer bytes near the end, but the position moves by the full size either way.
        const QByteArray text = bytes_.mid(at_, size);
        at_ += size;
        return text;
    }

private:
    const QByteArray& bytes_;
    qsizetype at_;
};

// Example: from an old configuration file a stored 5 becomes 250 and 170 stays 170; from a data
// file the byte is kept as it is.
quint8 SensorCodeOf(quint8 stored, bool present, KUHeaderTextOrigin origin) {
    if (origin == KUHeaderTextOrigin::DataFile) return stored;
    if (!present) return 255;
    return stored == SecondGasList ? SecondGasList : quint8(255 - stored);
}

// Reads the 24-byte record: two longs, three words, two bytes and four words. PointCount is the
// number of readings that follow the comment.
KUSession ReadSession(FileReader& f) {
    KUSession s;
    s.StartTime = f.Long();
    s.StopTime = f.Long();
    s.Duration = f.Word();
    s.Interval = f.Word();
    s.QuarterHourSum = f.Word();
    s.RecordNibble = f.Byte();
    s.DecimalFlag = f.Byte();
    s.Peak = f.Word();
    s.PeakStel = f.Word();
    s.Twa = f.Word();
    s.PointCount = f.Word();
    return s;
}

void ReadReadings(FileReader& f, KUSession& s) {
    s.Samples.resize(std::size_t(s.PointCount));
    for (qint32& reading : s.Samples) {
        const qint32 word = f.Word();
        // Undoes ReadingWord: -1 is stored as 65534, which is above 32767 and so reads back as -1.
        reading = word > 32767 ? word - 65535 : word;
    }
    // The three derived series start with the length of Samples, every entry KUNotComputed.
    for (auto* series : {&s.StelValues, &s.TwaValues, &s.AverageValues}) series->assign(s.Samples.size(), KUNotComputed);
}

KUDataFileContent Failed(KUDataFileContent::Outcome outcome) {
    KUDataFileContent content;
    content.outcome = outcome;
    return content;
}

}  // namespace

QByteArray KU_WriteHeaderFile(const KUHeaderData& record) {
    FileWriter f;
    WriteHeader(f, record);
    return f.Result();
}

void KU_AssignHeaderDataFromFile(KUHeaderData& h, const QByteArray& text, KUHeaderTextOrigin origin) {
    FileReader f(text, 0);
    h.InstTime = f.Bytes<4>();
    h.ZeroCalTime = f.Bytes<4>();
    h.SpanCalTime = f.Bytes<4>();
    h.HeaderWord1 = f.Word();
    h.HeaderWord2 = f.Word();
    // A short text is padded with spaces to the full 32 characters.
    h.UnitID = f.Text(UnitIDSize).leftJustified(UnitIDSize, ' ');
    // Presence is tested before the byte is read, since a byte past the end would read as 0.
    const bool codePresent = f.Left() > 0;
    h.SensorCode = SensorCodeOf(f.Byte(), codePresent, origin);
    h.OffName = f.Text(OffNameSize).leftJustified(OffNameSize, ' ');
    h.TwaAlarm = f.Word();
    h.DataLogInterval = f.Word();
    h.BeepInterval = f.Word();
    h.OptionFlags = f.Byte();
    h.OptionFlags2 = f.Byte();
    h.SensorTypeIndex = f.Byte();
    h.OperatingMode = f.Byte();
    h.StelAlarm = f.Word();
    h.CeilingAlarm = f.Word();
    h.SerialNumber = f.Word();
    h.SensorSetupWord1 = f.Word();
    h.SensorSetupBytes = f.Bytes<4>();
    h.SensorSetupWord2 = f.Word();
    h.AutoCalLevel = f.Word();
    h.Checksum = f.Word();
}

QByteArray KU_EncodeDataFile(const KUHeaderData& header, std::vector<KUSession>& sessions) {
    FileWriter f;
    // A time base above 1 goes first as five digits, so 2 is written as "00002"; time base 1
    // writes no prefix.
    if (header.TimeBase > 1) f.Result().append(QByteArray::number(header.TimeBase).rightJustified(5, '0'));
    WriteHeader(f, header);
    f.Word(quint32(sessions.size()));
    for (KUSession& s : sessions) WriteSession(f, s);
    return f.Result();
}

KUDataFileContent KU_DecodeDataFile(const QByteArray& bytes) {
    KUDataFileContent content;
    const bool timeBase2 = bytes.startsWith(TimeBase2Mark);
    FileReader f(bytes, timeBase2 ? TimeBase2Mark.size() : 0);
    // The 85-byte header and the 2-byte session count must both be there, 87 bytes after any
    // prefix.
    if (f.Left() < KUHeaderTextSize + 2) return Failed(KUDataFileContent::HeaderEnded);
    KU_AssignHeaderDataFromFile(content.header, f.Text(KUHeaderTextSize));
    content.header.TimeBase = timeBase2 ? 2 : 1;
    const int count = f.Word();
    // Counts are checked before anything is sized from them.
    if (count > KUMaxSessions) return Failed(KUDataFileContent::TooMany);
    content.sessions.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i) {
        if (f.Left() < KUSessionRecordSize) return Failed(KUDataFileContent::SessionsEnded);
        KUSession s = ReadSession(f);
        if (s.PointCount > KUMaxPoints) return Failed(KUDataFileContent::TooMany);
        // Example: a session with 100 readings needs 80 + 200 = 280 bytes after its record.
        if (f.Left() < KUCommentSize + 2 * qsizetype(s.PointCount)) return Failed(KUDataFileContent::SessionsEnded);
        s.Comment = QString::fromLatin1(f.Text(KUCommentSize));
        ReadReadings(f, s);
        content.sessions.push_back(std::move(s));
    }
    return content;
}

}  // namespace fenlor
