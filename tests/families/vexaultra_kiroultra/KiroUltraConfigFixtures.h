/*
 * Builds Kiro Ultra header records for the configuration tests, and a comparison between two of
 * them. CoConfiguration sets a field-by-field CO baseline. O2Configuration copies that baseline
 * and changes only the alarm fields and the sensor type, so any edit to the baseline carries into
 * both. SameFields compares the records one named field at a time.
 */
#pragma once
// Kiro Ultra configurations the configuration tests start from.
#include "families/vexaultra_kiroultra/KiroUltra_Codec.h"
#include "families/vexaultra_kiroultra/KiroUltra_Segment.h"

namespace fenlor::test {

// A Kiro Ultra with a CO sensor of the first gas list, as read.
inline KUHeaderData CoConfiguration() {
    KUHeaderData h;
    h.InstTime = {10, 20, 30, 40};
    h.ZeroCalTime = KU_ClockOf(2u * 1704067200u);
    h.SpanCalTime = KU_ClockOf(2u * 1704070800u);
    h.HeaderWord1 = 0x1234;
    h.HeaderWord2 = 0x5678;
    // The unit name is padded with spaces to a fixed 32 bytes.
    h.UnitID = QByteArray("BAY 4 TRUCK").leftJustified(32, ' ');
    h.OffName = KU_EncodeOffName("ABC");
    h.TwaAlarm = 350;
    h.DataLogInterval = 60;
    h.BeepInterval = 0;
    h.OptionFlags = 0x08;  // off-display name shown
    h.SensorTypeIndex = 0;
    h.StelAlarm = 1000;
    h.CeilingAlarm = 350;
    h.SerialNumber = 1234;
    h.SensorSetupWord1 = 0;
    h.SensorSetupBytes = {0xD9, 0x50, 0xA6, 48};
    h.SensorSetupWord2 = 3021;
    h.AutoCalLevel = 500;
    return h;
}

// The O2 model: 19.5 % low, 23.5 % high.
inline KUHeaderData O2Configuration() {
    KUHeaderData h = CoConfiguration();
    // The TWA field holds the KUO2TwaMark marker rather than a level. The low and high limits go
    // into the ceiling and STEL fields, in tenths of a percent: 195 and 235.
    h.TwaAlarm = KUO2TwaMark;
    h.SensorTypeIndex = 10;
    h.CeilingAlarm = 195;
    h.StelAlarm = 235;
    return h;
}

inline bool SameFields(const KUHeaderData& a, const KUHeaderData& b) {
    // Only the fields named here are compared, so a field added to KUHeaderData is ignored until
    // it is listed. SensorCode, OptionFlags2 and OperatingMode are compared even though
    // CoConfiguration leaves them at their defaults.
    return a.InstTime == b.InstTime && a.ZeroCalTime == b.ZeroCalTime && a.SpanCalTime == b.SpanCalTime &&
           a.HeaderWord1 == b.HeaderWord1 && a.HeaderWord2 == b.HeaderWord2 && a.UnitID == b.UnitID &&
           a.SensorCode == b.SensorCode && a.OffName == b.OffName && a.TwaAlarm == b.TwaAlarm &&
           a.DataLogInterval == b.DataLogInterval && a.BeepInterval == b.BeepInterval &&
           a.OptionFlags == b.OptionFlags && a.OptionFlags2 == b.OptionFlags2 &&
           a.SensorTypeIndex == b.SensorTypeIndex && a.OperatingMode == b.OperatingMode &&
           a.StelAlarm == b.StelAlarm && a.CeilingAlarm == b.CeilingAlarm && a.SerialNumber == b.SerialNumber &&
           a.SensorSetupWord1 == b.SensorSetupWord1 && a.SensorSetupBytes == b.SensorSetupBytes &&
           a.SensorSetupWord2 == b.SensorSetupWord2 && a.AutoCalLevel == b.AutoCalLevel;
}

}  // namespace fenlor::test
