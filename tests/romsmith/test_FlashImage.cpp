/*
 * Tests of flash image handling. ReadFlashFile loads a file into a buffer of LoadBufferSize and
 * returns the count read, and ReadFlashTrailer takes the version text, date text and type code
 * from that buffer. FlashImageProblems judges the count and trailer together into the user-facing
 * messages. Version texts are compared as exact decimals in millionths, whatever the locale, and
 * flash pages are built from the buffer with a checksum and a hex address text.
 */
#include <QLocale>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "FlashImage.h"
#include "RomsmithTest.h"
#include "sim/kirovision/SampleImage.h"

using namespace romsmith;
using romsmith::sim::MakeSampleImage;

namespace {

struct ReadCase {
    const char* name;
    int size;  // -1: a path that cannot be read
    QStringList problems;
};

// What reading a file of each length gives: only an exact image passes, and
// a file too short to hold a trailer also fails the type check.
TEST(FlashImage, FileLengthsAndUnreadableFiles) {
    // Only the exact length, 61186 bytes, passes. An empty or missing file also fails the type
    // check because its trailer comes from a zeroed buffer.
    const QList<ReadCase> cases = {
        {"empty", 0, {TextNotValidFlashFile, TextNotKiroVisionFile}},
        {"one byte short", 61185, {TextNotValidFlashFile}},
        {"exact", 61186, {}},
        {"one byte long", 61187, {TextNotValidFlashFile}},
        {"far too long", 70000, {TextNotValidFlashFile}},
        {"unreadable", -1, {TextNotValidFlashFile, TextNotKiroVisionFile}},
    };
    QTemporaryDir dir;
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = c.size < 0 ? dir.filePath("missing.bin")
                                        : test::WriteFile(dir, "f.bin", MakeSampleImage("1.31", 13, c.size));
        QByteArray buffer;
        const qint64 count = ReadFlashFile(path, buffer);
        // The count is capped at LoadBufferSize and -1 marks an unreadable path. The buffer has
        // LoadBufferSize bytes in every case.
        EXPECT_EQ(count, c.size < 0 ? -1 : qMin(c.size, LoadBufferSize));
        EXPECT_EQ(buffer.size(), LoadBufferSize);
        EXPECT_EQ(FlashImageProblems(count, ReadFlashTrailer(buffer)), c.problems);
    }
}

TEST(FlashImage, TypeCodeAndTrailerTexts) {
    const QList<QPair<quint8, QStringList>> cases = {
        {12, {TextNotKiroVisionFile}}, {13, {}}, {14, {}}, {0, {TextNotKiroVisionFile}}, {255, {TextNotKiroVisionFile}}};
    QTemporaryDir dir;
    for (const auto& [code, problems] : cases) {
        SCOPED_TRACE(code);
        QByteArray buffer;
        const qint64 count = ReadFlashFile(test::WriteFile(dir, "t.bin", MakeSampleImage("1.25", code)), buffer);
        const FlashTrailer trailer = ReadFlashTrailer(buffer);
        EXPECT_EQ(FlashImageProblems(count, trailer), problems);
        EXPECT_EQ(trailer.versionText, QByteArray("1.25"));
        EXPECT_EQ(trailer.dateText.size(), 19);
        EXPECT_EQ(trailer.typeCode, code);
    }
}

