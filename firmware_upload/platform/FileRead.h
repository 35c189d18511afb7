#pragma once
#include <QByteArray>
#include <QString>
#include <optional>

namespace romsmith {

// The first `maxBytes` of a file the user chose. Only a file (a link to one
// is followed) is read: a pipe, a device or a folder is refused before
// anything is read from it, so a pipe never blocks the window. On failure
// returns nothing with a sentence for the user in *problem ("image.bin is a
// pipe, not a file", or the system's reason).
std::optional<QByteArray> ReadFileStart(const QString& path, qint64 maxBytes, QString* problem = nullptr);

}  // namespace romsmith
