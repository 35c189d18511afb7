#pragma once
#include <QString>
#include <array>
#include <vector>

namespace fenlor {

// The graph series of one session, as every family's graph loader builds
// them and the graph windows read them. Point arrays are 1-based (element 0
// unused) with PointCount points; a loader sizes only the arrays of the
// channels the session logged, the others stay empty.

// A series value that is no reading; anything at or below -99 counts as none.
constexpr double GraphNoReading = -999;
inline bool IsGraphReading(double value) { return value > -99; }

// Starting points of the running extremes: a minimum that stays at
// GraphExtremeUnset saw no reading, as does a maximum at -GraphExtremeUnset.
constexpr double GraphExtremeUnset = 99999999;

struct GraphArrays {
    // n, the points of the session: the windows read this, never an older count.
    int PointCount = 0;

    std::vector<qint32> GraphSampleTime;  // time of day in seconds, 0..86399
    std::vector<QString> GraphTempF;      // "0.0" texts
    std::vector<QString> GraphTempC;
    std::vector<QString> GraphBattery;    // volts
    // The alarm letters of each point, computed by the loader itself: the
    // data table's letters (with the flag bytes it appends) never reach a graph.
    std::vector<QString> GraphAlarmCodes;

    // O2's peak is its lowest reading.
    std::vector<double> GraphO2Peak, GraphO2Max, GraphO2Avg;
    std::vector<double> GraphLELPeak, GraphLELMin, GraphLELAvg;
    std::vector<double> GraphHCPeak, GraphHCSTEL, GraphHCTWA, GraphHCAvg;
    std::vector<double> GraphTOX1Peak, GraphTOX1Min, GraphTOX1STEL, GraphTOX1TWA, GraphTOX1Avg;
    std::vector<double> GraphTOX2Peak, GraphTOX2Min, GraphTOX2STEL, GraphTOX2TWA, GraphTOX2Avg;
    std::vector<double> GraphTOX3Peak, GraphTOX3Min, GraphTOX3STEL, GraphTOX3TWA, GraphTOX3Avg;

    // Running extremes of the readings, for the axis scaling.
    double GraphLELPeakMin = GraphExtremeUnset;
    double GraphHCPeakMin = GraphExtremeUnset;
    double GraphTOX1PeakMin = GraphExtremeUnset;
    double GraphTOX2PeakMin = GraphExtremeUnset;
    double GraphTOX3PeakMin = GraphExtremeUnset;
    double GraphTOX1PeakMax = -GraphExtremeUnset;
    double GraphBatteryMin = GraphExtremeUnset;
    double GraphBatteryMax = -GraphExtremeUnset;

    // The X axis labels of the whole session, hh:mm:ss, 1..6.
    std::array<QString, 7> GraphTimeLabels;
    // Some point of the session carries the leak-detection letter "L".
    bool SessionHasLAlarmLetter = false;
};

// How a TOX channel's raw values become the ppm its graph shows: divided by
// the channel's divisor, and for CO and H2S rounded to whole ppm as the
// family displays round them (RoundHalfUp). Raises RuntimeError on a value
// no whole ppm of 16 bits holds.
struct GraphToxScale {
    double divisor = 10;
    bool wholePpm = false;

    double operator()(qint32 raw) const;
};

// The series of the session last graphed.
inline GraphArrays SessionGraphArrays;

// `a` when it is a reading below (above) the running extreme `b`, else `b`.
double MinOfValid(double a, double b);
double MaxOfValid(double a, double b);
void ResetGraphMinMax(GraphArrays& arrays);

// Sizes `series` for points 1..n, every value no reading.
void SizeGraphSeries(std::vector<double>& series, int n);
// Sizes the time, temperature, battery and alarm-letter arrays for n points.
void SizeGraphPointArrays(GraphArrays& arrays, int n);

// The time of day of every point, as the session's data table times its
// rows: counting back from the stop time `stopSeconds` (seconds of the day)
// by `interval` seconds, the last of the table's `rows` lies one interval
// before the stop, or at it when `lastAtStop`. Point j is row j; rows past
// the points (a closing record without readings) have no point. Times wrap
// into 0..86399.
void BuildGraphSampleTimes(GraphArrays& arrays, qint64 stopSeconds, qint64 interval, int rows, bool lastAtStop);

// The six X labels: points 1 and n and four evenly between them.
void BuildGraphTimeLabels(GraphArrays& arrays, qint64 interval);

// "hh:mm:ss" of a time of day in seconds.
QString GraphTimeText(qint64 seconds);

// Point `k`'s temperature and battery texts from a record's 16-bit word (low
// byte °F, negative when bit 15 is set; bits 8-14 tenths of a volt), and the
// battery extremes.
void SetGraphTempAndBattery(GraphArrays& arrays, int k, qint32 word);

}  // namespace fenlor
