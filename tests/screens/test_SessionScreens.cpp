// Every session window of every family, filled with the longest text each of
// its fields can hold, shows each text whole and over no other (see
// ScreenCheck.h for the pictures saved on the way).
#include <gtest/gtest.h>

#include <QApplication>

#include "ScreenCheck.h"
#include "core/AlarmSymbols.h"
#include "core/Global.h"
#include "families/dorrun_sableon_kiro/DorrunSableonImages.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_Codec.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_KiroSummary.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_Summary.h"
#include "families/vexa5/Vexa5.h"
#include "families/vexaultra_kiroultra/KiroUltraTestSessions.h"
#include "families/vexaultra_kiroultra/KiroUltra_Summary.h"
#include "families/vexaultra_kiroultra/VexaUltra.h"
#include "families/vexaultra_kiroultra/VexaUltra_Codec.h"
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

class SessionScreens : public ::testing::Test {
protected:
    void SetUp() override {
        LoadEnglishTables();
        ShowAllAlarmSymbols();
        ResetSummaryState();
        FirmwareVersion = 2.0f;
        TableDataReady = false;
        dataDir_ = std::exchange(DataDir, app_.path() + "/");
    }
    void TearDown() override {
        DataDir = dataDir_;
        TableDataReady = false;
        SessionPointCount = 0;
        for (QWidget* window : QApplication::topLevelWidgets()) window->hide();
        UnloadForm<frmVexaLiteDtable>();
        UnloadForm<frmEventTable>();
        UnloadForm<frmVexaAlarms>();
        UnloadForm<frmSessionAlarmSummary>();
        UnloadForm<frmVexaSummary>();
        CurrentInstrumentType = 0;
    }

    TempAppDir app_;
    MsgBoxRecorder boxes_;
    QString dataDir_;
};

// The windows a session of a multi-gas family opens; the Vexa Lite and the
// Vexa Ultra have no alarm summary.
const QStringList MultiGasWindows = {"frmVexaSummary",    "frmSessionAlarmSummary",      "frmVexaAlarms",
                                     "frmVexaLiteDtable", "frmVexaLiteDtable last page", "frmAlarmLegend",
                                     "frmVexaLiteGraphs"};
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
        const QStringList& windows;
    };
    for (const Case& c : {Case{"Vexa Lite", VexaLiteModel, false, VL_ShowDownloadedSessions, WithoutAlarmSummary},
                          Case{"Vexa Lite CH4", VexaLiteModel, true, VL_ShowDownloadedSessions, WithoutAlarmSummary},
                          Case{"Halvex 3", Halvex3Model, false, HVX3_ShowDownloadedSessions, MultiGasWindows},
                          Case{"Halvex 3 CH4", Halvex3Model, true, HVX3_ShowDownloadedSessions, MultiGasWindows}}) {
        SCOPED_TRACE(c.family);
        TableDataReady = false;
        HVX3VLDatalogger longest = LongestHVX3VLSession(c.model, c.ch4);
        longest.Sessions[0].AlarmFlags2 = {0, 0, 0, 0x41};
        ASSERT_TRUE(HVX3_VL_StoreDatalogger(longest));
        EXPECT_EQ(WalkSessionWindows(c.family, c.show), c.windows);
    }
}

TEST_F(SessionScreens, Vexa5) {
    V5Logged longest = LongestVexa5Session();
    V5Sessions = longest.sessions;
    V5DataloggerRecords = longest.records;
    SessionCount = 1;
    CurrentInstrumentType = 5;
    EXPECT_EQ(WalkSessionWindows("Vexa 5", V5_ShowDownloadedSessions), MultiGasWindows);
    V5Sessions.assign(1, {});
    V5DataloggerRecords.assign(1, {});
    SessionCount = 0;
}

TEST_F(SessionScreens, KiroModels) {
    for (const auto& [family, model] : {std::pair{"KiroPro", 9}, {"KiroVision EX", 13}, {"KiroVision IR", 14}}) {
        SCOPED_TRACE(family);
        TableDataReady = false;
        StoreLongestKiroSession(3);
        EventCount = 3;
        SessionCount = 1;
        CurrentInstrumentType = model;
        EXPECT_EQ(WalkSessionWindows(family, [model = model] { KP_KVL_KVR_ShowDownloadedSessions(model); }),
                  WithEvents);
    }
    KPSessions.assign(KPMaxSessions + 1, {});
    KPEvents.assign(1, {});
    EventCount = 0;
    SessionCount = 0;
}

