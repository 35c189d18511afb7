/*
 * Generates repeatable simulated gas readings and what the instruments derive from them. Trace
 * samples five readings per logging interval from a shape made of a clean-air level, seeded jitter
 * and ramp-hold-ramp excursions. It reduces each interval to highest, lowest, average, a rolling
 * STEL and a cumulative TWA. Summarise, AlarmStretches and the stretch functions read those
 * traces, WorkingDayAmbient adds temperature and battery per interval, and PackedStamp packs a
 * time.
 */
#include "sim/lib/DemoDay.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace fenlor::sim::demo {

namespace {

constexpr int ReadingsPerInterval = 5;
constexpr int StelSeconds = 15 * 60;
constexpr int ShiftSeconds = 8 * 3600;

// A repeatable number in -span..span for reading `index` of a gas.
int Jitter(quint32 seed, quint32 index, int span) {
    // A span of zero or less gives no jitter; span 2 maps the hash modulo 5 onto -2..2.
    if (span <= 0) return 0;
    quint32 x = seed * 2654435761u ^ (index + 0x9E3779B9u) * 40503u;
    x ^= x >> 15;
    x *= 2246822519u;
    x ^= x >> 13;
    return int(x % quint32(2 * span + 1)) - span;
}

// How far into an excursion the gas is at `minute`, from 0 to 1.
double Reach(const Excursion& e, double minute) {
    const double into = minute - e.startMinute;
    // A ramp of zero minutes counts as one, which avoids dividing by zero. Start 10, ramp 4, hold
    // 8: minute 12 gives 0.5, minutes 14 to 22 give 1, minute 24 gives 0.5 and minute 26 gives 0.
    const double ramp = std::max(1, e.rampMinutes);
    if (into <= 0) return 0;
    if (into < ramp) return into / ramp;
    if (into <= ramp + e.holdMinutes) return 1;
    return std::max(0.0, 1 - (into - ramp - e.holdMinutes) / ramp);
}

int Reading(const GasShape& shape, double minute, quint32 seed, quint32 index) {
    double value = shape.cleanAir;
    for (const Excursion& e : shape.excursions) {
        const double reach = Reach(e, minute);
        // A gas at its level is never quite still.
        if (reach > 0) value += reach * e.level + Jitter(seed + 7, index, std::abs(e.level) / 20);
    }
    // Clamped at zero so jitter and falling excursions never give a negative count.
    return std::max(0, int(std::lround(value)) + Jitter(seed, index, shape.wander));
}

}  // namespace

std::vector<GasPoint> Trace(const GasShape& shape, int points, int intervalSeconds, quint32 seed) {
    std::vector<GasPoint> trace(std::size_t(std::max(0, points)));
    // Intervals in 15 minutes, rounded up: 15 at 60 s, 8 at 120 s.
    const int stelWindow = std::max(1, (StelSeconds + intervalSeconds - 1) / intervalSeconds);
    double exposure = 0;  // count-seconds
    for (int k = 0; k < points; ++k) {
        GasPoint& p = trace[std::size_t(k)];
        int sum = 0;
        p.highest = -1;
        // Readings are never negative, so the first reading replaces both starting values.
        p.lowest = 1 << 30;
        for (int r = 0; r < ReadingsPerInterval; ++r) {
            // Readings sit at the end of each fifth of the interval; at 60 s, interval 0 samples
            // minutes 0.2 to 1.0.
            const double minute = (k + (r + 1.0) / ReadingsPerInterval) * intervalSeconds / 60.0;
            const int reading = Reading(shape, minute, seed, quint32(k * ReadingsPerInterval + r));
            sum += reading;
            p.highest = std::max(p.highest, reading);
            p.lowest = std::min(p.lowest, reading);
        }
        p.average = int(std::lround(double(sum) / ReadingsPerInterval));
        int window = 0;
        for (int j = std::max(0, k - stelWindow + 1); j <= k; ++j) window += trace[std::size_t(j)].average;
        // The sum is divided by the full window even before it has filled, so interval 0 with a
        // window of 15 gives average/15.
        p.stel = int(std::lround(double(window) / stelWindow));
        exposure += double(p.average) * intervalSeconds;
        // Exposure so far over an 8-hour shift: 240 intervals of 60 s averaging 10 give
        // 144000/28800 = 5.
        p.twa = int(std::lround(exposure / ShiftSeconds));
    }
    return trace;
}

