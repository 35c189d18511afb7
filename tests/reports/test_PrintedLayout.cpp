// The printed data tables of every family with the longest values their
// cells can hold, filled by the family's own table print routines, and read
// back from paper: each field whole inside its own column, no text over
// another or over a frame line, titles clear of the texts beside them.
#include "reports/PrintedLayoutTest.h"

#include "families/dorrun_sableon_kiro/Sableon_KiroPro.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_TablePrint.h"
#include "families/vexa5/Vexa5.h"
#include "families/vexa5/Vexa5_TablePrint.h"
#include "families/vexalite_halvex/VexaLite_HVX3.h"
#include "families/vexalite_halvex/VexaLite_HVX3_TablePrint.h"
#include "families/vexaultra_kiroultra/KiroUltra_Codec.h"
#include "families/vexaultra_kiroultra/KiroUltra_TablePrint.h"
#include "families/vexaultra_kiroultra/VexaUltra.h"
#include "families/vexaultra_kiroultra/VexaUltra_TablePrint.h"
#include "views/SessionViews.h"

using namespace fenlor;
using namespace fenlor::test;

namespace {

// The table model of `points` points, every cell at its longest: run and
// clock times, the family's longest pump mark, readings with their marks,
// temperatures and battery.
void FillLongestTableModel(int points, const QString& pump = QStringLiteral("PLF")) {
    const std::size_t size = std::size_t(points) + 1;  // point k at k, or at k - 1 for the 0-based families
    TableRuntimes.assign(size, Longest::RunTime);
    TableTimes.assign(size, Longest::Time);
    TableDates.assign(size, Longest::Date);
    for (std::size_t slot = 1; slot <= std::size_t(TableSlotCount); ++slot) {
        TableCell cell;
        cell.Text = Longest::Reading;
        TableColumnCells[slot].assign(size, cell);
    }
    for (auto& cell : TableColumnCells[1]) cell.Text = pump;
    for (std::size_t slot : {2, 3, 4})
        for (auto& cell : TableColumnCells[slot]) cell.Text = Longest::Oxygen;
    for (std::size_t slot : {5, 6, 7})
        for (auto& cell : TableColumnCells[slot]) cell.Text = Longest::Combustible;
    for (auto& cell : TableColumnCells[33]) cell.Text = Longest::Fahrenheit;
    for (auto& cell : TableColumnCells[34]) cell.Text = Longest::Celsius;
    for (auto& cell : TableColumnCells[35]) cell.Text = Longest::Battery;
    SessionPointCount = points;
}

// ---- Data tables ------------------------------------------------------------------------

// What every printed table shows of the window's texts, whole.
const QStringList TableTexts = {Longest::RunTime, Longest::Reading,  Longest::Battery,    Longest::Serial,
                                Longest::DateTime, Longest::EndDateTime, Longest::Celsius + QChar(0xB0)};

TEST_F(PrintedLayout, VexaLiteAndHalvex3Tables) {
    HVX3VLCurrentSession = {};
    FillLongestTableModel(60, QStringLiteral("DPLF"));  // dilution pump low flow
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

}  // namespace
