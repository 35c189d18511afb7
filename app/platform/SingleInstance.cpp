/*
 * Keeps one running copy per program folder: the lock file sits in the temporary folder, named by
 * a hash of the cleaned folder path, and a taken lock is parked in a static so it stays held until
 * ReleaseSingleInstance or the end of the process.
 */
#include "platform/SingleInstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLockFile>
#include <memory>

namespace fenlor {

namespace {
std::unique_ptr<QLockFile>& heldLock() {
    static std::unique_ptr<QLockFile> lock;
    return lock;
}
}  // namespace

QString SingleInstanceLockPath(const QString& appFolder) {
    // One copy per program folder, as two installations are two programs.
    const QByteArray hash = QCryptographicHash::hash(QDir::cleanPath(appFolder).toUtf8(), QCryptographicHash::Sha1).toHex();
    return QDir::tempPath() + "/fenlor-" + QString::fromLatin1(hash.left(16)) + ".lock";
}

bool AcquireSingleInstance(const QString& appFolder) {
    auto lock = std::make_unique<QLockFile>(SingleInstanceLockPath(appFolder));
    lock->setStaleLockTime(0);
    // A zero wait fails at once when another copy already holds the lock.
    if (!lock->tryLock(0)) return false;
    heldLock() = std::move(lock);
    return true;
}

void ReleaseSingleInstance() { heldLock().reset(); }

}  // namespace fenlor
