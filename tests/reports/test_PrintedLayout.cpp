// The printed data tables of every family with the longest values their
// cells can hold: the longest sessions of the screen check, built into the
// table model by the family's own table builder and printed by its own table
// print routines, then read back from paper: each field whole inside its own
// column, no text over another or over a frame line, titles clear of the
// texts beside them.
#include "reports/PrintedLayoutTest.h"

#include "families/dorrun_sableon_kiro/Sableon_KiroPro.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_Table.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_TablePrint.h"
#include "families/vexa5/Vexa5.h"
#include "families/vexa5/Vexa5_Table.h"
#include "families/vexa5/Vexa5_TablePrint.h"
#include "families/vexalite_halvex/VexaLite_HVX3.h"
#include "families/vexalite_halvex/VexaLite_HVX3_Table.h"
#include "families/vexalite_halvex/VexaLite_HVX3_TablePrint.h"
#include "families/vexaultra_kiroultra/KiroUltra_Table.h"
#include "families/vexaultra_kiroultra/KiroUltra_TablePrint.h"
#include "families/vexaultra_kiroultra/VexaUltra.h"
#include "families/vexaultra_kiroultra/VexaUltra_Table.h"
#include "families/vexaultra_kiroultra/VexaUltra_TablePrint.h"
#include "support/LongestSessions.h"
#include "views/SessionViews.h"

using namespace fenlor;
using namespace fenlor::test;

namespace {

// The points a printed table of a longest session shows: its last, which
// hold the longest run times and the records that end the session in every
// alarm, at the largest and the least readings and without readings.
constexpr int PrintedPoints = 8;

// Moves the model's last PrintedPoints points to its front and makes them
// the session's points; `base` is the index of the family's first point.
void KeepLastPoints(int base) {
    const int held = int(TableRuntimes.size()) - 1;
    const auto from = std::size_t(base + held - PrintedPoints);
    const auto keep = [from, base](auto& column) {
        std::move(column.begin() + std::ptrdiff_t(from), column.begin() + std::ptrdiff_t(from + PrintedPoints),
                  column.begin() + base);
        column.resize(PrintedPoints + 1);
    };
    keep(TableRuntimes);
    keep(TableTimes);
    keep(TableDates);
    keep(SessionAlarmCodes);
    for (int slot = 1; slot <= TableSlotCount; ++slot) keep(TableColumnCells[std::size_t(slot)]);
    SessionPointCount = PrintedPoints;
    // The widest clock the points show, which their run from the latest
    // stamp a word's interval apart does not reach.
    TableDates[std::size_t(base + PrintedPoints - 1)] = Longest::Date;
    TableTimes[std::size_t(base + PrintedPoints - 1)] = Longest::Time;
}

// Every text the printed points (the family's first at `base`) hold in the
// slots, as printed.
QStringList CellTexts(int base, std::initializer_list<int> columns) {
    QStringList texts;
    for (int slot : columns)
        for (int point = base; point < base + PrintedPoints; ++point)
            if (const QString text = TableColumnCells[std::size_t(slot)][std::size_t(point)].Text.trimmed();
                !text.isEmpty() && !texts.contains(text))
                texts << text;
    return texts;
}

// The words of the table that stand outside the rules drawn across it, one
// line a word: on each page, the words between the first rule and the last
// must lie between the left and right ends of the shortest of them. A rule
// is a line that starts where the page's leftmost line starts (the lines
// under the group captions start further in).
QStringList WordsOutsideTheRules(const PrintedReport& report) {
    constexpr double Slack = 0.5;
    QStringList faults;
    for (int page = 0; page < int(report.Pages.size()); ++page) {
        std::vector<QRectF> rules;
        for (const PlacedField& frame : report.Frames)
            if (frame.Page == page && frame.Template == u"line" && frame.Rect.height() == 0) rules.push_back(frame.Rect);
        if (rules.empty()) continue;
        const double left = std::min_element(rules.begin(), rules.end(), [](const QRectF& a, const QRectF& b) {
                                return a.left() < b.left();
                            })->left();
        std::erase_if(rules, [left](const QRectF& rule) { return rule.left() > left + Slack; });
        double right = rules.front().right(), top = rules.front().top(), bottom = rules.front().top();
        for (const QRectF& rule : rules) {
            right = std::min(right, rule.right());
            top = std::min(top, rule.top());
            bottom = std::max(bottom, rule.top());
        }
        for (const PdfWord& word : report.Words) {
            const double y = word.Box.center().y();
            if (word.Page != page || y < top || y > bottom) continue;
            if (word.Box.left() < left - Slack || word.Box.right() > right + Slack)
                faults << QStringLiteral("page %1: \"%2\" stands at %3 to %4, the rules run from %5 to %6")
                              .arg(page + 1)
                              .arg(word.Text)
                              .arg(word.Box.left(), 0, 'f', 1)
                              .arg(word.Box.right(), 0, 'f', 1)
                              .arg(left, 0, 'f', 1)
                              .arg(right, 0, 'f', 1);
        }
    }
    return faults;
}

class PrintedTables : public PrintedLayout {
protected:
    ~PrintedTables() override {
        ForgetLongestSessions();
        TableDataReady = false;
        FirmwareVersion = firmware_;
    }

