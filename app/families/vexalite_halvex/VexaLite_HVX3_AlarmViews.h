#pragma once
#include <QString>

namespace fenlor {

class frmVexaAlarms;

// The per-channel texts the alarm summary returns for the printed summary.
struct HVX3VLAlarmTexts {
    QString O2, LEL, HC, TOX1, TOX2, TOX3, Pump, Battery;
};

// Writes the alarm summary of the session shown (HVX3VLCurrentSession,
// SessionAlarmSymbols) into frmSessionAlarmSummary, without showing it.
// "Vexa Lite" is model 1, any other name the Halvex 3.
void HVX3_VL_ShowSessionAlarmSummary(const QString& modelName, HVX3VLAlarmTexts& texts);
// Fills frmVexaAlarms with the alarm levels of the session shown.
void HVX3_VL_ReadAlarmSettings(const QString& modelName);
// The same for a given instance of the window (its own load runs this).
void HVX3_VL_ReadAlarmSettings(frmVexaAlarms& form, const QString& modelName);

}  // namespace fenlor
