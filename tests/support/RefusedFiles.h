#pragma once
// Files that a reader of a file the user chose refuses before it reads a byte
// of them, each with the reason the user is given: a pipe, a device (through
// a link to one, as a user's folder may hold) and a file longer than the
// reader takes.
#include <QDir>
#include <QFile>
#include <QList>
#include <QString>
#include <sys/stat.h>

namespace fenlor::test {

struct RefusedFile {
    QString path;
    QString reason;
};

// Makes the three in `folder`, named `stem` with `suffix` ("logo-pipe.png"),
// the long one `maxBytes` + 1 bytes long (all holes, so nothing is written).
inline QList<RefusedFile> MakeRefusedFiles(const QString& folder, const QString& stem, const QString& suffix,
                                           qint64 maxBytes) {
    const auto name = [&](const char* kind) { return stem + '-' + kind + suffix; };
    const auto path = [&](const char* kind) { return QDir(folder).filePath(name(kind)); };
    ::mkfifo(QFile::encodeName(path("pipe")).constData(), 0600);
    QFile::link(QStringLiteral("/dev/zero"), path("device"));
    QFile longer(path("long"));
    if (longer.open(QIODevice::WriteOnly)) longer.resize(maxBytes + 1);
    return {
        {path("pipe"), name("pipe") + " is a pipe, not a file"},
        {path("device"), name("device") + " is a device, not a file"},
        {path("long"), QStringLiteral("%1 is %2 bytes long, longer than any such file can be (%3 bytes at most)")
                           .arg(name("long"))
                           .arg(maxBytes + 1)
                           .arg(maxBytes)},
    };
}

}  // namespace fenlor::test
