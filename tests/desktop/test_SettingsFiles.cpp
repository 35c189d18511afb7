// A settings file is read line by line whatever its size or shape: every line
// end the predecessor's files may have, lines too long to be a setting passed
// over, and names that are no file refused without being opened.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <sys/stat.h>

#include "desktop/SettingsFiles.h"

using namespace desktop;

namespace {

struct Read {
    SettingsFileRead outcome;
    QList<SettingsFileLine> lines;
    QString reason;
};

Read ReadLines(const QString& path, qint64 longest) {
    Read read;
    read.outcome = ReadSettingsLines(
        path, longest, [&](const SettingsFileLine& line) { read.lines << line; }, &read.reason);
    return read;
}

class SettingsFiles : public ::testing::Test {
protected:
    QString Write(const QByteArray& bytes) const {
        const QString path = folder.filePath("settings.ini");
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    QTemporaryDir folder;
};

TEST_F(SettingsFiles, EachLineComesWithoutItsLineEnd) {
    const Read read = ReadLines(Write("a=1\r\nb=2\nc=3\rd=4\r\n\r\nlast"), 100);
    ASSERT_EQ(read.outcome, SettingsFileRead::Whole);
    QList<QByteArray> bytes;
    QList<qint64> ends;
    for (const SettingsFileLine& line : read.lines) {
        bytes << line.bytes;
        ends << line.end;
        EXPECT_EQ(line.bytes.size(), line.length);
    }
    EXPECT_EQ(bytes, (QList<QByteArray>{"a=1", "b=2", "c=3", "d=4", "", "last"}));
    EXPECT_EQ(ends, (QList<qint64>{5, 9, 13, 18, 20, 24}));
}

// A line longer than the reader holds comes without its bytes, in its place;
// a line just as long comes whole. Lines of many chunks and a CR LF split
// between chunks read as any other.
TEST_F(SettingsFiles, ALineLongerThanAnySettingIsPassedOver) {
    const QByteArray longLine(300 * 1024, 'x');
    const QByteArray exact(200 * 1024, 'y');
    const Read read = ReadLines(Write(longLine + "\r\n" + exact + "\r\nkey=value"), exact.size());
    ASSERT_EQ(read.outcome, SettingsFileRead::Whole);
    ASSERT_EQ(read.lines.size(), 3);
    EXPECT_TRUE(read.lines[0].passedOver);
    EXPECT_TRUE(read.lines[0].bytes.isEmpty());
    EXPECT_EQ(read.lines[0].length, longLine.size());
    EXPECT_EQ(read.lines[0].end, longLine.size() + 2);
    EXPECT_FALSE(read.lines[1].passedOver);
    EXPECT_EQ(read.lines[1].bytes, exact);
    EXPECT_EQ(read.lines[2].bytes, "key=value");
}

// No file yet is no fault; a folder or a pipe in its place is, and the pipe
// is not opened (which would wait for a writer).
TEST_F(SettingsFiles, ANameThatIsNoFileIsRefusedUnopened) {
    EXPECT_EQ(ReadLines(folder.filePath("missing.ini"), 100).outcome, SettingsFileRead::Missing);

    ASSERT_TRUE(QDir(folder.path()).mkdir("folder.ini"));
    const Read fromFolder = ReadLines(folder.filePath("folder.ini"), 100);
    EXPECT_EQ(fromFolder.outcome, SettingsFileRead::Failed);
    EXPECT_EQ(fromFolder.reason, "folder.ini is a folder, not a file");

    const QString pipe = folder.filePath("pipe.ini");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const Read fromPipe = ReadLines(pipe, 100);
    EXPECT_EQ(fromPipe.outcome, SettingsFileRead::Failed);
    EXPECT_EQ(fromPipe.reason, "pipe.ini is a pipe, not a file");
    EXPECT_TRUE(fromPipe.lines.isEmpty());
}

}  // namespace
