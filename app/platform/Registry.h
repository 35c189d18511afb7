#pragma once
#include <QString>
#include <QVariant>

namespace fenlor {

// A stand-in for the system registry: values under the same key paths
// ("Software\Harnwick\Fenlor"), kept in an INI file in the user's
// configuration folder (FENLOR_REGISTRY names another file).
QString RegistryFilePath();

// An invalid QVariant when the key or value does not exist.
QVariant RegistryRead(const QString& root, const QString& keyPath, const QString& valueName);

// False when the value could not be stored; the file is then as it was. Every
// other line of the file is kept as it stands.
bool RegistryWrite(const QString& root, const QString& keyPath, const QString& valueName, const QVariant& value);

inline const QString HKeyLocalMachine = QStringLiteral("HKEY_LOCAL_MACHINE");

}  // namespace fenlor
