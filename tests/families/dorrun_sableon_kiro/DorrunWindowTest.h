#pragma once
// A Dorrun or Sableon on a pseudo-terminal and the search-results window
// listing it, with the data of an earlier download that a failed one must
// leave alone.
#include <gtest/gtest.h>

#include "families/dorrun_sableon_kiro/Sableon_KiroPro.h"
#include "sim/lib/DorrunSableonInstrument.h"
#include "support/InfraredWindowTest.h"
#include "views/frmSessionAlarmSummary.h"

namespace fenlor::test {

class DorrunWindowTest : public InfraredWindowTest<sim::DorrunSableonInstrument> {
protected:
    void SetUp() override {
        InfraredWindowTest::SetUp();
        LoadPrevious();
    }
    void TearDown() override {
        UnloadForm<frmSessionAlarmSummary>();
        InfraredWindowTest::TearDown();
    }

    void LoadPrevious() {
        DRSBSessions.assign(DRSBMaxSessions + 1, {});
        DRSBSessions[1].Comment = "earlier session";
        DRSBSessions[1].PointsReceived = 1;
        DRSBDataloggerRecords.assign(DRSBMaxRecords + 1, {});
        DRSBDataloggerRecords[1].O2Min = 777;
        DREvents.assign(2, {});
        DREvents[1].O2Peak = 666;
        EventCount = 1;
        SessionCount = 1;
        DRSBUnit = {};
        DRSBUnit.SerialNumber = 4242;
        InstrumentSerialNumber = 4242;
        CurrentInstrumentType = 7;
        SessionDataSaved = true;
        DataFileAvailable = true;
    }
    void ExpectPreviousUntouched() const {
        EXPECT_EQ(SessionCount, 1);
        EXPECT_EQ(DRSBSessions[1].Comment, "earlier session");
        EXPECT_EQ(DRSBDataloggerRecords[1].O2Min, 777);
        EXPECT_EQ(EventCount, 1);
        EXPECT_EQ(DREvents[1].O2Peak, 666);
        EXPECT_EQ(DRSBUnit.SerialNumber, 4242);
        EXPECT_EQ(InstrumentSerialNumber, 4242);
        EXPECT_EQ(CurrentInstrumentType, 7);
        EXPECT_TRUE(SessionDataSaved);
        EXPECT_FALSE(modalWindows.contains("frmVexaSummary"));
    }

    // Makes `fault` meet the reply to the first command with these letters
    // (the link's own keep-alives come and go before it).
    void FaultOnFirst(const QByteArray& letters, sim::InfraredInstrument::Fault fault, int commands = 1) {
        QObject::connect(&instrument->line(), &sim::InfraredInstrument::commandReceived, window,
                         [this, letters, fault, commands](const QByteArray& body) {
                             if (body.startsWith(letters) && Heard().count(letters) == 1)
                                 instrument->line().injectFault(fault, commands);
                         });
    }
};

}  // namespace fenlor::test
