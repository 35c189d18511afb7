#pragma once
#include <QByteArray>
#include <QString>
#include <vector>

#include "families/vexaultra_kiroultra/KiroUltra_Codec.h"

namespace fenlor {

// The Kiro Ultra's datalogger: a ring of 3,024 words holding sessions of one
// reading a word. A session's readings follow its start mark (DDDDh) or the
// record of the session before it, and end at 8000h, which the six words of
// its record follow. EEEEh is erased memory. Pure code.

constexpr int KURingWords = 3024;
constexpr int KURecordWords = 7;  // 8000h and the six record words
constexpr int KUMaxPoints = 3017;
constexpr quint16 KURecordMark = 0x8000;
constexpr quint16 KUStartMark = 0xDDDD;
constexpr quint16 KUErasedMark = 0xEEEE;
constexpr qint32 KUNotComputed = -999;
constexpr qint32 KUReadingFloor = -990;
constexpr double KUEarliestStop = 18000;
constexpr double KUStopFallback = 777600;  // 10 January 1970

struct KUSession {
    double StartTime = 0;
    double StopTime = 0;
    qint64 Duration = 0;
    qint32 Interval = 0;
    qint32 QuarterHourSum = 0;
    double Average = KUNotComputed;
    quint8 RecordNibble = 0;
    quint8 DecimalFlag = 0;
    qint32 Peak = 0;
    qint32 PeakStel = KUNotComputed;
    qint32 Twa = KUNotComputed;
    qint32 PointCount = 0;
    QString Comment;
    std::vector<qint32> Samples;
    std::vector<qint32> StelValues;
    std::vector<qint32> TwaValues;
    std::vector<qint32> AverageValues;
    bool CeilingAlarmFlag = false;
    bool StelAlarmFlag = false;
    bool TwaAlarmFlag = false;

    bool HasAlarm() const { return CeilingAlarmFlag || StelAlarmFlag || TwaAlarmFlag; }
};

// The sessions in memory, newest first.
inline std::vector<KUSession> KUSessions;

// The ring from the kept datalogger bytes (complemented on the wire); words
// the download did not reach read FFFFh.
std::vector<quint16> KU_BuildRing(const QByteArray& kept);

// The stop time in seconds of a record's three clock words (half-seconds
// in 12, 12 and 8 bits); below 18000 it becomes 10 January 1970.
double KU_StopTimeOfRecord(quint16 w0, quint16 w1, quint16 w2);

// Splits the ring into sessions (unprocessed: readings, interval, stop time
// and the record's values). Empty when the ring holds no session.
std::vector<KUSession> KU_ExtractSessionData(const QByteArray& kept);

// Drops sessions without readings or with more than 3,017, computes the
// peaks, STELs, TWAs and averages against the header's alarm levels, and
// sorts newest first. Running it again changes nothing. False when no
// session is left.
bool KU_ProcessSessionData(std::vector<KUSession>& sessions, const KUHeaderData& header);

// Newest (largest StopTime) first; equal stop times keep their order.
void KU_SortSessions(std::vector<KUSession>& sessions);

// The session list's line of session `index` (from 0).
QString KU_SessionListLine(const KUSession& session, int index, int timeBase);

}  // namespace fenlor
