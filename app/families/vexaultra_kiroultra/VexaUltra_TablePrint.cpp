/*
 * Feeds the printed session table. Two report table schemas are built once on first use.
 * VU_TableLabelsRow fills the single labels row from UI texts and the session.
 * VU_TableIntervalRows reads one row per point from the table model, so that model and
 * VUCurrentSession must already hold the session. VU_TablePrint gathers both into a ReportJob and
 * runs it.
 */
#include "families/vexaultra_kiroultra/VexaUltra_TablePrint.h"

#include "core/Global.h"
#include "core/Settings.h"
#include "core/UITexts.h"
#include "core/Utilities.h"
#include "families/vexaultra_kiroultra/VexaUltra.h"
#include "families/vexaultra_kiroultra/VexaUltra_Link.h"
#include "families/vexaultra_kiroultra/VexaUltra_Table.h"
#include "platform/RuntimeError.h"
#include "reports/ReportJob.h"
#include "views/SessionViews.h"
#include "views/TablePrint.h"
#include "views/frmVexaLiteDtable.h"

#include <algorithm>

namespace fenlor {

namespace {

const QString DatabaseBase = QStringLiteral("Vexatable");
const QString Design = QStringLiteral("Vexatable.rpt");
const QString Labels = QStringLiteral("LabelsTable");
const QString Intervals = QStringLiteral("IntervalTable");

// The cell text as the grid shows it, any "*" alarm mark included, without surrounding blanks.
QString Cell(int column, int point) { return TableColumnCells[std::size_t(column)][std::size_t(point)].Text.trimmed(); }

// The degree sign is appended before trimming, as in the grid's temperature columns.
QString Temperature(int column, int point) {
    return (TableColumnCells[std::size_t(column)][std::size_t(point)].Text + QChar(0xB0)).trimmed();
}

}  // namespace

const ReportTable& VU_TableLabelsTable() {
    // Built once on the first call and shared after that.
    static const ReportTable table = [] {
        ReportTable t{Labels, {}};
        // Each of these 21 label fields starts as text of width 25.
        for (const char* name :
             {"lbl_File_Name", "File_Name", "lbl_Report_Header", "lbl_Serial_Num", "lbl_User_ID", "lbl_Location",
              "lbl_Started", "lbl_Stopped", "lbl_LEL_Name", "lbl_Run", "lbl_Time", "lbl_Pump", "lbl_Peak", "lbl_Max",
              "lbl_Min", "lbl_Average", "lbl_STEL", "lbl_TWA", "lbl_Battery", "lbl_Page", "lbl_Alarm_Condition"})
            t.Fields.push_back({name, FieldType::Text, 25});
        // Widened by position, so the file name label, the file name and the report header must
        // stay first in the list above.
        t.Fields[0].Size = 100;
        t.Fields[1].Size = 254;
        t.Fields[2].Size = 35;
        // The logo field follows the labels. VU_TablePrint names this table as the job's logo
        // table, and the labels row has no entry for the field.
        t.Fields.push_back({"User_Logo", FieldType::LongBinary, 0});
        t.Fields.push_back({"User_Description", FieldType::Text, 25});
        return t;
    }();
    return table;
}

const ReportTable& VU_TableIntervalTable() {
    static const ReportTable table = [] {
        ReportTable t{Intervals, {}};
        // 24 text fields; the interval rows are not cut to these widths.
        const std::pair<const char*, int> fields[] = {
            {"run", 50},       {"time", 50},     {"o2_min", 6},      {"o2_max", 6},       {"lel", 6},
            {"tox1", 6},       {"tox1_ave", 6},  {"tox1_stel", 6},   {"tox1_Twa", 6},     {"tox2", 6},
            {"tox2_ave", 6},   {"tox2_stel", 6}, {"tox2_twa", 6},    {"tempf", 5},        {"tempc", 5},
            {"batt", 4},       {"TOX1_Name", 6}, {"TOX2_Name", 5},   {"Serial Num", 10},  {"User_ID", 25},
            {"Location", 25},  {"Session", 25},  {"stop", 50},       {"start", 50}};
        for (const auto& [name, size] : fields) t.Fields.push_back({name, FieldType::Text, size});
        return t;
    }();
    return table;
}

ReportRow VU_TableLabelsRow(const PrintedSession& session) {
    QString description = UserDescription;  // trimmed for the print only
    // Trims a copy, so the global description is left as it was.
    TrimOrBlank(description);
    const VUFlagArray& flags = VUCurrentSession.SensorFlags;
    // With an empty file name the label reads "Downloaded - Not Saved". The LEL label is the
    // table's gas name only when the LEL sensor is installed, and a single blank otherwise.
    return {
        {"lbl_File_Name", QStringLiteral("Filename:")},
        {"File_Name", session.FileName.isEmpty() ? QStringLiteral("Downloaded - Not Saved") : session.FileName},
        {"lbl_Report_Header", VUModelName + " " + UITexts[475]},
        {"lbl_Serial_Num", UITexts[730]},
        {"lbl_User_ID", UITexts[731]},
        {"lbl_Location", UITexts[732]},
        {"lbl_Started", UITexts[736]},
        {"lbl_Stopped", UITexts[737]},
        {"lbl_LEL_Name", VU_IsLELInstalled(flags) ? VU_TableNames(VUCurrentSession).LEL : QStringLiteral(" ")},
        {"lbl_Run", UITexts[368]},
        {"lbl_Time", UITexts[369]},
        {"lbl_Pump", QStringLiteral("P")},
        {"lbl_Peak", UITexts[744]},
        {"lbl_Max", UITexts[367]},
        {"lbl_Min", UITexts[363]},
        {"lbl_Average", UITexts[364]},
        {"lbl_STEL", UITexts[361]},
        {"lbl_TWA", UITexts[362]},
        {"lbl_Battery", UITexts[365]},
        {"lbl_Page", UITexts[366]},
        {"lbl_Alarm_Condition", UITexts[700]},
        {"User_Description", description},
    };
}

std::vector<ReportRow> VU_TableIntervalRows(const PrintedSession& session) {
    const VUFlagArray& flags = VUCurrentSession.SensorFlags;
    // Absent TOX sensors print a single blank as their name.
    const VUTableNames names = VU_TableNames(VUCurrentSession);
    // The session's values, the same in every row.
    const ReportRow repeated = {
        {"TOX1_Name", VU_IsTOX1Installed(flags) ? OrBlank(names.TOX1.trimmed()) : QStringLiteral(" ")},
        {"TOX2_Name", VU_IsTOX2Installed(flags) ? OrBlank(names.TOX2.trimmed()) : QStringLiteral(" ")},
        {"Serial Num", session.Serial},
        {"User_ID", OrBlank(session.User)},
        {"Location", OrBlank(session.Location)},
        {"Session", OrBlank(session.Caption)},
        {"stop", OrBlank(session.Completed)},
        {"start", OrBlank(session.Started)},
    };
    // Maps each field to a model slot; the averages read slots 16 and 21 and the STEL values 15
    // and 20, as the grid does.
    static const std::pair<const char*, int> readings[] = {
        {"o2_min", 2},    {"o2_max", 3},     {"lel", 5},       {"tox1", 13},      {"tox1_ave", 16}, {"tox1_stel", 15},
        {"tox1_Twa", 17}, {"tox2", 18},      {"tox2_ave", 21}, {"tox2_stel", 20}, {"tox2_twa", 22},
    };
    const int points = PrintedPointCount();
    std::vector<ReportRow> rows;
    rows.reserve(std::size_t(points));
    for (int point = 0; point < points; ++point) {
        ReportRow row;
        row.reserve(VU_TableIntervalTable().Fields.size());
        // Run and time come first, then the readings, temperatures and battery, then the session
        // values, so every row carries the same 24 fields.
        row.emplace_back("run", TableRuntimes[std::size_t(point)].trimmed());
        row.emplace_back("time", TableTimes[std::size_t(point)].trimmed());
        for (const auto& [field, column] : readings) row.emplace_back(field, Cell(column, point));
        row.emplace_back("tempf", Temperature(33, point));
        row.emplace_back("tempc", Temperature(34, point));
        row.emplace_back("batt", Cell(35, point));
        row.insert(row.end(), repeated.begin(), repeated.end());
        rows.push_back(std::move(row));
    }
    return rows;
}

void VU_TablePrint(int) {
    const PrintedSession session = PrintedSessionValues();
    ReportJob job;
    job.Title = VUModelName + UITexts[498];
    job.Design = Design;
    job.DatabaseBase = DatabaseBase;
    job.LogoTable = Labels;
    job.Tables = {{VU_TableLabelsTable(), {VU_TableLabelsRow(session)}},
                  {VU_TableIntervalTable(), VU_TableIntervalRows(session)}};
    try {
        PrintReportJob(job);
    } catch (const RuntimeError& error) {
        // A RuntimeError that the common report handler does not show is rethrown to the caller;
        // the handler is given the design's full path under ReportsDir.
        if (!ShowCommonReportError(error, ReportsDir + job.Design)) throw;
    }
}

}  // namespace fenlor
