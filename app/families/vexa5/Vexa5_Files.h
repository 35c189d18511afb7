#pragma once
#include "families/vexa5/Vexa5_Sessions.h"

#include <QByteArray>
#include <QString>
#include <vector>

namespace fenlor {

// The ".vx5" data file. Format 2, which the program writes, is a text file
// of comma- and line-separated items (Windows-1252, CR LF): the format
// number, the session count, 36 lines per session and 42 per record; it
// carries no O2 low, which reads back as no reading (-999). Formats 0 and 1
// are the instrument's own session area as a fixed 474,480-byte binary image
// (45 comments, 45 headers, 7,200 records, words low byte first), which the
// program reads and converts.

constexpr int V5DataFileFormat = 2;
constexpr qint64 V5OldFileSize = 474480;
constexpr int V5CommentSize = 80;
// The largest file the reader takes: format 2 of a full datalogger (45
// sessions, 7,200 records) with every number and text at its widest is
// about 4 MB.
constexpr qint64 V5DataFileMaxBytes = qint64(16) << 20;

// The file's format: 0 for an image of exactly the old size, whatever its
// first bytes; else its first item as a whole number, 1 when it is none.
int V5_GetFileFormatNumber(const QByteArray& bytes);

// Format 2 of sessions 1..n of `sessions` (element 0 unused) and the records
// 1 up to the sum of their point counts.
QByteArray V5_EncodeDataFile(const std::vector<V5SessionHeader>& sessions,
                             const std::vector<V5DataloggerRecord>& records);

// What reading a file gave. Nothing of a file that did not read whole is
// kept: the caller keeps the sessions it had.
struct V5DataFileContent {
    enum Outcome {
        Read,
        SessionsEnded,   // the file ended before all sessions
        RecordsEnded,    // the file ended before all records
        Error,           // a bad item or count (errorNumber, errorDescription)
        NoAlarmRecord,   // an old image holds a session without its alarm record
        NoValidSession,  // an old image holds no session
        Unsupported,     // a format number this version does not read
    };
    Outcome outcome = Read;
    int errorNumber = 0;
    QString errorDescription;
    V5SessionSet set;  // sessions and records 1-based
};

V5DataFileContent V5_DecodeDataFile(const QByteArray& bytes);
V5DataFileContent V5_ReadFormat2(const QByteArray& bytes);
V5DataFileContent V5_ReadOldFormat(const QByteArray& bytes);

// One 224-byte header and one 64-byte record of the old image.
V5SessionHeader V5_ParseOldSessionHeader(const QByteArray& bytes);
V5DataloggerRecord V5_ParseOldDataloggerRecord(const QByteArray& bytes);

}  // namespace fenlor
