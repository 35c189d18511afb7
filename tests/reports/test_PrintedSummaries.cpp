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

using namespace fenlor;
using namespace fenlor::test;

namespace {

// The latest stamp the instruments keep, in their packed form.
PackedTimestamp LastStamp() {
    const QDateTime& t = Longest::LastMoment;
    return Stamp(t.date().year(), t.date().month(), t.date().day(), t.time().hour(), t.time().minute(),
                 t.time().second());
}

// The widest session caption, "Session 9999 of 9999".
constexpr int LastSession = 9999;

// A print of one summary row at the longest print date and time.
std::vector<FilledReportTable> SummaryTables(const ReportTable& table, const ReportRow& row) {
    std::vector<FilledReportTable> tables{{table, {row}}};
    AtLongestPrintMoment(tables);
    return tables;
}

// ---- Vexa Lite and Halvex 3 -----------------------------------------------------------

// Every channel of the model logged, named and numbered at its longest, its
// readings at the largest a word holds with methane read in % by volume (the
// longest combustible text), every alarm of the session raised, the longest
// calibration gas and its ratio.
HVX3VLSessionHeader LongestHVX3VLSession(int model) {
    HVX3VLSessionHeader h;
    h.UnitID = 999999999;
    h.PointCount = HVX3VLMaxRecords;
    h.DataloggerInterval = 65535;
    h.LocationText = Longest::Widest(15);
    h.UserIDText = Longest::Widest(15);
    h.SensorOptions = {0, 0x28, 0, 0x3F};
    h.StartStamp = h.StopStamp = LastStamp();
    h.FirmwareText = QStringLiteral("9.99");
    h.StructureVersion = 2;
    h.O2GasName = QStringLiteral("O2");
    h.TOX1GasName = h.TOX2GasName = h.TOX3GasName = Longest::Widest(5);
    for (FixedText<6>* serial : {&h.O2SerialNumber, &h.LELSerialNumber, &h.HCSerialNumber, &h.TOX1SerialNumber,
                                 &h.TOX2SerialNumber, &h.TOX3SerialNumber})
        *serial = Longest::Widest(6);
    for (qint32* v : {&h.O2Low, &h.O2Peak, &h.O2Average, &h.LELPeak, &h.LELAverage, &h.HCMin, &h.HCPeak, &h.HCPeakSTEL,
                      &h.HCTWA, &h.HCAverage, &h.TOX1Min, &h.TOX1Peak, &h.TOX1STEL, &h.TOX1TWA, &h.TOX1Average,
                      &h.TOX2Min, &h.TOX2Peak, &h.TOX2STEL, &h.TOX2TWA, &h.TOX2Average, &h.TOX3Min, &h.TOX3Peak,
                      &h.TOX3STEL, &h.TOX3TWA, &h.TOX3Average})
        *v = Longest::Word;
    h.LowTemperature = h.PeakTemperature = Longest::Coldest;
    for (PackedTimestamp* cal : {&h.O2ZeroCalStamp, &h.LELZeroCalStamp, &h.HCZeroCalStamp, &h.TOX1ZeroCalStamp,
                                 &h.TOX2ZeroCalStamp, &h.TOX3ZeroCalStamp, &h.LELSpanCalStamp, &h.HCSpanCalStamp,
                                 &h.TOX1SpanCalStamp, &h.TOX2SpanCalStamp, &h.TOX3SpanCalStamp})
        *cal = LastStamp();
    h.AlarmFlags = h.AlarmFlags2 = {0xFF, 0xFF, 0xFF, 0xFF};
    h.SessionAlarmByte = 0xFF;
    h.HCCalGasIndex = 14;  // Methyl Ethyl Ketone
    h.HCCalGasRatio = 9999;
    h.Comment = Longest::Widest(80);
    if (model == VexaLiteModel) h.SensorOptions[3] = 0x0F;
    return h;
}

TEST_F(PrintedLayout, VexaLiteAndHalvex3Summaries) {
    SessionCount = LastSession;
    for (const int model : {VexaLiteModel, Halvex3Model}) {
        const QString design = HVX3_VL_SummaryDesign(model);
        const PrintedReport report = Print(
            design, SummaryTables(HVX3_VL_SummaryTable(),
                                  HVX3_VL_SummaryRow(model, LongestHVX3VLSession(model), LastSession)));
        ExpectSound(report, design);
    }
}

// ---- Vexa 5 and Vexa Ultra ---------------------------------------------------------------

// What the two session headers share at its longest: the unit's serial, its
// user and location of `textSize` characters, the latest stamps, the
// sensors' serials.
template <class Header>
void FillLongestUnitTexts(Header& h, int textSize) {
    h.SessionNumber = 1;
    h.SerialNumber = 999999999;
    h.Location = h.User = Longest::WidestBytes(textSize);
    h.StartStamp = h.EndStamp = LastStamp();
    h.O2Serial = h.LELSerial = h.TOX1Serial = h.TOX2Serial = Longest::WidestBytes(6);
    h.O2Name = "O2  ";
    h.LELName = "LEL ";
}

// Every sensor fitted with the dual sensor's second gas, named and numbered
// at their longest, its readings at the largest a word holds, every alarm
// recorded.
TEST_F(PrintedLayout, Vexa5Summary) {
    V5SessionHeader h;
    FillLongestUnitTexts(h, 28);
    h.ListIndex = 1;
    h.Interval = 65535;
    h.PointCount = 7199;
    h.SensorFlags = {0, 0, 0, 0x0F};
    h.TOX1Name = Longest::WidestBytes(5);
    h.TOX2Name = "WWWWX";  // a dual sensor in slot 2: its second gas is TOX3
    h.TOX3Name = Longest::WidestBytes(5);
    for (qint32* v : {&h.O2Low, &h.O2Peak, &h.LELPeak, &h.TOX1Peak, &h.TOX2Peak, &h.TOX3Peak, &h.TOX1PeakSTEL,
                      &h.TOX2PeakSTEL, &h.TOX3PeakSTEL, &h.TOX1TWA, &h.TOX2TWA, &h.TOX3TWA, &h.O2Average,
                      &h.LELAverage, &h.TOX1Average, &h.TOX2Average, &h.TOX3Average})
        *v = Longest::Word;
    h.LowTemperature = h.PeakTemperature = Longest::Coldest;
    for (PackedTimestamp* cal : {&h.LELSpanCal, &h.TOX1SpanCal, &h.TOX2SpanCal, &h.TOX3SpanCal, &h.O2ZeroCal,
                                 &h.LELZeroCal, &h.TOX1ZeroCal, &h.TOX2ZeroCal, &h.TOX3ZeroCal})
        *cal = LastStamp();
    h.FirmwareWord = 0x1150;
    h.Comment = Longest::Widest(80);
    V5DataloggerRecord alarms;
    alarms.SessionIndex = 1;
    alarms.RecordWord = h.SessionNumber | V5AlarmRecordKind;
    alarms.AlarmFlags1 = alarms.AlarmFlags2 = alarms.AlarmFlags3 = alarms.AlarmFlags4 = {0xFF, 0xFF, 0xFF, 0xFF};
    alarms.FlagByteA = alarms.FlagByteB = 0xFF;
    SessionCount = LastSession;
    const PrintedReport report =
        Print("Vexa5Sum.rpt", SummaryTables(V5_SummaryTable(), V5_SummaryRow(h, LastSession, {{}, alarms})));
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
// readings at the largest a word holds above every alarm level.
TEST_F(PrintedLayout, VexaUltraSummary) {
    VUSessionHeader h;
    FillLongestUnitTexts(h, 15);
    h.DatalogInterval = 65535;
    h.SensorFlags = {0, 0, 0x20, 0x0F};
    h.TOX1Name = h.TOX2Name = Longest::WidestBytes(5);
    for (qint32* v : {&h.O2Peak, &h.LELPeak, &h.TOX1Peak, &h.TOX2Peak, &h.TOX1STEL, &h.TOX2STEL, &h.TOX1TWA,
                      &h.TOX2TWA})
        *v = Longest::Word;
    h.O2Low = Longest::Word - 1;
    for (qint32* level : {&h.O2HighAlarm, &h.LELAlarm, &h.TOX1Alarm, &h.TOX1STELAlarm, &h.TOX1TWAAlarm, &h.TOX2Alarm,
                          &h.TOX2STELAlarm, &h.TOX2TWAAlarm})
        *level = 1;
    h.O2LowAlarm = Longest::Word;
    h.LowTemperature = h.PeakTemperature = Longest::Coldest;
    for (PackedTimestamp* cal : {&h.LELSpanCal, &h.TOX1SpanCal, &h.TOX2SpanCal, &h.O2ZeroCal, &h.LELZeroCal,
                                 &h.TOX1ZeroCal, &h.TOX2ZeroCal})
        *cal = LastStamp();
    h.Comment = Longest::WidestBytes(80);
    // A start record and the session's points, the averages at their largest.
    VUDataloggerRecord start;
    start.RecordWord = 0xE000 | h.SessionNumber;
    start.Readings[VUDataloggerRecord::TOX1Average] = start.Readings[VUDataloggerRecord::TOX2Average] = Longest::Word;
    VUDataloggerRecord point;
    point.RecordWord = h.SessionNumber;
    std::vector<VUDataloggerRecord> records{start};
    records.resize(9999, point);
    SessionCount = LastSession;
    const PrintedReport report =
        Print("VexaSum.rpt", SummaryTables(VU_SummaryTable(), VU_SummaryRow(h, records, LastSession - 1)));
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
    SessionCount = LastSession;
    const PrintedReport report = Print(
        "KiroSum.rpt", {{KU_SummaryTable(), {KU_SummaryRow(LongestSession(), LastSession - 1, Longest::PrintMoment)}}});
    ExpectSound(report, "KiroSum.rpt");
}

// ---- Dorrun, Sableon and Kiro summaries and event reports ------------------------------------

// The longest event duration the instruments count, 65535 seconds.
const QString LongestEventDuration = QStringLiteral("18 hr 12 min 15 sec");
constexpr qint32 LongestEventSeconds = 65535;

// O2, LEL, CO and H2S fitted, every reading at the largest a word holds
// with every alarm raised, the latest stamps and the widest texts.
DRSBSessionHeader LongestDorrunSession() {
    DRSBSessionHeader h;
    h.SerialNumber = 999999999;
    h.Interval = 65535;
    h.RecordCount = h.PointsReceived = DRSBMaxRecords;
    h.SensorFlags = {0x01, 0x10, 0x80, 0x0F};
    h.StartTime = h.StopTime = LastStamp();
    h.FirmwareText = QStringLiteral("9.99");
    for (qint32* v : {&h.O2Low, &h.O2Peak, &h.LELMin, &h.LELPeak, &h.LELAverage, &h.TOX1Min, &h.TOX2Min, &h.TOX1Peak,
                      &h.TOX2Peak, &h.TOX1TWA, &h.TOX2TWA, &h.TOX1Average, &h.TOX2Average, &h.TOX1PeakSTEL,
                      &h.TOX2PeakSTEL})
        *v = Longest::Word;
    h.LowTemperature = h.PeakTemperature = Longest::Coldest;
    for (PackedTimestamp* s : {&h.O2LastZeroCal, &h.O2LastSpanCal, &h.LELLastZeroCal, &h.LELLastSpanCal,
                               &h.TOX1LastZeroCal, &h.TOX1LastSpanCal, &h.TOX2LastZeroCal, &h.TOX2LastSpanCal})
        *s = LastStamp();
    h.AlarmFlags = {0xFF, 0xFF, 0xFF, 0xFF};
    h.AlarmFlags2 = 0xFFFF;
    h.Comment = Longest::Widest(80);
    return h;
}

// A CO sensor with every reading at the largest a word holds, every alarm
// raised, the latest times and the widest texts.
KPSessionHeader LongestKiroSession() {
    KPSessionHeader h;
    h.SessionWord1 = 1;
    h.SerialNumber = 999999999;
    h.Interval = 65535;
    h.PointCount = KPMaxRecords;
    h.StartTime = h.StopTime = Longest::LastMoment;
    h.SensorType = 1;
    h.FirmwareText = QStringLiteral("9.99");
    h.PeakReading = h.MinReading = h.AverageReading = h.TwaReading = h.StelReading = h.PeakStel = Longest::Word;
    h.DangerAlarmLevel = h.WarningAlarmLevel = h.TwaAlarmLevel = h.StelAlarmLevel = 1;
    h.LowTemperature = h.PeakTemperature = Longest::Coldest;
    h.LastZeroCalDate = h.LastSpanCalDate = Longest::LastMoment;
    h.AlarmFlags = {0xFF, 0xFF};
    h.Comment = Longest::Widest(80);
    return h;
}

// Twelve events of the longest duration at the largest readings, with the
// longest sessions they belong to.
class PrintedEventLayout : public PrintedLayout {
protected:
    PrintedEventLayout() {
        DREvents.assign(13, {});
        KPEvents.assign(13, {});
        for (std::size_t i = 1; i <= 12; ++i) {
            DREventRecord& d = DREvents[i];
            d.StartTime = QDateTime(QDate(2053, 12, 30), QTime(23, 58, 58)), d.EndTime = Longest::LastMoment;
            d.Duration = LongestEventSeconds;
            for (qint32* v : {&d.O2Peak, &d.O2Average, &d.LELPeak, &d.LELAverage, &d.TOX1Peak, &d.TOX1Average,
                              &d.TOX2Peak, &d.TOX2Average})
                *v = Longest::Word;
            d.Comment = Longest::Widest(80);
            d.SessionMark = "A";
            KPEventRecord& k = KPEvents[i];
            k.StartTime = d.StartTime, k.EndTime = d.EndTime, k.Duration = LongestEventSeconds;
            k.Peak = k.Average = Longest::Word;
            k.Comment = Longest::Widest(80);
            k.SessionMark = "A";
        }
        EventCount = 12;
        DRSBSessions.assign(DRSBMaxSessions + 1, {});
        DRSBSessions[1] = LongestDorrunSession();
        KPSessions.assign(KPMaxSessions + 1, {});
        KPSessions[1] = LongestKiroSession();
        KPUnit = {};
        KPUnit.SensorType = 1;
        SessionCount = LastSession;
        CurrentSessionIndex = 1;
        InstrumentSerialNumber = 999999999;
    }
    ~PrintedEventLayout() override {
        DREvents.assign(1, {});
        KPEvents.assign(1, {});
        DRSBSessions.assign(DRSBMaxSessions + 1, {});
        KPSessions.assign(KPMaxSessions + 1, {});
        KPUnit = {};
        EventCount = CurrentSessionIndex = 0;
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
            Print("SBSum.rpt", AtPrintMoment(DR_SB_SummaryDatabase(model, DRSBSessions[1], LastSession)));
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
            Print("KPSum.rpt", AtPrintMoment(KP_KVL_KVR_SummaryDatabase(model, KPSessions[1], LastSession)));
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
                {LongestEventDuration});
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
