#pragma once
// A Kiro Ultra session built by hand, in memory and graphed, for the tests
// that open its graph window.
#include <gtest/gtest.h>

#include <vector>

#include "core/Global.h"
#include "families/vexaultra_kiroultra/KiroUltraTestSessions.h"
#include "families/vexaultra_kiroultra/KiroUltra_Graph.h"
#include "support/Responders.h"

namespace fenlor::test {

// The session of `readings` (tenths of a ppm, a minute apart) of a CO model
// read in tenths whose ceiling and STEL alarm at `ceiling` and `stel`
// (tenths), its graph arrays loaded.
inline void LoadKiroUltraSession(const std::vector<qint32>& readings, qint32 ceiling, qint32 stel) {
    KUHeaderData header;
    header.OptionFlags = 1;  // tenths
    header.CeilingAlarm = ceiling;
    header.StelAlarm = stel;
    header.TwaAlarm = 250;
    KUHeader = header;
    KU_NoteModel(header);
    KUSessions = {KUTestSession(readings, 60, header)};
    CurrentInstrumentType = KUModelCode;
    CurrentSessionIndex = 0;
    MsgBoxRecorder quiet;
    ASSERT_TRUE(KU_LoadGraphArrays(KUSessions.front()));
}

}  // namespace fenlor::test
