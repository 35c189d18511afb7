/*
 * Decodes Kiro instrument replies, given as hex text, into unit, sensor, session-header,
 * datalogger-record and event structures, and encodes unit and sensor structures back to hex. Each
 * block has one layout template that either a HexFieldReader or a HexFieldWriter runs, so decoding
 * and encoding walk the same fields in the same order. Block decoders first refuse a non-Kiro
 * model code and then skip the reply's echo, while record and event decoders start at offset 0.
 * Dates pass through RawDateToDate. For every model except the KiroPro, that function reads the
 * globals DownloadPCTime and DownloadSecondsCounter, so those globals must be set before such
 * dates are decoded.
 */
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_KiroCodec.h"

#include <cmath>
#include <cstdlib>

#include "core/Global.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_Codec.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_HexFields.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_Sensors.h"
#include "link/Instrument_IO_Codec.h"
#include "platform/Format.h"
#include "platform/RuntimeError.h"

namespace fenlor {

namespace {

// The number of hex digits of the reply echo that block readers skip before the first field.
constexpr int EchoLength = 6;
constexpr int InvalidProcedureCall = 5;
// A duration of exactly this many seconds gets the long-event note in EventComment. It is the
// largest value an unsigned 16-bit word holds.
constexpr int LongEventSeconds = 65535;

// Each decoder that takes a model code calls this first, so an unknown code raises before any
// field is read or any output is touched.
void RefuseUnknownModel(int model) {
    if (!KP_IsKiroModel(model))
        throw RuntimeError(InvalidProcedureCall, "Invalid procedure call: model code " + QString::number(model) +
                                                     " is not a Kiro instrument");
}

// A date field by the model that sent it.
QDateTime RawDateToDate(int model, const KiroRawDate& raw) {
    // On a KiroPro the four bytes are a packed stamp. It is formatted as text with pivot year
    // DRSBPivotYear and then parsed back into a date.
    if (model == KiroProModel) return DR_SB_KP_TextToDate(DR_SB_KP_TimestampToText(raw, true, DRSBPivotYear));
    // Other models hold a big-endian seconds counter, placed relative to the counter and PC time
    // taken at download. Bytes FF FF FF FF read as -1 and give the unknown date of 1 January 2099.
    return KP_KVL_KVR_SecondsCounterToDate(DownloadPCTime, DownloadSecondsCounter, KP_KVL_KVR_RawCounter(raw));
}

// Consumes the reader's next four bytes, so each call moves the reader past one date field.
QDateTime ReadDate(HexFieldReader& f, int model) {
    KiroRawDate raw{};
    f.Group(raw);
    return RawDateToDate(model, raw);
}

// The same template serves HexFieldReader, which fills u, and HexFieldWriter, which emits u. The
// field order and widths here therefore define the block in both directions, and adding, removing
// or reordering a call changes decoding and encoding together.
template <class Fields, class Unit>
void UnitLayout(Fields& f, Unit& u) {
    f.Word(u.UnitType);
    f.Word(u.FirmwareCode);
    f.Peek(u.OptionText, 2);
    f.Group(u.OptionBytes);
    for (auto* field : {&u.SamplingInterval, &u.DataloggerCounter, &u.NextRecordPointer, &u.LastSessionPointer,
                        &u.SecurityInterval})
        f.Word(*field);
    f.Byte(u.ConfigFlags);
    f.Byte(u.BacklightTimeout);
    f.Word(u.AlarmFrequency1);
    f.Word(u.AlarmFrequency2);
    f.Long(u.SerialNumber);
    f.Group(u.SpareBytes);
    f.Word(u.SensorType);
    f.Byte(u.DisposableMonths);
    f.Byte(u.DisposableDays);
    f.Word(u.EventCounter);
    f.Word(u.NextEventPointer);
    f.Word(u.OldestSession);
    f.Byte(u.StelTime);
    f.Byte(u.BumpTestReminder);
    f.Group(u.LastFullCalRaw);
    f.Word(u.SpareWord1);
    f.Word(u.SpareWord2);
    for (auto* field : {&u.ZeroCalReminder, &u.CalReminderInterval, &u.SpareByte1, &u.SpareByte2}) f.Byte(*field);
    f.Word(u.PinNumber);
    f.Byte(u.AlarmTone);
    f.Byte(u.TwaPeriod);
    f.Remainder(u.RawTail);
}

// `infrared`: the KiroVision IR sends six of the fields as plain signed words.
template <class Fields, class Sensor>
void SensorLayout(Fields& f, Sensor& s, bool infrared) {
    // Only fields passed with irField true can switch to the plain signed reading, and only when
    // infrared is set. Six fields qualify: the two calibration currents and the four zero and span
    // limits.
    const auto signedWord = [&f, infrared](auto& field, bool irField) {
        if (infrared && irField)
            f.PlainSignedWord(field);
        else
            f.NormalisedWord(field);
    };
    for (auto* field : {&s.DownScaleAlarm, &s.WarningAlarm, &s.DangerAlarm, &s.TwaAlarm, &s.StelAlarm})
        signedWord(*field, false);
    signedWord(s.ZeroCalCurrent, true);
    signedWord(s.SpanCalCurrent, true);
    for (auto* field : {&s.MinCurrent, &s.MaxCurrent, &s.CalGasConcentration}) signedWord(*field, false);
    f.Group(s.LastZeroCalRaw);
    f.Group(s.LastSpanCalRaw);
    for (auto* field : {&s.DefaultCalGasConcentration, &s.MaxPossibleSpan, &s.Info, &s.TempX, &s.TempY, &s.TempZ,
                        &s.OldMaxSpan})
        signedWord(*field, false);
    for (auto* field : {&s.MinZero, &s.MaxZero, &s.MinSpan, &s.MaxSpan}) signedWord(*field, true);
    for (auto* field : {&s.MinZeroRead, &s.MaxZeroRead, &s.SpanCalTime, &s.T60, &s.SpanCalGas, &s.Gain})
        signedWord(*field, false);
    f.Remainder(s.RawTail);
}

// Reads the header fields in reply order. Its four dates are decoded by model, so a non-KiroPro
// header needs the download time base set before this runs.
void HeaderFields(HexFieldReader& f, KPSessionHeader& h, int model) {
    f.Word(h.SessionWord1);
    f.Word(h.SessionWord2);
    f.Word(h.PointCount);
    h.StartTime = ReadDate(f, model);
    h.StopTime = ReadDate(f, model);
    f.Long(h.SerialNumber);
    f.Word(h.Interval);
    f.Group(h.OptionBytes);
    for (qint32* field : {&h.MinReading, &h.PeakReading, &h.AverageReading, &h.TwaReading, &h.StelReading,
                          &h.LowTemperature, &h.PeakTemperature})
        f.NormalisedWord(*field);
    for (qint32* field : {&h.DangerAlarmLevel, &h.WarningAlarmLevel, &h.TwaAlarmLevel, &h.StelAlarmLevel})
        f.Word(*field);
    h.LastZeroCalDate = ReadDate(f, model);
    h.LastSpanCalDate = ReadDate(f, model);
    f.Text(h.FirmwareText, 4);
    f.Group(h.AlarmFlags);
    f.Word(h.SessionWord3);
    f.Word(h.SensorType);
    f.NormalisedWord(h.PeakStel);
}

// Reads the global firmware version and flavor and the program version. Text longer than 80
// characters is cut, and shorter text is padded with spaces.
QString EventComment(qint32 duration) {
    const QString text = "Firmware v" + QString::number(double(FirmwareVersion), 'g', 7) + FirmwareFlavor +
                         " | Fenlor " + VersionString;
    if (duration != LongEventSeconds) return text.leftJustified(80, QChar(' '), true);
    // The note is added after the first 80 characters of the text and the result is cut back to
    // 80. Only as much of the note as fits after the version text survives.
    return (text.left(80) + "| NOTE: Event is at least 18 hours long").left(80).leftJustified(80);
}

}  // namespace

// DecodeEventRecord recognises this marker by its year, 2099, alone.
QDateTime KP_KVL_KVR_UnknownDate() { return QDateTime(QDate(2099, 1, 1), QTime(0, 0), Qt::UTC); }
QDateTime KP_KVL_KVR_BaseDate() { return QDateTime(QDate(2000, 1, 1), QTime(0, 0), Qt::UTC); }

bool KP_IsKiroModel(int model) {
    return model == KiroProModel || model == KiroLtdModel || model == KiroVisionEXModel || model == KiroVisionIRModel;
}

// The first byte is most significant. Bytes 00 00 01 2C give 300, and a first byte of 80h or more
// gives a negative value.
qint32 KP_KVL_KVR_RawCounter(const KiroRawDate& raw) {
    return qint32(quint32(raw[0]) << 24 | quint32(raw[1]) << 16 | quint32(raw[2]) << 8 | quint32(raw[3]));
}

// Example: pcTime 12:00:00, counterAtPcTime 1000 and counter 940 give 12:00:00 plus (940 - 1000)
// seconds, which is 11:59:00.
QDateTime KP_KVL_KVR_SecondsCounterToDate(const QDateTime& pcTime, qint64 counterAtPcTime, qint64 counter) {
    if (counter < 0) return KP_KVL_KVR_UnknownDate();
    return pcTime.addSecs(counter - counterAtPcTime);
}

// Only KiroPro and KiroLtd codes can qualify, so the Vision models are never new generation
// whatever their firmware.
bool KP_IsNewGeneration(int model, double firmwareVersion) {
    return (model == KiroProModel || model == KiroLtdModel) && VersionThousandths(firmwareVersion) >= 9000;
}

// The default branch also covers non-Kiro codes and returns plain "KiroPro" even when
// newGeneration is set.
QString KP_GetModelName(int model, bool newGeneration) {
    const QString ng = newGeneration ? QStringLiteral(" NG") : QString();
    switch (model) {
        case KiroLtdModel: return "KiroLtd" + ng;
        case KiroVisionEXModel: return QStringLiteral("KiroVision EX");
        case KiroVisionIRModel: return QStringLiteral("KiroVision IR");
        case KiroProModel: return "KiroPro" + ng;
        default: return QStringLiteral("KiroPro");
    }
}

// ---- Blocks -----------------------------------------------------------------------

void KP_KVL_KVR_DecodeUnitData(int model, float firmwareVersion, KPUnitData& unit, const QString& reply) {
    RefuseUnknownModel(model);
    HexFieldReader reader(reply, EchoLength);
    UnitLayout(reader, unit);
    // Decoded after the layout has filled LastFullCalRaw. The result depends on the time base
    // current at this call.
    unit.LastFullCalDate = RawDateToDate(model, unit.LastFullCalRaw);
    unit.NewGeneration = KP_IsNewGeneration(model, firmwareVersion);
    // The name comes from the unit's own reported UnitType, while new generation comes from the
    // caller's model code. The two can differ.
    unit.ModelName = KP_GetModelName(unit.UnitType, unit.NewGeneration);
}

QString KP_KVL_EncodeUnitData(const KPUnitData& unit) {
    HexFieldWriter writer;
    UnitLayout(writer, unit);
    return writer.Text();
}

void KP_KVL_KVR_DecodeSensorData(int model, KPSensorData& sensor, const QString& reply) {
    RefuseUnknownModel(model);
    HexFieldReader reader(reply, EchoLength);
    // Zeroed before the reader records into it, so no words from an earlier decode reach the
    // encoder.
    sensor.ReceivedWords.fill(0);
    reader.KeepReceivedWords(sensor.ReceivedWords);
    // Only the IR model switches its six fields to plain signed words.
    SensorLayout(reader, sensor, model == KiroVisionIRModel);
    sensor.LastZeroCalDate = RawDateToDate(model, sensor.LastZeroCalRaw);
    sensor.LastSpanCalDate = RawDateToDate(model, sensor.LastSpanCalRaw);
}

QString KP_KVL_EncodeSensorData(const KPSensorData& sensor) {
    // Every signed field goes out as its received word while it still reads
    // as that word, so the plain IR words need no separate treatment here.
    HexFieldWriter writer;
    writer.KeepReceivedWords(sensor.ReceivedWords);
    SensorLayout(writer, sensor, false);
    return writer.Text();
}

// ---- Sessions, records, events --------------------------------------------------------

void KP_KVL_KVR_DecodeSessionHeader(int model, KPSessionHeader& header, const QString& reply, bool checkWrap) {
    RefuseUnknownModel(model);
    HexFieldReader reader(reply, EchoLength);
    HeaderFields(reader, header, model);
    // Taken from the header's firmware text, not from the global FirmwareVersion that the unit
    // block uses.
    header.NewGeneration = (model == KiroProModel || model == KiroLtdModel) &&
                           DR_SB_FirmwareThousandths(header.FirmwareText) >= 9000;
    // Uses the global FirmwareFlavor at decode time. A blank flavor gives a single space padded to
    // 80 characters, and otherwise the text is cut or padded to 80.
    header.Comment = (FirmwareFlavor.trimmed().isEmpty() ? QStringLiteral(" ") : "Flash Flavor: " + FirmwareFlavor)
                         .leftJustified(80, QChar(' '), true);
    // Reset on every decode, so a reused header does not keep an earlier wrap verdict when
    // checkWrap is false.
    header.Wrapped = false;
    header.WrapText.clear();
    header.WrapDate = {};
    if (checkWrap) KP_KVL_KVR_CheckWrap(header);
}

void KP_KVL_KVR_CheckWrap(KPSessionHeader& header) {
    if (header.Interval == 0 || !header.StartTime.isValid() || !header.StopTime.isValid()) return;
    // Example: start 10:00:00 and stop 11:01:00 give a span from 10:01:00 to 11:01:00 of 3600
    // seconds. The absolute value also accepts a stop before start+60.
    const qint64 span = std::llabs(header.StartTime.addSecs(60).secsTo(header.StopTime));
    // With interval 60, 3600/60 - 1 gives 59. Under the default rounding mode an exact half such
    // as 2.5 goes to 2.
    const double expected = std::nearbyint(double(span) / header.Interval - 1);  // halves to even
    // A PointCount of 58 gives 59 >= 59, so the session is not wrapped. A PointCount of 30 gives
    // 31 < 59, so it is.
    if (header.PointCount + 1 >= expected) return;
    header.Wrapped = true;
    // For the 30-point example: 11:01:00 less 30 × 60 seconds gives 10:31:00, the earliest time
    // the remaining points cover.
    header.WrapDate = header.StopTime.addSecs(-qint64(header.PointCount) * header.Interval);
    header.WrapText = "Interval Data before " + FormatGeneralDate(header.WrapDate).trimmed() + " overwritten";
}

void KP_KVL_KVR_DecodeDataloggerRecord(KPDataloggerRecord& record, const QString& text, int session) {
    // Record text has no echo. Its first byte is read only to step past it.
    HexFieldReader f(text, 0);
    qint32 discarded = 0;
    f.Byte(discarded);
    record.Session = session;
    f.Byte(record.Status);
    f.NormalisedWord(record.PeakValue);
    f.NormalisedWord(record.MinValue);
    f.NormalisedWord(record.AverageValue);
}

void KP_KVL_KVR_DecodeEventRecord(int model, const std::vector<KPSessionHeader>& sessions, int sessionCount,
                                  KPEventRecord& event, const QString& text, bool longDuration) {
    RefuseUnknownModel(model);
    HexFieldReader f(text, 0);
    KiroRawDate raw{};
    f.Group(raw);
    // An event start is an unsigned counter: FFFFFFFFh is a moment, not the marker.
    event.StartTime = model == KiroProModel
                          ? RawDateToDate(model, raw)
                          : KP_KVL_KVR_SecondsCounterToDate(DownloadPCTime, DownloadSecondsCounter,
                                                            qint64(quint32(KP_KVL_KVR_RawCounter(raw))));
    f.NormalisedWord(event.Peak);
    f.NormalisedWord(event.Average);
    qint32 duration = 0;
    f.Word(duration);
    // The word FFFFh becomes -1 and then 0 on an older unit. With longDuration it stays 65535,
    // which also triggers the long-event note.
    event.Duration = qMax(0, longDuration ? duration : qint32(qint16(duration)));
    // An event whose start is the unknown date keeps the unknown date as its end instead of adding
    // the duration to it.
    event.EndTime = event.StartTime.date().year() == 2099 ? KP_KVL_KVR_UnknownDate()
                                                           : event.StartTime.addSecs(event.Duration);
    event.Comment = EventComment(event.Duration);
    // Run last because it compares the finished StartTime against the sessions' times.
    KP_KVL_KVR_MarkEventSession(sessions, sessionCount, event);
}

void KP_KVL_KVR_MarkEventSession(const std::vector<KPSessionHeader>& sessions, int sessionCount,
                                 KPEventRecord& event) {
    event.SessionMark = QStringLiteral("N");
    // Index 0 is unused, and the count is bounded both by the caller and by the vector. For
    // example, a size of 4 with a sessionCount of 5 scans sessions 1 to 3.
    const int count = qMin(sessionCount, int(sessions.size()) - 1);
    // The loop stops at the first session that leaves the mark as "A". A wrap reset in the same
    // pass sets the mark back to "N", so the scan goes on.
    for (int i = 1; i <= count && event.SessionMark == "N"; ++i) {
        const KPSessionHeader& session = sessions[i];
        // The comparisons are strict, so an event starting exactly at a session's start or stop is
        // not counted as inside it.
        if (session.StartTime < event.StartTime && session.StopTime > event.StartTime)
            event.SessionMark = QStringLiteral("A");
        // When the wrap date is after the event start, the event falls in the overwritten part of
        // the session and is not treated as available.
        if (session.Wrapped && session.WrapDate > event.StartTime) event.SessionMark = QStringLiteral("N");
    }
}

}  // namespace fenlor
