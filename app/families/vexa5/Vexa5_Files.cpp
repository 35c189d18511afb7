/*
 * Converts Vexa 5 data files to and from a session set. Format 2 is written and read item by item,
 * and the shared field lists give both directions the same order, so a field moved in a list moves
 * in the file both ways. The old binary image is cut into fixed-size header and record slots,
 * parsed at fixed byte offsets and handed to V5_ConvertOldSessions. V5_DecodeDataFile picks the
 * reader from the format number, and every failure returns an outcome with an empty set.
 */
#include "families/vexa5/Vexa5_Files.h"

#include "core/DataFileItems.h"
#include "core/Utilities.h"
#include "link/Instrument_IO_Codec.h"
#include "platform/AnsiText.h"

#include <cstring>
#include <limits>
#include <numeric>

namespace fenlor {

namespace {

constexpr qint64 LongMin = std::numeric_limits<qint32>::min();
constexpr qint64 LongMax = std::numeric_limits<qint32>::max();
constexpr qint32 NoReading = -999;

QString Ansi(const QByteArray& stored) { return FromAnsi(stored); }

// A text stored left-aligned in its fixed field, padded with blanks or cut.
QByteArray Fixed(const QString& text, int length) { return ToAnsi(text).leftJustified(length, ' ', true); }

// ---- Format 2: sessions --------------------------------------------------------

// Each list is one line of numbers, in the file's order.
using Line = std::vector<qint32*>;

template <typename Header>
std::vector<Line> NumberLines(Header& h) {
    return {{&h.O2Peak, &h.O2Average},
            {&h.LELPeak, &h.LELAverage},
            {&h.TOX1Peak, &h.TOX2Peak, &h.TOX3Peak},
            {&h.TOX1PeakSTEL, &h.TOX2PeakSTEL, &h.TOX3PeakSTEL},
            {&h.TOX1TWA, &h.TOX2TWA, &h.TOX3TWA},
            {&h.TOX1Average, &h.TOX2Average, &h.TOX3Average},
            {&h.LowTemperature, &h.PeakTemperature},
            {&h.O2LowAlarm, &h.O2HighAlarm},
            {&h.LELAlarm},
            {&h.TOX1CeilingAlarm, &h.TOX1STELAlarm, &h.TOX1TWAAlarm},
            {&h.TOX2CeilingAlarm, &h.TOX2STELAlarm, &h.TOX2TWAAlarm},
            {&h.TOX3CeilingAlarm, &h.TOX3STELAlarm, &h.TOX3TWAAlarm}};
}

template <typename Header>
std::vector<PackedTimestamp*> CalStamps(Header& h) {
    return {&h.LELSpanCal, &h.TOX1SpanCal, &h.TOX2SpanCal, &h.TOX3SpanCal, &h.O2ZeroCal,
            &h.LELZeroCal, &h.TOX1ZeroCal, &h.TOX2ZeroCal, &h.TOX3ZeroCal};
}

// Writes the 36 lines of one session in the order ReadSession takes them. The four sensor serials
// share one line, and so do the five sensor names. O2Low gets no line.
void WriteSession(DataFileItemWriter& f, const V5SessionHeader& h) {
    const auto line = [&f](qint64 v) {
        f.Number(v);
        f.EndLine();
    };
    for (qint32 v : {h.ListIndex, h.SessionNumber, h.SerialNumber, h.Interval, h.Word6}) line(v);
    for (const QByteArray* text : {&h.Location, &h.User}) {
        f.Text(CleanFixedText(Ansi(*text)));
        f.EndLine();
    }
    for (const PackedTimestamp* bytes : {&h.SensorFlags, &h.StartStamp, &h.EndStamp}) {
        f.Bytes(*bytes);
        f.EndLine();
    }
    for (const QByteArray* serial : {&h.O2Serial, &h.LELSerial, &h.TOX1Serial, &h.TOX2Serial})
        f.Text(CleanFixedText(Ansi(*serial)));
    f.EndLine();
    for (const QByteArray* name : {&h.O2Name, &h.LELName, &h.TOX1Name, &h.TOX2Name, &h.TOX3Name})
        f.Text(DecodeSensorName(Ansi(*name)));
    f.EndLine();
    // NumberLines and CalStamps hand out non-const pointers, so they walk a copy of the const
    // header.
    V5SessionHeader copy = h;
    for (const Line& numbers : NumberLines(copy)) {
        for (qint32* v : numbers) f.Number(*v);
        f.EndLine();
    }
    for (PackedTimestamp* stamp : CalStamps(copy)) {
        f.Bytes(*stamp);
        f.EndLine();
    }
    line(h.FirmwareWord);
    line(h.PointCount);
    f.Text(PadPrintable(h.Comment, 80));
    f.EndLine();
}

// Reads one item bounded to the 32-bit range. Errors are not checked here: the callers test the
// reader once after a whole session or record.
qint32 Long(DataFileItemReader& f) { return qint32(f.Number(LongMin, LongMax)); }

// Must take the items in exactly WriteSession's order, or every later item shifts. Texts are
// forced back to their stored widths: a 30-character location is cut to 28, and a 3-character O2
// name is padded to 4 with blanks.
void ReadSession(DataFileItemReader& f, V5SessionHeader& h) {
    for (qint32* v : {&h.ListIndex, &h.SessionNumber, &h.SerialNumber, &h.Interval, &h.Word6}) *v = Long(f);
    h.Location = Fixed(f.Text(), 28);
    h.User = Fixed(f.Text(), 28);
    for (PackedTimestamp* bytes : {&h.SensorFlags, &h.StartStamp, &h.EndStamp}) *bytes = f.Bytes();
    for (QByteArray* serial : {&h.O2Serial, &h.LELSerial, &h.TOX1Serial, &h.TOX2Serial}) *serial = Fixed(f.Text(), 6);
    h.O2Name = Fixed(f.Text(), 4);
    h.LELName = Fixed(f.Text(), 4);
    for (QByteArray* name : {&h.TOX1Name, &h.TOX2Name, &h.TOX3Name}) *name = Fixed(f.Text(), 5);
    for (const Line& numbers : NumberLines(h))
        for (qint32* v : numbers) *v = Long(f);
    for (PackedTimestamp* stamp : CalStamps(h)) *stamp = f.Bytes();
    h.FirmwareWord = Long(f);
    h.PointCount = Long(f);
    h.Comment = f.Text().leftJustified(80, ' ', true);
    h.O2Low = NoReading;  // not in the file
}

// ---- Format 2: records ------------------------------------------------------------

template <typename Record>
std::vector<qint32*> Readings(Record& r) {
    // Twenty readings, in the order shared by format 2 records and the old image, where they fill
    // the signed words at bytes 2 to 41.
    return {&r.O2Peak,     &r.O2Low,    &r.O2Average, &r.LELPeak,     &r.LELAverage, &r.TOX1Peak,  &r.TOX1Word2,
            &r.TOX1Average, &r.TOX1STEL, &r.TOX1TWA,  &r.TOX2Peak,    &r.TOX2Word2,  &r.TOX2Average, &r.TOX2STEL,
            &r.TOX2TWA,    &r.TOX3Peak, &r.TOX3Word2, &r.TOX3Average, &r.TOX3STEL,  &r.TOX3TWA};
}

template <typename Record>
std::vector<quint8*> FlagBytes(Record& r) {
    // Flattens the four alarm-flag arrays, then FlagByteA, into one list, so format 2 carries one
    // line per flag byte.
    std::vector<quint8*> bytes;
    for (auto* flags : {&r.AlarmFlags1, &r.AlarmFlags2, &r.AlarmFlags3, &r.AlarmFlags4})
        for (quint8& b : *flags) bytes.push_back(&b);
    bytes.push_back(&r.FlagByteA);
    return bytes;
}

// Taken by value because FlagBytes and Readings hand out non-const pointers. Every item sits on
// its own line, and flag bytes are written as numbers.
void WriteRecord(DataFileItemWriter& f, V5DataloggerRecord r) {
    const auto line = [&f](qint64 v) {
        f.Number(v);
        f.EndLine();
    };
    for (qint32 v : {r.SessionIndex, r.RecordWord, r.TempBatteryWord}) line(v);
    for (quint8* b : FlagBytes(r)) line(*b);
    for (qint32* v : Readings(r)) line(*v);
    line(r.FlagByteB);
    line(r.LastWord);
}

void ReadRecord(DataFileItemReader& f, V5DataloggerRecord& r) {
    for (qint32* v : {&r.SessionIndex, &r.RecordWord, &r.TempBatteryWord}) *v = Long(f);
    for (quint8* b : FlagBytes(r)) *b = quint8(f.Number(0, 255));
    for (qint32* v : Readings(r)) *v = Long(f);
    r.FlagByteB = quint8(f.Number(0, 255));
    r.LastWord = Long(f);
}

// Every failure carries an empty set, so a caller never keeps part of a file.
V5DataFileContent Failed(V5DataFileContent::Outcome outcome, int number = 0, const QString& description = {}) {
    V5DataFileContent content;
    content.outcome = outcome;
    content.errorNumber = number;
    content.errorDescription = description;
    return content;
}

V5DataFileContent OutOfRange() {
    return Failed(V5DataFileContent::Error, DataFileSubscriptOutOfRange, QStringLiteral("Subscript out of range"));
}

V5DataFileContent ItemError(const DataFileItemReader& f) {
    return Failed(V5DataFileContent::Error, f.ErrorNumber(), f.ErrorDescription());
}

// A read past the end means a truncated file, reported as SessionsEnded or RecordsEnded. Any other
// reader failure becomes Error, with the reader's number and description.
bool EndedEarly(const DataFileItemReader& f) { return f.Failed() && f.ErrorNumber() == DataFileInputPastEnd; }

// ---- Old image ----------------------------------------------------------------------

class OldReader {
public:
    explicit OldReader(const QByteArray& bytes) : bytes_(bytes) {}
    // Reading past the end gives 0, so a short slot parses with zeros instead of failing.
    quint8 byte(int at) const { return at < bytes_.size() ? quint8(bytes_[at]) : 0; }
    // Low byte first: bytes 34h then 12h give 1234h, which is 4660.
    qint32 word(int at) const { return byte(at) | (byte(at + 1) << 8); }
    qint32 signedWord(int at) const { return WordToSignedNoMax(word(at)); }
    // Stored byte 3 first.
    PackedTimestamp reversed(int at) const { return {byte(at + 3), byte(at + 2), byte(at + 1), byte(at)}; }
    QByteArray text(int at, int length) const { return bytes_.mid(at, length).leftJustified(length, '\0'); }

private:
    const QByteArray& bytes_;
};

// A slot the instrument never wrote holds DDh throughout, and most slots of an
// image are such: theirs is parsed once.
V5DataloggerRecord OldRecordAt(const QByteArray& bytes, qint64 offset) {
    // Parsed once, on the first call. A slot equal to it byte for byte returns a copy of that
    // record without parsing. The caller must keep offset plus V5RecordSize inside the array, as
    // V5_ReadOldFormat's size checks do.
    static const QByteArray emptySlot(V5RecordSize, char(0xDD));
    static const V5DataloggerRecord emptyRecord = V5_ParseOldDataloggerRecord(emptySlot);
    if (std::memcmp(bytes.constData() + offset, emptySlot.constData(), V5RecordSize) == 0) return emptyRecord;
    return V5_ParseOldDataloggerRecord(bytes.mid(offset, V5RecordSize));
}

}  // namespace

int V5_GetFileFormatNumber(const QByteArray& bytes) {
    // Only the exact image size counts as format 0. A file whose first item is not a whole number
    // within the 16-bit range gets 1, so it also goes to the old reader, which reports it as short
    // unless it holds a whole image.
    if (bytes.size() == V5OldFileSize) return 0;
    DataFileItemReader f(bytes);
    const qint64 format = f.Number(std::numeric_limits<qint16>::min(), std::numeric_limits<qint16>::max());
    return f.Failed() ? 1 : int(format);
}

QByteArray V5_EncodeDataFile(const std::vector<V5SessionHeader>& sessions,
                             const std::vector<V5DataloggerRecord>& records) {
    DataFileItemWriter f;
    const int count = std::max(0, int(sessions.size()) - 1);
    f.Number(V5DataFileFormat);
    f.EndLine();
    f.Number(count);
    f.EndLine();
    qint64 points = 0;
    for (int i = 1; i <= count; ++i) {
        WriteSession(f, sessions[std::size_t(i)]);
        points += std::max(0, sessions[std::size_t(i)].PointCount);
    }
    // Records are written in vector order up to the sum of the point counts, whatever their
    // SessionIndex, and never past the vector. For example, sessions of 100, 50 and 0 points with
    // 200 records write records 1 to 150.
    const qint64 last = std::min<qint64>(points, qint64(records.size()) - 1);
    for (qint64 i = 1; i <= last; ++i) WriteRecord(f, records[std::size_t(i)]);
    return f.Result();
}

V5DataFileContent V5_ReadFormat2(const QByteArray& bytes) {
    DataFileItemReader f(bytes);
    // The format number was already used by V5_DecodeDataFile; it is read here only to move past
    // it.
    f.Number(LongMin, LongMax);  // the format number
    const qint64 count = f.Number(LongMin, LongMax);
    if (EndedEarly(f)) return Failed(V5DataFileContent::SessionsEnded);
    if (f.Failed()) return ItemError(f);
    if (count < 0 || count > V5HeaderSlots) return OutOfRange();
    V5DataFileContent content;
    V5SessionSet& set = content.set;
    set.Sessions.assign(std::size_t(count) + 1, {});
    qint64 points = 0;
    for (qint64 i = 1; i <= count; ++i) {
        if (f.AtEnd()) return Failed(V5DataFileContent::SessionsEnded);
        V5SessionHeader& h = set.Sessions[std::size_t(i)];
        ReadSession(f, h);
        if (EndedEarly(f)) return Failed(V5DataFileContent::SessionsEnded);
        if (f.Failed()) return ItemError(f);
        // ListIndex must name one of this file's sessions. The running point total is checked
        // against V5RecordSlots after each session, which bounds the records allocation below.
        if (h.PointCount < 0 || h.ListIndex < 1 || h.ListIndex > count) return OutOfRange();
        points += h.PointCount;
        if (points > V5RecordSlots) return OutOfRange();
    }
    set.Records.assign(std::size_t(points) + 1, {});
    for (qint64 i = 1; i <= points; ++i) {
        if (f.AtEnd()) return Failed(V5DataFileContent::RecordsEnded);
        V5DataloggerRecord& r = set.Records[std::size_t(i)];
        ReadRecord(f, r);
        if (EndedEarly(f)) return Failed(V5DataFileContent::RecordsEnded);
        if (f.Failed()) return ItemError(f);
        // Each record must belong to a session of this file. Items after the last record are never
        // read.
        if (r.SessionIndex < 1 || r.SessionIndex > count) return OutOfRange();
    }
    return content;
}

// Reads a 224-byte slot at fixed offsets: words at 0 to 7, location and user at 8 and 36, three
// reversed stamps at 64, four serials from 76 and five names from 100. ListIndex, PointCount and
// Comment are not set here.
V5SessionHeader V5_ParseOldSessionHeader(const QByteArray& bytes) {
    const OldReader in(bytes);
    V5SessionHeader h;
    h.SessionNumber = in.word(0);
    h.SerialNumber = in.word(2);
    h.Interval = in.word(4);
    h.Word6 = in.word(6);
    h.Location = in.text(8, 28);
    h.User = in.text(36, 28);
    h.SensorFlags = in.reversed(64);
    h.StartStamp = in.reversed(68);
    h.EndStamp = in.reversed(72);
    h.O2Serial = in.text(76, 6);
    h.LELSerial = in.text(82, 6);
    h.TOX1Serial = in.text(88, 6);
    h.TOX2Serial = in.text(94, 6);
    h.O2Name = in.text(100, 4);
    h.LELName = in.text(104, 4);
    h.TOX1Name = in.text(108, 5);
    h.TOX2Name = in.text(113, 5);
    h.TOX3Name = in.text(118, 5);
    // Nineteen signed readings fill bytes 123 to 160, in an order that differs from the format 2
    // lines, so they are listed here one by one.
    int at = 123;
    for (qint32* v : {&h.O2Low, &h.O2Peak, &h.LELPeak, &h.TOX1Peak, &h.TOX2Peak, &h.TOX3Peak, &h.TOX1PeakSTEL,
                      &h.TOX2PeakSTEL, &h.TOX3PeakSTEL, &h.TOX1TWA, &h.TOX2TWA, &h.TOX3TWA, &h.O2Average,
                      &h.LELAverage, &h.TOX1Average, &h.TOX2Average, &h.TOX3Average, &h.LowTemperature,
                      &h.PeakTemperature}) {
        *v = in.signedWord(at);
        at += 2;
    }
    // The alarm levels: the number lines from the O2 levels on.
    const std::vector<Line> lines = NumberLines(h);
    // Skips the seven reading lines. The twelve alarm levels are unsigned words at 161 to 184, the
    // nine stamps follow at 185 to 220, and the firmware word sits at 221.
    for (auto line = lines.begin() + 7; line != lines.end(); ++line)
        for (qint32* v : *line) {
            *v = in.word(at);
            at += 2;
        }
    for (PackedTimestamp* stamp : CalStamps(h)) {
        *stamp = in.reversed(at);
        at += 4;
    }
    h.FirmwareWord = in.word(221);
    return h;
}

// Reads a 64-byte slot: the record word at 0, twenty signed readings at 2 to 41, the temperature
// and battery word at 42, flag bytes from 44, the two single flag bytes at 60 and 61 and the last
// word at 62. SessionIndex is not set here.
V5DataloggerRecord V5_ParseOldDataloggerRecord(const QByteArray& bytes) {
    const OldReader in(bytes);
    V5DataloggerRecord r;
    r.RecordWord = in.word(0);
    int at = 2;
    for (qint32* v : Readings(r)) {
        *v = in.signedWord(at);
        at += 2;
    }
    r.TempBatteryWord = in.word(42);
    at = 44;
    for (auto* flags : {&r.AlarmFlags1, &r.AlarmFlags2, &r.AlarmFlags3, &r.AlarmFlags4})
        for (quint8& b : *flags) b = in.byte(at++);
    r.FlagByteA = in.byte(60);
    r.FlagByteB = in.byte(61);
    r.LastWord = in.word(62);
    return r;
}

V5DataFileContent V5_ReadOldFormat(const QByteArray& bytes) {
    // The image holds 45 comments of 80 bytes, then 45 headers of 224 bytes from byte 3,600, then
    // 7,200 records of 64 bytes from byte 13,680; it ends at 474,480.
    constexpr qint64 headersAt = qint64(V5HeaderSlots) * V5CommentSize;
    constexpr qint64 recordsAt = headersAt + qint64(V5HeaderSlots) * V5HeaderSize;
    // A shorter file is reported by how far it reaches. Bytes past the full image are ignored.
    if (bytes.size() < recordsAt) return Failed(V5DataFileContent::SessionsEnded);
    if (bytes.size() < recordsAt + qint64(V5RecordSlots) * V5RecordSize) return Failed(V5DataFileContent::RecordsEnded);
    V5HeaderSlotArray headers(V5HeaderSlots);
    for (int s = 0; s < V5HeaderSlots; ++s) {
        headers[std::size_t(s)] = V5_ParseOldSessionHeader(bytes.mid(headersAt + s * V5HeaderSize, V5HeaderSize));
        headers[std::size_t(s)].Comment = FromAnsi(bytes.mid(s * V5CommentSize, V5CommentSize));
    }
    V5RecordSlotArray records(V5RecordSlots);
    for (int s = 0; s < V5RecordSlots; ++s)
        records[std::size_t(s)] = OldRecordAt(bytes, recordsAt + qint64(s) * V5RecordSize);
    V5ConvertResult converted = V5_ConvertOldSessions(headers, records);
    // A NoAlarmRecord conversion error keeps its own outcome; any other conversion failure is
    // reported as NoValidSession.
    if (!converted.Set)
        return Failed(converted.Error == V5ConvertError::NoAlarmRecord ? V5DataFileContent::NoAlarmRecord
                                                                       : V5DataFileContent::NoValidSession);
    V5DataFileContent content;
    content.set = std::move(*converted.Set);
    return content;
}

V5DataFileContent V5_DecodeDataFile(const QByteArray& bytes) {
    const int format = V5_GetFileFormatNumber(bytes);
    // Formats 0 and 1 both go to the old reader and format 2 to the item reader. Any other number,
    // a negative one included, is Unsupported.
    if (format == 0 || format == 1) return V5_ReadOldFormat(bytes);
    if (format == V5DataFileFormat) return V5_ReadFormat2(bytes);
    return Failed(V5DataFileContent::Unsupported);
}

}  // namespace fenlor
