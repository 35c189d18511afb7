#include "sim/lib/DemoInstruments.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

#include "sim/lib/DemoDay.h"
#include "sim/lib/KiroUltraInstrument.h"
#include "sim/lib/VexaUltraInstrument.h"

namespace fenlor::sim::demo {

namespace {

// The demonstration week: the first days of June 2025.
QDateTime At(int day, int hour, int minute) { return QDateTime(QDate(2025, 6, day), QTime(hour, minute)); }

// Bits 0-7 degrees F (a negative temperature sets bit 15), 8-14 tenths of a volt.
int TemperatureBatteryWord(const Ambient& a) {
    return (a.fahrenheit < 0 ? 0x8000 : 0) | (a.batteryTenths & 0x7F) << 8 | (a.fahrenheit & 0xFF);
}

// ---- Vexa Lite and Halvex 3 ------------------------------------------------------------

using vexalite::GasCount;

// A flag of the record and session alarm bytes: first or second set, byte, bit.
struct FlagBit {
    int set = -1;  // -1: the model has none
    int byte = 0;
    int bit = 0;
};

// Where a model flags the alarms a demonstration session meets.
struct VexaAlarmFlags {
    FlagBit any, o2, lel, hc;
    std::array<FlagBit, 3> tox1, tox2;  // ceiling, STEL, TWA
};

constexpr VexaAlarmFlags VexaLiteFlags{{0, 3, 0}, {0, 3, 6}, {0, 2, 3}, {}, {{{0, 3, 1}, {0, 2, 0}, {0, 0, 6}}},
                                       {{{0, 1, 0}, {0, 0, 5}, {0, 0, 7}}}};
constexpr VexaAlarmFlags Halvex3Flags{{1, 3, 0}, {1, 2, 3}, {1, 1, 0}, {0, 1, 6}, {{{1, 3, 6}, {0, 3, 3}, {0, 3, 4}}},
                                      {{{1, 3, 1}, {0, 3, 5}, {0, 3, 6}}}};

struct VexaFlagSets {
    std::array<quint8, 4> first{}, second{};
    void raise(const FlagBit& bit) {
        if (bit.set < 0) return;
        (bit.set == 0 ? first : second)[std::size_t(bit.byte)] |= quint8(1 << bit.bit);
    }
    void merge(const VexaFlagSets& other) {
        for (std::size_t i = 0; i < 4; ++i) {
            first[i] |= other.first[i];
            second[i] |= other.second[i];
        }
    }
};

// What an instrument of the family has fitted: each place's name, serial and levels.
struct VexaSensor {
    QByteArray name, serial;
    int ceiling = 0, stelAlarm = 0, twaAlarm = 0;
};

struct VexaInstrumentPlan {
    int model = 1;
    int unitId = 0;
    QByteArray firmware;
    bool withHC = false;
    int o2LowAlarm = 195, o2HighAlarm = 235;
    std::array<std::optional<VexaSensor>, GasCount> sensors;
    VexaAlarmFlags flags;
    QDateTime zeroCal, spanCal;
    int hcCalGasIndex = 0, hcCalGasRatio = 0;
};

struct VexaSessionPlan {
    SessionTimes times;
    QByteArray location, user;
    GasShape o2{}, lel{}, hc{}, tox1{}, tox2{};
    int coolF = 65, warmF = 80;
    int batteryStart = 41, batteryEnd = 38;

