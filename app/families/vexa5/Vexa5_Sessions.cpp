/*
 * Decodes the Vexa 5 datalogger image into header and record slots and builds a 1-based session
 * set from them. The decode functions read a fixed sequence of fields through ImageReader.
 * V5_DecodeHeaderSlots and V5_DecodeRecordSlots cut the blocks into slots. V5_BuildSessionList
 * keeps the session numbers that have both a header and records and puts them in header-slot
 * order. V5_ConvertOldSessions then copies each listed session's header and walks the record ring
 * for its records. The alarm test and the list-line text read a header only.
 */
#include "families/vexa5/Vexa5_Sessions.h"

#include "link/Instrument_IO_Image.h"
#include "platform/Format.h"

#include <algorithm>

namespace fenlor {

namespace {

// This is the lowest raw value that still holds data.
constexpr qint32 NoReadingBelow = -998;

// Masking drops the kind bits 13-15, so an alarm record (E000h | n) still counts as session n.
int SessionNumberOf(qint32 word) { return word & V5SessionNumberMask; }

// Slot n - 1 when it carries session n, else the first slot that does.
const V5SessionHeader& HeaderOfSession(const V5HeaderSlotArray& headers, int n) {
    if (SessionNumberOf(headers[n - 1].SessionNumber) == n) return headers[n - 1];
    // Callers pass only numbers that some header carries, so the search finds one and the
    // dereference is valid.
    return *std::find_if(headers.begin(), headers.end(),
                         [n](const V5SessionHeader& h) { return SessionNumberOf(h.SessionNumber) == n; });
}

std::optional<int> AlarmRecordSlot(int n, const V5RecordSlotArray& records) {
    // The test is exact equality on the whole word, so only the alarm kind matches, not other
    // records of session n. The first match in slot order wins.
    const auto it = std::find_if(records.begin(), records.end(),
                                 [n](const V5DataloggerRecord& r) { return r.RecordWord == (n | V5AlarmRecordKind); });
    if (it == records.end()) return std::nullopt;
    return static_cast<int>(it - records.begin());
}

// A raw reading at or past its level; a level of 0 and a reading with no
// data never count.
bool Reaches(qint32 reading, qint32 level) { return level != 0 && reading >= NoReadingBelow && reading >= level; }

}  // namespace

V5SessionHeader V5_DecodeSessionHeader(QByteArrayView bytes) {
    V5SessionHeader h;
    ImageReader io(bytes);
    // The reads advance through the image in this exact order. Reordering any field shifts every
    // field after it.
    for (qint32* w : {&h.SessionNumber, &h.SerialNumber, &h.Interval, &h.Word6}) io.word(*w);
    io.text(h.Location, 28);
    io.text(h.User, 28);
    io.bytes(h.SensorFlags);
    io.bytes(h.StartStamp);
    io.bytes(h.EndStamp);
    for (QByteArray* t : {&h.O2Serial, &h.LELSerial, &h.TOX1Serial, &h.TOX2Serial}) io.text(*t, 6);
    for (QByteArray* t : {&h.O2Name, &h.LELName}) io.text(*t, 4);
    for (QByteArray* t : {&h.TOX1Name, &h.TOX2Name, &h.TOX3Name}) io.text(*t, 5);
    // One byte separates the names from the readings. The readings below are read signed, and the
    // alarm levels after them unsigned.
    io.skip(1);
    for (qint32* w : {&h.O2Low, &h.O2Peak, &h.LELPeak, &h.TOX1Peak, &h.TOX2Peak, &h.TOX3Peak, &h.TOX1PeakSTEL,
                      &h.TOX2PeakSTEL, &h.TOX3PeakSTEL, &h.TOX1TWA, &h.TOX2TWA, &h.TOX3TWA, &h.O2Average,
                      &h.LELAverage, &h.TOX1Average, &h.TOX2Average, &h.TOX3Average, &h.LowTemperature,
                      &h.PeakTemperature})
        io.signedWord(*w);
    for (qint32* w : {&h.O2LowAlarm, &h.O2HighAlarm, &h.LELAlarm, &h.TOX1CeilingAlarm, &h.TOX1STELAlarm,
                      &h.TOX1TWAAlarm, &h.TOX2CeilingAlarm, &h.TOX2STELAlarm, &h.TOX2TWAAlarm, &h.TOX3CeilingAlarm,
                      &h.TOX3STELAlarm, &h.TOX3TWAAlarm})
        io.word(*w);
    for (PackedTimestamp* s : {&h.LELSpanCal, &h.TOX1SpanCal, &h.TOX2SpanCal, &h.TOX3SpanCal, &h.O2ZeroCal,
                               &h.LELZeroCal, &h.TOX1ZeroCal, &h.TOX2ZeroCal, &h.TOX3ZeroCal})
        io.bytes(*s);
    io.word(h.FirmwareWord);
    return h;
}

V5DataloggerRecord V5_DecodeDataloggerRecord(QByteArrayView bytes) {
    V5DataloggerRecord r;
    ImageReader io(bytes);
    io.word(r.RecordWord);
    for (qint32* w : {&r.O2Peak, &r.O2Low, &r.O2Average, &r.LELPeak, &r.LELAverage, &r.TOX1Peak, &r.TOX1Word2,
                      &r.TOX1Average, &r.TOX1STEL, &r.TOX1TWA, &r.TOX2Peak, &r.TOX2Word2, &r.TOX2Average,
                      &r.TOX2STEL, &r.TOX2TWA, &r.TOX3Peak, &r.TOX3Word2, &r.TOX3Average, &r.TOX3STEL, &r.TOX3TWA})
        io.signedWord(*w);
    io.word(r.TempBatteryWord);
    for (auto* flags : {&r.AlarmFlags1, &r.AlarmFlags2, &r.AlarmFlags3, &r.AlarmFlags4}) io.bytes(*flags);
    io.byte(r.FlagByteA);
    io.byte(r.FlagByteB);
    io.signedWord(r.LastWord);
    return r;
}

V5HeaderSlotArray V5_DecodeHeaderSlots(const QByteArray& headerBlock) {
    V5HeaderSlotArray headers(V5HeaderSlots);
    const QByteArrayView block(headerBlock);
    for (int s = 0; s < V5HeaderSlots; ++s) headers[s] = V5_DecodeSessionHeader(SlotImage(block, s, V5HeaderSize));
    return headers;
}

V5RecordSlotArray V5_DecodeRecordSlots(const QByteArray& recordBlocks) {
    V5RecordSlotArray records(V5RecordSlots);
    // Integer division drops a partial trailing record, and the count is capped at 7,200. One
    // 23,040-byte block gives 360 records, and slots past those keep default records.
    const int received = std::min<qsizetype>(recordBlocks.size() / V5RecordSize, V5RecordSlots);
    const QByteArrayView blocks(recordBlocks);
    for (int r = 0; r < received; ++r) records[r] = V5_DecodeDataloggerRecord(SlotImage(blocks, r, V5RecordSize));
    return records;
}

// This is a bubble pass that moves smaller values rightward, so the first n entries end up largest
// first.
void V5_SortSessionNumbers(std::vector<int>& list, int n) {
    for (int c = 0; c <= n - 2; ++c)
        for (int b = n - 1; b >= c + 1; --b)
            if (list[b - 1] < list[b]) std::swap(list[b - 1], list[b]);
}

std::vector<int> V5_BuildSessionList(const V5HeaderSlotArray& headers, const V5RecordSlotArray& records) {
    // The numbers with both, found in one pass over each.
    const auto withRecords =
        SessionNumbersCarried<V5HeaderSlots>(records, &V5DataloggerRecord::RecordWord, V5SessionNumberMask);
    const auto withHeaders =
        SessionNumbersCarried<V5HeaderSlots>(headers, &V5SessionHeader::SessionNumber, V5SessionNumberMask);
    std::vector<int> list(V5HeaderSlots, 0);
    int count = 0;
    // Counting down from 45 fills `list` in descending order, with zeros after the first `count`
    // entries.
    for (int n = V5HeaderSlots; n >= 1; --n)
        if (withRecords[n] && withHeaders[n]) list[count++] = n;
    V5_SortSessionNumbers(list, V5HeaderSlots);

    // Header order: each header slot in turn brings its session forward.
    int placed = 0;
    // Each header slot in turn swaps its session to the next unplaced position. Say sessions 1 and
    // 3 are both valid and the sorted list is [3, 1]. If slot 0 carries 1 and slot 1 carries 3,
    // the first swap gives [1, 3] and the second leaves it as it is. With one session there is
    // nothing to order.
    for (int i = 0; i < V5HeaderSlots && count > 1; ++i) {
        // The raw word is compared with DDDDh here, so unused slots are skipped before masking.
        if (headers[i].SessionNumber == V5UnusedWord || list[i] == 0) continue;
        const auto end = list.begin() + count;
        const auto found = std::find(list.begin() + placed, end, SessionNumberOf(headers[i].SessionNumber));
        if (found != end) std::swap(list[placed++], *found);
    }
    // This drops the zero padding past the sessions found.
    list.resize(count);
    return list;
}

int V5_CountSessionPoints(int sessionNumber, const V5RecordSlotArray& records) {
    // The kind bits are masked away, so the alarm record is counted with the data records.
    return static_cast<int>(std::count_if(records.begin(), records.end(), [sessionNumber](const V5DataloggerRecord& r) {
        return SessionNumberOf(r.RecordWord) == sessionNumber;
    }));
}

V5ConvertResult V5_ConvertOldSessions(const V5HeaderSlotArray& headers, const V5RecordSlotArray& records) {
    V5ConvertResult result;
    V5SessionSet set;
    set.SessionNumbers = V5_BuildSessionList(headers, records);
    // With no listed session, the result has no Set and keeps its default error, NoValidSession.
    if (set.SessionNumbers.empty()) return result;
    // Element 0 of each vector is a placeholder, so session c sits at index c.
    set.Sessions.resize(1);
    set.Records.resize(1);
    set.Records.reserve(records.size() + 1);
    for (std::size_t i = 0; i < set.SessionNumbers.size(); ++i) {
        const int n = set.SessionNumbers[i];
        // c, the 1-based display position, becomes the header's ListIndex and each of its records'
        // SessionIndex.
        const int c = static_cast<int>(i) + 1;
        const auto alarmSlot = AlarmRecordSlot(n, records);
        if (!alarmSlot) {
            result.Error = V5ConvertError::NoAlarmRecord;
            // Returning here discards the sessions already built, so the build is all or nothing.
            return result;
        }
        V5SessionHeader session = HeaderOfSession(headers, n);
        session.ListIndex = c;
        session.PointCount = V5_CountSessionPoints(n, records);
        set.Sessions.push_back(session);
        // The walk ends on the alarm record itself: it is the session's last
        // record, and its letters are read from it.
        for (int l = 1; l <= V5RecordSlots; ++l) {
            // Say the alarm record is at slot 7199. Then l = 1 reads slot 0, and l = 7200 reads
            // slot 7199 itself.
            const V5DataloggerRecord& record = records[(*alarmSlot + l) % V5RecordSlots];
            if (SessionNumberOf(record.RecordWord) != n) continue;
            set.Records.push_back(record);
            set.Records.back().SessionIndex = c;
        }
    }
    result.Set = std::move(set);
    return result;
}

bool V5_IsSessionInAlarm(const V5SessionHeader& s) {
    // O2 low is the only test that goes downward. With a level of 195, a low of 190 is an alarm.
    const bool o2Low = s.O2LowAlarm != 0 && s.O2Low >= NoReadingBelow && s.O2Low <= s.O2LowAlarm;
    return o2Low || Reaches(s.O2Peak, s.O2HighAlarm) || Reaches(s.LELPeak, s.LELAlarm) ||
           Reaches(s.TOX1Peak, s.TOX1CeilingAlarm) || Reaches(s.TOX1PeakSTEL, s.TOX1STELAlarm) ||
           Reaches(s.TOX1TWA, s.TOX1TWAAlarm) || Reaches(s.TOX2Peak, s.TOX2CeilingAlarm) ||
           Reaches(s.TOX2PeakSTEL, s.TOX2STELAlarm) || Reaches(s.TOX2TWA, s.TOX2TWAAlarm) ||
           Reaches(s.TOX3Peak, s.TOX3CeilingAlarm) || Reaches(s.TOX3PeakSTEL, s.TOX3STELAlarm) ||
           Reaches(s.TOX3TWA, s.TOX3TWAAlarm);
}

QString V5_DateText(const PackedTimestamp& stamp, const QDate& dateLimit) {
    const auto moment = TimestampToDate(stamp, true, 90, dateLimit);
    return moment ? FormatGeneralDate(*moment) : QStringLiteral("N/A");
}

QString V5_SessionListLine(int position, const V5SessionHeader& session, const QDate& dateLimit) {
    // The position is zero-padded to two digits, so 7 becomes "07". Without an alarm the first
    // field is empty, and the line starts with a blank.
    return QStringLiteral("%1 %2  %3  %4")
        .arg(V5_IsSessionInAlarm(session) ? QStringLiteral("*") : QString(),
             QStringLiteral("%1").arg(position, 2, 10, QLatin1Char('0')), V5_DateText(session.StartStamp, dateLimit),
             V5_DateText(session.EndStamp, dateLimit));
}

}  // namespace fenlor
