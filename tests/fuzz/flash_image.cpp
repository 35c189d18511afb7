// The image file read from disk, its checker and the page builder on any
// file content: the load buffer holds the file's first bytes and zeros.
// One load buffer serves every input, as in the program, which reads each
// file into the same buffer; the input is only looked at, never copied, so
// that no input pays for allocating and zeroing image-sized blocks.
#include <QByteArray>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "FlashImage.h"
#include "Scratch.h"

using namespace romsmith;

namespace {

// The buffer holds the file's first `read` bytes, zeros after them.
bool HoldsFileThenZeros(const QByteArray& buffer, const QByteArray& file, qint64 read) {
    static const char zeros[LoadBufferSize] = {};
    return std::memcmp(buffer.constData(), file.constData(), size_t(read)) == 0 &&
           std::memcmp(buffer.constData() + read, zeros, size_t(buffer.size() - read)) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray file = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    static const QString path = scratch::Folder() + "image.hex";
    static QByteArray buffer;
    scratch::Write(path, file);
    const qint64 read = ReadFlashFile(path, buffer);
    if (read != qMin<qint64>(file.size(), LoadBufferSize) || buffer.size() != LoadBufferSize) abort();
    if (!HoldsFileThenZeros(buffer, file, read)) abort();
    const FlashTrailer trailer = ReadFlashTrailer(buffer);
    const QStringList problems = FlashImageProblems(read, trailer);
    if (problems.isEmpty() && (read != FlashImageSize || (trailer.typeCode != 13 && trailer.typeCode != 14))) abort();
    if (trailer.versionText.size() != 4 || trailer.dateText.size() != 19) abort();
    // Versions: a text is never older than itself, and the gate needs a number.
    const QByteArray version = file.left(8);
    if (IsOlderThanInstalled(version, version)) abort();
    if (RefusesInfraredUpload(version) && VersionMillionths(version) <= 0) abort();
    for (int page = 0; page < 486; page += 97)
        if (BuildFlashPage(buffer, page * FlashPageDataSize).size() != FlashPageSize) abort();
    return 0;
}
