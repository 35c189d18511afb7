/*
 * Reads a settings file in one pass of fixed-size chunks and hands each line, with its byte
 * offsets, to a callback, holding at most one line of bounded length. ReadSettingsLines checks the
 * name with stat, opens it without blocking and checks it again with fstat. It then feeds each
 * chunk to LineGatherer, whose Add splits at CR, LF or CR LF even across chunk ends and whose
 * Finish hands the last line.
 */
#include "desktop/SettingsFiles.h"

#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <cerrno>
#include <utility>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace desktop {

namespace {

constexpr qsizetype ChunkBytes = 64 * 1024;

// Gathers the lines of a file read in chunks: a line goes to `take` once its
// end is in (CR LF, LF or CR, as the files of the predecessor may have
// them), or at the end of the file.
class LineGatherer {
public:
    LineGatherer(qint64 longestLine, const std::function<void(const SettingsFileLine&)>& take)
        : longest_(longestLine), take_(take) {}

    void Add(const char* data, qsizetype size) {
        qsizetype from = 0;
        for (qsizetype i = 0; i < size; ++i) {
            const char c = data[i];
            // A CR may end one chunk and its LF begin the next, so the line before a CR is handed
            // only once the following byte shows a CR LF (2 line-end bytes) or a lone CR (1).
            if (afterCr_) {
                afterCr_ = false;
                // For "a\r\nb", 'a' is kept and the CR sets afterCr_. The LF then hands [0,3) of
                // length 1, and Finish hands "b" as [3,4).
                Hand(c == '\n' ? 2 : 1);
                if (c == '\n') {
                    from = i + 1;
                    continue;
                }
            }
            if (c != '\r' && c != '\n') continue;
            Keep(data + from, i - from);
            from = i + 1;
            if (c == '\r') afterCr_ = true;
            else Hand(1);
        }
        Keep(data + from, size - from);
    }

    // The last line: one ended by a CR, or one without a line end.
    void Finish() {
        if (afterCr_) Hand(1);
        else if (length_ > 0) Hand(0);
        afterCr_ = false;
    }

private:
    void Keep(const char* data, qsizetype size) {
        if (size <= 0) return;
        length_ += size;
        // length_ keeps counting after a line is passed over, so its end and length stay right.
        if (passedOver_) return;
        if (length_ > longest_) {
            passedOver_ = true;
            line_.clear();
            line_.squeeze();
            return;
        }
        line_.append(data, size);
    }

    void Hand(int lineEndBytes) {
        SettingsFileLine line{start_, start_ + length_ + lineEndBytes, length_, passedOver_, {}};
        if (!passedOver_) line.bytes = std::exchange(line_, QByteArray());
        start_ = line.end;
        length_ = 0;
        passedOver_ = false;
        take_(line);
    }

    const qint64 longest_;
    const std::function<void(const SettingsFileLine&)>& take_;
    qint64 start_ = 0;
    qint64 length_ = 0;
    bool passedOver_ = false;
    bool afterCr_ = false;
    QByteArray line_;
};

}  // namespace

QString NotAFile(mode_t mode, const QString& name) {
    if (S_ISREG(mode)) return QString();
    if (S_ISDIR(mode)) return QStringLiteral("%1 is a folder, not a file").arg(name);
    if (S_ISFIFO(mode)) return QStringLiteral("%1 is a pipe, not a file").arg(name);
    if (S_ISCHR(mode) || S_ISBLK(mode)) return QStringLiteral("%1 is a device, not a file").arg(name);
    if (S_ISSOCK(mode)) return QStringLiteral("%1 is a socket, not a file").arg(name);
    return QStringLiteral("%1 is not a file").arg(name);
}

SettingsFileRead ReadSettingsLines(const QString& path, qint64 longestLine,
                                   const std::function<void(const SettingsFileLine&)>& take, QString* reason,
                                   int* cause) {
    const auto fail = [&](int number, const QString& why) {
        if (reason) *reason = why;
        if (cause) *cause = number;
        return SettingsFileRead::Failed;
    };
    const auto failed = [&](int number) { return fail(number, qt_error_string(number)); };
    const QByteArray native = QFile::encodeName(path);
    const QString name = QFileInfo(path).fileName();

    // Looked at before it is opened: opening a pipe waits for a writer.
    struct stat info {};
    if (::stat(native.constData(), &info) != 0) return errno == ENOENT ? SettingsFileRead::Missing : failed(errno);
    if (const QString kind = NotAFile(info.st_mode, name); !kind.isEmpty()) return fail(0, kind);
    // O_NONBLOCK keeps the open from waiting should the name have become a pipe after stat, and
    // O_NOCTTY keeps a terminal from becoming the controlling one.
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT ? SettingsFileRead::Missing : failed(errno);
    // From here on, the descriptor is closed on every return, failed reads included.
    const auto closing = qScopeGuard([fd] { ::close(fd); });
    // The name may have changed hands in between.
    if (::fstat(fd, &info) != 0) return failed(errno);
    if (const QString kind = NotAFile(info.st_mode, name); !kind.isEmpty()) return fail(0, kind);

    LineGatherer lines(longestLine, take);
    QByteArray chunk(ChunkBytes, Qt::Uninitialized);
    for (;;) {
        const ssize_t got = ::read(fd, chunk.data(), size_t(chunk.size()));
        if (got < 0 && errno == EINTR) continue;
        // The lines already handed to take stay taken, and the unfinished last line is not handed.
        if (got < 0) return failed(errno);
        if (got == 0) break;
        lines.Add(chunk.constData(), qsizetype(got));
    }
    lines.Finish();
    return SettingsFileRead::Whole;
}

}  // namespace desktop
