/*
 * Builds and prints the session data table reports of the two model groups. Each report is a
 * labels table and a data table. The labels table has one row: captions, the session's values and
 * the logo fields, plus installed-sensor flags for Dorrun and Sableon. The data table has one row
 * per point, from 1 to PrintedPointCount, holding its times and the readings taken from
 * table-model columns. Each table's fields are built once in a function-local static, while the
 * rows are rebuilt on every print from the table model and the summary window. RunTablePrint packs
 * both tables into one ReportJob and hands it to PrintReportJob.
 */
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_TablePrint.h"

#include <QLabel>
#include <QLineEdit>
#include <algorithm>

#include "core/InstrumentTables.h"
#include "core/Global.h"
#include "core/Settings.h"
#include "core/UITexts.h"
#include "core/Utilities.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_Sensors.h"
#include "platform/Forms.h"
#include "platform/RuntimeError.h"
#include "reports/ReportJob.h"
#include "views/SessionViews.h"
#include "views/TablePrint.h"
#include "views/frmVexaLiteDtable.h"
#include "views/frmVexaSummary.h"

namespace fenlor {

namespace {

// Both groups use these two names. RunTablePrint names the labels table as the job's logo table,
// which is why the logo fields go into it.
const QString LabelsName = QStringLiteral("Labels_Table");
const QString DataName = QStringLiteral("Data_Table");

// Each field is plain text, with the size given, in the order the pairs are listed.
ReportTable TextTable(const QString& name, std::initializer_list<std::pair<const char*, int>> fields) {
    ReportTable table{name, {}};
    for (const auto& [field, size] : fields) table.Fields.push_back({field, FieldType::Text, size});
    return table;
}

void AddLogoFields(ReportTable& t) {
    t.Fields.push_back({"User_Logo", FieldType::LongBinary, 0});
    t.Fields.push_back({"User_Description", FieldType::Text, 25});
}

// The session's duration and its wrapping information.
void AddExtentFields(ReportTable& t) {
    // SesWrap is a yes/no field. CommonLabels sets it to true only when the wrap text is not
    // blank.
    t.Fields.push_back({"lbl_Duration", FieldType::Text, 25});
    t.Fields.push_back({"lbl_Wrapped_Info", FieldType::Text, 100});
    t.Fields.push_back({"Duration", FieldType::Text, 25});
    t.Fields.push_back({"SesWrap", FieldType::YesNo, 0});
}

// Run time and time of day kept whole: a cut would drop the hours of a long
// session or the AM/PM of the time.
ReportRow PointTimes(int point) {
    // The point number is the index, so point 1 reads element 1 and element 0 is never read. The
    // date and time are each trimmed and then joined by one space.
    const std::size_t k = std::size_t(point);
    return {{"Run", TableRuntimes[k].trimmed()}, {"Time", TableDates[k].trimmed() + " " + TableTimes[k].trimmed()}};
}

// The summary's wrapping text and duration, as the session shown has them.
struct SessionExtent {
    QString wrap, duration;
};

SessionExtent ExtentShown() {
    // When no summary window is loaded, both strings come back empty. The labels row then has a
    // blank Duration and a false SesWrap.
    if (!IsLoaded<frmVexaSummary>()) return {};
    const frmVexaSummary& summary = LoadedForm<frmVexaSummary>();
    return {summary.lblWrapInfo->text(), summary.txt_Duration->text()};
}

// The captions both reports open with, the session's values and the user's
// logo caption; `name` is the model name.
ReportRow CommonLabels(const QString& name, const PrintedSession& session) {
    QString description = UserDescription;  // trimmed for the print only
    TrimOrBlank(description);
    const SessionExtent extent = ExtentShown();
    // Both groups start their labels row from these pairs and then append their own fields. An
    // empty file name is printed as the not-saved text. lbl_Time and lbl_Time2 both carry text
    // 369.
    return {
        {"lbl_File_Name", QStringLiteral("Filename:")},
        {"File_Name", session.FileName.isEmpty() ? QStringLiteral("Downloaded - Not Saved") : session.FileName},
        {"lbl_Report_Header", name + " " + UIText(475)},
        {"lbl_Serial_Num", UIText(730)},
        {"lbl_Started", UIText(736)},
        {"lbl_Stopped", UIText(737)},
        {"lbl_Run", UIText(368)},
        {"lbl_Time", UIText(369)},
        {"lbl_Time2", UIText(369)},
        {"lbl_Min", UIText(363)},
        {"lbl_Average", UIText(364)},
        {"lbl_Page", UIText(366)},
        {"Stop_Time", session.Completed},
        {"Start_Time", session.Started},
        {"Serial_Num", session.Serial},
        {"Session", session.Caption},
        {"User_Description", description},
        {"lbl_Duration", UIText(1334)},
        {"lbl_Wrapped_Info", extent.wrap},
        {"Duration", extent.duration},
        {"SesWrap", !extent.wrap.trimmed().isEmpty()},
    };
}

void RunTablePrint(const QString& name, const QString& design, const QString& base, const ReportTable& labels,
                   ReportRow labelsRow, const ReportTable& data, std::vector<ReportRow> dataRows) {
    // The title is the model name followed by text 498. The labels table gets its single row, and
    // the data table gets every point row; both are moved into the job.
    ReportJob job;
    job.Title = name + UIText(498);
    job.Design = design;
    job.DatabaseBase = base;
    job.LogoTable = LabelsName;
    job.Tables = {{labels, {std::move(labelsRow)}}, {data, std::move(dataRows)}};
    try {
        PrintReportJob(job);
    } catch (const RuntimeError& error) {
        // ShowCommonReportError gets the design's full path under ReportsDir. When it returns
        // false, the same error is rethrown to the caller, unchanged.
        if (!ShowCommonReportError(error, ReportsDir + job.Design)) throw;
    }
}

}  // namespace

// ---- Dorrun and Sableon ---------------------------------------------------------------------

const ReportTable& DR_SB_TableLabelsTable() {
    // The lambda runs on the first call only, and later calls return the same table. Its field
    // order is: the text fields, the two logo fields, the four installed flags, then the four
    // extent fields.
    static const ReportTable table = [] {
        ReportTable t = TextTable(LabelsName, {{"lbl_File_Name", 100}, {"File_Name", 254}, {"lbl_Report_Header", 35},
                                               {"lbl_Serial_Num", 25}, {"lbl_Started", 25}, {"lbl_Stopped", 25},
                                               {"O2_Name", 10}, {"LEL_Name", 10}, {"TOX1_Name", 10},
                                               {"TOX2_Name", 10}, {"lbl_Run", 25}, {"lbl_Time", 25},
                                               {"lbl_Time2", 25}, {"lbl_Pump", 25}, {"lbl_Peak", 25},
                                               {"lbl_Min", 25}, {"lbl_Average", 25}, {"lbl_STEL", 25},
                                               {"lbl_TWA", 25}, {"lbl_Battery", 25}, {"lbl_Page", 25},
                                               {"Stop_Time", 20}, {"Start_Time", 20}, {"Serial_Num", 10},
                                               {"Session", 25}});
        AddLogoFields(t);
        for (const char* installed : {"O2_Installed", "LEL_Installed", "TOX1_Installed", "TOX2_Installed"})
            t.Fields.push_back({installed, FieldType::YesNo, 0});
        AddExtentFields(t);
        return t;
    }();
    return table;
}

const ReportTable& DR_SB_TableDataTable() {
    static const ReportTable table =
        TextTable(DataName, {{"Run", 50}, {"Time", 50}, {"Pump_Data", 10}, {"O2_Peak", 10}, {"O2_Min", 10},
                             {"LEL_Peak", 10}, {"LEL_Min", 10}, {"TOX1_Peak", 10}, {"TOX1_Min", 10},
                             {"TOX1_Avg", 10}, {"TOX2_Peak", 10}, {"TOX2_Min", 10}, {"TOX2_Avg", 10},
                             {"Temp_F", 10}, {"Temp_C", 10}, {"Battery", 4}});
    return table;
}

ReportRow DR_SB_TableLabelsRow(int model, const PrintedSession& session) {
    ReportRow row = CommonLabels(GetInstrumentName(model), session);
    // The installed flags come from DRSBCurrentSession, the session shown, and not from the
    // `session` argument.
    const ByteGroup<4>& flags = DRSBCurrentSession.SensorFlags;
    const ReportRow own = {
        {"O2_Name", GasNameO2},
        {"LEL_Name", GasNameLEL},
        {"TOX1_Name", GasNameTOX1},
        {"TOX2_Name", GasNameTOX2},
        {"lbl_Pump", QStringLiteral("P")},
        {"lbl_Peak", UIText(744)},
        {"lbl_TWA", UIText(362)},
        {"lbl_Battery", UIText(365)},
        {"O2_Installed", DR_SB_IsO2Installed(flags)},
        {"LEL_Installed", DR_SB_IsLELInstalled(flags)},
        {"TOX1_Installed", DR_SB_IsTOX1Installed(flags)},
        {"TOX2_Installed", DR_SB_IsTOX2Installed(flags)},
    };
    // The group's own pairs go after the common ones from CommonLabels.
    row.insert(row.end(), own.begin(), own.end());
    return row;
}

std::vector<ReportRow> DR_SB_TableDataRows() {
    // Field and table column of each reading, in the table's field order.
    static const std::pair<const char*, int> readings[] = {
        {"O2_Peak", 3},   {"O2_Min", 2},    {"LEL_Peak", 5},   {"LEL_Min", 6},    {"TOX1_Peak", 13},
        {"TOX1_Min", 14}, {"TOX1_Avg", 16}, {"TOX2_Peak", 18}, {"TOX2_Min", 19},  {"TOX2_Avg", 21},
    };
    // With no points, the loop does not run and an empty vector is returned.
    const int points = PrintedPointCount();
    std::vector<ReportRow> rows;
    rows.reserve(std::size_t(points));
    for (int point = 1; point <= points; ++point) {
        const std::size_t k = std::size_t(point);
        ReportRow row = PointTimes(point);
        // Each row ends with 16 values: 2 times, 1 pump, 10 readings, 2 temperatures and 1
        // battery. Reserving the data table's field count, which is also 16, keeps the appends
        // from reallocating.
        row.reserve(DR_SB_TableDataTable().Fields.size());
        // The pump cell of column 1 is read as raw text through OrBlank, not through PrintedCell
        // like the readings.
        row.emplace_back("Pump_Data", OrBlank(TableColumnCells[1][k].Text));
        for (const auto& [field, column] : readings) row.emplace_back(field, PrintedCell(column, point));
        // Columns 33 and 34 hold the Fahrenheit and Celsius temperatures. Both go through
        // PrintedTemperature, and the battery in column 35 goes through PrintedCell.
        row.emplace_back("Temp_F", PrintedTemperature(33, point));
        row.emplace_back("Temp_C", PrintedTemperature(34, point));
        row.emplace_back("Battery", PrintedCell(35, point));
        rows.push_back(std::move(row));
    }
    return rows;
}

void DR_SB_TablePrint(int model) {
    // The session's values are read once, before the rows are built.
    const PrintedSession session = PrintedSessionValues();
    RunTablePrint(GetInstrumentName(model), QStringLiteral("SB_dt.rpt"), QStringLiteral("SB_DT"),
                  DR_SB_TableLabelsTable(), DR_SB_TableLabelsRow(model, session), DR_SB_TableDataTable(),
                  DR_SB_TableDataRows());
}

// ---- Kiro -----------------------------------------------------------------------------------

const ReportTable& KP_KVL_KVR_TableLabelsTable() {
    // Unlike the Dorrun and Sableon labels, these have no installed flags. They have one
    // SENSOR_Name field, and lbl_Max replaces lbl_Peak.
    static const ReportTable table = [] {
        ReportTable t = TextTable(LabelsName, {{"lbl_File_Name", 100}, {"File_Name", 254}, {"lbl_Report_Header", 35},
                                               {"lbl_Serial_Num", 25}, {"lbl_Started", 25}, {"lbl_Stopped", 25},
                                               {"SENSOR_Name", 10}, {"lbl_Run", 25}, {"lbl_Time", 25},
                                               {"lbl_Time2", 25}, {"lbl_Max", 25}, {"lbl_Min", 25},
                                               {"lbl_Average", 25}, {"lbl_Page", 25}, {"Stop_Time", 20},
                                               {"Start_Time", 20}, {"Serial_Num", 10}, {"Session", 25}});
        AddLogoFields(t);
        AddExtentFields(t);
        return t;
    }();
    return table;
}

const ReportTable& KP_KVL_KVR_TableDataTable() {
    static const ReportTable table =
        TextTable(DataName, {{"Run", 50}, {"Time", 50}, {"Max_Value", 10}, {"Min_Value", 10}, {"Avg_Value", 10}});
    return table;
}

ReportRow KP_KVL_KVR_TableLabelsRow(int model, const PrintedSession& session) {
    ReportRow row = CommonLabels(GetInstrumentName(model), session);
    // The one sensor is named by GasNameTOX1. lbl_Max takes text 744, the same text the Dorrun and
    // Sableon rows use for lbl_Peak.
    row.emplace_back("SENSOR_Name", GasNameTOX1);
    row.emplace_back("lbl_Max", UIText(744));
    return row;
}

std::vector<ReportRow> KP_KVL_KVR_TableDataRows() {
    const int points = PrintedPointCount();
    std::vector<ReportRow> rows;
    rows.reserve(std::size_t(points));
    for (int point = 1; point <= points; ++point) {
        ReportRow row = PointTimes(point);
        // These are the same columns as the TOX1 peak, minimum and average of the Dorrun and
        // Sableon rows, so each row has 5 values.
        for (const auto& [field, column] : {std::pair{"Max_Value", 13}, std::pair{"Min_Value", 14},
                                            std::pair{"Avg_Value", 16}})
            row.emplace_back(field, PrintedCell(column, point));
        rows.push_back(std::move(row));
    }
    return rows;
}

void KP_KVL_KVR_TablePrint(int model) {
    const PrintedSession session = PrintedSessionValues();
    RunTablePrint(GetInstrumentName(model), QStringLiteral("KP_dt.rpt"), QStringLiteral("KP_DT"),
                  KP_KVL_KVR_TableLabelsTable(), KP_KVL_KVR_TableLabelsRow(model, session),
                  KP_KVL_KVR_TableDataTable(), KP_KVL_KVR_TableDataRows());
}

}  // namespace fenlor
