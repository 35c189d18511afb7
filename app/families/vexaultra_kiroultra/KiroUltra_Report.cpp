/*
 * Prints the summary of one session. It defines a fixed report table, fills one row of labels and
 * values, writes that row into a fresh report database, stores the user logo beside it and runs
 * the report design. KU_SummaryReport is the summary window's Print entry: it checks the session
 * index, then calls KU_MultipleSessionSummaryPrint. The row reads KUHeader, SessionCount,
 * UserDescription, CurrentDataFilePath and the shown session, and the print adds UserLogo and
 * ReportsDir.
 */
#include "families/vexaultra_kiroultra/KiroUltra_Report.h"

#include "core/File_IO.h"
#include "core/Global.h"
#include "core/Settings.h"
#include "core/UITexts.h"
#include "core/Utilities.h"
#include "families/vexaultra_kiroultra/KiroUltra_Codec.h"
#include "families/vexaultra_kiroultra/KiroUltra_Sessions.h"
#include "families/vexaultra_kiroultra/KiroUltra_Summary.h"
#include "link/Instrument_IO_Codec.h"
#include "platform/Dialogs.h"
#include "platform/Format.h"
#include "platform/RuntimeError.h"
#include "platform/WaitCursor.h"
#include "reports/ReportDatabase.h"
#include "reports/ReportJob.h"
#include "reports/ReportPrint.h"
#include "views/SessionViews.h"