GasSummary Summarise(const std::vector<GasPoint>& trace) {
    GasSummary s;
    // An empty trace yields an all-zero summary.
    if (trace.empty()) return s;
    s.highest = trace.front().highest;
    s.lowest = trace.front().lowest;
    double sum = 0;
    for (const GasPoint& p : trace) {
        s.highest = std::max(s.highest, p.highest);
        s.lowest = std::min(s.lowest, p.lowest);
        s.peakStel = std::max(s.peakStel, p.stel);
        sum += p.average;
    }
    s.average = int(std::lround(sum / double(trace.size())));
    // TWA is cumulative, so the last point holds the session's value.
    s.twa = trace.back().twa;
    return s;
}

QList<Stretch> AlarmStretches(int points, const std::function<bool(int interval)>& inAlarm) {
    QList<Stretch> stretches;
    for (int k = 0; k < points; ++k) {
        if (!inAlarm(k)) continue;
        // Consecutive alarm intervals merge: alarms at 3, 4, 5 and 9 give stretches 3-5 and 9-9.
        if (!stretches.isEmpty() && stretches.back().last == k - 1)
            stretches.back().last = k;
        else
            stretches.append({k, k});
    }
    return stretches;
}

int StretchHighest(const std::vector<GasPoint>& trace, const Stretch& stretch) {
    int highest = trace[std::size_t(stretch.first)].highest;
    for (int k = stretch.first; k <= stretch.last; ++k) highest = std::max(highest, trace[std::size_t(k)].highest);
    return highest;
}

int StretchLowest(const std::vector<GasPoint>& trace, const Stretch& stretch) {
    int lowest = trace[std::size_t(stretch.first)].lowest;
    for (int k = stretch.first; k <= stretch.last; ++k) lowest = std::min(lowest, trace[std::size_t(k)].lowest);
    return lowest;
}

int StretchAverage(const std::vector<GasPoint>& trace, const Stretch& stretch) {
    double sum = 0;
    for (int k = stretch.first; k <= stretch.last; ++k) sum += trace[std::size_t(k)].average;
    // Rounded mean of the interval averages from first to last inclusive.
    return int(std::lround(sum / (stretch.last - stretch.first + 1)));
}

std::vector<Ambient> WorkingDayAmbient(int points, int coolF, int warmF, int batteryStartTenths,
                                       int batteryEndTenths, quint32 seed) {
    std::vector<Ambient> ambient(std::size_t(std::max(0, points)));
    for (int k = 0; k < points; ++k) {
        // Fraction of the day from 0 at the first point to 1 at the last; a single point counts as
        // morning.
        const double day = points > 1 ? double(k) / (points - 1) : 0;
        // Warmest two thirds of the way through.
        const double warmth = std::sin(std::min(1.0, day * 1.5) * 3.14159265 / 2);
        Ambient& a = ambient[std::size_t(k)];
        a.fahrenheit = coolF + int(std::lround((warmF - coolF) * warmth)) + Jitter(seed, quint32(k), 1);
        // The battery falls linearly from start to end, rounded to tenths.
        a.batteryTenths = batteryStartTenths + int(std::lround((batteryEndTenths - batteryStartTenths) * day));
    }
    return ambient;
}

int LowestFahrenheit(const std::vector<Ambient>& ambient) {
    return std::min_element(ambient.begin(), ambient.end(),
                            [](const Ambient& a, const Ambient& b) { return a.fahrenheit < b.fahrenheit; })
        ->fahrenheit;
}

int HighestFahrenheit(const std::vector<Ambient>& ambient) {
    return std::max_element(ambient.begin(), ambient.end(),
                            [](const Ambient& a, const Ambient& b) { return a.fahrenheit < b.fahrenheit; })
        ->fahrenheit;
}

quint32 PackedStamp(const QDateTime& time) {
    const QDate d = time.date();
    const QTime t = time.time();
    // Seconds of the day go up to 86399 and so fit the 17 bits: 10:20:30 packs as 37230.
    return quint32(t.hour() * 3600 + t.minute() * 60 + t.second()) | quint32(d.day()) << 17 |
           quint32(d.month()) << 22 | quint32(d.year() - 1990) << 26;
}

}  // namespace fenlor::sim::demo
