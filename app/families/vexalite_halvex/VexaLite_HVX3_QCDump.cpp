// The QC station's listing of a Vexa Lite or Halvex 3 configuration: unit
// data, sensor records, calibration constants, alarm levels, option flags,
// clock and program version, one coloured line at a time in the QC window,
// then saved as plain text to "LDiag.txt" in the QC folder.
//
// The listing reads the family records and changes none of them: display
// scaling and the shown clock are worked out on copies.
#include <QFileInfo>
#include <QHash>
#include <QTextEdit>
#include <algorithm>
#include <cmath>

#include "core/File_IO.h"
#include "core/File_IO_Numeric.h"
#include "core/Global.h"
#include "core/InstrumentTables.h"
#include "core/UITexts.h"
#include "core/Utilities.h"
#include "families/vexalite_halvex/VexaLite_HVX3.h"
#include "families/vexalite_halvex/VexaLite_HVX3_Operations.h"
#include "families/vexalite_halvex/VexaLite_HVX3_QCDump.h"
#include "link/Instrument_IO_Codec.h"
#include "link/frmQCMessage.h"
#include "platform/AnsiText.h"
#include "platform/Dialogs.h"
#include "platform/Folders.h"
#include "platform/Format.h"
#include "platform/Forms.h"
#include "platform/RuntimeError.h"
#include "platform/WaitCursor.h"
#include "platform/WidgetColours.h"

namespace fenlor {

namespace {

using namespace Bgr;
// Ends each saved line and breaks the error message's lines.
const QString CRLF = QStringLiteral("\r\n");

// A sensor record with the divisor and format its values are listed in.
struct Listed {
    // Refers to one of the global sensor records, so the values listed are those present when each
    // line is written.
    const HVX3VLSensorData& record;
    double divisor;
    QString format;

