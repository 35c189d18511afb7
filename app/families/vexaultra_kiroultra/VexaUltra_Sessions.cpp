/*
 * Decodes the datalogger's header slots and record slots from raw blocks and builds the ordered
 * list of sessions the views show. The decoded vectors feed VU_BuildSessionList, which lists a
 * header only when some record carries its session number. VU_IsSessionInAlarm and VU_DateText
 * supply the parts of VU_SessionListLine, which makes each combo line. No state is kept between
 * calls.
 */
#include "families/vexaultra_kiroultra/VexaUltra_Sessions.h"

#include "link/Instrument_IO_Image.h"
#include "platform/Format.h"

#include <algorithm>
#include <tuple>

namespace fenlor {

namespace {

// Raw readings below this carry no data and never count toward an alarm.
constexpr qint32 NoReadingBelow = -998;
constexpr int SessionPivotYear = 90;

// Only the bits under VUSessionNumberMask form the number; the other bits of the word are dropped.
int SessionNumberOf(qint32 word) { return word & VUSessionNumberMask; }

bool IsValidSessionNumber(int n) { return n >= 1 && n <= VUHeaderSlots; }

bool IsUnusedStamp(const PackedTimestamp& stamp) {
    return std::all_of(stamp.begin(), stamp.end(), [](quint8 b) { return b == 0xDD; });
}

// Sort key of an end stamp: year, month, day, hours, minutes, seconds; an
// invalid stamp (it unpacks with month 13) ranks below every valid one.
using EndKey = std::tuple<bool, int, int, int, int, int, int>;
EndKey EndKeyOf(const PackedTimestamp& stamp) {
    const UnpackedTimestamp t = UnpackTimestamp(stamp);
    using namespace StampField;
    // A stamp of all 0xDD bytes counts as invalid, whatever it would unpack to.
    if (IsUnusedStamp(stamp) || t[Month] > 12) return {false, 0, 0, 0, 0, 0, 0};
    return {true, t[Year], t[Month], t[Day], t[Hours], t[Minutes], t[Seconds]};
}

// A raw reading past its level; a level of 0 and a reading with no data
// never count.
bool Reaches(qint32 reading, qint32 level) { return level != 0 && reading >= NoReadingBelow && reading >= level; }

}  // namespace

std::vector<VUSessionHeader> VU_DecodeHeaderSlots(const QByteArray& headerBlock) {
    std::vector<VUSessionHeader> headers(VUHeaderSlots);
    const QByteArrayView block(headerBlock);
    for (int s = 0; s < VUHeaderSlots; ++s) headers[s] = VU_DecodeSessionHeader(SlotImage(block, s, VUHeaderSize));
    return headers;
}

std::vector<VUDataloggerRecord> VU_DecodeRecordSlots(const QByteArray& recordBlocks) {
    std::vector<VUDataloggerRecord> records(VURecordSlots);
    // Only whole records count, and at most 3,600. With 32-byte records (11,520 / 360), 11,530
    // bytes give 360 records and the last 10 bytes are ignored.
    const int received = int(std::min<qsizetype>(recordBlocks.size() / VURecordSize, VURecordSlots));
    const QByteArrayView blocks(recordBlocks);
    for (int r = 0; r < received; ++r) records[r] = VU_DecodeDataloggerRecord(SlotImage(blocks, r, VURecordSize));
    return records;
}

bool VU_BlockEndsUnused(const QByteArray& recordBlock) {
    // Reads the first two bytes of the last record-sized span, big-endian: bytes 0x12 0x34 read as
    // 0x1234. A block shorter than one record gives false.
    const qsizetype last = recordBlock.size() - VURecordSize;
    return last >= 0 && (quint8(recordBlock[last]) << 8 | quint8(recordBlock[last + 1])) == VUUnusedWord;
}

std::vector<int> VU_BuildSessionList(const std::vector<VUSessionHeader>& headers,
                                     const std::vector<VUDataloggerRecord>& records) {
    const auto withRecords =
        SessionNumbersCarried<VUHeaderSlots>(records, &VUDataloggerRecord::RecordWord, VUSessionNumberMask);
    // Sized one past 45, so session numbers 1 to 45 index it directly and slot 0 stays unused.
    std::array<bool, VUHeaderSlots + 1> listed{};
    std::vector<int> list;
    for (int slot = 0; slot < int(headers.size()); ++slot) {
        const int n = SessionNumberOf(headers[slot].SessionNumber);
        // Skips numbers outside 1 to 45, numbers no record carries, and repeats of a listed
        // number, so the first header slot with a number wins.
        if (!IsValidSessionNumber(n) || !withRecords[n] || listed[n]) continue;
        listed[n] = true;
        list.push_back(slot);
    }
    // Uses > on the keys for a descending order: the latest end comes first and keys marked false
    // sort last. stable_sort keeps slot order among equal keys.
    std::stable_sort(list.begin(), list.end(), [&headers](int a, int b) {
        return EndKeyOf(headers[a].EndStamp) > EndKeyOf(headers[b].EndStamp);
    });
    return list;
}

bool VU_IsSessionInAlarm(const VUSessionHeader& s) {
    // The O2 low check is reversed: it alarms when the reading is at or below its level. With
    // level 195, a reading of 190 alarms.
    const bool o2Low = s.O2LowAlarm != 0 && s.O2Low >= NoReadingBelow && s.O2LowAlarm >= s.O2Low;
    // TWA levels count only when positive; the other levels need only be non-zero.
    const bool twa = (s.TOX1TWAAlarm > 0 && Reaches(s.TOX1TWA, s.TOX1TWAAlarm)) ||
                     (s.TOX2TWAAlarm > 0 && Reaches(s.TOX2TWA, s.TOX2TWAAlarm));
    return o2Low || twa || Reaches(s.O2Peak, s.O2HighAlarm) || Reaches(s.LELPeak, s.LELAlarm) ||
           Reaches(s.TOX1Peak, s.TOX1Alarm) || Reaches(s.TOX1STEL, s.TOX1STELAlarm) ||
           Reaches(s.TOX2Peak, s.TOX2Alarm) || Reaches(s.TOX2STEL, s.TOX2STELAlarm);
}

QString VU_DateText(const PackedTimestamp& stamp, bool withTime, const QDate& dateLimit) {
    const auto moment = TimestampToDate(stamp, withTime, SessionPivotYear, dateLimit);
    // An empty result, meaning no date or one not after the limit, gives "N/A".
    return moment ? FormatGeneralDate(*moment) : QStringLiteral("N/A");
}

QString VU_SessionListLine(int position, const VUSessionHeader& session, const QDate& dateLimit) {
    // Position 3 not in alarm gives " 03  ", the start, a blank and the end. The empty marker
    // leaves the leading blank; in alarm the line starts "* 03".
    return QStringLiteral("%1 %2  %3 %4")
        .arg(VU_IsSessionInAlarm(session) ? QStringLiteral("*") : QString(),
             QStringLiteral("%1").arg(position, 2, 10, QLatin1Char('0')), VU_DateText(session.StartStamp, true, dateLimit),
             VU_DateText(session.EndStamp, true, dateLimit));
}

}  // namespace fenlor
