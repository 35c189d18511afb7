#pragma once
#include <QHash>
#include <QString>

namespace romsmith {

// A stand-in for the system registry, read only: values under the same key
// paths, kept in an INI file whose sections are full key paths
//   [HKEY_LOCAL_MACHINE\Enum\Infrared\com\Root&Infrared&0000]
//   PortName=COM5
// in the user's configuration folder ("Romsmith/registry.ini"), or the file
// ROMSMITH_REGISTRY names. Key paths and value names match without regard
// to case, as the system's do.
QString RegistryFilePath();

// "key path\value name" (lower case) -> value, from the file's text. Blanks
// around names and values are not part of them; a "name*=" line holds its
// value encoded (see RegistryValueLine). Lines that are empty, comments
// (";", "#") or lack "=" are passed over. Lines end with CR LF, LF or CR.
QHash<QString, QString> ParseRegistryText(const QString& text);

// The line of the file that holds `value` under `valueName`, so that it
// reads back as it is, whatever it holds. A value without line breaks or
// blanks at its ends stands as it is ("IrComm=COM5"); any other goes on a
// line whose name ends in "*", its UTF-8 bytes percent-encoded ("%", the
// blank and every byte outside printable ASCII as "%" and two hex digits):
//   Devices*=abcd:1234%0D%0A%20ef01:0002
QString RegistryValueLine(const QString& valueName, const QString& value);

// The string value, or an empty text when the key or value is missing. The
// file is read line by line, whatever its size; a line far longer than any
// value is passed over.
QString RegistryReadString(const QString& root, const QString& keyPath, const QString& valueName);

inline const QString HKeyLocalMachine = QStringLiteral("HKEY_LOCAL_MACHINE");

}  // namespace romsmith
