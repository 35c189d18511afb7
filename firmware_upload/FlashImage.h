#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

// The firmware image file and the pages cut from it: pure functions over the
// load buffer, free of widgets.
namespace romsmith {

inline constexpr int LoadBufferSize = 65537;      // bytes read from a file at most
inline constexpr int FlashImageSize = 61186;      // an image file is exactly this long
inline constexpr int FlashTrailerOffset = 61124;  // the trailer follows the image bytes
inline constexpr int FlashPageDataSize = 126;     // image bytes in one page
inline constexpr int FlashPageSize = 128;         // page bytes with their 16-bit sum
inline constexpr int FlashBaseAddress = 0x1100;   // instrument address of the first image byte

inline const QString TextNotValidFlashFile = QStringLiteral("This is not a valid flash file or its corrupted!");
inline const QString TextNotKiroVisionFile = QStringLiteral("This is not KiroVisionEX flash file!");

struct FlashTrailer {
    QByteArray dateText;     // 19 characters
    QByteArray versionText;  // 4 characters
    quint8 typeCode = 0;     // 13 KiroVision EX, 14 KiroVision IR
};

// Zeroes the buffer (sized LoadBufferSize), then reads at most
// LoadBufferSize bytes of the file into it. The count read, -1 when the
// file cannot be read or is not a file at all (*problem then says why).
// Nothing of an earlier file survives a read.
qint64 ReadFlashFile(const QString& path, QByteArray& loadBuffer, QString* problem = nullptr);

FlashTrailer ReadFlashTrailer(const QByteArray& loadBuffer);

// The messages a read gives, in the order they are shown (none: accepted).
// A wrong size is reported even when the trailer bytes happen to look right.
QStringList FlashImageProblems(qint64 countRead, const FlashTrailer& trailer);

// A version text as a number in millionths: an optional sign, digits and an
// optional "." with digits, blanks and NULs around it ignored; anything
// else, the locale's own separator included, is 0. Compared exactly.
qint64 VersionMillionths(const QByteArray& text);

// The instrument refuses infrared uploads below flash version 0.19.
bool RefusesInfraredUpload(const QByteArray& installedVersion);
// The image would replace a newer installed version (both known).
bool IsOlderThanInstalled(const QByteArray& installedVersion, const QByteArray& imageVersion);

// The page at `offset`: 126 bytes of the buffer and their sum modulo 65536,
// high byte first.
QByteArray BuildFlashPage(const QByteArray& loadBuffer, int offset);
// The instrument address of the byte at `offset` as five hexadecimal digits.
QString FlashAddressText(int offset);

}  // namespace romsmith
