#pragma once
#include <QByteArray>
#include <QString>

namespace fenlor {

struct VUSessionHeader;

// The Vexa Ultra's part in the session summary window.

// One value box of a sensor row: its text and whether it is in alarm (then
// red, with "*" at the end).
struct VUSummaryCell {
    QString Text;
    bool Alarm = false;
};

// Which way a reading alarms against its level. Tests are strict and need
// a level other than 0, on the raw values.
enum class VUAlarmSide { None, Above, Below };

// A reading below -998 is "N/A"; any other is reading / divisor through
// `format` (which carries its unit, " 0.0 %"), with "*" when in alarm.
VUSummaryCell VU_ReadingCell(qint32 reading, double divisor, const QString& format, qint32 level = 0,
                             VUAlarmSide side = VUAlarmSide::None);

// A stored text (user, location, sensor name or serial) as the summary
// shows it: as the bytes came, cut to its width, ending at a NUL.
QString VU_StoredText(const QByteArray& stored, int width);

// The combustible peak: methane in % by volume; else whole %LEL, and
// "100+ %*" above 100 %LEL whatever the level.
VUSummaryCell VU_LELPeakCell(qint32 reading, qint32 level, bool methane);

// A TOX row's format: whole ppm for a gas named with "CO" or "H2S" or
// without the sensor's decimal flag, else tenths.
QString VU_ToxFormat(const QString& gasName, bool decimalFlag);

// A TOX row's TWA box. In alarm the text is rebuilt: TOX1 always shows
// tenths (" 5.2 ppm*"), TOX2 its row's format (" 5 ppm*").
VUSummaryCell VU_TwaCell(qint32 reading, const QString& rowFormat, qint32 level, bool tox1);

// Fills the session list from VUSessionList, one line a session ("*" in
// front when the session reached an alarm level), and selects the first.
void VU_LoadSessionList();

// Fills the window with `header`, the session CurrentSessionIndex
// (0-based) of the list: its identity, times, sensor rows, alarm marks,
// calibration dates and comment. Writes nothing of the downloaded data.
void VU_InitSessionSummaryForm(const VUSessionHeader& header);

// Lists the downloaded sessions, shows the first and the window (modally).
void VU_ShowDownloadedSessions();

}  // namespace fenlor
