/*
 * Keeps a table, by model code, of how each model prints its session summary, and runs the summary
 * window's Print command from it. InitSummaryPrint looks the model up, checks and loads the
 * design, and warns about an unusable logo. Unless a preview is wanted it asks for a printer, then
 * hands the sessions one at a time to the model's PrintSession through PrintSessions. A
 * PrintSession can build its report with RunSessionSummary, which writes a one-row database and
 * runs the design on it. Any RuntimeError raised along the way is caught at the end of
 * InitSummaryPrint and becomes a message.
 */
#include "reports/SummaryPrint.h"

#include <QApplication>
#include <QFileInfo>
#include <QPrinter>
#include <map>

#include "core/File_IO.h"
#include "core/Global.h"
#include "core/InstrumentTables.h"
#include "core/Settings.h"
#include "core/UITexts.h"
#include "platform/Dialogs.h"
#include "platform/Format.h"
#include "platform/RuntimeError.h"
#include "platform/WaitCursor.h"
#include "reports/ReportDatabase.h"
#include "reports/ReportDesign.h"

namespace fenlor {

namespace {

// A function-local static, so the map exists at the first registration, whatever order the
// registration files run in.
std::map<int, SummaryReport>& Registry() {
    static std::map<int, SummaryReport> reports;
    return reports;
}

const QString CrLf = QStringLiteral("\r\n");

// The box gives the error number and description, and its caption names the instrument by its
// type.
void ShowSummaryError(const RuntimeError& error, int instrumentType) {
    MsgBox(UIText(442) + " " + Str(error.Number) + CrLf + UIText(443) + " " + error.Description + CrLf + CrLf +
               UIText(444),
           Mb::Critical, GetIrInstrumentName(instrumentType) + " " + UIText(752));
}

void PrintSessions(const SummaryReport& report, const ReportOutput& output) {
    // With ZeroBasedSessions false and SessionCount 3, the sessions are 1, 2 and 3.
    const int first = report.ZeroBasedSessions ? 0 : 1;
    // Type 0 prints only the session shown, and prints nothing when CurrentSessionIndex lies
    // outside that range; any other type prints every session in order.
    if (PrintSummaryType == 0) {
        if (CurrentSessionIndex >= first && CurrentSessionIndex < first + SessionCount)
            report.PrintSession(CurrentSessionIndex, output);
        return;
    }
    // A false from PrintSession ends the run, so no later session is printed after a failure it
    // has reported.
    for (int session = first; session < first + SessionCount; ++session)
        if (!report.PrintSession(session, output)) return;
}

}  // namespace

void RegisterSummaryReport(int modelCode, SummaryReport report) { Registry()[modelCode] = std::move(report); }

void RunSessionSummary(const ReportTable& table, const ReportRow& row, const QString& databaseBase,
                       const QString& design, const QString& modelName, int session, const ReportOutput& output) {
    const QString path = ReportDatabase::PathOf(databaseBase);
    {
        // The braces end the ReportDatabase object before the logo is stored into the same path.
        ReportDatabase database(path, {table});
        database.AddRow(table.Name, row);
    }
    StoreUserLogoInReportDb(path, table.Name, UserLogo);
    // The session number is used as given, so it follows the model's own numbering from 0 or 1.
    const QString title =
        modelName + UIText(1186) + QString::number(session) + UIText(574) + QString::number(SessionCount);
    RunReport({title, ReportsDir + design, path}, output);
}

ReportRow SummaryReportLabels(const QString& modelName) {
    const std::pair<const char*, QString> labels[] = {
        {"lbl_File_Name", QStringLiteral("Filename:")},
        {"lbl_Instru_Name", modelName},
        {"lbl_Report_Type", UIText(725)},
        {"lbl_Date", QStringLiteral("Print Date:")},
        {"lbl_Time", QStringLiteral("Print Time:")},
        {"lbl_FW_Version", UIText(728)},
        {"lbl_Serial_Num", UIText(892)},
        {"lbl_User_ID", UIText(731)},
        {"lbl_Location", UIText(732)},
        {"lbl_Peak_Temp", UIText(733)},
        {"lbl_Low_Temp", UIText(734)},
        {"lbl_Start_Time", UIText(736)},
        {"lbl_Duration", UIText(1334)},
        {"lbl_Stop_Time", UIText(737)},
        {"lbl_Interval", UIText(739)},
        {"lbl_Data_Points", UIText(740)},
        {"lbl_Sensor_Type", UIText(742)},
        {"lbl_Serial_Num2", UIText(743)},
        {"lbl_Sensor_Peak", UIText(744)},
        {"lbl_Sensor_Low", UIText(745)},
        {"lbl_Peak_Stel", UIText(746)},
        {"lbl_TWA", UIText(747)},
        {"lbl_Average", UIText(748)},
        {"lbl_Last_Zero", UIText(749)},
        {"lbl_Last_Span", UIText(750)},
        {"lbl_Comments", UIText(751)},
        {"lbl_Alarm_Summary", UIText(1184)},
        {"lbl_PUMP_Alarm_Summary", UIText(1182)},
        {"lbl_BATTERY_Alarm_Summary", UIText(1183)},
    };
    ReportRow row;
    // The row keeps the fields in the listed order, each field name turned from Latin-1 into a
    // QString.
    for (const auto& [field, value] : labels) row.emplace_back(QString::fromLatin1(field), value);
    return row;
}

void ClearSummaryReports() { Registry().clear(); }

void InitSummaryPrint(int instrumentType) {
    const auto found = Registry().find(instrumentType);
    // A model with no entry, or with an entry that has no PrintSession, returns silently before
    // the wait cursor shows.
    if (found == Registry().end() || !found->second.PrintSession) return;
    const SummaryReport& report = found->second;
    const QString designPath = ReportsDir + report.Design;
    WaitCursor wait;
    try {
        // A design that is missing or does not read stops the print before anything is printed.
        if (!QFileInfo(designPath).isFile()) throw RuntimeError(ErrorNumber::PathNotFound, "Path not found");
        // The loaded design serves only as a check and is not kept. It is checked before
        // PrintSummaryType, so a bad design is reported even when no print would follow.
        LoadReportDesign(designPath);
        if (PrintSummaryType != 0 && PrintSummaryType != 1) return;
        if (const QString problem = ReportLogoProblem(UserLogo); !problem.isEmpty())
            MsgBox(problem + CrLf + CrLf + QStringLiteral("The report is printed without it."), Mb::Exclamation,
                   ProgramTitle);

        QPrinter printer(QPrinter::HighResolution);
        ReportOutput output;
        // Without a preview the printer dialog is shown, and cancelling it returns without
        // printing; with a preview the output stays default-constructed.
        if (!ShowPrintPreview) {
            if (!ShowPrinterDialog(printer, ReportPrinterDialogFlags, QApplication::activeWindow())) return;
            output.Where = ReportOutput::Destination::Printer;
            output.Printer = &printer;
        }
        PrintSessions(report, output);
    } catch (const RuntimeError& error) {
        // DiskNotReady and PathNotFound both mean the design could not be reached; a cancelled
        // print shows nothing.
        switch (error.Number) {
        case ErrorNumber::DiskNotReady:
        case ErrorNumber::PathNotFound: ShowMissingDesignMessage(designPath); break;
        case ReportError::NoPrinter: ShowNoPrinterMessage(error); break;
        case ReportError::PrintCancelled: break;
        default: ShowSummaryError(error, instrumentType); break;
        }
    }
}

}  // namespace fenlor
