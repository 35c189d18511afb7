#pragma once
#include <QByteArray>
#include <QString>
#include <optional>

#include "families/vexaultra_kiroultra/KiroUltra_Codec.h"

class QWidget;

namespace fenlor {

// Kiro Ultra configuration files (".cfg"). The program writes the text form:
// "NewFormat" and then one field a line, 36 lines, Windows-1252 with CR LF,
// numbers as " n ". It reads that form (also marked "NewFormat2") and the
// older form of the 85-byte header text. Reading is pure: a file that does
// not hold a whole configuration gives no record at all.

// The 36 lines of the text form. A CR or LF byte inside the unit ID or the
// off-display name is written as a blank, so no field breaks its line.
QByteArray KU_ConfigFileText(const KUHeaderData& record);

// The text form (its first line "NewFormat" or "NewFormat2"); nothing for a
// short file, a number line that is no number or a value its field cannot
// hold.
std::optional<KUHeaderData> KU_ReadConfigTextFile(const QByteArray& file);

// The old form: the 85-byte header text, every byte as it stands but the
// sensor code, which stands for 255 - c (170 is kept as 170); nothing for a
// file shorter than 85 bytes.
std::optional<KUHeaderData> KU_ReadOldConfigFile(const QByteArray& file);

// Either form, told apart by the first line (the marks match with case).
std::optional<KUHeaderData> KU_ReadConfigFile(const QByteArray& file);
// The largest configuration file File > Open takes: either form is a few
// hundred bytes.
constexpr qint64 KUConfigFileMaxBytes = qint64(64) << 10;

// File > Open of the configuration dialog: the Open dialog in the Kiro
// Ultra configuration folder, then the file read into `record` (its time
// base kept). False when cancelled, or when the file could not be read (the
// message said so; `record` is as it was).
bool KU_GetConfigFromFile(QWidget* parent, KUHeaderData& record);

// File > Save As: the Save As dialog, then the text form of `record` written
// through a temporary file. False when cancelled or not written (the message
// said so; an old file stays as it was).
bool KU_SaveConfigToFile(QWidget* parent, const KUHeaderData& record);

}  // namespace fenlor
