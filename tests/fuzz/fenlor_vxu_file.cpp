// ".vxu" files of any bytes, then the data table and graph series of every
// session they list: no crash; a file that reads writes back to the same
// bytes once read; every row the table or a graph takes belongs to its
// session, and there are never more than the session's records.
#include <QByteArray>
#include <cstdint>
#include <cstdlib>

#include "FuzzInput.h"
#include "families/vexaultra_kiroultra/VexaUltra_Files.h"
#include "families/vexaultra_kiroultra/VexaUltra_Graphs.h"
#include "families/vexaultra_kiroultra/VexaUltra_Sessions.h"
#include "families/vexaultra_kiroultra/VexaUltra_Table.h"
#include "views/SessionViews.h"
#include "views/frmVexaLiteDtable.h"

using namespace fenlor;

namespace {

void Require(bool condition) {
    if (!condition) abort();
}

void CheckSessions(const VUDataFileContent& content) {
    for (int slot : VU_BuildSessionList(content.Headers, content.Records)) {
        const VUSessionHeader& header = content.Headers[std::size_t(slot)];
        const int count = VU_CountSessionPoints(header, content.Records).Count;
        const auto walk = VU_SessionRingWalk(header, content.Records, count);
        if (!walk) continue;
        Require(int(walk->size()) < std::max(count, 1));
        for (int r : *walk)
            Require((content.Records[std::size_t(r)].RecordWord & VUSessionNumberMask) ==
                    (header.SessionNumber & VUSessionNumberMask));
        VU_BuildTableModel(header, content.Records, *walk);
        Require(SessionPointCount == int(walk->size()));
        Require(VU_BuildGraphArrays(header, content.Records, count).PointCount == int(walk->size()));
    }
}

void Check(const QByteArray& bytes) {
    const VUDataFileContent content = VU_DecodeDataFile(bytes);
    if (content.outcome != VUDataFileContent::Read) {
        Require(bytes.size() < VUDataFileSize && content.Headers.empty() && content.Records.empty());
        return;
    }
    Require(content.Headers.size() == std::size_t(VUHeaderSlots) && content.Records.size() == std::size_t(VURecordSlots));
    // Comments are cleaned and 7FFFh readings read as 0 on the way in; after
    // that the file comes back byte for byte.
    const QByteArray written = VU_EncodeDataFile(content.Headers, content.Records);
    Require(written.size() == VUDataFileSize);
    // A file already clean is its own fixed point: nothing more to read back.
    if (written == bytes.left(VUDataFileSize)) {
        CheckSessions(content);
        return;
    }
    const VUDataFileContent again = VU_DecodeDataFile(written);
    Require(again.outcome == VUDataFileContent::Read);
    Require(VU_EncodeDataFile(again.Headers, again.Records) == written);
    CheckSessions(content);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    Check(bytes);
    // The input as the start of a whole file, the rest unused.
    Check(fenlor::fuzz::PaddedImage(bytes, VUDataFileSize, char(0xDD)));
    return 0;
}
