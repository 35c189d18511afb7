#include "platform/SafeFile.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "desktop/SettingsFiles.h"

namespace fenlor {

namespace {

QByteArray Native(const QString& path) { return QFile::encodeName(path); }

// ---- Writing ------------------------------------------------------------------------------

// A file no one may write: its read-only mark holds for every user.
bool MarkedReadOnly(const QString& path) {
    const QFileInfo info(path);
    constexpr auto anyWrite = QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    return info.isFile() && !(info.permissions() & anyWrite);
}

// What a save replaces: the file a link names, so the link itself stays.
QString FollowLinks(const QString& path) {
    QFileInfo info(path);
    for (int depth = 0; info.isSymLink() && depth < 40; ++depth) info.setFile(info.symLinkTarget());
    return info.filePath();
}

// The longest name the folder takes; the usual 255 bytes where it does not say.
qsizetype LongestName(const QString& folder) {
    const long longest = ::pathconf(Native(folder).constData(), _PC_NAME_MAX);
    return longest > 0 ? qsizetype(longest) : 255;
}

// "." + as much of the target's name as fits + "." + a random tag: a name the
// folder takes whatever the length of the target's own, which the folder took.
QString TemporaryName(const QFileInfo& target, qsizetype longest) {
    const QString tag = "." + QString::number(QRandomGenerator::global()->generate64(), 36);
    QString stem = "." + target.fileName();
    // Cut by whole characters, so a name in UTF-8 is never left half a character.
    while (!stem.isEmpty() && Native(stem + tag).size() > longest) {
        stem.chop(1);
        if (!stem.isEmpty() && stem.back().isHighSurrogate()) stem.chop(1);
    }
    return target.path() + "/" + stem + tag;
}

// A new file beside `target` under a name nothing has yet; -1 with errno set
// when none can be made.
int CreateTemporary(const QString& target, mode_t mode, QString& name) {
    const QFileInfo info(target);
    const qsizetype longest = LongestName(info.path());
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = TemporaryName(info, longest);
        const int fd = ::open(Native(name).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// Every byte, however many calls the system takes; false with errno set.
bool WriteAll(int fd, QByteArrayView bytes) {
    const char* at = bytes.constData();
    qint64 left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, at, size_t(std::min<qint64>(left, qint64(1) << 30)));
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            if (written == 0) errno = ENOSPC;
            return false;
        }
        at += written;
        left -= written;
    }
    return true;
}

// The rename itself reaches the disk with its folder; a folder that cannot be
// synced still holds the new file, so this is no failure of the save.
void SyncFolder(const QString& file) {
    const int fd = ::open(Native(QFileInfo(file).path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// ---- Reading ------------------------------------------------------------------------------

QString TooLarge(const QString& name, qint64 size, qint64 maxBytes) {
    return QStringLiteral("%1 is %2 bytes long, longer than any such file can be (%3 bytes at most)")
        .arg(name)
        .arg(size)
        .arg(maxBytes);
}

constexpr int NotReadable = 75;

}  // namespace

int ReadErrorNumber(int cause) {
    switch (cause) {
    case ENOENT:
    case ENOTDIR: return 53;
    case EACCES:
    case EPERM: return 70;
    case EIO: return 57;
    default: return NotReadable;
    }
}

bool WriteFileSafely(const QString& path, const QByteArray& bytes, QString* error, int* systemError) {
    return WriteFileSafelyInPieces(path, [&bytes](const BytesWriter& write) { return write(bytes); }, error, systemError);
}

bool WriteFileSafelyInPieces(const QString& path, const std::function<bool(const BytesWriter& write)>& produce,
                             QString* error, int* systemError) {
    // The reason is read straight after the step that failed, before anything
    // else can change errno.
    const auto fail = [&](int cause, const QString& reason = QString()) {
        if (error) *error = reason.isEmpty() ? qt_error_string(cause) : reason;
        if (systemError) *systemError = cause;
        return false;
    };
    const QString target = FollowLinks(path);
    if (MarkedReadOnly(target)) return fail(EACCES, QStringLiteral("The file is read-only"));
    // A file saved over keeps its permissions; a new one takes the usual ones.
    mode_t mode = 0666;
    bool replacing = false;
    struct stat old {};
    if (::stat(Native(target).constData(), &old) == 0) {
        if (S_ISDIR(old.st_mode)) return fail(EISDIR);
        if (!S_ISREG(old.st_mode)) return fail(EINVAL, desktop::NotAFile(old.st_mode, QFileInfo(target).fileName()));
        mode = old.st_mode & 07777;
        replacing = true;
    } else if (errno != ENOENT) {
        // A loop of links, or a folder on the way that cannot be searched: the
        // rename would replace the link itself with a file.
        return fail(errno);
    }

    QString temporary;
    const int fd = CreateTemporary(target, mode, temporary);
    if (fd < 0) return fail(errno);
    int cause = 0;
    if (replacing) ::fchmod(fd, mode);  // the umask may have narrowed them
    const BytesWriter write = [fd, &cause](QByteArrayView piece) {
        if (cause == 0 && !WriteAll(fd, piece)) cause = errno;
        return cause == 0;
    };
    // What stopped the pieces before they were all written, when no write did.
    if (!produce(write) && cause == 0) cause = EIO;
    if (cause == 0 && ::fsync(fd) != 0) cause = errno;
    // A close interrupted on this system has closed the file all the same.
    if (::close(fd) != 0 && cause == 0 && errno != EINTR) cause = errno;
    if (cause == 0 && ::rename(Native(temporary).constData(), Native(target).constData()) != 0) cause = errno;
    if (cause != 0) {
        ::unlink(Native(temporary).constData());
        return fail(cause);
    }
    SyncFolder(target);
    return true;
}

std::optional<QByteArray> ReadChosenFile(const QString& path, qint64 maxBytes, QString* reason, int* errorNumber) {
    const QString name = QFileInfo(path).fileName();
    const auto refuse = [&](int number, const QString& why) -> std::optional<QByteArray> {
        if (reason) *reason = why;
        if (errorNumber) *errorNumber = number;
        return std::nullopt;
    };
    const auto failed = [&](int cause) { return refuse(ReadErrorNumber(cause), qt_error_string(cause)); };
    const auto check = [&](const struct stat& info) {
        if (const QString kind = desktop::NotAFile(info.st_mode, name); !kind.isEmpty()) return kind;
        if (info.st_size > maxBytes) return TooLarge(name, info.st_size, maxBytes);
        return QString();
    };

    // Looked at before it is opened: opening a pipe waits for a writer.
    struct stat info {};
    if (::stat(Native(path).constData(), &info) != 0) return failed(errno);
    if (const QString problem = check(info); !problem.isEmpty()) return refuse(NotReadable, problem);
    // Opened without waiting, and looked at again: the name may have changed hands.
    const int fd = ::open(Native(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return failed(errno);
    const auto closing = qScopeGuard([fd] { ::close(fd); });
    if (::fstat(fd, &info) != 0) return failed(errno);
    if (const QString problem = check(info); !problem.isEmpty()) return refuse(NotReadable, problem);

    // A file that grows while it is read is still held to the limit.
    QByteArray bytes(qsizetype(info.st_size), Qt::Uninitialized);
    qint64 have = 0;
    for (;;) {
        if (have == bytes.size()) {
            if (have > maxBytes) return refuse(NotReadable, TooLarge(name, have, maxBytes));
            bytes.resize(qsizetype(std::min<qint64>(have + 65536, maxBytes + 1)));
        }
        const ssize_t got = ::read(fd, bytes.data() + have, size_t(bytes.size() - have));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return failed(errno);
        if (got == 0) break;
        have += got;
    }
    bytes.truncate(qsizetype(have));
    return bytes;
}

}  // namespace fenlor
