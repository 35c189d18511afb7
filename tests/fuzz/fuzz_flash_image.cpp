// The image checker and page builder on any file content.
#include <QByteArray>
#include <cstdint>
#include <cstdlib>

#include "FlashImage.h"

using namespace romsmith;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray file(reinterpret_cast<const char*>(data), qsizetype(size));
    QByteArray buffer(LoadBufferSize, '\0');
    const qsizetype read = qMin<qsizetype>(file.size(), LoadBufferSize);
    buffer.replace(0, read, file.left(read));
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