    // For example, 125 with divisor 10 and "0.0" gives "12.5", and with divisor 100 and "0.00"
    // gives "1.25".
    QString Scaled(qint32 value) const { return Format(value / divisor, format); }
};

// Only the TOX slots can get hundredths, and only when SensorShowsTwoDecimals says so. CO2, passed
// as slot -1, falls outside that range and is listed in tenths, and HC uses tenths with a
// whole-number format.
Listed ListedOf(int model, int slot, const HVX3VLSensorData& record) {
    if (slot >= SensorSlot::TOX1 && slot <= SensorSlot::TOX3 && SensorShowsTwoDecimals(model, slot))
        return {record, 100, "0.00"};
    return {record, 10, slot == SensorSlot::HC ? " #0" : "0.0"};
}

QString Decimal(qint64 value) { return QString::number(value); }
QString TrueFalse(bool value) { return value ? "True" : "False"; }
// Bit 0 is the lowest: byte 0x40 has bit 6 set.
bool Bit(quint8 byte, int bit) { return (byte >> bit) & 1; }

// Always false on Vexa Lite. On Halvex 3 the flag is bit 6 of the third sensor option byte.
bool IsHCPPMDisplayEnabled(int model) { return model == Halvex3Model && Bit(HVX3VLUnit.SensorOptions[2], 6); }

// 0x200 is tested first, so it decides when both bits are set.
QString CatalyticLELPartNumber(qint32 optionWord) {
    if (optionWord & 0x200) return "2570";
    return (optionWord & 0x100) ? "2580A" : "2580";
}

}  // namespace

QString HVX3_VL_O2SensorPartNumber(qint32 sensorType) {
    // Types 250 to 253 and 255 give 2590. Type 254 and every other type give 999.
    return (sensorType >= 250 && sensorType <= 253) || sensorType == 255 ? "2590" : "999";
}

QString HVX3_VL_LELSensorPartNumber(qint32 sensorType, qint32 optionWord) {
    // Type 248 gives 2571. Type 254 takes its number from the option word, and any other type
    // gives 999.
    if (sensorType == 248) return "2571";
    return sensorType == 254 ? CatalyticLELPartNumber(optionWord) : "999";
}

QString HVX3_VL_TOXSensorPartNumber(qint32 sensorType, const QString& partnerGasName) {
    static const QHash<qint32, QString> parts{
        {0, "2501"},  {1, "2502"},  {2, "2506"},  {4, "2509"},  {5, "2503"},  {6, "2508"},  {7, "2504"},
        {9, "2513"},  {10, "2505"}, {11, "2505"}, {12, "2510"}, {15, "2515"}, {16, "2512"}, {26, "2518"},
        {27, "2522"}, {30, "2519"}, {31, "2507"}, {36, "2520"}, {37, "2521"}, {254, "2583"},
    };
    // Types not in the table give 999. Types 10 and 11 share a part number.
    const QString part = parts.value(sensorType, "999");
    // The dual CO/H2S sensor has its own number.
    if (part == "2501" && DecodeSensorNameUpToNul(partnerGasName).toUpper().contains("H2S")) return "2514";
    return part;
}

// Month and year of the warranty word; the 7-bit year field holds every
// year it can show, so only the month has a "not a month" value (13).
QString HVX3_VL_SensorExpirationText(const HVX3VLSensorData& sensor) {
    // The month sits in bits 5 to 8 and the year in bits 9 to 15, counted from 1990. Word 0x3C60
    // gives month 3 and year 30 + 1990 = 2020, and their texts are joined with no separator.
    int month = (sensor.WarrantyExpirationDate >> 5) & 0xF;
    if (month < 1 || month > 12) month = 13;
    const int year = ((sensor.WarrantyExpirationDate >> 9) & 0x7F) + 1990;
    return Str(month) + Str(year);
}

namespace {

// The correction tables hold 17 points, -20 to 140 degrees in steps of 10:
// the entry at or below the temperature and the weight of that entry in tenths.
struct TablePoint {
    int entry;
    int weight;
};

// b is capped at 15 so that entry b + 1 stays within the 17 points. The weight is the distance in
// degrees from the temperature up to entry b + 1. At 22 degrees, b = 4 (the 20-degree entry) and
// the weight is 40 - 22 - 10 = 8. At 140 degrees, b = 15 and the weight is 0, so entry 16 counts
// fully. At -20 degrees the weight is 10.
TablePoint PointOf(qint32 temperature) {
    const int a = std::clamp(temperature, -20, 140);
    const int b = std::min((a + 20) / 10, 15);
    return {b, 10 * b - a - 10};
}

}  // namespace

qint32 HVX3_VL_ZeroConstantAtTemperature(const HVX3VLSensorData& sensor, qint32 temperature, qint32 zeroOffset) {
    const TablePoint p = PointOf(temperature);
    const qint32 type = sensor.SensorTypeCode;
    // For type codes above 127 and for types 4, 6, 16, 26 and 36, the unit's zero offset is left
    // out.
    const bool noOffset = type > 127 || type == 4 || type == 6 || type == 16 || type == 26 || type == 36;
    const qint64 m = WordToSignedNoMax(sensor.ZeroCorrection[std::size_t(p.entry)]);
    const qint64 o = WordToSignedNoMax(sensor.ZeroCorrection[std::size_t(p.entry + 1)]);
    const qint64 base = WordToSignedNoMax(sensor.SpareWord1) + (noOffset ? 0 : zeroOffset);
    // Each "+ 5" adds a half before the whole is rounded.
    return qint32(RoundHalfEven(double(base) + double(m * p.weight + 5 + o * (10 - p.weight) + 5) / 10.0));
}

qint32 HVX3_VL_SpanConstantAtTemperature(const HVX3VLSensorData& sensor, qint32 temperature) {
    const TablePoint p = PointOf(temperature);
    const qint64 m = WordToSignedNoMax(sensor.SpanCorrection[std::size_t(p.entry)]);
    const qint64 o = WordToSignedNoMax(sensor.SpanCorrection[std::size_t(p.entry + 1)]);
    // Here each half is truncated separately by integer division. The same m = 100, o = 200,
    // weight 8 gives 805 / 10 + 405 / 10 = 80 + 40 = 120, plus SpareWord2.
    return qint32(WordToSignedNoMax(sensor.SpareWord2) + (m * p.weight + 5) / 10 + (o * (10 - p.weight) + 5) / 10);
}

namespace {

// Writes the listing line by line into the QC window. Any model name other than Halvex 3 is
// treated as Vexa Lite. The Listed members pair each global sensor record with its display scaling
// once, at construction.
class QcListing {
public:
    QcListing(const QString& modelName, frmQCDownloadDisplay& window)
        : model_(HVX3_VL_ModelOfName(modelName) == Halvex3Model ? Halvex3Model : VexaLiteModel),
          hx_(model_ == Halvex3Model),
          name_(modelName),
          window_(window),
          o2_(ListedOf(model_, SensorSlot::O2, HVX3VLO2Sensor)),
          lel_(ListedOf(model_, SensorSlot::LEL, HVX3VLLELSensor)),
          tox1_(ListedOf(model_, SensorSlot::TOX1, HVX3VLTOX1Sensor)),
          tox2_(ListedOf(model_, SensorSlot::TOX2, HVX3VLTOX2Sensor)),
          tox3_(ListedOf(model_, SensorSlot::TOX3, HVX3VLTOX3Sensor)),
          co2_(ListedOf(model_, -1, HVX3VLCO2Sensor)),
          hc_(ListedOf(model_, SensorSlot::HC, HVX3VLHCSensor)) {}

