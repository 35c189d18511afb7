#pragma once
// Files for the readers under test that take a path. Qt Core alone, so that
// Fenlor's and Romsmith's targets can both use it.
#include <QByteArray>
#include <QString>

namespace scratch {

// A folder for the files a reader under test opens: in memory when the
// system offers one, so a run is not slowed by the disk. Lives for the run.
QString Folder();
// Replaces the file at the path with the bytes, stamped with a modification
// time no earlier write had: a reader that keeps what it read of a file
// whose size and time have not changed sees every input as a new file,
// however fast inputs come. Aborts when it cannot.
void Write(const QString& path, const QByteArray& bytes);

}  // namespace scratch
