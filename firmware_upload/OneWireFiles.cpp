/*
 * Reads the packet-page file structure of 1-Wire memory through a caller's PageReader. ReadChain
 * follows continuation pointers from one page. ReadRootDirectory parses the chain at page 0 into
 * entries, and ReadFile looks up an entry and reads its chain. Also decodes Windows-1252 bytes and
 * parses INI text into a lowercased section-and-key map, which MemIniText's lookups search.
 */
#include "OneWireFiles.h"

#include <QStringList>
#include <algorithm>

namespace romsmith {

namespace onewirefs {

namespace {

// The data of one packet page, or false when the packet is not sound.
bool PacketData(const QByteArray& page, int pageSize, int pageCount, QByteArray& data, int& nextPage) {
    // A short or long read is refused before any byte is indexed.
    if (page.size() != pageSize) return false;
    const int length = quint8(page[0]);
    // With 32-byte pages the length is at most 28, so the length byte, data, pointer and both CRC
    // bytes fit in the page.
    if (length > pageSize - PacketOverhead) return false;
    // The length byte, the data, the pointer and the two CRC bytes make length + 4 bytes; a sound
    // packet leaves the residue.
    if (Crc16(page.left(length + PacketOverhead)) != OneWireCrcResidue) return false;
    // The pointer sits directly after the data, at index length + 1.
    nextPage = quint8(page[length + 1]);
    if (nextPage >= pageCount) return false;
    data = page.mid(1, length);
    return true;
}

}  // namespace

bool ReadChain(const MemoryLayout& layout, const PageReader& read, int firstPage, int limit, QByteArray& data) {
    data.clear();
    // A page size of 4 or less leaves no room for data; a layout with zero pages fails the
    // first-page test.
    if (firstPage < 0 || firstPage >= layout.pageCount || layout.pageSize <= PacketOverhead) return false;
    int page = firstPage;
    // A chain visits each page at most once; a longer one loops.
    for (int visited = 0; visited < layout.pageCount; ++visited) {
        QByteArray bytes, packet;
        int next = 0;
        // A failed read and an unsound packet both leave the loop and reach the failure path
        // below.
        if (!read(page, bytes) || !PacketData(bytes, layout.pageSize, layout.pageCount, packet, next)) break;
        data += packet;
        // The limit is checked before the end pointer, so extra bytes are cut off and later pages
        // are never read.
        if (data.size() >= limit) {
            data.truncate(limit);
            return true;
        }
        // A zero pointer ends the chain, so no chain can lead back to page 0.
        if (next == 0) return true;
        page = next;
    }
    // Reached on a bad page or after pageCount pages without an end; any partial data is dropped.
    data.clear();
    return false;
}

bool ReadRootDirectory(const MemoryLayout& layout, const PageReader& read, QList<FileEntry>& entries) {
    entries.clear();
    QByteArray directory;
    // The directory may span the whole device, so its limit is every byte of every page.
    const int limit = layout.pageCount * layout.pageSize;
    if (!ReadChain(layout, read, 0, limit, directory)) return false;
    // Example: 7 + 3 × 7 = 28 bytes holds three entries; 30 bytes fails.
    if (directory.size() < DirectoryControlSize || (directory.size() - DirectoryControlSize) % DirectoryEntrySize)
        return false;
    for (int at = DirectoryControlSize; at < directory.size(); at += DirectoryEntrySize) {
        FileEntry entry;
        entry.name = directory.mid(at, 4);
        // Bit 7, the read-only mark, is masked out, so lookups by extension ignore it.
        entry.extension = quint8(directory[at + 4]) & 0x7F;
        entry.startPage = quint8(directory[at + 5]);
        entry.pageCount = quint8(directory[at + 6]);
        entries << entry;
    }
    return true;
}

int ReadFile(const MemoryLayout& layout, const PageReader& read, const QByteArray& name, int extension,
             QByteArray& data) {
    data.clear();
    QList<FileEntry> entries;
    if (!ReadRootDirectory(layout, read, entries)) return CannotChangeDirectory;
    for (const FileEntry& entry : entries) {
        if (entry.name != name || entry.extension != extension) continue;
        if (entry.startPage >= layout.pageCount) return CannotOpen;
        // Only the first matching entry is used. Its page count is never consulted: the chain's
        // pointers decide where the file ends.
        return ReadChain(layout, read, entry.startPage, MaxFileBytes, data) ? ReadDone : CannotRead;
    }
    return NotFound;
}

}  // namespace onewirefs

QString FromWindows1252(const QByteArray& bytes) {
    // 0x80-0x9F differ from Latin-1; 0 marks the five undefined codes,
    // which stand for themselves.
    static const char16_t kHigh[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                       0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                       0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                       0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
    QString text;
    text.reserve(bytes.size());
    for (const char byte : bytes) {
        const quint8 code = quint8(byte);
        // Every byte without a table entry maps to the code point of the same value, as in
        // Latin-1.
        const bool special = code >= 0x80 && code < 0xA0 && kHigh[code - 0x80];
        text += QChar(special ? kHigh[code - 0x80] : char16_t(code));
    }
    return text;
}

namespace {

// The key joins section and key with a newline and lowercases the result. A parsed line never
// holds a newline, so two different pairs cannot collide.
QString IniName(const QString& section, const QString& key) { return (section + '\n' + key).toLower(); }

}  // namespace

MemIniText::MemIniText(const QByteArray& bytes) {
    QString section;
    const QStringList lines = FromWindows1252(bytes).split('\n');
    for (QString line : lines) {
        // Trimming also removes the CR left by CRLF line ends.
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(';')) continue;
        if (line.startsWith('[') && line.endsWith(']')) {
            // Lines before any section header fall under the empty section name.
            section = line.mid(1, line.size() - 2).trimmed();
            continue;
        }
        const qsizetype equals = line.indexOf('=');
        // Skips lines with no '=' and lines that begin with '=', which would have an empty key.
        if (equals <= 0) continue;
        const QString name = IniName(section, line.left(equals).trimmed());
        if (!values_.contains(name)) values_.insert(name, line.mid(equals + 1).trimmed());
    }
}

QString MemIniText::ReadString(const QString& section, const QString& key, const QString& defaultValue) const {
    return values_.value(IniName(section, key), defaultValue);
}

int MemIniText::ReadInteger(const QString& section, const QString& key, int defaultValue) const {
    const QString text = ReadString(section, key, QString());
    // The check starts one character later when there is a sign. A bare "-" passes the check, but
    // toInt then fails and the default is returned.
    const bool digitsOnly = !text.isEmpty() && std::all_of(text.begin() + (text[0] == '-' || text[0] == '+'),
                                                           text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    bool ok = false;
    // toInt also fails on overflow, which likewise yields the default.
    const int value = digitsOnly ? text.toInt(&ok) : 0;
    return ok ? value : defaultValue;
}

}  // namespace romsmith
