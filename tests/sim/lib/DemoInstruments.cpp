#include "sim/lib/DemoInstruments.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

#include "sim/lib/DemoDay.h"
#include "sim/lib/InstrumentClock.h"
#include "sim/lib/KiroUltraInstrument.h"
#include "sim/lib/VexaUltraInstrument.h"

namespace fenlor::sim::demo {

namespace {

// The demonstration week: days 1 to 6, the sixth being yesterday, so that
// the sessions lie just behind the day the simulator starts.
QDateTime At(int day, int hour, int minute) {
    return QDateTime(QDate::currentDate().addDays(day - 7), QTime(hour, minute));
}

// A calibration `days` before today: weeks behind the sessions, each sensor
// on a day of its own.
QDateTime DaysAgo(int days, int hour, int minute) {
    return QDateTime(QDate::currentDate().addDays(-days), QTime(hour, minute));
}

// The earlier calibrations of a sensor, the last one first: about a month
// apart, back to the day it was fitted.
QList<QDateTime> CalibrationHistory(const QDateTime& last, int calibrations) {
    QList<QDateTime> history;
    for (int k = 0; k < calibrations; ++k) history << last.addDays(-29 * k - (k * 5) % 7).addSecs(-k * 420);
    return history;
}

// An instrument's clock runs a little behind the PC's, as a clock left to
// itself does, until Set Time puts it right.
QDateTime DemoClock() { return QDateTime::currentDateTime().addSecs(-40); }

// A month and year as the sensors keep them: the month in bits 5-8, the
// years since 1990 from bit 9.
int MonthYearWord(const QDate& date) { return (date.year() - 1990) << 9 | date.month() << 5; }

// A service-due date with its reminder switched on (the seconds hold the switch).
QByteArray ServiceDueStamp(const QDate& due) { return drsb::Le32(PackedStamp(QDateTime(due, QTime(0, 0, 1)))); }

// A packed stamp as the infrared families send it, low byte first.
QByteArray StampOf(const QDateTime& t) { return drsb::Le32(t.isValid() ? PackedStamp(t) : 0); }

QByteArray Text(const QByteArray& text, int length) { return text.leftJustified(length, ' ', true); }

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

// What an instrument of the family has fitted: each place's name, serial,
// levels, span gas and last calibrations.
struct VexaSensor {
    QByteArray name, serial;
    int ceiling = 0, stelAlarm = 0, twaAlarm = 0;
    int typeCode = 0;  // 248: a combustible sensor that also reads hydrocarbons
    // The auto-calibration (span gas) level and the limits the sensor allows.
    int spanGas = 0, spanGasMin = 0, spanGasMax = 0;
    QDateTime zeroCal, spanCal;
};

// The family's sensors with their usual levels, span gases and limits.
VexaSensor O2Sensor(const QByteArray& serial, const QDateTime& calibrated) {
    return {.name = "O2", .serial = serial, .typeCode = 250, .spanGas = 209, .zeroCal = calibrated,
            .spanCal = calibrated};
}

VexaSensor LelSensor(const QByteArray& serial, int typeCode, const QDateTime& zero, const QDateTime& span) {
    return {.name = "LEL", .serial = serial, .ceiling = 100, .typeCode = typeCode, .spanGas = 500,
            .spanGasMin = 100, .spanGasMax = 1000, .zeroCal = zero, .spanCal = span};
}

VexaSensor CoSensor(const QByteArray& serial, const QDateTime& zero, const QDateTime& span) {
    return {.name = "CO", .serial = serial, .ceiling = 350, .stelAlarm = 2000, .twaAlarm = 350, .typeCode = 1,
            .spanGas = 1000, .spanGasMin = 100, .spanGasMax = 5000, .zeroCal = zero, .spanCal = span};
}

VexaSensor H2sSensor(const QByteArray& serial, const QDateTime& zero, const QDateTime& span) {
    return {.name = "H2S", .serial = serial, .ceiling = 100, .stelAlarm = 150, .twaAlarm = 100, .typeCode = 5,
            .spanGas = 250, .spanGasMin = 50, .spanGasMax = 1000, .zeroCal = zero, .spanCal = span};
}

struct VexaInstrumentPlan {
    int model = 1;
    int unitId = 0;
    int serial = 0;
    QByteArray otp, firmware;
    bool withHC = false;
    int o2LowAlarm = 195, o2HighAlarm = 235;
    std::array<std::optional<VexaSensor>, GasCount> sensors;
    VexaAlarmFlags flags;
    QDateTime lastFullCal;
    int hcCalGasIndex = 0, hcCalGasRatio = 0;
    QByteArray location, user;  // selected now
    QList<QByteArray> users, locations;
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
        h.zeroCal[gas] = PackedStamp(sensor.zeroCal);
        h.spanCal[gas] = PackedStamp(sensor.spanCal);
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

// Where the two models keep a member of the unit block, in bytes after the
// acknowledgement: the sensor names and serials (4 and 6 characters, a place
// 10 bytes after the one before), the option bytes, the serial number, the
// last full calibration and the reminder days.
struct VexaUnitLayout {
    int size, sensorNames, optionBytes, serial, lastFullCal, reminderDays;
};
constexpr VexaUnitLayout VexaLiteUnit{255, 86, 170, 198, 210, 214};
constexpr VexaUnitLayout Halvex3Unit{511, 86, 204, 268, 280, 284};

// The memory block each place's sensor is kept in.
int VexaSensorBlockNumber(int model, int gas) {
    switch (gas) {
        case vexalite::O2: return 3;
        case vexalite::LEL: return 4;
        case vexalite::HC: return 12;
        case vexalite::TOX1: return 2;
        case vexalite::TOX2: return model == 3 ? 0 : 5;
        default: return -1;
    }
}

// The unit block: identity, fitted sensors and their names, options (OK
// mode, latching alarms, datalogger and clock on), intervals, the place and
// user selected, and the last full calibration with its 30-day reminder.
QByteArray VexaUnitBlock(const VexaInstrumentPlan& plan) {
    using namespace vexalite;
    const bool hvx3 = plan.model == 3;
    const VexaUnitLayout& at = hvx3 ? Halvex3Unit : VexaLiteUnit;
    drsb::Block unit(at.size);
    quint8 fitted = 0;
    for (const auto& [gas, bit] : {std::pair{O2, 1}, {LEL, 2}, {TOX1, 4}, {TOX2, 8}, {TOX3, 16}})
        if (plan.sensors[gas]) fitted |= quint8(bit);
    // The option bytes go highest first: fitted sensors and mode, alarm options, the rest.
    unit.word(0, plan.unitId).word(2, int(std::lround(plan.firmware.toDouble() * 100)));
    unit.byte(4, fitted | (hvx3 ? 0x40 : 0x10)).byte(5, hvx3 ? 0x04 : 0x01);
    unit.word(10, 30).word(12, 60).word(14, 143).word(16, 1);
    unit.put(18, Text(plan.location, 15)).put(33, Text(plan.user, 15)).word(48, 9600);
    unit.word(58, 209).word(60, 500).word(62, 1000).word(64, 250);
    int place = at.sensorNames;
    for (const int gas : {O2, LEL, TOX1, TOX2, TOX3}) {
        if (gas == TOX3 && !hvx3) break;
        if (const auto& s = plan.sensors[gas]) unit.put(place, Text(s->name, 4)).put(place + 4, s->serial);
        place += 10;
    }
    unit.byte(at.optionBytes, 0x0C).byte(at.optionBytes + 2, 30).byte(at.optionBytes + 3, 128);
    unit.word(at.optionBytes + 6, 2700).word(at.optionBytes + 8, 3300);
    unit.put(at.serial, drsb::Le32(plan.serial)).put(at.lastFullCal, StampOf(plan.lastFullCal));
    return unit.byte(at.reminderDays, 30);
}

// The alarm levels a sensor block holds. The O2 place keeps its high alarm
// as its ceiling, and on the Halvex 3 its dilution alarms as STEL and TWA.
struct VexaLevels {
    int low = 0, ceiling = 0, stel = 0, twa = 0;
};

// A sensor block: name and serials, its making (`made` months ago) and
// warranty, default and set alarm levels, its service date, span gas and
// calibration history.
drsb::Block VexaSensorBlock(const VexaSensor& sensor, const VexaLevels& levels, int made) {
    const QDate today = QDate::currentDate();
    drsb::Block block(255);
    block.put(0, Text(sensor.name, 5)).put(5, sensor.serial).put(11, Text("M" + sensor.serial + "-2", 10));
    block.put(21, Text("PLANT 2", 9)).word(30, MonthYearWord(today.addMonths(-made)));
    block.word(32, MonthYearWord(today.addMonths(24 - made)));
    for (const int defaultsThenSet : {34, 42})
        block.word(defaultsThenSet, levels.low).word(defaultsThenSet + 2, levels.ceiling)
            .word(defaultsThenSet + 4, levels.stel).word(defaultsThenSet + 6, levels.twa);
    block.word(50, -20).word(52, 50).put(56, ServiceDueStamp(today.addMonths(12 - made % 3)));
    block.word(68, sensor.typeCode).word(70, sensor.spanGas);
    const QList<QDateTime> zeros = CalibrationHistory(sensor.zeroCal, 5), spans = CalibrationHistory(sensor.spanCal, 5);
    for (int k = 0; k < 5; ++k) block.put(144 + 8 * k, StampOf(zeros[k])).put(148 + 8 * k, StampOf(spans[k]));
    block.word(222, sensor.spanGas).byte(224, 12).byte(225, 3);
    return block.word(228, sensor.spanGasMin).word(230, sensor.spanGasMax).byte(243, 21);
}

// The 15 user names and the 20 places, 15 characters each; the places
// left are empty.
QByteArray VexaNameLists(const VexaInstrumentPlan& plan) {
    QByteArray lists;
    for (int i = 0; i < 15; ++i) lists += Text(plan.users.value(i), 15);
    for (int i = 0; i < 20; ++i) lists += Text(plan.locations.value(i), 15);
    return lists;
}

// The memory of an instrument of the family: its unit and sensor blocks,
// name lists and running clock.
void FillVexaConfiguration(VexaLiteImage& image, const VexaInstrumentPlan& plan) {
    using namespace vexalite;
    image.model = plan.model;
    image.otpVersion = plan.otp;
    image.flashVersion = plan.firmware;
    image.blocks[1] = VexaUnitBlock(plan);
    int made = 7;
    for (const int gas : {O2, LEL, HC, TOX1, TOX2}) {
        if (!plan.sensors[gas]) continue;
        const VexaSensor& sensor = *plan.sensors[gas];
        const VexaLevels levels = gas == O2 ? VexaLevels{plan.o2LowAlarm, plan.o2HighAlarm, plan.o2LowAlarm,
                                                         plan.o2HighAlarm}
                                            : VexaLevels{0, sensor.ceiling, sensor.stelAlarm, sensor.twaAlarm};
        drsb::Block block = VexaSensorBlock(sensor, levels, made += 2);
        // The combustible sensor names its HC calibration gas and links the HC scale to LEL.
        if (gas == LEL && plan.withHC) block.word(216, plan.hcCalGasRatio).word(218, plan.hcCalGasIndex).word(220, 1);
        image.blocks[VexaSensorBlockNumber(plan.model, gas)] = block;
    }
    image.lists = VexaNameLists(plan);
    image.clock = ClockBytes(DemoClock(), plan.model == 3 ? DateOrder::WeekdayDayMonth : DateOrder::DayMonthWeekday);
    image.clockRuns = true;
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
    int tox1Type = 1, tox2Type = 2;   // the Dorrun's TOX sensor types (CO and H2S)
    int o2LowAlarm = 195, o2HighAlarm = 235;
    int lelWarning = 100, lelDanger = 200;
    int tox1Warning = 0, tox1Danger = 0, tox1Twa = 0, tox1Stel = 0;
    int tox2Warning = 0, tox2Danger = 0, tox2Twa = 0, tox2Stel = 0;
    // The span gas of each sensor: O2, LEL, TOX1, TOX2.
    std::array<int, 4> calGas{209, 500, 1000, 250};
    // The last calibrations of each sensor, in the same order.
    std::array<QDateTime, 4> zeroCal, spanCal;
    QDateTime lastFullCal;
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
    for (std::size_t s = 0; s < 4; ++s) {
        h.put(70 + 4 * int(s), StampOf(plan.spanCal[s])).put(86 + 4 * int(s), StampOf(plan.zeroCal[s]));
    }
    h.put(106, QByteArray(reinterpret_cast<const char*>(letters.received.data()), 4));
    return {h, records};
}

// The unit block: firmware, options (TWA, STEL and peak alarms on, no
// lockout when calibration is due), intervals, vibrator, serial number, the
// last full calibration and its reminder, the fitted sensors (a Sableon
// from firmware 3.90 names each TOX sensor's gas there) and latching
// alarms; then the Dorrun's sensor types, STEL interval and bump-test
// reminder.
QByteArray DrsbUnitBlock(const DrsbPlan& plan) {
    const bool dorrun = plan.model == 12;
    const bool gasInstalled = !dorrun && plan.firmware.toDouble() >= 3.9;
    drsb::Block unit;
    unit.word(0, 0x5AA5).word(2, int(std::lround(plan.firmware.toDouble() * 100)));
    unit.byte(4, plan.fitted).byte(5, 0x80).byte(6, dorrun ? 0x0B : 0x08);
    unit.word(8, 30).word(10, 60).word(12, 57).word(14, 9600).word(36, 1);
    unit.byte(38, dorrun ? 0x04 : 0).byte(39, 10).word(40, 2700).word(42, 3300);
    unit.put(44, drsb::Le32(plan.serial)).put(56, StampOf(plan.lastFullCal)).byte(60, 30);
    const std::array<int, 4> installed{1, 1, gasInstalled ? plan.tox1Type : 1, gasInstalled ? plan.tox2Type : 1};
    for (int bit = 0; bit < 4; ++bit)
        if ((plan.fitted >> bit) & 1) unit.byte(61 + bit, installed[std::size_t(bit)]);
    unit.byte(65, 1);
    if (!dorrun) return unit;
    unit.put(68, StampOf(plan.lastFullCal.addMonths(-8))).byte(72, plan.tox1Type).byte(73, plan.tox2Type);
    return unit.word(100, 512).byte(106, 15).byte(107, 30);
}

// The sensor blocks by block number (1 is the unit's): levels, span gas and
// last calibrations of each fitted sensor.
QList<QByteArray> DrsbSensorBlocks(const DrsbPlan& plan) {
    // Warning, danger, TWA and STEL levels of O2, LEL, TOX1 and TOX2; the
    // O2 warning is its high alarm, its danger the low one.
    const std::array<std::array<int, 4>, 4> levels{{{plan.o2HighAlarm, plan.o2LowAlarm, 0, 0},
                                                    {plan.lelWarning, plan.lelDanger, 0, 0},
                                                    {plan.tox1Warning, plan.tox1Danger, plan.tox1Twa, plan.tox1Stel},
                                                    {plan.tox2Warning, plan.tox2Danger, plan.tox2Twa, plan.tox2Stel}}};
    QList<QByteArray> blocks(6, drsb::Block());
    const std::array<int, 4> numbers{3, 4, 2, 5};
    for (std::size_t s = 0; s < 4; ++s) {
        if (!((plan.fitted >> s) & 1)) continue;
        const auto& [warning, danger, twa, stel] = levels[s];
        drsb::Block block;
        block.word(0, warning).word(2, danger).word(4, twa).word(8, warning).word(10, danger).word(12, twa);
        block.word(14, 1020).word(16, 3410).word(22, plan.calGas[s]).word(32, plan.calGas[s]);
        block.put(24, StampOf(plan.zeroCal[s])).put(28, StampOf(plan.spanCal[s])).word(48, stel).word(50, stel);
        blocks[numbers[s]] = block;
    }
    return blocks;
}

// ---- Kiro ------------------------------------------------------------------------------

struct KiroLevels {
    int warning = 0, danger = 0, twa = 0, stel = 0;
};

// The seconds counter of a demonstration Kiro as the simulator starts: some
// weeks of running, so that a counter of weeks ago is still positive. The
// counter runs on from there.
constexpr quint32 DemoCounter = 5000000;

// The counter of an instrument whose counter reads `now` at the moment of
// the download, `minutesAgo` before it.
QByteArray CounterAgo(quint32 now, int minutesAgo) { return kiro::Le32(qint64(now) - 60 * qint64(minutesAgo)); }

// What a Kiro instrument is and holds besides its sessions.
struct KiroPlan {
    int model = 9;
    int firmwareCode = 0;  // the version times 100 on a new-generation unit, else times 10
    int serial = 0;
    int sensorType = 1;
    int alarmOptions = 0;  // the first option byte sent: latch, TWA, peak and STEL alarms
    int gasOptions = 0;    // the second: a KiroVision's methane display
    int configFlags = 0;   // a KiroVision's datalogger, the vibrator, the lockout
    KiroLevels levels;
    int calGas = 0;
    QDateTime zeroCal, spanCal;  // the last span closed the last full calibration
};

// A date as the model keeps it: a KiroPro a packed stamp, the others their
// seconds counter.
QByteArray KiroDate(int model, const QDateTime& when) {
    if (model == 9) return StampOf(when);
    return kiro::Le32(qint64(DemoCounter) - when.secsTo(QDateTime::currentDateTime()));
}

// What a session header holds of the instrument: serial, gas option,
// firmware, sensor and last calibrations.
kiro::Header KiroHeader(const KiroPlan& plan, const QByteArray& firmware) {
    kiro::Header h;
    h.serial = plan.serial;
    h.option = plan.gasOptions;
    h.firmware = firmware;
    h.sensorType = plan.sensorType;
    h.zeroCal = KiroDate(plan.model, plan.zeroCal);
    h.spanCal = KiroDate(plan.model, plan.spanCal);
    return h;
}

// An instrument of the plan's model with its firmware (and flavor), its
// seconds counter started, before its sessions.
KiroImage KiroImageOf(const KiroPlan& plan, const QByteArray& firmware, const QByteArray& flavor = {}) {
    KiroImage image;
    image.secondsCounter = DemoCounter;
    image.model = plan.model;
    image.flashVersion = firmware;
    image.flavor = flavor;
    return image;
}

// The unit block: options, intervals, flags, serial and sensor, the STEL
// interval, 30-day bump-test and calibration reminders and the last full
// calibration; then the sensor block with its levels, span gas and last
// calibrations; and a running clock.
void FillKiroConfiguration(KiroImage& image, const KiroPlan& plan) {
    const int model = plan.model;
    kiro::Block unit = kiro::UnitBlock(model, plan.firmwareCode, plan.serial, plan.sensorType, plan.configFlags,
                                       KiroDate(model, plan.spanCal));
    unit.byte(4, plan.alarmOptions).byte(5, plan.gasOptions).word(14, 30).byte(17, 10);
    unit.word(18, 2700).word(20, 3300).word(38, int(image.events.size()));
    image.unitBlock = unit.byte(44, 15).byte(45, 30).byte(55, 30);
    const KiroLevels& l = plan.levels;
    kiro::Block sensor(64);
    sensor.word(2, l.warning).word(4, l.danger).word(6, l.twa).word(8, l.stel).word(14, 180).word(16, 2200);
    sensor.word(18, plan.calGas).put(20, KiroDate(model, plan.zeroCal)).put(24, KiroDate(model, plan.spanCal));
    image.sensorBlock = sensor.word(28, plan.calGas);
    image.clock = ClockBytes(DemoClock(), DateOrder::DayMonthWeekday);
    image.clockRuns = true;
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

// The header of a demonstration unit (a 30-second security beep, OK mode,
// latching alarms, its clock running a little behind the PC's) and its ring.
void FillKiroUltraModel(KiroUltraInstrument& instrument, KiroUltraInstrument::Header header,
                        const QList<KiroUltraInstrument::Session>& sessions) {
    header.clock = HalfSecondsOf(DemoClock());
    header.beepInterval = 30;
    header.options |= 0x06;
    header.operatingMode = 2;
    instrument.setHeader(header);
    instrument.setRing(KiroUltraInstrument::Ring(sessions));
    instrument.setClockRuns(true);
}

}  // namespace

// ---- Vexa Lite -------------------------------------------------------------------------

VexaLiteImage VexaLite() {
    using namespace vexalite;
    VexaInstrumentPlan plan;
    plan.model = 1;
    plan.unitId = 417;
    plan.serial = 20417;
    plan.otp = "1.02";
    plan.firmware = "1.30";
    plan.flags = VexaLiteFlags;
    // The toxic sensors were spanned again a week after the full calibration.
    plan.sensors[O2] = O2Sensor("OA2417", DaysAgo(23, 6, 45));
    plan.sensors[LEL] = LelSensor("LB1908", 254, DaysAgo(23, 6, 46), DaysAgo(23, 6, 51));
    plan.sensors[TOX1] = CoSensor("CS5521", DaysAgo(23, 6, 46), DaysAgo(16, 7, 12));
    plan.sensors[TOX2] = H2sSensor("HS5540", DaysAgo(23, 6, 46), DaysAgo(16, 7, 14));
    plan.lastFullCal = DaysAgo(23, 6, 51);
    plan.location = "PUMP STATION 2";
    plan.user = "J. OKAFOR";
    plan.users = {"J. OKAFOR", "A. NOWAK", "S. PATEL", "L. MORENO"};
    plan.locations = {"PUMP STATION 1", "PUMP STATION 2", "LIFT STATION 4", "YARD", "INTAKE", "CLARIFIER"};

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
    FillVexaConfiguration(image, plan);
    image.sessions << VexaSession(plan, pump, 11) << VexaSession(plan, lift, 12) << VexaSession(plan, yard, 13);
    return image;
}

// ---- Halvex 3 ----------------------------------------------------------------------------

VexaLiteImage Halvex3() {
    using namespace vexalite;
    VexaInstrumentPlan plan;
    plan.model = 3;
    plan.unitId = 3003;
    plan.serial = 33003;
    plan.otp = "2.00";
    plan.firmware = "2.10";
    plan.withHC = true;
    plan.flags = Halvex3Flags;
    plan.sensors[O2] = O2Sensor("OA7730", DaysAgo(12, 6, 10));
    // The combustible sensor also reads hydrocarbons in ppm: its HC channel.
    plan.sensors[LEL] = LelSensor("LB6112", 248, DaysAgo(12, 6, 11), DaysAgo(12, 6, 15));
    plan.sensors[HC] = VexaSensor{.name = "HC", .serial = "LB6112", .ceiling = 150, .stelAlarm = 300,
                                  .twaAlarm = 500, .typeCode = 248, .spanGas = 250, .spanGasMin = 10,
                                  .spanGasMax = 1000, .zeroCal = DaysAgo(12, 6, 11), .spanCal = DaysAgo(12, 6, 18)};
    plan.sensors[TOX1] = CoSensor("CO3318", DaysAgo(12, 6, 11), DaysAgo(12, 6, 21));
    // The H2S sensor was left out of the last full calibration.
    plan.sensors[TOX2] = H2sSensor("HS0945", DaysAgo(26, 9, 3), DaysAgo(26, 9, 8));
    plan.lastFullCal = DaysAgo(12, 6, 21);
    plan.hcCalGasIndex = 7;  // gasoline
    plan.hcCalGasRatio = 130;
    plan.location = "TANK FARM B";
    plan.user = "M. DUBOIS";
    plan.users = {"M. DUBOIS", "K. ADEYEMI", "P. LINDQVIST"};
    plan.locations = {"TANK FARM A", "TANK FARM B", "DOCK 3", "LOADING RACK", "VAPOUR UNIT"};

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
    FillVexaConfiguration(image, plan);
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
    image.sensorBlocks = DrsbSensorBlocks(plan);
    image.clock = ClockBytes(DemoClock(), DateOrder::DayMonthWeekday);
    image.clockRuns = true;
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
                        .zeroCal = {DaysAgo(19, 7, 0), DaysAgo(19, 7, 1), DaysAgo(19, 7, 1), DaysAgo(33, 8, 14)},
                        .spanCal = {DaysAgo(19, 7, 0), DaysAgo(19, 7, 5), DaysAgo(19, 7, 9), DaysAgo(33, 8, 20)},
                        .lastFullCal = DaysAgo(19, 7, 9)};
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
                        .zeroCal = {DaysAgo(27, 6, 30), DaysAgo(27, 6, 31), DaysAgo(9, 13, 2), {}},
                        .spanCal = {DaysAgo(27, 6, 30), DaysAgo(27, 6, 35), DaysAgo(9, 13, 8), {}},
                        .lastFullCal = DaysAgo(27, 6, 35)};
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
    const KiroLevels co{250, 350, 250, 1000};
    // Carbon monoxide (sensor type 1), latching, TWA, peak and STEL alarms, a vibrator.
    const KiroPlan plan{.model = 9, .firmwareCode = newGeneration ? 905 : 74, .serial = 51234, .sensorType = 1,
                        .alarmOptions = 0xB8, .configFlags = 0x04, .levels = co, .calGas = 1000,
                        .zeroCal = DaysAgo(17, 6, 40), .spanCal = DaysAgo(17, 6, 45)};
    KiroImage image = KiroImageOf(plan, newGeneration ? "9.05" : "7.40", newGeneration ? "S-1 plus" : "");
    kiro::Header base = KiroHeader(plan, image.flashVersion);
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
    FillKiroConfiguration(image, plan);
    return image;
}

KiroImage KiroLtd() {
    // Hydrogen sulphide (sensor type 2), latching alarms, a vibrator.
    const KiroPlan plan{.model = 10, .firmwareCode = 69, .serial = 61234, .sensorType = 2, .alarmOptions = 0x08,
                        .configFlags = 0x04, .levels = {100, 150, 100, 150}, .calGas = 250,
                        .zeroCal = DaysAgo(24, 8, 20), .spanCal = DaysAgo(24, 8, 26)};
    KiroImage image = KiroImageOf(plan, "6.90");
    // Hydrogen sulphide alarms of the last two days, counted back from the
    // download: start, peak and average (tenths of a ppm), seconds.
    image.events = {kiro::Event(CounterAgo(image.secondsCounter, 30 * 60 + 12), 118, 74, 240),
                    kiro::Event(CounterAgo(image.secondsCounter, 26 * 60 + 40), 162, 105, 420),
                    kiro::Event(CounterAgo(image.secondsCounter, 5 * 60 + 5), 87, 61, 180)};
    FillKiroConfiguration(image, plan);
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
    // Tenths of a percent LEL: warning at 10 %, danger at 20 % (0.5 and 1.0 % by volume).
    // The gas option: methane, % by volume.
    const KiroPlan plan{.model = 13, .firmwareCode = 21, .serial = 71234, .sensorType = 13, .alarmOptions = 0x28,
                        .gasOptions = 0x01, .configFlags = 0x80, .levels = {100, 200, 0, 0}, .calGas = 500,
                        .zeroCal = DaysAgo(31, 10, 2), .spanCal = DaysAgo(31, 10, 7)};
    KiroImage image = KiroImageOf(plan, "2.10");
    AddCountedSession(image, KiroHeader(plan, image.flashVersion), 150, 50,
                      Shape(1, 1, {{48, 3, 4, 135}, {110, 2, 3, 62}}), plan.levels, 68, 73, 61);
    FillKiroConfiguration(image, plan);
    return image;
}

KiroImage KiroVisionIR() {
    // Carbon dioxide in tens of ppm.
    const KiroPlan plan{.model = 14, .firmwareCode = 21, .serial = 81234, .sensorType = 15, .alarmOptions = 0xB8,
                        .configFlags = 0x80, .levels = {500, 1000, 500, 3000}, .calGas = 500,
                        .zeroCal = DaysAgo(20, 11, 30), .spanCal = DaysAgo(20, 11, 38)};
    KiroImage image = KiroImageOf(plan, "2.10");
    AddCountedSession(image, KiroHeader(plan, image.flashVersion), 180, 60,
                      Shape(42, 2, {{20, 20, 60, 46}, {130, 4, 12, 520}}), plan.levels, 55, 59, 71);
    FillKiroConfiguration(image, plan);
    return image;
}

// ---- Vexa Ultra --------------------------------------------------------------------------

namespace {

// One Vexa Ultra sensor: its image's name, serial, levels, span gas and last
// calibrations.
struct VexaUltraSensor {
    QByteArray name, serial;
    int low = 0, ceiling = 0, stel = 0, twa = 0, spanGas = 0;
    QDateTime zeroCal, spanCal;
};

// A sensor image: name and serial, its making and warranty, default and set
// levels, service date, calibration history (words and stamps high byte
// first) and span gas.
QByteArray VexaUltraSensorImage(const VexaUltraSensor& s, int made) {
    const QDate today = QDate::currentDate();
    QByteArray image(VexaUltraInstrument::SensorSize, '\0');
    image.replace(0, 11, Text(s.name, 5) + s.serial);
    image.replace(11, 19, Text("M" + s.serial + "-7", 10) + Text("PLANT 4", 9));
    PutBigEndian(image, 30, quint32(MonthYearWord(today.addMonths(-made))), 2);
    PutBigEndian(image, 32, quint32(MonthYearWord(today.addMonths(24 - made))), 2);
    for (const int defaultsThenSet : {34, 42}) {
        int at = defaultsThenSet;
        for (const int level : {s.low, s.ceiling, s.stel, s.twa}) {
            PutBigEndian(image, at, quint32(level), 2);
            at += 2;
        }
    }
    PutBigEndian(image, 56, PackedStamp(QDateTime(today.addMonths(12 - made % 3), QTime(0, 0, 1))), 4);
    const QList<QDateTime> zeros = CalibrationHistory(s.zeroCal, 5), spans = CalibrationHistory(s.spanCal, 5);
    for (int k = 0; k < 5; ++k) {
        PutBigEndian(image, 144 + 8 * k, PackedStamp(zeros[k]), 4);
        PutBigEndian(image, 148 + 8 * k, PackedStamp(spans[k]), 4);
    }
    PutBigEndian(image, 222, quint32(s.spanGas), 2);
    return image;
}

// The configuration of the demonstration Vexa Ultra: the unit image (unit
// ID, place and user, the four sensors in OK mode with latching alarms,
// intervals, firmware 3.10, a running clock and the serial number), the
// sensor images and the name lists; what Configure and Set Time write, it
// keeps.
void FillVexaUltraConfiguration(VexaUltraInstrument& instrument, const std::array<VexaUltraSensor, 4>& sensors) {
    QByteArray unit(VexaUltraInstrument::UnitSize, '\0');
    PutBigEndian(unit, 0, 4321, 2);
    unit.replace(6, 30, Text("SEWER MAIN 12", 15) + Text("R. TANAKA", 15));
    unit[38] = 0x01;
    unit[39] = 0x1F;
    PutBigEndian(unit, 40, 60, 2);
    PutBigEndian(unit, 42, 0x1310, 2);
    PutBigEndian(unit, 46, 30, 2);
    const QDateTime clock = DemoClock();
    const int year = clock.date().year();
    const char clockBytes[] = {0, char(clock.time().minute()), char(clock.time().hour()), char(clock.date().day()),
                               char(clock.date().month()), 0, char(year >= 2000 ? year - 2000 : year - 1900), 0};
    unit.replace(48, 8, QByteArray(clockBytes, 8));
    PutBigEndian(unit, 60, 14321, 4);
    instrument.unitBlock() = unit;
    int made = 5;
    instrument.sensorBlocks().clear();
    for (const VexaUltraSensor& sensor : sensors) instrument.sensorBlocks() << VexaUltraSensorImage(sensor, made += 3);
    // 15 places, then the one in use; 10 users, then the one in use.
    const QList<QByteArray> places{"SEWER MAIN 12", "VALVE PIT 7", "DEPOT", "WET WELL 3", "SUBSTATION"};
    const QList<QByteArray> users{"R. TANAKA", "E. SCHMIDT", "D. OYELARAN"};
    QByteArray lists;
    for (int i = 0; i < 15; ++i) lists += Text(places.value(i), 15);
    lists += Text(places.first(), 15);
    for (int i = 0; i < 10; ++i) lists += Text(users.value(i), 15);
    lists += Text(users.first(), 15);
    instrument.nameLists() = lists;
    instrument.setKeepsWrites(true);
    instrument.setClockRuns(true);
}

}  // namespace

void FillVexaUltra(VexaUltraInstrument& instrument) {
    const std::array<VexaUltraSensor, 4> sensors{{
        {"O2", "OU1180", 195, 235, 0, 0, 209, DaysAgo(15, 6, 40), DaysAgo(15, 6, 40)},
        {"LEL", "LU2204", 0, 100, 0, 0, 500, DaysAgo(15, 6, 41), DaysAgo(15, 6, 45)},
        {"CO", "CU3391", 0, 350, 2000, 350, 1000, DaysAgo(15, 6, 41), DaysAgo(15, 6, 48)},
        {"H2S", "HU4417", 0, 100, 150, 100, 250, DaysAgo(29, 14, 5), DaysAgo(29, 14, 11)},
    }};
    FillVexaUltraConfiguration(instrument, sensors);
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
    // LEL, TOX1 and TOX2 span; O2, LEL, TOX1 and TOX2 zero.
    base.calibrations = {PackedStamp(sensors[1].spanCal), PackedStamp(sensors[2].spanCal),
                         PackedStamp(sensors[3].spanCal), PackedStamp(sensors[0].zeroCal),
                         PackedStamp(sensors[1].zeroCal), PackedStamp(sensors[2].zeroCal),
                         PackedStamp(sensors[3].zeroCal)};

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
    header.zeroCal = HalfSecondsOf(DaysAgo(22, 6, 40));
    header.spanCal = HalfSecondsOf(DaysAgo(22, 6, 45));
    header.autoCalLevel = 500;  // 50 ppm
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
    header.zeroCal = HalfSecondsOf(DaysAgo(13, 7, 10));
    header.spanCal = HalfSecondsOf(DaysAgo(13, 7, 15));
    header.autoCalLevel = 209;  // fresh air
    FillKiroUltraModel(
        instrument, header,
        {KiroUltraSession({At(3, 7, 30), 60, 480}, Shape(209, 1, {{150, 5, 12, -17}, {330, 4, 6, -8}}), 95, true),
         KiroUltraSession({At(4, 9, 0), 60, 180}, Shape(209, 1, {{70, 4, 8, -5}}), 96, true)});
}

}  // namespace fenlor::sim::demo