    // The order of these calls is the order of the listing and of the saved file. Sections and
    // lines written through Hx appear only for Halvex 3.
    void Write() {
        Identity();
        ProveAndBurn();
        Counts();
        Calibration();
        Alarms();
        Curves();
        RestOfUnit();
        OptionFlags();
        ClockAndVersion();
        if (hx_) HCSensorInfo();
        CalTemperatures();
        WarningAlarms();
        TemperatureAlarms();
        Closing();
    }

private:
    void Line(const QString& text, quint32 colour) { window_.DisplayData(text, colour); }
    void Heading(const QString& title) { Line("__________" + title + "____________", Red); }
    void Hx(const QString& text, quint32 colour) {
        if (hx_) Line(text, colour);
    }

    // On Vexa Lite both TOX sensors are paired with the TOX2 name. On Halvex 3 the partner is the
    // TOX3 name, but only when TOX3 is installed and sits on the side asked about; otherwise it is
    // a blank.
    QString PartnerName(bool onTox1) const {
        if (!hx_) return HVX3VLTOX2Sensor.GasName;
        return HVX3_IsTOX3Installed() && HVX3_IsTOX3OnTOX1Sensor() == onTox1 ? HVX3VLTOX3Sensor.GasName.text() : " ";
    }

    void SensorIdentity(const QString& label, const HVX3VLSensorData& s, const QString* partNumber, quint32 colour) {
        Line(label + " Serial # = " + FilterFileNameChars(s.SerialNumber), colour);
        // A null part number leaves out the part line, as for TOX3.
        if (partNumber) Line(label + " Part Number = " + *partNumber, colour);
        Line(label + " Name = " + DecodeSensorNameUpToNul(s.GasName), colour);
        Line(label + " Expiration date = " + HVX3_VL_SensorExpirationText(s), colour);
    }

    void Identity() {
        const HVX3VLUnitData& u = HVX3VLUnit;
        Line(hx_ ? "Instrument = HVX3" : "Instrument = Vexa Lite", Red);
        // Both versions are shown with up to 7 significant digits.
        Line("OTP Version = " + QString::number(double(OTPVersion), 'g', 7), Red);
        Line("Flash Version = " + QString::number(double(FirmwareVersion), 'g', 7), Red);
        Line("Unit Serial # = " + Decimal(u.UnitID), Green);
        Line("Unit Configuration = " + u.SensorOptionsText + "=" + u.OptionBytesText, Green);
        Line("Unit Language = " + Decimal(u.UnitLanguage), Green);
        // The serial and name of O2 and LEL come from the unit record, while their part numbers
        // and expiry dates come from the sensor records.
        Line("O2 Serial   # = " + FilterFileNameChars(u.O2SensorSerial), DarkBlue);
        Line("O2 Part Number = " + HVX3_VL_O2SensorPartNumber(HVX3VLO2Sensor.SensorTypeCode), DarkBlue);
        Line("O2 Name = " + DecodeSensorNameUpToNul(u.O2SensorName), DarkBlue);
        Line("O2 Expiration date = " + HVX3_VL_SensorExpirationText(HVX3VLO2Sensor), DarkBlue);
        Line("LEL Serial  # = " + FilterFileNameChars(u.LELSensorSerial), Black);
        Line("LEL Part Number = " +
                 HVX3_VL_LELSensorPartNumber(HVX3VLLELSensor.SensorTypeCode, HVX3VLLELSensor.SensorOptionBits),
             Black);
        Line("LEL Name = " + DecodeSensorNameUpToNul(u.LELSensorName), Black);
        Line("LEL Expiration date = " + HVX3_VL_SensorExpirationText(HVX3VLLELSensor), Black);
        const QString tox1Part = HVX3_VL_TOXSensorPartNumber(HVX3VLTOX1Sensor.SensorTypeCode, PartnerName(true));
        const QString tox2Part = HVX3_VL_TOXSensorPartNumber(HVX3VLTOX2Sensor.SensorTypeCode, PartnerName(false));
        SensorIdentity("Tox1", HVX3VLTOX1Sensor, &tox1Part, DarkRed);
        SensorIdentity("Tox2", HVX3VLTOX2Sensor, &tox2Part, Green);
        if (hx_) {
            SensorIdentity("Tox3", HVX3VLTOX3Sensor, nullptr, Red);
            Line("Co2 Serial # = " + FilterFileNameChars(HVX3VLCO2Sensor.SerialNumber), Black);
            Line("Co2 Part Number =  ", Black);
            Line("Co2 Name = " + DecodeSensorNameUpToNul(HVX3VLCO2Sensor.GasName), Black);
            Line("Co2 Expiration date = " + HVX3_VL_SensorExpirationText(HVX3VLCO2Sensor), Black);
        }
        Line("Session Counter =" + Decimal(u.SessionCounter), DarkBlue);
        Line("Datalogger Interval =" + Decimal(u.DataloggerInterval), Green);
    }

