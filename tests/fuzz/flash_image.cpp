// The image file read from disk, its checker and the page builder on any
// file content: the load buffer holds the file's first bytes and zeros.
#include <QByteArray>
#include <cstdint>
#include <cstdlib>

#include "FlashImage.h"
#include "Scratch.h"

using namespace romsmith;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray file(reinterpret_cast<const char*>(data), qsizetype(size));
    static const QString path = scratch::Folder() + "image.hex";
    scratch::Write(path, file);
    QByteArray buffer;
    const qint64 read = ReadFlashFile(path, buffer);
    if (read != qMin<qint64>(file.size(), LoadBufferSize) || buffer.size() != LoadBufferSize) abort();
    if (buffer != file.left(read) + QByteArray(LoadBufferSize - read, '\0')) abort();
    const FlashTrailer trailer = ReadFlashTrailer(buffer);
    const QStringList problems = FlashImageProblems(read, trailer);
    if (problems.isEmpty() && (read != FlashImageSize || (trailer.typeCode != 13 && trailer.typeCode != 14))) abort();
    if (trailer.versionText.size() != 4 || trailer.dateText.size() != 19) abort();
    // Versions: a text is never older than itself, and the gate needs a number.
    if (IsOlderThanInstalled(file.left(8), file.left(8))) abort();
    if (RefusesInfraredUpload(file.left(8)) && VersionMillionths(file.left(8)) <= 0) abort();
    for (int page = 0; page < 486; page += 97)
        if (BuildFlashPage(buffer, page * FlashPageDataSize).size() != FlashPageSize) abort();
    return 0;
}
