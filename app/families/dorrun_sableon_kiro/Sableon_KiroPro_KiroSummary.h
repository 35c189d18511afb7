#pragma once
#include <QString>
#include <array>
#include <optional>

#include "families/dorrun_sableon_kiro/Sableon_KiroPro_Kiro.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_Summary.h"

namespace fenlor {

class frmVexaAlarms;
class frmEventTable;

// The session list, summary, alarm summary, alarm settings and event list of
// the Kiro models: they fill the shared windows from KPSessions and KPEvents.
// The one sensor is shown in the TOX1 row whatever gas it measures.

// Alarm letters of the session shown.
inline QString KPSessionAlarmSymbols;

// Lists the sessions and shows the summary window modally.
void KP_KVL_KVR_ShowDownloadedSessions(int model);
// Fills the session combo and shows session 1.
void KP_KVL_KVR_LoadSessionList(int model);
// " 01  start  stop", with "*" appended when the session has alarms.
QString KP_KVL_KVR_SessionListLine(int model, int sessionNumber, const KPSessionHeader& header);
// Fills the summary window with a session and stores its display in it.
void KP_KVL_KVR_InitSessionSummaryForm(int model, KPSessionHeader& header);

// The display of a session's readings, stored in its header: the sensor
// type's format and, for a KiroVision reading methane, two decimals.
void KP_KVL_KVR_SetSessionDisplay(int model, KPSessionHeader& header);
// The methane divisor of a model's option bytes: 20 or 1.
int KP_KVL_KVR_MethaneDivisor(int model, const ByteGroup<2>& optionBytes);
// The gas a session's sensor reads: "CH4" for a KiroVision's methane LEL.
QString KP_KVL_KVR_SessionGasName(int model, const KPSessionHeader& header);
// O2 and LEL sensors log no STEL and no TWA.
bool KP_KVL_KVR_HasStelAndTwa(qint32 sensorType);
// A reading as " 12.5 ppm": divided by `divisor` and the display's scale;
// "N/A" below -998 or without a scale. -998 and above are numbers.
QString KP_KVL_KVR_ReadingText(qint32 value, const SensorDisplayFormat& display, int divisor);

// The STEL a session shows and prints, and the name its box's tool tip
// gives it: the peak STEL ("Peak STEL"), but the session's STEL ("STEL")
// for a KiroPro or KiroLtd below firmware 6.92 or whose firmware text is no
// number, which keeps no peak STEL.
struct KPStelReading {
    qint32 Value = 0;
    QString Name;
};
KPStelReading KP_KVL_KVR_StelReading(int model, const KPSessionHeader& header);

// The sensor row of a session as the summary window shows it and its
// printed summary prints it, by the display stored in the header: peak, low
// and average (methane divided by 20); STEL and TWA only for a sensor that
// logs them (empty otherwise), never divided.
struct KPSensorTexts {
    QString Peak, Min, Average;
    std::optional<QString> Stel, Twa;
    QString StelName;
};
KPSensorTexts KP_KVL_KVR_SensorTexts(int model, const KPSessionHeader& header);

// The alarm summary of a session's letters: one section for the sensor
// (by its type; "CH4" for a methane LEL), then the battery section.
struct KPAlarmSummary {
    std::vector<AlarmSummaryLine> lines;
    QString Sensor, Battery;  // the printed summary's texts
};
KPAlarmSummary KP_KVL_KVR_ShowSessionAlarmSummary(const QString& letters, qint32 sensorType, bool methane,
                                                  bool english);
// The alarm summary of the session shown, written into its window.
void KP_KVL_KVR_PrepareAlarmSummary();
// Fills the alarm settings window with the session shown.
void KP_KVL_KVR_ReadAlarmSettings(frmVexaAlarms& form);

// The serial number the Kiro events were logged under: the session shown's
// (a KiroPro file keeps no unit block), else the unit's.
qint32 KP_KVL_KVR_EventSerialNumber(int model);
// The event list window of the loaded Kiro events, its caption naming the
// model, serial number and gas; shown modally by the download.
void KP_KVL_KVR_ShowEventList(const QString& title);
// The list's gas, methane flag and caption from the data shown, its grid
// set-up and rows.
void KP_KVL_KVR_FillEventList(frmEventTable& list);
void KP_KVL_KVR_EventGridSetup(frmEventTable& form);
void KP_KVL_KVR_LoadEvents(frmEventTable& form, int count);
// "N/A" for no date, "N/A - Battery Removed" for the counter's 2099 marker.
QString KP_FormatEventDateTimeAsString(const QDateTime& stamp);
// An event's duration as the event list shows it and the reports print it:
// "*" marks the longest the instrument counts (an event of 18 hours or more,
// whose exact length is unknown).
QString KP_EventDurationText(qint32 seconds);

// The event list window loaded afresh for the data in memory, and shown
// modally under a caption (empty: the one its loading set).
frmEventTable& DR_SB_KP_LoadEventListWindow();
void DR_SB_KP_ShowEventListWindow(const QString& caption);

// The Dorrun event list's texts, which its printed reports repeat: a time
// ("N/A" for no date), the displays of the four slots (the TOX gases by their
// gas codes) and a row's eight readings ("N/A" below -998, the overrange mark
// at -998).
struct DREventDisplays {
    SensorDisplayFormat O2, LEL, TOX1, TOX2;
};
QString DR_EventTimeText(const QDateTime& stamp);
DREventDisplays DR_EventDisplays(qint32 tox1GasCode, qint32 tox2GasCode);
QString DR_EventReadingText(qint32 value, const SensorDisplayFormat& display, const char* overrange);
std::array<QString, 8> DR_EventReadingTexts(const DREventRecord& event, const DREventDisplays& displays);

// The Dorrun's event grid and rows.
void DR_EventGridSetup(frmEventTable& form);
void DR_LoadEvents(frmEventTable& form, int count);

// The event list's export files: three header lines (the file name of
// `path`), the headings, an empty line and one line an event, fields
// separated by `sep`. The Dorrun writes its installed slots only, each field
// and heading followed by the separator; readings below -998 are "N/A" and
// -998 the overrange mark. The Kiro divides methane by 20.
QString DR_EventsExportText(const QString& serial, const QString& path, const QString& sep);
QString KP_KVL_KVR_EventsExportText(const frmEventTable& list, const QString& serial, const QString& path,
                                    const QString& sep);
// The save dialog, the file and the closing message; never a save of the data.
void DR_EventsExport(const QString& serial);
void KP_KVL_KVR_ExportEvents(const frmEventTable& list, const QString& serial);

}  // namespace fenlor
