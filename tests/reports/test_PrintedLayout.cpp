// Every report design of every family printed to PDF with the longest values
// its fields can hold, filled by the family's own report routines, and read
// back from paper: each field whole inside its own column, no text over
// another or over a frame line, titles clear of the texts beside them.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "core/Global.h"
#include "core/Settings.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_EventReport.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_Report.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_TablePrint.h"
#include "families/vexa5/Vexa5.h"
#include "families/vexa5/Vexa5TestSessions.h"
#include "families/vexa5/Vexa5_Report.h"
#include "families/vexa5/Vexa5_TablePrint.h"
#include "families/vexalite_halvex/VexaLite_HVX3.h"
#include "families/vexalite_halvex/VexaLite_HVX3_TablePrint.h"
#include "families/vexaultra_kiroultra/KiroUltra_Codec.h"
#include "families/vexaultra_kiroultra/KiroUltra_TablePrint.h"
#include "families/vexaultra_kiroultra/VexaUltra.h"
#include "families/vexaultra_kiroultra/VexaUltra_TablePrint.h"
#include "reports/ReportDatabase.h"
#include "reports/ReportTestSupport.h"
#include "support/HVX3VLSessionFixtures.h"
#include "support/PdfLayout.h"
#include "support/Responders.h"
#include "views/SessionViews.h"
#include "views/TablePrint.h"
#include "views/frmVexaLiteDtable.h"

using namespace fenlor;
using namespace fenlor::test;

namespace {

// The longest texts the windows show in each kind of field.
namespace Longest {
const QString DateTime = QStringLiteral("12/31/2053 12:59:59 PM");
const QString EndDateTime = QStringLiteral("12/30/2053 11:58:58 PM");
const QString Date = QStringLiteral("12/29/2053");
const QString Time = QStringLiteral("12:59:59 PM");
const QString RunTime = QStringLiteral("9999:59:59");
const QString Reading = QStringLiteral("99999*\u00A9");
const QString Oxygen = QStringLiteral("25.0*\u00A9");
const QString Combustible = QStringLiteral("100+*\u00A9");
const QString Battery = QStringLiteral("LB 8.1");
const QString Fahrenheit = QStringLiteral("-40.0");
const QString Celsius = QStringLiteral("-40.0");
const QString Serial = QStringLiteral("123456789");
const QString User = QStringLiteral("WWWWWWWWWWWWWW");
const QString Gas = QStringLiteral("CO/H2S");
const QString Caption = QStringLiteral("Session 9999 of 9999");
const QString FileName = QStringLiteral("Tank farm north 2053-12-31 afternoon.vlt");
}  // namespace Longest

const QStringList AllDesigns = {"VexaLiteDT.rpt", "Hvx3_dt.rpt", "Vexa5tab.rpt",      "Vexatable.rpt",
                                "SB_dt.rpt",      "KP_dt.rpt",   "KiroDT.rpt",        "KiroDtO2.rpt",
                                "SBSum.rpt",      "KPSum.rpt",   "DREventsOnly.rpt",  "KPEventsOnly.rpt",
                                "Vexa5Sum.rpt"};

// The session values of the summary window at their longest.
PrintedSession LongestSession() {
    return {Longest::Serial,   Longest::User,        Longest::User,    Longest::Caption,
            Longest::DateTime, Longest::EndDateTime, Longest::FileName};
}

// The table model of `points` points, every cell at its longest: run and
// clock times, readings with their marks, temperatures and battery.
void FillLongestTableModel(int points) {
    const std::size_t size = std::size_t(points) + 1;  // point k at k, or at k - 1 for the 0-based families
    TableRuntimes.assign(size, Longest::RunTime);
    TableTimes.assign(size, Longest::Time);
    TableDates.assign(size, Longest::Date);
    for (std::size_t slot = 1; slot <= std::size_t(TableSlotCount); ++slot) {
        TableCell cell;
        cell.Text = Longest::Reading;
        TableColumnCells[slot].assign(size, cell);
    }
    for (auto& cell : TableColumnCells[1]) cell.Text = QStringLiteral("P*");
    for (std::size_t slot : {2, 3, 4})
        for (auto& cell : TableColumnCells[slot]) cell.Text = Longest::Oxygen;
    for (std::size_t slot : {5, 6, 7})
        for (auto& cell : TableColumnCells[slot]) cell.Text = Longest::Combustible;
    for (auto& cell : TableColumnCells[33]) cell.Text = Longest::Fahrenheit;
    for (auto& cell : TableColumnCells[34]) cell.Text = Longest::Celsius;
    for (auto& cell : TableColumnCells[35]) cell.Text = Longest::Battery;
    SessionPointCount = points;
}

class PrintedLayout : public ::testing::Test {
protected:
    PrintedLayout() : names_{GasNameO2, GasNameLEL, GasNameHC, GasNameTOX1, GasNameTOX2, GasNameTOX3} {
        LoadEnglishTables();
        GasNameO2 = QStringLiteral("O2");
        GasNameLEL = QStringLiteral("LEL");
        GasNameHC = QStringLiteral("Cyclohexane");
        GasNameTOX1 = GasNameTOX2 = GasNameTOX3 = Longest::Gas;
        UserDescription = QStringLiteral("Harbour Gas Safety Works");  // 25 characters at most
    }
    ~PrintedLayout() override {
        GasNameO2 = names_[0], GasNameLEL = names_[1], GasNameHC = names_[2];
        GasNameTOX1 = names_[3], GasNameTOX2 = names_[4], GasNameTOX3 = names_[5];
        for (auto& column : TableColumnCells) column.clear();
        TableRuntimes.clear();
        TableTimes.clear();
        TableDates.clear();
        SessionPointCount = 0;
    }

