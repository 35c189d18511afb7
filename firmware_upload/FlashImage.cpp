/*
 * Prepares a firmware image for upload. The file is read into a zero-filled load buffer, and the
 * trailer near the image's end gives a date, a version and a type code. The read size and the type
 * code decide whether the file is accepted. Version texts become integer millionths so they
 * compare exactly. The buffer is then cut into 126-byte pages, each with a 16-bit sum appended and
 * an instrument address for display.
 */
#include "FlashImage.h"

#include <algorithm>

#include "platform/FileRead.h"

namespace romsmith {

namespace {

// Trailer fields are counted from FlashTrailerOffset: the date at 0 for 19 bytes, the version at
// 20 for 4 bytes, and the type code in the single byte at 25.
constexpr int kDateLength = 19;
constexpr int kVersionAt = 20;
constexpr int kVersionLength = 4;
constexpr int kTypeAt = 25;
constexpr int kFractionDigits = 6;
// At most nine whole digits keep whole times 1000000 below 10^15, well inside qint64.
constexpr int kMaxWholeDigits = 9;

bool IsAllDigits(const QByteArray& text) {
    for (const char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

}  // namespace

qint64 ReadFlashFile(const QString& path, QByteArray& loadBuffer, QString* problem) {
    // Zeroing first means bytes past a short file read as NUL, so neither the trailer nor the last
    // page can carry bytes of a file read earlier.
    loadBuffer.fill('\0', LoadBufferSize);
    const std::optional<QByteArray> bytes = ReadFileStart(path, LoadBufferSize, problem);
    if (!bytes) return -1;
    std::copy(bytes->begin(), bytes->end(), loadBuffer.begin());
    return bytes->size();
}

FlashTrailer ReadFlashTrailer(const QByteArray& loadBuffer) {
    // The slice is padded to the full 62 trailer bytes, so the fixed positions below stay in range
    // even if the buffer passed in is shorter than the image.
    const QByteArray trailer = loadBuffer.mid(FlashTrailerOffset, FlashImageSize - FlashTrailerOffset)
                                   .leftJustified(FlashImageSize - FlashTrailerOffset, '\0');
    return {trailer.left(kDateLength), trailer.mid(kVersionAt, kVersionLength), quint8(trailer[kTypeAt])};
}

QStringList FlashImageProblems(qint64 countRead, const FlashTrailer& trailer) {
    QStringList problems;
    if (countRead != FlashImageSize) problems << TextNotValidFlashFile;
    // Only type codes 13 and 14 pass. A failed read (-1) always fails the size test, and one read
    // can produce both messages.
    if (trailer.typeCode != 13 && trailer.typeCode != 14) problems << TextNotKiroVisionFile;
    return problems;
}

// Examples: "0.19" gives 190000, "1.5" gives 1500000, and "-1.0" gives -1000000. The texts "",
// "1.", ".5", "1,5" and ten whole digits each give 0, which callers treat as unknown.
qint64 VersionMillionths(const QByteArray& text) {
    QByteArray number = text;
    number.replace('\0', ' ');
    number = number.trimmed();
    bool negative = false;
    if (number.startsWith('-') || number.startsWith('+')) {
        negative = number.startsWith('-');
        number.remove(0, 1);
    }
    const qsizetype point = number.indexOf('.');
    const QByteArray whole = point < 0 ? number : number.left(point);
    const QByteArray fraction = point < 0 ? QByteArray() : number.mid(point + 1);
    if (whole.isEmpty() || whole.size() > kMaxWholeDigits || !IsAllDigits(whole)) return 0;
    if (point >= 0 && (fraction.isEmpty() || !IsAllDigits(fraction))) return 0;
    qint64 value = whole.toLongLong() * 1000000;
    // Only the first six fraction digits count, and the rest are dropped without rounding:
    // "1.2345678" gives 1234567. A short fraction is filled with zeros on the right, so "19"
    // becomes "190000".
    QByteArray digits = fraction.left(kFractionDigits).leftJustified(kFractionDigits, '0');
    value += digits.toLongLong();
    return negative ? -value : value;
}

bool RefusesInfraredUpload(const QByteArray& installedVersion) {
    const qint64 version = VersionMillionths(installedVersion);
    // The value 190000 is "0.19" in millionths, so 0.19 itself is accepted. An unknown or
    // non-positive version never refuses.
    return version > 0 && version < 190000;
}

bool IsOlderThanInstalled(const QByteArray& installedVersion, const QByteArray& imageVersion) {
    const qint64 installed = VersionMillionths(installedVersion);
    const qint64 image = VersionMillionths(imageVersion);
    return installed > 0 && image > 0 && installed > image;
}

QByteArray BuildFlashPage(const QByteArray& loadBuffer, int offset) {
    // A page that runs past the end of the buffer is padded with NULs to 126 bytes. Appending the
    // high and low sum bytes makes 128 bytes, which is FlashPageSize.
    QByteArray page = loadBuffer.mid(offset, FlashPageDataSize).leftJustified(FlashPageDataSize, '\0');
    quint16 sum = 0;
    // The sum wraps at 65536 because each step is cut back to quint16.
    for (const char byte : page) sum = quint16(sum + quint8(byte));
    page += char(sum >> 8);
    page += char(sum & 0xFF);
    return page;
}

QString FlashAddressText(int offset) {
    // Examples: offset 0 gives "01100", offset 126 gives "0117E", and the last page at offset
    // 61110 gives "0FFB6".
    return QString::number(FlashBaseAddress + offset, 16).toUpper().rightJustified(5, '0');
}

}  // namespace romsmith
