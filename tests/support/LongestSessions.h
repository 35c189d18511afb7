#pragma once
// Sessions of every family whose windows and printed reports show the longest
// text each of their fields can hold, built from the values of
// LongestValues.h.
#include <vector>

#include "families/dorrun_sableon_kiro/DorrunSableonImages.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_Codec.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_Kiro.h"
#include "families/vexa5/Vexa5.h"
#include "families/vexa5/Vexa5_Sessions.h"
#include "families/vexalite_halvex/VexaLite_HVX3.h"
#include "families/vexaultra_kiroultra/KiroUltraTestSessions.h"
#include "families/vexaultra_kiroultra/VexaUltra.h"
#include "families/vexaultra_kiroultra/VexaUltra_Sessions.h"
#include "link/Instrument_IO_Codec.h"
#include "support/AlarmSessions.h"
#include "support/HVX3VLRecordLetters.h"
#include "support/LongestValues.h"
#include "views/SessionViews.h"

namespace fenlor::test {

// The latest stamp a session holds, Longest::LastMoment, packed.
inline PackedTimestamp LatestStamp() {
    const QDateTime& t = Longest::LastMoment;
    return Stamp(t.date().year(), t.date().month(), t.date().day(), t.time().hour(), t.time().minute(),
                 t.time().second());
}

// An event of the longest duration the instruments count, from the day
// before the latest moment to it, with the widest comment, in the session
// shown.
template <class Event>
Event LongestEventOf() {
    Event event;
    event.StartTime = QDateTime(QDate(2053, 12, 30), QTime(23, 58, 58));
    event.EndTime = Longest::LastMoment;
    event.Duration = Longest::EventSeconds;
    event.Comment = Longest::Widest(80);
    event.SessionMark = QStringLiteral("A");
    return event;
}

// ---- Vexa Lite and Halvex 3 --------------------------------------------------------------

// Every channel of the model logged (methane read in % by volume with `ch4`),
// named and numbered at its longest in five-letter names read in tenths, its
// statistics at the largest a word holds, every alarm of the session raised,
// the longest calibration gas and its ratio, the latest stamps.
inline HVX3VLSessionHeader LongestHVX3VLHeader(int model, bool ch4) {
    HVX3VLSessionHeader h = AlarmTestSession(model == Halvex3Model ? 0x3F : 0x0F);
    h.UnitID = Longest::SerialNumber;
    h.PointCount = HVX3VLMaxRecords;
    h.RecordCount = qint16(HVX3VLMaxRecords);
    h.DataloggerInterval = Longest::Interval;
    h.LocationText = h.UserIDText = Longest::Widest(15);
    h.SensorOptions[1] = ch4 ? 0x28 : 0;
    h.StartStamp = h.StopStamp = LatestStamp();
    h.FirmwareText = QStringLiteral("9.99");
    h.TOX1GasName = h.TOX2GasName = h.TOX3GasName = Longest::Widest(5);
    for (FixedText<6>* serial : {&h.O2SerialNumber, &h.LELSerialNumber, &h.HCSerialNumber, &h.TOX1SerialNumber,
                                 &h.TOX2SerialNumber, &h.TOX3SerialNumber})
        *serial = Longest::Widest(6);
    for (qint32* v : {&h.O2Low, &h.O2Peak, &h.O2Average})
        *v = Longest::Oxygen;
    for (qint32* v : {&h.LELPeak, &h.LELAverage, &h.HCMin, &h.HCPeak, &h.HCPeakSTEL, &h.HCTWA, &h.HCAverage,
                      &h.TOX1Min, &h.TOX1Peak, &h.TOX1STEL, &h.TOX1TWA, &h.TOX1Average, &h.TOX2Min, &h.TOX2Peak,
                      &h.TOX2STEL, &h.TOX2TWA, &h.TOX2Average, &h.TOX3Min, &h.TOX3Peak, &h.TOX3STEL, &h.TOX3TWA,
                      &h.TOX3Average})
        *v = Longest::Word;
    h.LowTemperature = h.PeakTemperature = Longest::Coldest;
    for (PackedTimestamp* cal : {&h.O2ZeroCalStamp, &h.LELZeroCalStamp, &h.HCZeroCalStamp, &h.TOX1ZeroCalStamp,
                                 &h.TOX2ZeroCalStamp, &h.TOX3ZeroCalStamp, &h.LELSpanCalStamp, &h.HCSpanCalStamp,
                                 &h.TOX1SpanCalStamp, &h.TOX2SpanCalStamp, &h.TOX3SpanCalStamp})
        *cal = LatestStamp();
    h.AlarmFlags = h.AlarmFlags2 = {0xFF, 0xFF, 0xFF, 0xFF};
    h.SessionAlarmByte = 0xFF;
    h.HCCalGasIndex = 14;  // Methyl Ethyl Ketone
    h.HCCalGasRatio = 9999;
    h.Comment = Longest::Widest(80);
    return h;
}

// The header's store full of points logged a word's longest interval apart
// (so the last run time is the longest one) up to the latest stamp, ending
// in records that give every column its longest text: readings at the
// largest and the least (below -998 there is no reading), with the marks
// that lengthen a text or make it bold.
inline HVX3VLDatalogger LongestHVX3VLSession(int model, bool ch4) {
    const auto record = [model](qint32 value, const QString& letters) {
        HVX3VLDataloggerRecord r;
        r.SessionNumber = 1;
        r.TempBatteryWord = Longest::ColdestWithFullBattery;
        r.O2Min = r.O2Max = r.O2Average = std::min(value, Longest::Oxygen);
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
    std::vector<HVX3VLDataloggerRecord> records(std::size_t(HVX3VLMaxRecords) - 6, record(100, ""));
    for (auto& r : records) r.TempBatteryWord = 0x4046;
    records.push_back(record(Longest::Word, halvex ? "AF!NSgCcldemZ&" : "AFNSCcdeZY"));  // values with "*"
    records.push_back(record(Longest::Word, halvex ? "LPUia" : "LPUa"));  // "L ...%v", "R ...", "DB"
    records.push_back(record(Longest::LeastReading, halvex ? ")" : "B"));
    records.push_back(record(Longest::NoReading, "M"));  // no readings: "N/A"
    records.push_back(record(Longest::Word, "H"));       // HC after "N/A": "RESET"
    records.push_back(record(Longest::LeastReading, "b"));
    return {{LongestHVX3VLHeader(model, ch4)}, records};
}

// ---- Vexa 5 ------------------------------------------------------------------------------

struct V5Logged {
    std::vector<V5SessionHeader> sessions;  // slot 0 unused
    std::vector<V5DataloggerRecord> records;
};

// Every sensor fitted, a dual sensor in slot 2 whose second gas is TOX3,
// named and numbered at their longest, a word's longest interval, its
// statistics and levels at the largest, the coldest temperatures and the
// latest stamps.
inline V5SessionHeader LongestVexa5Header() {
    V5SessionHeader h;
    h.SessionNumber = 1;
    h.ListIndex = 1;
    h.SerialNumber = 65535;  // a word
    h.Interval = Longest::Interval;
    h.PointCount = 7199;
    h.Location = h.User = Longest::WidestBytes(28);
    h.SensorFlags = {0, 0, 0, 0x0F};
    h.StartStamp = h.EndStamp = LatestStamp();
    h.O2Serial = h.LELSerial = h.TOX1Serial = h.TOX2Serial = Longest::WidestBytes(6);
    h.O2Name = "O2  ";
    h.LELName = "LEL ";
    h.TOX1Name = Longest::WidestBytes(5);
    h.TOX2Name = "WWWWX";  // a dual sensor in slot 2: its second gas is TOX3
    h.TOX3Name = Longest::WidestBytes(5);
    for (qint32* v : {&h.O2Low, &h.O2Peak, &h.O2Average, &h.O2LowAlarm, &h.O2HighAlarm}) *v = Longest::Oxygen;
    for (qint32* v : {&h.LELPeak, &h.TOX1Peak, &h.TOX2Peak, &h.TOX3Peak, &h.TOX1PeakSTEL, &h.TOX2PeakSTEL,
                      &h.TOX3PeakSTEL, &h.TOX1TWA, &h.TOX2TWA, &h.TOX3TWA, &h.LELAverage, &h.TOX1Average,
                      &h.TOX2Average, &h.TOX3Average, &h.LELAlarm, &h.TOX1CeilingAlarm, &h.TOX1STELAlarm,
                      &h.TOX1TWAAlarm, &h.TOX2CeilingAlarm, &h.TOX2STELAlarm, &h.TOX2TWAAlarm, &h.TOX3CeilingAlarm,
                      &h.TOX3STELAlarm, &h.TOX3TWAAlarm})
        *v = Longest::Word;
    h.LowTemperature = h.PeakTemperature = Longest::Coldest;
    for (PackedTimestamp* cal : {&h.LELSpanCal, &h.TOX1SpanCal, &h.TOX2SpanCal, &h.TOX3SpanCal, &h.O2ZeroCal,
                                 &h.LELZeroCal, &h.TOX1ZeroCal, &h.TOX2ZeroCal, &h.TOX3ZeroCal})
        *cal = LatestStamp();
    h.FirmwareWord = 0x1150;
    h.Comment = Longest::Widest(80);
    return h;
}

// The Vexa 5 record of the header's session whose readings all hold `value`
// and whose alarm bytes all hold `flags`, at the coldest temperature.
inline V5DataloggerRecord LongestVexa5Record(qint32 value, quint8 flags) {
    V5DataloggerRecord r;
    r.SessionIndex = 1;
    r.RecordWord = 1;
    for (qint32* v : {&r.LELPeak, &r.LELAverage, &r.TOX1Peak, &r.TOX1Average, &r.TOX1STEL, &r.TOX1TWA, &r.TOX2Peak,
                      &r.TOX2Average, &r.TOX2STEL, &r.TOX2TWA, &r.TOX3Peak, &r.TOX3Average, &r.TOX3STEL, &r.TOX3TWA})
        *v = value;
    r.O2Peak = r.O2Low = r.O2Average = std::min(value, Longest::Oxygen);
    r.TempBatteryWord = Longest::ColdestWithFullBattery;
    r.AlarmFlags1 = r.AlarmFlags2 = r.AlarmFlags3 = r.AlarmFlags4 = {flags, flags, flags, flags};
    r.AlarmFlags1[3] |= 0x01;  // alarm data present
    r.FlagByteA = r.FlagByteB = flags;
    return r;
}

// A Vexa 5 record at the largest readings whose letters only add marks to
// them: every sensor needs calibration and is in its ceiling, STEL and TWA
// alarms ("3276.7\u00A9*"), the pump flows low, the battery is low and dead
// ("DB LB 12.7"); no letter puts a word in a reading's place.
inline V5DataloggerRecord LongestVexa5MarkedRecord() {
    V5DataloggerRecord r = LongestVexa5Record(Longest::Word, 0);
    r.AlarmFlags1 = {0x0E, 0, 0x01, 0x03};  // low flow, low and dead battery; LEL ceiling; data present, O2 ceiling
    r.AlarmFlags2 = {0, 0x61, 0x61, 0x61};  // each TOX's ceiling, STEL and TWA
    r.FlagByteA = 0x1F;                      // every sensor needs calibration
    return r;
}

// A Vexa 5 record at the largest readings, every sensor over its range
// ("R 3276.7").
inline V5DataloggerRecord LongestVexa5OverrangeRecord() {
    V5DataloggerRecord r = LongestVexa5Record(Longest::Word, 0);
    r.AlarmFlags1 = {0, 0, 0x04, 0x09};
    r.AlarmFlags2 = {0, 0x04, 0x04, 0x04};
    return r;
}

// The header's session logged to its last point, its last records in every
// alarm at the largest readings, with the marks that add to them, over the
// range, the least reading, no reading, and its alarm record.
inline V5Logged LongestVexa5Session() {
    const V5SessionHeader h = LongestVexa5Header();
    V5Logged logged{{V5SessionHeader{}, h}, {V5DataloggerRecord{}}};
    logged.records.resize(std::size_t(h.PointCount) - 5, LongestVexa5Record(100, 0));
    logged.records.push_back(LongestVexa5Record(Longest::Word, 0xFF));  // every mark
    logged.records.push_back(LongestVexa5MarkedRecord());
    logged.records.push_back(LongestVexa5OverrangeRecord());
    logged.records.push_back(LongestVexa5Record(Longest::LeastReading, 0x01));
    logged.records.push_back(LongestVexa5Record(Longest::NoReading, 0x00));
    logged.records.push_back(LongestVexa5Record(Longest::Word, 0xFF));
    logged.records.back().RecordWord |= V5AlarmRecordKind;
    return logged;
}

// ---- Vexa Ultra --------------------------------------------------------------------------

// Four sensors fitted, the TOX sensors read in tenths, methane read in % by
// volume with `methane`, names and serials at their widest, a word's longest
// interval, its statistics at the largest and its levels just under them (so
// that the largest readings alarm), the coldest temperatures and the latest
// stamps.
inline VUSessionHeader LongestVexaUltraHeader(bool methane) {
    VUSessionHeader h;
    h.SessionNumber = 1;
    h.SerialNumber = 65535;  // a word
    h.DatalogInterval = Longest::Interval;
    h.Location = h.User = Longest::WidestBytes(15);
    h.SensorFlags = {0, 0, quint8(methane ? 0x20 : 0), 0xC0 | 0x0F};
    h.StartStamp = h.EndStamp = LatestStamp();
    for (PackedTimestamp* cal : {&h.LELSpanCal, &h.TOX1SpanCal, &h.TOX2SpanCal, &h.O2ZeroCal, &h.LELZeroCal,
                                 &h.TOX1ZeroCal, &h.TOX2ZeroCal})
        *cal = LatestStamp();
    h.O2Serial = h.LELSerial = h.TOX1Serial = h.TOX2Serial = Longest::WidestBytes(6);
    h.O2Name = "O2  ";
    h.LELName = "LEL ";
    h.TOX1Name = h.TOX2Name = Longest::WidestBytes(5);
    h.O2Low = h.O2Peak = Longest::Oxygen;
    h.O2LowAlarm = h.O2HighAlarm = Longest::Oxygen - 1;
    for (qint32* v : {&h.LELPeak, &h.TOX1Peak, &h.TOX2Peak, &h.TOX1STEL, &h.TOX2STEL, &h.TOX1TWA, &h.TOX2TWA})
        *v = Longest::Word;
    for (qint32* v : {&h.LELAlarm, &h.TOX1Alarm, &h.TOX1STELAlarm, &h.TOX1TWAAlarm, &h.TOX2Alarm, &h.TOX2STELAlarm,
                      &h.TOX2TWAAlarm})
        *v = Longest::Word - 1;
    h.LowTemperature = h.PeakTemperature = Longest::Coldest;
    h.Comment = Longest::WidestBytes(80);
    return h;
}

// A Vexa Ultra record of session 1 whose readings all hold `value`.
inline VUDataloggerRecord LongestVexaUltraRecord(qint32 value) {
    VUDataloggerRecord r;
    r.RecordWord = 1;
    for (int word = 1; word <= 13; ++word) r.Readings[std::size_t(word)] = value;
    r.Readings[1] = r.Readings[2] = std::min(value, Longest::Oxygen);
    r.TemperatureBattery = Longest::ColdestWithFullBattery;
    return r;
}

// The header's session filling the record ring at the largest readings, its
// last records at the least and without readings, in the Vexa Ultra stores.
inline void StoreLongestVexaUltraSession(bool methane = false) {
    VUSessions = {LongestVexaUltraHeader(methane)};
    VUSessionList = {0};
    VUDataloggerRecords.assign(VURecordSlots, LongestVexaUltraRecord(Longest::Word));
    VUDataloggerRecords[0].RecordWord = VUStartRecordKind | 1;
    VUDataloggerRecords[VURecordSlots - 2] = LongestVexaUltraRecord(Longest::LeastReading);
    VUDataloggerRecords[VURecordSlots - 1] = LongestVexaUltraRecord(Longest::NoReading);
}

// ---- Dorrun and Sableon ------------------------------------------------------------------

// Four sensors as the instrument sends them, the TOX gases those read in
// tenths (the Dorrun's Cl2 and SO2, the Sableon's SO2 and Cl2), a nine-digit
// serial, the latest stamps, a word's longest interval, readings and danger
// levels at the largest with every alarm raised, the coldest
// temperatures and the widest comment.
inline DRSBSessionHeader LongestDorrunHeader() {
    const QByteArray latest = drsb::Stamp(2053, 12, 31, 12, 59, 59);
    const QByteArray header = drsb::SessionHeader(DRSBMaxRecords, Longest::Interval,
                                                  SensorFlags(AllFour, 0x80, 0xA0, 0x0A), latest, latest, "3.90");
    DRSBSessionHeader h;
    DR_SB_DecodeSessionHeader(h, "41434B" + QString::fromLatin1(header.toHex().toUpper()), false, 0);
    h.SerialNumber = Longest::SerialNumber;
    for (qint32* v : {&h.O2Low, &h.O2Peak, &h.O2HighAlarm}) *v = Longest::Oxygen;
    h.O2LowAlarm = Longest::Oxygen - 1;  // below the high level, as a reading cannot be under both
    for (qint32* v : {&h.LELMin, &h.LELPeak, &h.LELAverage, &h.TOX1Min, &h.TOX2Min, &h.TOX1Peak, &h.TOX2Peak,
                      &h.TOX1TWA, &h.TOX2TWA, &h.TOX1Average, &h.TOX2Average, &h.LELDangerAlarm,
                      &h.TOX1DangerAlarm, &h.TOX1TWAAlarm, &h.TOX2DangerAlarm, &h.TOX2TWAAlarm, &h.TOX1STELAlarm,
                      &h.TOX2STELAlarm, &h.TOX1PeakSTEL, &h.TOX2PeakSTEL})
        *v = Longest::Word;
    // Just under the danger levels, so that a reading between them prints
    // the wider warning mark "W".
    for (qint32* v : {&h.LELWarningAlarm, &h.TOX1WarningAlarm, &h.TOX2WarningAlarm}) *v = Longest::Word - 1;
    h.LowTemperature = h.PeakTemperature = Longest::Coldest;
    for (PackedTimestamp* s : {&h.O2LastZeroCal, &h.O2LastSpanCal, &h.LELLastZeroCal, &h.LELLastSpanCal,
                               &h.TOX1LastZeroCal, &h.TOX1LastSpanCal, &h.TOX2LastZeroCal, &h.TOX2LastSpanCal})
        *s = LatestStamp();
    h.AlarmFlags = {0xFF, 0xFF, 0xFF, 0xFF};
    h.AlarmFlags2 = 0xFFFF;
    h.Comment = Longest::Widest(80);
    h.PointsReceived = h.RecordCount;
    return h;
}

// A Dorrun event of the longest duration at the largest readings.
inline DREventRecord LongestDorrunEvent() {
    DREventRecord event = LongestEventOf<DREventRecord>();
    for (qint32* v : {&event.O2Peak, &event.O2Average}) *v = Longest::Oxygen;
    for (qint32* v : {&event.LELPeak, &event.LELAverage, &event.TOX1Peak, &event.TOX1Average, &event.TOX2Peak,
                      &event.TOX2Average})
        *v = Longest::Word;
    return event;
}

// The header's session in the Dorrun and Sableon stores, its last records
// in every alarm at the warning levels and at the largest readings, at the
// least and without readings;
// and `events` events of the longest duration.
inline void StoreLongestDorrunSession(int events) {
    DRSBSessions.assign(DRSBMaxSessions + 1, {});
    DRSBSessions[1] = LongestDorrunHeader();
    const auto record = [](qint32 value, qint32 status) {
        DRSBDataloggerRecord r;
        r.LELPeak = r.LELMin = r.TOX1Peak = r.TOX1Min = r.TOX1Average = r.TOX2Peak = r.TOX2Min = r.TOX2Average = value;
        r.O2Max = r.O2Min = std::min(value, Longest::Oxygen);
        r.TemperatureBattery = Longest::ColdestWithFullBattery;
        r.Status = status;
        r.SessionIndex = 1;
        return r;
    };
    DRSBDataloggerRecords.assign(DRSBMaxRecords + 1, record(100, 0));
    DRSBDataloggerRecords[DRSBMaxRecords - 3] = record(Longest::Word - 1, 0xFFFF);  // at the warning levels
    DRSBDataloggerRecords[DRSBMaxRecords - 2] = record(Longest::Word, 0xFFFF);
    DRSBDataloggerRecords[DRSBMaxRecords - 1] = record(Longest::LeastReading, 0);
    DRSBDataloggerRecords[DRSBMaxRecords] = record(Longest::NoReading, 0);
    DRSBTotalRecordCount = DRSBMaxRecords;
    DREvents.assign(std::size_t(events) + 1, LongestDorrunEvent());
    DREvents[0] = {};  // events count from 1
    EventCount = events;
}

// ---- KiroPro, KiroLtd and KiroVision -----------------------------------------------------

// A CO sensor with a nine-digit serial, a word's longest interval up to the
// latest time, its readings and levels at the largest with every alarm
// raised, the coldest temperatures and the widest comment.
inline KPSessionHeader LongestKiroHeader() {
    KPSessionHeader h;
    h.SessionWord1 = 1;
    h.SerialNumber = Longest::SerialNumber;
    h.Interval = Longest::Interval;
    h.PointCount = KPMaxRecords;
    h.StartTime = h.StopTime = Longest::LastMoment;
    h.SensorType = 1;  // CO
    h.FirmwareText = QStringLiteral("7.92");
    h.PeakReading = h.MinReading = h.AverageReading = h.TwaReading = h.StelReading = h.PeakStel = Longest::Word;
    h.DangerAlarmLevel = h.WarningAlarmLevel = h.TwaAlarmLevel = h.StelAlarmLevel = Longest::Word;
    h.LowTemperature = h.PeakTemperature = Longest::Coldest;
    h.LastZeroCalDate = h.LastSpanCalDate = Longest::LastMoment;
    h.AlarmFlags = {0xFF, 0xFF};
    h.Comment = Longest::Widest(80);
    return h;
}

// A Kiro event of the longest duration at the largest reading.
inline KPEventRecord LongestKiroEvent() {
    KPEventRecord event = LongestEventOf<KPEventRecord>();
    event.Peak = event.Average = Longest::Word;
    return event;
}

// The header's session in the Kiro stores, its last records at the largest
// readings in every alarm and at the least, and `events` events of the
// longest duration.
inline void StoreLongestKiroSession(int events) {
    KPSessions.assign(KPMaxSessions + 1, {});
    KPSessions[1] = LongestKiroHeader();
    KPDataloggerRecords.assign(KPMaxRecords + 1, {1, 0, 100, 100, 100});
    for (int n = KPMaxRecords - 3; n <= KPMaxRecords; ++n)
        KPDataloggerRecords[std::size_t(n)] = {1, 0xFF, Longest::Word, Longest::Word, Longest::Word};
    KPDataloggerRecords[KPMaxRecords - 2].Status = 0xFD;  // the warning without the danger alarm: "W"
    KPDataloggerRecords[KPMaxRecords - 1] = {1, 0, Longest::LeastReading, Longest::LeastReading, Longest::LeastReading};
    KPTotalRecordCount = KPMaxRecords;
    KPEvents.assign(std::size_t(events) + 1, LongestKiroEvent());
    KPEvents[0] = {};  // events count from 1
    EventCount = events;
}

// ---- Kiro Ultra --------------------------------------------------------------------------

// The CO model (or the O2 model) with its unit ID at 31 characters, a word's
// serial and interval, levels of four digits with the decimal point, and the
// latest half-second its clock counts to.
inline KUHeaderData LongestKiroUltraHeader(bool oxygen) {
    KUHeaderData h;
    h.UnitID = Longest::WidestBytes(31) + ' ';
    h.SerialNumber = 65535;  // a word
    h.DataLogInterval = Longest::Interval;
    h.OptionFlags = 1;  // the decimal point
    h.CeilingAlarm = h.StelAlarm = h.TwaAlarm = 9999;
    if (oxygen) h.TwaAlarm = KUO2TwaMark;
    h.ZeroCalTime = h.SpanCalTime = h.InstTime = KU_ClockOf(0xFFFFFFFF);
    return h;
}

// A session of the header of as many points as it holds, logged `interval`
// seconds apart (a word's longest gives the longest run times, a minute or
// less STEL values, a quarter-hour the largest TWA, which sums the session
// over eight hours), its readings at the largest (the O2 model's at the
// largest O2) above every level, the last at 0, with the widest comment.
inline KUSession LongestKiroUltraSession(const KUHeaderData& header, qint32 interval = Longest::Interval) {
    std::vector<qint32> readings(KUMaxPoints, header.IsO2Model() ? Longest::Oxygen : Longest::Word);
    readings.back() = 0;
    KUSession session = KUTestSession(readings, interval, header);
    session.Comment = Longest::Widest(80);
    return session;
}

// ---- Afterwards --------------------------------------------------------------------------

// Empties the stores the longest sessions above fill, as the program starts
// with them, so that no later test finds a longest session it did not store.
inline void ForgetLongestSessions() {
    HVX3VLSessions.fill({});
    HVX3VLCurrentSession = {};
    TotalRecordCount = 0;
    V5CurrentSession = {};
    VUCurrentSession = {};
    VUSessions.clear();
    VUSessionList.clear();
    VUDataloggerRecords.clear();
    DRSBCurrentSession = {};
    DRSBSessions.assign(DRSBMaxSessions + 1, {});
    DRSBDataloggerRecords.assign(DRSBMaxRecords + 1, {});
    DRSBTotalRecordCount = 0;
    DREvents.assign(1, {});
    KPSessions.assign(KPMaxSessions + 1, {});
    KPDataloggerRecords.assign(KPMaxRecords + 1, {});
    KPTotalRecordCount = 0;
    KPEvents.assign(2, {});
    EventCount = 0;
}

}  // namespace fenlor::test