namespace fenlor {

namespace {

const QString DatabaseBase = QStringLiteral("KiroSum");
const QString Table = QStringLiteral("SumTable");
const QString Design = QStringLiteral("KiroSum.rpt");
const QString CrLf = QStringLiteral("\r\n");

// "Session 2 of  5", as the report's title and heading write it.
QString SessionNumberText(int index) {
    // The index counts from 0 but is shown from 1, and the total is SessionCount.
    return UIText(943) + " " + QString::number(index + 1) + UIText(574) + " " + QString::number(SessionCount);
}

// The sensor fields 32 to 38 as the summary window shows them; what the O2
// model does not print stays two blanks.
void PutSensorValues(ReportRow& row, const KUSession& s) {
    const KUSensorTexts texts = KU_SensorTexts(s);
    // Empty STEL, TWA, average or span texts become two spaces; the name, peak and last zero go in
    // as they are.
    const auto orBlank = [](const QString& text) { return text.isEmpty() ? QStringLiteral("  ") : text; };
    row.insert(row.end(), {{"Sensor_Name", texts.Name},
                           {"Sensor_Peak", texts.Peak},
                           {"Sensor_STEL", orBlank(texts.Stel)},
                           {"Sensor_TWA", orBlank(texts.Twa)},
                           {"Sensor_Average", orBlank(texts.Average)},
                           {"Sensor_Last_Zero", texts.LastZero},
                           {"Sensor_Last_Span", orBlank(texts.LastSpan)}});
}

void ShowPrintError(const RuntimeError& error) {
    // Errors the common handler recognises stop here; any other error gets a box with its number
    // and description.
    if (ShowCommonReportError(error, ReportsDir + Design)) return;
    MsgBox(UIText(397) + Str(error.Number) + CrLf + UIText(398) + error.Description + CrLf + CrLf + UIText(604) + CrLf +
               UIText(605),
           Mb::Critical, QStringLiteral("Error in KU_MultipleSessionSummaryPrint"));
}

}  // namespace

const ReportTable& KU_SummaryTable() {
    // Built once, on first use. In order the 39 fields are: the file-name label, 18 labels of 40,
    // the logo, the description, the file name of 254, 9 values of 40, the sensor name of 7, 6
    // sensor values of 40, and the comments of 80.
    static const ReportTable table = [] {
        ReportTable t{Table, {{"lbl_File_Name", FieldType::Text, 100}}};
        const auto text = [&t](std::initializer_list<const char*> names, int size) {
            for (const char* name : names) t.Fields.push_back({name, FieldType::Text, size});
        };
        text({"lbl_Instru_Name", "lbl_Report_Type", "lbl_Date", "lbl_Time", "lbl_Serial_Num", "lbl_User_ID",
              "lbl_Start_Time", "lbl_Duration", "lbl_Stop_Time", "lbl_Interval", "lbl_Sensor_Type", "lbl_Sensor_Peak",
              "lbl_Sensor_STEL", "lbl_Sensor_TWA", "lbl_Sensor_Average", "lbl_Last_Zero", "lbl_Last_Span",
              "lbl_Comments"},
             40);
        t.Fields.push_back({"User_Logo", FieldType::LongBinary, 0});
        text({"User_Description"}, 40);
        text({"File_Name"}, 254);
        text({"Current_Date", "Current_Time", "Session_Num", "Start_Time", "Stop_Time", "Session_Duration",
              "Session_Interval", "Serial_Num", "User_ID"},
             40);
        text({"Sensor_Name"}, 7);
        text({"Sensor_Peak", "Sensor_STEL", "Sensor_TWA", "Sensor_Average", "Sensor_Last_Zero", "Sensor_Last_Span"},
             40);
        text({"Comments"}, 80);
        return t;
    }();
    return table;
}

ReportRow KU_SummaryRow(const KUSession& s, int index, const QDateTime& now) {
    const bool oxygen = KUHeader.IsO2Model();
    // On the O2 model the STEL, TWA, average and last-span labels become a single space.
    const auto sensorLabel = [oxygen](int text) { return oxygen ? QStringLiteral(" ") : UIText(text); };
    // A copy is trimmed, so the global UserDescription is left unchanged.
    QString description = UserDescription;  // trimmed for the print only
    TrimOrBlank(description);
    const QString fileName = FileNameFromPath(CurrentDataFilePath);
    // Start and stop texts drop their first character. The duration is capped at 0x7FFFFFFF before
    // narrowing to qint32. The serial number gets a leading space, and an unsaved download prints
    // a fixed file-name text.
    ReportRow row{
        {"lbl_File_Name", QStringLiteral("Filename:")},
        {"lbl_Instru_Name", KUModelName},
        {"lbl_Report_Type", UIText(725)},
        {"lbl_Date", QStringLiteral("Print Date:")},
        {"lbl_Time", QStringLiteral("Print Time:")},
        {"lbl_Serial_Num", UIText(892)},
        {"lbl_User_ID", UIText(863)},
        {"lbl_Start_Time", UIText(736)},
        {"lbl_Duration", UIText(1334)},
        {"lbl_Stop_Time", UIText(737)},
        {"lbl_Interval", UIText(739)},
        {"lbl_Sensor_Type", UIText(742)},
        {"lbl_Sensor_Peak", UIText(744)},
        {"lbl_Sensor_STEL", sensorLabel(746)},
        {"lbl_Sensor_TWA", sensorLabel(747)},
        {"lbl_Sensor_Average", sensorLabel(748)},
        {"lbl_Last_Zero", UIText(749)},
        {"lbl_Last_Span", sensorLabel(750)},
        {"lbl_Comments", UIText(751)},
        {"User_Description", description},
        {"File_Name", fileName.isEmpty() ? QStringLiteral("Downloaded - Not Saved") : fileName},
        {"Current_Date", FormatDateTime(now, QStringLiteral("dddd, mmmm dd, yyyy"))},
        {"Current_Time", FormatDateTime(now, QStringLiteral("hh:nn AM/PM"))},
        {"Session_Num", SessionNumberText(index)},
        {"Start_Time", KU_SessionTimeText(s.StartTime).mid(1)},
        {"Stop_Time", KU_SessionTimeText(s.StopTime).mid(1)},
        {"Session_Duration", FormatDurationTranslated(qint32(qMin<qint64>(s.Duration, 0x7FFFFFFF)))},
        {"Session_Interval", FormatMinutes(s.Interval)},
        {"Serial_Num", " " + QString::number(KUHeader.SerialNumber)},
        {"User_ID", KU_InstrumentIDText()},
    };
    PutSensorValues(row, s);
    // The comment is fitted to 80, the Comments field's size.
    row.emplace_back("Comments", PadPrintable(s.Comment, 80));
    return row;
}

bool KU_MultipleSessionSummaryPrint(const KUSession& session, int index, const ReportOutput& output) {
    WaitCursor wait;
    try {
        // The database object is destroyed at the end of the inner block, before the logo is
        // written to the same path and the report is run.
        const QString path = ReportDatabase::PathOf(DatabaseBase);
        {
            ReportDatabase database(path, {KU_SummaryTable()});
            database.AddRow(Table, KU_SummaryRow(session, index, QDateTime::currentDateTime()));
        }
        // A logo that cannot be stored leaves the report without it; the print said so before it began.
        StoreUserLogoInReportDb(path, Table, UserLogo);
        // The report title is the model name followed by the session number text.
        RunReport({KUModelName + " " + SessionNumberText(index), ReportsDir + Design, path}, output);
        return true;
    } catch (const RuntimeError& error) {
        ShowPrintError(error);
    }
    return false;
}

SummaryReport KU_SummaryReport() {
    return {Design, true, [](int session, const ReportOutput& output) {
                // An index outside KUSessions returns false without any message.
                if (session < 0 || std::size_t(session) >= KUSessions.size()) return false;
                return KU_MultipleSessionSummaryPrint(KUSessions[std::size_t(session)], session, output);
            }};
}

}  // namespace fenlor
