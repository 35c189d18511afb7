/*
 * Converts between the hex-digit replies of Vexa Lite and Halvex 3 instruments and the program's
 * records. Unit and sensor images, name lists and the clock go both ways; session headers and
 * datalogger records are only decoded. HexIn reads a reply member by member from 1-based position
 * 7, and HexOut writes the same member kinds back. The Walk templates list each image's members
 * once and run with either object, so decode and encode follow one order. Decoders fill a fresh
 * record and assign it only after every read succeeded, so a failed reply leaves the caller's
 * record as it was; trace helpers turn decoded records into labelled lines.
 */
#include "families/vexalite_halvex/VexaLite_HVX3_Codec.h"

#include "core/UITexts.h"
#include "core/Utilities.h"
#include "link/frmDebug.h"
#include "platform/Format.h"
#include "platform/RuntimeError.h"

#include <QDate>

namespace fenlor {

namespace {

// Reads an image member by member from a 1-based position. The number
// readers raise RuntimeError on a digit that is not hex; the decoders turn
// that into a refused reply.
class HexIn {
public:
    // Holds a reference to the reply, which must outlive the reader. position_ is the 1-based
    // index of the next digit, and each reader consumes its digits from there.
    HexIn(const QString& text, int position) : text_(text), position_(position) {}
    int position() const { return position_; }
    // Everything from the current position to the end. Decoders store it as RestText, and an
    // encode writes it back unchanged.
    QString rest() const { return text_.mid(position_ - 1); }

    // Low byte first (unit and sensor blocks).
    void word(qint32& value) { value = ReadHexLongLE(text_, position_, 4); }
    // Eight digits, low byte first.
    void long32(qint32& value) { value = ReadHexLongLE(text_, position_, 8); }
    // Two digits, one byte.
    void byte(qint32& value) { value = ReadHexByte(text_, position_, 2); }
    // Bytes with the first one on the wire going to the highest index.
    template <std::size_t K>
    void bytesReversed(std::array<quint8, K>& bytes, QString* digits = nullptr) {
        // The raw digits are copied before they are read, so the kept text is exactly what the
        // reply held.
        if (digits) *digits = text_.mid(position_ - 1, int(2 * K));
        // Example with K = 4 and digits 11223344: bytes[3] gets 0x11 and bytes[0] gets 0x44.
        for (int i = int(K) - 1; i >= 0; --i) bytes[i] = ReadHexByte(text_, position_, 2);
    }
    template <int N>
    void text(FixedText<N>& text) { text = ReadHexString(text_, position_, 2 * N); }
    // Each character takes two digits, so this reads 2 × characters digits.
    void text(QString& text, int characters) { text = ReadHexString(text_, position_, 2 * characters); }
    // GasNameHex is kept beside the name, and it is what an upload sends back.
    void gasName(FixedText<5>& name, FixedText<10>& digits) {
        // Five name characters are ten digits. They are copied before decoding so HexOut::gasName
        // can send them back unchanged.
        digits = text_.mid(position_ - 1, 10);
        text(name);
    }

    // High byte first (session headers and datalogger records).
    qint32 wordHighFirst() { return ReadHexLong(text_, position_, 4); }
    // A high-first word passed through WordToSignedNoMax; the statistic members of headers and
    // records are read this way.
    qint32 statistic() { return WordToSignedNoMax(wordHighFirst()); }
    qint32 long32HighFirst() { return ReadHexLong(text_, position_, 8); }
    quint8 byteValue() { return ReadHexByte(text_, position_, 2); }
    // Bytes with the first one on the wire at index 0.
    Bytes4 bytesInOrder(QString* digits = nullptr) {
        // The raw digits are copied first, as in bytesReversed, but here the first byte on the
        // wire lands at index 0.
        if (digits) *digits = text_.mid(position_ - 1, 8);
        Bytes4 bytes{};
        for (quint8& b : bytes) b = ReadHexByte(text_, position_, 2);
        return bytes;
    }
    QString textOf(int characters) { return ReadHexString(text_, position_, 2 * characters); }

private:
    // A reference, so the reply must outlive this reader.
    const QString& text_;
    int position_;
};

// Each character is upper-cased before the check, so lower-case digits pass; an empty text passes
// as well.
bool IsHexDigits(const QString& text) {
    for (QChar c : text) {
        const char16_t u = c.toUpper().unicode();
        if (!((u >= '0' && u <= '9') || (u >= 'A' && u <= 'F'))) return false;
    }
    return true;
}

// Writes the inverse forms of HexIn's low-byte-first members; remembers any
// value its field cannot hold.
class HexOut {
public:
    // The accepted range covers both signed and unsigned 16-bit values. A value outside it fails
    // the result, though its digits are still appended.
    void word(qint32 value) {
        // Once ok_ is false it stays false for the rest of the walk.
        ok_ = ok_ && value >= -32768 && value <= 65535;
        out_ += LongToHex4Swapped(value);
    }
    // No range check, since every qint32 fits in eight digits.
    void long32(qint32 value) { out_ += LongToHex8Swapped(value); }
    void byte(qint32 value) {
        ok_ = ok_ && value >= 0 && value <= 255;
        // Masked because LongToHex2 gives more than two digits for a value above 0xFF or a
        // negative one.
        out_ += LongToHex2(value & 0xFF);
    }
    template <std::size_t K>
    void bytesReversed(const std::array<quint8, K>& bytes, const QString* = nullptr) {
        // Highest index first, the inverse of HexIn::bytesReversed. The digits pointer that HexIn
        // fills is ignored here.
        for (int i = int(K) - 1; i >= 0; --i) out_ += ByteToHex2(bytes[i]);
    }
    template <int N>
    void text(const FixedText<N>& text) { out_ += HVX3_VL_TextToHex(text, N); }
    void text(const QString& text, int characters) { out_ += HVX3_VL_TextToHex(text, characters); }
    // The decoded name is ignored. The raw digits kept by HexIn::gasName go back upper-cased, and
    // the result fails unless every one is a hex digit.
    void gasName(const FixedText<5>&, const FixedText<10>& digits) {
        ok_ = ok_ && IsHexDigits(digits);
        out_ += digits.text().toUpper();
    }
    // Appended unchecked and unchanged.
    void rest(const QString& hex) { out_ += hex; }

