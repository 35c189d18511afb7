// Saving whole or not at all on a disk that fills up, and reading only files:
// what every save and every reader of a file the user names goes through.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/SafeFile.h"
#include "support/FullDisk.h"

using namespace fenlor;

namespace {

// Repeats A to Z up to size, so contents of a given size can be rebuilt for comparison, and any
// truncation or shift shows up.
QByteArray Bytes(qint64 size) {
    QByteArray bytes(size, Qt::Uninitialized);
    for (qint64 i = 0; i < size; ++i) bytes[i] = char('A' + i % 26);
    return bytes;
}

// An unopenable file reads as "<missing>", which matches no test content, so a missing file fails
// the comparison instead of passing as empty.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

TEST(SafeWriteTest, ASaveIsWholeOrNotAtAllOnADiskThatFillsUp) {
    // room is the free space FullDisk::fill leaves, old says whether an earlier file exists, and
    // fits says whether the save is expected to succeed.
    struct Case {
        const char* what;
        qint64 size;
        qint64 room;
        bool old;
        bool fits;
    };
    // Small files are the ones a buffered write lost: nothing fails before
    // the last flush.
    const Case cases[] = {
        {"a small file over an old one on a full disk", 300, 0, true, false},
        {"a new small file on a full disk", 3000, 0, false, false},
        {"11,317 bytes with 8 KB free", 11317, 8192, true, false},
        {"a large file with 64 KB free", 300000, 65536, true, false},
        {"5,000 bytes with 8 KB free", 5000, 8192, true, true},
    };
    // With 8,192 bytes free, 5,000 bytes fit and 11,317 do not. A 300-byte save over an old file
    // on a full disk must fail and keep the old contents.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::FullDisk disk;
        if (c.old) disk.write("unit.vlt", "old contents\r\n");
        QString error;
        int cause = 0;
        bool written = false;
        {
            // The disk stays full only while full lives. The save runs inside this scope, and the
            // checks run after space is back.
            const auto full = disk.fill(c.room);
            written = WriteFileSafely(disk.file("unit.vlt"), Bytes(c.size), &error, &cause);
        }
        EXPECT_EQ(written, c.fits);
        // A failed save leaves no partial or temporary file: unit.vlt is present only if it
        // existed before or the save succeeded.
        EXPECT_EQ(disk.entries(), c.old || c.fits ? QStringList{"unit.vlt"} : QStringList{});
        if (c.fits) {
            EXPECT_EQ(disk.read("unit.vlt"), Bytes(c.size));
            continue;
        }
        // Both the message and the errno cause must be the ones the full disk itself reports.
        EXPECT_EQ(error.toStdString(), disk.noSpaceReason().toStdString());
        EXPECT_EQ(cause, disk.noSpaceError());
        if (c.old) {
            EXPECT_EQ(disk.read("unit.vlt"), "old contents\r\n");
        }
    }
}

// A link is followed to the file it names, which keeps its permissions;
// anything else in the way is left as it is.
TEST(SafeWriteTest, OnlyAFileIsReplaced) {
    QTemporaryDir dir;
    const QString file = dir.filePath("unit.vlt");
    ASSERT_TRUE(WriteFileSafely(file, "old"));
    // These are not the default permissions, so the check after the loop can show that the
    // replaced file kept them.
    const auto permissions = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser | QFile::ReadGroup;
    ASSERT_TRUE(QFile::setPermissions(file, permissions));
    ASSERT_TRUE(QFile::link(file, dir.filePath("link.vlt")));
    ASSERT_EQ(mkfifo(QFile::encodeName(dir.filePath("pipe.vlt")).constData(), 0600), 0);
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.vlt"));

    struct Case {
        const char* name;
        QString error;  // empty: saved
    };
    // The link is saved through to unit.vlt. The pipe is refused with a worded reason, and the
    // folder with the system's EISDIR text.
    const Case cases[] = {
        {"link.vlt", {}},
        {"pipe.vlt", "pipe.vlt is a pipe, not a file"},
        {"folder.vlt", qt_error_string(EISDIR)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString error;
        EXPECT_EQ(WriteFileSafely(dir.filePath(c.name), "new", &error), c.error.isEmpty());
        EXPECT_EQ(error.toStdString(), c.error.toStdString());
    }
    // Only unit.vlt changed. The link is still a link, the pipe and the folder remain, and the
    // listing shows no leftover entry.
    EXPECT_EQ(ReadAll(file), "new");
    EXPECT_EQ(QFile::permissions(file), permissions);
    EXPECT_TRUE(QFileInfo(dir.filePath("link.vlt")).isSymLink());
    struct stat pipe {};
    ASSERT_EQ(stat(QFile::encodeName(dir.filePath("pipe.vlt")).constData(), &pipe), 0);
    EXPECT_TRUE(S_ISFIFO(pipe.st_mode));
    EXPECT_TRUE(QFileInfo(dir.filePath("folder.vlt")).isDir());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList({"folder.vlt", "link.vlt", "pipe.vlt", "unit.vlt"}));
}

