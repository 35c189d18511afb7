#pragma once
// The floor the data-file benchmarks are read against: merely reading the
// file's bytes. A floor that read nothing would make any ratio to it
// meaningless, so it checks that every byte came in.
#include <QFile>
#include <QFileInfo>

#include "WorkDone.h"

inline QByteArray ReadBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The benchmark's body: the whole file read, again and again.
inline void MeasureReadingBytes(benchmark::State& state, const QString& path) {
    qsizetype read = 0;
    for (auto _ : state) {
        const QByteArray bytes = ReadBytes(path);
        read = bytes.size();
        benchmark::DoNotOptimize(bytes.constData());
    }
    const qint64 size = QFileInfo(path).size();
    WorkDone(state, read > 0 && read == size, QStringLiteral("%1 of the file's %2 bytes were read").arg(read).arg(size));
}
