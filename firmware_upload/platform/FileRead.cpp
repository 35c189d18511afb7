#include "platform/FileRead.h"

#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace romsmith {

namespace {

// What a name is when it is not a file; empty for a file.
QString NotAFile(mode_t mode, const QString& name) {
    if (S_ISREG(mode)) return QString();
    if (S_ISDIR(mode)) return name + " is a folder, not a file";
    if (S_ISFIFO(mode)) return name + " is a pipe, not a file";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return name + " is a device, not a file";
    return name + " is not a file";
}

}  // namespace

std::optional<QByteArray> ReadFileStart(const QString& path, qint64 maxBytes, QString* problem) {
    const auto fail = [problem](const QString& why) -> std::optional<QByteArray> {
        if (problem) *problem = why;
        return std::nullopt;
    };
    const QByteArray native = QFile::encodeName(path);
    const QString name = QFileInfo(path).fileName();
    // Looked at before it is opened (opening a pipe waits for a writer), and
    // again once open without waiting, in case the name changed hands.
    struct stat info {};
    if (::stat(native.constData(), &info) != 0) return fail(qt_error_string(errno));
    if (const QString kind = NotAFile(info.st_mode, name); !kind.isEmpty()) return fail(kind);
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return fail(qt_error_string(errno));
    const auto closing = qScopeGuard([fd] { ::close(fd); });
    if (::fstat(fd, &info) != 0) return fail(qt_error_string(errno));
    if (const QString kind = NotAFile(info.st_mode, name); !kind.isEmpty()) return fail(kind);

    QByteArray bytes(qsizetype(maxBytes), Qt::Uninitialized);
    qint64 have = 0;
    while (have < maxBytes) {
        const ssize_t got = ::read(fd, bytes.data() + have, size_t(maxBytes - have));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return fail(qt_error_string(errno));
        if (got == 0) break;
        have += got;
    }
    bytes.truncate(qsizetype(have));
    return bytes;
}

}  // namespace romsmith
