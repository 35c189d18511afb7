/*
 * Fills a session's 1-based point arrays with their time, temperature and battery texts, keeps the
 * running extremes used for axis scaling, and builds the six X labels. Call SizeGraphPointArrays
 * first, then BuildGraphSampleTimes, then BuildGraphTimeLabels, which reads points 1 and n.
 * SetGraphTempAndBattery needs the arrays already sized, with k in 1..n. Repeated texts come from
 * static tables, each entry formatted once.
 */
#include "graphs/Vexa5Graphs.h"

#include <cmath>
#include <cstdlib>

#include "core/File_IO_Numeric.h"
#include "platform/Format.h"

namespace fenlor {

namespace {

constexpr qint64 SecondsPerDay = 86400;

// C++ % keeps the dividend's sign, so one day is added before the second %; for example, -10
// becomes 86390.
qint64 TimeOfDay(qint64 seconds) { return (seconds % SecondsPerDay + SecondsPerDay) % SecondsPerDay; }

// Every temperature and battery text a record word can give, formatted once:
// a long session repeats a few values thousands of times.
struct TempTexts {
    QString fahrenheit, celsius;
};

const TempTexts& TempTextsOf(qint32 fahrenheit) {
    static std::array<TempTexts, 512> texts;
    // An entry is formatted the first time it is found empty. The offset of 256 covers the
    // -256..255 that SetGraphTempAndBattery can pass.
    TempTexts& entry = texts[std::size_t(fahrenheit + 256)];
    if (entry.fahrenheit.isEmpty()) {
        entry.fahrenheit = Format(fahrenheit, QStringLiteral("0.0"));
        entry.celsius = Format(5.0 * (fahrenheit - 32) / 9, QStringLiteral("0.0")).trimmed();
    }
    return entry;
}

const QString& BatteryTextOf(qint32 tenths) {
    // There are 128 entries because seven bits of tenths give 0..127.
    static std::array<QString, 128> texts;
    QString& text = texts[std::size_t(tenths)];
    if (text.isEmpty()) text = Format(tenths / 10.0, QStringLiteral("0.0")).trimmed();
    return text;
}

}  // namespace

// A non-reading `a` never replaces `b`, so an unset extreme stays unset.
double MinOfValid(double a, double b) { return a < b && IsGraphReading(a) ? a : b; }
double MaxOfValid(double a, double b) { return a > b && IsGraphReading(a) ? a : b; }

void ResetGraphMinMax(GraphArrays& arrays) {
    for (double* minimum : {&arrays.GraphLELPeakMin, &arrays.GraphHCPeakMin, &arrays.GraphTOX1PeakMin,
                            &arrays.GraphTOX2PeakMin, &arrays.GraphTOX3PeakMin, &arrays.GraphBatteryMin})
        *minimum = GraphExtremeUnset;
    arrays.GraphTOX1PeakMax = -GraphExtremeUnset;
    arrays.GraphBatteryMax = -GraphExtremeUnset;
}

void SizeGraphSeries(std::vector<double>& series, int n) { series.assign(std::size_t(n + 1), GraphNoReading); }

void SizeGraphPointArrays(GraphArrays& arrays, int n) {
    arrays.PointCount = n;
    arrays.GraphSampleTime.assign(std::size_t(n + 1), 0);
    for (std::vector<QString>* texts :
         {&arrays.GraphTempF, &arrays.GraphTempC, &arrays.GraphBattery, &arrays.GraphAlarmCodes})
        texts->assign(std::size_t(n + 1), QString());
}

void BuildGraphSampleTimes(GraphArrays& arrays, qint64 stopSeconds, qint64 interval, int rows, bool lastAtStop) {
    const int n = arrays.PointCount;
    // This is the number of the table's last row, never fewer than the points, plus one when that
    // row lies an interval before the stop. With stop 3600, interval 60, 10 rows and no
    // lastAtStop, last is 11, point 10 lies at 3540 and point 1 at 3000.
    const qint64 last = std::max(rows, n) + (lastAtStop ? 0 : 1);
    for (int j = 1; j <= n; ++j)
        arrays.GraphSampleTime[std::size_t(j)] = qint32(TimeOfDay(stopSeconds - interval * (last - j)));
}

QString GraphTimeText(qint64 seconds) {
    const qint64 t = std::llabs(seconds);
    const auto two = [](qint64 value) { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); };
    return two(t / 3600 % 24) + ':' + two(t / 60 % 60) + ':' + two(t % 60);
}

void BuildGraphTimeLabels(GraphArrays& arrays, qint64 interval) {
    const int n = arrays.PointCount;
    if (n < 1) return;
    const qint64 first = arrays.GraphSampleTime[1];
    const qint64 last = arrays.GraphSampleTime[std::size_t(n)];
    qint64 span = interval * (n - 1);
    // A negative span is replaced by the wrapped distance from first to last plus a day.
    if (span < 0) span = last - first + SecondsPerDay;
    arrays.GraphTimeLabels[1] = GraphTimeText(first);
    for (int i = 2; i <= 5; ++i)
        arrays.GraphTimeLabels[std::size_t(i)] =
            GraphTimeText(TimeOfDay(qint64(std::nearbyint(first + span / 5.0 * (i - 1)))));
    arrays.GraphTimeLabels[6] = GraphTimeText(last);
}

void SetGraphTempAndBattery(GraphArrays& arrays, int k, qint32 word) {
    const qint32 low = word & 0xFF;
    // With bit 15 set, a low byte of 250 gives -6 °F.
    const TempTexts& temperature = TempTextsOf(word & 0x8000 ? low - 256 : low);
    const qint32 tenths = (word & 0x7F00) >> 8;
    arrays.GraphTempF[std::size_t(k)] = temperature.fahrenheit;
    arrays.GraphTempC[std::size_t(k)] = temperature.celsius;
    arrays.GraphBattery[std::size_t(k)] = BatteryTextOf(tenths);
    const double volts = tenths / 10.0;
    arrays.GraphBatteryMin = MinOfValid(volts, arrays.GraphBatteryMin);
    arrays.GraphBatteryMax = MaxOfValid(volts, arrays.GraphBatteryMax);
}

double GraphToxScale::operator()(qint32 raw) const {
    const double ppm = raw / divisor;
    // Rounding applies only to whole-ppm channels.
    return wholePpm ? RoundHalfUp(ppm) : ppm;
}

}  // namespace fenlor