// Any name the folder takes can be saved, new or over an old file, up to the
// longest the file system allows; one byte more is the system's own refusal.
TEST(SafeWriteTest, ANameOfAnyLegalLengthIsSaved) {
    QTemporaryDir dir;
    // _PC_NAME_MAX gives the longest name this folder's file system allows, in bytes, and the
    // cases scale to it.
    const long longest = pathconf(QFile::encodeName(dir.path()).constData(), _PC_NAME_MAX);
    ASSERT_GT(longest, 20);
    struct Case {
        const char* what;
        QString name;
    };
    const QString ending = QStringLiteral(".vlt");
    const QString accented = QString(QChar(0x00C9));  // two bytes in UTF-8
    const QString emoji = QString::fromUcs4(U"\U0001F525");  // four bytes, two UTF-16 units
    // Each name is at or under the limit in UTF-8 bytes. For a limit of 255: 251 "L"s plus ".vlt"
    // make 255 bytes, 125 two-byte letters plus ".vlt" make 254, and 62 four-byte letters plus
    // ".vlt" make 252.
    const Case cases[] = {
        {"249 bytes", QString(245, 'L') + ending},
        {"the longest name", QString(longest - 4, 'L') + ending},
        {"the longest name in two-byte letters", QString((longest - 4) / 2, accented[0]) + ending},
        {"the longest name in four-byte letters", emoji.repeated(int((longest - 4) / 4)) + ending},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = dir.filePath(c.name);
        ASSERT_LE(QFile::encodeName(c.name).size(), longest);
        // Each name is saved twice, first as a new file and then over the file just written.
        for (const QByteArray& contents : {QByteArray("first"), QByteArray("second")}) {
            QString error;
            EXPECT_TRUE(WriteFileSafely(path, contents, &error)) << error.toStdString();
            EXPECT_EQ(ReadAll(path), contents);
        }
        // Hidden entries are listed too, so a leftover dot-file would also show.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{c.name});
        QFile::remove(path);
    }
    QString error;
    int cause = 0;
    // longest - 3 "L"s plus ".vlt" is one byte over the limit. The save fails with ENAMETOOLONG
    // and creates nothing.
    EXPECT_FALSE(WriteFileSafely(dir.filePath(QString(longest - 3, 'L') + ending), "x", &error, &cause));
    EXPECT_EQ(cause, ENAMETOOLONG);
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

// A loop of links names no file: the save says so and leaves both links.
TEST(SafeWriteTest, ALoopOfLinksIsRefusedWithItsReason) {
    QTemporaryDir dir;
    // a.vlt points to b.vlt and b.vlt points back to a.vlt, so neither resolves to a file.
    ASSERT_TRUE(QFile::link(dir.filePath("b.vlt"), dir.filePath("a.vlt")));
    ASSERT_TRUE(QFile::link(dir.filePath("a.vlt"), dir.filePath("b.vlt")));
    for (const char* name : {"a.vlt", "b.vlt"}) {
        SCOPED_TRACE(name);
        QString error;
        int cause = 0;
        // Each link is refused with ELOOP and the system's message for it, and is not replaced by
        // a file.
        EXPECT_FALSE(WriteFileSafely(dir.filePath(name), "new", &error, &cause));
        EXPECT_EQ(cause, ELOOP);
        EXPECT_EQ(error, QStringLiteral("Too many levels of symbolic links"));
    }
    EXPECT_TRUE(QFileInfo(dir.filePath("a.vlt")).isSymLink());
    EXPECT_TRUE(QFileInfo(dir.filePath("b.vlt")).isSymLink());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList({"a.vlt", "b.vlt"}));
}

// ---- Reading a file the user named ------------------------------------------------------

TEST(ChosenFileTest, OnlyAFileWithinItsSizeIsRead) {
    QTemporaryDir dir;
    const QString file = dir.filePath("unit.vlt");
    ASSERT_TRUE(WriteFileSafely(file, Bytes(1000)));
    const QString pipe = dir.filePath("pipe.vlt");
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    // zero.vlt links to /dev/zero, a device whose reads never reach an end, so it must be refused
    // before any read.
    ASSERT_TRUE(QFile::link("/dev/zero", dir.filePath("zero.vlt")));
    ASSERT_TRUE(QFile::link(file, dir.filePath("link.vlt")));
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.vlt"));
    // Resizing to 1 << 32 makes a file of 4294967296 bytes, the length quoted in its reason, far
    // past the 1000-byte limit.
    QFile sparse(dir.filePath("huge.vlt"));
    ASSERT_TRUE(sparse.open(QIODevice::WriteOnly) && sparse.resize(qint64(1) << 32));
    sparse.close();

    struct Case {
        const char* name;
        qint64 limit;
        int number;  // 0: read
        QString reason;
    };
    // The limit is inclusive: the 1000-byte file is read at a limit of 1000 and refused at 999.
    // The link is read through to its target. Refusals by kind or size report 75, and the missing
    // file reports 53 with the system's ENOENT text.
    const Case cases[] = {
        {"unit.vlt", 1000, 0, {}},
        {"link.vlt", 1000, 0, {}},
        {"unit.vlt", 999, 75, "unit.vlt is 1000 bytes long, longer than any such file can be (999 bytes at most)"},
        {"huge.vlt", 1000, 75,
         "huge.vlt is 4294967296 bytes long, longer than any such file can be (1000 bytes at most)"},
        {"pipe.vlt", 1000, 75, "pipe.vlt is a pipe, not a file"},
        {"zero.vlt", 1000, 75, "zero.vlt is a device, not a file"},
        {"folder.vlt", 1000, 75, "folder.vlt is a folder, not a file"},
        {"missing.vlt", 1000, 53, qt_error_string(ENOENT)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString reason;
        int number = 0;
        QElapsedTimer clock;
        clock.start();
        const std::optional<QByteArray> bytes = ReadChosenFile(dir.filePath(c.name), c.limit, &reason, &number);
        // A refusal comes at once: nothing waits on a pipe or reads a device.
        EXPECT_LT(clock.elapsed(), 5000);
        if (c.number == 0) {
            ASSERT_TRUE(bytes.has_value());
            EXPECT_EQ(*bytes, Bytes(1000));
            continue;
        }
        EXPECT_FALSE(bytes.has_value());
        EXPECT_EQ(number, c.number);
        EXPECT_EQ(reason, c.reason);
    }
}

}  // namespace