    void ProveAndBurn() {
        const HVX3VLUnitData& u = HVX3VLUnit;
        Heading("Prove Session Data");
        // Prove values are listed as signed 16-bit numbers.
        Line("O2  Min = " + Decimal(LongToSigned16(u.ProveO2Min)), DarkBlue);
        Hx("O2  Zero Prove = " + Decimal(LongToSigned16(u.ProveO2Zero)), DarkBlue);
        Line("Lel  Max = " + Decimal(LongToSigned16(u.ProveLELMax)), Black);
        Line("Tox1 Max = " + Decimal(LongToSigned16(u.ProveTOX1Max)), DarkRed);
        Line("Tox2 Max = " + Decimal(LongToSigned16(u.ProveTOX2Max)), Green);
        Hx("Tox3 Max = " + Decimal(LongToSigned16(u.ProveTOX3Max)), Red);
        Hx("Co2 Max = " + Decimal(LongToSigned16(u.ProveCO2Max)), Black);

        Heading("Burn Session Data");
        Line("Tox1 Name = " + FilterFileNameChars(u.BurnTOX1Name), DarkRed);
        Line("Tox2 Name = " + FilterFileNameChars(u.BurnTOX2Name), Green);
        Hx("Tox3 Name = " + FilterFileNameChars(u.BurnTOX3Name), Red);
        const auto minMax = [this](const QString& label, qint32 min, qint32 max, quint32 colour) {
            Line(label + " Min = " + Decimal(min), colour);
            Line(label + " Max = " + Decimal(max), colour);
        };
        minMax("O2 ", u.BurnO2Min, u.BurnO2Max, DarkBlue);
        minMax("Lel ", u.BurnLELMin, u.BurnLELMax, Black);
        minMax("Tox1", u.BurnTOX1Min, u.BurnTOX1Max, DarkRed);
        minMax("Tox2", u.BurnTOX2Min, u.BurnTOX2Max, Green);
        if (hx_) {
            minMax("Tox3", u.BurnTOX3Min, u.BurnTOX3Max, Red);
            minMax("Co2", u.BurnCO2Min, u.BurnCO2Max, Black);
        }
    }

    void Counts() {
        const HVX3VLUnitData& u = HVX3VLUnit;
        const auto count = [this](const QString& label, qint32 value, quint32 colour) {
            // Counts are listed as unsigned 16-bit numbers.
            Line(label + " = " + Decimal(LongToUnsigned16(value)), colour);
        };
        Heading("Counts Test Data");
        count("O2   Diagnostics Counts", u.O2DiagnosticsCounts, DarkBlue);
        count("Lel  Diagnostics Counts", u.LELDiagnosticsCounts, Black);
        count("Tox1 Diagnostics Counts", u.TOX1DiagnosticsCounts, DarkRed);
        count("Tox2 Diagnostics Counts", u.TOX2DiagnosticsCounts, Green);
        if (hx_) {
            count("Tox3 Diagnostics Counts", u.TOX3DiagnosticsCounts, Red);
            count("Co2 Active Diagnostics Counts", u.CO2ActiveDiagnosticsCounts, Black);
            count("Co2 Ref Diagnostics Counts", u.CO2RefDiagnosticsCounts, Black);
        }
        count("Battery Diagnostics Counts", u.BatteryDiagnosticsCounts, DarkBlue);
        if (hx_) {
            count("Inlet Pressure Diagnostics Counts", u.InletPressureCounts, DarkRed);
            // Channels 2 and 3 are labelled as tubing pressures on Halvex 3 and as pump channels
            // on Vexa Lite.
            count("Pressure Main Tubing Diagnostics Counts", u.Channel2Counts, DarkRed);
            count("Pressure Dilution Tubing Diagnostics Counts", u.Channel3Counts, Green);
        } else {
            count("Pump Channel 2 Diagnostics Counts", u.Channel2Counts, DarkRed);
            count("Pump Channel 3 Diagnostics Counts", u.Channel3Counts, Green);
        }
        count("Temperature Reading", u.TemperatureReading, Black);
    }

