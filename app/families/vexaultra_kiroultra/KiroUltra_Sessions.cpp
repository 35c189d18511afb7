/*
 * Turns the downloaded datalogger bytes into sessions and computes their derived series.
 * KU_BuildRing rebuilds the 3,024-word ring, and KU_ExtractSessionData finds each 8000h record and
 * collects the readings stored just before it. KU_ProcessSessionData then resets, floors and
 * evaluates each remaining session against the header's alarm levels and sorts them newest first.
 * KU_SessionListLine formats one session for the list. Ring positions go through Wrap, so walks
 * backwards from position 0 or forwards past 3023 go round the ring.
 */
#include "families/vexaultra_kiroultra/KiroUltra_Sessions.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "core/UITexts.h"

namespace fenlor {

namespace {

// C++ `%` keeps the sign of the dividend, so -1 gives -1 and the correction makes it 3023.
int Wrap(int position) {
    const int p = position % KURingWords;
    return p < 0 ? p + KURingWords : p;
}

// Words above 7FFFh are negative readings: FFFEh reads -1 and 8001h reads -32766.
qint32 Reading(quint16 word) { return word > 0x7FFF ? qint32(word) - 65535 : qint32(word); }

// CInt and CLng: halves go to the even neighbour.
qint32 RoundEven(double value) { return qint32(std::nearbyint(value)); }

// Ring positions marked, one flag a word.
using RingMarks = std::vector<bool>;

// The positions of the session records: each 8000h outside the six words of
// a record already taken.
std::vector<int> RecordPositions(const std::vector<quint16>& ring) {
    std::vector<int> records;
    RingMarks recordWords(KURingWords);
    for (int p = 0; p < KURingWords; ++p) {
        // An 8000h among the six words of a record already found is record data, not a new record.
        if (ring[p] != KURecordMark || recordWords[p]) continue;
        records.push_back(p);
        for (int k = 1; k < KURecordWords; ++k) recordWords[Wrap(p + k)] = true;
    }
    return records;
}

// The readings before the record at `record`, walking back to a start mark,
// erased memory or the end of another record, and never more than the ring
// holds besides the record itself.
std::vector<qint32> ReadingsBefore(const std::vector<quint16>& ring, int record, const RingMarks& recordEnds) {
    // Counts backwards from the word before the mark; the bound of 3,017 words keeps the walk from
    // coming round to the record itself.
    int count = 0;
    while (count < KURingWords - KURecordWords) {
        const int p = Wrap(record - 1 - count);
        const quint16 word = ring[p];
        // A word flagged in recordEnds is the last word of another record, so the readings of this
        // session start after it.
        if (word == KUStartMark || word == KUErasedMark || word == KURecordMark || recordEnds[p]) break;
        ++count;
    }
    std::vector<qint32> readings;
    readings.reserve(count);
    // Reads the counted words again from the oldest forwards, so readings come out in time order.
    for (int k = count; k >= 1; --k) readings.push_back(Reading(ring[Wrap(record - k)]));
    return readings;
}

KUSession SessionOfRecord(const std::vector<quint16>& ring, int record, std::vector<qint32> readings) {
    // The six record words follow the 8000h mark, at record+1 to record+6.
    const auto word = [&](int k) { return ring[Wrap(record + 1 + k)]; };
    KUSession s;
    s.StopTime = KU_StopTimeOfRecord(word(0), word(1), word(2));
    s.RecordNibble = quint8(word(2) >> 8 & 15);
    // The low 12 bits of the fourth word plus one, so the interval runs from 1 to 4096 seconds.
    s.Interval = (word(3) & 0xFFF) + 1;
    s.QuarterHourSum = qint32(word(4) | 4096 * (word(5) & 15));
    s.DecimalFlag = quint8(word(5) >> 4 & 1);
    s.PointCount = qint32(readings.size());
    s.Samples = std::move(readings);
    return s;
}

// Sizes every computed series to the sample count and clears flags and totals, so a second run
// starts from the same state; the later steps index the series this sizes.
void ResetComputed(KUSession& s) {
    const std::size_t n = s.Samples.size();
    s.PointCount = qint32(n);
    s.StelValues.assign(n, KUNotComputed);
    s.TwaValues.assign(n, KUNotComputed);
    s.AverageValues.assign(n, KUNotComputed);
    s.CeilingAlarmFlag = s.StelAlarmFlag = s.TwaAlarmFlag = false;
    s.PeakStel = s.Twa = KUNotComputed;
    s.Average = KUNotComputed;
    if (s.StopTime < KUEarliestStop) s.StopTime = KUStopFallback;
    // Duration is interval times the number of readings: 60 s over 120 readings gives 7,200 s, and
    // the start time is 7,200 s before the stop.
    s.Duration = qint64(s.Interval) * qint64(n);
    s.StartTime = s.StopTime - double(s.Duration);
}

// A level of 0 is no level.
bool Above(qint64 value, quint16 level) { return level != 0 && value > level; }
bool Below(qint64 value, quint16 level) { return level != 0 && value < level; }

void ComputePeakAndCeiling(KUSession& s, const KUHeaderData& h) {
    // Starts below any floored reading, so the first reading always becomes the peak.
    s.Peak = -9999;
    const bool o2 = h.IsO2Model();
    for (qint32& reading : s.Samples) {
        // Raises the stored sample itself, so the STEL, TWA and average computed after this see
        // floored values.
        reading = std::max(reading, KUReadingFloor);
        s.Peak = std::max(s.Peak, reading);
        // A reading raised to the floor is still a reading: an O2 session
        // that fell to it is in alarm.
        const bool hit =
            o2 ? Above(reading, h.StelAlarm) || Below(reading, h.CeilingAlarm) : Above(reading, h.CeilingAlarm);
        if (hit) s.CeilingAlarmFlag = true;
    }
}

void ComputeStel(KUSession& s, const KUHeaderData& h) {
    // Needs an interval of 60 s or less and at least 900 s of data; otherwise every STEL stays not
    // computed.
    if (s.Interval >= 61 || s.Duration <= 899) return;
    const int n = s.PointCount;
    // The window covers a quarter-hour: 60 s gives 15 readings, 7 s gives 128.57, rounded to 129.
    const int w = std::clamp(RoundEven(900.0 / s.Interval), 1, n);
    qint64 sum = 0;
    for (int k = 0; k < w; ++k) sum += s.Samples[k];
    qint32 g = RoundEven(double(sum) / w);
    s.PeakStel = g;
    for (int k = w; k < n; ++k) {
        // Takes the previous window's mean before moving on; the last mean is taken after the
        // loop.
        s.PeakStel = std::max(s.PeakStel, g);
        // Slides the window one reading: adds the new reading and drops the one w places back.
        sum += s.Samples[k] - s.Samples[k - w];
        g = RoundEven(double(sum) / w);
        // Values before index w stay not computed, since no full window ends there.
        s.StelValues[k] = g;
        if (Above(g, h.StelAlarm)) s.StelAlarmFlag = true;
    }
    s.PeakStel = std::max(s.PeakStel, g);
}

void ComputeTwa(KUSession& s, const KUHeaderData& h) {
    // Needs an interval of 900 s or less and at least 3,600 s of data.
    if (s.Interval >= 901 || s.Duration <= 3599) return;
    const int n = s.PointCount;
    // With a 60 s interval hour is 59, so the first 60 readings are summed before any TWA is
    // stored.
    const int hour = std::clamp(RoundEven(3600.0 / s.Interval - 1), 0, n - 1);
    // The divisor is the count of readings in eight hours (480 at 60 s), so each TWA is the
    // running total spread over eight hours.
    const int d = std::max(1, RoundEven(28800.0 / s.Interval));
    qint64 sum = 0;
    for (int k = 0; k <= hour; ++k) sum += s.Samples[k];
    for (int k = hour + 1; k < n; ++k) {
        sum += s.Samples[k];
        s.TwaValues[k] = RoundEven(double(sum) / d);
        if (Above(s.TwaValues[k], h.TwaAlarm)) s.TwaAlarmFlag = true;
    }
    // 32 quarter-hours make eight hours; the average divides by the whole quarter-hours in the
    // duration, e.g. 8 for 7,200 s.
    s.Twa = RoundEven(s.QuarterHourSum / 32.0);
    s.Average = double(s.QuarterHourSum) / double(s.Duration / 900);
}

void ComputeRunningAverage(KUSession& s) {
    qint64 sum = 0;
    for (int k = 0; k < s.PointCount; ++k) {
        sum += s.Samples[k];
        // Each value is the rounded mean of readings 0 to k.
        s.AverageValues[k] = RoundEven(double(sum) / (k + 1));
    }
}

// At least two digits ("07"). The lines are built by appending to one text:
// a list of hundreds of sessions is built every time it is shown.
void AppendTwo(QString& text, int value) {
    // Values outside 0 to 99 go through arg, which pads to two places but keeps all digits.
    if (value < 0 || value > 99) {
        text += QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
        return;
    }
    text += QLatin1Char(char('0' + value / 10));
    text += QLatin1Char(char('0' + value % 10));
}

// The parts are read as year (6), month (4, from 1), day (3), hour (2), minute (1) and second (0),
// giving "2024 Jan 05 13:04:05".
void AppendDateTime(QString& text, const std::array<quint8, 7>& parts) {
    text += QString::number(KU_FullYear(parts[6])).rightJustified(4, '0');
    text += QLatin1Char(' ');
    text += MonthNames[parts[4] - 1];
    text += QLatin1Char(' ');
    AppendTwo(text, parts[3]);
    text += QLatin1Char(' ');
    AppendTwo(text, parts[2]);
    // Appends minutes then seconds, each after a colon.
    for (int k : {1, 0}) {
        text += QLatin1Char(':');
        AppendTwo(text, parts[k]);
    }
}

}  // namespace

std::vector<quint16> KU_BuildRing(const QByteArray& kept) {
    std::vector<quint16> ring(KURingWords);
    // The words the bytes hold whole are read straight off them, low byte
    // first, each byte complemented.
    const int whole = int(std::min<qsizetype>(kept.size() / 2, KURingWords));
    // Words held whole by the bytes are taken from them directly; whole is capped at the ring
    // size, so extra bytes are ignored.
    const auto* bytes = reinterpret_cast<const quint8*>(kept.constData());
    for (int w = 0; w < whole; ++w) ring[w] = quint16(~(bytes[2 * w] | bytes[2 * w + 1] << 8));
    // The remaining words are read through KU_ReadComplementedWord from position 1 + 2 × whole;
    // with 10 bytes that is position 11.
    int position = 1 + 2 * whole;
    for (int w = whole; w < KURingWords; ++w) ring[w] = KU_ReadComplementedWord(kept, position);
    return ring;
}

double KU_StopTimeOfRecord(quint16 w0, quint16 w1, quint16 w2) {
    const qint64 c0 = w0 & 0xFFF, c1 = w1 & 0xFFF, c2 = w2 & 0xFF;
    // The 12-bit half-seconds are halved and rounded to even, and the other fields are weighted
    // 2,048 and 2048×4096: c0 = 100, c1 = 10, c2 = 0 gives 50 + 20,480 = 20,530 s.
    const qint64 stop = qint64(std::nearbyint(c0 / 2.0)) + 2048 * c1 + 8388608 * c2;
    return stop < KUEarliestStop ? KUStopFallback : double(stop);
}

std::vector<KUSession> KU_ExtractSessionData(const QByteArray& kept) {
    const std::vector<quint16> ring = KU_BuildRing(kept);
    const std::vector<int> records = RecordPositions(ring);
    RingMarks recordEnds(KURingWords);
    // Marks each record's last word before any walk, so the readings before one record stop at the
    // end of the record before it.
    for (const int r : records) recordEnds[Wrap(r + KURecordWords - 1)] = true;
    std::vector<KUSession> sessions;
    for (const int r : records) {
        std::vector<qint32> readings = ReadingsBefore(ring, r, recordEnds);
        // A record right after a start mark or another record has no readings and yields no
        // session.
        if (!readings.empty()) sessions.push_back(SessionOfRecord(ring, r, std::move(readings)));
    }
    return sessions;
}

bool KU_ProcessSessionData(std::vector<KUSession>& sessions, const KUHeaderData& header) {
    // Sessions too long for the ring besides a record, or with no readings, are dropped before any
    // computation indexes them.
    std::erase_if(sessions, [](const KUSession& s) { return s.Samples.empty() || s.Samples.size() > KUMaxPoints; });
    for (KUSession& s : sessions) {
        // The order matters: the reset sizes the series, and the flooring in the peak step has to
        // come before the STEL, TWA and average steps.
        ResetComputed(s);
        ComputePeakAndCeiling(s, header);
        ComputeStel(s, header);
        ComputeTwa(s, header);
        ComputeRunningAverage(s);
    }
    KU_SortSessions(sessions);
    return !sessions.empty();
}

void KU_SortSessions(std::vector<KUSession>& sessions) {
    // The order is found on indexes and each session then moved once: a
    // session carries four series, too much to shuffle about while sorting.
    std::vector<int> order(sessions.size());
    std::iota(order.begin(), order.end(), 0);
    // Sorts descending by stop time; stable_sort keeps sessions with equal stop times in their old
    // order.
    std::stable_sort(order.begin(), order.end(),
                     [&sessions](int a, int b) { return sessions[a].StopTime > sessions[b].StopTime; });
    // When the order is already the identity, no session is moved.
    if (std::is_sorted(order.begin(), order.end())) return;
    std::vector<KUSession> sorted;
    sorted.reserve(sessions.size());
    for (int i : order) sorted.push_back(std::move(sessions[std::size_t(i)]));
    sessions = std::move(sorted);
}

// Gives e.g. " *01   2024 Jan 05 13:04:05   2024 Jan 05 15:04:05": the alarm mark, the number from
// 1, then start and stop.
QString KU_SessionListLine(const KUSession& session, int index, int timeBase) {
    QString line;
    line.reserve(64);
    line += session.HasAlarm() ? QLatin1String(" *") : QLatin1String(" ");
    AppendTwo(line, index + 1);
    line += QLatin1String("   ");
    AppendDateTime(line, KU_TimeStampToDateParts(session.StartTime, timeBase));
    line += QLatin1String("   ");
    AppendDateTime(line, KU_TimeStampToDateParts(session.StopTime, timeBase));
    return line;
}

}  // namespace fenlor
