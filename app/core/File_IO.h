#pragma once
#include <QDateTime>
#include <QString>
#include <QtGlobal>
#include <array>
#include <functional>
#include <optional>

#include "core/UITexts.h"
#include "core/TableCell.h"

class QLabel;

namespace fenlor {

class MSFlexGrid;

// ---- Table-cell marks ---------------------------------------------------------
//
// Each mark sets the colour, symbol and alarm flag of one table cell. A builder
// writes the reading, clears the cell with ClearCellMark, and then calls the
// marks its own rules ask for; which alarm-symbol switch (if any) a rule tests
// is the builder's decision, so the marks themselves always apply. Where a
// mark leaves a field alone the builder's value (after ClearCellMark: not an
// alarm, no symbol) stays.

void ClearCellMark(TableCell& cell);                // black, no symbol, no alarm
void MarkCellNotAvailable(TableCell& cell);         // blue "N/A", no alarm
void MarkCellPumpAttached(TableCell& cell);         // green "P", alarm flag kept
void MarkCellPumpLowFlow(TableCell& cell);          // red "PLF", alarm
void MarkCellPumpFailure(TableCell& cell);          // red "PF", alarm
void MarkCellDilutionPumpFailure(TableCell& cell);  // red "DPF", alarm
void MarkCellLeakDetection(TableCell& cell);        // red "L", alarm flag kept
void MarkCellNeedsCal(TableCell& cell);             // red "©", alarm flag kept
void MarkCellTWAAlarm(TableCell& cell);             // red "*", alarm
void MarkCellSTELAlarm(TableCell& cell);            // red "*", alarm
void MarkCellCeilingAlarm(TableCell& cell);         // red "*", alarm
void MarkCellLELFault(TableCell& cell);             // red "LFX", alarm
void MarkCellLELOverrange(TableCell& cell);         // red "ORX", alarm
void MarkCellO2TooLowForLEL(TableCell& cell);       // red "O2LX", alarm
void MarkCellAmbientO2TooLow(TableCell& cell);      // red "AO2L", alarm
void MarkCellMissingSensor(TableCell& cell);        // red "MX", alarm
void MarkCellTemperatureAlarm(TableCell& cell);     // red "T", alarm
void MarkCellOverrange(TableCell& cell);            // red "R", alarm
void MarkCellLowBattery(TableCell& cell);           // red "LB", alarm
void MarkCellDeadBattery(TableCell& cell);          // red "DB", alarm
void MarkCellDeadBatteryShutdown(TableCell& cell);  // red "DBS", alarm
void MarkCellSpanCalData(TableCell& cell);          // red "!", alarm
void MarkCellAlarmD(TableCell& cell);               // red "D", alarm
void MarkCellWarning(TableCell& cell);              // red "W", alarm
void MarkCellPeakReset(TableCell& cell);            // green "RESET" in place of the reading, alarm; symbol kept

// ---- Names and texts ------------------------------------------------------------

// The name the save and export dialogs propose. With an open data file: its
// file name ("/" or "\" paths) up to the first "." & "_" & suffix, or the
// whole name when it has no ".". Otherwise, with a serial number: model name &
// "-#" & serial & "_" & year & "_" & month & "_" & day & "_" & hour & "_" &
// minute of now. Otherwise "". The serial number is trimmed in place.
// `kiroUnitModelName` is the model name held in the Kiro unit data in memory:
// a unit that calls itself "KiroVision IR" is named so whatever its code.
// The serial is stripped of "/", "\" and "..", so the name stays in the
// folder chosen. The clock the time comes from can be set (tests fix it).
inline std::function<QDateTime()> ProposedNameClock = [] { return QDateTime::currentDateTime(); };
QString BuildDefaultExportFileName(const QString& dataFilePath, const QString& suffix, int modelCode,
                                   QString& serialNumber, const QString& sensorName,
                                   const QString& kiroUnitModelName = QString());

// " 59 s", " 1 m 00 s", " 1 h 2 m 05 s"; a negative duration shows as 0.
QString FormatDurationHMS(qint32 seconds);
// The same with the unit words of the texts: " 1 hr 2 min 05 sec".
QString FormatDurationTranslated(qint32 seconds, const std::array<QString, UITextCount>& uiTexts = UITexts);

// value × multiplier as "9999 ppm" or, from 10000 ppm on, " 1.00 %";
// "N/A" for a value below -998 (no reading).
QString FormatPpmOrPercent(qint32 value, qint16 multiplier);

// ---- Texts in text files ----------------------------------------------------------
//
// A text from a box, a file or an instrument may hold any character. Written
// into a text file it must not break the file's lines or columns, and every
// text that breaks nothing is written exactly as before.

// What one line of a text file holds of a text, by the rule of every one-line
// box: each line break (CR LF counts as one), tab or other control character
// made a blank, everything else kept as it is.
QString WithoutLineBreaks(const QString& text);

// A text as one field of a line of a tab- or comma-separated export whose
// fields `separator` (a tab, else a comma) parts: one line, so without tabs
// either; in the comma form, enclosed in double quotes
// when it holds a comma or a double quote, or `quoted`, with each double
// quote inside doubled, as a spreadsheet reads a field.
QString ExportField(const QString& text, QStringView separator, bool quoted = false);

// ---- Pictures, logo and grid --------------------------------------------------

// Shows the picture file of the application folder (a model icon such as
// "HVX3.Ico") in the label; hides the label when the file is missing.
void LoadInstrumentPicture(QLabel* image, const QString& fileName);

// The picture file of the user's logo, read whole; nothing when it is not a
// file of at most UserLogoMaxBytes or cannot be read, with the reason for the
// user in *reason ("logo.jpg is a pipe, not a file", or the system's reason).
constexpr qint64 UserLogoMaxBytes = qint64(32) << 20;
std::optional<QByteArray> ReadUserLogo(const QString& path, QString* reason = nullptr);

// Writes the user's logo into the "User_Logo" field of the first row of a
// report database's table: the picture file's bytes, or no picture (NULL) when
// the logo path is "NONE" in any case. Returns false, with the database as it
// was, when the picture cannot be read or the table has no such row or field;
// the report then prints without the new logo.
bool StoreUserLogoInReportDb(const QString& databasePath, const QString& recordSource, const QString& logoPath);

// The display settings of every data and event table, applied before it is
// filled: both scroll bars, flat grid lines, columns and rows sized by the
// user, no focus rectangle (the highlighted row shows the position).
void SetupTableGrid(MSFlexGrid& grid);

// ---- Messages -------------------------------------------------------------------

// A data file that ends before the counts of its header are met.
void ShowDataloggerEofMessage();
void ShowSessionEofMessage();

// The export error box for the error number of a failed export.
void ShowFileErrorMessage(int errorNumber);

// The error number ShowFileErrorMessage takes for the system's reason (an
// errno value) of a failed write: 61 no space (the disk, the quota, or the
// largest file the place takes), 70 refused or busy, 68 folder
// or device gone, 57 input/output error, 71 no medium, 75 anything else.
int FileErrorNumber(int systemError);

// Writes a whole file (WriteFileSafely); a failed write raises RuntimeError
// numbered by FileErrorNumber, with the system's reason as its description.
void WriteFileOrRaise(const QString& path, const QByteArray& bytes);

}  // namespace fenlor
