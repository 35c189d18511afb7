#pragma once
#include <QByteArray>
#include <QString>

namespace fenlor {

// Text files the program shares with its Windows predecessor are
// Windows-1252; a character the code page lacks is written as "?".
QByteArray ToAnsi(const QString& text);
QString FromAnsi(const QByteArray& bytes);

// Writes a whole file through a temporary file in the same folder that is
// renamed into place, so a failure leaves the old file as it was. On failure
// returns false and puts the reason into *error.
bool WriteFileSafely(const QString& path, const QByteArray& bytes, QString* error = nullptr);

// Splits file contents into lines at CRLF, LF or CR.
QStringList SplitLines(const QString& text);

}  // namespace fenlor
