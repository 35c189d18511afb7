#pragma once
#include "core/UITexts.h"
#include "core/File_IO_Numeric.h"
#include "core/InstrumentTables.h"  // the model names every codec reports

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <array>
#include <optional>

namespace fenlor {

// Field routines shared by every instrument codec: pure functions, no state
// (except the sensor expiry slots that FormatSensorMonthYear records).
//
// Two kinds of input:
//  - hex text (QString): two upper-case hex digits per byte, most significant
//    digit first, as the infrared families send and receive it;
//  - byte strings (QByteArray): one byte per element, as the docked serial
//    families and the data files carry them.
// Positions are 1-based, as in the protocol descriptions; readers that take a
// position by reference advance it past the field they read.
//
// Readers of hex text throw RuntimeError (13 type mismatch for a digit that is
// not hex or an empty field, 6 overflow for a field too long for the result,
// 5 for a position before the text) so that the calling decoder's handler
// decides what a bad reply means.

// ---- Hex text readers -------------------------------------------------------

// n digits at the position. 1 to 4 digits read UNSIGNED (FFFF -> 65535);
// 5 to 8 digits read as a signed 32-bit number (FFFFFFFF -> -1). Decoders
// rely on both halves of this rule, so it is kept as it is.
qint32 ReadHexLong(const QString& text, int& position, int n);

// n digits as a signed 16-bit number (FFFF -> -1, 8000 -> -32768).
qint16 ReadHexInteger(const QString& text, int& position, int n);

// n (normally 2) digits as 0..255.
quint8 ReadHexByte(const QString& text, int& position, int n);

// n digits taken as little-endian bytes (the digit pairs reversed, "3412" ->
// &H1234), then read by the ReadHexLong rule.
qint32 ReadHexLongLE(const QString& text, int& position, int n);

// As ReadHexLongLE, but always unsigned: 8 digits give 0..4294967295.
qint64 ReadHexCurrencyLE(const QString& text, int& position, int n);

// Each pair of the n digits becomes the Windows-1252 character of that code.
QString ReadHexString(const QString& text, int& position, int n);

// The n digits at the position decoded into characters: that text when it is
// a number (optional sign, digits, optional "." and digits; blanks around it
// allowed), else "0". "0" also when the whole text is shorter than n.
// Never throws; does not advance.
QString ReadHexAsciiNumber(const QString& text, int position, int n);

// ---- Reply parsers (whole replies; digits 1-6 are the command letters) -----

// The model code in the two digits at character 7; 0 for a reply of 7
// characters or fewer, or on any error.
qint16 ParseWhoReplyType(const QString& reply);

// The decimal number spelt in ASCII after the command letters ("1.22"): the
// digits before the first "2E" (the code of ".") and after it, divided by 10,
// 100, 1000 or 10000 for 1 to 4 fraction digits (not divided for more).
// 0 when there is no "2E" or the digits do not form a number. No value when
// the digits form a number beyond a signed 32-bit whole number ("ACK" and
// seventeen nines): such a reply is a bad one, not a version.
std::optional<float> ParseHexDecimalValue(const QString& reply);

// For display and trace only: the command letters of the first 6 digits as
// text, followed by the rest of the reply still in hex. Shorter texts are
// returned unchanged, and so is a pair that is not hex.
QString HexCommandToText(const QString& text);

// Exact comparison of decimal versions (firmware "1.29" counts as 1.29 or
// more): the version in thousandths, rounded to the nearest whole. A version
// beyond a thousand billion counts as that bound (not-a-number as its
// negative), so every comparison with a real version still holds.
qint64 VersionThousandths(double version);

// ---- Hex text writers -------------------------------------------------------

// Every character becomes the two upper-case hex digits of its Windows-1252
// code ("WHO" -> "57484F"); a character the code page lacks is sent as "?".
// The codecs' name for StringToHexPairs.
QString StrToHex(const QString& text);

// Two upper-case hex digits, "0" in front of a single digit.
QString ByteToHex2(quint8 value);

// ---- Infrared transfer mode --------------------------------------------------
// With the transfer mode on, commands go out as raw bytes and replies come
// back raw; these turn them into and out of the hex form the codecs read.

// Every two hex digits become one character (code 0..255).
QString HexToText(const QString& hex);

// As HexToText; the first six digits are the three command letters.
QString HexMessageToRaw(const QString& hexMessage);

// Keeps the first three characters (the "ACK"/"NAK" word) and writes every
// further character as two upper-case hex digits, unless the reply is one of
// the instruments' plain-text refusals, which is returned unchanged.
QString RawReplyToHex(const QString& rawReply);

// The low 16 bits as 4 hex digits, the two bytes swapped (&H1234 -> "3412").
QString LongToHex4Swapped(qint32 value);

// All 32 bits as 8 hex digits, the four bytes reversed (&H12345678 -> "78563412").
QString LongToHex8Swapped(qint32 value);

// ---- Byte string readers (a position past the end reads as 0) --------------

qint16 ReadRawByte(const QByteArray& bytes, int& position);
// The same reader under the name the Vexa 5 and Vexa Ultra codecs use.
qint16 ReadRawByteAsInteger(const QByteArray& bytes, int& position);
quint8 ReadRawByteAsByte(const QByteArray& bytes, int& position);

// Two bytes, low byte first / high byte first, as 0..65535; advance 2.
qint32 ReadWordLE(const QByteArray& bytes, int& position);
qint32 ReadWordBE(const QByteArray& bytes, int& position);

// Two bytes low byte first; a missing high byte leaves the low byte alone.
// A high byte of 128 or more gives 32768..65535 (never negative, never an
// overflow): callers read non-negative quantities and build 32-bit values
// from two of these.
qint32 ReadIntegerLE(const QByteArray& bytes, int& position);

// Four bytes, most significant first; advances 4.
double ReadDWordBE(const QByteArray& bytes, int& position);

// As ReadDWordBE, but a value above 99999 gives 0; a bad position gives -1
// with the position moved to the start + 4.
double ReadDWordBEChecked(const QByteArray& bytes, int& position);

// Four bytes, least significant first; a value above the signed 32-bit range
// gives -999 and any other error 0. The position always advances 4.
qint32 ReadDWordLE(const QByteArray& bytes, int& position);

// ---- Byte string writers ----------------------------------------------------

// The low 16 bits of the value as 2 bytes: low byte first / high byte first.
QByteArray WordToCharsLowFirst(qint32 value);
QByteArray WordToCharsHighFirst(qint32 value);

// Rounded to a whole number (halves to even), then bits 8-15 and 0-7 as
// 2 bytes, high byte first. A value outside 32 bits raises Overflow.
QByteArray DoubleToWordChars(double value);

// 4 bytes, least significant first.
QByteArray LongToChars4(qint32 value);

// ---- Sign and range conversions --------------------------------------------

// 32768..65535 -> negative (65535 -> -1); the inverse of IntToUnsigned16.
qint32 WordToSigned(qint32 value);
qint32 LongToSigned16(qint32 value);

// As WordToSigned, but exactly 32767 reads as 0; the decoders of stored
// images depend on this, so it is kept.
qint32 WordToSignedNoMax(qint32 value);

// As WordToSigned, but from 32767 on, so 32767 gives -32769 (not a 16-bit
// value). Stored data were decoded with this boundary; callers only test
// the result for success, so it is kept.
qint32 WordToSignedLimit(qint32 value);

// Below -32767 gives 0, else the value.
qint32 ClampInt16Min(qint32 value);

// 2^32 marks an unset 32-bit field: it gives 0; any other value is returned.
double ZeroIfUnset32(double value);

// ---- Packed 4-byte time stamps ----------------------------------------------
//
// A 32-bit word, most significant byte first: bits 0-16 seconds since
// midnight, 17-21 day, 22-25 month, 26-31 years since 1990 (1990..2053).
// Unpacked it is 7 bytes: seconds, minutes, hours, day, month, a spare byte
// that neither routine uses, and the year as years since 1900 (90..153).

using PackedTimestamp = std::array<quint8, 4>;
using UnpackedTimestamp = std::array<quint8, 7>;

// Indices of the unpacked bytes.
namespace StampField {
enum : int { Seconds, Minutes, Hours, Day, Month, Spare, Year };
}  // namespace StampField

// Seconds past one day wrap the hours (hours are taken mod 24). A stamp with
// day 0 or month 0 or 13-15 is invalid and unpacks as day 31, month 13,
// year 90; the spare byte is 0.
UnpackedTimestamp UnpackTimestamp(const PackedTimestamp& stamp);

// A year byte below 90 is a two-digit year of the 2000s: 100 is added and
// written back into `parts`. Refused (nullopt) when a field cannot hold its
// value, so that no value spills into its neighbour: a year outside
// 1990..2053, a day above 31, a month above 15, or a time of day past
// &H1FFFF seconds. Day 0 and month 0 are packed as they are.
std::optional<PackedTimestamp> PackTimestamp(UnpackedTimestamp& parts);

// The stamp's date (and, with `withTime`, its time of day) as instrument
// wall-clock time, kept in UTC so that no daylight-saving gap moves it.
// Year bytes below `pivot` are 2000 + byte, others 1900 + byte; an
// out-of-range day rolls into the next month (30 February -> 2 March).
// nullopt ("N/A" wherever it is shown) for an invalid stamp and whenever
// `limitDate` is on or after the result.
std::optional<QDateTime> TimestampToDate(const PackedTimestamp& stamp, bool withTime, int pivot,
                                         const QDate& limitDate);

// The stamp as a general date and time ("3/5/2005 1:02:03 PM"), or "N/A" when
// it holds no real calendar date.
QString FormatCalibrationDate(const PackedTimestamp& stamp);

// The docked models' calibration stamp as its history shows it: "05 Jan 2008
// 3:07:09 PM", midnight as 12 AM; a day outside 1-31, a month outside 1-12
// or a year value below 90 gives "00 N/A 2000 ...".
QString DockedCalDateText(const PackedTimestamp& stamp);
// A calibration history entry as the dialog's grids show it: the date of a
// stamp text alone, its first three words ("05 Jan 2008"), or "N/A" when
// they hold "N/A".
QString DockedCalHistoryEntry(const QString& dateTimeText);

// ---- Packed month/year words (sensor dates) ---------------------------------
//
// Bits 5-8 month, bits 9-16 years since 1990 (1990..2245); bits 0-4 unused.

// Warranty expiry month and year of each sensor slot (0 O2, 1 LEL, 2 TOX1,
// 3 TOX2, 4 TOX3), recorded when a family decodes its sensors' dates; the
// configuration dialog shows them and never changes them.
inline std::array<qint16, 5> SensorWarrantyExpMonth{};
inline std::array<qint16, 5> SensorWarrantyExpYear{};

// "Mar 2005": the month's abbreviation from `monthNames` (a month outside
// 1..12 is 13, whose entry is "N/A"), a blank and the four-digit year.
// For slots 0..4 also records the month and year in the expiry slots.
QString FormatSensorMonthYear(qint32 word, int slot, const std::array<QString, 13>& monthNames = MonthNames);

// "3/05": the month without a leading zero (13 outside 1..12), "/" and the
// year less 2000 (from 2000 on) or 1900 (before), at least two digits.
QString FormatPackedMonthYear(qint32 word);

// ---- Texts, names and value formats ------------------------------------------

// The leading run of characters whose Windows-1252 codes are 32..132 or 255;
// the first other character (NUL included) ends the text. The codecs' name
// for PrintablePrefix.
QString CleanInstrumentText(const QString& text);

// A text whose first character is NUL becomes empty.
void ClearIfNulString(QString& text);

// True for 248, the code of the hydrocarbon (HC) sensor.
bool IsHCSensorType(qint32 sensorType);

// "00000", or "000000000" above 99999.
QString FormatSerialNumber(double serialNumber);

// " 32.0 °F  0.0 °C": Fahrenheit, then the same in Celsius.
QString FormatTemperatureCF(qint32 fahrenheit);

// " 1 second", " 45 seconds" (" 00 seconds" for 0) or " 2 min 05 sec", with
// the unit words of `uiTexts` (945 min, 946 sec, 948 second, 949 seconds).
// A negative duration shows as 0.
QString FormatMinutes(qint32 seconds, const std::array<QString, 1337>& uiTexts = UITexts);

}  // namespace fenlor
