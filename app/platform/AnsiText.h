#pragma once
#include <QByteArray>
#include <QString>

namespace fenlor {

// Text files the program shares with its Windows predecessor are
// Windows-1252; a character the code page lacks is written as "?".
QByteArray ToAnsi(const QString& text);
QString FromAnsi(const QByteArray& bytes);

// Splits file contents into lines at CRLF, LF or CR.
QStringList SplitLines(const QString& text);

}  // namespace fenlor
