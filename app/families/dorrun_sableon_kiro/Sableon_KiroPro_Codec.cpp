/*
 * Converts between the hex-text replies of Dorrun and Sableon instruments and the family's
 * records. Each block is described once, as a layout template that runs against either a
 * HexFieldReader (decode) or a HexFieldWriter (encode), so both directions share one field order.
 * Block replies are read after their echo, while datalogger records and events are read from digit
 * 0. Session headers get a wrap check against the datalogger's capacity, and events are marked
 * against the session list, so sessions must be decoded, with wrap checks, before events are
 * marked. The clock functions move values between InstrumentClock, the PC clock and the seven
 * set-time bytes.
 */
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_Codec.h"

#include <QLocale>
#include <cmath>
#include <cstdlib>

#include "core/Global.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_HexFields.h"
#include "link/frmDebug.h"
#include "platform/Format.h"
#include "platform/RuntimeError.h"

namespace fenlor {

namespace {

// Counted in hex digits: block replies begin with a six-digit echo that every block reader skips.
constexpr int EchoLength = 6;

// ---- Layouts: one description serves both directions ---------------------------

template <class Fields, class Unit>
void UnitLayout(Fields& f, Unit& u, int model) {
    // The lines follow the block's byte order, and both the reader and the writer walk them, so
    // adding or moving a line changes the decode and the encode together.
    f.Word(u.LeadingWord);
    f.Word(u.FirmwareVersion100);
    // OptionFlagsText holds the same four bytes that the following Group reads into OptionFlags,
    // so this call must leave the position where it was.
    f.Peek(u.OptionFlagsText, 4);
    f.Group(u.OptionFlags);
    f.Word(u.SecurityInterval);
    f.Word(u.SamplingInterval);
    f.Word(u.SessionCounter);
    f.Word(u.BaudRate);
    f.Word(u.NextDataloggerRecord);
    f.Word(u.LastSession);
    f.Word(u.DefaultO2Offset);
    f.Word(u.DefaultO2Gain);
    f.Word(u.DefaultLELOffset);
    f.Word(u.DefaultLELGain);
    f.Word(u.DefaultTOX1Offset);
    f.Word(u.DefaultTOX2Offset);
    f.Word(u.DefaultTOX1Gain);
    f.Word(u.DefaultTOX2Gain);
    f.Word(u.UpdateTime);
    f.Byte(u.Settings);
    f.Byte(u.BacklightTimeout);
    f.Word(u.AlarmFrequency1);
    f.Word(u.AlarmFrequency2);
    f.Long(u.SerialNumber);
    f.Group(u.OpaqueBytes);
    f.Group(u.LastFullCalDate);
    f.Byte(u.CalReminderInterval);
    f.Byte(u.O2Installed);
    f.Byte(u.LELInstalled);
    f.Byte(u.TOX1Installed);
    f.Byte(u.TOX2Installed);
    f.Byte(u.LatchingAlarm);
    // The tail depends on the model. The Sableon has 16 limit words and a byte, and the Dorrun has
    // its own run of fields. Any other model code goes straight to the remainder.
    if (model == SableonModel) {
        for (auto& limit : u.ZeroSpanLimits) f.Word(limit);
        f.Byte(u.IrDAStandbyTime);
    } else if (model == DorrunModel) {
        f.Word(u.SensorChanged);
        f.Group(u.ActivationTime);
        f.Byte(u.TOX1SensorType);
        f.Byte(u.TOX2SensorType);
        f.Long(u.OpaqueLong1);
        f.Long(u.OpaqueLong2);
        for (auto& word : u.OpaqueWords) f.Word(word);
        f.Word(u.IrDAOnTime);
        f.Word(u.TemperatureCounts);
        f.Word(u.EventCounter);
        f.Word(u.NextEventRecord);
        f.Byte(u.STELTime);
        f.Byte(u.BumpTestReminder);
    }
    // The remaining digits are kept as text and written back unchanged, so bytes that no field
    // names survive an edit.
    f.Remainder(u.RawRemainder);
}

template <class Fields, class Sensor>
void SensorLayout(Fields& f, Sensor& s) {
    // Every word here goes through NormalisedWord; the ReceivedWords that decode and encode attach
    // let an unchanged value go back as its original word.
    for (auto* field : {&s.DefaultWarningAlarm, &s.DefaultDangerAlarm, &s.DefaultTWAAlarm, &s.DownScaleAlarm,
                        &s.WarningAlarm, &s.DangerAlarm, &s.TWAAlarm, &s.ZeroCalCounts, &s.SpanCalCounts, &s.MinCounts,
                        &s.MaxCalCounts, &s.CalGasConcentration})
        f.NormalisedWord(*field);
    f.Group(s.LastZeroCal);
    f.Group(s.LastSpanCal);
    for (auto* field : {&s.DefaultCalGasConcentration, &s.MaxPossibleSpan, &s.Info, &s.TempX, &s.TempY, &s.TempZ,
                        &s.OldMaxSpan, &s.SensorCounts, &s.DefaultSTELAlarm, &s.STELAlarm, &s.OpaqueWords[0],
                        &s.OpaqueWords[1], &s.OpaqueWords[2], &s.CrossSensitivityFactor})
        f.NormalisedWord(*field);
    f.Remainder(s.RawRemainder);
}

// Headers are only decoded, so this layout takes a reader rather than a template parameter.
void HeaderLayout(HexFieldReader& f, DRSBSessionHeader& h) {
    f.Word(h.OpaqueWord1);
    f.Word(h.OpaqueWord2);
    f.Word(h.RecordCount);
    f.Long(h.SerialNumber);
    f.Word(h.Interval);
    f.Group(h.SensorFlags);
    f.Group(h.StartTime);
    f.Group(h.StopTime);
    for (qint32* field : {&h.O2Low, &h.O2Peak, &h.OpaqueReading, &h.LELMin, &h.LELPeak, &h.LELAverage, &h.TOX1Min,
                          &h.TOX2Min, &h.TOX1Peak, &h.TOX2Peak, &h.TOX1TWA, &h.TOX2TWA, &h.TOX1Average,
                          &h.TOX2Average, &h.LowTemperature, &h.PeakTemperature})
        f.NormalisedWord(*field);
    for (qint32* field : {&h.O2LowAlarm, &h.O2HighAlarm, &h.LELDangerAlarm, &h.TOX1DangerAlarm, &h.TOX1TWAAlarm,
                          &h.TOX2DangerAlarm, &h.TOX2TWAAlarm})
        f.Word(*field);
    for (PackedTimestamp* stamp : {&h.O2LastSpanCal, &h.LELLastSpanCal, &h.TOX1LastSpanCal, &h.TOX2LastSpanCal,
                                   &h.O2LastZeroCal, &h.LELLastZeroCal, &h.TOX1LastZeroCal, &h.TOX2LastZeroCal})
        f.Group(*stamp);
    // Four characters of firmware text sit between the calibration stamps and the alarm flags.
    f.Text(h.FirmwareText, 4);
    f.Group(h.AlarmFlags);
    f.Byte(h.AlarmFlags2);
    f.Byte(h.OpaqueByte);
    for (qint32* field : {&h.TOX1STELAlarm, &h.LELWarningAlarm, &h.TOX1WarningAlarm, &h.TOX2WarningAlarm,
                          &h.TOX2STELAlarm})
        f.Word(*field);
    f.NormalisedWord(h.TOX1PeakSTEL);
    f.NormalisedWord(h.TOX2PeakSTEL);
}

// Zero-padded decimal, for example 7 gives "07".
QString TwoDigits(int value) { return QStringLiteral("%1").arg(value, 2, 10, QChar('0')); }

// Year offset of the set-time command: the pivot reads 90..99 as the 1990s.
std::optional<int> YearOffset(int year) {
    // With the pivot at 90 the accepted years are 1990 to 2089. For example, 1995 gives 95, 2005
    // gives 5, and 1989 or 2090 give nullopt.
    if (year < 1900 + DRSBPivotYear || year >= 2000 + DRSBPivotYear) return std::nullopt;
    return year < 2000 ? year - 1900 : year - 2000;
}

}  // namespace

// ---- Blocks -----------------------------------------------------------------------

void DR_SB_DecodeUnitData(int model, DRSBUnitData& unit, const QString& reply) {
    HexFieldReader reader(reply, EchoLength);
    UnitLayout(reader, unit, model);
    // Each unit decode also sets the global serial number that other code reads.
    InstrumentSerialNumber = unit.SerialNumber;
}

QString DR_SB_EncodeUnitData(int model, const DRSBUnitData& unit) {
    HexFieldWriter writer;
    UnitLayout(writer, unit, model);
    return writer.Text();
}

void DR_SB_DecodeSensorData(DRSBSensorData& sensor, const QString& reply) {
    HexFieldReader reader(reply, EchoLength);
    // The raw words are attached before the layout runs, so the reader records each word as it
    // reads it.
    reader.KeepReceivedWords(sensor.ReceivedWords);
    SensorLayout(reader, sensor);
}

QString DR_SB_EncodeSensorData(const DRSBSensorData& sensor) {
    HexFieldWriter writer;
    // The writer gets the words kept at decode time, so fields still holding their read value go
    // back byte for byte.
    writer.KeepReceivedWords(sensor.ReceivedWords);
    SensorLayout(writer, sensor);
    return writer.Text();
}

// ---- Sessions, records, events ------------------------------------------------------

void DR_SB_DecodeSessionHeader(DRSBSessionHeader& header, const QString& reply, bool checkWrap,
                               qint32 earlierRecords) {
    HexFieldReader reader(reply, EchoLength);
    HeaderLayout(reader, header);
    // The comment and wrap state are reset so that a reused header keeps nothing from an earlier
    // session; the wrap check may set them again.
    header.Comment = QString(80, QChar(' '));
    header.Wrapped = false;
    header.WrapText.clear();
    header.FirstAvailableTime = {};
    if (checkWrap) DR_SB_CheckWrap(header, earlierRecords);
}

void DR_SB_CheckWrap(DRSBSessionHeader& header, qint32 earlierRecords) {
    // The sum is cut to 16 bits before the range test. For example, 2400 earlier records plus 95
    // gives 2495, which runs the check.
    const qint32 total = qint32(quint16(earlierRecords + header.RecordCount));
    // A zero interval returns here, before the division below.
    if (total < DRSBMaxRecords - 8 || total > DRSBMaxRecords || header.Interval == 0) return;
    const std::optional<QDateTime> start = DR_SB_StampToDate(header.StartTime, true);
    const std::optional<QDateTime> stop = DR_SB_StampToDate(header.StopTime, true);
    if (!start || !stop) return;
    // The absolute seconds from one minute after the start to the stop.
    const qint64 elapsed = std::llabs(start->addSecs(60).secsTo(*stop));
    // Example: start 10:00, stop 11:01, interval 60 gives 3600 / 60 - 1 = 59 expected records.
    // With RecordCount 40, 41 < 59 marks the session wrapped.
    const double expected = std::nearbyint(double(elapsed) / header.Interval - 1);  // halves to even
    if (header.RecordCount + 1 >= expected) return;
    header.Wrapped = true;
    // Counting back RecordCount intervals from the stop: in the example, 11:01 minus 40 minutes
    // gives 10:21.
    header.FirstAvailableTime = stop->addSecs(-qint64(header.RecordCount) * header.Interval);
    header.WrapText = "Interval Data before " + FormatGeneralDate(header.FirstAvailableTime) + " overwritten";
}

void DR_SB_DecodeDataloggerRecord(DRSBDataloggerRecord& record, const QString& text, int sessionIndex) {
    // Record text carries no echo; SessionIndex comes from the caller, not from the text.
    HexFieldReader f(text, 0);
    f.Word(record.OpaqueWord);
    for (qint32* field : {&record.O2Max, &record.O2Min, &record.LELPeak, &record.LELMin, &record.TOX1Peak,
                          &record.TOX1Min, &record.TOX1Average, &record.TOX2Peak, &record.TOX2Min,
                          &record.TOX2Average})
        f.NormalisedWord(*field);
    f.Word(record.TemperatureBattery);
    f.Byte(record.Status);
    record.SessionIndex = sessionIndex;
}

void DR_DecodeEventRecord(const std::vector<DRSBSessionHeader>& sessions, int sessionCount, DREventRecord& event,
                          const QString& text) {
    HexFieldReader f(text, 0);
    PackedTimestamp start{};
    f.Group(start);
    for (qint32* field : {&event.O2Peak, &event.O2Average, &event.LELPeak, &event.LELAverage, &event.TOX1Peak,
                          &event.TOX1Average, &event.TOX2Peak, &event.TOX2Average, &event.Duration})
        f.NormalisedWord(*field);
    // The stamp goes through text, giving a UTC time; a dateless stamp becomes "N/A", which parses
    // to 1 January 2000.
    event.StartTime = DR_SB_KP_TextToDate(DR_SB_KP_TimestampToText(start, true, DRSBPivotYear));
    // A negative duration (a word of 8000h or more) ends the event where it starts.
    event.EndTime = event.StartTime.addSecs(qMax(0, event.Duration));
    event.Comment = QString(80, QChar(' '));
    DR_MarkEventSession(sessions, sessionCount, event);
}

void DR_MarkEventSession(const std::vector<DRSBSessionHeader>& sessions, int sessionCount, DREventRecord& event) {
    event.SessionMark = QStringLiteral("N");
    // Entry 0 is unused, so the count is capped at size minus one to stay inside the vector.
    const int count = qMin(sessionCount, int(sessions.size()) - 1);
    // The loop stops at the first session that marks the event "A".
    for (int i = 1; i <= count && event.SessionMark == "N"; ++i) {
        const DRSBSessionHeader& session = sessions[i];
        const std::optional<QDateTime> from = DR_SB_StampToDate(session.StartTime, true);
        const std::optional<QDateTime> to = DR_SB_StampToDate(session.StopTime, true);
        if (!from || !to) continue;
        // The bounds are strict: an event starting exactly at a session's start or stop stays "N".
        if (*from < event.StartTime && event.StartTime < *to) event.SessionMark = QStringLiteral("A");
        // In a wrapped session an event before the first available time is unmarked again, and the
        // loop goes on to later sessions.
        if (session.Wrapped && session.FirstAvailableTime > event.StartTime) event.SessionMark = QStringLiteral("N");
    }
}

// ---- Dates ---------------------------------------------------------------------------

std::optional<QDateTime> DR_SB_StampToDate(const PackedTimestamp& stamp, bool withTime) {
    // The reference date passed is a null QDate.
    return TimestampToDate(stamp, withTime, DRSBPivotYear, QDate());
}

QString DR_SB_KP_TimestampToText(const PackedTimestamp& stamp, bool withTime, int pivot) {
    using namespace StampField;
    const UnpackedTimestamp parts = UnpackTimestamp(stamp);
    // A month of 13 marks a stamp that holds no date.
    if (parts[Month] == 13) return QStringLiteral("N/A");
    // Two-digit years below the pivot are 2000s. With pivot 90, 05 gives 2005 and 95 gives 1995.
    const int year = parts[Year] < pivot ? 2000 + parts[Year] : 1900 + parts[Year];
    QString text = TwoDigits(parts[Month]) + "/" + TwoDigits(parts[Day]) + "/" + QString::number(year);
    if (!withTime) return text;
    // 24-hour to 12-hour: 0 gives 12 AM, 12 gives 12 PM, 13 gives 01 PM.
    const int hour = parts[Hours] % 12 == 0 ? 12 : parts[Hours] % 12;
    return text + " " + TwoDigits(hour) + ":" + TwoDigits(parts[Minutes]) + ":" + TwoDigits(parts[Seconds]) +
           (parts[Hours] < 12 ? " AM" : " PM");
}

QDateTime DR_SB_KP_TextToDate(const QString& text) {
    const QLocale c = QLocale::c();
    // Padded and unpadded forms are tried, with the time before without it. The C locale keeps AM
    // and PM from depending on the user's language.
    for (const char* form : {"MM/dd/yyyy hh:mm:ss AP", "M/d/yyyy h:mm:ss AP", "MM/dd/yyyy", "M/d/yyyy"}) {
        const QDateTime moment = c.toDateTime(text.trimmed(), QString::fromLatin1(form));
        // The parsed date and time are kept as they read but labelled UTC, matching the fallback.
        if (moment.isValid()) return QDateTime(moment.date(), moment.time(), Qt::UTC);
    }
    return QDateTime(QDate(2000, 1, 1), QTime(0, 0), Qt::UTC);
}

// ---- Clock -----------------------------------------------------------------------------

void DR_SB_KP_DecodeRealTimeClock(const QString& reply) {
    HexFieldReader f(reply, EchoLength);
    qint32 second = 0, minute = 0, hour = 0, day = 0, month = 0, weekday = 0, year = 0;
    // Seven bytes in wire order, the same order the encoder writes.
    for (qint32* field : {&second, &minute, &hour, &day, &month, &weekday, &year}) f.Byte(*field);
    InstrumentClockData clock;
    clock.Second = qint16(second);
    clock.Minute = qint16(minute);
    clock.Day = qint16(day);
    clock.Month = qint16(month);
    clock.Weekday = qint16(weekday);
    clock.Year = qint16(year);
    clock.AmPmIndex = hour >= 12 ? 1 : 0;
    // 24-hour to 12-hour with AmPmIndex: 0 gives 12 with index 0, 12 gives 12 with index 1, 15
    // gives 3 with index 1.
    clock.Hour = qint16(hour == 0 ? 12 : (hour <= 12 ? hour : hour - 12));
    InstrumentClock = clock;
    if (CommDetailsEnabled)
        TraceLine(QString::number(clock.Hour) + ":" + QString::number(clock.Minute) + ":" +
                      QString::number(clock.Second) + "     " + QString::number(clock.Month) + "/" +
                      QString::number(clock.Day) + "/" + QString::number(clock.Year),
                  "[]");
}

std::optional<QString> DR_SB_KP_EncodeClock(const QDateTime& moment) {
    const QDate date = moment.date();
    const QTime time = moment.time();
    const std::optional<int> year = YearOffset(date.year());
    if (!date.isValid() || !time.isValid() || !year) return std::nullopt;
    QString text;
    // Qt numbers Monday 1 to Sunday 7, so % 7 + 1 gives Sunday 1, Monday 2 and Saturday 7.
    for (const int value : {time.second(), time.minute(), time.hour(), date.day(), date.month(),
                            date.dayOfWeek() % 7 + 1, *year})
        text += QStringLiteral("%1").arg(value, 2, 16, QChar('0')).toUpper();
    return text;
}

std::optional<QString> DR_SB_KP_EncodeRealTimeClock(int source) {
    if (source == -1) {
        // One reading gives every field (a second must not tick between them).
        const QDateTime now = DR_SB_KP_PCClock();
        const int hour = now.time().hour();
        InstrumentClockData& c = InstrumentClock;
        c.Second = qint16(now.time().second());
        c.Minute = qint16(now.time().minute());
        c.Hour = qint16(hour % 12 == 0 ? 12 : hour % 12);
        c.Day = qint16(now.date().day());
        c.Month = qint16(now.date().month());
        c.Weekday = qint16(now.date().dayOfWeek() % 7 + 1);
        c.Year = qint16(now.date().year());
        c.AmPmIndex = hour >= 12 ? 1 : 0;
        return DR_SB_KP_EncodeClock(now);
    }
    const InstrumentClockData& c = InstrumentClock;
    // Only the time fields are range-checked here; QDate checks the date below and EncodeClock
    // checks the year.
    if (c.Hour < 1 || c.Hour > 12 || c.Minute < 0 || c.Minute > 59 || c.Second < 0 || c.Second > 59)
        return std::nullopt;
    // 12-hour back to 24-hour: 12 AM gives 0, 12 PM gives 12, 3 PM gives 15.
    const int hour = c.AmPmIndex == 1 ? (c.Hour < 12 ? c.Hour + 12 : 12) : (c.Hour == 12 ? 0 : c.Hour);
    // A day that does not exist in its month, such as 31 April, gives an invalid date and so
    // nullopt.
    const QDate date(c.Year, c.Month, c.Day);
    if (!date.isValid()) return std::nullopt;
    return DR_SB_KP_EncodeClock(QDateTime(date, QTime(hour, c.Minute, c.Second)));
}

}  // namespace fenlor
