#pragma once
#include <QString>

namespace fenlor {

// Takes the program's single-instance lock for the given folder; false when
// another running copy of the program holds it. The lock is held until
// ReleaseSingleInstance or the end of the process.
bool AcquireSingleInstance(const QString& appFolder);
void ReleaseSingleInstance();

// The lock file path used for a folder (tests hold it to play a second copy).
QString SingleInstanceLockPath(const QString& appFolder);

}  // namespace fenlor
