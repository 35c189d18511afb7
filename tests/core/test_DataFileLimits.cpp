// The largest file each data-file reader takes leaves room to spare above the
// fullest file its format holds: every session and record the stores take,
// every number at its widest (eleven characters) and every text at its
// longest (eighty) where the format is text.
#include <gtest/gtest.h>

#include "families/dorrun_sableon_kiro/Sableon_KiroPro_Files.h"
#include "families/vexa5/Vexa5_Files.h"
#include "families/vexalite_halvex/VexaLite_HVX3_Files.h"
#include "families/vexaultra_kiroultra/KiroUltra_Files.h"
#include "families/vexaultra_kiroultra/VexaUltra_Files.h"

using namespace fenlor;

namespace {

// A text file of `bytes` with every item widened: a number to eleven
// characters, a quoted text to eighty.
qint64 Widest(const QByteArray& bytes) {
    const qint64 items = bytes.count(',') + bytes.count('\n');
    const qint64 texts = bytes.count('"') / 2;
    return bytes.size() + items * 11 + texts * 80;
}

TEST(DataFileLimits, EachReaderTakesTwiceTheFullestFileOfItsFormat) {
    HVX3VLDatalogger vexaLite;
    vexaLite.Sessions.resize(HVX3VLMaxSessions);
    for (HVX3VLSessionHeader& session : vexaLite.Sessions) session.RecordCount = HVX3VLMaxRecords / HVX3VLMaxSessions;
    vexaLite.Records.resize(HVX3VLMaxRecords);

    DRSBDataFile dorrun;
    dorrun.Sessions.resize(1 + DRSBMaxSessions);
    dorrun.Records.resize(1 + DRSBMaxRecords);
    dorrun.Events.resize(1 + 32767);
    KPDataFile kiro;
    kiro.Sessions.resize(1 + KPMaxSessions);
    kiro.Records.resize(1 + KPMaxRecords);
    kiro.Events.resize(1 + 32767);

    std::vector<V5SessionHeader> vexa5(1 + V5HeaderSlots);
    for (int s = 1; s <= V5HeaderSlots; ++s) vexa5[s].PointCount = V5RecordSlots / V5HeaderSlots;

    // Binary: each Kiro Ultra session its record, comment and a full session's readings.
    std::vector<KUSession> kiroUltra(KUMaxSessions);
    for (KUSession& session : kiroUltra) session.Samples.assign(KUMaxPoints, 0);

    const struct {
        const char* format;
        qint64 fullest;
        qint64 limit;
    } cases[] = {
        {".vlt", Widest(HVX3_VL_EncodeDataFile(1, vexaLite)), HVX3VLDataFileMaxBytes},
        {".hx3", Widest(HVX3_VL_EncodeDataFile(3, vexaLite)), HVX3VLDataFileMaxBytes},
        {".drr", Widest(DR_SB_EncodeDataFile(12, dorrun)), DRKPDataFileMaxBytes},
        {".kvl", Widest(KP_KVL_KVR_EncodeDataFile(13, kiro)), DRKPDataFileMaxBytes},
        {".kxl", Widest(KL_EncodeEventListFile(KPUnitData{}, kiro.Events)), DRKPDataFileMaxBytes},
        {".vx5", Widest(V5_EncodeDataFile(vexa5, std::vector<V5DataloggerRecord>(1 + V5RecordSlots))),
         V5DataFileMaxBytes},
        {".vx5 (old image)", V5OldFileSize, V5DataFileMaxBytes},
        {".vxu", VUDataFileSize, VUDataFileMaxBytes},
        {".fnl", KU_EncodeDataFile(KUHeaderData{}, kiroUltra).size(), KUDataFileMaxBytes},
    };
    for (const auto& c : cases) EXPECT_LE(2 * c.fullest, c.limit) << c.format << ": " << c.fullest << " bytes";
}

}  // namespace
