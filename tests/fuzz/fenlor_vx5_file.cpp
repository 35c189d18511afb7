// ".vx5" files of any bytes, read as text (format 2) and as the old binary
// image, then the data table of every session that was read: no crash, and a
// file that reads holds together and reads back from what it writes.
#include <QByteArray>
#include <cstdint>
#include <cstdlib>

#include "families/vexa5/Vexa5_Files.h"
#include "families/vexa5/Vexa5_Table.h"

using namespace fenlor;

namespace {

void Require(bool condition) {
    if (!condition) abort();
}

// A format-2 file whose items come from the input, so the reader gets past
// its head and meets counts, texts and line ends in every order.
QByteArray TextFile(const QByteArray& bytes) {
    static const char* const kTokens[] = {"0",   "1",  "2",    "-999", "7",    "\r\n", ",",    "\"a,b\"",
                                          "45",  "255", "60",  "x",    "\"",   "7200", "\r\n", "57345"};
    QByteArray text = "2\r\n";
    for (char byte : bytes) text += kTokens[quint8(byte) % std::size(kTokens)];
    return text;
}

// The input as the start of a whole old image, the rest unused (DDh).
QByteArray OldImage(const QByteArray& bytes) { return bytes.leftJustified(int(V5OldFileSize), char(0xDD), true); }

void CheckRead(const V5DataFileContent& content) {
    if (content.outcome != V5DataFileContent::Read) return;
    const V5SessionSet& set = content.set;
    Require(set.SessionCount() >= 0 && set.SessionCount() <= V5HeaderSlots);
    Require(set.TotalRecordCount() <= V5RecordSlots);
    for (int r = 1; r <= set.TotalRecordCount(); ++r)
        Require(set.Records[r].SessionIndex >= 1 && set.Records[r].SessionIndex <= set.SessionCount());
    // Texts are cleaned on the way out; counts and records come back as they were.
    const V5DataFileContent again = V5_DecodeDataFile(V5_EncodeDataFile(set.Sessions, set.Records));
    Require(again.outcome == V5DataFileContent::Read);
    Require(again.set.SessionCount() == set.SessionCount() && again.set.TotalRecordCount() == set.TotalRecordCount());
    for (int s = 1; s <= set.SessionCount(); ++s)
        Require(again.set.Sessions[s].PointCount == set.Sessions[s].PointCount);
    for (int r = 1; r <= set.TotalRecordCount(); ++r) {
        const V5DataloggerRecord &a = set.Records[r], &b = again.set.Records[r];
        Require(a.SessionIndex == b.SessionIndex && a.RecordWord == b.RecordWord &&
                a.TempBatteryWord == b.TempBatteryWord && a.LastWord == b.LastWord && a.TOX3TWA == b.TOX3TWA);
    }
    for (int s = 1; s <= set.SessionCount(); ++s) V5_BuildTableModel(set.Sessions[s], set.Records);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    CheckRead(V5_DecodeDataFile(bytes));
    CheckRead(V5_DecodeDataFile(TextFile(bytes)));
    CheckRead(V5_ReadOldFormat(OldImage(bytes)));
    return 0;
}
