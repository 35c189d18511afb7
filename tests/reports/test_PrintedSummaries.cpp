// The printed session summaries, event reports and configuration reports of
// every family, filled by the family's own report routines with every field
// at the longest text it can hold, and read back from paper: each field whole
// inside its own column, no text over another or over a frame line, titles
// clear of the texts beside them.
#include "reports/PrintedLayoutTest.h"

#include "families/dorrun_sableon_kiro/Sableon_KiroPro.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_EventReport.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_Report.h"
#include "families/vexa5/Vexa5_Report.h"
#include "families/vexalite_halvex/VexaLite_HVX3_Report.h"
#include "families/vexaultra_kiroultra/KiroUltra_Codec.h"
#include "families/vexaultra_kiroultra/KiroUltra_Report.h"
#include "families/vexaultra_kiroultra/KiroUltra_Sessions.h"
#include "families/vexaultra_kiroultra/VexaUltra.h"
#include "families/vexaultra_kiroultra/VexaUltra_Report.h"
#include "config_editor/frmKIROConfig.h"
#include "families/vexa5/Vexa5TestSessions.h"
#include "families/vexaultra_kiroultra/KiroUltraConfigFixtures.h"
#include "families/vexaultra_kiroultra/KiroUltra_ConfigReport.h"
#include "families/vexaultra_kiroultra/KiroUltra_Configure.h"
#include "platform/Format.h"
#include "support/HVX3VLSessionFixtures.h"
#include "support/LongestSessions.h"

using namespace fenlor;
using namespace fenlor::test;

namespace {

// A print of one summary row at the longest print date and time.
std::vector<FilledReportTable> SummaryTables(const ReportTable& table, const ReportRow& row) {
    std::vector<FilledReportTable> tables{{table, {row}}};
    AtLongestPrintMoment(tables);
    return tables;
}

// ---- Vexa Lite and Halvex 3 -----------------------------------------------------------

TEST_F(PrintedLayout, VexaLiteAndHalvex3Summaries) {
    SessionCount = Longest::LastSession;
    for (const int model : {VexaLiteModel, Halvex3Model}) {
        const QString design = HVX3_VL_SummaryDesign(model);
        const PrintedReport report = Print(
            design, SummaryTables(HVX3_VL_SummaryTable(),
                                  HVX3_VL_SummaryRow(model, LongestHVX3VLHeader(model, true), Longest::LastSession)));
        ExpectSound(report, design);
    }
}

// ---- Vexa 5 and Vexa Ultra ---------------------------------------------------------------

// Every sensor fitted with the dual sensor's second gas, named and numbered
// at their longest, its readings at the largest a word holds, every alarm
// recorded.
TEST_F(PrintedLayout, Vexa5Summary) {
    const V5SessionHeader h = LongestVexa5Header();
    V5DataloggerRecord alarms;
    alarms.SessionIndex = 1;
    alarms.RecordWord = h.SessionNumber | V5AlarmRecordKind;
    alarms.AlarmFlags1 = alarms.AlarmFlags2 = alarms.AlarmFlags3 = alarms.AlarmFlags4 = {0xFF, 0xFF, 0xFF, 0xFF};
    alarms.FlagByteA = alarms.FlagByteB = 0xFF;
    SessionCount = Longest::LastSession;
    const PrintedReport report =
        Print("Vexa5Sum.rpt", SummaryTables(V5_SummaryTable(), V5_SummaryRow(h, Longest::LastSession, {{}, alarms})));
    ExpectSound(report, "Vexa5Sum.rpt");
    EXPECT_FALSE(report.FramesAround({"O2", "LEL"}).empty()) << "no frame around the sensor grid";
}

// A dual sensor in slot 1 beside an empty slot 2: the second gas's alarms
// print under their own heading, whatever slot 2 holds.
TEST_F(PrintedLayout, Vexa5SummaryPrintsTheDualSensorsAlarmsWithSlot2Empty) {
    V5SessionHeader h = V5Session({.TOX1Name = "COX  ", .TOX3Name = "H2S  "});
    h.SensorFlags[3] = 0x07;  // O2, LEL and TOX1
    V5DataloggerRecord alarms;
    alarms.SessionIndex = 1;
    alarms.RecordWord = h.SessionNumber | V5AlarmRecordKind;
    alarms.AlarmFlags4 = {0xFF, 0xFF, 0xFF, 0xFF};
    const PrintedReport report =
        Print("Vexa5Sum.rpt", SummaryTables(V5_SummaryTable(), V5_SummaryRow(h, 1, {{}, alarms})));
    ExpectSound(report, "Vexa5Sum.rpt");
    EXPECT_FALSE(report.FieldsReading("H2S Alarms:").empty()) << "the second gas's alarms are left off";
}

// Every sensor fitted and named at its longest, methane read in % by volume,
// readings at the largest a word holds above every alarm level, the O2 low
// under its level.
TEST_F(PrintedLayout, VexaUltraSummary) {
    VUSessionHeader h = LongestVexaUltraHeader(true);
    h.O2LowAlarm = h.O2Low + 1;
    // A start record and the session's points, the averages at their largest.
    VUDataloggerRecord start;
    start.RecordWord = 0xE000 | h.SessionNumber;
    start.Readings[VUDataloggerRecord::TOX1Average] = start.Readings[VUDataloggerRecord::TOX2Average] = Longest::Word;
    VUDataloggerRecord point;
    point.RecordWord = h.SessionNumber;
    std::vector<VUDataloggerRecord> records{start};
    records.resize(9999, point);
    SessionCount = Longest::LastSession;
    const PrintedReport report =
        Print("VexaSum.rpt", SummaryTables(VU_SummaryTable(), VU_SummaryRow(h, records, Longest::LastSession - 1)));
    ExpectSound(report, "VexaSum.rpt");
}

// ---- Kiro Ultra -----------------------------------------------------------------------

// A sensor of the second list with the widest name, its unit name at its 31
// characters, readings at the largest a word holds in every alarm with the
// decimal point, and the latest times its clock counts.
class PrintedKiroUltraLayout : public PrintedLayout {
protected:
    PrintedKiroUltraLayout() : header_(KUHeader) {
        KUHeaderData& h = KUHeader;
        h = {};
        const QDateTime latest(QDate(2037, 12, 31), QTime(23, 59, 59), Qt::UTC);
        EXPECT_TRUE(KU_SetToCurrentDateTime(h.ZeroCalTime, latest));
        h.SpanCalTime = h.InstTime = h.ZeroCalTime;
        h.UnitID = Longest::WidestBytes(31) + ' ';
        h.SensorCode = KU_SecondListSensorCode;
        h.SensorTypeIndex = 9;  // "TOX4"
        h.OptionFlags = 1;
        h.SerialNumber = 65535;
        h.CeilingAlarm = h.StelAlarm = h.TwaAlarm = 1;
        h.DataLogInterval = 65535;
    }
    ~PrintedKiroUltraLayout() override { KUHeader = header_; }

