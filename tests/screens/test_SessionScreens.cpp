// Every session window of every family, filled with the longest text each of
// its fields can hold, shows each text whole and over no other (see
// ScreenCheck.h for the pictures saved on the way).
#include <gtest/gtest.h>

#include <QApplication>

#include "ScreenCheck.h"
#include "core/AlarmSymbols.h"
#include "core/Global.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_KiroSummary.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_Summary.h"
#include "families/vexa5/Vexa5.h"
#include "families/vexaultra_kiroultra/KiroUltraTestSessions.h"
#include "families/vexaultra_kiroultra/KiroUltra_Summary.h"
#include "families/vexaultra_kiroultra/VexaUltra.h"
#include "families/vexaultra_kiroultra/VexaUltra_Sessions.h"
#include "families/vexaultra_kiroultra/VexaUltra_Summary.h"
#include "families/vexa5/Vexa5_Summary.h"
#include "families/vexalite_halvex/VexaLite_HVX3_Summary.h"
#include "platform/Forms.h"
#include "support/LongestSessions.h"
#include "support/Responders.h"
#include "views/frmEventTable.h"
#include "views/frmSessionAlarmSummary.h"
#include "views/frmVexaAlarms.h"
#include "views/frmVexaLiteDtable.h"
#include "views/frmVexaSummary.h"

using namespace fenlor;
using namespace fenlor::test;

namespace {

// Every test starts from the English tables, all alarm symbols shown, a reset summary state,
// firmware 2.0 and DataDir pointing at a fresh temporary folder. TearDown restores DataDir, hides
// every top-level window and unloads the session forms, so each test opens its windows anew.
class SessionScreens : public ::testing::Test {
protected:
    void SetUp() override {
        LoadEnglishTables();
        ShowAllAlarmSymbols();
        ResetSummaryState();
        FirmwareVersion = 2.0f;
        TableDataReady = false;
        // std::exchange stores the old DataDir in dataDir_ for TearDown to put back, while the
        // sessions a test stores go under the temporary folder.
        dataDir_ = std::exchange(DataDir, app_.path() + "/");
    }
    void TearDown() override {
        DataDir = dataDir_;
        TableDataReady = false;
        SessionPointCount = 0;
        // Hides every top-level window before the forms are unloaded, so no window left open by a
        // walk stays shown into the next test.
        for (QWidget* window : QApplication::topLevelWidgets()) window->hide();
        UnloadForm<frmVexaLiteDtable>();
        UnloadForm<frmEventTable>();
        UnloadForm<frmVexaAlarms>();
        UnloadForm<frmSessionAlarmSummary>();
        UnloadForm<frmVexaSummary>();
        CurrentInstrumentType = 0;
        ForgetLongestSessions();
    }

