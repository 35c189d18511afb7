#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <utility>

namespace fenlor::test {

// A folder on a small file system of its own that a test fills up, so that a
// save meets the system's own "no space left on device" at whatever step the
// system first finds no room (the first write, the last flush, the sync).
//
// As root it is a tmpfs mounted in a mount namespace private to the calling
// thread: every save runs on the window thread, which is the test's, and a
// crash leaves no mount behind. Where mounting is refused (or
// FENLOR_TEST_NO_MOUNT is set), a file-size limit stands in while the disk is
// full, with SIGXFSZ ignored: the system then refuses with "file too large".
class FullDisk {
public:
    FullDisk();
    ~FullDisk();
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    // The folder the test saves into (no trailing "/").
    QString folder() const { return folder_; }
    QString file(const QString& name) const { return folder_ + '/' + name; }
    // Writes or reads a file of the folder while there is room.
    void write(const QString& name, const QByteArray& bytes) const;
    QByteArray read(const QString& name) const;
    // Every name in the folder, hidden ones included: a temporary file left
    // behind shows here.
    QStringList entries() const;

    // The system's reason for a write that found no room, and its errno.
    int noSpaceError() const;
    QString noSpaceReason() const;
    // The reason a print to a file in the folder gives while the disk is
    // full. Pages are made in memory and only then saved, so where the disk
    // really fills it is the save's no-space reason; the file-size stand-in
    // holds in memory too, where the printer then makes no whole document.
    QString printReason() const;
    bool mounted() const { return mounted_; }

    // While the returned guard lives, no more than `room` bytes (a multiple
    // of 4096) can be added to the folder; the guard gives the room back.
    class Full {
    public:
        explicit Full(std::function<void()> release) : release_(std::move(release)) {}
        ~Full() {
            if (release_) release_();
        }
        Full(Full&& other) noexcept : release_(std::exchange(other.release_, {})) {}
        Full(const Full&) = delete;
        Full& operator=(const Full&) = delete;

    private:
        std::function<void()> release_;
    };
    [[nodiscard]] Full fill(qint64 room = 0) const;

private:
    QTemporaryDir root_;
    QString folder_;
    bool mounted_ = false;
};

}  // namespace fenlor::test
