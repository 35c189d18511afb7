/*
 * Prints the Vexa 5 data table through a report design. The job has two tables: a labels table
 * with one row of captions and headings, and an interval table with one row per printed point,
 * read from the table model the data table built. V5_TablePrint gathers the session's printed
 * values, builds both tables and hands the job to PrintReportJob. The field order of
 * V5_IntervalTable and the entry order in each row of V5_TableIntervalRows follow the same
 * sequence.
 */
#include "families/vexa5/Vexa5_TablePrint.h"

#include "core/Global.h"
#include "core/Settings.h"
#include "core/UITexts.h"
#include "core/Utilities.h"
#include "families/vexa5/Vexa5.h"
#include "families/vexa5/Vexa5_Scaling.h"
#include "families/vexa5/Vexa5_Table.h"
#include "platform/RuntimeError.h"
#include "reports/ReportJob.h"
#include "views/TablePrint.h"
#include "views/frmVexaLiteDtable.h"

namespace fenlor {

namespace {

const QString Design = QStringLiteral("Vexa5tab.rpt");
const QString DatabaseBase = QStringLiteral("Vexa5tab");
const QString Labels = QStringLiteral("LabelsTable");
const QString Intervals = QStringLiteral("IntervalTable");
const QString ModelWord = QStringLiteral("Vexa 5");

// A reading field of the data rows: its size and its table column.
struct ReadingField {
    const char* name;
    int size;
    int column;
};

// Each reading's report field, its text size and the model slot it is read from. Per TOX group the
// order is peak, average, STEL, and the TWA slots are not printed.
constexpr ReadingField kReadings[] = {
    {"O2_Min", 6, 2},    {"O2_Max", 6, 3},    {"O2_Avg", 6, 4},     {"LEL", 8, 5},       {"LEL_Avg", 8, 7},
    {"TOX1", 6, 13},     {"TOX1_Avg", 6, 16}, {"TOX1_Stel", 6, 15}, {"TOX2", 6, 18},     {"TOX2_Avg", 6, 21},
    {"TOX2_Stel", 6, 20}, {"TOX3", 6, 23},    {"TOX3_Avg", 6, 26},  {"TOX3_Stel", 6, 25},
};

}  // namespace

const ReportTable& V5_LabelsTable() {
    // Built once on first use and shared by every later print.
    static const ReportTable table = TableLabelsTable(
        {"lbl_Serial_Num", "lbl_User_ID", "lbl_Location", "lbl_Started", "lbl_Stopped", "lbl_LEL_Name", "lbl_Run",
         "lbl_Time", "lbl_Pump", "lbl_Peak", "lbl_Max", "lbl_Min", "lbl_Average", "lbl_STEL", "lbl_TWA", "lbl_Battery",
         "lbl_Page"});
    return table;
}

const ReportTable& V5_IntervalTable() {
    static const ReportTable table = [] {
        // Fields go in the order the rows fill them: Run, Time, Pump, the readings in kReadings
        // order, then temperatures, battery and the session fields.
        ReportTable t{Intervals, {{"Run", FieldType::Text, 50}, {"Time", FieldType::Text, 50}, {"Pump", FieldType::Text, 4}}};
        for (const ReadingField& f : kReadings)
            t.Fields.push_back({f.name, FieldType::Text, f.size});
        const std::pair<const char*, int> session[] = {
            {"Temp_F", 5},   {"Temp_C", 5},  {"Battery", 6}, {"TOX1_Name", 6},  {"TOX2_Name", 5}, {"TOX3_Name", 5},
            {"Serial_Num", 10}, {"User_ID", 25}, {"Location", 25}, {"Session", 25}, {"Stop_Time", 50},
            {"Start_Time", 50}};
        for (const auto& [name, size] : session) t.Fields.push_back({name, FieldType::Text, size});
        return t;
    }();
    return table;
}

ReportRow V5_TableLabelsRow(const PrintedSession& session) {
    QString description = UserDescription;  // trimmed for the print only
    TrimOrBlank(description);
    // A session not saved to a file gets a fixed text in place of its file name. The LEL label
    // reads "CH4" for a session that reads methane.
    ReportRow row = {
        {"lbl_File_Name", QStringLiteral("Filename:")},
        {"File_Name", session.FileName.isEmpty() ? QStringLiteral("Downloaded - Not Saved") : session.FileName},
        {"lbl_Report_Header", ModelWord + " " + UIText(475)},
        {"lbl_LEL_Name", V5_ReadsMethane(V5CurrentSession) ? QStringLiteral("CH4") : UIText(360)},
        {"User_Description", description},
    };
    // Every label field with a non-empty caption is added after the fixed entries.
    for (const ReportField& field : V5_LabelsTable().Fields)
        if (const QString caption = TableCaption(field.Name); !caption.isEmpty()) row.emplace_back(field.Name, caption);
    return row;
}

std::vector<ReportRow> V5_TableIntervalRows(const PrintedSession& session) {
    // The session's values, the same in every row.
    const ReportRow repeated = {
        {"TOX1_Name", V5_TableToxName(V5Gas::TOX1)},
        {"TOX2_Name", V5_TableToxName(V5Gas::TOX2)},
        {"TOX3_Name", V5_TableToxName(V5Gas::TOX3)},
        {"Serial_Num", session.Serial},
        {"User_ID", OrBlank(session.User)},
        {"Location", OrBlank(session.Location)},
        {"Session", session.Caption},
        {"Stop_Time", session.Completed},
        {"Start_Time", session.Started},
    };
    // Points run from 1 to PrintedPointCount, the same 1-based indexes as the table model, so Run
    // and Time come from TableRuntimes and TableTimes at that index.
    const int points = PrintedPointCount();
    std::vector<ReportRow> rows;
    rows.reserve(std::size_t(points));
    for (int point = 1; point <= points; ++point) {
        ReportRow row;
        row.reserve(V5_IntervalTable().Fields.size());
        row.emplace_back("Run", TableRuntimes[std::size_t(point)].trimmed());
        row.emplace_back("Time", TableTimes[std::size_t(point)].trimmed());
        row.emplace_back("Pump", OrBlank(PrintedCell(1, point)));
        for (const ReadingField& f : kReadings) row.emplace_back(f.name, PrintedCell(f.column, point));
        row.emplace_back("Temp_F", PrintedTemperature(33, point));
        row.emplace_back("Temp_C", PrintedTemperature(34, point));
        row.emplace_back("Battery", PrintedCell(35, point));
        // The session's values are copied onto the end of every row.
        row.insert(row.end(), repeated.begin(), repeated.end());
        rows.push_back(std::move(row));
    }
    return rows;
}

void V5_TablePrint(int) {
    const PrintedSession session = PrintedSessionValues();
    ReportJob job;
    job.Title = ModelWord + UIText(498);
    job.Design = Design;
    job.DatabaseBase = DatabaseBase;
    job.LogoTable = Labels;
    job.Tables = {{V5_LabelsTable(), {V5_TableLabelsRow(session)}}, {V5_IntervalTable(), V5_TableIntervalRows(session)}};
    // A RuntimeError from printing goes to ShowCommonReportError with the design's path under
    // ReportsDir; when that does not handle it, it is rethrown to the caller.
    try {
        PrintReportJob(job);
    } catch (const RuntimeError& error) {
        if (!ShowCommonReportError(error, ReportsDir + job.Design)) throw;
    }
}

}  // namespace fenlor