    // Prints the design and expects every field whole in its own column,
    // each of `texts` printed as a field of its own.
    void ExpectPrintedWhole(const QString& design, const std::vector<FilledReportTable>& tables,
                            const QStringList& texts) {
        const PrintedReport report = Print(design, tables);
        ExpectSound(report, design);
        ExpectWhole(report, design, texts);
        const QStringList outside = WordsOutsideTheRules(report);
        EXPECT_TRUE(outside.isEmpty()) << design.toStdString() << ":\n" << outside.join('\n').toStdString();
    }

private:
    float firmware_ = FirmwareVersion;
};

// The texts every table prints whole, whatever its family: the run time and
// clock of the session's last point (the family's first at `base`; the
// Dorrun, Sableon and Kiro tables print its date with the time), the
// session's serial and stamps.
QStringList SessionTexts(int base, bool dated = false) {
    const QString clock = dated ? Longest::Date + " " + Longest::Time : Longest::Time;
    return {TableRuntimes[std::size_t(base + PrintedPoints - 1)], clock, Longest::Serial, Longest::DateTime,
            Longest::EndDateTime};
}
// The coldest temperature a point holds, in its two columns.
const QStringList ColdestTexts = {"-256\u00B0", "-160.0\u00B0"};

// ---- Data tables ------------------------------------------------------------------------

TEST_F(PrintedTables, VexaLiteAndHalvex3) {
    const PrintedSession session = LongestSession();
    for (const auto& [model, design] : {std::pair{VexaLiteModel, "VexaLiteDT.rpt"}, std::pair{Halvex3Model, "Hvx3_dt.rpt"}})
        for (const bool ch4 : {false, true}) {
            SCOPED_TRACE(ch4 ? "methane" : "LEL");
            FirmwareVersion = 2.0f;
            // TOX in alarm and over its range, the combustible in alarm
            // (methane in % by volume, which the Vexa Lite reads from
            // firmware 1.22 on), the battery.
            const QStringList longestForms = {"3276.7*", "R 3276.7", ch4 ? "163.8*" : "3276*", "LB 12.7"};
            ASSERT_TRUE(HVX3_VL_StoreDatalogger(LongestHVX3VLSession(model, ch4)));
            SessionPointCount = HVX3VLMaxRecords;
            ASSERT_TRUE(HVX3_VL_BuildTableModel(model, HVX3VLSessions[1], HVX3VLDataloggerRecords, 1));
            KeepLastPoints(1);
            ExpectPrintedWhole(design,
                               {{HVX3_VL_LabelsTable(), {HVX3_VL_TableLabelsRow(model, session)}},
                                {HVX3_VL_IntervalTable(), HVX3_VL_TableIntervalRows(session)}},
                               SessionTexts(1) + CellTexts(1, {2, 3, 4, 5, 7, 8, 12, 13, 14, 15, 16, 17, 35}) +
                                   ColdestTexts + longestForms);
        }
}

// With the dual sensor's second gas and without it: the three TOX groups
// print under the names the table's headings give them.
TEST_F(PrintedTables, Vexa5) {
    const PrintedSession session = LongestSession();
    for (const bool dual : {true, false}) {
        SCOPED_TRACE(dual ? "dual sensor" : "no dual sensor");
        V5Logged longest = LongestVexa5Session();
        if (!dual) longest.sessions[1].TOX2Name = Longest::WidestBytes(5);
        V5CurrentSession = longest.sessions[1];
        V5_BuildTableModel(longest.sessions[1], longest.records);
        KeepLastPoints(1);
        ExpectPrintedWhole(
            "Vexa5tab.rpt",
            {{V5_LabelsTable(), {V5_TableLabelsRow(session)}}, {V5_IntervalTable(), V5_TableIntervalRows(session)}},
            SessionTexts(1) + CellTexts(1, {2, 3, 4, 5, 7, 13, 15, 16, 17, 18, 23, 35}) + ColdestTexts +
                QStringList{"3276.7\u00A9*", "R 3276.7", "299.9\u00A9*", "3276\u00A9*", "L 32767%v", "DB LB 12.7",
                            "TOX1", "TOX2", "TOX3"});
    }
}

TEST_F(PrintedTables, VexaUltra) {
    const PrintedSession session = LongestSession();
    for (const bool methane : {false, true}) {
        SCOPED_TRACE(methane ? "methane" : "LEL");
        StoreLongestVexaUltraSession(methane);
        VUCurrentSession = VUSessions[0];
        const std::optional<std::vector<int>> walk = VU_SessionRingWalk(VUSessions[0], VUDataloggerRecords, TableMaxPoints);
        ASSERT_TRUE(walk);
        VU_BuildTableModel(VUSessions[0], VUDataloggerRecords, *walk);
        KeepLastPoints(0);
        ExpectPrintedWhole("Vexatable.rpt",
                           {{VU_TableLabelsTable(), {VU_TableLabelsRow(session)}},
                            {VU_TableIntervalTable(), VU_TableIntervalRows(session)}},
                           SessionTexts(0) + CellTexts(0, {2, 3, 5, 13, 15, 16, 17, 18, 35}) + ColdestTexts +
                               QStringList{"3276.7*", methane ? "163.8*" : "3277*"});  // TOX, LEL or methane
    }
}

TEST_F(PrintedTables, DorrunAndSableon) {
    const PrintedSession session = LongestSession();
    for (const int model : {DorrunModel, SableonModel}) {
        StoreLongestDorrunSession(0);
        DRSBCurrentSession = DRSBSessions[1];
        DR_SB_BuildTableModel(model, DRSBSessions[1], DRSBDataloggerRecords, DRSBTotalRecordCount, 1);
        KeepLastPoints(1);
        ExpectPrintedWhole("SB_dt.rpt",
                           {{DR_SB_TableLabelsTable(), {DR_SB_TableLabelsRow(model, session)}},
                            {DR_SB_TableDataTable(), DR_SB_TableDataRows()}},
                           SessionTexts(1, true) + CellTexts(1, {2, 3, 5, 6, 13, 14, 16, 18, 19, 21, 35}) +
                               ColdestTexts +
                               QStringList{"3276.7*\u00A9!", "3276.6W\u00A9!", "3276*\u00A9!", "3276W\u00A9!"});
    }
}

// A CO sensor, and the CO2 sensor that shows its readings in steps of ten
// ppm, the most digits a Kiro reading has.
TEST_F(PrintedTables, KiroModels) {
    const PrintedSession session = LongestSession();
    for (const int model : {KiroProModel, KiroVisionEXModel, KiroVisionIRModel})
        for (const int sensor : {1, 15}) {
            SCOPED_TRACE(sensor);
            StoreLongestKiroSession(0);
            KPSessions[1].SensorType = sensor;
            KP_KVL_KVR_BuildTableModel(model, KPSessions[1], KPDataloggerRecords, KPTotalRecordCount, 1);
            KeepLastPoints(1);
            ExpectPrintedWhole("KP_dt.rpt",
                               {{KP_KVL_KVR_TableLabelsTable(), {KP_KVL_KVR_TableLabelsRow(model, session)}},
                                {KP_KVL_KVR_TableDataTable(), KP_KVL_KVR_TableDataRows()}},
                               SessionTexts(1, true) + CellTexts(1, {13, 14, 16}) +
                                   (sensor == 1 ? QStringList{"3277*\u00A9!DBS", "3277W\u00A9!DBS"}
                                                 : QStringList{"327670*\u00A9!DBS", "327670W\u00A9!DBS"}));
        }
}

TEST_F(PrintedTables, KiroUltra) {
    const PrintedSession session = LongestSession();
    for (const bool oxygen : {false, true})
        for (const qint32 interval : {Longest::Interval, 60, 900}) {
            SCOPED_TRACE(interval);
            const QString design = oxygen ? "KiroDtO2.rpt" : "KiroDT.rpt";
            const KUHeaderData header = LongestKiroUltraHeader(oxygen);
            KU_BuildTableModel(LongestKiroUltraSession(header, interval), header);
            KeepLastPoints(0);
            ExpectPrintedWhole(design,
                               {{KU_TableLabelsTable(), {KU_TableLabelsRow(session)}},
                                {KU_TableIntervalTable(), KU_TableIntervalRows(session, oxygen, Longest::Gas)}},
                               QStringList{TableRuntimes[PrintedPoints - 1], Longest::Time, Longest::DateTime,
                                           Longest::EndDateTime} +
                                   CellTexts(0, {13, 15, 16, 17}) + QStringList{oxygen ? "299.9*" : "3276.7*"});
            // STEL over its level; the TWA of the whole session over eight
            // hours, the widest number the table prints.
            if (!oxygen && interval == 60) {
                EXPECT_EQ(TableColumnCells[15][PrintedPoints - 2].Text, "3276.7*");
            }
            if (!oxygen && interval == 900) {
                EXPECT_EQ(TableColumnCells[17][PrintedPoints - 1].Text, "308829.0*");
            }
        }
}

}  // namespace