    void Calibration() {
        const HVX3VLUnitData& u = HVX3VLUnit;
        const auto constants = [this, &u](const QString& label, const HVX3VLSensorData& s, quint32 colour) {
            // Constants are worked out at the unit's current temperature reading, with the unit's
            // SpareWord as the zero offset.
            Line(label + " Zero Constant  = " +
                     Decimal(HVX3_VL_ZeroConstantAtTemperature(s, u.TemperatureReading, u.SpareWord)),
                 colour);
            Line(label + " Span Constant  = " + Decimal(HVX3_VL_SpanConstantAtTemperature(s, u.TemperatureReading)),
                 colour);
        };
        Heading("Calibration Data");
        constants("O2", HVX3VLO2Sensor, Black);
        constants("LEL", HVX3VLLELSensor, Black);
        constants("Tox1", HVX3VLTOX1Sensor, DarkRed);
        constants("Tox2", HVX3VLTOX2Sensor, Green);
        if (hx_) {
            constants("Tox3", HVX3VLTOX3Sensor, Red);
            constants("Co2", HVX3VLCO2Sensor, Black);
        }

        Heading("AUTO Calibration Data");
        const auto autoSpan = [this](const QString& label, const Listed& s, qint32 value, quint32 colour) {
            // Each auto span value is scaled with its own sensor's divisor and format.
            Line(label + " Auto Span Calibration Value = " + s.Scaled(value), colour);
        };
        autoSpan("LEL", lel_, u.LELAutoSpanValue, Black);
        autoSpan("Tox1", tox1_, u.TOX1AutoSpanValue, DarkRed);
        autoSpan("Tox2", tox2_, u.TOX2AutoSpanValue, Green);
        if (hx_) {
            autoSpan("Tox3", tox3_, u.TOX3AutoSpanValue, Red);
            autoSpan("Co2", co2_, u.CO2AutoSpanValue, Black);
        }
    }

    void Alarms() {
        const auto toxic = [this](const QString& label, const Listed& s, quint32 colour) {
            Line(label + "  Ceiling Alarm = " + s.Scaled(s.record.CeilingAlarm), colour);
            Line(label + "  STEL Alarm = " + s.Scaled(s.record.STELAlarm), colour);
            Line(label + "  TWA Alarm = " + s.Scaled(s.record.TWAAlarm), colour);
        };
        Heading("Sensor Alarms");
        Line("O2  Low Alarm = " + o2_.Scaled(o2_.record.LowAlarm), DarkBlue);
        Line("O2  Ceiling Alarm = " + o2_.Scaled(o2_.record.CeilingAlarm), DarkBlue);
        // On Halvex 3 the O2 record's STEL and TWA fields are listed as the dilution low and
        // ceiling alarms.
        Hx("O2  Dilution Low Alarm = " + o2_.Scaled(o2_.record.STELAlarm), DarkBlue);
        Hx("O2  Dilution Ceiling Alarm = " + o2_.Scaled(o2_.record.TWAAlarm), DarkBlue);
        Line("LEL  Ceiling Alarm = " + lel_.Scaled(lel_.record.CeilingAlarm), Black);
        toxic("TOX1", tox1_, DarkRed);
        toxic("TOX2", tox2_, Green);
        if (hx_) {
            toxic("TOX3", tox3_, Red);
            toxic("CO2", co2_, Black);
        }
    }

    void Curves() {
        const auto table = [this](const QString& caption, const std::array<qint32, 17>& entries) {
            QString text = caption;
            // All 17 entries of a table go on one line, separated by spaces.
            for (const qint32 entry : entries) text += " " + Decimal(entry);
            Line(text, DarkBlue);
        };
        const auto curves = [&table](const QString& label, const HVX3VLSensorData& s) {
            table(label + " zero correction =", s.ZeroCorrection);
            table(label + " span correction =", s.SpanCorrection);
        };
        Heading("SENSOR CURVES");
        curves("O2", HVX3VLO2Sensor);
        curves("LEL", HVX3VLLELSensor);
        curves("TOX1", HVX3VLTOX1Sensor);
        curves("TOX2", HVX3VLTOX2Sensor);
        if (hx_) {
            curves("TOX3", HVX3VLTOX3Sensor);
            curves("CO2", HVX3VLCO2Sensor);
        }
    }

    void Values(std::initializer_list<std::pair<const char*, qint32>> lines, quint32 colour) {
        for (const auto& [label, value] : lines) Line(label + Str(value), colour);
    }

    // Gives "N/A" when the stamp does not convert to a date.
    static QString LastFullCalText(const PackedTimestamp& stamp) {
        const std::optional<QDateTime> date = TimestampToDate(stamp, true, 90, VLHVX3RefDate);
        return date ? FormatDateTime(*date, "m/d/yyyy h:mm:ss AM/PM") : "N/A";
    }

