#pragma once
#include <QByteArray>
#include <vector>

#include "families/vexaultra_kiroultra/KiroUltra_Codec.h"
#include "families/vexaultra_kiroultra/KiroUltra_Sessions.h"

namespace fenlor {

// The Kiro Ultra's ".fnl" data file and the 85-character header text it
// shares with old binary configuration files. Binary, words low byte first:
// "00002" when the time base is 2 (nothing for time base 1), the header text,
// the session count, then per session a 24-byte record, an 80-character
// comment and one word per reading (a negative reading v stored as
// v + 65535). Pure functions.

constexpr int KUHeaderTextSize = 85;
constexpr int KUSessionRecordSize = 24;
constexpr int KUCommentSize = 80;
// No ring holds more sessions than this: each takes a reading and its record.
constexpr int KUMaxSessions = KURingWords / (KURecordWords + 1);
// The largest file the reader takes: every session a ring holds, each with
// as many readings as a session can, is about 2.3 MB.
constexpr qint64 KUDataFileMaxBytes = qint64(8) << 20;

// The header record as its 85-character file text, each field as it stands.
QByteArray KU_WriteHeaderFile(const KUHeaderData& record);

// Where a header text comes from: a data file keeps the sensor code as
// stored; an old configuration file stored its complement (170 stays 170, a
// missing character reads 255).
enum class KUHeaderTextOrigin { DataFile, OldConfigFile };

// Decodes a header text into `record`; characters past the end read 0. The
// time base is left as it is.
void KU_AssignHeaderDataFromFile(KUHeaderData& record, const QByteArray& text,
                                 KUHeaderTextOrigin origin = KUHeaderTextOrigin::DataFile);

// The whole file of `sessions` under `header`. Each session's comment is
// made printable and 80 long, and kept so in the session.
QByteArray KU_EncodeDataFile(const KUHeaderData& header, std::vector<KUSession>& sessions);

// What reading a file gave. A file that did not read whole gives nothing:
// the caller keeps what it had.
struct KUDataFileContent {
    enum Outcome {
        Read,
        HeaderEnded,    // the file ends in its header or session count
        SessionsEnded,  // the file ends before all sessions are complete
        TooMany,        // a session or reading count no instrument can hold
    };
    Outcome outcome = Read;
    KUHeaderData header;
    std::vector<KUSession> sessions;  // as stored, not yet processed
};

// Reads a whole file: "00002" sets time base 2 and is skipped; anything
// else is the start of the header, with time base 1.
KUDataFileContent KU_DecodeDataFile(const QByteArray& bytes);

}  // namespace fenlor
