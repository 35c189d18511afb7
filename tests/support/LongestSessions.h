#pragma once
// Sessions whose windows show the longest text each of their fields can hold.
#include <vector>

#include "families/dorrun_sableon_kiro/Sableon_KiroPro_Kiro.h"
#include "families/vexa5/Vexa5_Sessions.h"
#include "families/vexalite_halvex/VexaLite_HVX3.h"
#include "link/Instrument_IO_Codec.h"
#include "support/AlarmSessions.h"
#include "support/HVX3VLRecordLetters.h"

namespace fenlor::test {

// A Vexa Lite or Halvex 3 store full of points logged a word's longest
// interval apart (so the last run time is the longest one) up to the latest
// stamp, ending in records that give every column its longest text: readings
// at the largest and the least a signed word shows (below -998 there is no
// reading), with the marks that lengthen a text or make it bold.
inline HVX3VLDatalogger LongestHVX3VLSession(int model, bool ch4) {
    HVX3VLSessionHeader h = AlarmTestSession(model == Halvex3Model ? 0x3F : 0x0F);
    h.PointCount = HVX3VLMaxRecords;
    h.RecordCount = qint16(HVX3VLMaxRecords);
    h.DataloggerInterval = 65535;
    h.SensorOptions[1] = ch4 ? 0x28 : 0;
    UnpackedTimestamp latest{59, 59, 23, 31, 12, 0, 153};
    h.StopStamp = *PackTimestamp(latest);
    // Four-letter names in tenths (CO and H2S would show whole ppm).
    h.TOX1GasName = QStringLiteral("ClO2");
    h.TOX2GasName = QStringLiteral("TOX2");
    h.TOX3GasName = QStringLiteral("TOX3");

    const auto record = [model](qint32 value, const QString& letters, qint32 tempBattery) {
        HVX3VLDataloggerRecord r;
        r.SessionNumber = 1;
        r.TempBatteryWord = tempBattery;
        r.O2Min = r.O2Max = r.O2Average = value;
        r.LELPeak = r.LELAverage = value;
        r.HCPeak = r.HCAverage = value;
        for (qint32* v : {&r.TOX1Peak, &r.TOX1Min, &r.TOX1Average, &r.TOX1STEL, &r.TOX1TWA, &r.TOX2Peak, &r.TOX2Min,
                          &r.TOX2Average, &r.TOX2STEL, &r.TOX2TWA, &r.TOX3Peak, &r.TOX3Min, &r.TOX3Average,
                          &r.TOX3STEL, &r.TOX3TWA})
            *v = value;
        SetLetters(model, r, letters);
        return r;
    };
    const bool halvex = model == Halvex3Model;
    const qint32 coldest = 0x8000 | 0x7F00;  // -256 °F, 12.7 V
    constexpr qint32 Largest = 32767, Least = -998;
    std::vector<HVX3VLDataloggerRecord> records(std::size_t(HVX3VLMaxRecords) - 6, record(100, "", 0x4046));
    records.push_back(record(Largest, halvex ? "AF!NSgCcldemZ&" : "AFNSCcdeZY", coldest));  // values with "*"
    records.push_back(record(Largest, halvex ? "LPUia" : "LPUa", coldest));  // "L ...%v", "R ...", "DB"
    records.push_back(record(Least, halvex ? ")" : "B", coldest));
    records.push_back(record(-999, "M", coldest));      // no readings: "N/A"
    records.push_back(record(Largest, "H", coldest));   // HC after "N/A": "RESET"
    records.push_back(record(Least, "b", coldest));
    return {{h}, records};
}

// The latest stamp a session holds: 12/31/2053 12:59:59 PM.
inline PackedTimestamp LatestStamp() {
    UnpackedTimestamp latest{59, 59, 12, 31, 12, 0, 153};
    return *PackTimestamp(latest);
}

struct V5Logged {
    std::vector<V5SessionHeader> sessions;  // slot 0 unused
    std::vector<V5DataloggerRecord> records;
};

// A Vexa 5 session of every sensor, TOX3 of a dual sensor included, named
// and numbered at their longest, logged a word's longest interval apart up
// to the latest stamp, its last records in every alarm at the largest
// readings (and none), the coldest temperature and the highest battery.
inline V5Logged LongestVexa5Session() {
    V5SessionHeader h;
    h.SessionNumber = 1;
    h.ListIndex = 1;
    h.SerialNumber = 999999;
    h.Interval = 65535;
    h.Location = QByteArray(28, 'W');
    h.User = QByteArray(28, 'W');
    h.SensorFlags = {0, 0, 0, 0x0F};
    h.StartStamp = h.EndStamp = LatestStamp();
    h.O2Serial = h.LELSerial = h.TOX1Serial = h.TOX2Serial = "WWWWWW";
    h.O2Name = "O2  ";
    h.LELName = "LEL ";
    h.TOX1Name = h.TOX2Name = "ClO2 ";
    h.TOX3Name = "     ";
    for (qint32* v : {&h.O2Low, &h.O2Peak, &h.LELPeak, &h.TOX1Peak, &h.TOX2Peak, &h.TOX3Peak, &h.TOX1PeakSTEL,
                      &h.TOX2PeakSTEL, &h.TOX3PeakSTEL, &h.TOX1TWA, &h.TOX2TWA, &h.TOX3TWA, &h.O2Average,
                      &h.LELAverage, &h.TOX1Average, &h.TOX2Average, &h.TOX3Average, &h.O2LowAlarm, &h.O2HighAlarm,
                      &h.LELAlarm, &h.TOX1CeilingAlarm, &h.TOX1STELAlarm, &h.TOX1TWAAlarm, &h.TOX2CeilingAlarm,
                      &h.TOX2STELAlarm, &h.TOX2TWAAlarm, &h.TOX3CeilingAlarm, &h.TOX3STELAlarm, &h.TOX3TWAAlarm})
        *v = 32767;
    h.LowTemperature = h.PeakTemperature = -256;
    for (PackedTimestamp* cal : {&h.LELSpanCal, &h.TOX1SpanCal, &h.TOX2SpanCal, &h.TOX3SpanCal, &h.O2ZeroCal,
                                 &h.LELZeroCal, &h.TOX1ZeroCal, &h.TOX2ZeroCal, &h.TOX3ZeroCal})
        *cal = LatestStamp();
    h.FirmwareWord = 0x1150;
    h.Comment = QString(80, QLatin1Char('W'));

    const auto record = [&h](qint32 value, quint8 flags) {
        V5DataloggerRecord r;
        r.SessionIndex = 1;
        r.RecordWord = h.SessionNumber;
        for (qint32* v : {&r.O2Peak, &r.O2Low, &r.O2Average, &r.LELPeak, &r.LELAverage, &r.TOX1Peak, &r.TOX1Average,
                          &r.TOX1STEL, &r.TOX1TWA, &r.TOX2Peak, &r.TOX2Average, &r.TOX2STEL, &r.TOX2TWA, &r.TOX3Peak,
                          &r.TOX3Average, &r.TOX3STEL, &r.TOX3TWA})
            *v = value;
        r.TempBatteryWord = 0x8000 | 0x7F00;  // -256 °F, 12.7 V
        r.AlarmFlags1 = r.AlarmFlags2 = r.AlarmFlags3 = r.AlarmFlags4 = {flags, flags, flags, flags};
        r.AlarmFlags1[3] |= 0x01;  // alarm data present
        r.FlagByteA = flags;
        return r;
    };
    constexpr int Points = 7199;
    V5Logged logged{{V5SessionHeader{}, h}, {V5DataloggerRecord{}}};
    logged.records.resize(std::size_t(Points) - 4, record(100, 0));
    logged.records.push_back(record(32767, 0xFF));   // every mark
    logged.records.push_back(record(32767, 0x1F));   // needs calibration and ceilings
    logged.records.push_back(record(-998, 0x01));    // the least reading
    logged.records.push_back(record(-999, 0x00));    // no reading
    logged.records.push_back(record(32767, 0xFF));
    logged.records.back().RecordWord |= V5AlarmRecordKind;
    logged.sessions[1].PointCount = Points;
    return logged;
}

// The latest time a Kiro keeps: 12/31/2053 12:59:59 PM.
inline QDateTime LatestTime() { return QDateTime(QDate(2053, 12, 31), QTime(12, 59, 59)); }

// A Kiro session of a CO sensor with a serial of nine digits, logged a word's
// longest interval apart up to the latest time, its last records at the
// largest readings in every alarm and at the least, and `events` events of
// the longest duration at the largest peaks, in the Kiro stores.
inline void StoreLongestKiroSession(int events) {
    KPSessionHeader h;
    h.SessionWord1 = 1;
    h.SerialNumber = 999999999;
    h.Interval = 65535;
    h.PointCount = KPMaxRecords;
    h.StartTime = h.StopTime = LatestTime();
    h.SensorType = 1;  // CO
    h.FirmwareText = QStringLiteral("7.92");
    h.PeakReading = h.MinReading = h.AverageReading = h.TwaReading = h.StelReading = h.PeakStel = 32767;
    h.DangerAlarmLevel = h.WarningAlarmLevel = h.TwaAlarmLevel = h.StelAlarmLevel = 32767;
    h.LowTemperature = h.PeakTemperature = -256;
    h.LastZeroCalDate = h.LastSpanCalDate = LatestTime();
    h.AlarmFlags = {0xFF, 0xFF};
    h.Comment = QString(80, QLatin1Char('W'));
    KPSessions.assign(KPMaxSessions + 1, {});
    KPSessions[1] = h;
    KPDataloggerRecords.assign(KPMaxRecords + 1, {1, 0, 100, 100, 100});
    for (int n = KPMaxRecords - 3; n <= KPMaxRecords; ++n) KPDataloggerRecords[std::size_t(n)] = {1, 0xFF, 32767, 32767, 32767};
    KPDataloggerRecords[KPMaxRecords - 1] = {1, 0, -998, -998, -998};
    KPTotalRecordCount = KPMaxRecords;
    KPEvents.assign(std::size_t(events) + 1, {});
    for (int e = 1; e <= events; ++e) {
        KPEventRecord& event = KPEvents[std::size_t(e)];
        event.StartTime = event.EndTime = LatestTime();
        event.Peak = event.Average = 32767;
        event.Duration = 9999 * 3600 + 59 * 60 + 59;
        event.Comment = QString(80, QLatin1Char('W'));
        event.SessionMark = QStringLiteral("A");
    }
}

}  // namespace fenlor::test
