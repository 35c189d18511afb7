/*
 * Prints the Kiro Ultra data table through the report engine. KU_PrintTable gathers the session
 * values with PrintedSessionValues and builds a ReportJob with two tables: a one-row labels table
 * and an interval table with a row per point the model holds. It then passes the job to
 * PrintReportJob. Both table schemas are built on first use and kept in function-local statics.
 * The rows read TableRuntimes, TableTimes and TableColumnCells but never change them. A
 * RuntimeError is shown by the common report handler when it recognises it; otherwise it is
 * rethrown.
 */
#include "families/vexaultra_kiroultra/KiroUltra_TablePrint.h"

#include <algorithm>

#include "core/Settings.h"
#include "core/UITexts.h"
#include "core/Utilities.h"
#include "families/vexaultra_kiroultra/KiroUltra_Codec.h"
#include "families/vexaultra_kiroultra/KiroUltra_TableExport.h"
#include "platform/RuntimeError.h"
#include "reports/ReportJob.h"
#include "views/SessionViews.h"
#include "views/TablePrint.h"
#include "views/frmVexaLiteDtable.h"

namespace fenlor {

namespace {

// Database base name and table names handed to the job. LabelsTable also serves as the job's logo
// table.
const QString DatabaseBase = QStringLiteral("Rtable");
const QString Labels = QStringLiteral("LabelsTable");
const QString Intervals = QStringLiteral("IntervalTable");

QString Design(bool oxygen) { return oxygen ? QStringLiteral("KiroDtO2.rpt") : QStringLiteral("KiroDT.rpt"); }

// Empty or all-blank text becomes a single blank, so no report field is filled with an empty
// string.
QString TrimmedOrBlank(const QString& text) {
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? QStringLiteral(" ") : trimmed;
}

// The points the table model holds of the session (its rows count from 0): a
// damaged count never reads past the model.
int HeldPointCount() {
    // Rows are bounded by the shorter of the run-time and time vectors.
    const auto held = qint64(std::min(TableRuntimes.size(), TableTimes.size()));
    // For example, a count of 500 with 480 run times gives 480 rows, and a negative count gives
    // none.
    return int(std::clamp<qint64>(SessionPointCount, 0, held));
}

// A value column shorter than the row count yields an empty cell instead of an out-of-range read.
QString Cell(int slot, std::size_t point) {
    const auto& cells = TableColumnCells[std::size_t(slot)];
    return point < cells.size() ? cells[point].Text : QString();
}

}  // namespace

const ReportTable& KU_TableLabelsTable() {
    // The lambda runs once on the first call; later calls return the same table. The numbers are
    // field widths.
    static const ReportTable table = [] {
        ReportTable t{Labels, {{"lbl_File_Name", FieldType::Text, 100}, {"File_Name", FieldType::Text, 254},
                               {"lbl_Report_Header", FieldType::Text, 35}}};
        // The ten caption fields share one width of 25.
        for (const char* name : {"lbl_Serial_Num", "lbl_Unit_ID", "lbl_Started", "lbl_Stopped", "lbl_Run", "lbl_Time",
                                 "lbl_Average", "lbl_STEL", "lbl_TWA", "lbl_Page"})
            t.Fields.push_back({name, FieldType::Text, 25});
        // The logo field is binary with width 0. The job names this table as LogoTable.
        t.Fields.push_back({"User_Logo", FieldType::LongBinary, 0});
        t.Fields.push_back({"User_Description", FieldType::Text, 25});
        return t;
    }();
    return table;
}

const ReportTable& KU_TableIntervalTable() {
    static const ReportTable table = [] {
        ReportTable t{Intervals, {}};
        // Every interval field is text; the pairs give each field's name and width.
        const std::pair<const char*, int> fields[] = {
            {"run", 8},     {"time", 8},     {"Reading", 10},    {"STEL", 10},     {"Average", 10}, {"TWA", 10},
            {"tox1_name", 5}, {"Unit Id", 35}, {"Serial_Num", 15}, {"Sessions", 25}, {"stop", 25},    {"start", 25}};
        for (const auto& [name, size] : fields) t.Fields.push_back({name, FieldType::Text, size});
        return t;
    }();
    return table;
}

ReportRow KU_TableLabelsRow(const PrintedSession& session) {
    return {
        {"lbl_File_Name", QStringLiteral("Filename:")},
        {"File_Name", session.FileName.isEmpty() ? QStringLiteral("Downloaded - Not Saved") : session.FileName},
        {"lbl_Report_Header", TrimmedOrBlank(KUModelName) + " " + UIText(475)},
        {"lbl_Serial_Num", UIText(730)},
        {"lbl_Unit_ID", UIText(944)},
        {"lbl_Started", UIText(736)},
        {"lbl_Stopped", UIText(737)},
        {"lbl_Run", UIText(368)},
        {"lbl_Time", UIText(369)},
        {"lbl_Average", UIText(364)},
        {"lbl_STEL", UIText(361)},
        {"lbl_TWA", UIText(362)},
        {"lbl_Page", UIText(366)},
        {"User_Description", TrimmedOrBlank(UserDescription)},
    };
}

std::vector<ReportRow> KU_TableIntervalRows(const PrintedSession& session, bool oxygen, const QString& gasName) {
    // The session's values, the same in every row.
    const ReportRow repeated = {
        {"start", TrimmedOrBlank(session.Started)}, {"stop", TrimmedOrBlank(session.Completed)}, {"Unit Id", TrimmedOrBlank(session.User)},
        {"Serial_Num", TrimmedOrBlank(session.Serial)}, {"Sessions", TrimmedOrBlank(session.Caption)},
    };
    const int points = HeldPointCount();
    std::vector<ReportRow> rows;
    rows.reserve(std::size_t(points));
    for (int point = 0; point < points; ++point) {
        const auto i = std::size_t(point);
        ReportRow row = repeated;
        // Each row reads its point's cells as stored, so alarm marks stay in the printed values,
        // unlike the export.
        row.emplace_back("run", TableRuntimes[i]);
        row.emplace_back("time", TableTimes[i]);
        row.emplace_back("tox1_name", TrimmedOrBlank(gasName));
        row.emplace_back("Reading", Cell(13, i));
        // The O2 model adds none of the three fields, so its rows leave those report columns
        // empty.
        if (!oxygen) {
            row.emplace_back("Average", Cell(16, i));
            row.emplace_back("STEL", Cell(15, i));
            row.emplace_back("TWA", Cell(17, i));
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

// The model argument is unused; the O2 choice comes from KUIsO2Model.
void KU_PrintTable(int) {
    const bool oxygen = KUIsO2Model != 0;
    const PrintedSession session = PrintedSessionValues();
    ReportJob job;
    job.Title = KUModelName + " " + UIText(498);
    job.Design = Design(oxygen);
    job.DatabaseBase = DatabaseBase;
    job.LogoTable = Labels;
    // The gas name comes from the summary window; when that window is not loaded it is empty and
    // TrimmedOrBlank prints a blank.
    job.Tables = {{KU_TableLabelsTable(), {KU_TableLabelsRow(session)}},
                  {KU_TableIntervalTable(), KU_TableIntervalRows(session, oxygen, KU_ShownGasName(oxygen))}};
    try {
        PrintReportJob(job);
    } catch (const RuntimeError& error) {
        // Errors ShowCommonReportError does not handle are rethrown to the caller unchanged.
        if (!ShowCommonReportError(error, ReportsDir + job.Design)) throw;
    }
}

}  // namespace fenlor
