/*
 * Gives the fuzz targets one scratch folder for the run, under /dev/shm when it exists, and writes
 * files into it. A failed write aborts, so no target goes on without its file.
 */
#include "Scratch.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

namespace scratch {

QString Folder() {
    static const QTemporaryDir folder(QDir("/dev/shm").exists() ? QStringLiteral("/dev/shm/fenlor-fuzz-XXXXXX")
                                                                  : QDir::tempPath() + "/fenlor-fuzz-XXXXXX");
    return folder.path() + "/";
}

void Write(const QString& path, const QByteArray& bytes) {
    // Each write stamps the file one second later than the one before, so successive writes never
    // share a modification time.
    static qint64 stamp = 0;
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size() &&
        file.setFileTime(QDateTime::fromSecsSinceEpoch(++stamp), QFileDevice::FileModificationTime))
        return;
    std::fprintf(stderr, "Broken promise: the scratch folder can be written\n");
    std::abort();
}

}  // namespace scratch