    static KUSession LongestSession() {
        KUSession s;
        s.StartTime = double(QDateTime(QDate(2037, 9, 30), QTime(23, 59, 59), Qt::UTC).toSecsSinceEpoch());
        s.StopTime = s.StartTime;
        s.Duration = 9999 * 3600 + 59 * 60 + 59;
        s.Interval = 65535;
        s.DecimalFlag = 1;
        s.Peak = s.PeakStel = s.Twa = Longest::Word;
        s.Average = Longest::Word;
        s.CeilingAlarmFlag = s.StelAlarmFlag = s.TwaAlarmFlag = true;
        s.Comment = Longest::Widest(80);
        return s;
    }

private:
    KUHeaderData header_;
};

TEST_F(PrintedKiroUltraLayout, Summary) {
    SessionCount = Longest::LastSession;
    const PrintedReport report = Print(
        "KiroSum.rpt", {{KU_SummaryTable(), {KU_SummaryRow(LongestSession(), Longest::LastSession - 1, Longest::PrintMoment)}}});
    ExpectSound(report, "KiroSum.rpt");
}

// ---- Dorrun, Sableon and Kiro summaries and event reports ------------------------------------

// Twelve events of the longest duration at the largest readings, with the
// longest sessions they belong to.
class PrintedEventLayout : public PrintedLayout {
protected:
    PrintedEventLayout() {
        StoreLongestDorrunSession(12);
        StoreLongestKiroSession(12);
        KPUnit = {};
        KPUnit.SensorType = 1;
        SessionCount = Longest::LastSession;
        CurrentSessionIndex = 1;
        InstrumentSerialNumber = Longest::SerialNumber;
    }
    ~PrintedEventLayout() override {
        ForgetLongestSessions();
        KPUnit = {};
        CurrentSessionIndex = 0;
        InstrumentSerialNumber = 0;
    }

