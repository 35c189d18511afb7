#pragma once
#include <QDateTime>
#include <QList>
#include <QtGlobal>
#include <functional>
#include <vector>

namespace fenlor::sim::demo {

// The readings of a working day, as the demonstration instruments of
// fenlor-sim log them: each gas wanders a little about its clean-air level
// and rises (oxygen falls) where the day's work meets it. Every number is a
// raw count of the instrument's unit (tenths of a percent or of a ppm unless
// a family counts otherwise); a family packs them as its instruments do.

// One gas over one logging interval.
struct GasPoint {
    int highest = 0;  // a toxic or combustible gas's peak
    int lowest = 0;   // oxygen's peak
    int average = 0;
    int stel = 0;  // the average over the last 15 minutes
    int twa = 0;   // the exposure so far, over an 8-hour shift
};

// A stretch of the day where the gas leaves its clean-air level: it ramps
// to `level` counts above (below, when negative) it, holds, and ramps back.
struct Excursion {
    int startMinute = 0;  // after the session's start
    int rampMinutes = 1;
    int holdMinutes = 0;
    int level = 0;
};

struct GasShape {
    int cleanAir = 0;
    int wander = 0;  // counts either side of the clean-air level
    QList<Excursion> excursions;
};

// What a session header sums up of a gas.
struct GasSummary {
    int highest = 0, lowest = 0, average = 0, peakStel = 0, twa = 0;
};

// A gas's readings interval by interval; `seed` keeps each gas's wander its own.
std::vector<GasPoint> Trace(const GasShape& shape, int points, int intervalSeconds, quint32 seed);
GasSummary Summarise(const std::vector<GasPoint>& trace);

// The stretches of a session (first and last interval) where `inAlarm` holds.
struct Stretch {
    int first = 0, last = 0;
};
QList<Stretch> AlarmStretches(int points, const std::function<bool(int interval)>& inAlarm);
// The highest reading over a stretch, and the mean of its averages.
int StretchHighest(const std::vector<GasPoint>& trace, const Stretch& stretch);
int StretchLowest(const std::vector<GasPoint>& trace, const Stretch& stretch);
int StretchAverage(const std::vector<GasPoint>& trace, const Stretch& stretch);

// Temperature and battery of each interval: a morning warming towards the
// afternoon and a battery running down through the day.
struct Ambient {
    int fahrenheit = 0;
    int batteryTenths = 0;  // tenths of a volt
};
std::vector<Ambient> WorkingDayAmbient(int points, int coolF, int warmF, int batteryStartTenths,
                                       int batteryEndTenths, quint32 seed);
int LowestFahrenheit(const std::vector<Ambient>& ambient);
int HighestFahrenheit(const std::vector<Ambient>& ambient);

// The instruments' packed date: seconds of the day in bits 0-16, day
// 17-21, month 22-25 and years since 1990 from bit 26.
quint32 PackedStamp(const QDateTime& time);

// A logged session's times: its readings end one interval before it stops.
struct SessionTimes {
    QDateTime start;
    int intervalSeconds = 60;
    int points = 0;
    QDateTime stop() const { return start.addSecs(qint64(points) * intervalSeconds); }
};

}  // namespace fenlor::sim::demo
