#pragma once
// The baseline the data-file benchmarks are read against: merely reading the
// file's bytes. A baseline that read nothing would make any ratio to it
// meaningless, so each go checks that every byte came in.
#include <QFile>
#include <QFileInfo>

#include "Targets.h"

inline QByteArray ReadBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The benchmark's body for opening a data file: the goes of `open` against
// reading the file's bytes, in turn, by the least processor time of each
// (the file comes from the disk cache). The ratio is what a user waits for
// beyond the disk: "vs_reading_bytes".
template <class OpenGo>
void MeasureAgainstReadingBytes(benchmark::State& state, const QString& path, OpenGo open) {
    const qint64 size = QFileInfo(path).size();
    qsizetype read = 0;
    const AgainstBaseline least = LeastAgainstBaseline(
        state, std::move(open),
        Go{[&] { read = 0; }, [&] { read = ReadBytes(path).size(); },
           [&] {
               WorkDone(state, read > 0 && read == size,
                        QStringLiteral("%1 of the file's %2 bytes were read").arg(read).arg(size));
           }});
    state.counters["reading_bytes_ms"] = least.baseline.processor.value() * 1e3;
    ShowProcessorRatio(state, "vs_reading_bytes", least);
}
