// ".vx5" files of any bytes, read as they are, as text (format 2) or as the
// old binary image, then the data table of every session that was read: no crash, and a
// file that reads holds together and reads back from what it writes.
#include <QByteArray>
#include <cstdint>
#include <cstdlib>

#include "FuzzInput.h"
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

// The first byte says how the rest is read: as it is, as the items of a
// text file, or as the start of an old image. One reading an input, so
// that the old image's fixed half megabyte is paid only where it is tried.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fenlor::fuzz::Input input(data, size);
    const quint8 mode = input.Byte() % 3;
    const QByteArray bytes = input.Rest();
    if (mode == 0) CheckRead(V5_DecodeDataFile(bytes));
    else if (mode == 1) CheckRead(V5_DecodeDataFile(TextFile(bytes)));
    else CheckRead(V5_ReadOldFormat(fenlor::fuzz::PaddedImage(bytes, V5OldFileSize, char(0xDD))));  // the rest unused
    return 0;
}
