/*
 * Encodes and decodes the family's data files and event-list files through DRKPItemWriter and
 * DRKPItemReader. Each encoder writes a format number, then a unit statement for some models, a
 * session count, the session headers, the datalogger records those headers count, and an event
 * count with its events. Sessions, records and events sit in vectors whose element 0 is unused, so
 * a count is always the size minus one. Each decoder reads in the same order into structures it
 * first clears and returns a DRKPFileReadResult set to Read, Refused, SessionsEnded or
 * RecordsEnded. The first item that took its default is reported with its place while reading goes
 * on, and Progress sends percentage texts to the caller's sink.
 */
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_Files.h"

#include <cmath>

#include "core/Utilities.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_Codec.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_FileItems.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_KiroCodec.h"
#include "platform/Format.h"

namespace fenlor {

namespace {

using namespace DRKPItem;
// Default for reading fields whose item does not read, so a bad reading is stored as this marker
// rather than as the zero other fields get.
constexpr qint32 NoReading = -999;
constexpr int CommentWidth = 80;
// Error numbers for refusals, alongside Overflow and TypeMismatch from DRKPItem.
constexpr int SubscriptOutOfRange = 9;
constexpr int BadFileFormat = 321;

// ---- Item helpers ---------------------------------------------------------------

qint32 Long(DRKPItemReader& f, qint32 fallback = 0) { return qint32(f.Number(LongMin, LongMax, fallback)); }
// A value outside the 16-bit range gives the fallback, and the reader remembers the error.
qint32 Integer(DRKPItemReader& f, qint32 fallback = 0) {
    return qint32(f.Number(IntegerMin, IntegerMax, fallback));
}
// Each byte is its own decimal item, so an array of N bytes takes N items in the statement.
template <std::size_t N>
void WriteBytes(DRKPItemWriter& f, const std::array<quint8, N>& bytes) {
    for (quint8 b : bytes) f.Number(b);
}
template <std::size_t N>
void ReadBytes(DRKPItemReader& f, std::array<quint8, N>& bytes) {
    // A byte item outside 0..255 or not a number reads as 0.
    for (quint8& b : bytes) b = quint8(f.Number(0, 255, 0));
}
// Comments are written through PadPrintable at CommentWidth; readers cut or pad them back to the
// same width with FixedWidth.
void WriteComment(DRKPItemWriter& f, const QString& comment) { f.Text(PadPrintable(comment, CommentWidth)); }
// Pads with blanks or cuts to exactly `width` characters: at width 4, "1.2" becomes "1.2 " and
// "12345" becomes "1234".
QString FixedWidth(const QString& text, int width) { return text.leftJustified(width, QChar(' '), true); }

// Reads one statement's items into a fresh record; the first item that took
// its default names the statement in the result.
template <typename Read>
void ReadStatement(DRKPItemReader& f, DRKPFileReadResult& result, const QString& place, Read read) {
    // The reader keeps only its first error, so a failure counts as this statement's only when
    // none was remembered before it; later failing statements therefore never replace the place in
    // the result.
    const bool failedBefore = f.ItemFailed();
    read();
    if (!failedBefore && f.ItemFailed()) {
        result.itemPlace = place;
        result.itemErrorNumber = f.ErrorNumber();
        result.itemErrorDescription = f.ErrorDescription();
    }
}

// A fresh result, so any item error noted so far is dropped from what the caller sees.
DRKPFileReadResult Refused(int number, const QString& description) {
    DRKPFileReadResult result;
    result.outcome = DRKPFileReadResult::Refused;
    result.errorNumber = number;
    result.errorDescription = description;
    return result;
}

// Like Refused, this starts from an empty result and so drops earlier item error details.
DRKPFileReadResult Ended(DRKPFileReadResult::Outcome outcome) {
    DRKPFileReadResult result;
    result.outcome = outcome;
    return result;
}

// A count of the file, refused when it does not read or exceeds `maximum`.
std::optional<int> ReadCount(DRKPItemReader& f, qint64 maximum, DRKPFileReadResult& result) {
    // The count is read with the 16-bit bound so that anything above 32767 sets `overflow`. A
    // count above `maximum` or overflowing is refused as error 9, a non-number as Type mismatch.
    // At the end of the file nullopt comes back with `result` untouched, so callers check PastEnd
    // to choose the outcome.
    bool overflow = false;
    const std::optional<qint64> count = f.OptionalNumber(0, IntegerMax, &overflow);
    if (count && *count <= maximum) return int(*count);
    if (f.PastEnd()) return std::nullopt;
    result = count || overflow ? Refused(SubscriptOutOfRange, QStringLiteral("Subscript out of range"))
                               : Refused(TypeMismatch, QStringLiteral("Type mismatch"));
    return std::nullopt;
}

// Rounded to the nearest percent: 1 of 3 gives 33 and 2 of 3 gives 67; a total of zero or less
// counts as finished at 100.
int Percent(qint64 done, qint64 total) { return total > 0 ? int(std::lround(100.0 * double(done) / double(total))) : 100; }

// Progress texts, sent only when the percentage moves.
class Progress {
public:
    explicit Progress(const DRKPProgress& sink) : sink_(sink) {}
    // Resetting `last_` makes the next Step send its text even at the percentage sent before the
    // new phase began.
    void Say(const QString& text) {
        last_ = -1;
        if (sink_) sink_(text);
    }
    void Step(const QString& before, qint64 done, qint64 total, const QString& after) {
        const int percent = Percent(done, total);
        if (!sink_ || percent == last_) return;
        last_ = percent;
        sink_(before + QString::number(percent) + after);
    }

private:
    // Held by reference, so the DRKPProgress must outlive this object; decoders pass their own
    // parameter.
    const DRKPProgress& sink_;
    int last_ = -1;
};

// ---- Dorrun and Sableon statements ------------------------------------------------

// The readings of a header, in file order.
std::array<qint32*, 16> HeaderReadings(DRSBSessionHeader& h) {
    // These arrays give the file order for both writer and reader, which keeps them in step;
    // reordering one changes the file layout and makes older files read into the wrong fields.
    return {&h.O2Low, &h.O2Peak, &h.OpaqueReading, &h.LELMin, &h.LELPeak, &h.LELAverage, &h.TOX1Min,
            &h.TOX2Min, &h.TOX1Peak, &h.TOX2Peak, &h.TOX1TWA, &h.TOX2TWA, &h.TOX1Average, &h.TOX2Average,
            &h.LowTemperature, &h.PeakTemperature};
}
std::array<qint32*, 7> HeaderLevels(DRSBSessionHeader& h) {
    return {&h.O2LowAlarm, &h.O2HighAlarm, &h.LELDangerAlarm, &h.TOX1DangerAlarm, &h.TOX1TWAAlarm,
            &h.TOX2DangerAlarm, &h.TOX2TWAAlarm};
}
std::array<PackedTimestamp*, 8> HeaderCalStamps(DRSBSessionHeader& h) {
    return {&h.O2LastSpanCal, &h.LELLastSpanCal, &h.TOX1LastSpanCal, &h.TOX2LastSpanCal,
            &h.O2LastZeroCal, &h.LELLastZeroCal, &h.TOX1LastZeroCal, &h.TOX2LastZeroCal};
}
std::array<qint32*, 10> RecordReadings(DRSBDataloggerRecord& r) {
    return {&r.O2Max, &r.O2Min, &r.LELPeak, &r.LELMin, &r.TOX1Peak, &r.TOX1Min, &r.TOX1Average,
            &r.TOX2Peak, &r.TOX2Min, &r.TOX2Average};
}
std::array<qint32*, 8> EventReadings(DREventRecord& e) {
    return {&e.O2Peak, &e.O2Average, &e.LELPeak, &e.LELAverage, &e.TOX1Peak, &e.TOX1Average, &e.TOX2Peak,
            &e.TOX2Average};
}

// The header is taken by value because the field lists hand out non-const pointers. The items
// after OpaqueByte follow the layout the reader expects when the format is 3.
void DR_SB_WriteSessionHeader(DRKPItemWriter& f, DRSBSessionHeader h) {
    for (qint32 v : {h.OpaqueWord1, h.OpaqueWord2, h.RecordCount, h.SerialNumber, h.Interval}) f.Number(v);
    WriteBytes(f, h.SensorFlags);
    WriteBytes(f, h.StartTime);
    WriteBytes(f, h.StopTime);
    for (qint32* v : HeaderReadings(h)) f.Number(*v);
    for (qint32* v : HeaderLevels(h)) f.Number(*v);
    for (PackedTimestamp* stamp : HeaderCalStamps(h)) WriteBytes(f, *stamp);
    f.Text(h.FirmwareText);
    WriteBytes(f, h.AlarmFlags);
    for (qint32 v : {h.AlarmFlags2, h.OpaqueByte, h.TOX1STELAlarm, h.LELWarningAlarm, h.TOX1WarningAlarm,
                     h.TOX2WarningAlarm, h.TOX2STELAlarm, h.TOX1PeakSTEL, h.TOX2PeakSTEL, h.PointsReceived})
        f.Number(v);
    WriteComment(f, h.Comment);
    f.EndStatement();
}

// `format` picks the layout of the tail: format 3 carries STEL levels and peaks, while lower
// formats carry `format` unused 16-bit words in their place. Readings default to NoReading, other
// numbers to 0.
void DR_SB_ReadSessionHeader(DRKPItemReader& f, int format, DRSBSessionHeader& h) {
    for (qint32* v : {&h.OpaqueWord1, &h.OpaqueWord2, &h.RecordCount, &h.SerialNumber, &h.Interval}) *v = Long(f);
    ReadBytes(f, h.SensorFlags);
    ReadBytes(f, h.StartTime);
    ReadBytes(f, h.StopTime);
    for (qint32* v : HeaderReadings(h)) *v = Long(f, NoReading);
    for (qint32* v : HeaderLevels(h)) *v = Long(f);
    for (PackedTimestamp* stamp : HeaderCalStamps(h)) ReadBytes(f, *stamp);
    h.FirmwareText = FixedWidth(f.Text(), 4);
    ReadBytes(f, h.AlarmFlags);
    // Only byte values are accepted here; anything else becomes 0.
    h.AlarmFlags2 = qint32(f.Number(0, 255, 0));
    h.OpaqueByte = Integer(f);
    if (format == 3) {
        h.TOX1STELAlarm = Long(f);
    } else {
        // Older files carry one or two words here that nothing uses, and no STEL levels.
        for (int i = 0; i < format; ++i) Integer(f);
        // Older files get NoReading in all four STEL fields, so they look the same as missing
        // readings.
        h.TOX1STELAlarm = h.TOX2STELAlarm = h.TOX1PeakSTEL = h.TOX2PeakSTEL = NoReading;
    }
    for (qint32* v : {&h.LELWarningAlarm, &h.TOX1WarningAlarm, &h.TOX2WarningAlarm}) *v = Long(f);
    if (format == 3) {
        h.TOX2STELAlarm = Long(f);
        h.TOX1PeakSTEL = Long(f, NoReading);
        h.TOX2PeakSTEL = Long(f, NoReading);
    }
    h.PointsReceived = Integer(f);
    h.Comment = FixedWidth(f.Text(), CommentWidth);
    // Wrap state is cleared for every header; only the file's last session gets it back through
    // DR_SB_CheckFileWrap.
    h.Wrapped = false;
    h.WrapText.clear();
}

// The last session's wrap check, on the records the file holds.
void DR_SB_CheckFileWrap(DRSBSessionHeader& h, qint32 earlierRecords) {
    // A copy is checked with RecordCount replaced by the records the file holds, so the header's
    // own RecordCount is kept and only the wrap fields and FirstAvailableTime are copied back.
    DRSBSessionHeader held = h;
    held.RecordCount = h.PointsReceived;
    DR_SB_CheckWrap(held, earlierRecords);
    h.Wrapped = held.Wrapped;
    h.WrapText = held.WrapText;
    h.FirstAvailableTime = held.FirstAvailableTime;
}

void DR_SB_WriteDataloggerRecord(DRKPItemWriter& f, DRSBDataloggerRecord r) {
    f.Number(r.SessionIndex);
    f.Number(r.OpaqueWord);
    for (qint32* v : RecordReadings(r)) f.Number(*v);
    f.Number(r.TemperatureBattery);
    f.Number(r.Status);
    f.EndStatement();
}

// SessionIndex is read as a 16-bit item, unlike the 32-bit fields after it.
void DR_SB_ReadDataloggerRecord(DRKPItemReader& f, DRSBDataloggerRecord& r) {
    r.SessionIndex = Integer(f);
    r.OpaqueWord = Long(f);
    for (qint32* v : RecordReadings(r)) *v = Long(f, NoReading);
    r.TemperatureBattery = Long(f);
    r.Status = Long(f);
}

void DR_WriteEventRecord(DRKPItemWriter& f, DREventRecord e) {
    f.Date(e.StartTime);
    f.Date(e.EndTime);
    f.Number(e.Duration);
    for (qint32* v : EventReadings(e)) f.Number(*v);
    WriteComment(f, e.Comment);
    f.EndStatement();
}

void DR_ReadEventRecord(DRKPItemReader& f, DREventRecord& e) {
    e.StartTime = f.Date();
    e.EndTime = f.Date();
    e.Duration = Long(f);
    for (qint32* v : EventReadings(e)) *v = Long(f, NoReading);
    e.Comment = FixedWidth(f.Text(), CommentWidth);
}

// ---- Kiro statements ----------------------------------------------------------------

std::array<qint32*, 11> KiroHeaderLongs(KPSessionHeader& h) {
    return {&h.MinReading, &h.PeakReading, &h.AverageReading, &h.TwaReading, &h.StelReading, &h.LowTemperature,
            &h.PeakTemperature, &h.DangerAlarmLevel, &h.WarningAlarmLevel, &h.TwaAlarmLevel, &h.StelAlarmLevel};
}
// `index++` is compared before it moves, so indexes 0 to 6 get NoReading and the four alarm levels
// default to 0.
constexpr int KiroHeaderReadings = 7;  // the first seven of those are readings

// Written only for models other than KiroPro and in event-list files; its order must match
// KP_KVL_KVR_ReadUnitHeader.
void KP_KVL_KVR_WriteUnitHeader(DRKPItemWriter& f, const KPUnitData& u) {
    f.Number(u.UnitType);
    f.Text(u.ModelName);
    f.Number(u.FirmwareCode);
    WriteBytes(f, u.OptionBytes);
    for (qint32 v : {u.SamplingInterval, u.SecurityInterval, u.ConfigFlags, u.SerialNumber, u.SensorType})
        f.Number(v);
    f.Date(u.LastFullCalDate);
    f.EndStatement();
}

// An item too big for its field keeps the field as it was; anything else
// that does not read makes the unit statement fail.
bool KP_KVL_KVR_ReadUnitHeader(DRKPItemReader& f, KPUnitData& u) {
    // Preset so that a byte item too big for its field leaves these values in place.
    u.OptionBytes = {255, 255};
    bool fine = true;
    // OptionalNumber remembers nothing, so a non-number is caught only through `fine`, while an
    // overflow just keeps the field's earlier value.
    const auto number = [&](qint32& field, qint64 minimum, qint64 maximum) {
        bool overflow = false;
        const std::optional<qint64> value = f.OptionalNumber(minimum, maximum, &overflow);
        if (value)
            field = qint32(*value);
        else if (!overflow)
            fine = false;
    };
    number(u.UnitType, LongMin, LongMax);
    u.ModelName = f.Text();
    number(u.FirmwareCode, LongMin, LongMax);
    for (quint8& b : u.OptionBytes) {
        qint32 value = b;
        number(value, 0, 255);
        b = quint8(value);
    }
    for (qint32* v : {&u.SamplingInterval, &u.SecurityInterval, &u.ConfigFlags, &u.SerialNumber, &u.SensorType})
        number(*v, LongMin, LongMax);
    // The date is judged by whether the reader's error state changes; when an item had failed
    // before, ItemFailed is already true and the date is then not checked.
    const bool failedBefore = f.ItemFailed();
    u.LastFullCalDate = f.Date();
    return fine && !f.PastEnd() && (failedBefore || !f.ItemFailed());
}

void KP_KVL_KVR_WriteSessionHeader(DRKPItemWriter& f, KPSessionHeader h) {
    f.Number(h.SessionWord1);
    f.Number(h.SessionWord2);
    f.Number(h.PointCount);
    f.Date(h.StartTime);
    f.Date(h.StopTime);
    f.Number(h.SerialNumber);
    f.Number(h.Interval);
    WriteBytes(f, h.OptionBytes);
    for (qint32* v : KiroHeaderLongs(h)) f.Number(*v);
    f.Date(h.LastZeroCalDate);
    f.Date(h.LastSpanCalDate);
    f.Text(h.FirmwareText);
    WriteBytes(f, h.AlarmFlags);
    f.Number(h.SessionWord3);
    f.Number(h.SensorType);
    f.Number(h.PeakStel);
    WriteComment(f, h.Comment);
    f.EndStatement();
}

void KP_KVL_KVR_ReadSessionHeader(DRKPItemReader& f, int model, KPSessionHeader& h) {
    h.SessionWord1 = Long(f);
    h.SessionWord2 = Long(f);
    h.PointCount = Integer(f);
    h.StartTime = f.Date();
    h.StopTime = f.Date();
    h.SerialNumber = Long(f);
    h.Interval = Long(f);
    ReadBytes(f, h.OptionBytes);
    int index = 0;
    // Readings fall back to NoReading and alarm levels to 0, as described at KiroHeaderReadings.
    for (qint32* v : KiroHeaderLongs(h)) *v = Long(f, index++ < KiroHeaderReadings ? NoReading : 0);
    h.LastZeroCalDate = f.Date();
    h.LastSpanCalDate = f.Date();
    h.FirmwareText = FixedWidth(f.Text(), 4);
    bool numeric = false;
    // The firmware text decides the generation: "9.1 " gives 9.1, so NewGeneration is true for
    // KiroPro and KiroLtd; "8.5" gives false; a non-number such as "ABCD" gives true and is
    // remembered as Type mismatch unless the file had already ended.
    const double firmware = h.FirmwareText.trimmed().toDouble(&numeric);
    if (!numeric && !f.PastEnd()) f.FailItem(TypeMismatch, QStringLiteral("Type mismatch"));
    h.NewGeneration = !numeric || (firmware >= 9 && (model == KiroProModel || model == KiroLtdModel));
    ReadBytes(f, h.AlarmFlags);
    h.SessionWord3 = Integer(f);
    h.SensorType = Integer(f);
    h.PeakStel = Long(f, NoReading);
    h.Comment = FixedWidth(f.Text(), CommentWidth);
    h.Wrapped = false;
    h.WrapText.clear();
}

void KP_KVL_KVR_WriteDataloggerRecord(DRKPItemWriter& f, const KPDataloggerRecord& r) {
    for (qint32 v : {r.Session, r.Status, r.PeakValue, r.MinValue, r.AverageValue}) f.Number(v);
    f.EndStatement();
}

void KP_KVL_KVR_ReadDataloggerRecord(DRKPItemReader& f, KPDataloggerRecord& r) {
    r.Session = Integer(f);
    r.Status = Integer(f);
    for (qint32* v : {&r.PeakValue, &r.MinValue, &r.AverageValue}) *v = Long(f, NoReading);
}

void KP_KVL_KVR_WriteEventRecord(DRKPItemWriter& f, const KPEventRecord& e) {
    f.Date(e.StartTime);
    f.Date(e.EndTime);
    for (qint32 v : {e.Duration, e.Peak, e.Average}) f.Number(v);
    WriteComment(f, e.Comment);
    f.EndStatement();
}

void KP_KVL_KVR_ReadEventRecord(DRKPItemReader& f, KPEventRecord& e) {
    e.StartTime = f.Date();
    e.EndTime = f.Date();
    e.Duration = Long(f);
    e.Peak = Long(f, NoReading);
    e.Average = Long(f, NoReading);
    e.Comment = FixedWidth(f.Text(), CommentWidth);
}

// Reads `count` events after the sessions; the file ending first makes the
// outcome RecordsEnded.
template <typename Event, typename Read>
void ReadEvents(DRKPItemReader& f, int count, std::vector<Event>& events, DRKPFileReadResult& result,
                Progress& progress, const QString& before, const QString& after, Read read) {
    // Sized for `count` events plus the unused slot 0, so events that the file never reaches stay
    // default.
    events.assign(std::size_t(count) + 1, Event{});
    for (int i = 1; i <= count; ++i) {
        // The outcome is changed on `result` itself, so item error details already noted are kept,
        // unlike an Ended result.
        if (f.AtEnd()) {
            result.outcome = DRKPFileReadResult::RecordsEnded;
            return;
        }
        progress.Step(before, i, count, after);
        ReadStatement(f, result, QStringLiteral("Event Record"), [&] { read(events[i]); });
        if (f.PastEnd()) {
            result.outcome = DRKPFileReadResult::RecordsEnded;
            return;
        }
    }
}

// Place names for the result carry the 1-based session number.
QString SessionPlace(int session) { return "Session " + QString::number(session); }

}  // namespace

// ---- Dorrun and Sableon file ---------------------------------------------------------

QByteArray DR_SB_EncodeDataFile(int model, const DRSBDataFile& data) {
    DRKPItemWriter f;
    f.Number(DRSBDataFileFormat);
    f.EndStatement();
    // Element 0 is unused, so an empty vector would give -1 here.
    const int sessions = int(data.Sessions.size()) - 1;
    f.Number(sessions);
    f.EndStatement();
    qint64 records = 0;
    for (int i = 1; i <= sessions; ++i) {
        DR_SB_WriteSessionHeader(f, data.Sessions[i]);
        // Negative point counts add nothing, and the sum is then cut to the records actually held:
        // points of 5 and 3 with a vector of size 7 write records 1 to 6.
        records += std::max(0, data.Sessions[i].PointsReceived);
    }
    records = std::min<qint64>(records, qint64(data.Records.size()) - 1);
    for (qint64 i = 1; i <= records; ++i) DR_SB_WriteDataloggerRecord(f, data.Records[std::size_t(i)]);
    // Only Dorrun files carry the event count and serial number, together on one statement,
    // followed by the events.
    if (model == DorrunModel) {
        const int events = int(data.Events.size()) - 1;
        f.Number(events);
        f.Number(data.InstrumentSerialNumber);
        f.EndStatement();
        for (int i = 1; i <= events; ++i) DR_WriteEventRecord(f, data.Events[i]);
    }
    return f.Result();
}

DRKPFileReadResult DR_SB_DecodeDataFile(int model, const QString& modelName, const QByteArray& bytes,
                                        DRSBDataFile& data, const DRKPProgress& sink) {
    data = DRSBDataFile{};
    DRKPFileReadResult result;
    result.outcome = DRKPFileReadResult::Read;
    DRKPItemReader f(bytes);
    Progress progress(sink);
    progress.Say(" Reading " + modelName + " Session Comments...");

    // A format that does not read or lies outside 1..DRSBDataFileFormat refuses the whole file
    // with error 321.
    const std::optional<qint64> format = f.OptionalNumber(IntegerMin, IntegerMax);
    if (!format || *format < 1 || *format > DRSBDataFileFormat)
        return Refused(BadFileFormat, QStringLiteral("Bad file format"));
    const std::optional<int> sessions = ReadCount(f, DRSBMaxSessions, result);
    // Ending here counts as sessions ended; any other failure returns the refusal ReadCount set.
    if (!sessions) return f.PastEnd() ? Ended(DRKPFileReadResult::SessionsEnded) : result;

    data.Sessions.assign(std::size_t(*sessions) + 1, DRSBSessionHeader{});
    qint32 total = 0;
    for (int i = 1; i <= *sessions; ++i) {
        if (f.AtEnd()) return Ended(DRKPFileReadResult::SessionsEnded);
        progress.Step(" Reading " + modelName + " Session Comments (", i, *sessions, "% Complete)...");
        DRSBSessionHeader& h = data.Sessions[i];
        ReadStatement(f, result, SessionPlace(i), [&] { DR_SB_ReadSessionHeader(f, int(*format), h); });
        if (f.PastEnd()) return Ended(DRKPFileReadResult::SessionsEnded);
        // Each session's points must keep the running total within DRSBMaxRecords, since the
        // records that follow are read by that total.
        if (h.PointsReceived < 0 || total + h.PointsReceived > DRSBMaxRecords)
            return Refused(SubscriptOutOfRange, QStringLiteral("Subscript out of range"));
        // Only the last session gets the wrap check, with the records of the earlier sessions as
        // `total`.
        if (i == *sessions) DR_SB_CheckFileWrap(h, total);
        total += h.PointsReceived;
        // The serial number ends up as the last session's, unless a Dorrun file supplies its own
        // after the records.
        data.InstrumentSerialNumber = h.SerialNumber;
    }
    progress.Say(" Assigning Session Data from " + modelName);
    // One record slot per point counted by the headers, plus the unused slot 0.
    data.Records.assign(std::size_t(total) + 1, DRSBDataloggerRecord{});
    for (int i = 1; i <= total; ++i) {
        if (f.AtEnd()) return Ended(DRKPFileReadResult::RecordsEnded);
        progress.Step(" Loading " + modelName + " Session Data (", i, total, "% Complete)...");
        ReadStatement(f, result, QStringLiteral("Datalogger Record"),
                      [&] { DR_SB_ReadDataloggerRecord(f, data.Records[i]); });
        if (f.PastEnd()) return Ended(DRKPFileReadResult::RecordsEnded);
    }
    if (model == DorrunModel) {
        if (f.AtEnd()) return Ended(DRKPFileReadResult::RecordsEnded);
        const std::optional<int> events = ReadCount(f, IntegerMax, result);
        if (!events) return result;
        // The serial number shares the event count's statement, so its failure is reported under
        // the event place.
        ReadStatement(f, result, QStringLiteral("Event Record"), [&] { data.InstrumentSerialNumber = Long(f); });
        ReadEvents(f, *events, data.Events, result, progress, " Loading " + modelName + " Session Data (",
                   "% Complete)...", [&](DREventRecord& e) {
                       DR_ReadEventRecord(f, e);
                       // Each event is handed to DR_MarkEventSession right after it is read,
                       // together with the session headers.
                       DR_MarkEventSession(data.Sessions, *sessions, e);
                   });
    }
    return result;
}

// ---- Kiro file ----------------------------------------------------------------------

QByteArray KP_KVL_KVR_EncodeDataFile(int model, const KPDataFile& data) {
    DRKPItemWriter f;
    f.Number(KPDataFileFormat);
    f.EndStatement();
    // KiroPro files have no unit statement; every other Kiro model writes one before the session
    // count.
    if (model != KiroProModel) KP_KVL_KVR_WriteUnitHeader(f, data.Unit);
    const int sessions = int(data.Sessions.size()) - 1;
    f.Number(sessions);
    f.EndStatement();
    qint64 records = 0;
    for (int i = 1; i <= sessions; ++i) {
        KP_KVL_KVR_WriteSessionHeader(f, data.Sessions[i]);
        records += std::max(0, data.Sessions[i].PointCount);
    }
    records = std::min<qint64>(records, qint64(data.Records.size()) - 1);
    for (qint64 i = 1; i <= records; ++i) KP_KVL_KVR_WriteDataloggerRecord(f, data.Records[std::size_t(i)]);
    const int events = int(data.Events.size()) - 1;
    f.Number(events);
    f.EndStatement();
    for (int i = 1; i <= events; ++i) KP_KVL_KVR_WriteEventRecord(f, data.Events[i]);
    return f.Result();
}

DRKPFileReadResult KP_KVL_KVR_DecodeDataFile(int model, const QByteArray& bytes, KPDataFile& data,
                                             const DRKPProgress& sink) {
    data = KPDataFile{};
    DRKPFileReadResult result;
    result.outcome = DRKPFileReadResult::Read;
    DRKPItemReader f(bytes);
    Progress progress(sink);
    const QString name = KP_GetModelName(model, false);
    progress.Say(" Reading " + name + " Session Comments...");

    // The format item is read and its value dropped; only reaching the end of the file matters
    // here.
    f.OptionalNumber(IntegerMin, IntegerMax);  // the format number, which says nothing yet
    if (f.PastEnd()) return Ended(DRKPFileReadResult::SessionsEnded);
    // A unit statement that does not read stops the file: at the end as sessions ended, otherwise
    // refused with error number 6.
    if (model != KiroProModel && !KP_KVL_KVR_ReadUnitHeader(f, data.Unit))
        return f.PastEnd() ? Ended(DRKPFileReadResult::SessionsEnded)
                           : Refused(Overflow, QStringLiteral("Overflow"));
    const std::optional<int> sessions = ReadCount(f, KPMaxSessions, result);
    if (!sessions) return f.PastEnd() ? Ended(DRKPFileReadResult::SessionsEnded) : result;

    data.Sessions.assign(std::size_t(*sessions) + 1, KPSessionHeader{});
    qint32 total = 0;
    for (int i = 1; i <= *sessions; ++i) {
        if (f.AtEnd()) return Ended(DRKPFileReadResult::SessionsEnded);
        progress.Step(" Reading " + name + " Session Comments (", i, *sessions, "% Complete)...");
        KPSessionHeader& h = data.Sessions[i];
        ReadStatement(f, result, SessionPlace(i), [&] { KP_KVL_KVR_ReadSessionHeader(f, model, h); });
        if (f.PastEnd()) return Ended(DRKPFileReadResult::SessionsEnded);
        // Records past the store would put every later item out of step.
        if (h.PointCount < 0 || total + h.PointCount > KPMaxRecords)
            return Refused(SubscriptOutOfRange, QStringLiteral("Subscript out of range"));
        // Unlike the Dorrun path, the wrap check takes no count of earlier records.
        if (i == *sessions) KP_KVL_KVR_CheckWrap(h);
        total += h.PointCount;
    }
    progress.Say(" Assigning Session Data from " + name);
    data.Records.assign(std::size_t(total) + 1, KPDataloggerRecord{});
    for (int i = 1; i <= total; ++i) {
        if (f.AtEnd()) return Ended(DRKPFileReadResult::RecordsEnded);
        progress.Step(" Loading " + name + " Session Data (", i, total, "% Complete)...");
        ReadStatement(f, result, QStringLiteral("Datalogger Record"),
                      [&] { KP_KVL_KVR_ReadDataloggerRecord(f, data.Records[i]); });
        if (f.PastEnd()) return Ended(DRKPFileReadResult::RecordsEnded);
    }
    // A file that ends after the records counts as records ended before the event count is read.
    if (f.AtEnd()) return Ended(DRKPFileReadResult::RecordsEnded);
    const std::optional<int> events = ReadCount(f, IntegerMax, result);
    if (!events) return result;
    ReadEvents(f, *events, data.Events, result, progress, " Loading " + name + " Session Data (", "% Complete)...",
               [&](KPEventRecord& e) {
                   KP_KVL_KVR_ReadEventRecord(f, e);
                   KP_KVL_KVR_MarkEventSession(data.Sessions, *sessions, e);
               });
    return result;
}

// ---- Event-list file -----------------------------------------------------------------

QByteArray KL_EncodeEventListFile(const KPUnitData& unit, const std::vector<KPEventRecord>& events) {
    DRKPItemWriter f;
    f.Number(KLEventListFileFormat);
    f.EndStatement();
    KP_KVL_KVR_WriteUnitHeader(f, unit);
    const int count = int(events.size()) - 1;
    f.Number(count);
    f.EndStatement();
    for (int i = 1; i <= count; ++i) KP_KVL_KVR_WriteEventRecord(f, events[i]);
    return f.Result();
}

DRKPFileReadResult KL_DecodeEventListFile(const QByteArray& bytes, KPUnitData& unit,
                                          std::vector<KPEventRecord>& events, int& model, const DRKPProgress& sink) {
    // Outputs are cleared first, so an early return leaves an empty unit and only the unused event
    // slot; `model` is set only once the unit reads.
    unit = KPUnitData{};
    events.assign(1, KPEventRecord{});
    DRKPFileReadResult result;
    result.outcome = DRKPFileReadResult::Read;
    DRKPItemReader f(bytes);
    Progress progress(sink);
    progress.Say(QStringLiteral("Reading KiroPro/Ltd UNIT Data..."));

    f.OptionalNumber(IntegerMin, IntegerMax);
    // Unlike the data-file decoder, this tests AtEnd, so a file with only the format number
    // already counts as sessions ended.
    if (f.AtEnd()) return Ended(DRKPFileReadResult::SessionsEnded);
    if (!KP_KVL_KVR_ReadUnitHeader(f, unit))
        return f.PastEnd() ? Ended(DRKPFileReadResult::SessionsEnded)
                           : Refused(Overflow, QStringLiteral("Overflow"));
    // The stored type names the model; older files stored another.
    if (!KP_IsKiroModel(unit.UnitType)) {
        // A stored type that names no Kiro model becomes KiroVision IR when the model name says
        // so, otherwise KiroLtd, whose name is then rewritten.
        if (unit.ModelName.contains(QStringLiteral("KiroVision IR"))) {
            unit.UnitType = KiroVisionIRModel;
        } else {
            unit.UnitType = KiroLtdModel;
            unit.ModelName = QStringLiteral("KiroLtd");
        }
    }
    model = unit.UnitType;
    // The file may stop after the unit statement; the unit and model are still returned with the
    // records-ended outcome.
    if (f.AtEnd()) return Ended(DRKPFileReadResult::RecordsEnded);
    const std::optional<int> count = ReadCount(f, IntegerMax, result);
    if (!count) return result;
    const QString name = KP_GetModelName(model, false);
    // Event-list events are not matched to sessions, since these files hold none.
    ReadEvents(f, *count, events, result, progress, " Loading " + name + " Eventlogger Data (", "% Complete)...",
               [&](KPEventRecord& e) { KP_KVL_KVR_ReadEventRecord(f, e); });
    return result;
}

}  // namespace fenlor