    void RestOfUnit() {
        const HVX3VLUnitData& u = HVX3VLUnit;
        Heading("Rest of " + name_ + " UNIT EEPROM");
        Values({{"Software Version = ", u.SoftwareVersion},
                {"Sensor Status = ", u.SensorStatus},
                {"Security Interval = ", u.SecurityBeepInterval},
                {"Location Num = ", u.LocationNumber}},
               DarkBlue);
        Line("Location Text = " + FilterFileNameChars(u.LocationText), DarkBlue);
        Line("User ID Text = " + FilterFileNameChars(u.UserIDText), DarkBlue);
        Values({{"Baud Rate = ", u.BaudRate},
                {"Base O2 Offset = ", u.BaseO2Offset},
                {"Base O2 Gain = ", u.BaseO2Gain},
                {"Base LEL Offset = ", u.BaseLELOffset},
                {"Base LEL Gain = ", u.BaseLELGain}},
               Black);
        Values({{"Passcode = ", u.Passcode},
                {"Backlight Timeout = ", u.BacklightTimeout},
                {"Pot Position = ", u.PotPosition},
                {"Alarm Freq1  = ", LongToUnsigned16(u.AlarmFrequency1)},
                {"Alarm Freq2  = ", LongToUnsigned16(u.AlarmFrequency2)}},
               DarkRed);
        Line("Last Full Cal Date = " + LastFullCalText(u.LastFullCalStamp), DarkRed);
        Values({{"Cal Reminder Interval = ", u.CalReminderDays}}, DarkRed);
        if (hx_) {
            Values({{"Base CO2 Active Offset = ", u.BaseCO2ActiveOffset},
                    {"Base CO2 Active Gain = ", u.BaseCO2ActiveGain},
                    {"Base CO2 Ref Offset = ", u.BaseCO2RefOffset},
                    {"Base CO2 Ref Gain = ", u.BaseCO2RefGain},
                    {"Sample Gain = ", u.SampleGain},
                    {"Sample Offset = ", u.SampleOffset},
                    {"Dilution Gain = ", u.DilutionGain},
                    {"Dilution Offset = ", u.DilutionOffset}},
                   Green);
            Values({{"O2 Dilution Span = ", LongToUnsigned16(u.O2DilutionSpan)},
                    {"LEL Dilution Span = ", LongToUnsigned16(u.LELDilutionSpan)},
                    {"Tox1 Dilution Span = ", LongToUnsigned16(u.TOX1DilutionSpan)},
                    {"Tox2 Dilution Span = ", LongToUnsigned16(u.TOX2DilutionSpan)},
                    {"Tox3 Dilution Span = ", LongToUnsigned16(u.TOX3DilutionSpan)},
                    {"Co2 Dilution Span = ", LongToUnsigned16(u.CO2DilutionSpan)}},
                   DarkBlue);
            Values({{"O2 Dilution Zero = ", u.O2DilutionZero},
                    {"LEL Dilution Zero = ", u.LELDilutionZero},
                    {"Tox1 Dilution Zero = ", u.TOX1DilutionZero},
                    {"Tox2 Dilution Zero = ", u.TOX2DilutionZero},
                    {"Tox3 Dilution Zero = ", u.TOX3DilutionZero},
                    {"Co2 Dilution Zero = ", u.CO2DilutionZero}},
                   Black);
            Values({{"Main Pump Min Allow = ", u.MainPumpMinAllow},
                    {"Main Pump Max Allow = ", u.MainPumpMaxAllow},
                    {"Main Pump Diff Min = ", u.MainPumpDiffMin},
                    {"Main Pump Norm Min = ", u.MainPumpNormMin}},
                   DarkRed);
            Values({{"Dil Pump Min Allow = ", u.DilPumpMinAllow},
                    {"Dil Pump Max Allow = ", u.DilPumpMaxAllow},
                    {"In Pump Min Allow = ", u.InPumpMinAllow},
                    {"In Pump Max Allow = ", u.InPumpMaxAllow},
                    {"LCD Type = ", u.LCDType}},
                   Green);
            Line("Total Runtime = " + Str(u.TotalRuntime) + " in seconds", Green);
        } else {
            Values({{"Base TOX1 Offset = ", u.BaseTOX1Offset},
                    {"Base TOX2 Offset = ", u.BaseTOX2Offset},
                    {"Base TOX1B Offset = ", u.BaseTOX1BOffset},
                    {"Base TOX1B Gain = ", u.BaseTOX1BGain},
                    {"Base TOX2A Offset = ", u.BaseTOX2AOffset},
                    {"Base TOX12A Gain = ", u.BaseTOX12AGain},
                    {"Base TOX2B Offset = ", u.BaseTOX2BOffset},
                    {"Base TOX2B Gain = ", u.BaseTOX2BGain},
                    {"Base LEL Bridge Offset = ", u.BaseLELBridgeOffset}},
                   Green);
        }
    }