// Each read starts from a zeroed buffer: a long file read before a good one
// leaves nothing behind the good image (the last page's padding).
TEST(FlashImage, NothingOfAnEarlierFileSurvivesARead) {
    QTemporaryDir dir;
    QByteArray buffer;
    ReadFlashFile(test::WriteFile(dir, "long.bin", QByteArray(70000, char(0x5A))), buffer);
    // Before the next read, bytes past the image end still show the long file's 0x5A fill.
    ASSERT_EQ(buffer.at(FlashImageSize), char(0x5A));
    const QByteArray good = MakeSampleImage("1.31", 13);
    ASSERT_EQ(ReadFlashFile(test::WriteFile(dir, "good.bin", good), buffer), FlashImageSize);
    EXPECT_EQ(buffer.left(FlashImageSize), good);
    EXPECT_EQ(buffer.mid(FlashImageSize), QByteArray(LoadBufferSize - FlashImageSize, '\0'));

    // A short read after a long one: its trailer is zeros, not the old bytes.
    ReadFlashFile(test::WriteFile(dir, "long.bin", MakeSampleImage("1.31", 13, 70000)), buffer);
    const qint64 count = ReadFlashFile(test::WriteFile(dir, "short.bin", QByteArray(100, '\1')), buffer);
    // A 100-byte file leaves the trailer zeroed, so both the length and type problems are
    // reported.
    EXPECT_EQ(ReadFlashTrailer(buffer).typeCode, 0);
    EXPECT_EQ(FlashImageProblems(count, ReadFlashTrailer(buffer)).size(), 2);
}

struct VersionCase {
    const char* installed;
    const char* image;
    bool older;
};

TEST(FlashImage, OlderImageQuestionComparesExactDecimals) {
    const QList<VersionCase> cases = {
        {"1.30", "1.25", true},  {"1.30", "1.30", false}, {"1.30", "1.31", false}, {"1.30", "1.3", false},
        {"1.30", "abcd", false}, {"", "1.25", false},     {"1.29", "1.2", true},   {"1.30", "1,25", false},
        {"10.1", "9.99", true},  {"1.30", "0.00", false}, {"1.30\r", "1.25", true},
    };
    for (const VersionCase& c : cases) {
        SCOPED_TRACE(std::string(c.installed) + " / " + c.image);
        EXPECT_EQ(IsOlderThanInstalled(c.installed, c.image), c.older);
    }
}

TEST(FlashImage, InfraredGateRefusesOnlyVersionsBelow019) {
    // Refused only when the version parses to more than zero and less than 0.19, so "0.189" is
    // refused while "0.00", "" and "abc" pass.
    const QList<QPair<QByteArray, bool>> cases = {{"0.18", true}, {"0.189", true}, {"0.01", true},  {"0.19", false},
                                                  {"0.00", false}, {"", false},    {"abc", false}, {"1.25", false}};
    for (const auto& [version, refused] : cases) {
        SCOPED_TRACE(version.toStdString());
        EXPECT_EQ(RefusesInfraredUpload(version), refused);
    }
}

// A machine whose locale writes "1,25" still reads "1.25" as the number.
TEST(FlashImage, VersionsIgnoreTheLocale) {
    const QLocale old;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // 1.25 is 1250000 millionths, while the comma form does not parse and gives 0.
    EXPECT_EQ(VersionMillionths("1.25"), 1250000);
    EXPECT_EQ(VersionMillionths("1,25"), 0);
    EXPECT_TRUE(IsOlderThanInstalled("1.30", "1.25"));
    QLocale::setDefault(old);
}

TEST(FlashImage, PagesCarryTheirSumAndAddress) {
    QByteArray buffer(LoadBufferSize, '\0');
    for (int i = 0; i < FlashPageDataSize; ++i) buffer[126 * 300 + i] = char(0xFF);
    const QByteArray page = BuildFlashPage(buffer, 126 * 300);
    ASSERT_EQ(page.size(), FlashPageSize);
    // Bytes 126 and 127 of the page hold the 16-bit sum of its data bytes, high byte first.
    EXPECT_EQ(quint8(page[126]), 0x7D);  // 126 x 255 = 0x7D82
    EXPECT_EQ(quint8(page[127]), 0x82);

    // Page 485 ends 50 bytes past the image: those come from the buffer.
    EXPECT_EQ(BuildFlashPage(buffer, 485 * 126).size(), FlashPageSize);
    // Addresses are five uppercase hex digits, 0x1100 above the buffer offset: 0 gives 01100, and
    // 485 x 126 = 61110 = 0xEEB6 gives 0FFB6.
    EXPECT_EQ(FlashAddressText(0), "01100");
    EXPECT_EQ(FlashAddressText(485 * 126), "0FFB6");
}

}  // namespace