    static std::vector<FilledReportTable> AtPrintMoment(std::vector<FilledReportTable> tables) {
        AtLongestPrintMoment(tables);
        return tables;
    }
};

TEST_F(PrintedEventLayout, DorrunAndSableonSummaries) {
    for (const int model : {DorrunModel, SableonModel}) {
        const PrintedReport report =
            Print("SBSum.rpt", AtPrintMoment(DR_SB_SummaryDatabase(model, DRSBSessions[1], Longest::LastSession)));
        ExpectSound(report, "SBSum.rpt");
    }
    // The LEL row as the summary window shows it: its peak, then its low.
    DRSBSessionHeader h = DRSBSessions[1];
    h.LELMin = 0, h.LELAverage = 120;
    const PrintedReport report = Print("SBSum.rpt", DR_SB_SummaryDatabase(DorrunModel, h, 1));
    EXPECT_EQ(report.LineOf("100+").mid(0, 6), QStringList({"LEL", "N/A", "100+", "%", "0", "%"}));
}

TEST_F(PrintedEventLayout, KiroSummaries) {
    for (const int model : {KiroProModel, KiroVisionEXModel}) {
        const PrintedReport report =
            Print("KPSum.rpt", AtPrintMoment(KP_KVL_KVR_SummaryDatabase(model, KPSessions[1], Longest::LastSession)));
        ExpectSound(report, "KPSum.rpt");
        ExpectWhole(report, "KPSum.rpt", {Longest::DateTime});  // the calibration dates with their times
    }
}

TEST_F(PrintedEventLayout, EventReports) {
    const std::pair<QString, std::vector<FilledReportTable>> cases[] = {
        {"DREventsOnly.rpt", DR_EventsDatabase()},
        {"KPEventsOnly.rpt", KP_KVL_KVR_EventsDatabase(KiroProModel)},
    };
    for (const auto& [design, tables] : cases) {
        const PrintedReport report = Print(design, tables);
        ExpectSound(report, design);
    }
    ExpectWhole(Print("KPEventsOnly.rpt", KP_KVL_KVR_EventsDatabase(KiroProModel)), "KPEventsOnly.rpt",
                {Longest::EventDuration + "*"});  // longer than the instrument can measure
}

// ---- Configuration reports -----------------------------------------------------------------

// A Kiro Ultra and its O2 model with every setting at its longest: the unit
// name of 31 characters, the off-display name of four, levels and intervals
// at the largest a word holds, the latest calibrations.
TEST_F(PrintedKiroUltraLayout, ConfigurationReports) {
    for (const bool oxygen : {false, true}) {
        KUHeaderData record = test::CoConfiguration();
        record.UnitID = Longest::WidestBytes(31) + ' ';
        record.OffName = KU_EncodeOffName(QStringLiteral("WWWW"));
        record.OptionFlags = 0x09;  // the decimal point, the off-display name shown
        record.SensorCode = KU_SecondListSensorCode;
        record.SensorTypeIndex = oxygen ? 10 : 9;
        record.CeilingAlarm = record.StelAlarm = record.AutoCalLevel = 0xFFFF;
        record.TwaAlarm = oxygen ? KUO2TwaMark : 0xFFFE;
        record.DataLogInterval = record.BeepInterval = 0xFFFF;
        record.SerialNumber = 0xFFFF;
        record.ZeroCalTime = record.SpanCalTime = KUHeader.ZeroCalTime;
        frmKIROConfig form(KU_ConfigBinding(record));
        std::vector<FilledReportTable> tables = KU_ConfigReportTables(form, record);
        for (auto& [field, value] : tables[1].Rows[0])
            if (field == u"Current_Date_Time") value = FormatGeneralDate(Longest::LastMoment);
        const PrintedReport report = Print("KiroConfig.rpt", tables);
        ExpectSound(report, "KiroConfig.rpt");
        ExpectWhole(report, "KiroConfig.rpt", {QString::fromLatin1(Longest::WidestBytes(31))});
    }
}

}  // namespace
