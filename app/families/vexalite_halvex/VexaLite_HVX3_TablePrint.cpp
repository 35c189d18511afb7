/*
 * Prints the Vexa Lite or Halvex 3 session data table through one report job. The two report table
 * schemas are built once and kept. One labels row is made from fixed entries plus every caption
 * TableCaption knows, and one interval row is made per printed point from the table model arrays.
 * HVX3_VL_TablePrint reads the session values once, gives them to both row builders and picks the
 * design by model. It then hands the job to PrintReportJob and rethrows any report error that
 * ShowCommonReportError does not handle.
 */
#include "families/vexalite_halvex/VexaLite_HVX3_TablePrint.h"

#include "core/Global.h"
#include "core/Settings.h"
#include "core/UITexts.h"
#include "core/Utilities.h"
#include "families/vexalite_halvex/VexaLite_HVX3.h"
#include "platform/RuntimeError.h"
#include "reports/ReportJob.h"
#include "views/SessionViews.h"
#include "views/TablePrint.h"
#include "views/frmVexaLiteDtable.h"

namespace fenlor {

namespace {

const QString DatabaseBase = QStringLiteral("VexaLiteDT");
const QString Labels = QStringLiteral("LabelsTable");
const QString Intervals = QStringLiteral("IntervalTable");

// Every model other than VexaLiteModel gets the Halvex 3 design.
QString Design(int model) { return model == VexaLiteModel ? QStringLiteral("VexaLiteDT.rpt") : QStringLiteral("Hvx3_dt.rpt"); }

}  // namespace

const ReportTable& HVX3_VL_LabelsTable() {
    // A function-local static, built on the first call and returned by reference from then on.
    static const ReportTable table = TableLabelsTable(
        {"lbl_Serial_Num", "lbl_User_ID", "lbl_Location", "lbl_Started", "lbl_Stopped", "lbl_LEL_Name", "lbl_Run",
         "lbl_Time", "lbl_Time2", "lbl_Pump", "lbl_Peak", "lbl_Min", "lbl_Average", "lbl_STEL", "lbl_TWA",
         "lbl_Battery", "lbl_Page"});
    return table;
}

const ReportTable& HVX3_VL_IntervalTable() {
    // The lambda runs once and fills the schema in this field order: the fixed text fields, five
    // readings for each of TOX1 to TOX3, then the two temperatures and the battery.
    // HVX3_VL_TableIntervalRows appends values in this same order.
    static const ReportTable table = [] {
        ReportTable t{Intervals, {}};
        const std::pair<const char*, int> fields[] = {
            {"Stop_Time", 50}, {"Start_Time", 50}, {"Serial_Num", 10}, {"User_ID", 25}, {"Location", 25},
            {"Session", 25}, {"HC_Name", 10}, {"TOX1_Name", 10}, {"TOX2_Name", 5}, {"TOX3_Name", 5},
            {"Run", 8}, {"Time", 8}, {"Pump_Data", 10}, {"O2_Peak", 10}, {"O2_Min", 10}, {"O2_Avg", 10},
            {"LEL_Peak", 10}, {"LEL_Avg", 10}, {"HC_Peak", 10}, {"HC_Min", 10}, {"HC_Avg", 10}, {"HC_Stel", 10},
            {"HC_Twa", 10}};
        // The number paired with each name becomes its text field size.
        for (const auto& [name, size] : fields) t.Fields.push_back({name, FieldType::Text, size});
        for (const char* tox : {"TOX1", "TOX2", "TOX3"})
            for (const char* value : {"_Peak", "_Min", "_Avg", "_Stel", "_Twa"})
                t.Fields.push_back({QString::fromLatin1(tox) + value, FieldType::Text, 10});
        t.Fields.push_back({"Temp_F", FieldType::Text, 5});
        t.Fields.push_back({"Temp_C", FieldType::Text, 5});
        t.Fields.push_back({"Battery", FieldType::Text, 4});
        return t;
    }();
    return table;
}

ReportRow HVX3_VL_TableLabelsRow(int model, const PrintedSession& session) {
    // Working on a copy leaves the global UserDescription as it was.
    QString description = UserDescription;  // trimmed for the print only
    TrimOrBlank(description);
    const bool methane = HVX3_VL_IsCH4Enabled(model, HVX3VLCurrentSession.SensorOptions);
    ReportRow row = {
        {"lbl_File_Name", QStringLiteral("Filename:")},
        {"File_Name", session.FileName.isEmpty() ? QStringLiteral("Downloaded - Not Saved ") : session.FileName},
        {"lbl_Report_Header", HVX3_VL_ModelName(model) + " " + UIText(475)},
        {"lbl_LEL_Name", methane ? QStringLiteral("CH4") : UIText(360)},
        {"User_Description", description},
    };
    // A labels field gets an entry only when TableCaption returns a non-empty caption for it. The
    // entry is appended after the five fixed ones.
    for (const ReportField& field : HVX3_VL_LabelsTable().Fields)
        if (const QString caption = TableCaption(field.Name); !caption.isEmpty()) row.emplace_back(field.Name, caption);
    return row;
}

std::vector<ReportRow> HVX3_VL_TableIntervalRows(const PrintedSession& session) {
    // The session's values, the same in every row.
    const ReportRow repeated = {
        {"Stop_Time", session.Completed},
        {"Start_Time", session.Started},
        {"Serial_Num", session.Serial},
        {"User_ID", OrBlank(session.User)},
        {"Location", OrBlank(session.Location)},
        {"Session", session.Caption},
        {"HC_Name", OrBlank(GasNameHC)},
        {"TOX1_Name", OrBlank(GasNameTOX1)},
        {"TOX2_Name", OrBlank(GasNameTOX2)},
        {"TOX3_Name", OrBlank(GasNameTOX3)},
    };
    // Field and table column of each reading, in the table's field order.
    static const std::pair<const char*, int> readings[] = {
        {"O2_Peak", 3},    {"O2_Min", 2},     {"O2_Avg", 4},     {"LEL_Peak", 5},   {"LEL_Avg", 7},
        {"HC_Peak", 8},    {"HC_Min", 0},     {"HC_Avg", 12},    {"HC_Stel", 0},    {"HC_Twa", 0},
        {"TOX1_Peak", 13}, {"TOX1_Min", 14},  {"TOX1_Avg", 16},  {"TOX1_Stel", 15}, {"TOX1_Twa", 17},
        {"TOX2_Peak", 18}, {"TOX2_Min", 19},  {"TOX2_Avg", 21},  {"TOX2_Stel", 20}, {"TOX2_Twa", 22},
        {"TOX3_Peak", 23}, {"TOX3_Min", 24},  {"TOX3_Avg", 26},  {"TOX3_Stel", 25}, {"TOX3_Twa", 27},
    };
    // Rows cover points 1 to PrintedPointCount(); a count of zero or less gives no rows.
    const int points = PrintedPointCount();
    std::vector<ReportRow> rows;
    rows.reserve(std::size_t(points));
    for (int point = 1; point <= points; ++point) {
        ReportRow row = repeated;
        // Each row ends up with one value per interval table field, so it is reserved to that
        // size.
        row.reserve(HVX3_VL_IntervalTable().Fields.size());
        row.emplace_back("Run", TableRuntimes[std::size_t(point)].trimmed());
        row.emplace_back("Time", TableTimes[std::size_t(point)].trimmed());
        row.emplace_back("Pump_Data", OrBlank(TableColumnCells[1][std::size_t(point)].Text));
        // The list follows field order, not column order (O2_Peak is column 3, O2_Min column 2).
        // HC_Min, HC_Stel and HC_Twa have column 0 and print a single blank.
        for (const auto& [field, column] : readings)
            row.emplace_back(field, column == 0 ? QStringLiteral(" ") : PrintedCell(column, point));
        // Table columns 33 and 34 feed the two temperature fields, and column 35 feeds the battery
        // field.
        row.emplace_back("Temp_F", PrintedTemperature(33, point));
        row.emplace_back("Temp_C", PrintedTemperature(34, point));
        row.emplace_back("Battery", PrintedCell(35, point));
        rows.push_back(std::move(row));
    }
    return rows;
}

void HVX3_VL_TablePrint(int model) {
    // Read once, so the labels row and every interval row show the same session values.
    const PrintedSession session = PrintedSessionValues();
    ReportJob job;
    job.Title = HVX3_VL_ModelName(model) + UIText(498);
    job.Design = Design(model);
    job.DatabaseBase = DatabaseBase;
    job.LogoTable = Labels;
    job.Tables = {{HVX3_VL_LabelsTable(), {HVX3_VL_TableLabelsRow(model, session)}},
                  {HVX3_VL_IntervalTable(), HVX3_VL_TableIntervalRows(session)}};
    try {
        PrintReportJob(job);
    } catch (const RuntimeError& error) {
        // Only an error that ShowCommonReportError reports for this design's path is swallowed;
        // any other goes to the caller.
        if (!ShowCommonReportError(error, ReportsDir + job.Design)) throw;
    }
}

}  // namespace fenlor