    // The design printed on a database of the tables, read back from PDF.
    PrintedReport Print(const QString& design, const std::vector<FilledReportTable>& tables) {
        const QString base = QFileInfo(design).completeBaseName();
        const QString database = DataDir + base + ".db";
        QFile::remove(database);
        {
            std::vector<ReportTable> definitions;
            for (const FilledReportTable& table : tables) definitions.push_back(table.Table);
            ReportDatabase db(database, definitions);
            for (const FilledReportTable& table : tables) db.AddRows(table.Table.Name, table.Rows);
        }
        return PrintForLayout(ReportsDir + design, database, folders_.file(base + ".pdf"));
    }

    static void ExpectSound(const PrintedReport& report, const QString& design) {
        const QStringList faults = report.Faults();
        EXPECT_TRUE(faults.isEmpty()) << design.toStdString() << ":\n" << faults.join('\n').toStdString();
    }

    // Each text is printed whole as a field of its own on the first page.
    static void ExpectWhole(const PrintedReport& report, const QString& design, const QStringList& texts) {
        for (const QString& text : texts)
            EXPECT_FALSE(report.FieldsReading(text).empty()) << design.toStdString() << " cuts " << text.toStdString();
    }

    ReportFolderScope folders_{AllDesigns};

private:
    std::array<QString, 6> names_;
};

// ---- Data tables ------------------------------------------------------------------------

// What every printed table shows of the window's texts, whole.
const QStringList TableTexts = {Longest::RunTime, Longest::Reading,  Longest::Battery,    Longest::Serial,
                                Longest::DateTime, Longest::EndDateTime, Longest::Celsius + QChar(0xB0)};

TEST_F(PrintedLayout, VexaLiteAndHalvex3Tables) {
    HVX3VLCurrentSession = {};
    FillLongestTableModel(60);
    const PrintedSession session = LongestSession();
    for (const auto& [model, design] : {std::pair{VexaLiteModel, "VexaLiteDT.rpt"}, std::pair{Halvex3Model, "Hvx3_dt.rpt"}}) {
        const PrintedReport report = Print(design, {{HVX3_VL_LabelsTable(), {HVX3_VL_TableLabelsRow(model, session)}},
                                                    {HVX3_VL_IntervalTable(), HVX3_VL_TableIntervalRows(session)}});
        ExpectSound(report, design);
        ExpectWhole(report, design, TableTexts + QStringList{Longest::Time});
    }
}

TEST_F(PrintedLayout, Vexa5AndVexaUltraTables) {
    V5CurrentSession = {};
    VUCurrentSession = {};
    VUCurrentSession.SensorFlags = {0, 0, 0, 0x0F};  // every sensor
    FillLongestTableModel(60);
    const PrintedSession session = LongestSession();
    const std::pair<QString, std::vector<FilledReportTable>> cases[] = {
        {"Vexa5tab.rpt",
         {{V5_LabelsTable(), {V5_TableLabelsRow(session)}}, {V5_IntervalTable(), V5_TableIntervalRows(session)}}},
        {"Vexatable.rpt",
         {{VU_TableLabelsTable(), {VU_TableLabelsRow(session)}},
          {VU_TableIntervalTable(), VU_TableIntervalRows(session)}}},
    };
    for (const auto& [design, tables] : cases) {
        const PrintedReport report = Print(design, tables);
        ExpectSound(report, design);
        ExpectWhole(report, design, TableTexts + QStringList{Longest::Time});
    }
}

TEST_F(PrintedLayout, DorrunSableonAndKiroTables) {
    DRSBCurrentSession = {};
    DRSBCurrentSession.SensorFlags = {0x01, 0x10, 0x80, 0x0F};
    FillLongestTableModel(60);
    const PrintedSession session = LongestSession();
    const QString stamp = Longest::Date + " " + Longest::Time;
    for (const int model : {DorrunModel, SableonModel}) {
        const PrintedReport report = Print("SB_dt.rpt", {{DR_SB_TableLabelsTable(), {DR_SB_TableLabelsRow(model, session)}},
                                                          {DR_SB_TableDataTable(), DR_SB_TableDataRows()}});
        ExpectSound(report, "SB_dt.rpt");
        ExpectWhole(report, "SB_dt.rpt", TableTexts + QStringList{stamp});
    }
    for (const int model : {KiroProModel, KiroVisionEXModel}) {
        const PrintedReport report =
            Print("KP_dt.rpt", {{KP_KVL_KVR_TableLabelsTable(), {KP_KVL_KVR_TableLabelsRow(model, session)}},
                                {KP_KVL_KVR_TableDataTable(), KP_KVL_KVR_TableDataRows()}});
        ExpectSound(report, "KP_dt.rpt");
        ExpectWhole(report, "KP_dt.rpt", {Longest::RunTime, Longest::Reading, stamp, Longest::DateTime, Longest::EndDateTime});
    }
}

TEST_F(PrintedLayout, KiroUltraTables) {
    FillLongestTableModel(60);
    const PrintedSession session = LongestSession();
    for (const bool oxygen : {false, true}) {
        const QString design = oxygen ? "KiroDtO2.rpt" : "KiroDT.rpt";
        const PrintedReport report =
            Print(design, {{KU_TableLabelsTable(), {KU_TableLabelsRow(session)}},
                           {KU_TableIntervalTable(), KU_TableIntervalRows(session, oxygen, Longest::Gas)}});
        ExpectSound(report, design);
        ExpectWhole(report, design, {Longest::RunTime, Longest::Reading, Longest::Time, Longest::DateTime, Longest::EndDateTime});
    }
}

// ---- Summaries of the multi-gas instruments ---------------------------------------------------

TEST_F(PrintedLayout, Vexa5SummaryFramesItsWholeSensorGrid) {
    V5SessionHeader h = test::V5Session();
    h.SerialNumber = 99999;
    h.LELPeak = 1000;
    const std::vector<V5DataloggerRecord> records(1);
    const PrintedReport report = Print("Vexa5Sum.rpt", {{V5_SummaryTable(), {V5_SummaryRow(h, 1, records)}}});
    ExpectSound(report, "Vexa5Sum.rpt");
    EXPECT_FALSE(report.FramesAround({"O2", "LEL"}).empty()) << "no frame around the sensor grid";
}

// ---- Dorrun, Sableon and Kiro summaries and event reports ------------------------------------

// The longest event duration the instruments count, 65535 seconds.
const QString LongestEventDuration = QStringLiteral("18 hr 12 min 15 sec");
const QDateTime LastMoment(QDate(2053, 12, 31), QTime(12, 59, 59));

DRSBSessionHeader LongestDorrunSession() {
    DRSBSessionHeader h;
    h.SerialNumber = 99999;
    h.Interval = 3600;
    h.PointsReceived = 9999;
    h.SensorFlags = {0x01, 0x10, 0x80, 0x0F};  // O2, LEL, CO and H2S
    h.StartTime = Stamp(2053, 12, 30, 12, 59, 59);
    h.StopTime = Stamp(2053, 12, 31, 12, 59, 59);
    h.FirmwareText = QStringLiteral("3.90");
    h.O2Peak = 300, h.O2Low = -998;
    h.LELPeak = 1000, h.LELMin = 0, h.LELAverage = 120;
    h.TOX1Peak = 9999, h.TOX1Min = 9999, h.TOX1Average = 9999, h.TOX1TWA = 9999, h.TOX1PeakSTEL = 9999;
    h.TOX2Peak = 9999, h.TOX2Min = 9999, h.TOX2Average = 9999, h.TOX2TWA = 9999, h.TOX2PeakSTEL = 9999;
    h.PeakTemperature = 158, h.LowTemperature = -40;
    for (PackedTimestamp* s : {&h.O2LastZeroCal, &h.O2LastSpanCal, &h.LELLastZeroCal, &h.LELLastSpanCal,
                               &h.TOX1LastZeroCal, &h.TOX1LastSpanCal, &h.TOX2LastZeroCal, &h.TOX2LastSpanCal})
        *s = Stamp(2053, 12, 31, 12, 59, 59);
    h.Comment = QString(80, QChar('W'));
    return h;
}

KPSessionHeader LongestKiroSession() {
    KPSessionHeader h;
    h.SerialNumber = 99999;
    h.Interval = 3600;
    h.PointCount = 9999;
    h.StartTime = LastMoment.addDays(-1);
    h.StopTime = LastMoment;
    h.SensorType = 1;
    h.FirmwareText = QStringLiteral("6.92");
    h.PeakReading = 9999, h.MinReading = 9999, h.AverageReading = 9999, h.TwaReading = 9999, h.StelReading = 9999;
    h.PeakStel = 9999;
    h.LastZeroCalDate = LastMoment;
    h.LastSpanCalDate = LastMoment;
    h.Comment = QString(80, QChar('W'));
    return h;
}

class PrintedEventLayout : public PrintedLayout {
protected:
    PrintedEventLayout() {
        DREvents.assign(13, {});
        KPEvents.assign(13, {});
        for (std::size_t i = 1; i <= 12; ++i) {
            DREventRecord& d = DREvents[i];
            d.StartTime = LastMoment.addSecs(-65535), d.EndTime = LastMoment, d.Duration = 65535;
            d.O2Peak = 300, d.O2Average = 300, d.LELPeak = 1000, d.LELAverage = 1000;
            d.TOX1Peak = 9999, d.TOX1Average = 9999, d.TOX2Peak = 9999, d.TOX2Average = 9999;
            d.SessionMark = "A";
            KPEventRecord& k = KPEvents[i];
            k.StartTime = d.StartTime, k.EndTime = d.EndTime, k.Duration = 65535;
            k.Peak = 9999, k.Average = 9999, k.SessionMark = "A";
        }
        EventCount = 12;
        DRSBSessions.assign(DRSBMaxSessions + 1, {});
        DRSBSessions[1] = LongestDorrunSession();
        KPSessions.assign(KPMaxSessions + 1, {});
        KPSessions[1] = LongestKiroSession();
        KPUnit = {};
        KPUnit.SensorType = 1;
        SessionCount = 12;
        CurrentSessionIndex = 1;
        InstrumentSerialNumber = 99999;
    }
    ~PrintedEventLayout() override {
        DREvents.assign(1, {});
        KPEvents.assign(1, {});
        DRSBSessions.assign(DRSBMaxSessions + 1, {});
        KPSessions.assign(KPMaxSessions + 1, {});
        KPUnit = {};
        EventCount = SessionCount = CurrentSessionIndex = 0;
        InstrumentSerialNumber = 0;
    }
};

TEST_F(PrintedEventLayout, DorrunAndSableonSummaries) {
    for (const int model : {DorrunModel, SableonModel}) {
        const PrintedReport report = Print("SBSum.rpt", DR_SB_SummaryDatabase(model, DRSBSessions[1], 12));
        ExpectSound(report, "SBSum.rpt");
        // The LEL row as the summary window shows it: its peak, then its low.
        EXPECT_EQ(report.LineOf("100+").mid(0, 6), QStringList({"LEL", "N/A", "100+", "%", "0", "%"}));
    }
}

TEST_F(PrintedEventLayout, KiroSummaries) {
    for (const int model : {KiroProModel, KiroVisionEXModel}) {
        const PrintedReport report = Print("KPSum.rpt", KP_KVL_KVR_SummaryDatabase(model, KPSessions[1], 12));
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

}  // namespace