    void OptionFlags() {
        // Lists bits 0 to 4 of the second option byte on Vexa Lite and bits 0 to 6 on Halvex 3.
        const quint8 options = HVX3VLUnit.OptionBytes[1];
        Heading("Option Flags");
        const char* flags[] = {"Invert Display",     "Use Celsius",         "Datalogger Enabled", "Real-time Clock Enabled",
                               "Black Box Enabled", "Auto WakeUp Enabled", "Crash Reset Enabled"};
        const int count = hx_ ? 7 : 5;
        for (int bit = 0; bit < count; ++bit)
            Line(QString::fromLatin1(flags[bit]) + " = " + TrueFalse(Bit(options, bit)), Green);
    }

    // A clock the instrument cannot have kept is listed as 1 January 2000, in
    // dark red. A year already in four digits is shown as it is.
    void ClockAndVersion() {
        InstrumentClockData clock = InstrumentClock;
        const bool valid = clock.Month >= 1 && clock.Month <= 13 && clock.Day >= 1 && clock.Day <= 31;
        // An invalid clock is listed as day 1, month 1 and year 0, which the next line turns into
        // 2000.
        if (!valid) clock.Month = clock.Day = 1, clock.Year = 0;
        // Two-digit years 90 to 99 become 19xx and 0 to 89 become 20xx: 95 gives 1995 and 5 gives
        // 2005.
        const int year = clock.Year >= 100 ? clock.Year : clock.Year + (clock.Year > 89 ? 1900 : 2000);
        Heading("Instrument Time/Date");
        Line("Date = " + Format(clock.Day, " ##00 ") + MonthNames[std::size_t(clock.Month - 1)] + Format(year, " #### "),
             valid ? Green : DarkRed);
        // Only AmPmIndex 0 or 1 selects a name; any other value leaves the marker empty.
        const QString amPm = clock.AmPmIndex == 0 || clock.AmPmIndex == 1 ? AmPmNames[std::size_t(clock.AmPmIndex)] : "";
        Line("Time = " + Format(clock.Hour, " ##00:") + Format(clock.Minute, "##00:") + Format(clock.Second, "##00 ") +
                 amPm,
             Green);
        Heading("Fenlor Details");
        Line("Version = " + VersionString + " Rev: " + Format(ProgramRevision, "0"), Green);
    }

    void HCSensorInfo() {
        Heading("HC Sensor Info");
        const HVX3VLSensorData& lel = HVX3VLLELSensor;
        Line("HC Sensor Installed = " + TrueFalse(IsHCSensorType(lel.SensorTypeCode)), Magenta);
        // HC values are kept in tens of ppm, so a ceiling of 25 lists as 250.
        Line("HC  Ceiling Alarm = " + Format(HVX3VLHCSensor.CeilingAlarm * 10.0, "0"), Magenta);
        Line("HC PPM Sensor Display Enabled = " + TrueFalse(IsHCPPMDisplayEnabled(model_)), Magenta);
        Line("LEL/HC Scales Linked = " + TrueFalse(lel.HCLinkToLELScale == 1), Magenta);
        Line("HC Gas Code = " + Format(lel.HCCalGasIndex, "0"), Magenta);
        Line("LEL/PPM  Ratio = " + Format(lel.HCCalGasRatio, "0"), Magenta);
        Line("HC Auto Span Calibration Value = " + Format(HVX3VLHCSensor.AutoCalLevel, "0"), Magenta);
    }

    void CalTemperatures() {
        Heading("Last Cal Temperatures");
        const std::pair<const char*, const HVX3VLSensorData*> sensors[] = {
            {"O2", &HVX3VLO2Sensor},     {"LEL", &HVX3VLLELSensor},   {"TOX1", &HVX3VLTOX1Sensor},
            {"TOX2", &HVX3VLTOX2Sensor}, {"TOX3", &HVX3VLTOX3Sensor},
        };
        for (const auto& [label, sensor] : sensors) {
            const double t = sensor->LastCalTemperature;
            // For example, 25 lists as 25 °C and 77.0 °F.
            Line(QString::fromLatin1(label) + " Cal Temp= " + Format(t, QString::fromUtf8(" ###0 °C  ")) +
                     Format(t * 9 / 5 + 32, QString::fromUtf8("###0.0 °F")),
                 Blue);
        }
    }

