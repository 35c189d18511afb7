#pragma once
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <functional>

#include "OneWireBus.h"

namespace romsmith {

// The file structure of a 1-Wire memory device, read page by page.
//
// Every page holds one packet: a length byte L (at most page size - 4), L
// data bytes, a continuation pointer (the next page of the chain, 0 ends it)
// and the inverted CRC-16 of the length, data and pointer bytes, low byte
// first. The root directory is the chain starting at page 0: a 7-byte
// control record, then 7-byte entries of a 4-character name, an extension
// (bit 7 marks the file read-only), the file's first page and its page
// count. A file is the chain from its first page.
//
// Nothing read from the device may point outside it: a length past its
// page, a pointer or first page past the last page, or a chain longer than
// the device makes the read fail.
namespace onewirefs {

inline constexpr int MaxFileBytes = 2048;
inline constexpr int DirectoryControlSize = 7;
inline constexpr int DirectoryEntrySize = 7;
inline constexpr int PacketOverhead = 4;  // length, pointer, two CRC bytes

// Results, as the dock system reports them.
inline constexpr int ReadDone = 1;
inline constexpr int CannotRead = -2;
inline constexpr int CannotOpen = -3;
inline constexpr int NotFound = -4;
inline constexpr int CannotChangeDirectory = -5;
// What the directory walk answers when no entry is left.
inline constexpr int NoMoreEntries = 0;

struct FileEntry {
    QByteArray name;  // 4 characters
    int extension = 0;
    int startPage = 0;
    int pageCount = 0;
};

// Reads one page into `bytes`; false when the device did not answer.
using PageReader = std::function<bool(int page, QByteArray& bytes)>;

// The data of the packet chain starting at `firstPage`, stopping once
// `limit` bytes are in; false (and no data) when a packet is unreadable or
// points outside.
bool ReadChain(const MemoryLayout& layout, const PageReader& read, int firstPage, int limit, QByteArray& data);

// The root directory's entries; false when it cannot be read.
bool ReadRootDirectory(const MemoryLayout& layout, const PageReader& read, QList<FileEntry>& entries);

// The file `name` (case-sensitive) with `extension` in the root directory:
// ReadDone with at most MaxFileBytes of its data, or the failure's result.
int ReadFile(const MemoryLayout& layout, const PageReader& read, const QByteArray& name, int extension,
             QByteArray& data);

}  // namespace onewirefs

// INI text read in memory (nothing is written to disk): "[Section]" lines
// and "key=value" lines, section and key names matched without regard to
// case, the first of a repeated key kept. The bytes are Windows-1252 with
// CRLF (or LF) line ends.
class MemIniText {
public:
    explicit MemIniText(const QByteArray& bytes);
    QString ReadString(const QString& section, const QString& key, const QString& defaultValue) const;
    // The value as a decimal integer (optional sign); the default when the
    // key is missing or its value is not an integer.
    int ReadInteger(const QString& section, const QString& key, int defaultValue) const;

private:
    QHash<QString, QString> values_;
};

// Windows-1252 bytes as text.
QString FromWindows1252(const QByteArray& bytes);

}  // namespace romsmith
