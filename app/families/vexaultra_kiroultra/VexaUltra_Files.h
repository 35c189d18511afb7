#pragma once
#include "families/vexaultra_kiroultra/VexaUltra_Sessions.h"

#include <QByteArray>
#include <vector>

namespace fenlor {

// The ".vxu" data file: a fixed 126,000-byte image of the 45 session comments
// (80 characters each), the 45 session headers (160 bytes each) and the 3,600
// datalogger records (32 bytes each), with no header or version of its own.
// Headers and records keep the instrument's field order, but every word is
// stored low byte first and every 4-byte field (flags, stamps) byte 3 first.
// Pure functions; the file commands show the messages.

constexpr int VUCommentSize = 80;
constexpr int VUCommentsSize = VUHeaderSlots * VUCommentSize;                 // 3,600
constexpr int VUFileRecordsOffset = VUCommentsSize + VUHeaderBlockSize;         // 10,800
constexpr qint64 VUDataFileSize = VUFileRecordsOffset + qint64(VURecordSlots) * VURecordSize;  // 126,000
// The largest file the reader takes: bytes past the layout are ignored, so
// a file may carry some, but none is anywhere near this long.
constexpr qint64 VUDataFileMaxBytes = qint64(1) << 20;

// One header or record as the file stores it, and back. A header read from a
// file holds its two temperatures as the 16-bit words stored (65531 for
// -5 °F); its comment is not touched.
QByteArray VU_EncodeFileSessionHeader(const VUSessionHeader& header);
VUSessionHeader VU_DecodeFileSessionHeader(const QByteArray& image);
QByteArray VU_EncodeFileDataloggerRecord(const VUDataloggerRecord& record);
VUDataloggerRecord VU_DecodeFileDataloggerRecord(const QByteArray& image);

// The comment as the file stores it: its printable characters, cut or padded
// with blanks to 80.
QByteArray VU_FileComment(const QByteArray& comment);

// The whole file: the 45 headers' comments, the headers and the 3,600 records
// (missing slots are written empty).
QByteArray VU_EncodeDataFile(const std::vector<VUSessionHeader>& headers,
                             const std::vector<VUDataloggerRecord>& records);

// What reading a file gave. A file that ends early gives nothing to keep:
// the caller keeps the sessions it had. Bytes past the layout are ignored.
struct VUDataFileContent {
    enum Outcome {
        Read,
        SessionsEnded,  // the file ended within the comments or headers
        RecordsEnded,   // the file ended within the records
    };
    Outcome outcome = Read;
    std::vector<VUSessionHeader> Headers;
    std::vector<VUDataloggerRecord> Records;
};
VUDataFileContent VU_DecodeDataFile(const QByteArray& bytes);

}  // namespace fenlor
