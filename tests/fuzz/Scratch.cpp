#include "Scratch.h"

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
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size()) return;
    std::fprintf(stderr, "Broken promise: the scratch folder can be written\n");
    std::abort();
}

}  // namespace scratch
