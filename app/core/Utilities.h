#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVariant>

#include "desktop/OneLineBoxes.h"

class QWidget;

namespace fenlor {

// Texts and byte strings. The filters below work on texts (QString) whose
// characters stand for ANSI codes 0..255, that is the Windows-1252 reading of
// instrument bytes, as the field codecs produce them; a character the code
// page lacks counts as no code at all, so every filter treats it as foreign.
// Byte strings are QByteArray, one byte of instrument data per element, and
// hex text is QString with two upper-case digits per byte. Positions are the
// characters of the text, so a text of n characters has n codes.

// ---- Waits and windows ------------------------------------------------------

// Waits ms + 1 milliseconds while delivering events, so timers, serial
// events and clicks keep running during the wait; it sleeps in between.
void DelayMs(int ms);
// The program's fixed pauses, a status line or window left up for a moment
// (ms at PauseScale, which tests shorten), waited as DelayMs waits.
inline double PauseScale = 1.0;
void PauseMs(int ms);

// Centres the window on the available area of its screen unless it is minimised.
void CenterForm(QWidget* form);
// Widens `window` to `pixels`, as far as the screen it stands on allows with
// its frame, never narrower than it is or than its least width.
void WidenWithinScreen(QWidget& window, int pixels);

// Selects the whole text of a line edit, plain-text or rich-text box (other
// widgets are left alone), then pumps pending events.
void SelectAllText(QWidget* textBox);

// True when any top-level window, shown or hidden, has exactly that object name.
bool IsFormLoaded(const QString& formName);

// The date and time laid out by a date picture, always in English and never
// by the machine's locale: d dd ddd dddd (day, weekday), m mm mmm mmmm (month;
// minutes right after an hour or right before seconds), y (day of the year),
// yy yyyy, h hh, n nn (minutes), s ss, and AM/PM, am/pm, A/P, a/p (which also
// switch the hours to the 12-hour clock). "/" and ":" are written as they are;
// a backslash takes the next character literally, and so do double quotes
// around a run; any other character is copied.
QString FormatDateTime(const QDateTime& value, const QString& picture);

// A plain OK message box with the date laid out by FormatDateTime.
void ShowFormattedDateMessage(const QDateTime& date, const QString& picture, const QString& title);

// Flag of the open dialog that the chosen file must exist already.
constexpr int FileMustExistFlag = 0x1000;

// The common file dialog of the window (action 1 open, 2 save as). Never
// raises: cancel and any failure give an empty text. An empty title leaves the
// dialog's own. A save dialog always accepts a new file name, whatever flags
// it is given.
QString ShowFileDialog(QWidget* window, const QString& initialDirectory, const QString& title,
                       const QString& defaultExtension, const QString& filter, int filterIndex, int flags,
                       int action, const QString& fileName);

// ---- Registry and system ----------------------------------------------------

// Statuses of QueryRegistryValue besides 0 for success.
namespace RegistryStatus {
constexpr int Success = 0;
constexpr int NotFound = 2;
constexpr int UnsupportedType = -1;
}  // namespace RegistryStatus

// Reads a value of the registry: a string or a 32-bit number into `value`.
// A missing key or value leaves `value` as it was and gives NotFound; a value
// of any other type gives UnsupportedType.
int QueryRegistryValue(const QString& root, const QString& keyPath, const QString& valueName, QVariant& value);

// A value under HKEY_LOCAL_MACHINE as text: strings as they are, numbers as
// their decimal digits; a missing key or value gives an empty text.
QString ReadLocalMachineValue(const QString& keyPath, const QString& valueName);

// The system's library folder, without a trailing separator.
QString GetSystemDirectoryPath();

// ---- Ports ------------------------------------------------------------------

// True when the COM port is the infrared port, which the serial search and
// the instrument menus skip.
bool IsInfraredComPort(int port);

// ---- Text filters -----------------------------------------------------------

// The leading run of characters with codes 32..132 or 255; the first other
// character (NUL included) ends the text.
QString PrintablePrefix(const QString& text);

// Letters A-Z a-z, digits, blank, apostrophe and , - . / are kept; every
// other character becomes one blank; a NUL becomes one blank and ends the text.
QString CleanFixedText(const QString& text);

// As CleanFixedText, but a NUL is only a blank and the text goes on.
QString FilterFileNameChars(const QString& text);

// An instrument gas name for display: letters, digits, "+" and "-" are kept,
// "[" and "\" are the subscripts "2" and "3", anything else is dropped; a NUL
// becomes a blank.
QString DecodeSensorName(const QString& text);

// As DecodeSensorName, but the first NUL ends the text.
QString DecodeSensorNameUpToNul(const QString& text);

// The characters of codes 32, 40-43, 45, 48-58, 63-91, 93 and 97-126, trimmed
// and padded with blanks on the right to `length`; a longer text is not cut.
QString PadPrintable(const QString& text, int length);

// PadPrintable of Windows-1252 bytes, byte for byte: every character it keeps
// is ASCII, so the bytes are filtered where they lie.
QByteArray PadPrintableAnsi(const QByteArray& text, int length);

// Trims blanks on both sides in place; an empty result becomes one blank.
void TrimOrBlank(QString& text);

// ---- What a field keeps of a text typed into its box --------------------------
// The rule each box is tied to (desktop::KeepOnly), so that the box takes in
// only what the field it feeds keeps on its way to a file or an instrument.

// A session comment, as PadPrintable keeps it: the characters it keeps.
desktop::FieldRule CommentField();

// A name an instrument stores as its leading run of codes 32 to 126 (the
// user and location names): the start of a text up to its first other
// character.
desktop::FieldRule GraphicAsciiNameField();
// The name as the instrument stores it: that leading run, at most
// `maxLength` characters.
QString StorableName(const QString& text, int maxLength);

// A whole number: ASCII digits.
desktop::FieldRule DigitsField();

// A decimal number with its sign and point: ASCII digits, "+", "-" and ".".
desktop::FieldRule SignedDecimalField();

// A text an instrument keeps in Windows-1252 capitals: each character whose
// capital is one character of the code page.
desktop::FieldRule CapitalsInCodePageField();

// The part of a file name the user chooses (the Auto Download prefix): the
// characters of Windows-1252 but "/" and "\", which would lead into
// another folder, and which the results file and exports name it by.
desktop::FieldRule FileNamePartField();

// ---- Hex and byte conversions ----------------------------------------------

// Each pair of hex digits becomes one byte; a last single digit is ignored.
// A digit that is not hex raises RuntimeError 13 (type mismatch).
QByteArray HexToBytes(const QString& hex);

// Each byte as two upper-case hex digits.
QString BytesToHex(const QByteArray& bytes);

// Each character as the two upper-case hex digits of its Windows-1252 code;
// a character the code page lacks is sent as "?".
QString StringToHexPairs(const QString& text);

// Trimmed, with a "0" in front when the length is odd and at most 19.
QString PadHexEven(const QString& hex);

// The hex digits of the value (the 16-bit two's complement for a negative
// one), with a "0" in front when their count is odd.
QString IntToHexEven(qint16 value);

// Exactly 8 hex digits (the 32-bit two's complement for a negative value).
QString LongToHex8(qint32 value);

// The hex digits of the value, zeros in front up to at least 4.
QString LongToHex4(qint32 value);

// The last 8 characters of the text, zeros in front up to at least 4.
QString Right8Pad4(const QString& text);

// ---- Paths and names --------------------------------------------------------
// Both "/" and "\" separate folders.

// The text after the last separator; the whole text when there is none.
QString FileNameFromPath(const QString& path);

// The text before the last separator, as written; empty for a path without
// one. A path on a floppy drive ("A:" or "B:") gives DataDir without its
// trailing separator, since the data files are never kept on a floppy.
QString DirectoryOfPath(const QString& path);

// `third` := `second`, `fourth` := `first`.
void CopyStringPair(const QString& first, const QString& second, QString& third, QString& fourth);

// A name part with every "/", "\" and ".." removed, so it cannot leave the
// folder it is put in, and each control character a blank, as a box shows
// it: a file name never holds a line break or a tab.
QString StripPathParts(const QString& name);

// The name of an automatically downloaded data file in `directory`:
// prefix_month_day_year of today (no leading zeros, four-digit year) with the
// extension of the model (".vxu", ".vx5", ".fnl"; none for other models).
// While such a file exists, suffixes "a" to "z", then "aa", "ab" ... "zz",
// "aaa" ... are tried in turn; each is new, so the search always ends.
// Waits 100 ms before returning.
QString BuildDownloadFileName(const QString& directory, const QString& prefix, int modelCode);

// ---- Date steps of the configuration dialog's date boxes -------------------

// Years a date box can hold: the instruments' packed 6-bit year field.
constexpr int FirstSpinYear = 1990;
constexpr int LastSpinYear = 2053;

// "+" adds, "-" subtracts `step`; past 12 the month is 1, below 1 it is 12.
// Any other direction leaves the month alone.
void SpinMonth(int& month, const QString& direction, int step);

// "+" adds, "-" subtracts `step`, within FirstSpinYear..LastSpinYear.
void SpinYear(int& year, const QString& direction, int step);

// One day up (at most the month's length in DaysPerMonth) or down (at least
// 1). A month outside 1..12 is first set to 1.
void SpinDay(int& day, int& month, const QString& direction);

// True for Gregorian leap years (2000 is one, 2100 is not).
bool IsLeapYear(int year);

// A February day past the month's real length becomes its last day (28, or
// 29 in a leap year); other months are left alone. In DebugMode a box shows
// the year-by-four figures first. Pumps pending events.
void CorrectLeapDay(int& day, int month, int year);

}  // namespace fenlor
