// The lines of a settings file of any shape, as the kit's reader hands them
// over: every byte of the file in exactly one line, each line end (CR LF, LF
// or CR) taken off, a line longer than the reader holds passed over whole.
#include <QByteArray>
#include <QDir>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "Scratch.h"
#include "desktop/SettingsFiles.h"

namespace {

// Short, so that inputs of a few bytes reach lines that are passed over.
constexpr qint64 LongestLine = 16;

void Require(bool holds, const char* promise) {
    if (holds) return;
    std::fprintf(stderr, "Broken promise: %s\n", promise);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray file(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString path = QDir(scratch::Folder()).filePath("settings.ini");
    scratch::Write(path, file);
    qint64 next = 0;
    const auto read = desktop::ReadSettingsLines(path, LongestLine, [&](const desktop::SettingsFileLine& line) {
        Require(line.start == next, "each line starts where the one before ended");
        const QByteArray lineEnd = file.mid(line.start + line.length, line.end - line.start - line.length);
        Require(lineEnd.isEmpty() || lineEnd == "\r\n" || lineEnd == "\n" || lineEnd == "\r",
                "a line ends with CR LF, LF, CR or the file");
        Require(!lineEnd.isEmpty() || line.end == qint64(size), "only the last line may end without a line end");
        const QByteArray content = file.mid(line.start, line.length);
        Require(!content.contains('\r') && !content.contains('\n'), "a line holds no line end");
        Require(line.passedOver == (line.length > LongestLine), "only a line longer than the reader holds is passed over");
        Require(line.passedOver ? line.bytes.isEmpty() : line.bytes == content, "a line's bytes are its own");
        Require(line.length > 0 || !lineEnd.isEmpty(), "no empty line after the last line end");
        next = line.end;
    });
    Require(read == desktop::SettingsFileRead::Whole, "a file is read whole");
    Require(next == qint64(size), "every byte is in a line");
    return 0;
}