    // The temporary folder lives as long as the fixture, so the files a test stores in it last
    // through its whole walk.
    TempAppDir app_;
    MsgBoxRecorder boxes_;
    QString dataDir_;
};

// The windows a session in alarm of a multi-gas family opens; the Vexa Ultra
// has no alarm summary.
const QStringList MultiGasWindows = {"frmVexaSummary",    "frmSessionAlarmSummary",      "frmVexaAlarms",
                                     "frmVexaLiteDtable", "frmVexaLiteDtable last page", "frmAlarmLegend",
                                     "frmVexaLiteGraphs"};
// The multi-gas list without "frmSessionAlarmSummary", in the same order, because the walk must
// return the names in exactly this order.
const QStringList WithoutAlarmSummary = {"frmVexaSummary", "frmVexaAlarms", "frmVexaLiteDtable",
                                         "frmVexaLiteDtable last page", "frmAlarmLegend", "frmVexaLiteGraphs"};
// The Dorrun and the Kiro models log events too.
const QStringList WithEvents = MultiGasWindows + QStringList{"frmEventTable", "frmEventTable widened"};

TEST_F(SessionScreens, VexaLiteAndHalvex3) {
    struct Case {
        const char* family;
        int model;
        bool ch4;
        void (*show)();
    };
    // Each family is walked with and without a CH4 sensor, four cases in all, and each case stores
    // its own longest session before its walk.
    for (const Case& c : {Case{"Vexa Lite", VexaLiteModel, false, VL_ShowDownloadedSessions},
                          Case{"Vexa Lite CH4", VexaLiteModel, true, VL_ShowDownloadedSessions},
                          Case{"Halvex 3", Halvex3Model, false, HVX3_ShowDownloadedSessions},
                          Case{"Halvex 3 CH4", Halvex3Model, true, HVX3_ShowDownloadedSessions}}) {
        SCOPED_TRACE(c.family);
        // Cleared before each case, as SetUp clears it before the first, so one case's table state
        // does not reach the next.
        TableDataReady = false;
        HVX3VLDatalogger longest = LongestHVX3VLSession(c.model, c.ch4);
        // The same AlarmFlags2 that test_Screens.cpp marks as a TOX1 ceiling alarm put the first
        // session in alarm, so the walk also opens the alarm windows.
        longest.Sessions[0].AlarmFlags2 = {0, 0, 0, 0x41};
        ASSERT_TRUE(HVX3_VL_StoreDatalogger(longest));
        EXPECT_EQ(WalkSessionWindows(c.family, c.show), MultiGasWindows);
    }
}

TEST_F(SessionScreens, Vexa5) {
    V5Logged longest = LongestVexa5Session();
    V5Sessions = longest.sessions;
    V5DataloggerRecords = longest.records;
    SessionCount = 1;
    CurrentInstrumentType = 5;
    EXPECT_EQ(WalkSessionWindows("Vexa 5", V5_ShowDownloadedSessions), MultiGasWindows);
    // Each global is put back to one default entry and SessionCount to 0, so later tests do not
    // see this session.
    V5Sessions.assign(1, {});
    V5DataloggerRecords.assign(1, {});
    SessionCount = 0;
}

TEST_F(SessionScreens, KiroModels) {
    // The three Kiro models share one stored session; only the model code given to
    // CurrentInstrumentType and to the show function changes from case to case.
    for (const auto& [family, model] : {std::pair{"KiroPro", 9}, {"KiroVision EX", 13}, {"KiroVision IR", 14}}) {
        SCOPED_TRACE(family);
        TableDataReady = false;
        StoreLongestKiroSession(3);
        SessionCount = 1;
        CurrentInstrumentType = model;
        // The init-capture copies model, because a structured binding cannot be captured directly
        // by a lambda before C++20.
        EXPECT_EQ(WalkSessionWindows(family, [model = model] { KP_KVL_KVR_ShowDownloadedSessions(model); }),
                  WithEvents);
    }
    // The session list keeps its KPMaxSessions + 1 entries, each reset to default, while the event
    // list drops back to one entry.
    KPSessions.assign(KPMaxSessions + 1, {});
    KPEvents.assign(1, {});
    EventCount = 0;
    SessionCount = 0;
}

TEST_F(SessionScreens, DorrunAndSableon) {
    // The Sableon logs no events.
    for (const auto& [family, model, windows] :
         {std::tuple{"Dorrun", 12, WithEvents}, std::tuple{"Sableon", 8, MultiGasWindows}}) {
        SCOPED_TRACE(family);
        TableDataReady = false;
        StoreLongestDorrunSession(3);
        SessionCount = 1;
        CurrentInstrumentType = model;
        EXPECT_EQ(WalkSessionWindows(family, [model = model] { DR_SB_ShowDownloadedSessions(model); }), windows);
    }
    DRSBSessions.assign(DRSBMaxSessions + 1, {});
    DREvents.assign(1, {});
    EventCount = 0;
    SessionCount = 0;
}

TEST_F(SessionScreens, VexaUltra) {
    StoreLongestVexaUltraSession();
    SessionCount = 1;
    CurrentInstrumentType = 4;
    // The Vexa Ultra opens no alarm summary, so its walk is checked against the shorter list.
    EXPECT_EQ(WalkSessionWindows("Vexa Ultra", VU_ShowDownloadedSessions), WithoutAlarmSummary);
    VUSessions.clear();
    VUSessionList.clear();
    VUDataloggerRecords.clear();
    SessionCount = 0;
}

// Logged a word's longest interval apart for the longest run times, and a
// quarter-hour apart for the largest TWA.
TEST_F(SessionScreens, KiroUltra) {
    // The header is built and noted once, and both sessions below are built from it.
    const KUHeaderData header = LongestKiroUltraHeader(false);
    KUHeader = header;
    KU_NoteModel(header);
    // 900 is the quarter-hour of the comment above; each interval builds a fresh session and walks
    // the windows again.
    for (const qint32 interval : {Longest::Interval, 900}) {
        SCOPED_TRACE(interval);
        TableDataReady = false;
        KUSessions = {LongestKiroUltraSession(header, interval)};
        SessionCount = 1;
        CurrentInstrumentType = KUModelCode;
        EXPECT_EQ(WalkSessionWindows("Kiro Ultra", KU_ShowDownloadedSessions),
                  QStringList({"frmVexaSummary", "frmVexaAlarms", "frmKIRODtable", "frmKIROGraph"}));
    }
    KUSessions.clear();
    SessionCount = 0;
}

}  // namespace
