#pragma once
#include "families/vexalite_halvex/VexaLite_HVX3.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace fenlor {

// The Vexa Lite and Halvex 3 memory images: replies decoded into the family
// records and records encoded back into upload images. Every function here is
// pure: no globals are read or written unless a parameter says so.
//
// A reply is the link's hex text: "41434B" (ACK) in characters 1-6, data from
// character 7. Every decoder checks that the reply reaches its last member and
// holds hex digits only where it reads numbers; otherwise it returns false and
// leaves its output as it was. On success the output is replaced whole.
//
// Encoders give the upload text without the acknowledgement, every member in
// image order, so an unedited record encodes to the very image it came from.
// They refuse (nullopt) a value its wire field cannot hold (a word outside
// -32768..65535, a byte outside 0..255, gas name digits that are not 10 hex
// digits), so an upload never sends a silently truncated value.

// ---- Texts ---------------------------------------------------------------------

// 2 x length hex digits: the text padded with blanks or cut to `length`
// characters, each as the hex of its character code ("00" for NUL).
QString HVX3_VL_TextToHex(const QString& text, int length);
// The user and location lists' name of the same conversion.
QString HVX3_VL_NameToHex(const QString& name, int length);

// At least two upper-case hex digits ("0" in front of a single digit).
QString LongToHex2(qint32 value);

// ---- Unit block (EEPROM block 1) -------------------------------------------------

// The smallest reply that reaches the last member of each model's unit image.
constexpr int VLUnitReplyMinLength = 440;
constexpr int HVX3UnitReplyMinLength = 626;

bool VL_DecodeUnitData(HVX3VLUnitData& unit, const QString& reply);
bool HVX3_DecodeUnitData(HVX3VLUnitData& unit, const QString& reply);
std::optional<QString> VL_EncodeUnitData(const HVX3VLUnitData& unit);
std::optional<QString> HVX3_EncodeUnitData(const HVX3VLUnitData& unit);

// ---- Sensor blocks --------------------------------------------------------------------

constexpr int SensorReplyMinLength = 502;

bool HVX3_VL_DecodeSensorData(HVX3VLSensorData& sensor, const QString& reply);
// GasNameHex goes out as stored (an edited GasName is not sent).
std::optional<QString> HVX3_VL_EncodeSensorData(const HVX3VLSensorData& sensor);

// ---- Session headers ---------------------------------------------------------------------

constexpr int VLSessionReplyMinLength = 388;
// The Halvex 3 header grows by the HC members from flash 1.6 on.
constexpr int HVX3SessionReplyMinLength = 534;
constexpr int HVX3SessionReplyWithHCMinLength = 590;

bool VL_DecodeSessionHeader(HVX3VLSessionHeader& header, const QString& reply);
// `flashVersion` is the instrument's FirmwareVersion; from 1.6 on the image
// carries the HC members, below it they read "not available".
bool HVX3_DecodeSessionHeader(double flashVersion, HVX3VLSessionHeader& header, const QString& reply);

// The structure version of a Halvex 3 header reply before it is decoded,
// read where the decoder reads it (firmware text at 507, version at 533): 1
// when the firmware text reads below 2. A session of version 3 or more cannot
// be decoded by this program. nullopt for a reply too short to hold them.
std::optional<int> HVX3_PeekSessionStructureVersion(const QString& reply);

// ---- Datalogger records ----------------------------------------------------------------------

// Which gas groups a session's records carry, and the record length.
struct HVX3VLRecordLayout {
    bool O2 = false;
    bool LEL = false;
    bool HC = false;
    bool TOX1 = false;
    bool TOX2 = false;
    bool TOX3 = false;
    bool CO2 = false;
    int Length = 0;  // in hex digits, or in bytes when asked for

    bool operator==(const HVX3VLRecordLayout&) const = default;
};

HVX3VLRecordLayout HVX3_VL_GetRecordLayout(int model, const HVX3VLSessionHeader& header, bool inBytes);

// Decode one record's own hex text (positions from 1). The Vexa Lite ignores
// the HC, TOX3 and CO2 flags of the layout.
bool VL_DecodeDataloggerRecord(HVX3VLDataloggerRecord& record, const QString& recordHex, int sessionNumber,
                               const HVX3VLRecordLayout& layout);
bool HVX3_DecodeDataloggerRecord(HVX3VLDataloggerRecord& record, const QString& recordHex, int sessionNumber,
                                 const HVX3VLRecordLayout& layout);

// A block reply of the record stage: the record count in characters 7-8,
// then that many records back to back from character 9. A count of 0, a
// reply too short for its count or a record that fails gives nullopt.
std::optional<std::vector<HVX3VLDataloggerRecord>> HVX3_VL_DecodeRecordBlock(int model, const QString& reply,
                                                                              int sessionNumber,
                                                                              const HVX3VLRecordLayout& layout);

// ---- User and location lists ---------------------------------------------------------------------

constexpr int NameListsReplyLength = 1056;

bool HVX3_VL_DecodeUserLocationLists(HVX3VLNameLists& lists, const QString& reply);
// 1050 hex digits: the 15 users, then the 20 locations, 15 characters each.
QString HVX3_VL_EncodeUserLocationLists(const HVX3VLNameLists& lists = HVX3VLLists);

// ---- Real-time clock ---------------------------------------------------------------------------------

constexpr int ClockReplyMinLength = 20;

// Seven plain binary bytes from character 7; the date bytes are in the
// model's order (other models leave day, month and weekday as they were).
// The hour is turned into 12-hour form with the AM/PM index.
bool HVX3_VL_DecodeRealTimeClock(const QString& reply, int model, InstrumentClockData& clock);

// The seven clock bytes of the set-clock command (14 hex digits) in the
// model's order: second, minute, hour 0..23, three date fields, the year of
// the century. Refused when a field is out of its range (second and minute
// 0..59, hour 0..23, month 1..12, day 1..31, weekday 1..7, year 0..99).
std::optional<QString> HVX3_VL_EncodeClockFields(int model, int second, int minute, int hour24, int day, int month,
                                                 int weekday, int yearOfCentury);

// The clock as the configuration dialog leaves it (12-hour with the AM/PM
// index; a four-digit year 1900..2099, or the two digits the instrument
// reported) in the set-clock layout, the weekday (Sunday = 1) computed from
// the date. Refused when the date does not exist or a field is out of range.
std::optional<QString> HVX3_VL_EncodeInstrumentClock(int model, const InstrumentClockData& clock);

// ---- Trace lines ----------------------------------------------------------------------------------------

// The labelled lines the communication trace shows for each decoded image
// (bracket pair "{}"; the clock "[]"). The Trace functions hand them to the
// trace window, which shows them only while communication details are on.
QStringList HVX3_VL_UnitTraceLines(const HVX3VLUnitData& unit);
QStringList HVX3_VL_SensorTraceLines(const HVX3VLSensorData& sensor);
QStringList HVX3_VL_ListsTraceLines(const HVX3VLNameLists& lists);
QString HVX3_VL_ClockTraceLine(const InstrumentClockData& clock);

void HVX3_VL_TraceUnitData(const HVX3VLUnitData& unit);
void HVX3_VL_TraceSensorData(const HVX3VLSensorData& sensor);
void HVX3_VL_TraceUserLocationLists(const HVX3VLNameLists& lists);
void HVX3_VL_TraceRealTimeClock(const InstrumentClockData& clock);

}  // namespace fenlor
