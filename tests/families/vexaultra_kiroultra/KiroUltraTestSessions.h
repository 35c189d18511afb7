#pragma once
// Kiro Ultra sessions as a download leaves them, and the summary window
// showing them, for the tests of the session views.
#include <gtest/gtest.h>

#include <vector>

#include "core/Global.h"
#include "families/vexaultra_kiroultra/KiroUltra_Codec.h"
#include "families/vexaultra_kiroultra/KiroUltra_Sessions.h"
#include "views/SummaryFamilies.h"

namespace fenlor::test {

// 13:00:00 on 1 January 2024 is the start of every session here.
constexpr double KUTestStart = 1704067200 + 13 * 3600;

// A processed session of these readings from KUTestStart; its record's
// quarter-hour sum gives the TWA and the average.
inline KUSession KUTestSession(std::vector<qint32> readings, qint32 interval, const KUHeaderData& header,
                               qint32 quarterHourSum = 0) {
    KUSession s;
    s.Interval = interval;
    s.StopTime = KUTestStart + double(readings.size()) * interval;
    s.Samples = std::move(readings);
    s.QuarterHourSum = quarterHourSum;
    std::vector<KUSession> sessions{s};
    EXPECT_TRUE(KU_ProcessSessionData(sessions, header));
    return sessions.front();
}

// The sessions in memory, session `shown` (from 0) in the summary window;
// the family's entry of the session windows.
inline SummaryFamily& ShowKUSessions(const KUHeaderData& header, std::vector<KUSession> sessions, int shown = 0) {
    KUHeader = header;
    KU_NoteModel(header);
    KUSessions = std::move(sessions);
    SessionCount = qint16(KUSessions.size());
    CurrentInstrumentType = KUModelCode;
    CurrentSessionIndex = qint16(shown);
    SummaryFamily* family = FindSummaryFamily("Kiro/Ozvi Ultra");
    EXPECT_NE(family, nullptr);
    family->ShowSession();
    return *family;
}

}  // namespace fenlor::test
