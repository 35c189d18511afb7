/*
 * Fills and prints the configuration report of the Kiro Ultra configuration dialog. Two table
 * layouts, each built once and cached, name the fields. Labels takes its captions from the
 * dialog's labels, frame titles and UI texts. Instrument takes its values from the dialog's boxes
 * and radio buttons, and uses the record only to decide how the two intervals read. For an O2
 * model both rows blank out or leave out the TWA, span, calibration gas and decimal point entries.
 * KU_PrintCurrentConfiguration hands the rows to a report job and turns a RuntimeError into a
 * message.
 */
#include "families/vexaultra_kiroultra/KiroUltra_ConfigReport.h"

#include <QDateTime>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include "config_editor/frmKIROConfig.h"
#include "core/Global.h"
#include "core/Settings.h"
#include "core/UITexts.h"
#include "core/Utilities.h"
#include "platform/Dialogs.h"
#include "platform/Format.h"
#include "platform/RuntimeError.h"
#include "platform/WaitCursor.h"
#include "reports/ReportJob.h"
#include "views/SessionViews.h"

namespace fenlor {

namespace {

const QString Design = QStringLiteral("KiroConfig.rpt");
const QString DatabaseBase = QStringLiteral("KiroConfig");
// A single blank stands for an entry that the O2 model has no value for.
const QString Blank = QStringLiteral(" ");

// Works on its own copy, so the text it was given is left untouched.
QString Trimmed(QString text) {
    TrimOrBlank(text);
    return text;
}

// A negative size marks a binary field stored with size 0; any other size gives a text field of
// that width. For example, {"User_Logo", -1} becomes a LongBinary field of size 0.
ReportTable Table(const QString& name, std::initializer_list<std::pair<const char*, int>> fields) {
    ReportTable table{name, {}};
    for (const auto& [field, size] : fields)
        table.Fields.push_back({QString::fromLatin1(field), size < 0 ? FieldType::LongBinary : FieldType::Text,
                                std::max(size, 0)});
    return table;
}

const ReportTable& LabelsTable() {
    // Built on the first call and then kept. The field names must stay spelled as they are,
    // because the rows below fill them by the same strings.
    static const ReportTable table = Table(
        "Labels", {{"lbl_File_Name", 100},           {"lbl_Instru_Name", 30},
                   {"lbl_Report_Type", 30},          {"lbl_Unit_Serial_Num", 25},
                   {"lbl_Date_Time", 25},            {"lbl_Alarm_Settings", 25},
                   {"lbl_Ceiling_Alarm", 25},        {"lbl_STEL_Alarm", 25},
                   {"lbl_TWA_Alarm", 25},            {"lbl_Calibration", 25},
                   {"lbl_Last_Zero", 25},            {"lbl_Last_Span", 25},
                   {"lbl_Cal_Gas_Concentration", 25}, {"lbl_Datalogger_Settings", 25},
                   {"lbl_DL_Interval", 25},          {"lbl_Display_Name", 50},
                   {"lbl_Display_Name_Text", 25},    {"lbl_Insturment_Setttings", 25},
                   {"lbl_Insturment_ID", 25},        {"lbl_Security_Beep_Interval", 25},
                   {"lbl_Alarm_Latch", 25},          {"lbl_Operating_Mode", 25},
                   {"lbl_Decimal_PT", 25},           {"lbl_MM_SS", 25},
                   {"User_Logo", -1},                {"User_Description", 25}});
    return table;
}

const ReportTable& InstrumentTable() {
    static const ReportTable table =
        Table("Instrument", {{"File_Name", 254},           {"Current_Date_Time", 35},
                             {"Unit_Serial_Num", 20},      {"Sensor_Name", 7},
                             {"Ceiling_Alarm", 25},        {"STEL_Alarm", 20},
                             {"TWA_Alarm", 20},            {"Session_Interval", 25},
                             {"Display_Name_OFF_Enabled", 25}, {"Display_Name_OFF_Text", 25},
                             {"Unit_ID", 35},              {"Sensor_Last_Zero", 35},
                             {"Sensor_Last_Span", 35},     {"Security_Beep_Interval", 25},
                             {"Alarm_Latch_Enabled", 25},  {"Operation_Mode", 25},
                             {"Decimal_Point_Enabled", 25}, {"Cal_Gas_Concent", 25}});
    return table;
}

// Not every table field gets an entry: lbl_Display_Name_Text, lbl_MM_SS and User_Logo are never
// filled here, and lbl_Last_Span is filled only for a non-O2 model.
ReportRow Labels(const frmKIROConfig& f, bool o2) {
    QString description = UserDescription;
    ReportRow row{{"lbl_File_Name", "Filename:"},
                  {"lbl_Instru_Name", Trimmed(f.ModelName())},
                  {"lbl_Report_Type", UITexts[400]},
                  {"lbl_Unit_Serial_Num", Trimmed(f.lbl_SerialNumber->text())},
                  {"lbl_Date_Time", UITexts[402]},
                  {"lbl_Alarm_Settings", UITexts[405]},
                  {"lbl_Ceiling_Alarm", Trimmed(f.lbl_TOX1_Ceiling_Alarm->text())},
                  {"lbl_STEL_Alarm", Trimmed(f.lbl_TOX1_Stel_Alarm->text())},
                  {"lbl_TWA_Alarm", o2 ? Blank : Trimmed(f.lbl_TOX1_Twa_Alarm->text())},
                  {"lbl_Calibration", UITexts[890]},
                  {"lbl_Last_Zero", UITexts[716]},
                  {"lbl_Cal_Gas_Concentration", o2 ? Blank : UITexts[719]},
                  {"lbl_Datalogger_Settings", UITexts[406]},
                  {"lbl_DL_Interval", UITexts[407]},
                  {"lbl_Display_Name", UITexts[714]},
                  {"lbl_Insturment_Setttings", UITexts[715]},
                  {"lbl_Insturment_ID", Trimmed(f.fra_InstrumentID->title())},
                  {"lbl_Security_Beep_Interval", Trimmed(f.fra_Security_Beep_Interval->title())},
                  {"lbl_Alarm_Latch", Trimmed(f.fra_Alarm_Latch->title())},
                  {"lbl_Operating_Mode", UITexts[718]},
                  {"lbl_Decimal_PT", o2 ? Blank : Trimmed(f.fra_Tox1_Dec_Pt->title())},
                  {"User_Description", Trimmed(description)}};
    // Appended after the list rather than blanked, so an O2 row has no lbl_Last_Span entry at all.
    if (!o2) row.emplace_back("lbl_Last_Span", UITexts[717]);
    return row;
}

// The record's interval decides the text. 0 seconds prints the same text EnabledText gives an
// unchecked button; any other value prints the box's text with " (mm:ss)" after it, whatever the
// box holds.
QString Interval(const QLineEdit* box, int seconds) {
    return seconds == 0 ? UITexts[346] : box->text() + " (mm:ss)";
}

QString OperationMode(const frmKIROConfig& f) {
    // OK is checked first, then Basic; with neither checked the third mode text is used.
    if (f.opt_Oper_Mode_OK->isChecked()) return UITexts[440];
    return f.opt_Oper_Mode_Basic->isChecked() ? UITexts[439] : UITexts[438];
}

QString EnabledText(const QRadioButton* enabled) { return enabled->isChecked() ? UITexts[345] : UITexts[346]; }

ReportRow Instrument(const frmKIROConfig& f, const KUHeaderData& r, bool o2) {
    const bool offName = f.opt_Offname_Enabled->isChecked();
    // File_Name is the name of the current data file, not of the configuration file, and
    // Current_Date_Time is the moment of printing.
    ReportRow row{{"File_Name", Trimmed(FileNameFromPath(CurrentDataFilePath))},
                  {"Current_Date_Time", FormatGeneralDate(QDateTime::currentDateTime())},
                  {"Unit_Serial_Num", Trimmed(f.txt_Unit_Serial_Num->text())},
                  {"Sensor_Name", Blank},
                  {"Ceiling_Alarm", Trimmed(f.txt_TOX1_Ceiling_Alarm->text())},
                  {"STEL_Alarm", Trimmed(f.txt_TOX1_Stel_Alarm->text())},
                  {"TWA_Alarm", o2 ? Blank : Trimmed(f.txt_TOX1_Twa_Alarm->text())},
                  {"Session_Interval", Interval(f.txt_DL_interval, r.DataLogInterval)},
                  {"Display_Name_OFF_Enabled", offName ? UITexts[861] : UITexts[862]},
                  {"Display_Name_OFF_Text", offName ? Trimmed(f.txt_Offname->text()) : Blank},
                  {"Unit_ID", Trimmed(f.txt_Unit_ID->text())},
                  {"Sensor_Last_Zero", Trimmed(f.txt_TOX1_Zero_Cal->text())},
                  {"Security_Beep_Interval", Interval(f.txt_Security_Beep_Interval, r.BeepInterval)},
                  {"Alarm_Latch_Enabled", EnabledText(f.opt_Alarm_Latch_Enabled)},
                  {"Operation_Mode", OperationMode(f)},
                  {"Decimal_Point_Enabled", o2 ? QStringLiteral("   ") : EnabledText(f.opt_TOX1_Dec_Pt_Enabled)}};
    if (!o2) {
        row.emplace_back("Sensor_Last_Span", Trimmed(f.txt_TOX1_Last_Span->text()));
        row.emplace_back("Cal_Gas_Concent", Trimmed(f.txt_TOX1_Autocal->text()));
    }
    return row;
}

void ShowFailure(const RuntimeError& error) {
    // Errors that ShowCommonReportError handles end here; any other error gets a message with its
    // number and description.
    if (ShowCommonReportError(error, ReportsDir + Design)) return;
    MsgBox(UITexts[397] + " " + QString::number(error.Number) + "\r\n" + UITexts[398] + error.Description +
               "\r\n\r\n" + UITexts[604] + "\r\n" + UITexts[605],
           Mb::Critical, QStringLiteral("Error in KU_PrintCurrentConfiguration"));
}

}  // namespace

std::vector<FilledReportTable> KU_ConfigReportTables(const frmKIROConfig& form, const KUHeaderData& record) {
    const bool o2 = form.IsO2Model();
    // Each table gets exactly one row.
    return {{LabelsTable(), {Labels(form, o2)}}, {InstrumentTable(), {Instrument(form, record, o2)}}};
}

void KU_PrintCurrentConfiguration(const frmKIROConfig& form, const KUHeaderData& record) {
    // Held for the whole job and released on return, which comes after any error message.
    const WaitCursor wait;
    try {
        // The job title is the model name followed by the report-type text; only a RuntimeError is
        // caught.
        PrintReportJob({form.ModelName() + " " + UITexts[400], Design, DatabaseBase, QString(),
                        KU_ConfigReportTables(form, record)});
    } catch (const RuntimeError& error) {
        ShowFailure(error);
    }
}

}  // namespace fenlor
