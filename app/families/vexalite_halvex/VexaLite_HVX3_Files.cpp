/*
 * Turns Vexa Lite and Halvex 3 datalogger data into a run of file items and back, through
 * DataFileItemWriter and DataFileItemReader. A file holds, in order, a format number (Halvex 3
 * only), the session count, every session header, and then the records of all sessions in one run,
 * each naming its session. Each write function has a read function that takes the same items in
 * the same order, so a change to one must be matched in the other. Halvex 3 headers and records of
 * format number 2 or more carry HC items that older ones lack. Read failures are held in the
 * reader, and HVX3_VL_DecodeDataFile checks them after each header and record.
 */
#include "families/vexalite_halvex/VexaLite_HVX3_Files.h"

#include <limits>

#include "core/DataFileItems.h"
#include "core/UITexts.h"
#include "core/Utilities.h"
#include "platform/AnsiText.h"
#include "platform/Format.h"
#include "platform/RuntimeError.h"

namespace fenlor {

namespace {

// Bounds handed to the reader for 32-bit and 16-bit items.
constexpr qint64 LongMin = std::numeric_limits<qint32>::min();
constexpr qint64 LongMax = std::numeric_limits<qint32>::max();
constexpr qint64 IntegerMin = std::numeric_limits<qint16>::min();
constexpr qint64 IntegerMax = std::numeric_limits<qint16>::max();

// Error numbers and descriptions as the file-read message reports them.
constexpr int SubscriptOutOfRange = DataFileSubscriptOutOfRange;
constexpr int InvalidFileFormat = 321;

// A Vexa Lite session of flash 1.17 or older carries no session alarm byte.
bool VL_SessionWithoutAlarmByte(const QString& firmwareText) {
    // Text that is not a number, such as "abc", counts as newer firmware, so the alarm byte is
    // expected.
    bool numeric = false;
    const double value = firmwareText.trimmed().toDouble(&numeric);
    return numeric && VersionThousandths(value) <= 1170;
}

// The session's firmware text, refused as an overflow when no whole number
// holds its value: the record layout and the views take it as one.
void ReadFirmwareText(DataFileItemReader& file, HVX3VLSessionHeader& h) {
    // The text is kept even when it is refused: the thrown number and description become the
    // reader's failure, which the decoder sees through Failed().
    h.FirmwareText = file.Text();
    try {
        HVX3_VL_SessionFirmwareWhole(h);
    } catch (const RuntimeError& error) {
        file.Fail(error.Number, error.Description);
    }
}

// Items are read with the bounds of a 32-bit or 16-bit integer and narrowed to that type.
qint32 Long(DataFileItemReader& file) { return qint32(file.Number(LongMin, LongMax)); }
qint16 Integer(DataFileItemReader& file) { return qint16(file.Number(IntegerMin, IntegerMax)); }

// The four statistics of a group in file order: peak, minimum, average, STEL, TWA.
struct Group5 {
    // Holds pointers into one record, so a single list of members gives the same order for writing
    // a group and for reading it.
    qint32 *peak, *min, *average, *stel, *twa;
};

void WriteGroup(DataFileItemWriter& file, const Group5& g) {
    for (qint32* v : {g.peak, g.min, g.average, g.stel, g.twa}) file.Number(*v);
}
void ReadGroup(DataFileItemReader& file, const Group5& g) {
    for (qint32* v : {g.peak, g.min, g.average, g.stel, g.twa}) *v = Long(file);
}

Group5 HCGroup(HVX3VLDataloggerRecord& r) { return {&r.HCPeak, &r.HCMin, &r.HCAverage, &r.HCSTEL, &r.HCTWA}; }
Group5 TOX1Group(HVX3VLDataloggerRecord& r) {
    return {&r.TOX1Peak, &r.TOX1Min, &r.TOX1Average, &r.TOX1STEL, &r.TOX1TWA};
}
Group5 TOX2Group(HVX3VLDataloggerRecord& r) {
    return {&r.TOX2Peak, &r.TOX2Min, &r.TOX2Average, &r.TOX2STEL, &r.TOX2TWA};
}
Group5 TOX3Group(HVX3VLDataloggerRecord& r) {
    return {&r.TOX3Peak, &r.TOX3Min, &r.TOX3Average, &r.TOX3STEL, &r.TOX3TWA};
}
Group5 CO2Group(HVX3VLDataloggerRecord& r) { return {&r.CO2Peak, &r.CO2Min, &r.CO2Average, &r.CO2STEL, &r.CO2TWA}; }

// The members both models' records start with, up to the first flag array.
void WriteRecordStart(DataFileItemWriter& file, const HVX3VLDataloggerRecord& r) {
    // A line is ended after the session number; the read functions have no counterpart to EndLine
    // and take the items in order.
    file.Number(r.SessionNumber);
    file.EndLine();
    file.Number(r.LeadWord);
    file.Number(r.TempBatteryWord);
    file.Bytes(r.AlarmFlags);
}

// The trail word and the O2 and LEL readings, after the flags.
void WriteRecordReadings(DataFileItemWriter& file, const HVX3VLDataloggerRecord& r) {
    for (qint32 v : {r.TrailWord, r.O2Min, r.O2Max, r.O2Average, r.LELPeak, r.LELAverage}) file.Number(v);
}

// The members both models' first header line starts with.
void WriteHeaderStart(DataFileItemWriter& file, const HVX3VLSessionHeader& h) {
    // ReadHeaderStart takes these same items back in this order.
    for (qint32 v : {h.SpareLong1, h.SpareLong2, h.PointCount, h.UnitID, h.DataloggerInterval, h.SpareWord})
        file.Number(v);
    // Location and user texts pass through CleanFixedText on the way out but are read back as they
    // stand.
    file.Text(CleanFixedText(h.LocationText));
    file.Text(CleanFixedText(h.UserIDText));
    file.Bytes(h.SensorOptions);
    file.Bytes(h.StartStamp);
    file.Bytes(h.StopStamp);
}

void ReadHeaderStart(DataFileItemReader& file, HVX3VLSessionHeader& h) {
    for (qint32* v : {&h.SpareLong1, &h.SpareLong2, &h.PointCount, &h.UnitID, &h.DataloggerInterval, &h.SpareWord})
        *v = Long(file);
    h.LocationText = file.Text();
    h.UserIDText = file.Text();
    h.SensorOptions = file.Bytes();
    h.StartStamp = file.Bytes();
    h.StopStamp = file.Bytes();
}

}  // namespace

// ---- Session headers ------------------------------------------------------------

void VL_WriteSessionHeader(DataFileItemWriter& file, const HVX3VLSessionHeader& h) {
    // The Vexa Lite header carries four sensors: O2, LEL, TOX1 and TOX2.
    WriteHeaderStart(file, h);
    for (const QString& serial : {h.O2SerialNumber.text(), h.LELSerialNumber.text(), h.TOX1SerialNumber.text(),
                                  h.TOX2SerialNumber.text()})
        file.Text(CleanFixedText(serial));
    for (const QString& name : {h.O2GasName.text(), h.LELGasName.text(), h.TOX1GasName.text(), h.TOX2GasName.text()})
        file.Text(DecodeSensorNameUpToNul(name));
    for (qint32 v : {h.O2Low, h.O2Peak, h.O2Average, h.LELMin, h.LELPeak, h.LELAverage, h.TOX1Min, h.TOX2Min,
                     h.TOX1Peak, h.TOX2Peak, h.TOX1STEL, h.TOX2STEL, h.TOX1TWA, h.TOX2TWA, h.TOX1Average,
                     h.TOX2Average, h.LowTemperature, h.PeakTemperature, h.O2LowAlarm, h.O2HighAlarm,
                     h.LELCeilingAlarm, h.TOX1CeilingAlarm, h.TOX1STELAlarm, h.TOX1TWAAlarm, h.TOX2CeilingAlarm,
                     h.TOX2STELAlarm, h.TOX2TWAAlarm})
        file.Number(v);
    for (const PackedTimestamp& stamp : {h.LELSpanCalStamp, h.TOX1SpanCalStamp, h.TOX2SpanCalStamp, h.O2ZeroCalStamp,
                                         h.LELZeroCalStamp, h.TOX1ZeroCalStamp, h.TOX2ZeroCalStamp})
        file.Bytes(stamp);
    file.Text(h.FirmwareText);
    file.Bytes(h.AlarmFlags);
    // The reader takes no session alarm byte after the firmware of 1.17 and
    // older, so none is written: the file then reads back item for item.
    if (!VL_SessionWithoutAlarmByte(h.FirmwareText)) file.Number(h.SessionAlarmByte);
    file.EndLine();
    // RecordCount stands on a line of its own and is read back with the 16-bit bounds.
    file.Number(h.RecordCount);
    file.EndLine();
    file.Text(h.Comment);
    file.EndLine();
}

void VL_ReadSessionHeader(DataFileItemReader& file, HVX3VLSessionHeader& h) {
    ReadHeaderStart(file, h);
    for (FixedText<6>* serial : {&h.O2SerialNumber, &h.LELSerialNumber, &h.TOX1SerialNumber, &h.TOX2SerialNumber})
        *serial = CleanFixedText(file.Text());
    h.O2GasName = file.Text();
    h.LELGasName = file.Text();
    h.TOX1GasName = file.Text();
    h.TOX2GasName = file.Text();
    for (qint32* v : {&h.O2Low, &h.O2Peak, &h.O2Average, &h.LELMin, &h.LELPeak, &h.LELAverage, &h.TOX1Min,
                      &h.TOX2Min, &h.TOX1Peak, &h.TOX2Peak, &h.TOX1STEL, &h.TOX2STEL, &h.TOX1TWA, &h.TOX2TWA,
                      &h.TOX1Average, &h.TOX2Average, &h.LowTemperature, &h.PeakTemperature, &h.O2LowAlarm,
                      &h.O2HighAlarm, &h.LELCeilingAlarm, &h.TOX1CeilingAlarm, &h.TOX1STELAlarm, &h.TOX1TWAAlarm,
                      &h.TOX2CeilingAlarm, &h.TOX2STELAlarm, &h.TOX2TWAAlarm})
        *v = Long(file);
    for (PackedTimestamp* stamp : {&h.LELSpanCalStamp, &h.TOX1SpanCalStamp, &h.TOX2SpanCalStamp, &h.O2ZeroCalStamp,
                                   &h.LELZeroCalStamp, &h.TOX1ZeroCalStamp, &h.TOX2ZeroCalStamp})
        *stamp = file.Bytes();
    // The firmware text must be in place before the alarm-byte decision below, which depends on
    // it.
    ReadFirmwareText(file, h);
    h.AlarmFlags = file.Bytes();
    // For "1.17", no byte is read, SessionAlarmByte becomes 0 and the text becomes "1.18". That is
    // above 1170 thousandths, so a later VL_WriteSessionHeader writes the byte and the written
    // file reads back with it.
    if (VL_SessionWithoutAlarmByte(h.FirmwareText)) {
        h.SessionAlarmByte = 0;
        h.FirmwareText = QStringLiteral("1.18");
    } else {
        // The alarm byte is read with the bounds 0 to 255.
        h.SessionAlarmByte = quint8(file.Number(0, 255));
    }
    // With the 16-bit bounds, one session counts at most 32767 records; the decoder refuses
    // negative counts.
    h.RecordCount = Integer(file);
    h.Comment = file.Text();
}

void HVX3_WriteSessionHeader(DataFileItemWriter& file, const HVX3VLSessionHeader& h) {
    // Halvex 3 headers carry six sensors, and the HC items are always written here; only the
    // reader depends on the format number.
    WriteHeaderStart(file, h);
    for (const QString& serial : {h.O2SerialNumber.text(), h.LELSerialNumber.text(), h.TOX1SerialNumber.text(),
                                  h.TOX2SerialNumber.text(), h.TOX3SerialNumber.text(), h.CO2SerialNumber.text()})
        file.Text(CleanFixedText(serial));
    for (const QString& name : {h.O2GasName.text(), h.LELGasName.text(), h.TOX1GasName.text(), h.TOX2GasName.text(),
                                h.TOX3GasName.text(), h.CO2GasName.text()})
        file.Text(DecodeSensorNameUpToNul(name));
    for (qint32 v : {h.O2Low, h.O2Peak, h.O2Average, h.LELMin, h.LELPeak, h.LELAverage, h.HCMin, h.HCPeak,
                     h.HCPeakSTEL, h.HCTWA, h.HCAverage, h.TOX1Min, h.TOX2Min, h.TOX3Min, h.CO2Min, h.TOX1Peak,
                     h.TOX2Peak, h.TOX3Peak, h.CO2Peak, h.TOX1STEL, h.TOX2STEL, h.TOX3STEL, h.CO2STEL, h.TOX1TWA,
                     h.TOX2TWA, h.TOX3TWA, h.CO2TWA, h.TOX1Average, h.TOX2Average, h.TOX3Average, h.CO2Average,
                     h.LowTemperature, h.PeakTemperature, h.O2LowAlarm, h.O2HighAlarm, h.LELCeilingAlarm,
                     h.HCCeilingAlarm, h.TOX1CeilingAlarm, h.TOX1STELAlarm, h.TOX1TWAAlarm, h.TOX2CeilingAlarm,
                     h.TOX2STELAlarm, h.TOX2TWAAlarm, h.TOX3CeilingAlarm, h.TOX3STELAlarm, h.TOX3TWAAlarm,
                     h.CO2CeilingAlarm, h.CO2STELAlarm, h.CO2TWAAlarm})
        file.Number(v);
    for (const PackedTimestamp& stamp :
         {h.LELSpanCalStamp, h.HCSpanCalStamp, h.TOX1SpanCalStamp, h.TOX2SpanCalStamp, h.TOX3SpanCalStamp,
          h.CO2SpanCalStamp, h.O2ZeroCalStamp, h.LELZeroCalStamp, h.HCZeroCalStamp, h.TOX1ZeroCalStamp,
          h.TOX2ZeroCalStamp, h.TOX3ZeroCalStamp, h.CO2ZeroCalStamp})
        file.Bytes(stamp);
    file.Text(h.FirmwareText);
    file.Bytes(h.AlarmFlags);
    file.Bytes(h.AlarmFlags2);
    file.Number(h.SessionAlarmByte);
    file.EndLine();
    // The HC gas index, the HC gas ratio and the record count each stand on a line of their own.
    for (qint64 v : {qint64(h.HCCalGasIndex), qint64(h.HCCalGasRatio), qint64(h.RecordCount)}) {
        file.Number(v);
        file.EndLine();
    }
    file.Text(h.Comment);
    file.EndLine();
}

void HVX3_ReadSessionHeader(DataFileItemReader& file, int formatNumber, HVX3VLSessionHeader& h) {
    // Format numbers below 2 hold no HC items. For format 1, the HC statistics become -999, the HC
    // ceiling alarm, gas index and gas ratio become 0, and both HC calibration stamps are empty.
    const bool hasHC = formatNumber >= 2;
    ReadHeaderStart(file, h);
    for (FixedText<6>* serial : {&h.O2SerialNumber, &h.LELSerialNumber, &h.TOX1SerialNumber, &h.TOX2SerialNumber,
                                 &h.TOX3SerialNumber, &h.CO2SerialNumber})
        *serial = CleanFixedText(file.Text());
    for (FixedText<4>* name : {&h.O2GasName, &h.LELGasName}) *name = file.Text();
    for (FixedText<5>* name : {&h.TOX1GasName, &h.TOX2GasName, &h.TOX3GasName, &h.CO2GasName}) *name = file.Text();
    for (qint32* v : {&h.O2Low, &h.O2Peak, &h.O2Average, &h.LELMin, &h.LELPeak, &h.LELAverage}) *v = Long(file);
    for (qint32* v : {&h.HCMin, &h.HCPeak, &h.HCPeakSTEL, &h.HCTWA, &h.HCAverage}) *v = hasHC ? Long(file) : -999;
    for (qint32* v : {&h.TOX1Min, &h.TOX2Min, &h.TOX3Min, &h.CO2Min, &h.TOX1Peak, &h.TOX2Peak, &h.TOX3Peak,
                      &h.CO2Peak, &h.TOX1STEL, &h.TOX2STEL, &h.TOX3STEL, &h.CO2STEL, &h.TOX1TWA, &h.TOX2TWA,
                      &h.TOX3TWA, &h.CO2TWA, &h.TOX1Average, &h.TOX2Average, &h.TOX3Average, &h.CO2Average,
                      &h.LowTemperature, &h.PeakTemperature, &h.O2LowAlarm, &h.O2HighAlarm, &h.LELCeilingAlarm})
        *v = Long(file);
    h.HCCeilingAlarm = hasHC ? Long(file) : 0;
    for (qint32* v : {&h.TOX1CeilingAlarm, &h.TOX1STELAlarm, &h.TOX1TWAAlarm, &h.TOX2CeilingAlarm, &h.TOX2STELAlarm,
                      &h.TOX2TWAAlarm, &h.TOX3CeilingAlarm, &h.TOX3STELAlarm, &h.TOX3TWAAlarm, &h.CO2CeilingAlarm,
                      &h.CO2STELAlarm, &h.CO2TWAAlarm})
        *v = Long(file);
    // The HC span and zero stamps sit between other stamps, so this order must follow the file
    // exactly.
    h.LELSpanCalStamp = file.Bytes();
    h.HCSpanCalStamp = hasHC ? file.Bytes() : PackedTimestamp{};
    for (PackedTimestamp* stamp : {&h.TOX1SpanCalStamp, &h.TOX2SpanCalStamp, &h.TOX3SpanCalStamp, &h.CO2SpanCalStamp,
                                   &h.O2ZeroCalStamp, &h.LELZeroCalStamp})
        *stamp = file.Bytes();
    h.HCZeroCalStamp = hasHC ? file.Bytes() : PackedTimestamp{};
    for (PackedTimestamp* stamp : {&h.TOX1ZeroCalStamp, &h.TOX2ZeroCalStamp, &h.TOX3ZeroCalStamp, &h.CO2ZeroCalStamp})
        *stamp = file.Bytes();
    ReadFirmwareText(file, h);
    h.AlarmFlags = file.Bytes();
    h.AlarmFlags2 = file.Bytes();
    h.SessionAlarmByte = quint8(file.Number(0, 255));
    h.HCCalGasIndex = hasHC ? Long(file) : 0;
    h.HCCalGasRatio = hasHC ? Long(file) : 0;
    h.RecordCount = Integer(file);
    h.Comment = file.Text();
    // The file keeps no structure version, yet it decides whether the session's
    // HC group is shown: take the one a download gives a session of this
    // firmware (1 below 2.00, else 2), so no logged HC reading is hidden.
    h.StructureVersion = Val(h.FirmwareText) < 2 ? 1 : 2;
}

// ---- Datalogger records ------------------------------------------------------------

void VL_WriteDataloggerRecord(DataFileItemWriter& file, const HVX3VLDataloggerRecord& record) {
    // Copied because the group builders take a non-const record to hand out writable pointers.
    HVX3VLDataloggerRecord r = record;
    WriteRecordStart(file, r);
    file.Text(r.AlarmFlagsText);
    WriteRecordReadings(file, r);
    WriteGroup(file, TOX1Group(r));
    WriteGroup(file, TOX2Group(r));
    file.EndLine();
}

// Reads in the order VL_WriteDataloggerRecord writes: session number, two words, flags, flag text,
// readings, then the TOX1 and TOX2 groups.
void VL_ReadDataloggerRecord(DataFileItemReader& file, HVX3VLDataloggerRecord& r) {
    r.SessionNumber = Integer(file);
    r.LeadWord = Long(file);
    r.TempBatteryWord = Long(file);
    r.AlarmFlags = file.Bytes();
    r.AlarmFlagsText = file.Text();
    for (qint32* v : {&r.TrailWord, &r.O2Min, &r.O2Max, &r.O2Average, &r.LELPeak, &r.LELAverage}) *v = Long(file);
    ReadGroup(file, TOX1Group(r));
    ReadGroup(file, TOX2Group(r));
}

void HVX3_WriteDataloggerRecord(DataFileItemWriter& file, const HVX3VLDataloggerRecord& record) {
    // Copied for the same reason as in VL_WriteDataloggerRecord: the group builders need a
    // non-const record.
    HVX3VLDataloggerRecord r = record;
    WriteRecordStart(file, r);
    // The Halvex 3 record adds a second flag array, and its text, after the first.
    file.Bytes(r.AlarmFlags2);
    file.Text(r.AlarmFlagsText);
    file.Text(r.AlarmFlags2Text);
    WriteRecordReadings(file, r);
    // HC, TOX1 and TOX2 share a line; TOX3 and CO2 each end their own.
    WriteGroup(file, HCGroup(r));
    WriteGroup(file, TOX1Group(r));
    WriteGroup(file, TOX2Group(r));
    file.EndLine();
    WriteGroup(file, TOX3Group(r));
    file.EndLine();
    WriteGroup(file, CO2Group(r));
    file.EndLine();
}

void HVX3_ReadDataloggerRecord(DataFileItemReader& file, int formatNumber, HVX3VLDataloggerRecord& r) {
    r.SessionNumber = Integer(file);
    r.LeadWord = Long(file);
    r.TempBatteryWord = Long(file);
    r.AlarmFlags = file.Bytes();
    r.AlarmFlags2 = file.Bytes();
    r.AlarmFlagsText = file.Text();
    r.AlarmFlags2Text = file.Text();
    for (qint32* v : {&r.TrailWord, &r.O2Min, &r.O2Max, &r.O2Average, &r.LELPeak, &r.LELAverage}) *v = Long(file);
    // Records of format number below 2 carry no HC group, so the record's HC members are not set
    // here.
    if (formatNumber >= 2) ReadGroup(file, HCGroup(r));
    ReadGroup(file, TOX1Group(r));
    ReadGroup(file, TOX2Group(r));
    ReadGroup(file, TOX3Group(r));
    ReadGroup(file, CO2Group(r));
}

// ---- Whole files -----------------------------------------------------------------------

QByteArray HVX3_VL_EncodeDataFile(int model, const HVX3VLDatalogger& data) {
    // Any model number other than VexaLiteModel is encoded as Halvex 3.
    const bool hvx3 = model != VexaLiteModel;
    DataFileItemWriter file;
    if (hvx3) {
        // Only Halvex 3 files start with a format number; Vexa Lite files begin with the session
        // count.
        file.Number(HVX3DataFileFormat);
        file.EndLine();
    }
    // Every header goes before any record; records are written in the order held, tied to their
    // sessions only by SessionNumber.
    file.Number(qint64(data.Sessions.size()));
    file.EndLine();
    for (const HVX3VLSessionHeader& header : data.Sessions)
        hvx3 ? HVX3_WriteSessionHeader(file, header) : VL_WriteSessionHeader(file, header);
    for (const HVX3VLDataloggerRecord& record : data.Records)
        hvx3 ? HVX3_WriteDataloggerRecord(file, record) : VL_WriteDataloggerRecord(file, record);
    return file.Result();
}

HVX3VLDataFileContent HVX3_VL_DecodeDataFile(int model, const QByteArray& bytes,
                                             const std::function<void(const QString&)>& progress) {
    const bool hvx3 = model != VexaLiteModel;
    const QString name = hvx3 ? QStringLiteral("Halvex 3") : QStringLiteral("Vexa Lite");
    // A null progress function is allowed; the texts then go nowhere.
    auto show = [&](const QString& text) {
        if (progress) progress(text);
    };
    HVX3VLDataFileContent content;
    DataFileItemReader file(bytes);
    // Returns a copy of content marked Error with the reader's number and description, keeping the
    // sessions and records read so far.
    auto fail = [&]() {
        content.outcome = HVX3VLDataFileContent::Error;
        content.errorNumber = file.ErrorNumber();
        content.errorDescription = file.ErrorDescription();
        return content;
    };

    show(UITexts[1103] + name + UITexts[1104]);
    // The format number is read with the 16-bit bounds and passed to every header and record read
    // below.
    if (hvx3) content.formatNumber = int(file.Number(IntegerMin, IntegerMax));
    const qint64 sessions = file.Number(IntegerMin, IntegerMax);
    if (file.Failed()) return fail();
    // Counts outside the stores are refused before anything is read into them.
    if (sessions < 0 || !HVX3_VL_SessionCountFits(std::max<qint64>(sessions, 1))) {
        file.Fail(SubscriptOutOfRange, "Subscript out of range");
        return fail();
    }

    qint64 records = 0;
    // With zero sessions, the store check above uses 1, neither loop runs, and the file must end
    // right after the count.
    for (qint64 i = 1; i <= sessions; ++i) {
        // Running out of items before all headers are read is its own outcome, carrying no error
        // number.
        if (file.AtEnd()) {
            content.outcome = HVX3VLDataFileContent::SessionsEnded;
            return content;
        }
        // The share of headers reached, rounded half to even: the 1st of 4 shows 25, and the 3rd
        // of 8 gives 37.5, shown as 38.
        show(UITexts[1103] + name + UITexts[1107] + Str(RoundHalfEven(double(i) / double(sessions) * 100)) +
             UITexts[1108]);
        HVX3VLSessionHeader header;
        hvx3 ? HVX3_ReadSessionHeader(file, content.formatNumber, header) : VL_ReadSessionHeader(file, header);
        if (file.Failed()) return fail();
        // Negative counts add nothing here and are refused just below.
        records += std::max<qint64>(header.RecordCount, 0);
        // No session holds more points than the record store; the table
        // window sizes itself by this count.
        const bool pointsFit = HVX3_VL_RecordCountFits(header.PointCount);
        // The running total is checked after each header, so counts that together overflow the
        // record store fail at the header that crosses the limit.
        if (header.RecordCount < 0 || !HVX3_VL_RecordCountFits(records) || !pointsFit) {
            file.Fail(SubscriptOutOfRange, "Subscript out of range");
            return fail();
        }
        content.data.Sessions.push_back(header);
    }

    show(UITexts[1057] + name);
    // Every count has already been checked to fit the store, so this reservation is bounded.
    content.data.Records.reserve(std::size_t(records));
    for (qint64 i = 1; i <= records; ++i) {
        // Running out of items before all records are read returns the RecordsEnded outcome, with
        // no error number.
        if (file.AtEnd()) {
            content.outcome = HVX3VLDataFileContent::RecordsEnded;
            return content;
        }
        // Progress shows at records 1, 101, 201 and so on, and at the last; with 250 records, at
        // 1, 101, 201 and 250.
        if (i % 100 == 1 || i == records)
            show(UITexts[1109] + name + UITexts[1111] + Str(RoundHalfEven(double(i) / double(records) * 100)) +
                 UITexts[1108]);
        HVX3VLDataloggerRecord record;
        hvx3 ? HVX3_ReadDataloggerRecord(file, content.formatNumber, record) : VL_ReadDataloggerRecord(file, record);
        if (file.Failed()) return fail();
        // A record must belong to one of the file's sessions.
        if (record.SessionNumber < 1 || record.SessionNumber > sessions) {
            file.Fail(SubscriptOutOfRange, "Subscript out of range");
            return fail();
        }
        content.data.Records.push_back(record);
    }
    // Items after the last record: this is not a file of the model (a
    // Vexa Lite file read as a Halvex 3 one starts like an empty download).
    if (!file.AtEnd()) {
        file.Fail(InvalidFileFormat, "Bad file format");
        return fail();
    }
    // Only a file that read every header and record and ended exactly after them reaches Read.
    content.outcome = HVX3VLDataFileContent::Read;
    return content;
}

}  // namespace fenlor
