#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <functional>
#include <optional>

namespace fenlor {

// Writes a whole file through a temporary file in the same folder that
// replaces it only once every byte is on the disk: written, flushed and
// synced. A failure at any step (open, write, sync, close, rename) leaves the
// old file as it was and no temporary file behind, and returns false with the
// system's reason in *error ("No space left on device") and its errno in
// *systemError. A link is followed to the file it names. An existing file
// marked read-only (no write permission at all) is refused as the system
// refuses it to an ordinary user, whoever runs us; so is anything in the way
// that is not a file (a folder, a device, a pipe).
bool WriteFileSafely(const QString& path, const QByteArray& bytes, QString* error = nullptr,
                     int* systemError = nullptr);

// Writes a piece of the file; false once a write has failed.
using BytesWriter = std::function<bool(QByteArrayView piece)>;

// As WriteFileSafely, for a file too large to hold at once: `produce` hands
// the file's bytes to `write` piece by piece, and returns false when it could
// not make them all (the save then fails as a short write does).
bool WriteFileSafelyInPieces(const QString& path, const std::function<bool(const BytesWriter& write)>& produce,
                             QString* error = nullptr, int* systemError = nullptr);

// The error number a read box shows for the system's error number `cause`
// (53 not found, 70 refused, 57 input/output error, 75 any other, a name
// that is not a file (cause 0) included).
int ReadErrorNumber(int cause);

// Reads the whole of a file the user named, which must be a file (a link to
// one is followed) of at most `maxBytes`, the largest its kind can hold with
// room to spare. A pipe, a device, a folder or a larger file is refused before
// anything is read from it, so a pipe never blocks and a device never fills
// the memory. On failure returns nothing, with a sentence for the user in
// *reason ("unit.vlt is a pipe, not a file.", or the system's reason) and the
// error number the read boxes show in *errorNumber: 53 not found, 70 refused,
// 57 input/output error, 75 not a file or too large.
std::optional<QByteArray> ReadChosenFile(const QString& path, qint64 maxBytes, QString* reason = nullptr,
                                         int* errorNumber = nullptr);

}  // namespace fenlor
