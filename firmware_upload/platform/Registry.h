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

// "key path\value name" (lower case) -> value, from the file's text.
// Lines that are empty, comments (";", "#") or lack "=" are skipped.
QHash<QString, QString> ParseRegistryText(const QString& text);

// The string value, or an empty text when the key or value is missing.
QString RegistryReadString(const QString& root, const QString& keyPath, const QString& valueName);

inline const QString HKeyLocalMachine = QStringLiteral("HKEY_LOCAL_MACHINE");

}  // namespace romsmith
