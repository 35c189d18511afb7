#pragma once
// Vexa 5 and Vexa Ultra sessions built by hand and graphed, as the summary's
// Graphs button graphs them, for the tests that open the graph window over
// them.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "families/vexa5/Vexa5_Graphs.h"
#include "families/vexaultra_kiroultra/VexaUltra_Graphs.h"
#include "support/LongestSessions.h"
#include "support/Responders.h"

namespace fenlor::test {

// A Vexa 5 session of every sensor, its levels set by `levels`, of a record
// a point whose readings all hold the point's value of `values` (tenths; O2
// no higher than its largest); the last is its alarm record.
inline void GraphVexa5Session(const std::function<void(V5SessionHeader&)>& levels, const std::vector<qint32>& values) {
    V5SessionHeader h = LongestVexa5Header();
    levels(h);
    h.PointCount = qint32(values.size());
    std::vector<V5DataloggerRecord> records{V5DataloggerRecord{}};
    for (const qint32 value : values) records.push_back(LongestVexa5Record(value, 0));
    records.back().RecordWord |= V5AlarmRecordKind;
    MsgBoxRecorder quiet;
    ASSERT_TRUE(V5_LoadGraphArrays(h, records, 1));
    CurrentInstrumentType = 5;
}

// A Vexa Ultra session of O2, LEL, CO and H2S whose O2 alarms at 19.5 and
// 23.5 % unless `levels` sets otherwise, with `record` the record of each
// point 1..`points`.
inline void GraphVexaUltraSession(const std::function<void(VUSessionHeader&)>& levels, int points,
                                  const std::function<VUDataloggerRecord(int)>& record) {
    VUSessionHeader h = LongestVexaUltraHeader(false);
    h.O2LowAlarm = 195;
    h.O2HighAlarm = 235;
    levels(h);
    VUDataloggerRecord empty;
    empty.RecordWord = 0xDDDD;
    std::vector<VUDataloggerRecord> ring(VURecordSlots, empty);
    ring[0].RecordWord = VUStartRecordKind | 1;
    for (int i = 1; i <= points; ++i) ring[std::size_t(i)] = record(i);
    SessionPointCount = points;
    MsgBoxRecorder quiet;
    ASSERT_TRUE(VU_LoadGraphArrays(h, ring));
    CurrentInstrumentType = 4;
}

}  // namespace fenlor::test
