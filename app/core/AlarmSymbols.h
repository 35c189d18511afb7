#pragma once

namespace fenlor {

// Which alarm symbols the data tables and graphs show. Not stored: every load
// of the settings switches them all on again.
inline bool ShowCeilingAlarm = true;
inline bool ShowSTELAlarm = true;
inline bool ShowTWAAlarm = true;
inline bool ShowNeedsCalAlarm = true;
inline bool ShowTempAlarm = true;
inline bool ShowReadingOverrangeAlarm = true;
inline bool ShowMissingSensorAlarm = true;
inline bool RoundCOValues = true;
inline bool ShowO2TooLowForLELAlarm = true;
inline bool ShowLELDetectionAlarm = true;
inline bool ShowLELOverrangeAlarm = true;
inline bool ShowLELFaultAlarm = true;
inline bool ShowLowBatteryAlarm = true;
inline bool ShowDeadBatteryAlarm = true;
inline bool ShowDeadBatteryShutdownAlarm = true;
inline bool ShowSpanCalPointsAlarm = true;

// The 16 switches, for code that sets or tests them together.
inline bool* const AlarmSymbolSwitches[] = {
    &ShowCeilingAlarm,        &ShowSTELAlarm,          &ShowTWAAlarm,
    &ShowNeedsCalAlarm,       &ShowTempAlarm,          &ShowReadingOverrangeAlarm,
    &ShowMissingSensorAlarm,  &RoundCOValues,          &ShowO2TooLowForLELAlarm,
    &ShowLELDetectionAlarm,   &ShowLELOverrangeAlarm,  &ShowLELFaultAlarm,
    &ShowLowBatteryAlarm,     &ShowDeadBatteryAlarm,   &ShowDeadBatteryShutdownAlarm,
    &ShowSpanCalPointsAlarm,
};

inline void ShowAllAlarmSymbols() {
    for (bool* on : AlarmSymbolSwitches) *on = true;
}

}  // namespace fenlor
