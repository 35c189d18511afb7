/*
 * Tests the codec of the Vexa Lite and Halvex 3 instruments against hex replies written here,
 * independently of the codec. The unit, sensor and session header tests build each image from a
 * member table, decode it, check every member, and for unit and sensor encode it back to the same
 * digits. Further tests use hand-written hex for statistic words, datalogger records and blocks,
 * name lists, the clock, packed date stamps, firmware comparisons and short or non-hex replies.
 * Several tests set codec globals (month names, the unit options, a TOX2 sensor, the stored
 * datalogger, UI texts) and reset or restore them afterwards. Every reply starts with "41434B", so
 * member positions are 1-based character counts in which 7 is the first character after it.
 */
#include <gtest/gtest.h>

#include "core/UITexts.h"
#include "families/vexalite_halvex/VexaLite_HVX3.h"
#include "families/vexalite_halvex/VexaLite_HVX3_Codec.h"

#include <QDate>
#include <QSet>
#include <functional>

using namespace fenlor;

namespace {

// ---- Fixture builder ----------------------------------------------------------------
//
// An image is described as a table of members with the character position
// each model puts it at and its wire form. The builder gives every member a
// value of its own, writes it at that position in its wire form (written
// here, independently of the codec), and checks that the members tile the
// image exactly: no gap and no overlap. One decode of such an image then
// catches any member read from the wrong place or in the wrong form.

enum class Form {
    WordLowFirst,   // 4 digits, bytes swapped
    LongLowFirst,   // 8 digits, bytes reversed
    Byte,           // 2 digits
    BytesReversed4, // 8 digits; first byte on the wire to index 3
    BytesReversed2, // 4 digits; first byte on the wire to index 1
    WordHighFirst,  // 4 digits as written, read plain
    Statistic,      // 4 digits as written, read signed
    LongHighFirst,  // 8 digits as written
    BytesInOrder4,  // 8 digits; first byte on the wire to index 0
    Text,           // 2 digits per character
};

// Returns how many hex digits a member fills on the wire. Only texts use `characters`; the long
// and four-byte forms fall to the default of 8.
int DigitsOf(Form form, int characters) {
    switch (form) {
    case Form::Byte: return 2;
    case Form::WordLowFirst:
    case Form::BytesReversed2:
    case Form::WordHighFirst:
    case Form::Statistic: return 4;
    case Form::Text: return 2 * characters;
    default: return 8;
    }
}

// Pads with zeros to `digits` and keeps only the rightmost digits. A negative value is formatted
// as its 64-bit two's complement, so only its low bytes show: Hex(-1, 4) gives "FFFF".
QString Hex(qint64 value, int digits) {
    return QString("%1").arg(quint64(value), digits, 16, QChar('0')).toUpper().right(digits);
}

// Reverses the order of the digit pairs and keeps the digits inside each pair, so "1A2B3C4D"
// becomes "4D3C2B1A". Prepending each pair in turn does this in one pass.
QString ReversedPairs(const QString& digits) {
    QString reversed;
    for (int i = 0; i < digits.size(); i += 2) reversed.prepend(digits.mid(i, 2));
    return reversed;
}

// Writes each character as the two hex digits of its UTF-16 code. Hex cuts to two digits, so a
// code above FF keeps only its low byte.
QString TextHex(const QString& text) {
    QString hex;
    for (QChar c : text) hex += Hex(c.unicode(), 2);
    return hex;
}

// One row of a member table: where each model puts the member, in which form, and how to read it
// back from a decoded record. Numeric rows fill `number` and text rows fill `text`. The helpers
// choose between them by `form`.
template <class R>
struct Member {
    // Appears in the failure messages, which is how a wrong member is found.
    const char* name;
    int vlPosition;     // 0: not in the Vexa Lite image
    int hvx3Position;   // 0: not in the Halvex 3 image
    Form form;
    int characters;     // texts: characters on the wire
    int width;          // texts: fixed length of the member (0 for a String)
    // Reads the decoded member as one integer packed the way the fixture wrote it, so it compares
    // directly with the value from ValueFor.
    std::function<qint64(const R&)> number;
    std::function<QString(const R&)> text;
};

// Plain numeric members compare as they are. The array overloads below pack byte members into one
// number.
qint64 Packed(qint64 v) { return v; }
template <std::size_t K>
qint64 Packed(const std::array<quint8, K>& bytes) {
    // The first byte on the wire in the high bits, as the fixture writes it.
    qint64 v = 0;
    // The first element goes to the high bits, so {0x11, 0x22} gives 0x1122.
    for (std::size_t i = 0; i < K; ++i) v = (v << 8) | bytes[i];
    return v;
}
// Packs with the last element in the high bits. This suits members whose first byte on the wire
// lands at the highest index: {0x44, 0x33, 0x22, 0x11} gives 0x11223344, the digits as written.
template <std::size_t K>
qint64 PackedReversed(const std::array<quint8, K>& bytes) {
    qint64 v = 0;
    for (int i = int(K) - 1; i >= 0; --i) v = (v << 8) | bytes[i];
    return v;
}

// A numeric row read back through Packed. The record member's token also becomes the row's name
// string.
#define NUM(R, member, vl, hx, form) \
    Member<R> { #member, vl, hx, form, 0, 0, [](const R& r) -> qint64 { return Packed(r.member); }, {} }
// Like NUM but read back through PackedReversed, for the BytesReversed forms.
#define REV(R, member, vl, hx, form) \
    Member<R> { #member, vl, hx, form, 0, 0, [](const R& r) -> qint64 { return PackedReversed(r.member); }, {} }
// A text row. `chars` is the number of characters on the wire (two digits each), and `width` is
// the fixed length of the record member, or 0.
#define TXT(R, member, vl, hx, chars, width) \
    Member<R> { #member, vl, hx, Form::Text, chars, width, {}, [](const R& r) -> QString { return r.member; } }

// A value for member k that no other member gets; words have two different
// bytes so that a swap shows, statistics stay below 7FFF so they read as written.
qint64 ValueFor(Form form, int k) {
    // For k = 2 a word gets 0x1021 + 2 × 0x0103 = 0x1227. A swapped read would give 0x2712 and
    // fail. A long for k = 0 is 0x10213141, four different bytes, so any byte misplaced shows.
    switch (form) {
    case Form::Byte: return 0x21 + k;
    case Form::WordLowFirst:
    case Form::BytesReversed2:
    case Form::WordHighFirst:
    case Form::Statistic: return 0x1021 + k * 0x0103;
    default: return 0x10213141 + qint64(k) * 0x00010203;
    }
}

// "T" followed by k padded with zeros, then cut to `characters` from the right. For example k = 12
// in a six-character text gives "T00012", so each text member gets its own value.
QString TextFor(int k, int characters) { return ("T" + QString::number(k).rightJustified(characters - 1, '0')).right(characters); }

QString Wire(Form form, qint64 value, int digits) {
    // Only the two low-first forms get their pairs reversed here: WordLowFirst 0x1124 goes out as
    // "2411". The byte-reversed array forms are written plain, and PackedReversed undoes their
    // order on the read side.
    const QString plain = Hex(value, digits);
    return (form == Form::WordLowFirst || form == Form::LongLowFirst) ? ReversedPairs(plain) : plain;
}

// The built reply plus what was written for each member index. Numbers hold 0 for texts and texts
// are empty for numbers, so both vectors line up with the member table.
template <class R>
struct Image {
    QString reply;               // "41434B" + members + rest
    std::vector<qint64> numbers;  // per member
    std::vector<QString> texts;   // per member
};

// Builds the image of one model: `lastPosition` is the last character of
// its members; `rest` follows.
template <class R>
Image<R> BuildImage(const std::vector<Member<R>>& members, bool hvx3, int lastPosition, const QString& rest = {}) {
    Image<R> image;
    // Every member character starts as 'G'. It is not a hex digit, so a 'G' left over marks a gap,
    // and a member finding anything but 'G' at its place marks an overlap.
    QString text = "41434B" + QString(lastPosition - 6, QChar('G'));
    for (int k = 0; k < int(members.size()); ++k) {
        const Member<R>& m = members[k];
        // Positions count reply characters from 1, prefix included, hence the `position - 1` when
        // writing.
        const int position = hvx3 ? m.hvx3Position : m.vlPosition;
        const int digits = DigitsOf(m.form, m.characters);
        QString wire;
        if (m.form == Form::Text) {
            // Values are recorded before the position check so that both vectors keep one entry
            // for every member, including those this model lacks.
            image.texts.push_back(TextFor(k, m.characters));
            image.numbers.push_back(0);
            wire = TextHex(image.texts.back());
        } else {
            image.numbers.push_back(ValueFor(m.form, k));
            image.texts.push_back({});
            wire = Wire(m.form, image.numbers.back(), digits);
        }
        // A member the model lacks got its value above but is written nowhere, so ExpectMembers
        // can require it to read empty.
        if (position == 0) continue;
        const QString place = text.mid(position - 1, digits);
        EXPECT_EQ(place, QString(digits, QChar('G'))) << m.name << " overlaps another member";
        // Replaces exactly `digits` characters, so a wrong digit count in DigitsOf would show as a
        // gap or an overlap.
        text.replace(position - 1, digits, wire);
    }
    // The reported place is 1-based, like the positions in the tables.
    EXPECT_FALSE(text.contains('G')) << "a gap in the member table at " << text.indexOf('G') + 1;
    // `rest` goes after the last member and is not checked for placeholders.
    image.reply = text + rest;
    return image;
}

// Every member of the model holds its own value; members the model lacks are empty.
template <class R>
void ExpectMembers(const std::vector<Member<R>>& members, const Image<R>& image, const R& record, bool hvx3) {
    for (int k = 0; k < int(members.size()); ++k) {
        const Member<R>& m = members[k];
        // A member counts as present when its position for this model is not 0.
        const bool present = (hvx3 ? m.hvx3Position : m.vlPosition) != 0;
        if (m.form == Form::Text) {
            QString expected = present ? image.texts[k] : QString();
            // A fixed-length text is compared padded with blanks and cut to its width, as the
            // record returns it, so a missing fixed text must read as all blanks.
            if (m.width) expected = expected.leftJustified(m.width, ' ', true);
            EXPECT_EQ(m.text(record), expected) << m.name;
        } else {
            // A missing numeric member must read 0. The unit and header tests rely on this to
            // prove that values from an earlier decode are cleared.
            EXPECT_EQ(m.number(record), present ? image.numbers[k] : 0) << m.name;
        }
    }
}

// ---- Unit block -------------------------------------------------------------------------

using U = HVX3VLUnitData;
// Most unit members are words sent low byte first.
constexpr Form WLE = Form::WordLowFirst;

std::vector<Member<U>> UnitMembers() {
    // The two position columns give each model's layout, and 0 means the model lacks the member.
    // Only positions matter, not the order of rows: Vexa Lite puts ProveO2Min at 399, after
    // TemperatureReading, while ProveLELMax is at 271. The Vexa Lite members end with VLClearByte
    // at 439–440, the Halvex 3 members with ProveO2Zero at 623–626.
    return {
        NUM(U, UnitID, 7, 7, WLE),
        NUM(U, SoftwareVersion, 11, 11, WLE),
        REV(U, SensorOptions, 15, 15, Form::BytesReversed4),
        NUM(U, SensorStatus, 23, 23, WLE),
        NUM(U, SecurityBeepInterval, 27, 27, WLE),
        NUM(U, DataloggerInterval, 31, 31, WLE),
        NUM(U, SessionCounter, 35, 35, WLE),
        NUM(U, LocationNumber, 39, 39, WLE),
        TXT(U, LocationText, 43, 43, 15, 15),
        TXT(U, UserIDText, 73, 73, 15, 15),
        NUM(U, BaudRate, 103, 103, WLE),
        NUM(U, SpareLong, 107, 107, Form::LongLowFirst),
        REV(U, SpareBytes, 115, 115, Form::BytesReversed4),
        NUM(U, O2AutoSpanValue, 123, 123, WLE),
        NUM(U, LELAutoSpanValue, 127, 127, WLE),
        NUM(U, TOX1AutoSpanValue, 131, 131, WLE),
        NUM(U, TOX2AutoSpanValue, 135, 135, WLE),
        NUM(U, TOX3AutoSpanValue, 0, 139, WLE),
        NUM(U, CO2AutoSpanValue, 0, 143, WLE),
        NUM(U, BaseO2Offset, 139, 147, WLE),
        NUM(U, BaseO2Gain, 143, 151, WLE),
        NUM(U, BaseLELOffset, 147, 155, WLE),
        NUM(U, BaseLELGain, 151, 159, WLE),
        NUM(U, BaseTOX1Offset, 155, 0, WLE),
        NUM(U, BaseTOX2Offset, 159, 0, WLE),
        NUM(U, BaseTOX1BOffset, 163, 0, WLE),
        NUM(U, BaseTOX1BGain, 167, 0, WLE),
        NUM(U, BaseTOX2AOffset, 171, 0, WLE),
        NUM(U, BaseTOX12AGain, 175, 0, WLE),
        NUM(U, BaseCO2ActiveOffset, 0, 163, WLE),
        NUM(U, BaseCO2ActiveGain, 0, 167, WLE),
        NUM(U, BaseCO2RefOffset, 0, 171, WLE),
        NUM(U, BaseCO2RefGain, 0, 175, WLE),
        TXT(U, O2SensorName, 179, 179, 4, 0),
        TXT(U, O2SensorSerial, 187, 187, 6, 0),
        TXT(U, LELSensorName, 199, 199, 4, 0),
        TXT(U, LELSensorSerial, 207, 207, 6, 0),
        TXT(U, TOX1SensorName, 219, 219, 4, 0),
        TXT(U, TOX1SensorSerial, 227, 227, 6, 0),
        TXT(U, TOX2SensorName, 239, 239, 4, 0),
        TXT(U, TOX2SensorSerial, 247, 247, 6, 0),
        TXT(U, TOX3SensorName, 0, 259, 4, 0),
        TXT(U, TOX3SensorSerial, 0, 267, 6, 0),
        TXT(U, CO2SensorName, 0, 279, 4, 0),
        TXT(U, CO2SensorSerial, 0, 287, 6, 0),
        NUM(U, BaseTOX2BOffset, 259, 0, WLE),
        NUM(U, BaseTOX2BGain, 263, 0, WLE),
        NUM(U, BaseLELBridgeOffset, 267, 0, WLE),
        NUM(U, ProveO2Min, 399, 299, WLE),
        NUM(U, ProveLELMax, 271, 303, WLE),
        NUM(U, ProveTOX1Max, 275, 307, WLE),
        NUM(U, ProveTOX2Max, 279, 311, WLE),
        NUM(U, ProveTOX3Max, 0, 315, WLE),
        NUM(U, ProveCO2Max, 0, 319, WLE),
        NUM(U, BurnO2Min, 283, 323, WLE),
        NUM(U, BurnO2Max, 287, 327, WLE),
        NUM(U, BurnLELMin, 291, 331, WLE),
        NUM(U, BurnLELMax, 295, 335, WLE),
        NUM(U, BurnTOX1Min, 299, 339, WLE),
        NUM(U, BurnTOX1Max, 303, 343, WLE),
        NUM(U, BurnTOX2Min, 307, 347, WLE),
        NUM(U, BurnTOX2Max, 311, 351, WLE),
        NUM(U, BurnTOX3Min, 0, 355, WLE),
        NUM(U, BurnTOX3Max, 0, 359, WLE),
        NUM(U, BurnCO2Min, 0, 363, WLE),
        NUM(U, BurnCO2Max, 0, 367, WLE),
        TXT(U, BurnTOX1Name, 315, 371, 6, 0),
        TXT(U, BurnTOX2Name, 327, 383, 6, 0),
        TXT(U, BurnTOX3Name, 0, 395, 6, 0),
        NUM(U, UnitLanguage, 339, 407, WLE),
        NUM(U, Passcode, 343, 411, WLE),
        REV(U, OptionBytes, 347, 415, Form::BytesReversed2),
        NUM(U, BacklightTimeout, 351, 419, Form::Byte),
        NUM(U, PotPosition, 353, 421, Form::Byte),
        NUM(U, SpareWord, 355, 423, WLE),
        NUM(U, AlarmFrequency1, 359, 427, WLE),
        NUM(U, AlarmFrequency2, 363, 431, WLE),
        NUM(U, O2DiagnosticsCounts, 367, 435, WLE),
        NUM(U, LELDiagnosticsCounts, 371, 439, WLE),
        NUM(U, TOX1DiagnosticsCounts, 375, 443, WLE),
        NUM(U, TOX2DiagnosticsCounts, 379, 447, WLE),
        NUM(U, TOX3DiagnosticsCounts, 0, 451, WLE),
        NUM(U, CO2ActiveDiagnosticsCounts, 0, 455, WLE),
        NUM(U, CO2RefDiagnosticsCounts, 0, 459, WLE),
        NUM(U, BatteryDiagnosticsCounts, 383, 463, WLE),
        NUM(U, Channel2Counts, 387, 467, WLE),
        NUM(U, Channel3Counts, 391, 471, WLE),
        NUM(U, TemperatureReading, 395, 475, WLE),
        NUM(U, SampleGain, 0, 479, WLE),
        NUM(U, SampleOffset, 0, 483, WLE),
        NUM(U, DilutionGain, 0, 487, WLE),
        NUM(U, DilutionOffset, 0, 491, WLE),
        NUM(U, O2DilutionSpan, 0, 495, WLE),
        NUM(U, LELDilutionSpan, 0, 499, WLE),
        NUM(U, TOX1DilutionSpan, 0, 503, WLE),
        NUM(U, TOX2DilutionSpan, 0, 507, WLE),
        NUM(U, TOX3DilutionSpan, 0, 511, WLE),
        NUM(U, CO2DilutionSpan, 0, 515, WLE),
        NUM(U, O2DilutionZero, 0, 519, WLE),
        NUM(U, LELDilutionZero, 0, 523, WLE),
        NUM(U, TOX1DilutionZero, 0, 527, WLE),
        NUM(U, TOX2DilutionZero, 0, 531, WLE),
        NUM(U, TOX3DilutionZero, 0, 535, WLE),
        NUM(U, CO2DilutionZero, 0, 539, WLE),
        NUM(U, UnitSerialNumber, 403, 543, Form::LongLowFirst),
        NUM(U, CarriedLong1, 411, 551, Form::LongLowFirst),
        NUM(U, CarriedLong2, 419, 559, Form::LongLowFirst),
        REV(U, LastFullCalStamp, 427, 567, Form::BytesReversed4),
        NUM(U, CalReminderDays, 435, 575, Form::Byte),
        NUM(U, VLSpareByte, 437, 0, Form::Byte),
        NUM(U, VLClearByte, 439, 0, Form::Byte),
        NUM(U, MainPumpMinAllow, 0, 577, WLE),
        NUM(U, MainPumpMaxAllow, 0, 581, WLE),
        NUM(U, MainPumpDiffMin, 0, 585, WLE),
        NUM(U, MainPumpNormMin, 0, 589, WLE),
        NUM(U, DilPumpMinAllow, 0, 593, WLE),
        NUM(U, DilPumpMaxAllow, 0, 597, WLE),
        NUM(U, InPumpMinAllow, 0, 601, WLE),
        NUM(U, InPumpMaxAllow, 0, 605, WLE),
        NUM(U, LCDType, 0, 609, Form::Byte),
        NUM(U, InletPressureCounts, 0, 611, WLE),
        NUM(U, TotalRuntime, 0, 615, Form::LongLowFirst),
        NUM(U, ProveO2Zero, 0, 623, WLE),
    };
}

// What follows the members in a reply of the length the operations ask for.
QString RestOf(int replyLength, int lastPosition) {
    // Two-digit hex of 3, 10, 17, … (i × 7 + 3) until the tail is `replyLength - lastPosition`
    // characters long, cut to exactly that length. For Vexa Lite that is 518 − 440 = 78
    // characters.
    QString rest;
    for (int i = 0; rest.size() < replyLength - lastPosition; ++i) rest += Hex(i * 7 + 3, 2);
    return rest.left(replyLength - lastPosition);
}

// `lastPosition` is where the members end and `replyLength` is the full reply the tail fills up
// to. `decode` and `encode` are that model's codec pair.
struct UnitCase {
    const char* model;
    bool hvx3;
    int lastPosition;
    int replyLength;
    bool (*decode)(HVX3VLUnitData&, const QString&);
    std::optional<QString> (*encode)(const HVX3VLUnitData&);
};

// Each model is run through the same member table with its own column.
const UnitCase UnitCases[] = {
    {"Vexa Lite", false, 440, 518, VL_DecodeUnitData, VL_EncodeUnitData},
    {"Halvex 3", true, 626, 1028, HVX3_DecodeUnitData, HVX3_EncodeUnitData},
};

TEST(VexaLiteCodec, UnitBlockDecodesEveryMemberFromItsPlaceAndEncodesBackToTheImage) {
    for (const UnitCase& c : UnitCases) {
        SCOPED_TRACE(c.model);
        const auto members = UnitMembers();
        const auto image = BuildImage(members, c.hvx3, c.lastPosition, RestOf(c.replyLength, c.lastPosition));
        HVX3VLUnitData unit;
        // TOX3AutoSpanValue exists only on the Halvex 3. For the Vexa Lite, ExpectMembers then
        // requires this 99 to have been cleared to 0.
        unit.TOX3AutoSpanValue = 99;  // a previous instrument's value must not survive
        ASSERT_TRUE(c.decode(unit, image.reply));
        ExpectMembers(members, image, unit, c.hvx3);
        // Characters 15–22, the SensorOptions digits as they arrived, are also kept as text next
        // to the decoded bytes.
        EXPECT_EQ(unit.SensorOptionsText, image.reply.mid(14, 8));
        // OptionBytes sits at 415 on the Halvex 3 and at 347 on the Vexa Lite, which is 414 and
        // 346 from 0.
        EXPECT_EQ(unit.OptionBytesText, image.reply.mid(c.hvx3 ? 414 : 346, 4));
        // RestText keeps everything after the members, here the RestOf tail.
        EXPECT_EQ(unit.RestText, image.reply.mid(c.lastPosition));

        const auto encoded = c.encode(unit);
        ASSERT_TRUE(encoded);
        // The encoder writes no "41434B" prefix. It must reproduce the reply from character 7
        // onward, tail included, so every member and the kept tail go back unchanged.
        EXPECT_EQ(*encoded, image.reply.mid(6));
    }
}

TEST(VexaLiteCodec, UnitIdAndSensorOptionsReadAsTheInstrumentSendsThem) {
    // "3412" is UnitID low byte first, "0000" SoftwareVersion and "0F000008" SensorOptions. The 22
    // characters written so far are topped up with zeros to the shortest accepted unit reply.
    QString reply = "41434B" "3412" "0000" "0F000008" + QString(VLUnitReplyMinLength - 22, '0');
    HVX3VLUnitData unit;
    ASSERT_TRUE(VL_DecodeUnitData(unit, reply));
    EXPECT_EQ(unit.UnitID, 0x1234);
    // SensorOptions arrives reversed: the first byte on the wire, 0F, lands at index 3 and the
    // last, 08, at index 0.
    EXPECT_EQ(unit.SensorOptions[3], 0x0F);  // O2, LEL, TOX1, TOX2
    EXPECT_EQ(unit.SensorOptions[0], 0x08);  // TOX3 on the TOX1 sensor
    // Encoding sends UnitID back low byte first, so 0x1234 goes out as "3412".
    EXPECT_TRUE(VL_EncodeUnitData(unit)->startsWith("34120000"));
}

TEST(VexaLiteCodec, EncodersRefuseValuesTheirFieldsCannotHold) {
    HVX3VLUnitData unit;
    unit.UnitID = -1;  // the dialog's negative words go out as their low 16 bits
    EXPECT_TRUE(VL_EncodeUnitData(unit)->startsWith("FFFF"));
    // 70000 is above FFFF, so there is no 16-bit form and the encoder returns nothing.
    unit.UnitID = 70000;
    EXPECT_FALSE(VL_EncodeUnitData(unit));
    unit.UnitID = 0;
    // BacklightTimeout is a single byte on the wire, so 256 cannot be sent.
    unit.BacklightTimeout = 256;
    EXPECT_FALSE(HVX3_EncodeUnitData(unit));

    HVX3VLSensorData sensor;  // gas name digits never read: blanks, not hex
    EXPECT_FALSE(HVX3_VL_EncodeSensorData(sensor));
    // Ten hex digits, two for each of the five gas name characters, are enough to make the sensor
    // image encodable.
    sensor.GasNameHex = "434F202020";
    EXPECT_TRUE(HVX3_VL_EncodeSensorData(sensor));
    // −32769 is one below the signed 16-bit range, so it is refused rather than wrapped.
    sensor.CeilingAlarm = -32769;
    EXPECT_FALSE(HVX3_VL_EncodeSensorData(sensor));
}

// ---- Sensor block -------------------------------------------------------------------------

using S = HVX3VLSensorData;

std::vector<Member<S>> SensorMembers() {
    // The sensor block has one layout, so both position columns are the same and the image is
    // built once for the Vexa Lite column. Texts come first, then words, the two 17-word curves
    // from 151, the gas factors, eight pairs of cal stamps from 295, and the tail up to 502.
    std::vector<Member<S>> m = {
        TXT(S, GasName, 7, 7, 5, 5),
        TXT(S, SerialNumber, 17, 17, 6, 6),
        TXT(S, ManufacturerSerialNumber, 29, 29, 10, 10),
        TXT(S, ManufactureLocation, 49, 49, 9, 9),
        NUM(S, ManufactureDate, 67, 67, WLE),
        NUM(S, WarrantyExpirationDate, 71, 71, WLE),
        NUM(S, DefaultLowAlarm, 75, 75, WLE),
        NUM(S, DefaultCeilingAlarm, 79, 79, WLE),
        NUM(S, DefaultSTELAlarm, 83, 83, WLE),
        NUM(S, DefaultTWAAlarm, 87, 87, WLE),
        NUM(S, LowAlarm, 91, 91, WLE),
        NUM(S, CeilingAlarm, 95, 95, WLE),
        NUM(S, STELAlarm, 99, 99, WLE),
        NUM(S, TWAAlarm, 103, 103, WLE),
        NUM(S, LowTempAlarm, 107, 107, WLE),
        NUM(S, HighTempAlarm, 111, 111, WLE),
        NUM(S, SensorOptionBits, 115, 115, WLE),
        REV(S, ServiceDueStamp, 119, 119, Form::BytesReversed4),
        NUM(S, SpareWord1, 127, 127, WLE),
        NUM(S, SpareWord2, 131, 131, WLE),
        NUM(S, SpareWord3, 135, 135, WLE),
        NUM(S, SpareWord4, 139, 139, WLE),
        NUM(S, SensorTypeCode, 143, 143, WLE),
        NUM(S, SpanGasConcentration, 147, 147, WLE),
    };
    // These rows are built by hand because the macros cannot index arrays. All 17 rows of a curve
    // share one name, so a failure names the curve but not the index.
    const char* names[] = {"ZeroCorrection", "SpanCorrection"};
    for (int curve = 0; curve < 2; ++curve)
        for (int i = 0; i < 17; ++i) {
            // Curves are 68 characters apart (17 words of 4 digits). Span word 16 sits at 151 + 68
            // + 64 = 283 and ends at 286, just before GasFactor1 at 287.
            const int position = 151 + curve * 68 + i * 4;
            m.push_back({names[curve], position, position, WLE, 0, 0,
                         [curve, i](const S& s) -> qint64 { return (curve ? s.SpanCorrection : s.ZeroCorrection)[i]; },
                         {}});
        }
    m.push_back(NUM(S, GasFactor1, 287, 287, WLE));
    m.push_back(NUM(S, GasFactor2, 291, 291, WLE));
    // Stamps are checked at indices 1 to 8. Pair i takes 16 characters: the zero stamp at 295 + (i
    // − 1) × 16 and the span stamp 8 after it. Pair 8 ends at 422, just before SpareWord5.
    for (int i = 1; i <= 8; ++i) {
        const int zero = 295 + (i - 1) * 16;
        m.push_back({"ZeroCalStamps", zero, zero, Form::BytesReversed4, 0, 0,
                     [i](const S& s) -> qint64 { return PackedReversed(s.ZeroCalStamps[i]); }, {}});
        m.push_back({"SpanCalStamps", zero + 8, zero + 8, Form::BytesReversed4, 0, 0,
                     [i](const S& s) -> qint64 { return PackedReversed(s.SpanCalStamps[i]); }, {}});
    }
    // The remaining members are listed in one go and appended, so the table ends with WarningAlarm
    // at 499–502.
    for (const Member<S>& tail : std::vector<Member<S>>{
             NUM(S, SpareWord5, 423, 423, WLE),         NUM(S, SpareWord6, 427, 427, WLE),
             NUM(S, SpareWord7, 431, 431, WLE),         NUM(S, SpareWord8, 435, 435, WLE),
             NUM(S, HCCalGasRatio, 439, 439, WLE),      NUM(S, HCCalGasIndex, 443, 443, WLE),
             NUM(S, HCLinkToLELScale, 447, 447, WLE),   NUM(S, AutoCalLevel, 451, 451, WLE),
             NUM(S, SensorSoftwareVersion, 455, 455, Form::Byte),
             NUM(S, SensorVersion, 457, 457, Form::Byte),
             NUM(S, GasScaledLevel, 459, 459, WLE),     NUM(S, AutoCalMin, 463, 463, WLE),
             NUM(S, AutoCalMax, 467, 467, WLE),         NUM(S, PlusAutoCalMin, 471, 471, WLE),
             NUM(S, PlusAutoCalMax, 475, 475, WLE),     NUM(S, SpareWord9, 479, 479, WLE),
             NUM(S, SpareWord10, 483, 483, WLE),        NUM(S, SpareWord11, 487, 487, WLE),
             NUM(S, SpareByte, 491, 491, Form::Byte),   NUM(S, LastCalTemperature, 493, 493, Form::Byte),
             NUM(S, SpareWord12, 495, 495, WLE),        NUM(S, WarningAlarm, 499, 499, WLE)})
        m.push_back(tail);
    return m;
}

TEST(VexaLiteCodec, SensorBlockDecodesEveryMemberFromItsPlaceAndEncodesBackToTheImage) {
    const auto members = SensorMembers();
    // The members end at 502, and a 518-character reply leaves a 16-character tail.
    const auto image = BuildImage(members, false, 502, RestOf(518, 502));
    HVX3VLSensorData sensor;
    ASSERT_TRUE(HVX3_VL_DecodeSensorData(sensor, image.reply));
    ExpectMembers(members, image, sensor, false);
    // GasNameHex keeps the ten raw digits of the gas name, characters 7–16 of the reply.
    EXPECT_EQ(sensor.GasNameHex.text(), image.reply.mid(6, 10));
    // As with the unit block, the tail after the members is kept verbatim so that encoding can
    // send it back.
    EXPECT_EQ(sensor.RestText, image.reply.mid(502));

    const auto encoded = HVX3_VL_EncodeSensorData(sensor);
    ASSERT_TRUE(encoded);
    EXPECT_EQ(*encoded, image.reply.mid(6));

    // An edited gas name is not sent: the upload writes the digits as read.
    sensor.GasName = "XXXXX";
    EXPECT_EQ(*HVX3_VL_EncodeSensorData(sensor), image.reply.mid(6));
}

// ---- Session headers -------------------------------------------------------------------------

using H = HVX3VLSessionHeader;
// Session statistics are signed words written high byte first.
constexpr Form ST = Form::Statistic;
// Stamps and flag words in headers keep the wire order of their bytes.
constexpr Form B4 = Form::BytesInOrder4;

// The Halvex 3 positions of the HC members are those of flash 1.6 and later.
std::vector<Member<H>> HeaderMembers() {
    // The Vexa Lite header ends with SessionAlarmByte at 387–388. The Halvex 3 header puts
    // StructureVersion at 533–534 and the HC group after it, up to HCCalGasRatio at 587–590.
    // TOX3GasName and CO2GasName send four characters into five-character members, so they read
    // back padded with one blank.
    return {
        NUM(H, SpareLong1, 7, 7, Form::LongHighFirst),
        NUM(H, SpareLong2, 15, 15, Form::LongHighFirst),
        NUM(H, PointCount, 23, 23, Form::WordHighFirst),
        NUM(H, UnitID, 27, 27, Form::WordHighFirst),
        NUM(H, DataloggerInterval, 31, 31, Form::WordHighFirst),
        NUM(H, SpareWord, 35, 35, Form::WordHighFirst),
        TXT(H, LocationText, 39, 39, 15, 15),
        TXT(H, UserIDText, 69, 69, 15, 15),
        NUM(H, SensorOptions, 99, 99, B4),
        NUM(H, StartStamp, 107, 107, B4),
        NUM(H, StopStamp, 115, 115, B4),
        TXT(H, O2SerialNumber, 123, 123, 6, 6),
        TXT(H, LELSerialNumber, 135, 135, 6, 6),
        TXT(H, TOX1SerialNumber, 147, 147, 6, 6),
        TXT(H, TOX2SerialNumber, 159, 159, 6, 6),
        TXT(H, TOX3SerialNumber, 0, 171, 6, 6),
        TXT(H, CO2SerialNumber, 0, 183, 6, 6),
        TXT(H, O2GasName, 171, 195, 4, 4),
        TXT(H, LELGasName, 179, 203, 4, 4),
        TXT(H, TOX1GasName, 187, 211, 5, 5),
        TXT(H, TOX2GasName, 197, 221, 5, 5),
        TXT(H, TOX3GasName, 0, 231, 4, 5),
        TXT(H, CO2GasName, 0, 239, 4, 5),
        NUM(H, O2Low, 207, 247, ST),
        NUM(H, O2Peak, 211, 251, ST),
        NUM(H, O2Average, 215, 255, ST),
        NUM(H, LELMin, 219, 259, ST),
        NUM(H, LELPeak, 223, 263, ST),
        NUM(H, LELAverage, 227, 267, ST),
        NUM(H, HCMin, 0, 535, ST),
        NUM(H, HCPeak, 0, 539, ST),
        NUM(H, HCPeakSTEL, 0, 543, ST),
        NUM(H, HCTWA, 0, 547, ST),
        NUM(H, HCAverage, 0, 551, ST),
        NUM(H, TOX1Min, 231, 271, ST),
        NUM(H, TOX2Min, 235, 275, ST),
        NUM(H, TOX3Min, 0, 279, ST),
        NUM(H, CO2Min, 0, 283, ST),
        NUM(H, TOX1Peak, 239, 287, ST),
        NUM(H, TOX2Peak, 243, 291, ST),
        NUM(H, TOX3Peak, 0, 295, ST),
        NUM(H, CO2Peak, 0, 299, ST),
        NUM(H, TOX1STEL, 247, 303, ST),
        NUM(H, TOX2STEL, 251, 307, ST),
        NUM(H, TOX3STEL, 0, 311, ST),
        NUM(H, CO2STEL, 0, 315, ST),
        NUM(H, TOX1TWA, 255, 319, ST),
        NUM(H, TOX2TWA, 259, 323, ST),
        NUM(H, TOX3TWA, 0, 327, ST),
        NUM(H, CO2TWA, 0, 331, ST),
        NUM(H, TOX1Average, 263, 335, ST),
        NUM(H, TOX2Average, 267, 339, ST),
        NUM(H, TOX3Average, 0, 343, ST),
        NUM(H, CO2Average, 0, 347, ST),
        NUM(H, LowTemperature, 271, 351, ST),
        NUM(H, PeakTemperature, 275, 355, ST),
        NUM(H, O2LowAlarm, 279, 359, ST),
        NUM(H, O2HighAlarm, 283, 363, ST),
        NUM(H, LELCeilingAlarm, 287, 367, ST),
        NUM(H, HCCeilingAlarm, 0, 555, Form::WordHighFirst),
        NUM(H, HCAlarm2, 0, 559, Form::WordHighFirst),
        NUM(H, HCAlarm3, 0, 563, Form::WordHighFirst),
        NUM(H, TOX1CeilingAlarm, 291, 371, ST),
        NUM(H, TOX1STELAlarm, 295, 375, ST),
        NUM(H, TOX1TWAAlarm, 299, 379, ST),
        NUM(H, TOX2CeilingAlarm, 303, 383, ST),
        NUM(H, TOX2STELAlarm, 307, 387, ST),
        NUM(H, TOX2TWAAlarm, 311, 391, ST),
        NUM(H, TOX3CeilingAlarm, 0, 395, ST),
        NUM(H, TOX3STELAlarm, 0, 399, ST),
        NUM(H, TOX3TWAAlarm, 0, 403, ST),
        NUM(H, CO2CeilingAlarm, 0, 407, ST),
        NUM(H, CO2STELAlarm, 0, 411, ST),
        NUM(H, CO2TWAAlarm, 0, 415, ST),
        NUM(H, LELSpanCalStamp, 315, 419, B4),
        NUM(H, HCSpanCalStamp, 0, 567, B4),
        NUM(H, TOX1SpanCalStamp, 323, 427, B4),
        NUM(H, TOX2SpanCalStamp, 331, 435, B4),
        NUM(H, TOX3SpanCalStamp, 0, 443, B4),
        NUM(H, CO2SpanCalStamp, 0, 451, B4),
        NUM(H, O2ZeroCalStamp, 339, 459, B4),
        NUM(H, LELZeroCalStamp, 347, 467, B4),
        NUM(H, HCZeroCalStamp, 0, 575, B4),
        NUM(H, TOX1ZeroCalStamp, 355, 475, B4),
        NUM(H, TOX2ZeroCalStamp, 363, 483, B4),
        NUM(H, TOX3ZeroCalStamp, 0, 491, B4),
        NUM(H, CO2ZeroCalStamp, 0, 499, B4),
        TXT(H, FirmwareText, 371, 507, 4, 4),
        NUM(H, AlarmFlags, 379, 515, B4),
        NUM(H, AlarmFlags2, 0, 523, B4),
        NUM(H, SessionAlarmByte, 387, 531, Form::Byte),
        NUM(H, StructureVersion, 0, 533, Form::Byte),
        NUM(H, HCCalGasIndex, 0, 583, ST),
        NUM(H, HCCalGasRatio, 0, 587, ST),
    };
}

// The structure version of a header whose firmware text reads 2 or more is
// kept as read; below 2 it reads 1. The builder's firmware text is "T0nn".
void SetFirmwareText(QString& reply, int position, const QString& text) {
    // Overwrites the eight digits at a 1-based position. Every caller passes a four-character
    // text, which fills the place exactly.
    reply.replace(position - 1, 8, TextHex(text));
}

TEST(VexaLiteCodec, VexaLiteSessionHeaderDecodesEveryMemberFromItsPlace) {
    const auto members = HeaderMembers();
    const auto image = BuildImage(members, false, 388);
    HVX3VLSessionHeader header;
    // TOX3Peak is Halvex 3 only, so the Vexa Lite decode must clear it to 0.
    header.TOX3Peak = 5;  // from an earlier Halvex 3 session in the same slot
    header.Comment = "old comment";
    ASSERT_TRUE(VL_DecodeSessionHeader(header, image.reply));
    ExpectMembers(members, image, header, false);
    // AlarmFlags at 379 also keeps its eight digits as text.
    EXPECT_EQ(header.AlarmFlagsText, image.reply.mid(378, 8));
    // RecordCount is not in the image and must come back as 0 from any earlier value.
    EXPECT_EQ(header.RecordCount, 0);
    // The comment is not in the image either, and must be reset to 80 blanks.
    EXPECT_EQ(header.Comment.text(), QString(80, ' '));
}

TEST(VexaLiteCodec, HalvexSessionHeaderFromFlash16DecodesEveryMemberIncludingTheHCGroup) {
    const auto members = HeaderMembers();
    auto image = BuildImage(members, true, 590);
    // Firmware 2.10 is not below 2, so the StructureVersion byte the builder wrote at 533 is kept
    // as read and can be checked like any other member.
    SetFirmwareText(image.reply, 507, "2.10");
    HVX3VLSessionHeader header;
    // From flash 1.6 the decoder reads the long form, HC group included.
    ASSERT_TRUE(HVX3_DecodeSessionHeader(1.6f, header, image.reply));
    // The image's firmware text was overwritten, so the expected text is changed to match before
    // the members are compared.
    for (int k = 0; k < int(members.size()); ++k)
        if (QString(members[k].name) == "FirmwareText") image.texts[k] = "2.10";
    ExpectMembers(members, image, header, true);
    // AlarmFlags2 exists on the Halvex 3 only and keeps its digits from 523 on.
    EXPECT_EQ(header.AlarmFlags2Text, image.reply.mid(522, 8));
}

TEST(VexaLiteCodec, HalvexSessionHeaderLengthFollowsTheFlashVersion) {
    auto image = BuildImage(HeaderMembers(), true, 590);
    SetFirmwareText(image.reply, 507, "1.45");
    // Cut to the shortest Halvex 3 header, which lacks the HC members.
    const QString shortReply = image.reply.left(HVX3SessionReplyMinLength);

    HVX3VLSessionHeader header;
    // From 1.6 the HC members are part of the image: the short form is refused.
    EXPECT_FALSE(HVX3_DecodeSessionHeader(1.6f, header, shortReply));
    // 589 characters are one short of the 590 the long form needs.
    EXPECT_FALSE(HVX3_DecodeSessionHeader(1.6f, header, image.reply.left(589)));

    // Below flash 1.6 the short form is enough.
    ASSERT_TRUE(HVX3_DecodeSessionHeader(1.59f, header, shortReply));
    // The firmware text 1.45 is below 2, so the version reads 1 whatever byte was sent.
    EXPECT_EQ(header.StructureVersion, 1);  // firmware below 2
    // HC statistics absent from the image read −999, a value that HVX3_VL_IsReadingAvailable
    // reports as no reading. The absent HC alarms read 0 and the absent stamps are empty.
    for (qint32 v : {header.HCMin, header.HCPeak, header.HCPeakSTEL, header.HCTWA, header.HCAverage,
                     header.HCCalGasIndex, header.HCCalGasRatio})
        EXPECT_EQ(v, -999);
    for (qint32 v : {header.HCCeilingAlarm, header.HCAlarm2, header.HCAlarm3}) EXPECT_EQ(v, 0);
    EXPECT_EQ(header.HCSpanCalStamp, PackedTimestamp{});
    EXPECT_EQ(header.HCZeroCalStamp, PackedTimestamp{});
    EXPECT_FALSE(HVX3_VL_IsReadingAvailable(header.HCPeak));
}

TEST(VexaLiteCodec, HalvexStructureVersionIsPeekedWhereTheDecoderReadsIt) {
    QString reply = BuildImage(HeaderMembers(), true, 590).reply.left(HVX3SessionReplyMinLength);
    // Characters 533–534 are the StructureVersion byte. 3 differs from what the builder wrote.
    reply.replace(532, 2, "03");
    SetFirmwareText(reply, 507, "2.05");
    // The peek reads the same place and applies the same firmware rule as the decoder.
    EXPECT_EQ(HVX3_PeekSessionStructureVersion(reply), 3);
    HVX3VLSessionHeader header;
    // Even the short form decoded with flash 1.5 carries the version byte.
    ASSERT_TRUE(HVX3_DecodeSessionHeader(1.5, header, reply));
    EXPECT_EQ(header.StructureVersion, 3);

    // Below firmware 2 the peek also gives 1, ignoring the byte.
    SetFirmwareText(reply, 507, "1.99");
    EXPECT_EQ(HVX3_PeekSessionStructureVersion(reply), 1);
    // 533 characters cut the version byte in half, so the peek has nothing to return.
    EXPECT_FALSE(HVX3_PeekSessionStructureVersion(reply.left(533)));
}

TEST(VexaLiteCodec, SessionTextsAreCleanedAsTheViewsExpect) {
    QString reply = BuildImage(HeaderMembers(), false, 388).reply;
    // LocationText fills characters 39–68: a NUL, "Mine 3" and eight blanks, 15 characters in all.
    // A NUL ends the text, so the whole fixed text reads as blanks.
    reply.replace(38, 30, "00" + TextHex("Mine 3") + QString("20").repeated(8));  // location starts NUL
    // O2SerialNumber fills characters 123–134: "AB#12" and a NUL. The '#' reads as a blank, and
    // the NUL ends the text, leaving a blank last character.
    reply.replace(122, 12, TextHex("AB#12") + "00");                                         // serial with a foreign char
    HVX3VLSessionHeader header;
    ASSERT_TRUE(VL_DecodeSessionHeader(header, reply));
    EXPECT_EQ(header.LocationText.text(), QString(15, ' '));
    EXPECT_EQ(header.O2SerialNumber.text(), "AB 12 ");
}

// A firmware text is a number the record layout takes as a whole number: a
// header whose text no whole number holds is a bad reply, whichever model.
TEST(VexaLiteCodec, HeaderWhoseFirmwareNoWholeNumberHoldsIsRefused) {
    const struct {
        const char* firmware;
        bool decodes;
        qint64 whole;
    } cases[] = {{"9.99", true, 10},
                 {"9E18", true, 9000000000000000000LL},
                 {"9E19", false, 0},
                 {"9E99", false, 0},
                 {"9e99", false, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.firmware);
        QString vl = BuildImage(HeaderMembers(), false, 388).reply;
        SetFirmwareText(vl, 371, c.firmware);
        QString hvx3 = BuildImage(HeaderMembers(), true, 590).reply;
        SetFirmwareText(hvx3, 507, c.firmware);
        HVX3VLSessionHeader header;
        // A header the decoder refuses must come back untouched, so this comment has to survive
        // both failed decodes, on a header shared by the two models.
        header.Comment = "kept";
        EXPECT_EQ(VL_DecodeSessionHeader(header, vl), c.decodes);
        EXPECT_EQ(HVX3_DecodeSessionHeader(1.6, header, hvx3), c.decodes);
        if (!c.decodes) {
            EXPECT_EQ(header.Comment.text().trimmed(), "kept");
            continue;
        }
        EXPECT_EQ(header.FirmwareText.text(), c.firmware);
        // The whole number is taken from the firmware text kept in the header, not from the reply.
        EXPECT_EQ(HVX3_VL_SessionFirmwareWhole(header), c.whole);
    }
}

// ---- Statistic words ----------------------------------------------------------------------

TEST(VexaLiteCodec, StatisticWordsAreSignedWith7FFFReadingZero) {
    const struct {
        const char* digits;
        qint32 value;
        bool available;
    } cases[] = {
        {"7FFF", 0, true},       {"8000", -32768, false}, {"FC19", -999, false}, {"FC1A", -998, true},
        {"0123", 291, true},     {"FFFF", -1, true},      {"7FFE", 32766, true},
    };
    // O2 only, 32 digits: the fixed 20 and three O2 words.
    const HVX3VLRecordLayout o2Only{true, false, false, false, false, false, false, 32};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.digits);
        HVX3VLDataloggerRecord record;
        // Lead word FFFF, temperature and battery word, four flag bytes and trail word 7FFF make
        // the fixed 20 digits. The case's digits follow as O2Min, the first logged word.
        ASSERT_TRUE(VL_DecodeDataloggerRecord(record, "FFFF0000000000007FFF" + QString(c.digits) + "00000000", 1, o2Only));
        EXPECT_EQ(record.O2Min, c.value);
        EXPECT_EQ(HVX3_VL_IsReadingAvailable(record.O2Min), c.available);
        EXPECT_EQ(record.LeadWord, 0xFFFF);   // plain words are not signed
        EXPECT_EQ(record.TrailWord, 0x7FFF);  // and 7FFF stays 7FFF
    }
}

// ---- Datalogger records -----------------------------------------------------------------------

// The session header that gives a layout: logged places, firmware text,
// alarm flag byte 1 and structure version.
HVX3VLSessionHeader SessionWith(quint8 logged, const QString& firmware, quint8 alarmByte1 = 0, qint16 structure = 1) {
    HVX3VLSessionHeader header;
    // The places logged in the session are the bits of SensorOptions byte 3. The HC flag is bit
    // 0x20 of alarm flag byte 1.
    header.SensorOptions[3] = logged;
    header.FirmwareText = firmware;
    header.AlarmFlags[1] = alarmByte1;
    header.StructureVersion = structure;
    return header;
}

TEST(VexaLiteCodec, RecordLayoutFollowsLoggedPlacesModelAndFirmware) {
    // HCBit has the same value as CO2 but lives in alarm flag byte 1, not in the logged byte.
    constexpr quint8 O2 = 1, LEL = 2, TOX1 = 4, TOX2 = 8, TOX3 = 16, CO2 = 32, HCBit = 0x20;
    const struct {
        const char* name;
        int model;
        quint8 logged;
        const char* firmware;
        quint8 alarmByte1;
        qint16 structure;
        // The layout reads O2, LEL, HC, TOX1, TOX2, TOX3, CO2, then the length in hex digits. The
        // fixed part is 20 digits on the Vexa Lite and 28 on the Halvex 3. O2 adds 12, LEL 8, and
        // HC and each TOX or CO2 group 20 each: O2, LEL, HC and TOX1 on the Halvex 3 give 28 + 12
        // + 8 + 20 + 20 = 88.
        HVX3VLRecordLayout layout;
    } cases[] = {
        {"VL nothing logged", 1, 0, "1.22", 0, 1, {false, false, false, false, false, false, false, 20}},
        {"VL O2 and LEL", 1, O2 | LEL, "1.22", 0, 1, {true, true, false, false, false, false, false, 40}},
        {"VL ignores TOX3, CO2, HC", 1, 0x3F, "2.00", HCBit, 2, {true, true, false, true, true, false, false, 80}},
        {"HVX3 nothing logged", 3, 0, "1.50", 0, 1, {false, false, false, false, false, false, false, 28}},
        {"HVX3 O2 LEL HC TOX1", 3, O2 | LEL | TOX1, "1.50", HCBit, 1, {true, true, true, true, false, false, false, 88}},
        {"HVX3 firmware 1.45 has no HC", 3, O2 | LEL | TOX1, "1.45", HCBit, 1, {true, true, false, true, false, false, false, 68}},
        {"HVX3 HC by structure 2", 3, LEL, "2.00", 0, 2, {false, true, true, false, false, false, false, 56}},
        {"HVX3 no HC without LEL", 3, O2 | TOX1, "2.00", HCBit, 2, {true, false, false, true, false, false, false, 60}},
        {"HVX3 everything", 3, O2 | LEL | TOX1 | TOX2 | TOX3 | CO2, "2.50", HCBit, 1, {true, true, true, true, true, true, true, 148}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto header = SessionWith(c.logged, c.firmware, c.alarmByte1, c.structure);
        EXPECT_EQ(HVX3_VL_GetRecordLayout(c.model, header, false), c.layout);
        HVX3VLRecordLayout inBytes = c.layout;
        // The same layout counted in bytes halves the length, so 88 digits become 44 bytes.
        inBytes.Length /= 2;
        EXPECT_EQ(HVX3_VL_GetRecordLayout(c.model, header, true), inBytes);
    }
}

// Fourteen words after the fixed part, each value its own.
QString Words(int count, int first) {
    // Word i is first + i × 0x0111, so Words(3, 0x0100) gives "0100" "0211" "0322", each value its
    // own.
    QString hex;
    for (int i = 0; i < count; ++i) hex += Hex(first + i * 0x0111, 4);
    return hex;
}

TEST(VexaLiteCodec, HalvexRecordDecodesEveryGroupInOrder) {
    // Every place logged, firmware 2.00 and the HC flag give the largest layout, 28 + 12 + 8 + 5 ×
    // 20 = 148.
    const auto layout = HVX3_VL_GetRecordLayout(3, SessionWith(0x3F, "2.00", 0x20), false);
    ASSERT_EQ(layout.Length, 148);
    // Lead word, temperature and battery word, both flag words and the trail word fill the 28
    // fixed digits. The 30 statistic words follow, 120 digits.
    const QString text = "0102" "5A48" "11223344" "55667788" "0A0B" + Words(30, 0x1001);
    HVX3VLDataloggerRecord record;
    ASSERT_TRUE(HVX3_DecodeDataloggerRecord(record, text, 7, layout));
    EXPECT_EQ(record.SessionNumber, 7);
    EXPECT_EQ(record.LeadWord, 0x0102);
    // 0x5A48 gives temperature 72, which is 0x48, and battery 90 tenths, which is 0x5A.
    EXPECT_EQ(HVX3_VL_RecordTemperature(record.TempBatteryWord), 72);
    EXPECT_EQ(HVX3_VL_RecordBatteryTenths(record.TempBatteryWord), 90);
    // Flag bytes keep their wire order, and their digits are also kept as text.
    EXPECT_EQ(record.AlarmFlags, (Bytes4{0x11, 0x22, 0x33, 0x44}));
    EXPECT_EQ(record.AlarmFlagsText, "11223344");
    EXPECT_EQ(record.AlarmFlags2, (Bytes4{0x55, 0x66, 0x77, 0x88}));
    EXPECT_EQ(record.AlarmFlags2Text, "55667788");
    EXPECT_EQ(record.TrailWord, 0x0A0B);
    // The wire order under test: O2 min, max, average; LEL peak, average; then HC, each TOX and
    // CO2, each as peak, min, average, STEL, TWA.
    const std::vector<qint32> values = {
        record.O2Min,      record.O2Max,      record.O2Average,   record.LELPeak,    record.LELAverage,
        record.HCPeak,     record.HCMin,      record.HCAverage,   record.HCSTEL,     record.HCTWA,
        record.TOX1Peak,   record.TOX1Min,    record.TOX1Average, record.TOX1STEL,   record.TOX1TWA,
        record.TOX2Peak,   record.TOX2Min,    record.TOX2Average, record.TOX2STEL,   record.TOX2TWA,
        record.TOX3Peak,   record.TOX3Min,    record.TOX3Average, record.TOX3STEL,   record.TOX3TWA,
        record.CO2Peak,    record.CO2Min,     record.CO2Average,  record.CO2STEL,    record.CO2TWA};
    for (int i = 0; i < int(values.size()); ++i) EXPECT_EQ(values[i], 0x1001 + i * 0x0111) << "value " << i;
}

TEST(VexaLiteCodec, VexaLiteRecordSkipsGroupsNotLoggedAndZeroesThem) {
    // LEL and TOX2 only: the TOX2 group follows the LEL group directly.
    const auto layout = HVX3_VL_GetRecordLayout(1, SessionWith(0x02 | 0x08, "1.22"), false);
    // LEL and TOX2 on the Vexa Lite: 20 + 8 + 20 = 48.
    ASSERT_EQ(layout.Length, 48);
    // The fixed part, then seven words: LEL peak and average, then the five TOX2 words. TOX2TWA is
    // word 6, 0x2001 + 6 × 0x0111 = 0x2667.
    const QString text = "0001" "80F6" "A1B2C3D4" "0002" + Words(7, 0x2001);
    HVX3VLDataloggerRecord record;
    record.O2Min = 77;  // left from another record
    ASSERT_TRUE(VL_DecodeDataloggerRecord(record, text, 2, layout));
    // The low byte F6 reads as −10, and the high byte 80 gives 0 battery tenths.
    EXPECT_EQ(HVX3_VL_RecordTemperature(record.TempBatteryWord), -10);
    EXPECT_EQ(HVX3_VL_RecordBatteryTenths(record.TempBatteryWord), 0);
    EXPECT_EQ(record.AlarmFlags, (Bytes4{0xA1, 0xB2, 0xC3, 0xD4}));
    // A Vexa Lite record has no second flag word, so its text stays empty.
    EXPECT_TRUE(record.AlarmFlags2Text.isEmpty());
    EXPECT_EQ(record.TrailWord, 2);
    EXPECT_EQ(record.LELPeak, 0x2001);
    EXPECT_EQ(record.LELAverage, 0x2112);
    EXPECT_EQ(record.TOX2Peak, 0x2223);
    EXPECT_EQ(record.TOX2TWA, 0x2667);
    // Groups that are not logged are zeroed, including the 77 left in O2Min.
    for (qint32 v : {record.O2Min, record.O2Max, record.O2Average, record.TOX1Peak, record.TOX1TWA}) EXPECT_EQ(v, 0);
}

TEST(VexaLiteCodec, RecordBlockDecodesBackToBackRecordsAndRefusesEmptyOrShortBlocks) {
    const auto layout = HVX3_VL_GetRecordLayout(1, SessionWith(0x01, "1.22"), false);  // 32 digits
    // Each record is 32 digits: lead word, temperature and battery, flags, trail word and three O2
    // words.
    const QString first = "0001" "5A48" "00000000" "0000" + Words(3, 0x0100);
    const QString second = "0002" "5A49" "00000001" "0000" + Words(3, 0x0200);
    // The block is the prefix, a two-digit record count, then the records back to back.
    const QString block = "41434B" "02" + first + second;

    // Every record takes the session number passed in, 4 here.
    const auto records = HVX3_VL_DecodeRecordBlock(1, block, 4, layout);
    ASSERT_TRUE(records);
    ASSERT_EQ(records->size(), 2u);
    EXPECT_EQ((*records)[0].O2Min, 0x0100);
    EXPECT_EQ((*records)[1].LeadWord, 2);
    EXPECT_EQ((*records)[1].O2Average, 0x0422);
    EXPECT_EQ((*records)[1].SessionNumber, 4);

    // A count of zero is refused as no data.
    EXPECT_FALSE(HVX3_VL_DecodeRecordBlock(1, "41434B" "00", 4, layout));          // no records
    EXPECT_FALSE(HVX3_VL_DecodeRecordBlock(1, block.chopped(1), 4, layout));      // second record cut
    // A count of three with only two records present is refused.
    EXPECT_FALSE(HVX3_VL_DecodeRecordBlock(1, "41434B" "03" + first + second, 4, layout));
    // Without even the count byte there is nothing to decode.
    EXPECT_FALSE(HVX3_VL_DecodeRecordBlock(1, "41434B", 4, layout));
}

// ---- User and location lists -----------------------------------------------------------------

TEST(VexaLiteCodec, NameListsDecodeUsersThenLocationsAndEncodeBackToTheImage) {
    QString reply = "41434B";
    // Fifteen users then twenty locations, 15 characters each: 35 × 30 digits plus the prefix make
    // 1056 characters.
    for (int i = 1; i <= 15; ++i) reply += TextHex(QString("User %1").arg(i).leftJustified(15));
    for (int i = 1; i <= 20; ++i) reply += TextHex(QString("Site-%1/B").arg(i).leftJustified(15));
    ASSERT_EQ(reply.size(), NameListsReplyLength);

    HVX3VLNameLists lists;
    ASSERT_TRUE(HVX3_VL_DecodeUserLocationLists(lists, reply));
    // Names are kept at 14 characters, with the 15th dropped on read.
    EXPECT_EQ(lists.Users[0], "User 1        ");  // cut to 14 characters
    EXPECT_EQ(lists.Users[14], "User 15       ");
    EXPECT_EQ(lists.Locations[0], "Site-1/B      ");
    EXPECT_EQ(lists.Locations[19], "Site-20/B     ");
    // Encoding pads back to 15 characters per name. It matches here because every 15th character
    // written was a blank.
    EXPECT_EQ(HVX3_VL_EncodeUserLocationLists(lists), reply.mid(6));
}

TEST(VexaLiteCodec, NamesAreCutAndCleanedOnReadAndPaddedOrCutOnWrite) {
    // User 1 has 15 characters; user 2 is "Bob", NUL, "Jr" and nine blanks; user 3 is "a*b" and
    // twelve blanks.
    QString reply = "41434B" + TextHex("ABCDEFGHIJKLMNO") + TextHex("Bob") + "00" + TextHex("Jr") +
                    QString("20").repeated(9) + TextHex("a*b") + QString("20").repeated(12);
    // Blanks fill the reply up to NameListsReplyLength, two digits per character.
    reply += QString("20").repeated((NameListsReplyLength - reply.size()) / 2);
    HVX3VLNameLists lists;
    ASSERT_TRUE(HVX3_VL_DecodeUserLocationLists(lists, reply));
    EXPECT_EQ(lists.Users[0], "ABCDEFGHIJKLMN");
    // Unlike the other two names, nothing follows: the NUL reads as a blank and what comes after
    // it is dropped.
    EXPECT_EQ(lists.Users[1], "Bob ");  // a NUL ends the name
    // The '*' reads as a blank, and the name is kept at 14 characters.
    EXPECT_EQ(lists.Users[2], "a b" + QString(11, ' '));

    HVX3VLNameLists toSend;
    toSend.Users[0] = "ABCDEFGHIJKLMNOPQRST";  // 20 characters: the first 15 go
    const QString hex = HVX3_VL_EncodeUserLocationLists(toSend);
    // 35 names of 15 characters, two digits each.
    ASSERT_EQ(hex.size(), 1050);
    EXPECT_EQ(hex.left(30), TextHex("ABCDEFGHIJKLMNO"));
    // The second user was left empty and goes out as 15 blanks.
    EXPECT_EQ(hex.mid(30, 30), QString("20").repeated(15));  // an empty name: 15 blanks
}

TEST(VexaLiteCodec, FixedTextsPadAndCut) {
    FixedText<5> name;
    // An unset fixed text is all blanks.
    EXPECT_EQ(name.text(), "     ");
    name = "CO";
    EXPECT_EQ(name.text(), "CO   ");
    name = "H2S-LONG";
    EXPECT_EQ(name.text(), "H2S-L");
    HVX3VLSessionHeader header;
    // Comment is a fixed text of 80 characters, so the extra 20 are cut.
    header.Comment = QString(100, 'x');
    EXPECT_EQ(header.Comment.text().size(), 80);

    // Fills exactly the given number of characters, padding with blanks ("20") or cutting. A NUL
    // goes out as "00".
    EXPECT_EQ(HVX3_VL_TextToHex("AB", 4), "41422020");
    EXPECT_EQ(HVX3_VL_TextToHex("ABCDEF", 4), "41424344");
    EXPECT_EQ(HVX3_VL_TextToHex(QString(QChar(0)) + "A", 2), "0041");
    EXPECT_EQ(HVX3_VL_TextToHex("", 3), "202020");
    // Pads to at least two digits but never cuts, so 0x1AB keeps all three.
    EXPECT_EQ(LongToHex2(5), "05");
    EXPECT_EQ(LongToHex2(0xAB), "AB");
    EXPECT_EQ(LongToHex2(0x1AB), "1AB");
}

// ---- Clock ------------------------------------------------------------------------------------

TEST(VexaLiteCodec, ClockReadsEachModelsByteOrder) {
    // 1:45:30 PM on Monday 15 July 2024: second, minute, hour, the date bytes, year.
    const InstrumentClockData expected{30, 45, 1, 7, 15, 2, 24, 1};
    InstrumentClockData vl;
    // Model 1: seconds 1E = 30, minutes 2D = 45, hour 0D = 13, so 1 PM. Then day 0F, month 07,
    // weekday 02 and year 18 = 24.
    ASSERT_TRUE(HVX3_VL_DecodeRealTimeClock("41434B" "1E2D0D" "0F0702" "18", 1, vl));  // day, month, weekday
    EXPECT_EQ(vl, expected);
    InstrumentClockData hvx3;
    // Model 3 sends the same date bytes as weekday, day, month.
    ASSERT_TRUE(HVX3_VL_DecodeRealTimeClock("41434B" "1E2D0D" "020F07" "18", 3, hvx3));  // weekday, day, month
    EXPECT_EQ(hvx3, expected);

    // The set-clock image of a clock as read is the clock bytes as read.
    EXPECT_EQ(HVX3_VL_EncodeInstrumentClock(1, vl), "1E2D0D" "0F0702" "18");
    EXPECT_EQ(HVX3_VL_EncodeInstrumentClock(3, hvx3), "1E2D0D" "020F07" "18");

    // Another model's date bytes are not stored.
    InstrumentClockData other{0, 0, 0, 3, 4, 5, 0, 0};
    // For model 4 the date bytes are skipped: month, day and weekday keep 3, 4 and 5, while the
    // time, year and PM flag are still read.
    ASSERT_TRUE(HVX3_VL_DecodeRealTimeClock("41434B" "1E2D0D" "0F0702" "18", 4, other));
    EXPECT_EQ(other, (InstrumentClockData{30, 45, 1, 3, 4, 5, 24, 1}));
}

TEST(VexaLiteCodec, ClockHourTurnsInto12HourForm) {
    const struct {
        const char* hour;
        qint16 shown;
        qint16 pm;
    } cases[] = {{"00", 12, 0}, {"01", 1, 0}, {"0B", 11, 0}, {"0C", 12, 1}, {"0D", 1, 1}, {"17", 11, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hour);
        InstrumentClockData clock;
        // Seconds and minutes 00, the hour under test, then three date bytes of 01 and the year
        // 19.
        ASSERT_TRUE(HVX3_VL_DecodeRealTimeClock(QString("41434B0000") + c.hour + "01010119", 1, clock));
        EXPECT_EQ(clock.Hour, c.shown);
        EXPECT_EQ(clock.AmPmIndex, c.pm);
    }
}

TEST(VexaLiteCodec, ClockEncodesInTheModelsOrderWithTheWeekdayComputed) {
    // Saturday 15 June 2024, 12:30:05 PM and AM.
    InstrumentClockData clock{5, 30, 12, 6, 15, 0, 2024, 1};
    // 12 PM goes out as hour 0C and 2024 as 18. Model 1 orders day 0F, month 06, weekday 07.
    EXPECT_EQ(HVX3_VL_EncodeInstrumentClock(1, clock), "051E0C" "0F0607" "18");
    EXPECT_EQ(HVX3_VL_EncodeInstrumentClock(3, clock), "051E0C" "070F06" "18");
    clock.AmPmIndex = 0;
    // Characters 5–6 are the hour: 12 AM goes out as 00.
    EXPECT_EQ(HVX3_VL_EncodeInstrumentClock(1, clock)->mid(4, 2), "00");
    clock.Year = 24;  // the two digits the instrument reported
    // A year already in two digits is sent as it is.
    EXPECT_EQ(HVX3_VL_EncodeInstrumentClock(1, clock), "051E00" "0F0607" "18");
    clock.Year = 2053;
    // 2053 goes out as 35, which is 53.
    EXPECT_EQ(HVX3_VL_EncodeInstrumentClock(1, clock)->right(2), "35");

    // Each of these dates or times is refused, so no image is sent at all.
    for (InstrumentClockData bad : {InstrumentClockData{0, 0, 1, 2, 30, 0, 2024, 0},   // 30 February
                                    InstrumentClockData{0, 0, 13, 1, 1, 0, 2024, 0},   // hour 13
                                    InstrumentClockData{0, 0, 1, 13, 1, 0, 2024, 0},   // month 13
                                    InstrumentClockData{0, 60, 1, 1, 1, 0, 2024, 0},   // minute 60
                                    InstrumentClockData{0, 0, 1, 1, 1, 0, 2100, 0}})   // no two-digit year
        EXPECT_FALSE(HVX3_VL_EncodeInstrumentClock(1, bad));
    // Model 5 has no clock image in this codec.
    EXPECT_FALSE(HVX3_VL_EncodeClockFields(5, 0, 0, 0, 1, 1, 1, 24));  // not this family
}

// ---- Dates ----------------------------------------------------------------------------------------

// A packed stamp written by hand: years since 1990 in bits 26-31, month 22-25,
// day 17-21, seconds of the day 0-16, most significant byte first.
QString StampHex(int year, int month, int day, int seconds) {
    // For example, 14 March 2022 at 1:01:01 packs as (32 << 26) | (3 << 22) | (14 << 17) | 3661 =
    // 0x80DC0E4D. 86399 still fits the 17-bit seconds field.
    const quint32 packed = (quint32(year - 1990) << 26) | (quint32(month) << 22) | (quint32(day) << 17) | quint32(seconds);
    return Hex(packed, 8);
}

TEST(VexaLiteCodec, SessionDatesFrom2022To2053ReadInFull) {
    // 2022 to 2053 are years 32 to 63 after 1990, up to the top of the six-bit field.
    for (int year : {2022, 2030, 2049, 2053}) {
        SCOPED_TRACE(year);
        QString reply = BuildImage(HeaderMembers(), false, 388).reply;
        // StartStamp fills characters 107–114 and StopStamp 115–122 of the Vexa Lite header.
        reply.replace(106, 8, StampHex(year, 3, 14, 3600 + 60 + 1));
        reply.replace(114, 8, StampHex(year, 12, 31, 86399));
        HVX3VLSessionHeader header;
        ASSERT_TRUE(VL_DecodeSessionHeader(header, reply));
        const auto start = TimestampToDate(header.StartStamp, true, 90, QDate(1998, 9, 17));
        ASSERT_TRUE(start);
        EXPECT_EQ(start->date(), QDate(year, 3, 14));
        EXPECT_EQ(start->time(), QTime(1, 1, 1));
        const auto stop = TimestampToDate(header.StopStamp, false, 90, QDate(1998, 9, 17));
        ASSERT_TRUE(stop);
        EXPECT_EQ(stop->date(), QDate(year, 12, 31));
    }
}

// Gives the codec's month name table known English texts, with "N/A" in the 13th slot, and puts
// the saved table back after each test.
class WithEnglishMonths : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = MonthNames;
        MonthNames = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec", "N/A"};
    }
    void TearDown() override { MonthNames = saved_; }

private:
    std::array<QString, 13> saved_;
};

TEST_F(WithEnglishMonths, SensorWarrantyDateShowsEveryYearItsFieldHolds) {
    const struct {
        qint32 word;
        const char* text;
    } cases[] = {
        {0, "N/A 1990"},
        {(9 << 9) | (3 << 5), "Mar 1999"},
        {(32 << 9) | (1 << 5), "Jan 2022"},
        {(63 << 9) | (12 << 5), "Dec 2053"},
        {(64 << 9) | (6 << 5), "Jun 2054"},
        {(20 << 9) | (13 << 5), "N/A 2010"},
    };
    for (const auto& c : cases) {
        HVX3VLSensorData sensor;
        sensor.WarrantyExpirationDate = c.word;
        EXPECT_EQ(HVX3_VL_GetSensorDateText(sensor), c.text) << c.word;
    }
}

// ---- Short and broken replies -------------------------------------------------------------------

TEST(VexaLiteCodec, TooShortOrNonHexRepliesFailAndLeaveTheRecordsAlone) {
    // Images without their tail are enough here, since the decoders are checked only for accept or
    // refuse.
    const QString unitVL = BuildImage(UnitMembers(), false, 440).reply;
    const QString unitHVX3 = BuildImage(UnitMembers(), true, 626).reply;
    const QString sensor = BuildImage(SensorMembers(), false, 502).reply;
    const QString headerVL = BuildImage(HeaderMembers(), false, 388).reply;
    const QString headerHVX3 = BuildImage(HeaderMembers(), true, 590).reply;
    // 1050 digits of '4' fill the 35 names exactly.
    QString lists = "41434B" + QString(1050, '4');

    const struct {
        const char* name;
        QString reply;
        std::function<bool(const QString&)> decode;
    } cases[] = {
        {"VL unit", unitVL, [](const QString& r) { HVX3VLUnitData u; u.UnitID = 1; bool ok = VL_DecodeUnitData(u, r); return ok || u.UnitID != 1; }},
        {"HVX3 unit", unitHVX3, [](const QString& r) { HVX3VLUnitData u; u.UnitID = 1; bool ok = HVX3_DecodeUnitData(u, r); return ok || u.UnitID != 1; }},
        {"sensor", sensor, [](const QString& r) { HVX3VLSensorData s; s.LowAlarm = 1; bool ok = HVX3_VL_DecodeSensorData(s, r); return ok || s.LowAlarm != 1; }},
        {"VL header", headerVL, [](const QString& r) { HVX3VLSessionHeader h; h.PointCount = 1; bool ok = VL_DecodeSessionHeader(h, r); return ok || h.PointCount != 1; }},
        {"HVX3 header", headerHVX3, [](const QString& r) { HVX3VLSessionHeader h; h.PointCount = 1; bool ok = HVX3_DecodeSessionHeader(1.6, h, r); return ok || h.PointCount != 1; }},
        {"lists", lists, [](const QString& r) { HVX3VLNameLists l; l.Users[0] = "x"; bool ok = HVX3_VL_DecodeUserLocationLists(l, r); return ok || l.Users[0] != "x"; }},
        {"clock", "41434B" "00000001010119", [](const QString& r) { InstrumentClockData c; c.Day = 9; bool ok = HVX3_VL_DecodeRealTimeClock(r, 1, c); return ok || c.Day != 9; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(c.decode(c.reply));
        // One digit short must be refused, not half read.
        EXPECT_FALSE(c.decode(c.reply.chopped(1)));
        EXPECT_FALSE(c.decode("41434B"));
        EXPECT_FALSE(c.decode(QString()));
        QString broken = c.reply;
        // The length stays right, so only a check of every digit read can refuse this reply. And
        // because it is the last number, the check has to come before anything is stored.
        broken[c.reply.size() - 2] = 'Z';  // the last number read holds a foreign digit
        EXPECT_FALSE(c.decode(broken));
    }
    HVX3VLDataloggerRecord record;
    const auto layout = HVX3_VL_GetRecordLayout(1, SessionWith(0x01, "1.22"), false);
    // One digit short of the 32 this Vexa Lite layout needs.
    EXPECT_FALSE(VL_DecodeDataloggerRecord(record, QString(31, '0'), 1, layout));
    // The Halvex 3 layout for O2 only is 28 + 12 = 40 digits, and 39 are given.
    EXPECT_FALSE(HVX3_DecodeDataloggerRecord(record, QString(39, '0'), 1,
                                             HVX3_VL_GetRecordLayout(3, SessionWith(0x01, "1.22"), false)));
    // Neither failed decode wrote into the record.
    EXPECT_EQ(record, HVX3VLDataloggerRecord{});
}

// ---- Flag tests and firmware comparisons ---------------------------------------------------------------

class WithUnitOptions : public ::testing::Test {
protected:
    // HVX3VLUnit is the codec's global unit, and it is cleared after every test here.
    void TearDown() override { HVX3VLUnit = {}; }
    // Sets the two option fields the flag tests read, leaving the rest of the unit as it was.
    static void Options(Bytes4 options, Bytes2 optionBytes = {}) {
        HVX3VLUnit.SensorOptions = options;
        HVX3VLUnit.OptionBytes = optionBytes;
    }
};

TEST_F(WithUnitOptions, ModelDependentBitsAreReadFromEachModelsPlace) {
    // byte 2 bits 0-3 and byte 3 bits 4-7 decide differently per model.
    Options({0x00, 0x00, 0x05, 0x5F});
    EXPECT_TRUE(HVX3_VL_IsO2Installed());
    EXPECT_TRUE(HVX3_VL_IsTOX2Installed());
    EXPECT_TRUE(HVX3_IsTOX3Installed());
    EXPECT_TRUE(HVX3_VL_ShowsTOX1Decimals(1));   // byte 3 bit 6
    EXPECT_FALSE(HVX3_VL_ShowsTOX2Decimals(1));  // byte 3 bit 7
    EXPECT_TRUE(HVX3_VL_ShowsTOX1Decimals(3));   // byte 2 bit 0
    EXPECT_FALSE(HVX3_VL_ShowsTOX2Decimals(3));  // byte 2 bit 1
    EXPECT_TRUE(HVX3_VL_IsAlarmLatchEnabled(1));
    EXPECT_TRUE(HVX3_VL_IsAlarmLatchEnabled(3));  // byte 2 bit 2
    EXPECT_FALSE(HVX3_VL_IsOKModeAlarmLatchEnabled(3));
    EXPECT_TRUE(HVX3_VL_IsOKOperMode(1));   // bits 5-4 = 01
    EXPECT_TRUE(HVX3_VL_IsOKOperMode(3));   // bits 7-6 = 01
    // Models 4 and 5 read no flags, so every test returns false for them.
    EXPECT_FALSE(HVX3_VL_IsOKOperMode(5));
    EXPECT_FALSE(HVX3_VL_ShowsTOX1Decimals(4));

    // Byte 0 bit 3 is the bit that an earlier test labels as TOX3 on the TOX1 sensor. Byte 3 0xA0
    // makes both bits 5–4 and bits 7–6 read 10.
    Options({0x09, 0x00, 0x00, 0xA0});
    EXPECT_TRUE(HVX3_IsTOX3OnTOX1Sensor());
    EXPECT_TRUE(HVX3_ShowsTOX3Decimals());
    EXPECT_TRUE(HVX3_VL_IsBasicOperMode(1));  // 10
    EXPECT_TRUE(HVX3_VL_IsBasicOperMode(3));  // 10
    // 0xF0 makes both bit pairs 11, the tech mode on either model.
    Options({0x00, 0x00, 0x00, 0xF0});
    EXPECT_TRUE(HVX3_VL_IsTechOperMode(1));
    EXPECT_TRUE(HVX3_VL_IsTechOperMode(3));
}

TEST_F(WithUnitOptions, OptionBytesGiveDataloggerAndClockSwitches) {
    // Bits 2 and 3 of option byte 1 turn on the datalogger and the clock. The same bits in byte 0
    // turn on neither.
    Options({}, {0x00, 0x0C});
    EXPECT_TRUE(HVX3_VL_IsDataloggerEnabled());
    EXPECT_TRUE(IsRealTimeClockEnabled(1));
    EXPECT_TRUE(IsRealTimeClockEnabled(3));
    EXPECT_FALSE(IsRealTimeClockEnabled(4));
    Options({}, {0x0C, 0x00});
    EXPECT_FALSE(HVX3_VL_IsDataloggerEnabled());
    EXPECT_FALSE(IsRealTimeClockEnabled(1));
}

TEST(VexaLiteFirmware, VersionsCompareAsExactDecimals) {
    // The version is taken to thousandths, so 1.29f, stored just below 1.29, still counts as 1290,
    // while 1.599f gives 1599.
    EXPECT_TRUE(FirmwareAtLeast(1.29f, 1290));
    EXPECT_TRUE(FirmwareAtLeast(1.6f, 1600));
    EXPECT_FALSE(FirmwareAtLeast(1.28f, 1290));
    EXPECT_FALSE(FirmwareAtLeast(1.599f, 1600));

    // On the Vexa Lite, bit 3 of byte 1 means CH4 only from firmware 1.22. On the Halvex 3, bit 5
    // of the same byte means CH4 even with firmware 0, and model 5 reads neither.
    const Bytes4 vlCH4{0x00, 0x08, 0x00, 0x00};
    EXPECT_TRUE(HVX3_VL_IsCH4Enabled(1, vlCH4, 1.22f));
    EXPECT_FALSE(HVX3_VL_IsCH4Enabled(1, vlCH4, 1.21f));
    EXPECT_FALSE(HVX3_VL_IsCH4Enabled(3, vlCH4, 2.0f));
    EXPECT_TRUE(HVX3_VL_IsCH4Enabled(3, {0x00, 0x20, 0x00, 0x00}, 0));
    EXPECT_FALSE(HVX3_VL_IsCH4Enabled(5, {0x00, 0x28, 0x00, 0x00}, 2.0f));
}

TEST(VexaLiteFirmware, HCGroupNeedsAWholeFirmwareOfTwoAndAFlag) {
    const Bytes4 flagged{0x00, 0x20, 0x00, 0x00};
    // The firmware text is rounded to a whole number with halves going to even: 1.45 gives 1, 1.50
    // gives 2 and 2.50 gives 2.
    EXPECT_EQ(HVX3_VL_SessionFirmwareWhole(SessionWith(0, "1.45")), 1);
    EXPECT_EQ(HVX3_VL_SessionFirmwareWhole(SessionWith(0, "1.50")), 2);
    EXPECT_EQ(HVX3_VL_SessionFirmwareWhole(SessionWith(0, "2.50")), 2);  // halves to even
    EXPECT_TRUE(HVX3_IsHCInSession(2, flagged, 1));
    EXPECT_FALSE(HVX3_IsHCInSession(1, flagged, 2));
    EXPECT_TRUE(HVX3_IsHCInSession(2, {}, 2));
    EXPECT_FALSE(HVX3_IsHCInSession(3, {}, 3));
}

TEST(VexaLiteSensors, TwoDecimalsFollowEachTOXSensorsOwnBit) {
    // Bit 0x04 of the TOX2 sensor's option bits; the global sensor is cleared again at the end.
    HVX3VLTOX2Sensor.SensorOptionBits = 0x04;
    // Only argument 3 under models 1 and 3 reads the bit. Argument 2, model 4 and argument 5 stay
    // off.
    EXPECT_TRUE(SensorShowsTwoDecimals(1, 3));
    EXPECT_TRUE(SensorShowsTwoDecimals(3, 3));
    EXPECT_FALSE(SensorShowsTwoDecimals(3, 2));
    EXPECT_FALSE(SensorShowsTwoDecimals(4, 3));
    EXPECT_FALSE(SensorShowsTwoDecimals(1, 5));
    HVX3VLTOX2Sensor = {};
}

TEST(VexaLiteSensors, StoringASensorSetsItsServiceDueParts) {
    HVX3VLSensorData decoded;
    decoded.LowAlarm = 195;
    // 2031-07-09, seconds part 1 (reminder on).
    const QString stamp = StampHex(2031, 7, 9, 1);
    // The packed stamp's bytes go in most significant first, index 0 to 3.
    for (int i = 0; i < 4; ++i) decoded.ServiceDueStamp[i] = quint8(stamp.mid(2 * i, 2).toUInt(nullptr, 16));
    HVX3VLSensorData destination;
    // Storing into the TOX3 slot copies the data and splits the stamp into the service-due parts
    // at index 4. The year is kept as 131, years after 1900.
    ASSERT_TRUE(HVX3_VL_StoreSensorData(decoded, destination, SensorSlot::TOX3));
    EXPECT_EQ(destination, decoded);
    EXPECT_EQ(SensorServiceDueEnabled[4], 1);
    EXPECT_EQ(SensorServiceDueDay[4], 9);
    EXPECT_EQ(SensorServiceDueMonth[4], 7);
    EXPECT_EQ(SensorServiceDueYear[4], 131);

    decoded.ServiceDueStamp = {};  // an invalid stamp: the dialog's defaults
    // The HC slot uses index 5 of the same arrays.
    ASSERT_TRUE(HVX3_VL_StoreSensorData(decoded, destination, SensorSlot::HC));
    EXPECT_EQ(SensorServiceDueEnabled[5], 0);
    EXPECT_EQ(SensorServiceDueDay[5], 31);
    EXPECT_EQ(SensorServiceDueMonth[5], 1);
    EXPECT_EQ(SensorServiceDueYear[5], 90);

    // Slot 6 is past the last slot, so nothing is stored.
    EXPECT_FALSE(HVX3_VL_StoreSensorData(decoded, destination, 6));
}

// ---- Storing a datalogger ---------------------------------------------------------------------------

HVX3VLDatalogger Datalogger(int sessions, int recordsEach) {
    // Builds sessions 1 to `sessions`, each with `recordsEach` records whose LeadWord counts from
    // 0 and whose SessionNumber names their session. PointCount and RecordCount agree, so the data
    // is consistent unless a test changes it.
    HVX3VLDatalogger data;
    for (int s = 1; s <= sessions; ++s) {
        HVX3VLSessionHeader header;
        header.PointCount = recordsEach;
        header.RecordCount = qint16(recordsEach);
        data.Sessions.push_back(header);
        for (int r = 0; r < recordsEach; ++r) {
            HVX3VLDataloggerRecord record;
            record.SessionNumber = qint16(s);
            record.LeadWord = r;
            data.Records.push_back(record);
        }
    }
    return data;
}

TEST(VexaLiteStore, DataloggerIsStoredWholeOrNotAtAll) {
    // A store holds 1 to 1000 sessions and at most 10000 records.
    EXPECT_FALSE(HVX3_VL_SessionCountFits(0));
    EXPECT_TRUE(HVX3_VL_SessionCountFits(1000));
    EXPECT_FALSE(HVX3_VL_SessionCountFits(1001));
    EXPECT_TRUE(HVX3_VL_RecordCountFits(10000));
    EXPECT_FALSE(HVX3_VL_RecordCountFits(10001));

    ASSERT_TRUE(HVX3_VL_StoreDatalogger(Datalogger(1000, 10)));
    EXPECT_EQ(SessionCount, 1000);
    EXPECT_EQ(TotalRecordCount, 10000);
    // Records are stored from index 1, so record 10000 is the last of session 1000, with LeadWord
    // 9.
    EXPECT_EQ(HVX3VLDataloggerRecords[10000].SessionNumber, 1000);
    EXPECT_EQ(HVX3VLDataloggerRecords[10000].LeadWord, 9);

    auto tooManySessions = Datalogger(1001, 0);
    // 2 × 5001 = 10002 records, two over the limit.
    auto tooManyRecords = Datalogger(2, 5001);
    auto countsDisagree = Datalogger(2, 3);
    // Session 2 claims four records but has three.
    countsDisagree.Sessions[1].RecordCount = 4;
    auto strayRecord = Datalogger(2, 3);
    // The last record names session 3, which does not exist.
    strayRecord.Records.back().SessionNumber = 3;
    for (const auto* refused : {&tooManySessions, &tooManyRecords, &countsDisagree, &strayRecord}) {
        EXPECT_FALSE(HVX3_VL_StoreDatalogger(*refused));
        // Each refusal leaves the earlier store as it was, record 1 included.
        EXPECT_EQ(SessionCount, 1000);
        EXPECT_EQ(TotalRecordCount, 10000);
        EXPECT_EQ(HVX3VLDataloggerRecords[1].LeadWord, 0);
    }

    // An empty datalogger is stored and clears both counts, even though a session count of 0 does
    // not fit by itself.
    ASSERT_TRUE(HVX3_VL_StoreDatalogger({}));
    EXPECT_EQ(SessionCount, 0);
    EXPECT_EQ(TotalRecordCount, 0);
}

// ---- Messages on the serial infrared path --------------------------------------------------------------

TEST(VexaLiteMessages, RawAndHexFormsConvertBothWays) {
    EXPECT_EQ(HexMessageToRaw("57484F"), "WHO");
    EXPECT_EQ(HexToText("41434B00FF"), QString("ACK") + QChar(0) + QChar(0xFF));
    // The leading "ACK" stays as letters and the rest goes to two hex digits per character.
    EXPECT_EQ(RawReplyToHex(QString("ACK") + QChar(0) + QChar(0x7F) + QChar(0xFF)), "ACK007FFF");
    // Replies that carry a refusal text pass through unchanged.
    for (const char* refusal : {"ACKData not found", "ACKSession Not Found", "Not a Datalogger Instrument",
                                "NAKerror writing to eeprom"})
        EXPECT_EQ(RawReplyToHex(refusal), refusal);
}

// ---- Trace lines ---------------------------------------------------------------------------------------

TEST(VexaLiteTrace, DecodedImagesGiveTheirLabelledLines) {
    // UITexts is global and is put back at the end, so other tests see their own labels.
    const auto saved = UITexts;
    UITexts[612] = "Serial #: ";
    UITexts[796] = "Settings(";
    UITexts[975] = "Time: ";
    UITexts[798] = "User(";
    HVX3VLUnitData unit;
    unit.UnitID = 4660;
    unit.SensorOptions = {1, 2, 3, 4};
    const QStringList unitLines = HVX3_VL_UnitTraceLines(unit);
    // The label is followed by a blank and the value.
    EXPECT_EQ(unitLines[0], "Serial #:  4660");
    EXPECT_EQ(unitLines[5], "Settings(3):  4");
    EXPECT_EQ(HVX3_VL_ClockTraceLine({5, 7, 9, 6, 15, 0, 24, 1}), "Time: 9:7:5     6/15/24");
    HVX3VLNameLists lists;
    lists.Users[14] = "Ann";
    // Names are numbered from 1, so index 14 is User(15).
    EXPECT_EQ(HVX3_VL_ListsTraceLines(lists)[14], "User(15): Ann");
    UITexts = saved;
}

}  // namespace