    void WarningAlarms() {
        const Bytes4& options = HVX3VLUnit.SensorOptions;
        Heading("Sensor Warning Alarms");
        // The enable flag is bit 6 of the first option byte on Halvex 3 and bit 5 of the second on
        // Vexa Lite.
        Line("Warning Alarms Enabled = " + TrueFalse(hx_ ? Bit(options[0], 6) : Bit(options[1], 5)), DarkBlue);
        const auto warning = [this](const QString& label, const Listed& s, quint32 colour) {
            Line(label + " Warning Alarm = " + s.Scaled(s.record.WarningAlarm), colour);
        };
        warning("O2", o2_, DarkBlue);
        warning("LEL", lel_, Black);
        warning("TOX1", tox1_, DarkRed);
        warning("TOX2", tox2_, Green);
        if (hx_) {
            warning("TOX3", tox3_, Red);
            // HC is in tens of ppm, so the value is multiplied by its divisor rather than divided:
            // 25 lists as 250.
            Line("HC Warning Alarm = " + Format(hc_.record.WarningAlarm * hc_.divisor, " #0"), Magenta);
            warning("CO2", co2_, Black);
        }
    }

    void TemperatureAlarms() {
        const quint8 options = HVX3VLUnit.SensorOptions[2];
        Heading("Temperature Alarms");
        // A set bit means the alarm is disabled, hence the negation.
        Line("High Temp Alarms Enabled = " + TrueFalse(!Bit(options, 7)), DarkRed);
        // The low-temperature flag is bit 4 on Halvex 3 and bit 3 on Vexa Lite.
        Line("Low Temp Alarms Enabled  = " + TrueFalse(!Bit(options, hx_ ? 4 : 3)), DarkRed);
        const auto limits = [this](const QString& label, const HVX3VLSensorData& s, quint32 colour) {
            Line(label + " High Temp Alarm = " + Format(s.HighTempAlarm, "0.0 F"), colour);
            Line(label + " Low Temp Alarm = " + Format(s.LowTempAlarm, "0.0 F"), colour);
        };
        limits("O2", HVX3VLO2Sensor, DarkBlue);
        limits("LEL", HVX3VLLELSensor, Black);
        limits("TOX1", HVX3VLTOX1Sensor, DarkRed);
        limits("TOX2", HVX3VLTOX2Sensor, Green);
        if (hx_) {
            limits("TOX3", HVX3VLTOX3Sensor, Red);
            limits("HC", HVX3VLHCSensor, Magenta);
            limits("CO2", HVX3VLCO2Sensor, Black);
        }
    }

    void Closing() {
        // Uses SetTimeClock, so tests can fix the moment.
        const QDateTime now = SetTimeClock();
        Line("************************* QC Data Download Date ******************************", DarkRed);
        Line("**", DarkRed);
        Line("** Date = " + FormatDateTime(now, "dddd, mmmm d, yyyy"), DarkRed);
        Line("** Time = " + FormatDateTime(now, "h:mm:ss AM/PM"), DarkRed);
        Line("**", DarkRed);
        Line("******************************************************************************", DarkRed);
    }

    const int model_;
    const bool hx_;
    const QString name_;
    frmQCDownloadDisplay& window_;
    const Listed o2_, lel_, tox1_, tox2_, tox3_, co2_, hc_;
};

// The window's text, each line ended by CR LF, saved whole or not at all;
// a failed save is numbered by its cause, as every file error is (a full
// disk 61).
void SaveListing(const QTextEdit& display, const QString& path) {
    // The trailing empty piece left by a final newline is dropped, so "a\nb\n" is saved as
    // "a\r\nb\r\n" with no extra blank line.
    QStringList lines = display.toPlainText().split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    WriteFileOrRaise(path, ToAnsi(lines.join(CRLF) + CRLF));
}

}  // namespace

void HVX3_VL_WriteQCDiagnostics(const QString& modelName) {
    // Nothing is listed or loaded when the QC folder does not exist.
    if (!QFileInfo(QcDirectory()).isDir()) {
        MsgBox("QC Directory NOT Available.  Contact your Supervisor for proper QC Installation", Mb::OKOnly);
        return;
    }
    // Each dump starts from an empty listing.
    UnloadForm<frmQCDownloadDisplay>();
    frmQCDownloadDisplay& window = LoadedForm<frmQCDownloadDisplay>();
    bool listed = false;
    // An error raised while listing or saving is reported once, and listed stays false, so the
    // window is never shown.
    RunReportingErrors(
        [&] {
            QcListing(modelName, window).Write();
            SaveListing(*window.rtb_Display, QcDirectory() + "LDiag.txt");
            listed = true;
        },
        [&](int number, const QString& description) {
            MsgBox(UITexts[442] + Str(number) + CRLF + UITexts[443] + description + CRLF + CRLF +
                       " Please Contact Your Supervisor for assistance",
                   Mb::Critical, modelName + " QC File File");
        });
    if (!listed) return;
    {
        // The arrow cursor applies only while the window is shown modally.
        WaitCursor arrow(Qt::ArrowCursor);
        ShowModal(window);
    }
    // The window is unloaded after the user closes it.
    UnloadForm<frmQCDownloadDisplay>();
}

}  // namespace fenlor