    // Empty when any word, byte or gas-name check failed at any point of the walk.
    std::optional<QString> result() const { return ok_ ? std::optional<QString>(out_) : std::nullopt; }

private:
    QString out_;
    bool ok_ = true;
};

// ---- Unit images ---------------------------------------------------------------
// Each walk lists the members in image order once; decoding reads them with
// HexIn, encoding writes them with HexOut, so the two can never disagree.
// `Unit` is HVX3VLUnitData when decoding and const HVX3VLUnitData when encoding.

// Positions 7..138 of both models.
template <class Io, class Unit>
void WalkUnitHead(Io& io, Unit& u) {
    io.word(u.UnitID);
    io.word(u.SoftwareVersion);
    io.bytesReversed(u.SensorOptions, &u.SensorOptionsText);
    io.word(u.SensorStatus);
    io.word(u.SecurityBeepInterval);
    io.word(u.DataloggerInterval);
    io.word(u.SessionCounter);
    io.word(u.LocationNumber);
    io.text(u.LocationText);
    io.text(u.UserIDText);
    io.word(u.BaudRate);
    io.long32(u.SpareLong);
    io.bytesReversed(u.SpareBytes);
    io.word(u.O2AutoSpanValue);
    io.word(u.LELAutoSpanValue);
    io.word(u.TOX1AutoSpanValue);
    io.word(u.TOX2AutoSpanValue);
}

// Offset and gain of the O2 and combustible bases, at the same place relative to the shared ranges
// in both unit layouts.
template <class Io, class Unit>
void WalkBaseO2LEL(Io& io, Unit& u) {
    io.word(u.BaseO2Offset);
    io.word(u.BaseO2Gain);
    io.word(u.BaseLELOffset);
    io.word(u.BaseLELGain);
}

// Positions 179..258 of both models.
template <class Io, class Unit>
void WalkSensorNames(Io& io, Unit& u) {
    io.text(u.O2SensorName, 4);
    io.text(u.O2SensorSerial, 6);
    io.text(u.LELSensorName, 4);
    io.text(u.LELSensorSerial, 6);
    io.text(u.TOX1SensorName, 4);
    io.text(u.TOX1SensorSerial, 6);
    io.text(u.TOX2SensorName, 4);
    io.text(u.TOX2SensorSerial, 6);
}

// From UnitLanguage to AlarmFrequency2.
template <class Io, class Unit>
void WalkDisplaySettings(Io& io, Unit& u) {
    io.word(u.UnitLanguage);
    io.word(u.Passcode);
    io.bytesReversed(u.OptionBytes, &u.OptionBytesText);
    io.byte(u.BacklightTimeout);
    io.byte(u.PotPosition);
    io.word(u.SpareWord);
    io.word(u.AlarmFrequency1);
    io.word(u.AlarmFrequency2);
}

template <class Io, class Unit>
void WalkO2ToTOX2Diagnostics(Io& io, Unit& u) {
    io.word(u.O2DiagnosticsCounts);
    io.word(u.LELDiagnosticsCounts);
    io.word(u.TOX1DiagnosticsCounts);
    io.word(u.TOX2DiagnosticsCounts);
}

// The Halvex 3 walk puts its TOX3 and CO2 diagnostics between this range and the O2-to-TOX2 one;
// the Vexa Lite has nothing between them.
template <class Io, class Unit>
void WalkBatteryToTemperature(Io& io, Unit& u) {
    io.word(u.BatteryDiagnosticsCounts);
    io.word(u.Channel2Counts);
    io.word(u.Channel3Counts);
    io.word(u.TemperatureReading);
}

// From UnitSerialNumber to CalReminderDays.
template <class Io, class Unit>
void WalkSerialAndCalibration(Io& io, Unit& u) {
    io.long32(u.UnitSerialNumber);
    io.long32(u.CarriedLong1);
    io.long32(u.CarriedLong2);
    io.bytesReversed(u.LastFullCalStamp);
    io.byte(u.CalReminderDays);
}

// The Vexa Lite unit image. The member order is the wire order, so moving any line shifts every
// later member on both decode and encode.
template <class Io, class Unit>
void WalkVLUnit(Io& io, Unit& u) {
    WalkUnitHead(io, u);
    WalkBaseO2LEL(io, u);
    io.word(u.BaseTOX1Offset);
    io.word(u.BaseTOX2Offset);
    io.word(u.BaseTOX1BOffset);
    io.word(u.BaseTOX1BGain);
    io.word(u.BaseTOX2AOffset);
    io.word(u.BaseTOX12AGain);
    WalkSensorNames(io, u);
    io.word(u.BaseTOX2BOffset);
    io.word(u.BaseTOX2BGain);
    io.word(u.BaseLELBridgeOffset);
    io.word(u.ProveLELMax);
    io.word(u.ProveTOX1Max);
    io.word(u.ProveTOX2Max);
    io.word(u.BurnO2Min);
    io.word(u.BurnO2Max);
    io.word(u.BurnLELMin);
    io.word(u.BurnLELMax);
    io.word(u.BurnTOX1Min);
    io.word(u.BurnTOX1Max);
    io.word(u.BurnTOX2Min);
    io.word(u.BurnTOX2Max);
    io.text(u.BurnTOX1Name, 6);
    io.text(u.BurnTOX2Name, 6);
    WalkDisplaySettings(io, u);
    WalkO2ToTOX2Diagnostics(io, u);
    WalkBatteryToTemperature(io, u);
    // The Vexa Lite image keeps the prove O2 minimum after the temperature.
    io.word(u.ProveO2Min);
    WalkSerialAndCalibration(io, u);
    io.byte(u.VLSpareByte);
    io.byte(u.VLClearByte);
}

// The Halvex 3 unit image. It uses the same shared ranges as the Vexa Lite, with TOX3, CO2,
// dilution and pump members between and after them, and it ends with ProveO2Zero, where the Vexa
// Lite ends with its two spare bytes.
template <class Io, class Unit>
void WalkHVX3Unit(Io& io, Unit& u) {
    WalkUnitHead(io, u);
    io.word(u.TOX3AutoSpanValue);
    io.word(u.CO2AutoSpanValue);
    WalkBaseO2LEL(io, u);
    io.word(u.BaseCO2ActiveOffset);
    io.word(u.BaseCO2ActiveGain);
    io.word(u.BaseCO2RefOffset);
    io.word(u.BaseCO2RefGain);
    WalkSensorNames(io, u);
    io.text(u.TOX3SensorName, 4);
    io.text(u.TOX3SensorSerial, 6);
    io.text(u.CO2SensorName, 4);
    io.text(u.CO2SensorSerial, 6);
    io.word(u.ProveO2Min);
    io.word(u.ProveLELMax);
    io.word(u.ProveTOX1Max);
    io.word(u.ProveTOX2Max);
    io.word(u.ProveTOX3Max);
    io.word(u.ProveCO2Max);
    io.word(u.BurnO2Min);
    io.word(u.BurnO2Max);
    io.word(u.BurnLELMin);
    io.word(u.BurnLELMax);
    io.word(u.BurnTOX1Min);
    io.word(u.BurnTOX1Max);
    io.word(u.BurnTOX2Min);
    io.word(u.BurnTOX2Max);
    io.word(u.BurnTOX3Min);
    io.word(u.BurnTOX3Max);
    io.word(u.BurnCO2Min);
    io.word(u.BurnCO2Max);
    io.text(u.BurnTOX1Name, 6);
    io.text(u.BurnTOX2Name, 6);
    io.text(u.BurnTOX3Name, 6);
    WalkDisplaySettings(io, u);
    WalkO2ToTOX2Diagnostics(io, u);
    io.word(u.TOX3DiagnosticsCounts);
    io.word(u.CO2ActiveDiagnosticsCounts);
    io.word(u.CO2RefDiagnosticsCounts);
    WalkBatteryToTemperature(io, u);
    io.word(u.SampleGain);
    io.word(u.SampleOffset);
    io.word(u.DilutionGain);
    io.word(u.DilutionOffset);
    io.word(u.O2DilutionSpan);
    io.word(u.LELDilutionSpan);
    io.word(u.TOX1DilutionSpan);
    io.word(u.TOX2DilutionSpan);
    io.word(u.TOX3DilutionSpan);
    io.word(u.CO2DilutionSpan);
    io.word(u.O2DilutionZero);
    io.word(u.LELDilutionZero);
    io.word(u.TOX1DilutionZero);
    io.word(u.TOX2DilutionZero);
    io.word(u.TOX3DilutionZero);
    io.word(u.CO2DilutionZero);
    WalkSerialAndCalibration(io, u);
    io.word(u.MainPumpMinAllow);
    io.word(u.MainPumpMaxAllow);
    io.word(u.MainPumpDiffMin);
    io.word(u.MainPumpNormMin);
    io.word(u.DilPumpMinAllow);
    io.word(u.DilPumpMaxAllow);
    io.word(u.InPumpMinAllow);
    io.word(u.InPumpMaxAllow);
    io.byte(u.LCDType);
    io.word(u.InletPressureCounts);
    io.long32(u.TotalRuntime);
    io.word(u.ProveO2Zero);
}

// The sensor image, laid out the same for both models. It opens with the gas name, which an encode
// sends back as its raw digits.
template <class Io, class Sensor>
void WalkSensor(Io& io, Sensor& s) {
    io.gasName(s.GasName, s.GasNameHex);
    io.text(s.SerialNumber);
    io.text(s.ManufacturerSerialNumber);
    io.text(s.ManufactureLocation);
    io.word(s.ManufactureDate);
    io.word(s.WarrantyExpirationDate);
    io.word(s.DefaultLowAlarm);
    io.word(s.DefaultCeilingAlarm);
    io.word(s.DefaultSTELAlarm);
    io.word(s.DefaultTWAAlarm);
    io.word(s.LowAlarm);
    io.word(s.CeilingAlarm);
    io.word(s.STELAlarm);
    io.word(s.TWAAlarm);
    io.word(s.LowTempAlarm);
    io.word(s.HighTempAlarm);
    io.word(s.SensorOptionBits);
    io.bytesReversed(s.ServiceDueStamp);
    io.word(s.SpareWord1);
    io.word(s.SpareWord2);
    io.word(s.SpareWord3);
    io.word(s.SpareWord4);
    io.word(s.SensorTypeCode);
    io.word(s.SpanGasConcentration);
    // Every point of both correction tables goes as one word each, zero table first.
    for (auto& point : s.ZeroCorrection) io.word(point);
    for (auto& point : s.SpanCorrection) io.word(point);
    io.word(s.GasFactor1);
    io.word(s.GasFactor2);
    // Each zero calibration stamp alternates with the span stamp of its number.
    for (int i = 1; i <= 8; ++i) {
        // Index 0 of each stamp array is never walked. Entries 1 to 8 match the 1-based entry
        // numbers the calibration history reads.
        io.bytesReversed(s.ZeroCalStamps[i]);
        io.bytesReversed(s.SpanCalStamps[i]);
    }
    io.word(s.SpareWord5);
    io.word(s.SpareWord6);
    io.word(s.SpareWord7);
    io.word(s.SpareWord8);
    io.word(s.HCCalGasRatio);
    io.word(s.HCCalGasIndex);
    io.word(s.HCLinkToLELScale);
    io.word(s.AutoCalLevel);
    io.byte(s.SensorSoftwareVersion);
    io.byte(s.SensorVersion);
    io.word(s.GasScaledLevel);
    io.word(s.AutoCalMin);
    io.word(s.AutoCalMax);
    io.word(s.PlusAutoCalMin);
    io.word(s.PlusAutoCalMax);
    io.word(s.SpareWord9);
    io.word(s.SpareWord10);
    io.word(s.SpareWord11);
    io.byte(s.SpareByte);
    io.byte(s.LastCalTemperature);
    io.word(s.SpareWord12);
    io.word(s.WarningAlarm);
}

// Decodes a whole image from character 7 into a new record, which replaces
// `record` only when the reply is long enough and every number reads; nothing
// of an earlier instrument survives in the members this image lacks.
template <class Record, class Walk>
bool DecodeImage(Record& record, const QString& reply, int minLength, Walk walk) {
    // A reply that is too short is refused before any read.
    if (reply.size() < minLength) return false;
    // Default-constructed, so members the walk does not touch start empty.
    Record decoded;
    try {
        HexIn in(reply, 7);
        walk(in, decoded);
        // The walk must end just after the image's last digit, at minLength + 1; anything beyond
        // that is kept as RestText.
        Q_ASSERT(in.position() == minLength + 1);
        decoded.RestText = in.rest();
    } catch (const RuntimeError&) {
        // record has not been touched at this point.
        return false;
    }
    record = std::move(decoded);
    return true;
}

template <class Record, class Walk>
std::optional<QString> EncodeImage(const Record& record, Walk walk) {
    // The output has no reply prefix. It starts with the member that decoding read at position 7
    // and ends with RestText.
    HexOut out;
    walk(out, record);
    out.rest(record.RestText);
    return out.result();
}

// ---- Session header --------------------------------------------------------------

// A header text as the views expect it: a text starting with NUL is blank;
// serial numbers keep only the characters a serial can hold.
QString HeaderText(QString text, bool serial = false) {
    // Serials are cleaned first; after that, a text starting with NUL becomes blank.
    if (serial) text = CleanFixedText(text);
    ClearIfNulString(text);
    return text;
}

// Both models' headers share one layout; the Halvex 3 adds the TOX3 and CO2
// places after each TOX2 one, the second alarm flags and the structure version.
void ReadSessionHeader(HexIn& in, HVX3VLSessionHeader& h, bool hvx3) {
    // Every member here is high byte first, in wire order. The hvx3 branches are the only
    // differences between the two layouts.
    h.SpareLong1 = in.long32HighFirst();
    h.SpareLong2 = in.long32HighFirst();
    h.PointCount = in.wordHighFirst();
    h.UnitID = in.wordHighFirst();
    h.DataloggerInterval = in.wordHighFirst();
    h.SpareWord = in.wordHighFirst();
    h.LocationText = HeaderText(in.textOf(15));
    h.UserIDText = HeaderText(in.textOf(15));
    h.SensorOptions = in.bytesInOrder();
    h.StartStamp = in.bytesInOrder();
    h.StopStamp = in.bytesInOrder();
    h.O2SerialNumber = HeaderText(in.textOf(6), true);
    h.LELSerialNumber = HeaderText(in.textOf(6), true);
    h.TOX1SerialNumber = HeaderText(in.textOf(6), true);
    h.TOX2SerialNumber = HeaderText(in.textOf(6), true);
    if (hvx3) {
        h.TOX3SerialNumber = HeaderText(in.textOf(6), true);
        h.CO2SerialNumber = HeaderText(in.textOf(6), true);
    }
    h.O2GasName = HeaderText(in.textOf(4));
    h.LELGasName = HeaderText(in.textOf(4));
    // The TOX1 and TOX2 gas names take five characters; the TOX3 and CO2 names take four.
    h.TOX1GasName = HeaderText(in.textOf(5));
    h.TOX2GasName = HeaderText(in.textOf(5));
    if (hvx3) {
        h.TOX3GasName = HeaderText(in.textOf(4));
        h.CO2GasName = HeaderText(in.textOf(4));
    }
    h.O2Low = in.statistic();
    h.O2Peak = in.statistic();
    h.O2Average = in.statistic();
    h.LELMin = in.statistic();
    h.LELPeak = in.statistic();
    h.LELAverage = in.statistic();
    // One statistic of every TOX place in turn: TOX1, TOX2 (, TOX3, CO2).
    auto toxPlaces = [&](qint32& tox1, qint32& tox2, qint32& tox3, qint32& co2) {
        tox1 = in.statistic();
        tox2 = in.statistic();
        if (hvx3) {
            tox3 = in.statistic();
            co2 = in.statistic();
        }
    };
    toxPlaces(h.TOX1Min, h.TOX2Min, h.TOX3Min, h.CO2Min);
    toxPlaces(h.TOX1Peak, h.TOX2Peak, h.TOX3Peak, h.CO2Peak);
    toxPlaces(h.TOX1STEL, h.TOX2STEL, h.TOX3STEL, h.CO2STEL);
    toxPlaces(h.TOX1TWA, h.TOX2TWA, h.TOX3TWA, h.CO2TWA);
    toxPlaces(h.TOX1Average, h.TOX2Average, h.TOX3Average, h.CO2Average);
    h.LowTemperature = in.statistic();
    h.PeakTemperature = in.statistic();
    h.O2LowAlarm = in.statistic();
    h.O2HighAlarm = in.statistic();
    h.LELCeilingAlarm = in.statistic();
    h.TOX1CeilingAlarm = in.statistic();
    h.TOX1STELAlarm = in.statistic();
    h.TOX1TWAAlarm = in.statistic();
    h.TOX2CeilingAlarm = in.statistic();
    h.TOX2STELAlarm = in.statistic();
    h.TOX2TWAAlarm = in.statistic();
    if (hvx3) {
        h.TOX3CeilingAlarm = in.statistic();
        h.TOX3STELAlarm = in.statistic();
        h.TOX3TWAAlarm = in.statistic();
        h.CO2CeilingAlarm = in.statistic();
        h.CO2STELAlarm = in.statistic();
        h.CO2TWAAlarm = in.statistic();
    }
    h.LELSpanCalStamp = in.bytesInOrder();
    h.TOX1SpanCalStamp = in.bytesInOrder();
    h.TOX2SpanCalStamp = in.bytesInOrder();
    if (hvx3) {
        h.TOX3SpanCalStamp = in.bytesInOrder();
        h.CO2SpanCalStamp = in.bytesInOrder();
    }
    h.O2ZeroCalStamp = in.bytesInOrder();
    h.LELZeroCalStamp = in.bytesInOrder();
    h.TOX1ZeroCalStamp = in.bytesInOrder();
    h.TOX2ZeroCalStamp = in.bytesInOrder();
    if (hvx3) {
        h.TOX3ZeroCalStamp = in.bytesInOrder();
        h.CO2ZeroCalStamp = in.bytesInOrder();
    }
    // Four characters, eight digits. HVX3_PeekSessionStructureVersion reads them at 507 and reads
    // the structure version at 533, past both flag sets and the session alarm byte (507 + 8 + 8 +
    // 8 + 2), matching this order.
    h.FirmwareText = HeaderText(in.textOf(4));
    h.AlarmFlags = in.bytesInOrder(&h.AlarmFlagsText);
    if (hvx3) h.AlarmFlags2 = in.bytesInOrder(&h.AlarmFlags2Text);
    h.SessionAlarmByte = in.byteValue();
}

// The HC members a Halvex 3 appends from flash 1.6 on.
void ReadHCMembers(HexIn& in, HVX3VLSessionHeader& h) {
    h.HCMin = in.statistic();
    h.HCPeak = in.statistic();
    h.HCPeakSTEL = in.statistic();
    h.HCTWA = in.statistic();
    h.HCAverage = in.statistic();
    // The three HC alarms are plain high-first words, not statistics.
    h.HCCeilingAlarm = in.wordHighFirst();
    h.HCAlarm2 = in.wordHighFirst();
    h.HCAlarm3 = in.wordHighFirst();
    h.HCSpanCalStamp = in.bytesInOrder();
    h.HCZeroCalStamp = in.bytesInOrder();
    h.HCCalGasIndex = in.statistic();
    h.HCCalGasRatio = in.statistic();
}

void SetHCNotAvailable(HVX3VLSessionHeader& h) {
    // -999 marks an HC statistic or calibration-gas value as not available; the alarms and stamps
    // are zero.
    h.HCMin = h.HCPeak = h.HCPeakSTEL = h.HCTWA = h.HCAverage = -999;
    h.HCCalGasIndex = h.HCCalGasRatio = -999;
    h.HCCeilingAlarm = h.HCAlarm2 = h.HCAlarm3 = 0;
    h.HCSpanCalStamp = {};
    h.HCZeroCalStamp = {};
}

// Every header starts from an empty record: members the model's image lacks
// are 0 or blank, whatever the slot held before.
bool DecodeSessionHeader(HVX3VLSessionHeader& header, const QString& reply, bool hvx3, bool withHC) {
    // The length to require depends on the model and on whether the Halvex 3 reply carries the HC
    // members.
    const int minLength = !hvx3 ? VLSessionReplyMinLength
                          : withHC ? HVX3SessionReplyWithHCMinLength
                                   : HVX3SessionReplyMinLength;
    if (reply.size() < minLength) return false;
    HVX3VLSessionHeader decoded;
    try {
        HexIn in(reply, 7);
        ReadSessionHeader(in, decoded, hvx3);
        // A firmware text no whole number holds would decide the record
        // layout at random: the reply is refused like one with a bad digit.
        HVX3_VL_SessionFirmwareWhole(decoded);
        if (hvx3) {
            // Read after the session alarm byte for every Halvex 3 reply. When the firmware text's
            // value is below 2, version 1 replaces whatever was read.
            decoded.StructureVersion = in.byteValue();
            if (Val(decoded.FirmwareText) < 2) decoded.StructureVersion = 1;
            if (withHC)
                ReadHCMembers(in, decoded);
            else
                SetHCNotAvailable(decoded);
        }
        // Each length constant must end exactly at the last member read for its case.
        Q_ASSERT(in.position() == minLength + 1);
    } catch (const RuntimeError&) {
        return false;
    }
    // Neither member is in the reply, so the record count starts at zero and the comment blank.
    decoded.RecordCount = 0;
    decoded.Comment = QString();
    header = std::move(decoded);
    return true;
}

// ---- Datalogger records -----------------------------------------------------------

// Base lengths in hex digits: lead word, temperature/battery, the alarm flags
// (two sets on the Halvex 3) and the trail word.
constexpr int VLRecordBase = 20;
// The Vexa Lite base of 20 is two words, four flag bytes and the trail word (4 + 8 + 4 + 4); the
// Halvex 3 adds its 8-digit second flag set.
constexpr int HVX3RecordBase = 28;
// Five statistics of four digits each.
constexpr int GroupOf5 = 20;

// Example: a Vexa Lite logging O2, the combustible and TOX1 gives 20 + 12 + 8 + 20 = 60 digits. O2
// is three statistics and the combustible two. The HC, TOX3 and CO2 groups count only on a Halvex
// 3.
int RecordHexLength(bool hvx3, const HVX3VLRecordLayout& l) {
    int length = hvx3 ? HVX3RecordBase : VLRecordBase;
    if (l.O2) length += 12;
    if (l.LEL) length += 8;
    if (hvx3 && l.HC) length += GroupOf5;
    if (l.TOX1) length += GroupOf5;
    if (l.TOX2) length += GroupOf5;
    if (hvx3 && l.TOX3) length += GroupOf5;
    if (hvx3 && l.CO2) length += GroupOf5;
    return length;
}

// A group of peak, minimum, average, STEL and TWA; all 0 when not logged.
void ReadGroupOf5(HexIn& in, bool logged, qint32& peak, qint32& min, qint32& average, qint32& stel, qint32& twa) {
    if (!logged) {
        peak = min = average = stel = twa = 0;
        return;
    }
    // Read in wire order: peak, minimum, average, STEL, TWA. Callers pass the members in that
    // order.
    peak = in.statistic();
    min = in.statistic();
    average = in.statistic();
    stel = in.statistic();
    twa = in.statistic();
}

// The record whose first digit is at `start` (1-based) of `text`.
bool DecodeDataloggerRecord(HVX3VLDataloggerRecord& record, const QString& text, int start, int sessionNumber,
                            const HVX3VLRecordLayout& layout, bool hvx3) {
    // The record must end within the text: starting at 9 with 60 digits, it needs at least 68
    // characters.
    if (text.size() < start - 1 + RecordHexLength(hvx3, layout)) return false;
    // O2 and combustible members that are not logged keep their defaults; the groups of five are
    // zeroed by ReadGroupOf5.
    HVX3VLDataloggerRecord r;
    try {
        HexIn in(text, start);
        r.LeadWord = in.wordHighFirst();
        r.TempBatteryWord = in.wordHighFirst();
        r.AlarmFlags = in.bytesInOrder(&r.AlarmFlagsText);
        if (hvx3) r.AlarmFlags2 = in.bytesInOrder(&r.AlarmFlags2Text);
        r.TrailWord = in.wordHighFirst();
        if (layout.O2) {
            r.O2Min = in.statistic();
            r.O2Max = in.statistic();
            r.O2Average = in.statistic();
        }
        if (layout.LEL) {
            r.LELPeak = in.statistic();
            r.LELAverage = in.statistic();
        }
        ReadGroupOf5(in, hvx3 && layout.HC, r.HCPeak, r.HCMin, r.HCAverage, r.HCSTEL, r.HCTWA);
        ReadGroupOf5(in, layout.TOX1, r.TOX1Peak, r.TOX1Min, r.TOX1Average, r.TOX1STEL, r.TOX1TWA);
        ReadGroupOf5(in, layout.TOX2, r.TOX2Peak, r.TOX2Min, r.TOX2Average, r.TOX2STEL, r.TOX2TWA);
        ReadGroupOf5(in, hvx3 && layout.TOX3, r.TOX3Peak, r.TOX3Min, r.TOX3Average, r.TOX3STEL, r.TOX3TWA);
        ReadGroupOf5(in, hvx3 && layout.CO2, r.CO2Peak, r.CO2Min, r.CO2Average, r.CO2STEL, r.CO2TWA);
    } catch (const RuntimeError&) {
        return false;
    }
    r.SessionNumber = qint16(sessionNumber);
    record = std::move(r);
    return true;
}

// ---- Clock -------------------------------------------------------------------------

// Sunday = 1.
int WeekdayOf(const QDate& date) { return date.dayOfWeek() % 7 + 1; }

}  // namespace

// ---- Texts ------------------------------------------------------------------------------

QString HVX3_VL_TextToHex(const QString& text, int length) {
    // Pads with spaces or cuts to length characters before the conversion, so "AB" at length 4
    // becomes "AB  ".
    return StringToHexPairs(text.leftJustified(length, QChar(' '), true));
}

// The same conversion as HVX3_VL_TextToHex.
QString HVX3_VL_NameToHex(const QString& name, int length) { return HVX3_VL_TextToHex(name, length); }

// Upper-case hex of the value read as unsigned, padded to at least two digits. 5 gives "05"; a
// value above 0xFF gives more digits, and a negative one gives eight.
QString LongToHex2(qint32 value) {
    const QString digits = QString::number(quint32(value), 16).toUpper();
    return digits.size() < 2 ? '0' + digits : digits;
}

// ---- Unit and sensor blocks ---------------------------------------------------------------

bool VL_DecodeUnitData(HVX3VLUnitData& unit, const QString& reply) {
    return DecodeImage(unit, reply, VLUnitReplyMinLength, [](HexIn& in, HVX3VLUnitData& u) { WalkVLUnit(in, u); });
}

bool HVX3_DecodeUnitData(HVX3VLUnitData& unit, const QString& reply) {
    return DecodeImage(unit, reply, HVX3UnitReplyMinLength,
                       [](HexIn& in, HVX3VLUnitData& u) { WalkHVX3Unit(in, u); });
}

// Empty when a member does not fit its field or the gas-name digits are not hex.
std::optional<QString> VL_EncodeUnitData(const HVX3VLUnitData& unit) {
    return EncodeImage(unit, [](HexOut& out, const HVX3VLUnitData& u) { WalkVLUnit(out, u); });
}

std::optional<QString> HVX3_EncodeUnitData(const HVX3VLUnitData& unit) {
    return EncodeImage(unit, [](HexOut& out, const HVX3VLUnitData& u) { WalkHVX3Unit(out, u); });
}

bool HVX3_VL_DecodeSensorData(HVX3VLSensorData& sensor, const QString& reply) {
    return DecodeImage(sensor, reply, SensorReplyMinLength,
                       [](HexIn& in, HVX3VLSensorData& s) { WalkSensor(in, s); });
}

std::optional<QString> HVX3_VL_EncodeSensorData(const HVX3VLSensorData& sensor) {
    return EncodeImage(sensor, [](HexOut& out, const HVX3VLSensorData& s) { WalkSensor(out, s); });
}

// ---- Session headers -----------------------------------------------------------------------

bool VL_DecodeSessionHeader(HVX3VLSessionHeader& header, const QString& reply) {
    return DecodeSessionHeader(header, reply, false, false);
}

// FirmwareAtLeast with 1600 decides whether the reply carries the HC members. An earlier flash
// gets the not-available HC values.
bool HVX3_DecodeSessionHeader(double flashVersion, HVX3VLSessionHeader& header, const QString& reply) {
    return DecodeSessionHeader(header, reply, true, FirmwareAtLeast(flashVersion, 1600));
}

// Reads only the firmware text and the structure version from their fixed places, with the same
// below-2 rule as DecodeSessionHeader, without a full decode. A short reply or a bad digit gives
// nothing.
std::optional<int> HVX3_PeekSessionStructureVersion(const QString& reply) {
    if (reply.size() < HVX3SessionReplyMinLength) return std::nullopt;
    try {
        int position = 507;
        const QString firmware = ReadHexString(reply, position, 8);
        position = 533;
        const int version = ReadHexByte(reply, position, 2);
        return Val(firmware) < 2 ? 1 : version;
    } catch (const RuntimeError&) {
        return std::nullopt;
    }
}

// ---- Datalogger records ----------------------------------------------------------------------

HVX3VLRecordLayout HVX3_VL_GetRecordLayout(int model, const HVX3VLSessionHeader& header, bool inBytes) {
    const bool hvx3 = model == Halvex3Model;
    // The bits of this byte choose the logged channels: 0x01 O2, 0x02 combustible, 0x04 TOX1, 0x08
    // TOX2, 0x10 TOX3 and 0x20 CO2; the last two count only on a Halvex 3.
    const quint8 logged = header.SensorOptions[3];
    HVX3VLRecordLayout l;
    l.O2 = logged & 0x01;
    l.LEL = logged & 0x02;
    // Without a combustible group there is no HC group.
    l.HC = l.LEL && hvx3 &&
           HVX3_IsHCInSession(HVX3_VL_SessionFirmwareWhole(header), header.AlarmFlags, header.StructureVersion);
    l.TOX1 = logged & 0x04;
    l.TOX2 = logged & 0x08;
    l.TOX3 = hvx3 && (logged & 0x10);
    l.CO2 = hvx3 && (logged & 0x20);
    l.Length = RecordHexLength(hvx3, l);
    // With inBytes the digit count is halved, so 60 digits become 30 bytes.
    if (inBytes) l.Length /= 2;
    return l;
}

// recordHex holds just this one record, so decoding starts at its first digit.
bool VL_DecodeDataloggerRecord(HVX3VLDataloggerRecord& record, const QString& recordHex, int sessionNumber,
                               const HVX3VLRecordLayout& layout) {
    return DecodeDataloggerRecord(record, recordHex, 1, sessionNumber, layout, false);
}

bool HVX3_DecodeDataloggerRecord(HVX3VLDataloggerRecord& record, const QString& recordHex, int sessionNumber,
                                 const HVX3VLRecordLayout& layout) {
    return DecodeDataloggerRecord(record, recordHex, 1, sessionNumber, layout, true);
}

std::optional<std::vector<HVX3VLDataloggerRecord>> HVX3_VL_DecodeRecordBlock(int model, const QString& reply,
                                                                              int sessionNumber,
                                                                              const HVX3VLRecordLayout& layout) {
    const bool hvx3 = model == Halvex3Model;
    const int length = RecordHexLength(hvx3, layout);
    // Characters 7 and 8 hold the record count. The records follow from 9, each RecordHexLength
    // digits long.
    if (reply.size() < 8) return std::nullopt;
    int position = 7;
    int count = 0;
    try {
        count = ReadHexByte(reply, position, 2);
    } catch (const RuntimeError&) {
        return std::nullopt;
    }
    // A block announcing no records ends the transfer; it is never stored.
    if (count == 0 || reply.size() < 8 + count * length) return std::nullopt;
    std::vector<HVX3VLDataloggerRecord> records(count);
    // Example: a count of 2 at 60 digits each needs 128 characters, with records starting at 9 and
    // 69. A single record that fails to decode refuses the whole block.
    for (int i = 0; i < count; ++i)
        if (!DecodeDataloggerRecord(records[i], reply, 9 + i * length, sessionNumber, layout, hvx3))
            return std::nullopt;
    return records;
}

// ---- User and location lists ---------------------------------------------------------------------

bool HVX3_VL_DecodeUserLocationLists(HVX3VLNameLists& lists, const QString& reply) {
    if (reply.size() < NameListsReplyLength) return false;
    HVX3VLNameLists decoded;
    try {
        HexIn in(reply, 7);
        // Each name takes 15 characters on the wire; only the first 14 are kept, and those are
        // then cleaned.
        auto readName = [&in] { return CleanFixedText(in.textOf(15).left(14)); };
        for (QString& user : decoded.Users) user = readName();
        for (QString& location : decoded.Locations) location = readName();
    } catch (const RuntimeError&) {
        return false;
    }
    lists = std::move(decoded);
    return true;
}

QString HVX3_VL_EncodeUserLocationLists(const HVX3VLNameLists& lists) {
    QString hex;
    // Every name goes out as 15 characters, padded with spaces or cut.
    for (const QString& user : lists.Users) hex += HVX3_VL_NameToHex(user, 15);
    for (const QString& location : lists.Locations) hex += HVX3_VL_NameToHex(location, 15);
    return hex;
}

// ---- Real-time clock ----------------------------------------------------------------------------------

bool HVX3_VL_DecodeRealTimeClock(const QString& reply, int model, InstrumentClockData& clock) {
    if (reply.size() < ClockReplyMinLength) return false;
    std::array<quint8, 7> bytes{};
    try {
        int position = 7;
        for (quint8& b : bytes) b = ReadHexByte(reply, position, 2);
    } catch (const RuntimeError&) {
        return false;
    }
    // Starts from the caller's clock, so members the reply does not set keep their values. For a
    // model other than these two, the day, month and weekday are kept as well.
    InstrumentClockData decoded = clock;
    decoded.Second = bytes[0];
    decoded.Minute = bytes[1];
    const int hour = bytes[2];
    // The two models place day, month and weekday in different orders on the wire.
    if (model == VexaLiteModel) {
        decoded.Day = bytes[3];
        decoded.Month = bytes[4];
        decoded.Weekday = bytes[5];
    } else if (model == Halvex3Model) {
        decoded.Weekday = bytes[3];
        decoded.Day = bytes[4];
        decoded.Month = bytes[5];
    }
    decoded.Year = bytes[6];
    // Converts 24-hour to 12-hour: 0 becomes 12 AM, 12 stays 12 PM and 15 becomes 3 PM.
    decoded.Hour = qint16(hour == 0 ? 12 : hour > 12 ? hour - 12 : hour);
    decoded.AmPmIndex = hour >= 12 ? 1 : 0;
    clock = decoded;
    return true;
}

std::optional<QString> HVX3_VL_EncodeClockFields(int model, int second, int minute, int hour24, int day, int month,
                                                 int weekday, int yearOfCentury) {
    const bool inRange = second >= 0 && second <= 59 && minute >= 0 && minute <= 59 && hour24 >= 0 && hour24 <= 23 &&
                         day >= 1 && day <= 31 && month >= 1 && month <= 12 && weekday >= 1 && weekday <= 7 &&
                         yearOfCentury >= 0 && yearOfCentury <= 99;
    if (!inRange || (model != VexaLiteModel && model != Halvex3Model)) return std::nullopt;
    QString hex = ByteToHex2(quint8(second)) + ByteToHex2(quint8(minute)) + ByteToHex2(quint8(hour24));
    // The same byte order the decode reads: Vexa Lite day, month, weekday; Halvex 3 weekday, day,
    // month.
    const std::array<int, 3> dateFields = model == VexaLiteModel ? std::array<int, 3>{day, month, weekday}
                                                                 : std::array<int, 3>{weekday, day, month};
    for (int field : dateFields) hex += ByteToHex2(quint8(field));
    // Seven bytes, fourteen digits, with the year of the century last.
    return hex + ByteToHex2(quint8(yearOfCentury));
}

std::optional<QString> HVX3_VL_EncodeInstrumentClock(int model, const InstrumentClockData& clock) {
    if (clock.Hour < 1 || clock.Hour > 12 || clock.AmPmIndex < 0 || clock.AmPmIndex > 1) return std::nullopt;
    // Converts 12-hour to 24-hour: 12 AM gives 0, 12 PM gives 12 and 3 PM gives 15.
    int hour24 = clock.Hour % 12;
    if (clock.AmPmIndex == 1) hour24 += 12;
    // Two digits are the instrument's own year, read with the stamps' pivot.
    int year = clock.Year;
    // Below 90, 2000 is added; 90 to 99 get 1900 added; a four-digit year is used as it is.
    if (year >= 0 && year <= 99) year += year < 90 ? 2000 : 1900;
    if (year < 1900 || year > 2099) return std::nullopt;
    const QDate date(year, clock.Month, clock.Day);
    // QDate refuses a day the month does not have, such as 31 in a 30-day month.
    if (!date.isValid()) return std::nullopt;
    // The weekday sent is computed from the date, not taken from clock.Weekday.
    return HVX3_VL_EncodeClockFields(model, clock.Second, clock.Minute, hour24, clock.Day, clock.Month,
                                     WeekdayOf(date), year % 100);
}

// ---- Trace lines -------------------------------------------------------------------------------------------

namespace {

QString Labelled(int text, qint64 value) { return UITexts[text] + Str(value); }
// Text values pass through FilterFileNameChars before they are appended to the label.
QString Labelled(int text, const QString& value) { return UITexts[text] + FilterFileNameChars(value); }

}  // namespace

QStringList HVX3_VL_UnitTraceLines(const HVX3VLUnitData& u) {
    QStringList lines{Labelled(612, u.UnitID), Labelled(794, u.SoftwareVersion)};
    // One line for each sensor-option byte, indices 0 to 3.
    for (int i = 0; i < 4; ++i) lines << UITexts[796] + QString::number(i) + "): " + Str(qint64(u.SensorOptions[i]));
    lines << Labelled(632, u.SensorStatus) << Labelled(633, u.SecurityBeepInterval)
          << Labelled(548, u.DataloggerInterval) << Labelled(544, u.SessionCounter) << Labelled(545, u.LocationNumber);
    return lines;
}

QStringList HVX3_VL_SensorTraceLines(const HVX3VLSensorData& s) {
    // The last line carries the part of the image that follows the walked members.
    return {Labelled(459, s.GasName.text()),
            Labelled(612, s.SerialNumber.text()),
            Labelled(460, s.ManufacturerSerialNumber.text()),
            Labelled(461, s.ManufactureLocation.text()),
            Labelled(462, s.ManufactureDate),
            Labelled(463, s.WarrantyExpirationDate),
            Labelled(464, s.DefaultLowAlarm),
            Labelled(465, s.DefaultCeilingAlarm),
            Labelled(466, s.DefaultSTELAlarm),
            Labelled(467, s.LowAlarm),
            Labelled(468, s.CeilingAlarm),
            Labelled(469, s.STELAlarm),
            Labelled(470, s.TWAAlarm),
            Labelled(471, s.LowTempAlarm),
            Labelled(472, s.HighTempAlarm),
            Labelled(473, s.SensorOptionBits),
            Labelled(523, s.SensorTypeCode),
            Labelled(524, s.SpanGasConcentration),
            Labelled(524, s.AutoCalLevel),
            Labelled(794, s.SensorSoftwareVersion),
            Labelled(535, s.SensorVersion),
            UITexts[795] + s.RestText};
}

QStringList HVX3_VL_ListsTraceLines(const HVX3VLNameLists& lists) {
    QStringList lines;
    // Numbered from 1 in the text and read from index n - 1 of the list.
    for (int n = 1; n <= HVX3VLUserCount; ++n) lines << UITexts[798] + QString::number(n) + "): " + lists.Users[n - 1];
    for (int n = 1; n <= HVX3VLLocationCount; ++n)
        lines << UITexts[797] + QString::number(n) + "): " + lists.Locations[n - 1];
    return lines;
}

QString HVX3_VL_ClockTraceLine(const InstrumentClockData& c) {
    auto n = [](int value) { return QString::number(value); };
    // Time as hours:minutes:seconds, then month/day/year, with the numbers unpadded.
    return UITexts[975] + n(c.Hour) + ':' + n(c.Minute) + ':' + n(c.Second) + "     " + n(c.Month) + '/' + n(c.Day) +
           '/' + n(c.Year);
}

namespace {
void TraceLines(const QStringList& lines) {
    // With communication details off, nothing reaches the trace.
    if (!CommDetailsEnabled) return;
    for (const QString& line : lines) TraceLine(line, "{}");
}
}  // namespace

void HVX3_VL_TraceUnitData(const HVX3VLUnitData& unit) { TraceLines(HVX3_VL_UnitTraceLines(unit)); }
void HVX3_VL_TraceSensorData(const HVX3VLSensorData& sensor) { TraceLines(HVX3_VL_SensorTraceLines(sensor)); }
void HVX3_VL_TraceUserLocationLists(const HVX3VLNameLists& lists) { TraceLines(HVX3_VL_ListsTraceLines(lists)); }
void HVX3_VL_TraceRealTimeClock(const InstrumentClockData& clock) { TraceLine(HVX3_VL_ClockTraceLine(clock), "[]"); }

}  // namespace fenlor