    const GasShape& shape(int gas) const {
        static const GasShape none;
        switch (gas) {
            case vexalite::O2: return o2;
            case vexalite::LEL: return lel;
            case vexalite::HC: return hc;
            case vexalite::TOX1: return tox1;
            case vexalite::TOX2: return tox2;
            default: return none;
        }
    }
};

VexaFlagSets RecordAlarms(const VexaInstrumentPlan& plan, const std::array<std::vector<GasPoint>, GasCount>& traces,
                          std::size_t k) {
    VexaFlagSets flags;
    bool any = false;
    const auto raise = [&](const FlagBit& bit, bool hit) {
        if (!hit) return;
        flags.raise(bit);
        any = true;
    };
    const auto& s = plan.sensors;
    if (s[vexalite::O2]) {
        const GasPoint& p = traces[vexalite::O2][k];
        raise(plan.flags.o2, p.lowest <= plan.o2LowAlarm || p.highest >= plan.o2HighAlarm);
    }
    if (s[vexalite::LEL]) raise(plan.flags.lel, traces[vexalite::LEL][k].highest >= s[vexalite::LEL]->ceiling);
    if (plan.withHC && s[vexalite::HC])
        raise(plan.flags.hc, traces[vexalite::HC][k].highest >= s[vexalite::HC]->ceiling);
    for (const auto& [gas, bits] :
         {std::pair{vexalite::TOX1, plan.flags.tox1}, std::pair{vexalite::TOX2, plan.flags.tox2}}) {
        if (!s[gas]) continue;
        const GasPoint& p = traces[gas][k];
        raise(bits[0], p.highest >= s[gas]->ceiling);
        raise(bits[1], p.stel >= s[gas]->stelAlarm);
        raise(bits[2], p.twa >= s[gas]->twaAlarm);
    }
    if (any) flags.raise(plan.flags.any);
    return flags;
}

VexaLiteImage::Session VexaSession(const VexaInstrumentPlan& plan, const VexaSessionPlan& session, quint32 seed) {
    using namespace vexalite;
    const int n = session.times.points;
    std::array<bool, GasCount> logged{};
    std::array<std::vector<GasPoint>, GasCount> traces;
    SessionHeaderFields h;
    for (int gas = 0; gas < GasCount; ++gas) {
        if (!plan.sensors[gas]) continue;
        logged[gas] = gas != HC || plan.withHC;
        traces[gas] = Trace(session.shape(gas), n, session.times.intervalSeconds, seed + 101 * quint32(gas));
        const VexaSensor& sensor = *plan.sensors[gas];
        h.names[gas] = sensor.name;
        h.serials[gas] = sensor.serial;
        h.ceiling[gas] = sensor.ceiling;
        h.stelAlarm[gas] = sensor.stelAlarm;
        h.twaAlarm[gas] = sensor.twaAlarm;
        h.zeroCal[gas] = PackedStamp(plan.zeroCal);
        h.spanCal[gas] = PackedStamp(plan.spanCal);
        const GasSummary sum = Summarise(traces[gas]);
        // The header keeps both ends of every gas: oxygen is in danger at its lowest.
        h.min[gas] = sum.lowest;
        h.peak[gas] = sum.highest;
        h.average[gas] = sum.average;
        h.stel[gas] = sum.peakStel;
        h.twa[gas] = sum.twa;
    }
    if (logged[LEL]) {
        // The records keep the combustible peak and average, not its lowest.
        h.min[LEL] = std::min_element(traces[LEL].begin(), traces[LEL].end(), [](const GasPoint& a, const GasPoint& b) {
                         return a.average < b.average;
                     })->average;
    }
    const std::vector<Ambient> ambient = WorkingDayAmbient(n, session.coolF, session.warmF, session.batteryStart,
                                                           session.batteryEnd, seed);
    VexaLiteImage::Session out;
    VexaFlagSets sessionFlags;
    for (int k = 0; k < n; ++k) {
        const std::size_t i = std::size_t(k);
        RecordFields r;
        r.lead = k + 1;
        r.temperatureBattery = TemperatureBatteryWord(ambient[i]);
        const VexaFlagSets flags = RecordAlarms(plan, traces, i);
        sessionFlags.merge(flags);
        r.alarmFlags = flags.first;
        r.alarmFlags2 = flags.second;
        for (int gas = 0; gas < GasCount; ++gas) {
            if (!logged[gas]) continue;
            const GasPoint& p = traces[gas][i];
            r.values[gas] = gas == O2    ? std::array<int, 5>{p.highest, p.lowest, p.average}
                            : gas == LEL ? std::array<int, 5>{p.highest, p.average}
                                         : std::array<int, 5>{p.highest, p.lowest, p.average, p.stel, p.twa};
        }
        out.records << Record(plan.model, logged, r);
    }
    h.points = n;
    h.unitId = plan.unitId;
    h.interval = session.times.intervalSeconds;
    h.location = session.location;
    h.user = session.user;
    for (int gas : {O2, LEL, TOX1, TOX2, TOX3, CO2})
        if (logged[gas]) h.sensorOptions[3] |= quint8(gas == O2 ? 1 : gas == LEL ? 2 : 4 << (gas - TOX1));
    h.start = PackedStamp(session.times.start);
    h.stop = PackedStamp(session.times.stop());
    h.lowTemperature = LowestFahrenheit(ambient);
    h.peakTemperature = HighestFahrenheit(ambient);
    h.o2LowAlarm = plan.o2LowAlarm;
    h.o2HighAlarm = plan.o2HighAlarm;
    h.firmware = plan.firmware;
    h.alarmFlags = sessionFlags.first;
    h.alarmFlags2 = sessionFlags.second;
    h.structureVersion = plan.model == 3 ? 2 : 0;
    h.hcCalGasIndex = plan.hcCalGasIndex;
    h.hcCalGasRatio = plan.hcCalGasRatio;
    out.header = SessionHeader(plan.model, plan.withHC, h);
    return out;
}

// The unit block: the unit ID, low byte first, and nothing the download reads besides.
QByteArray VexaUnitBlock(int size, int unitId) {
    QByteArray unit(size, '\0');
    unit[0] = char(unitId & 0xFF);
    unit[1] = char(unitId >> 8);
    return unit;
}

GasShape Shape(int cleanAir, int wander, QList<Excursion> excursions = {}) {
    return GasShape{cleanAir, wander, std::move(excursions)};
}

// ---- Dorrun and Sableon ----------------------------------------------------------------

struct DrsbPlan {
    int model = 12;
    int serial = 0;
    QByteArray firmware;
    quint8 fitted = 0x0F;
    quint8 tox1Gas = 0, tox2Gas = 0;  // the gas bits of the sensor flags
    int o2LowAlarm = 195, o2HighAlarm = 235;
    int lelWarning = 100, lelDanger = 200;
    int tox1Warning = 0, tox1Danger = 0, tox1Twa = 0, tox1Stel = 0;
    int tox2Warning = 0, tox2Danger = 0, tox2Twa = 0, tox2Stel = 0;
    QDateTime zeroCal, spanCal;
};

struct DrsbSessionPlan {
    SessionTimes times;
    GasShape o2{}, lel{}, tox1{}, tox2{};
    int coolF = 62, warmF = 76;
    int batteryStart = 44, batteryEnd = 41;
};

// The session alarm flags in the order received (element 3 first).
struct DrsbLetters {
    std::array<quint8, 4> received{};
    void raise(int element, int bit) { received[std::size_t(3 - element)] |= quint8(1 << bit); }
};

QByteArray StampOf(const QDateTime& t) { return drsb::Le32(PackedStamp(t)); }

struct DrsbTraces {
    std::vector<GasPoint> o2, lel, tox1, tox2;
};

DrsbTraces TracesOf(const DrsbSessionPlan& session, quint32 seed) {
    const int n = session.times.points;
    const int interval = session.times.intervalSeconds;
    return {Trace(session.o2, n, interval, seed), Trace(session.lel, n, interval, seed + 1),
            Trace(session.tox1, n, interval, seed + 2), Trace(session.tox2, n, interval, seed + 3)};
}

// The Dorrun's events: the stretches where a gas passed its (first) alarm
// level, with each gas's peak (oxygen's lowest) and average over them.
QList<QByteArray> DrsbEvents(const DrsbPlan& plan, const DrsbSessionPlan& session, quint32 seed) {
    const auto [o2, lel, tox1, tox2] = TracesOf(session, seed);
    const auto inAlarm = [&](int k) {
        const std::size_t i = std::size_t(k);
        return o2[i].lowest <= plan.o2LowAlarm || lel[i].highest >= plan.lelWarning ||
               tox1[i].highest >= plan.tox1Warning || tox2[i].highest >= plan.tox2Warning;
    };
    QList<QByteArray> events;
    const int interval = session.times.intervalSeconds;
    for (const Stretch& s : AlarmStretches(session.times.points, inAlarm)) {
        const QDateTime start = session.times.start.addSecs(qint64(s.first) * interval);
        events << drsb::Event(StampOf(start),
                              {StretchLowest(o2, s), StretchAverage(o2, s), StretchHighest(lel, s),
                               StretchAverage(lel, s), StretchHighest(tox1, s), StretchAverage(tox1, s),
                               StretchHighest(tox2, s), StretchAverage(tox2, s)},
                              (s.last - s.first + 1) * interval);
    }
    return events;
}

DorrunSableonImage::Session DrsbSession(const DrsbPlan& plan, const DrsbSessionPlan& session, quint32 seed) {
    const int n = session.times.points;
    const int interval = session.times.intervalSeconds;
    const auto [o2, lel, tox1, tox2] = TracesOf(session, seed);
    const auto ambient =
        WorkingDayAmbient(n, session.coolF, session.warmF, session.batteryStart, session.batteryEnd, seed);
    const bool hasO2 = plan.fitted & 1, hasLEL = plan.fitted & 2, hasTOX1 = plan.fitted & 4, hasTOX2 = plan.fitted & 8;

    QList<QByteArray> records;
    for (int k = 0; k < n; ++k) {
        const std::size_t i = std::size_t(k);
        const auto pick = [](bool fitted, int value) { return fitted ? value : 0; };
        records << drsb::Record(pick(hasO2, o2[i].highest), pick(hasO2, o2[i].lowest), pick(hasLEL, lel[i].highest),
                                pick(hasLEL, lel[i].lowest), pick(hasTOX1, tox1[i].highest),
                                pick(hasTOX1, tox1[i].lowest), pick(hasTOX1, tox1[i].average),
                                pick(hasTOX2, tox2[i].highest), pick(hasTOX2, tox2[i].lowest),
                                pick(hasTOX2, tox2[i].average), TemperatureBatteryWord(ambient[i]));
    }
    const QByteArray flags = QByteArray().append(char(plan.fitted)).append(char(0x80)).append(char(plan.tox1Gas))
                                 .append(char(plan.tox2Gas));
    drsb::Block h = drsb::SessionHeader(n, interval, flags, StampOf(session.times.start),
                                        StampOf(session.times.stop()), plan.firmware);
    h.put(6, drsb::Le32(plan.serial));
    const GasSummary so2 = Summarise(o2), slel = Summarise(lel), s1 = Summarise(tox1), s2 = Summarise(tox2);
    DrsbLetters letters;
    if (hasO2) {
        h.word(24, so2.lowest).word(26, so2.highest).word(28, so2.average);
        if (so2.lowest <= plan.o2LowAlarm || so2.highest >= plan.o2HighAlarm) letters.raise(3, 6);
    }
    if (hasLEL) {
        h.word(30, slel.lowest).word(32, slel.highest).word(34, slel.average);
        if (slel.highest >= plan.lelWarning) letters.raise(2, 3);
    }
    if (hasTOX1) {
        h.word(36, s1.lowest).word(40, s1.highest).word(44, s1.twa).word(48, s1.average).word(122, s1.peakStel);
        if (s1.highest >= plan.tox1Warning) letters.raise(3, 1);
        if (s1.peakStel >= plan.tox1Stel) letters.raise(2, 1);
        if (s1.twa >= plan.tox1Twa) letters.raise(0, 6);
    }
    if (hasTOX2) {
        h.word(38, s2.lowest).word(42, s2.highest).word(46, s2.twa).word(50, s2.average).word(124, s2.peakStel);
        if (s2.highest >= plan.tox2Warning) letters.raise(1, 0);
        if (s2.peakStel >= plan.tox2Stel) letters.raise(1, 3);
        if (s2.twa >= plan.tox2Twa) letters.raise(0, 7);
    }
    if (letters.received != std::array<quint8, 4>{}) letters.raise(3, 0);
    h.word(52, LowestFahrenheit(ambient)).word(54, HighestFahrenheit(ambient));
    h.word(56, plan.o2LowAlarm).word(58, plan.o2HighAlarm).word(60, plan.lelDanger).word(114, plan.lelWarning);
    h.word(62, plan.tox1Danger).word(64, plan.tox1Twa).word(112, plan.tox1Stel).word(116, plan.tox1Warning);
    h.word(66, plan.tox2Danger).word(68, plan.tox2Twa).word(118, plan.tox2Warning).word(120, plan.tox2Stel);
    // Span stamps of O2, LEL, TOX1, TOX2, then their zero stamps.
    for (int s = 0; s < 4; ++s) h.put(70 + 4 * s, StampOf(plan.spanCal)).put(86 + 4 * s, StampOf(plan.zeroCal));
    h.put(106, QByteArray(reinterpret_cast<const char*>(letters.received.data()), 4));
    return {h, records};
}

// The unit block: the serial number and the fitted sensors.
QByteArray DrsbUnitBlock(const DrsbPlan& plan) {
    drsb::Block unit;
    unit.put(44, drsb::Le32(plan.serial));
    for (int bit = 0; bit < 4; ++bit) unit.byte(61 + bit, (plan.fitted >> bit) & 1);
    return unit;
}

// ---- Kiro ------------------------------------------------------------------------------

struct KiroLevels {
    int warning = 0, danger = 0, twa = 0, stel = 0;
};

// The sensor block: its alarm levels and its last zero and span calibrations.
QByteArray KiroSensorBlock(const KiroLevels& levels, const QByteArray& zero, const QByteArray& span) {
    kiro::Block sensor(64);
    sensor.word(2, levels.warning).word(4, levels.danger).word(6, levels.twa).word(8, levels.stel);
    return sensor.put(20, zero).put(24, span);
}

// Record status bits: 1 the danger level reached, 2 the warning level.
int KiroStatus(const GasPoint& p, const KiroLevels& levels) {
    if (levels.danger && p.highest >= levels.danger) return 0x02;
    if (levels.warning && p.highest >= levels.warning) return 0x04;
    return 0;
}

// A Kiro session: its header (times, readings, levels, alarm byte) and records.
KiroImage::Session KiroSession(const kiro::Header& base, const std::vector<GasPoint>& trace,
                               const std::vector<Ambient>& ambient, const KiroLevels& levels) {
    kiro::Header h = base;
    h.points = int(trace.size());
    const GasSummary s = Summarise(trace);
    h.min = s.lowest;
    h.peak = s.highest;
    h.average = s.average;
    h.twa = s.twa;
    h.stel = trace.back().stel;
    h.peakStel = s.peakStel;
    h.lowTemp = LowestFahrenheit(ambient);
    h.peakTemp = HighestFahrenheit(ambient);
    h.danger = levels.danger;
    h.warning = levels.warning;
    h.twaLevel = levels.twa;
    h.stelLevel = levels.stel;
    KiroImage::Session session;
    int alarms = 0;
    for (const GasPoint& p : trace) {
        const int status = KiroStatus(p, levels);
        alarms |= status;
        session.records << kiro::Record(status, p.highest, p.lowest, p.average);
    }
    if (levels.stel && s.peakStel >= levels.stel) alarms |= 0x08;
    if (levels.twa && s.twa >= levels.twa) alarms |= 0x10;
    h.alarmByte = alarms;
    session.header = kiro::SessionHeader(h);
    return session;
}

// The Kiro's events: the stretches at or above the warning level, each with
// its start (`startOf` the interval), peak, average and length.
QList<QByteArray> KiroEvents(const std::vector<GasPoint>& trace, int intervalSeconds, const KiroLevels& levels,
                             const std::function<QByteArray(int interval)>& startOf) {
    QList<QByteArray> events;
    const auto inAlarm = [&](int k) { return trace[std::size_t(k)].highest >= levels.warning; };
    for (const Stretch& s : AlarmStretches(int(trace.size()), inAlarm))
        events << kiro::Event(startOf(s.first), StretchHighest(trace, s), StretchAverage(trace, s),
                              (s.last - s.first + 1) * intervalSeconds);
    return events;
}

// The seconds counter of a demonstration Kiro at the download: some weeks
// of running, so that a counter of days ago is still positive.
constexpr quint32 DemoCounter = 5000000;

// The counter of an instrument whose counter reads `now` at the moment of
// the download, `minutesAgo` before it.
QByteArray CounterAgo(quint32 now, int minutesAgo) { return kiro::Le32(qint64(now) - 60 * qint64(minutesAgo)); }

// ---- Kiro Ultra ------------------------------------------------------------------------

quint32 HalfSecondsOf(const QDateTime& wallTime) {
    return quint32(QDateTime(wallTime.date(), wallTime.time(), Qt::UTC).toSecsSinceEpoch() * 2);
}

// A Kiro Ultra session of one reading an interval, and the sum of its
// quarter-hour averages from which the program gives its TWA and average.
KiroUltraInstrument::Session KiroUltraSession(const SessionTimes& times, const GasShape& shape, quint32 seed,
                                              bool decimal) {
    KiroUltraInstrument::Session s;
    s.stopHalfSeconds = HalfSecondsOf(times.stop());
    s.intervalSeconds = quint16(times.intervalSeconds);
    s.decimal = decimal;
    const auto trace = Trace(shape, times.points, times.intervalSeconds, seed);
    for (const GasPoint& p : trace) s.readings.push_back(qint16(p.average));
    // The quarter-hour averages summed: the readings' sum in quarter hours.
    double sum = 0;
    for (const qint16 reading : s.readings) sum += reading;
    sum = sum * times.intervalSeconds / 900;
    s.quarterHourSum = quint16(std::lround(sum));
    return s;
}

void FillKiroUltraModel(KiroUltraInstrument& instrument, const KiroUltraInstrument::Header& header,
                        const QList<KiroUltraInstrument::Session>& sessions) {
    instrument.setHeader(header);
    instrument.setRing(KiroUltraInstrument::Ring(sessions));
}

}  // namespace

// ---- Vexa Lite -------------------------------------------------------------------------

VexaLiteImage VexaLite() {
    using namespace vexalite;
    VexaInstrumentPlan plan;
    plan.model = 1;
    plan.unitId = 417;
    plan.firmware = "1.30";
    plan.flags = VexaLiteFlags;
    plan.sensors[O2] = VexaSensor{"O2", "OA2417"};
    plan.sensors[LEL] = VexaSensor{"LEL", "LB1908", 100};
    plan.sensors[TOX1] = VexaSensor{"CO", "CS5521", 350, 2000, 350};
    plan.sensors[TOX2] = VexaSensor{"H2S", "CS5521", 100, 150, 100};
    plan.zeroCal = At(2, 6, 45);
    plan.spanCal = At(2, 6, 50);

    const VexaSessionPlan pump{.times = {At(3, 7, 2), 60, 270},
                               .location = "PUMP STATION 2",
                               .user = "J. OKAFOR",
                               .o2 = Shape(209, 1, {{196, 4, 8, -17}}),
                               .lel = Shape(0, 1, {{58, 2, 3, 25}, {196, 4, 8, 62}}),
                               .tox1 = Shape(6, 3, {{30, 3, 5, 80}, {95, 6, 12, 430}}),
                               .tox2 = Shape(1, 1, {{150, 2, 2, 22}, {196, 4, 8, 46}}),
                               .coolF = 63,
                               .warmF = 78};
    const VexaSessionPlan lift{.times = {At(3, 12, 15), 60, 200},
                               .location = "LIFT STATION 4",
                               .user = "J. OKAFOR",
                               .o2 = Shape(209, 1, {{62, 3, 6, -8}}),
                               .lel = Shape(0, 1, {{62, 3, 6, 34}}),
                               .tox1 = Shape(5, 2, {{140, 5, 20, 125}}),
                               .tox2 = Shape(1, 1, {{62, 3, 6, 138}}),
                               .coolF = 77,
                               .warmF = 84,
                               .batteryStart = 39,
                               .batteryEnd = 37};
    const VexaSessionPlan yard{.times = {At(3, 15, 40), 60, 25},
                               .location = "YARD",
                               .user = "J. OKAFOR",
                               .o2 = Shape(209, 1),
                               .lel = Shape(0, 1),
                               .tox1 = Shape(3, 2),
                               .tox2 = Shape(0, 1),
                               .coolF = 81,
                               .warmF = 82,
                               .batteryStart = 37,
                               .batteryEnd = 37};

    VexaLiteImage image;
    image.model = 1;
    image.flashVersion = plan.firmware;
    image.blocks[1] = VexaUnitBlock(255, plan.unitId);
    image.sessions << VexaSession(plan, pump, 11) << VexaSession(plan, lift, 12) << VexaSession(plan, yard, 13);
    return image;
}

// ---- Halvex 3 ----------------------------------------------------------------------------

VexaLiteImage Halvex3() {
    using namespace vexalite;
    VexaInstrumentPlan plan;
    plan.model = 3;
    plan.unitId = 3003;
    plan.firmware = "2.10";
    plan.withHC = true;
    plan.flags = Halvex3Flags;
    plan.sensors[O2] = VexaSensor{"O2", "OA7730"};
    plan.sensors[LEL] = VexaSensor{"LEL", "LB6112", 100};
    plan.sensors[HC] = VexaSensor{"HC", "LB6112", 150, 300, 500};
    plan.sensors[TOX1] = VexaSensor{"CO", "CO3318", 350, 2000, 350};
    plan.sensors[TOX2] = VexaSensor{"H2S", "HS0945", 100, 150, 100};
    plan.zeroCal = At(4, 6, 10);
    plan.spanCal = At(4, 6, 15);
    plan.hcCalGasIndex = 7;  // gasoline
    plan.hcCalGasRatio = 130;

    const VexaSessionPlan tanks{.times = {At(4, 6, 30), 120, 240},
                                .location = "TANK FARM B",
                                .user = "M. DUBOIS",
                                .o2 = Shape(209, 1, {{150, 10, 30, -6}}),
                                .lel = Shape(0, 1, {{150, 10, 30, 86}, {330, 6, 10, 41}}),
                                .hc = Shape(1, 1, {{150, 10, 30, 112}, {330, 6, 10, 53}}),
                                .tox1 = Shape(4, 2, {{260, 8, 40, 180}, {400, 4, 8, 395}}),
                                .tox2 = Shape(0, 1, {{150, 10, 30, 12}}),
                                .coolF = 58,
                                .warmF = 81,
                                .batteryStart = 41,
                                .batteryEnd = 37};
    const VexaSessionPlan dock{.times = {At(4, 15, 10), 60, 80},
                               .location = "DOCK 3",
                               .user = "M. DUBOIS",
                               .o2 = Shape(209, 1),
                               .lel = Shape(0, 1),
                               .hc = Shape(1, 1, {{35, 4, 4, 9}}),
                               .tox1 = Shape(6, 3, {{20, 3, 6, 95}}),
                               .tox2 = Shape(0, 1),
                               .coolF = 79,
                               .warmF = 83,
                               .batteryStart = 37,
                               .batteryEnd = 36};

    VexaLiteImage image;
    image.model = 3;
    image.flashVersion = plan.firmware;
    image.blocks[1] = VexaUnitBlock(511, plan.unitId);
    image.sessions << VexaSession(plan, tanks, 21) << VexaSession(plan, dock, 22);
    return image;
}

// ---- Dorrun and Sableon ------------------------------------------------------------------

namespace {

DorrunSableonImage DrsbImage(const DrsbPlan& plan,
                             std::initializer_list<std::pair<DrsbSessionPlan, quint32>> sessions) {
    DorrunSableonImage image;
    image.model = plan.model;
    image.flashVersion = plan.firmware;
    image.unitBlock = DrsbUnitBlock(plan);
    for (const auto& [session, seed] : sessions) {
        image.sessions << DrsbSession(plan, session, seed);
        if (plan.model == 12) image.events << DrsbEvents(plan, session, seed);
    }
    return image;
}

}  // namespace

DorrunSableonImage Dorrun() {
    const DrsbPlan plan{.model = 12,
                        .serial = 52817,
                        .firmware = "1.50",
                        .tox1Gas = 0x10,  // CO
                        .tox2Gas = 0x01,  // H2S
                        .tox1Warning = 250,
                        .tox1Danger = 350,
                        .tox1Twa = 250,
                        .tox1Stel = 1000,
                        .tox2Warning = 50,
                        .tox2Danger = 100,
                        .tox2Twa = 100,
                        .tox2Stel = 150,
                        .zeroCal = At(2, 7, 0),
                        .spanCal = At(2, 7, 5)};
    const DrsbSessionPlan vault{.times = {At(5, 7, 15), 60, 240},
                                .o2 = Shape(209, 1, {{120, 3, 10, -16}}),
                                .lel = Shape(0, 1, {{120, 3, 10, 72}}),
                                .tox1 = Shape(5, 2, {{40, 4, 8, 160}, {185, 3, 6, 290}}),
                                .tox2 = Shape(0, 1, {{120, 3, 10, 64}})};
    const DrsbSessionPlan meter{.times = {At(5, 12, 30), 30, 180},
                                .o2 = Shape(209, 1),
                                .lel = Shape(0, 1, {{50, 2, 4, 18}}),
                                .tox1 = Shape(4, 2, {{20, 2, 5, 60}}),
                                .tox2 = Shape(0, 1),
                                .coolF = 74,
                                .warmF = 79,
                                .batteryStart = 41,
                                .batteryEnd = 40};
    return DrsbImage(plan, {{vault, 31}, {meter, 32}});
}

DorrunSableonImage Sableon(const QByteArray& firmware) {
    const DrsbPlan plan{.model = 8,
                        .serial = 33691,
                        .firmware = firmware,
                        .fitted = 0x07,  // O2, LEL, CO
                        .tox1Warning = 250,
                        .tox1Danger = 350,
                        .tox1Twa = 250,
                        .tox1Stel = 1000,
                        .zeroCal = At(3, 6, 30),
                        .spanCal = At(3, 6, 35)};
    const DrsbSessionPlan boiler{.times = {At(6, 6, 45), 60, 300},
                                 .o2 = Shape(209, 1, {{210, 5, 15, -9}}),
                                 .lel = Shape(0, 1, {{95, 3, 4, 110}}),
                                 .tox1 = Shape(8, 3, {{210, 5, 15, 380}}),
                                 .coolF = 66,
                                 .warmF = 92};
    return DrsbImage(plan, {{boiler, 41}});
}

// ---- Kiro --------------------------------------------------------------------------------

KiroImage KiroPro(bool newGeneration) {
    KiroImage image;
    image.secondsCounter = DemoCounter;
    image.model = 9;
    image.flashVersion = newGeneration ? "9.05" : "7.40";
    image.flavor = newGeneration ? "S-1 plus" : "";
    const int firmwareCode = newGeneration ? 905 : 740;
    image.unitBlock = kiro::UnitBlock(9, firmwareCode, 51234, 1, 0, kiro::Stamp(2025, 5, 20, 9, 0, 0));
    const KiroLevels co{250, 350, 250, 1000};
    image.sensorBlock = KiroSensorBlock(co, StampOf(At(2, 6, 40)), StampOf(At(2, 6, 45)));
    kiro::Header base;
    base.serial = 51234;
    base.firmware = image.flashVersion;
    base.sensorType = 1;  // carbon monoxide
    const QList<std::pair<SessionTimes, GasShape>> days = {
        {{At(2, 7, 0), 120, 240}, Shape(10, 4, {{65, 5, 15, 275}, {300, 4, 10, 368}})},
        {{At(3, 8, 0), 60, 210}, Shape(6, 3, {{120, 6, 12, 140}})},
    };
    quint32 seed = 51;
    for (const auto& [times, shape] : days) {
        const auto trace = Trace(shape, times.points, times.intervalSeconds, seed);
        base.interval = times.intervalSeconds;
        base.start = StampOf(times.start);
        base.stop = StampOf(times.stop());
        image.sessions << KiroSession(base, trace, WorkingDayAmbient(times.points, 61, 74, 0, 0, seed++), co);
        image.events << KiroEvents(trace, times.intervalSeconds, co, [&](int k) {
            return StampOf(times.start.addSecs(qint64(k) * times.intervalSeconds));
        });
    }
    return image;
}

KiroImage KiroLtd() {
    KiroImage image;
    image.secondsCounter = DemoCounter;
    image.model = 10;
    image.flashVersion = "6.90";
    image.flavor.clear();
    image.unitBlock = kiro::UnitBlock(10, 690, 61234, 2);
    image.sensorBlock = KiroSensorBlock({100, 150, 100, 150}, CounterAgo(image.secondsCounter, 3 * 24 * 60),
                                        CounterAgo(image.secondsCounter, 3 * 24 * 60 - 5));
    // Hydrogen sulphide alarms of the last two days, counted back from the
    // download: start, peak and average (tenths of a ppm), seconds.
    image.events = {kiro::Event(CounterAgo(image.secondsCounter, 30 * 60 + 12), 118, 74, 240),
                    kiro::Event(CounterAgo(image.secondsCounter, 26 * 60 + 40), 162, 105, 420),
                    kiro::Event(CounterAgo(image.secondsCounter, 5 * 60 + 5), 87, 61, 180)};
    return image;
}

namespace {

// A KiroVision session that ended `minutesAgo` before the download, timed by
// the instrument's counter, with its events.
void AddCountedSession(KiroImage& image, kiro::Header h, int points, int minutesAgo, const GasShape& shape,
                       const KiroLevels& levels, int coolF, int warmF, quint32 seed) {
    constexpr int interval = 60;
    const int startAgo = minutesAgo + points * interval / 60;
    h.interval = interval;
    h.start = CounterAgo(image.secondsCounter, startAgo);
    h.stop = CounterAgo(image.secondsCounter, minutesAgo);
    const auto trace = Trace(shape, points, interval, seed);
    image.sessions << KiroSession(h, trace, WorkingDayAmbient(points, coolF, warmF, 0, 0, seed), levels);
    image.events << KiroEvents(trace, interval, levels, [&](int k) {
        return CounterAgo(image.secondsCounter, startAgo - k * interval / 60);
    });
}

}  // namespace

KiroImage KiroVisionEX() {
    KiroImage image;
    image.secondsCounter = DemoCounter;
    image.model = 13;
    image.flashVersion = "2.10";
    image.flavor.clear();
    image.unitBlock = kiro::UnitBlock(13, 210, 71234, 13, 0x80);
    image.sensorBlock = KiroSensorBlock({100, 200, 0, 0}, CounterAgo(image.secondsCounter, 300),
                                        CounterAgo(image.secondsCounter, 295));
    kiro::Header h;
    h.serial = 71234;
    h.option = 0x01;  // methane, % by volume
    h.firmware = "2.10";
    h.sensorType = 13;
    // Tenths of a percent LEL: warning at 10 %, danger at 20 % (0.5 and 1.0 % by volume).
    AddCountedSession(image, h, 150, 50, Shape(1, 1, {{48, 3, 4, 135}, {110, 2, 3, 62}}), {100, 200, 0, 0}, 68, 73,
                      61);
    return image;
}

KiroImage KiroVisionIR() {
    KiroImage image;
    image.secondsCounter = DemoCounter;
    image.model = 14;
    image.flashVersion = "2.10";
    image.flavor.clear();
    image.unitBlock = kiro::UnitBlock(14, 210, 81234, 15, 0x80);
    image.sensorBlock = KiroSensorBlock({500, 1000, 500, 3000}, CounterAgo(image.secondsCounter, 300),
                                        CounterAgo(image.secondsCounter, 295));
    kiro::Header h;
    h.serial = 81234;
    h.firmware = "2.10";
    h.sensorType = 15;  // carbon dioxide, in tens of ppm
    AddCountedSession(image, h, 180, 60, Shape(42, 2, {{20, 20, 60, 46}, {130, 4, 12, 520}}), {500, 1000, 500, 3000},
                      55, 59, 71);
    return image;
}

// ---- Vexa Ultra --------------------------------------------------------------------------

void FillVexaUltra(VexaUltraInstrument& instrument) {
    using Fields = VexaUltraInstrument::HeaderFields;
    Fields base;
    base.serial = 4321;
    base.sensorFlags = {0, 0, 0, 0x0F};  // O2, LEL, TOX1, TOX2; whole ppm
    base.o2Serial = "OU1180";
    base.lelSerial = "LU2204";
    base.tox1Serial = "CU3391";
    base.tox2Serial = "HU4417";
    base.o2Name = "O2";
    base.lelName = "LEL";
    base.tox1Name = "CO";
    base.tox2Name = "H2S";
    base.o2LowAlarm = 195, base.o2HighAlarm = 235, base.lelAlarm = 100;
    base.tox1Alarm = 350, base.tox1StelAlarm = 2000, base.tox1TwaAlarm = 350;
    base.tox2Alarm = 100, base.tox2StelAlarm = 150, base.tox2TwaAlarm = 100;
    const quint32 zero = PackedStamp(At(1, 6, 40)), span = PackedStamp(At(1, 6, 45));
    base.calibrations = {span, span, span, zero, zero, zero, zero};

    struct Plan {
        SessionTimes times;
        QByteArray location, user;
        GasShape o2, lel, tox1, tox2;
        int coolF, warmF;
    };
    const QList<Plan> plans = {
        {{At(2, 6, 50), 60, 240}, "SEWER MAIN 12", "R. TANAKA", Shape(209, 1, {{88, 4, 10, -18}}),
         Shape(0, 1, {{88, 4, 10, 57}}), Shape(7, 3, {{150, 5, 20, 410}}), Shape(1, 1, {{88, 4, 10, 121}}), 60, 75},
        {{At(2, 11, 20), 60, 180}, "VALVE PIT 7", "R. TANAKA", Shape(209, 1, {{40, 3, 6, -6}}),
         Shape(0, 1, {{40, 3, 6, 21}}), Shape(5, 2, {{100, 3, 8, 160}}), Shape(1, 1, {{40, 3, 6, 33}}), 74, 82},
        {{At(2, 14, 45), 60, 90}, "DEPOT", "R. TANAKA", Shape(209, 1), Shape(0, 1), Shape(3, 2), Shape(0, 1), 80,
         81},
    };
    int slot = 0;
    for (int n = 1; n <= plans.size(); ++n) {
        const Plan& p = plans[n - 1];
        const int points = p.times.points;
        const quint32 seed = 80 + quint32(n);
        const auto o2 = Trace(p.o2, points, 60, seed), lel = Trace(p.lel, points, 60, seed + 1);
        const auto co = Trace(p.tox1, points, 60, seed + 2), h2s = Trace(p.tox2, points, 60, seed + 3);
        const auto ambient = WorkingDayAmbient(points, p.coolF, p.warmF, 41, 38, seed);
        Fields h = base;
        h.number = n;
        h.interval = p.times.intervalSeconds;
        h.location = p.location;
        h.user = p.user;
        h.start = PackedStamp(p.times.start);
        h.end = PackedStamp(p.times.stop());
        const GasSummary so2 = Summarise(o2), slel = Summarise(lel), sco = Summarise(co), sh2s = Summarise(h2s);
        h.o2Low = so2.lowest, h.o2Peak = so2.highest, h.lelPeak = slel.highest;
        h.tox1Peak = sco.highest, h.tox1Stel = sco.peakStel, h.tox1Twa = sco.twa;
        h.tox2Peak = sh2s.highest, h.tox2Stel = sh2s.peakStel, h.tox2Twa = sh2s.twa;
        h.lowTemperature = LowestFahrenheit(ambient);
        h.peakTemperature = HighestFahrenheit(ambient);
        instrument.setHeader(n - 1, VexaUltraInstrument::SessionHeader(h));

        // The start record keeps the session's averages; a record of readings follows each interval.
        std::array<qint16, 14> start{};
        start[6] = qint16(sco.average);
        start[11] = qint16(sh2s.average);
        instrument.setRecord(slot++, VexaUltraInstrument::Record(quint16(VexaUltraInstrument::StartKind | n), start,
                                                                 quint16(TemperatureBatteryWord(ambient.front()))));
        for (std::size_t k = 0; k < std::size_t(points); ++k) {
            const std::array<qint16, 14> readings = {
                0, qint16(o2[k].highest), qint16(o2[k].lowest), qint16(lel[k].highest), qint16(co[k].highest), 0,
                qint16(co[k].average), qint16(co[k].stel), qint16(co[k].twa), qint16(h2s[k].highest), 0,
                qint16(h2s[k].average), qint16(h2s[k].stel), qint16(h2s[k].twa)};
            instrument.setRecord(slot++, VexaUltraInstrument::Record(quint16(n), readings,
                                                                     quint16(TemperatureBatteryWord(ambient[k]))));
        }
    }
}

// ---- Kiro Ultra and Ozvi Ultra -----------------------------------------------------------

void FillKiroUltra(KiroUltraInstrument& instrument) {
    KiroUltraInstrument::Header header;
    header.serial = 2207;
    header.ceilingAlarm = 350;
    header.stelAlarm = 1000;
    header.twaAlarm = 250;
    header.options = 0;  // whole ppm
    header.sensorIndex = 0;  // carbon monoxide
    header.unitId = "LOADING BAY 4";
    header.clock = HalfSecondsOf(At(5, 8, 0));
    header.zeroCal = HalfSecondsOf(At(2, 6, 40));
    header.spanCal = HalfSecondsOf(At(2, 6, 45));
    FillKiroUltraModel(
        instrument, header,
        {KiroUltraSession({At(2, 7, 0), 60, 480}, Shape(8, 3, {{95, 6, 14, 390}, {300, 10, 40, 170}}), 91, false),
         KiroUltraSession({At(3, 7, 0), 60, 240}, Shape(6, 3, {{60, 5, 20, 140}}), 92, false),
         KiroUltraSession({At(4, 13, 0), 60, 120}, Shape(4, 2), 93, false)});
}

void FillOzviUltra(KiroUltraInstrument& instrument) {
    KiroUltraInstrument::Header header;
    header.serial = 3310;
    header.twaAlarm = 0xFFFF;    // the oxygen model
    header.ceilingAlarm = 195;   // its low alarm
    header.stelAlarm = 235;      // its high alarm
    header.options = 1;          // tenths of a percent
    header.sensorIndex = 10;     // oxygen
    header.unitId = "TANK ENTRY 2";
    header.clock = HalfSecondsOf(At(5, 8, 0));
    header.zeroCal = HalfSecondsOf(At(3, 7, 10));
    header.spanCal = HalfSecondsOf(At(3, 7, 15));
    FillKiroUltraModel(
        instrument, header,
        {KiroUltraSession({At(3, 7, 30), 60, 480}, Shape(209, 1, {{150, 5, 12, -17}, {330, 4, 6, -8}}), 95, true),
         KiroUltraSession({At(4, 9, 0), 60, 180}, Shape(209, 1, {{70, 4, 8, -5}}), 96, true)});
}

}  // namespace fenlor::sim::demo