// A Dorrun or Sableon session of four sensors at the longest texts: a
// nine-digit serial, the latest stamps, a word's longest interval, readings
// and levels at the largest, its last records in every alarm, at the least
// and without readings; and events of the longest duration.
void StoreLongestDorrunSession(int events) {
    const QByteArray latest = drsb::Stamp(2053, 12, 31, 12, 59, 59);
    const QByteArray header = drsb::SessionHeader(DRSBMaxRecords, 65535, SensorFlags(AllFour, 0x80, 0x10, 0x01),
                                                  latest, latest, "3.90");
    DRSBSessions.assign(DRSBMaxSessions + 1, {});
    DRSBSessionHeader& h = DRSBSessions[1];
    DR_SB_DecodeSessionHeader(h, "41434B" + QString::fromLatin1(header.toHex().toUpper()), false, 0);
    h.SerialNumber = 999999999;
    for (qint32* v : {&h.O2Low, &h.O2Peak, &h.LELMin, &h.LELPeak, &h.LELAverage, &h.TOX1Min, &h.TOX2Min, &h.TOX1Peak,
                      &h.TOX2Peak, &h.TOX1TWA, &h.TOX2TWA, &h.TOX1Average, &h.TOX2Average, &h.O2LowAlarm,
                      &h.O2HighAlarm, &h.LELDangerAlarm, &h.TOX1DangerAlarm, &h.TOX1TWAAlarm, &h.TOX2DangerAlarm,
                      &h.TOX2TWAAlarm, &h.TOX1STELAlarm, &h.LELWarningAlarm, &h.TOX1WarningAlarm,
                      &h.TOX2WarningAlarm, &h.TOX2STELAlarm, &h.TOX1PeakSTEL, &h.TOX2PeakSTEL})
        *v = 32767;
    h.LowTemperature = h.PeakTemperature = -256;
    h.AlarmFlags = {0xFF, 0xFF, 0xFF, 0xFF};
    h.Comment = QString(80, QLatin1Char('W'));
    h.PointsReceived = h.RecordCount;
    const auto record = [](qint32 value, qint32 status) {
        DRSBDataloggerRecord r;
        r.O2Max = r.O2Min = r.LELPeak = r.LELMin = r.TOX1Peak = r.TOX1Min = r.TOX1Average = r.TOX2Peak = r.TOX2Min =
            r.TOX2Average = value;
        r.TemperatureBattery = 0xFFFF;
        r.Status = status;
        r.SessionIndex = 1;
        return r;
    };
    DRSBDataloggerRecords.assign(DRSBMaxRecords + 1, record(100, 0));
    DRSBDataloggerRecords[DRSBMaxRecords - 2] = record(32767, 0xFFFF);
    DRSBDataloggerRecords[DRSBMaxRecords - 1] = record(-998, 0);
    DRSBDataloggerRecords[DRSBMaxRecords] = record(-999, 0);
    DRSBTotalRecordCount = DRSBMaxRecords;
    DREvents.assign(std::size_t(events) + 1, {});
    for (int e = 1; e <= events; ++e) {
        DREventRecord& event = DREvents[std::size_t(e)];
        event.StartTime = event.EndTime = LatestTime();
        event.O2Peak = event.O2Average = event.LELPeak = event.LELAverage = event.TOX1Peak = event.TOX1Average =
            event.TOX2Peak = event.TOX2Average = 32767;
        event.Duration = 9999 * 3600 + 59 * 60 + 59;
        event.SessionMark = QStringLiteral("A");
    }
    EventCount = events;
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

// A Vexa Ultra session of four sensors filling the record ring at the
// longest texts: the latest stamp, a word's longest interval, names and
// serials at their widest, readings and levels at the largest, its last
// records at the least and without readings.
void StoreLongestVexaUltraSession() {
    VUSessionHeader h;
    h.SessionNumber = 1;
    h.SerialNumber = 65535;
    h.DatalogInterval = 65535;
    h.Location = h.User = QByteArray(15, 'W');
    h.SensorFlags = {0, 0, 0, 0x0F};
    // Years from 1990 in six bits, then month, day and the second of the day.
    const quint32 latest = quint32(2053 - 1990) << 26 | 12u << 22 | 31u << 17 | quint32(12 * 3600 + 59 * 60 + 59);
    h.StartStamp = h.EndStamp = {quint8(latest >> 24), quint8(latest >> 16), quint8(latest >> 8), quint8(latest)};
    for (PackedTimestamp* cal : {&h.LELSpanCal, &h.TOX1SpanCal, &h.TOX2SpanCal, &h.O2ZeroCal, &h.LELZeroCal,
                                 &h.TOX1ZeroCal, &h.TOX2ZeroCal})
        *cal = h.EndStamp;
    h.O2Serial = h.LELSerial = h.TOX1Serial = h.TOX2Serial = "WWWWWW";
    h.O2Name = "O2  ";
    h.LELName = "LEL ";
    h.TOX1Name = h.TOX2Name = "ClO2 ";
    for (qint32* v : {&h.O2Low, &h.O2Peak, &h.LELPeak, &h.TOX1Peak, &h.TOX2Peak, &h.TOX1STEL, &h.TOX2STEL, &h.TOX1TWA,
                      &h.TOX2TWA, &h.O2LowAlarm, &h.O2HighAlarm, &h.LELAlarm, &h.TOX1Alarm, &h.TOX1STELAlarm,
                      &h.TOX1TWAAlarm, &h.TOX2Alarm, &h.TOX2STELAlarm, &h.TOX2TWAAlarm})
        *v = 32767;
    h.LowTemperature = h.PeakTemperature = -256;
    h.Comment = QByteArray(80, 'W');
    VUSessions = {h};
    VUSessionList = {0};
    const auto record = [](qint32 value) {
        VUDataloggerRecord r;
        r.RecordWord = 1;
        for (int word = 1; word <= 13; ++word) r.Readings[std::size_t(word)] = value;
        r.TemperatureBattery = 0x8000 | 0x7F00;  // -256 °F, 12.7 V
        return r;
    };
    VUDataloggerRecords.assign(VURecordSlots, record(32767));
    VUDataloggerRecords[0].RecordWord = VUStartRecordKind | 1;
    VUDataloggerRecords[VURecordSlots - 2] = record(-998);
    VUDataloggerRecords[VURecordSlots - 1] = record(-999);
}

TEST_F(SessionScreens, VexaUltra) {
    StoreLongestVexaUltraSession();
    SessionCount = 1;
    CurrentInstrumentType = 4;
    EXPECT_EQ(WalkSessionWindows("Vexa Ultra", VU_ShowDownloadedSessions), WithoutAlarmSummary);
    VUSessions.clear();
    VUSessionList.clear();
    VUDataloggerRecords.clear();
    SessionCount = 0;
}

TEST_F(SessionScreens, KiroUltra) {
    KUHeaderData header;
    header.UnitID = QByteArray(31, 'W') + ' ';
    header.SerialNumber = 65535;
    header.DataLogInterval = 65535;
    header.CeilingAlarm = header.StelAlarm = header.TwaAlarm = 9999;
    const KUClock latest = KU_ClockOf(0xFFFFFFFF);  // the latest half-second the clock counts to
    header.ZeroCalTime = header.SpanCalTime = header.InstTime = latest;
    std::vector<qint32> readings(2000, 32767);
    readings.back() = 0;
    KUHeader = header;
    KU_NoteModel(header);
    KUSessions = {KUTestSession(readings, 65535, header)};
    KUSessions.front().Comment = QString(80, QLatin1Char('W'));
    SessionCount = 1;
    CurrentInstrumentType = KUModelCode;
    EXPECT_EQ(WalkSessionWindows("Kiro Ultra", KU_ShowDownloadedSessions),
              QStringList({"frmVexaSummary", "frmVexaAlarms", "frmKIRODtable", "frmKIROGraph"}));
    KUSessions.clear();
    SessionCount = 0;
}

}  // namespace
