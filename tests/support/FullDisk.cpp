/*
 * Gives a test a data folder inside a temporary directory that it can fill on demand. The
 * constructor first tries to mount a private tmpfs over that directory, and mounted_ then decides
 * how fill() makes the disk full and which errno and reason the tests expect. fill() returns a
 * Full guard whose callback undoes the filling, so the guard must outlive the save under test. The
 * destructor detaches the mount.
 */
#include "support/FullDisk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include "platform/Printers.h"

namespace fenlor::test {

namespace {

// Room for the old files a test keeps there and for the filler.
constexpr const char* TmpfsOptions = "size=16m,mode=0755";

// A mount seen by the calling thread alone: a namespace of its own, in which
// nothing propagates back to the system's mounts.
bool MountPrivateTmpfs(const QString& at) {
    if (qEnvironmentVariableIsSet("FENLOR_TEST_NO_MOUNT")) return false;
    // Gives the calling thread its own mount namespace, so the mounts below stay inside it.
    if (unshare(CLONE_NEWNS) != 0) return false;
    // Makes every mount of the new namespace private, recursively, so the tmpfs mounted next does
    // not propagate to peers outside it.
    if (mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return false;
    return mount("fenlor-fulldisk", QFile::encodeName(at).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                 TmpfsOptions) == 0;
}

qint64 FreeBytes(const QString& path) {
    struct statvfs info {};
    if (statvfs(QFile::encodeName(path).constData(), &info) != 0) return -1;
    // Blocks free to unprivileged writers times the fragment size. A statvfs failure gives -1,
    // which makes fill() stop the test.
    return qint64(info.f_bavail) * qint64(info.f_frsize);
}

}  // namespace

FullDisk::FullDisk() {
    // Mounted over the temporary directory itself, so the folder made next lies on the tmpfs, or
    // on the real disk when the mount fails.
    mounted_ = MountPrivateTmpfs(root_.path());
    folder_ = root_.path() + "/data";
    QDir().mkpath(folder_);
}

FullDisk::~FullDisk() {
    // MNT_DETACH unmounts lazily, so files still open do not keep the mount in place.
    if (mounted_) umount2(QFile::encodeName(root_.path()).constData(), MNT_DETACH);
}

void FullDisk::write(const QString& name, const QByteArray& bytes) const {
    QDir().mkpath(QFileInfo(file(name)).absolutePath());
    QFile out(file(name));
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.flush())
        qFatal("the full disk test could not write %s", qPrintable(name));
}

QByteArray FullDisk::read(const QString& name) const {
    QFile in(file(name));
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

QStringList FullDisk::entries() const {
    return QDir(folder_).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                   QDir::Name);
}

// A full tmpfs gives ENOSPC, and a write past RLIMIT_FSIZE gives EFBIG.
int FullDisk::noSpaceError() const { return mounted_ ? ENOSPC : EFBIG; }

QString FullDisk::noSpaceReason() const { return qt_error_string(noSpaceError()); }

QString FullDisk::printReason() const { return mounted_ ? noSpaceReason() : UnfinishedDocumentReason(); }

FullDisk::Full FullDisk::fill(qint64 room) const {
    if (!mounted_) {
        // No file may grow past `room` bytes while full.
        rlimit old{};
        getrlimit(RLIMIT_FSIZE, &old);
        rlimit limit = old;
        limit.rlim_cur = rlim_t(room);
        // With SIGXFSZ ignored, a write past the limit fails with EFBIG instead of ending the
        // process.
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        setrlimit(RLIMIT_FSIZE, &limit);
        return Full([old, oldHandler] {
            setrlimit(RLIMIT_FSIZE, &old);
            std::signal(SIGXFSZ, oldHandler);
        });
    }
    // A filler beside the folder takes all but `room` of the free space.
    const QString filler = root_.path() + "/filler";
    const int fd = ::open(QFile::encodeName(filler).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    // For example, 5 MiB free and a room of 4096 give a filler of 5242880 - 4096 = 5238784 bytes.
    // A negative take means there is less room than was asked for.
    const qint64 take = FreeBytes(root_.path()) - room;
    if (fd < 0 || take < 0 || (take > 0 && posix_fallocate(fd, 0, take) != 0)) qFatal("the full disk test could not fill its disk");
    ::close(fd);
    // The free space must come out at exactly `room` bytes, or the test stops.
    if (FreeBytes(root_.path()) != room) qFatal("the full disk test left other room than it was asked to");
    return Full([filler] { QFile::remove(filler); });
}

}  // namespace fenlor::test
