#pragma once
#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>

class QSaveFile;

namespace fenlor {

// Text files the program shares with its Windows predecessor are
// Windows-1252; a character the code page lacks is written as "?".
QByteArray ToAnsi(const QString& text);
QString FromAnsi(const QByteArray& bytes);

// Writes a whole file through a temporary file in the same folder that is
// renamed into place, so a failure leaves the old file as it was and no
// temporary file behind. On failure returns false and puts the reason into
// *error and the system's error number (an errno value, 0 when unknown) into
// *systemError. An existing file marked read-only (no write permission at all)
// is refused as the system refuses it to an ordinary user, whoever runs us.
bool WriteFileSafely(const QString& path, const QByteArray& bytes, QString* error = nullptr,
                     int* systemError = nullptr);

// Makes the file object WriteFileSafely writes through; empty means a plain
// QSaveFile. Tests put a failing device here.
inline std::function<std::unique_ptr<QSaveFile>(const QString& path)> MakeSaveFile;

// Splits file contents into lines at CRLF, LF or CR.
QStringList SplitLines(const QString& text);

}  // namespace fenlor
