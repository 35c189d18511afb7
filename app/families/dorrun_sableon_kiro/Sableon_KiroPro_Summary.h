#pragma once
#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "families/dorrun_sableon_kiro/Sableon_KiroPro.h"

namespace fenlor {

class frmVexaAlarms;

// The session list, summary, alarm summary and alarm settings of the Dorrun
// and the Sableon: they fill the shared session windows from DRSBSessions.

// Alarm letters of the session shown.
inline QString DRSBSessionAlarmSymbols;

// The session combo of the summary window, one line a session, the first
// selected; false when there is no session. Then the summary window, shown
// modally unless it already shows.
bool DR_SB_KP_FillSessionCombo(int model, const std::function<QString(int sessionNumber)>& line);
void DR_SB_KP_ShowSummaryWindow();

// Lists the sessions and shows the summary window modally.
void DR_SB_ShowDownloadedSessions(int model);
// Fills the session combo and shows session 1.
void DR_SB_LoadSessionList(int model);
// One line of the session list: " 01  start  stop", "*" in front when the
// session has alarms.
QString DR_SB_SessionListLine(int sessionNumber, const DRSBSessionHeader& header);
// Fills the summary window with a session; stores the TOX gas codes and each
// TOX slot's display in the header.
void DR_SB_InitSessionSummaryForm(int model, DRSBSessionHeader& header);

// The texts the views show for a reading of the family: "N/A" below -998,
// the overrange mark for -998 ("R", for LEL "ORX").
QString DR_SB_O2Text(qint32 value);
QString DR_SB_LELText(qint32 value);
QString DR_SB_ToxText(qint32 value, const SensorDisplayFormat& display);
// A session or calibration date: the general date, "N/A" for no date.
QString DR_SB_DateText(const PackedTimestamp& stamp, bool withTime);

// Stores the TOX gas codes and each TOX slot's display in a session; the
// second also sets the gas names (as the summary and the alarm settings do
// before they show it).
void DR_SB_StoreToxDisplays(int model, DRSBSessionHeader& header);
void DR_SB_SetToxDisplays(int model, DRSBSessionHeader& header);

// The Sableon logs STEL values from firmware 3.41 on, the Dorrun always;
// TWA values are logged while the TWA alarms are on.
bool DR_SB_LogsStel(int model, const QString& firmwareText);

// A TOX slot's readings (1 or 2) as the summary window shows them and its
// printed summary prints them, by the displays stored in the header: STEL
// and TWA only where the session logs them (empty otherwise).
struct DRSBToxTexts {
    QString Peak, Min, Average;
    std::optional<QString> Stel, Twa;
};
DRSBToxTexts DR_SB_ToxTexts(int model, const DRSBSessionHeader& header, int slot);

// ---- Alarm summary ----

struct AlarmSummaryLine {
    QString text;
    quint32 colour = 0;
};
struct DRSBAlarmSummary {
    std::vector<AlarmSummaryLine> lines;
    // Per-section texts for printed summaries: O2, LEL, TOX1, TOX2, pump,
    // battery; " " for a sensor that is not fitted.
    QString O2, LEL, TOX1, TOX2, Pump, Battery;
};
struct DRSBAlarmNames {
    QString O2 = QStringLiteral("O2");
    QString TOX1 = QStringLiteral("CO");
    QString TOX2 = QStringLiteral("H2S");
};

// The alarm summary of a session from its letters, the gas names and the
// fitted sensors; English puts the name before "Alarms".
DRSBAlarmSummary DR_SB_ShowSessionAlarmSummary(const QString& letters, const DRSBAlarmNames& names,
                                               const ByteGroup<4>& sensorFlags, bool english);
// Writes the summary's lines into the session alarm summary window.
void DR_SB_WriteAlarmSummaryWindow(const DRSBAlarmSummary& summary);
// The alarm summary of the session shown, written into its window.
void DR_SB_PrepareAlarmSummary();

// Fills the alarm settings window with the session shown.
void DR_SB_ReadAlarmSettings(frmVexaAlarms& form, int model);

}  // namespace fenlor
