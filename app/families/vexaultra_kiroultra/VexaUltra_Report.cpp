/*
 * Builds and prints the Vexa Ultra session summary report. VU_SummaryTable defines the report
 * table's fields once. VU_SummaryRow fills one row from a session header and the datalogger
 * records by appending labels, session values, sensor groups and the comment, in that order.
 * VU_SessionSummaryPrint writes that row to a report database, stores the user logo into it, then
 * runs the design against that path. Readings are formatted through VU_ReadingCell, VU_LELPeakCell
 * and VU_TwaCell, the same cell helpers the summary window uses. Failures arrive as RuntimeError
 * and become messages here.
 */
#include "families/vexaultra_kiroultra/VexaUltra_Report.h"

#include "core/File_IO.h"
#include "core/Global.h"
#include "core/Settings.h"
#include "core/UITexts.h"
#include "core/Utilities.h"
#include "families/vexaultra_kiroultra/VexaUltra.h"
#include "families/vexaultra_kiroultra/VexaUltra_Link.h"
#include "families/vexaultra_kiroultra/VexaUltra_Sessions.h"
#include "families/vexaultra_kiroultra/VexaUltra_Summary.h"
#include "link/Instrument_IO_Codec.h"
#include "platform/AnsiText.h"
#include "platform/Dialogs.h"
#include "platform/Format.h"
#include "platform/RuntimeError.h"
#include "platform/WaitCursor.h"
#include "reports/ReportDatabase.h"
#include "reports/ReportPrint.h"
#include "views/SessionViews.h"

#include <QDateTime>

namespace fenlor {

namespace {

const QString DatabaseBase = QStringLiteral("VexaSum");
const QString Design = QStringLiteral("VexaSum.rpt");
// Name of the table that VU_SummaryTable creates and that the row and the logo are both written
// to.
const QString Table = QStringLiteral("SumTable2");
// Written into every field of a sensor group whose sensor is not fitted, so the report shows blank
// boxes for it.
const QString Absent = QStringLiteral("  ");
const QString CrLf = QStringLiteral("\r\n");

// Appends a field/value pair to the end of the row. It never looks for an existing field, so each
// name must be put once; the callers below use distinct names.
void Put(ReportRow& row, const QString& field, const QVariant& value) { row.emplace_back(field, value); }

QString Stored(const QByteArray& text) { return FromAnsi(text); }

// The stored serial, or "N/A" when nothing of it is left once blanks and
// NULs are dropped.
QString SerialOrNA(const QByteArray& serial) {
    // When anything survives the decoding, the full stored text is returned, not the decoded part.
    return DecodeSensorNameUpToNul(Stored(serial)).isEmpty() ? QStringLiteral("N/A") : Stored(serial);
}

// The date without the time. A stamp with no date, or one not after VURefDate, prints "N/A", as in
// VU_DateText.
QString DateOnly(const PackedTimestamp& stamp) { return VU_DateText(stamp, false, VURefDate); }

// The default level of 0 means no alarm mark, so a call without a level, such as the average, is
// never starred.
QString Reading(qint32 raw, double divisor, const QString& format, qint32 level = 0,
                VUAlarmSide side = VUAlarmSide::Above) {
    return VU_ReadingCell(raw, divisor, format, level, side).Text;
}

// Replaces a trailing 'X' with a blank instead of dropping it, so the width stays the same: "COX"
// becomes "CO ".
QString WithoutTrailingX(const QString& text) { return text.endsWith('X') ? text.chopped(1) + ' ' : text; }

// Fields of a sensor group: two blanks each unless the sensor was fitted.
void PutGroup(ReportRow& row, const QString& prefix, bool fitted,
              const std::vector<std::pair<QString, QString>>& values) {
    // Field names are prefix, underscore and suffix. For example, "O2" and "Peak" give "O2_Peak",
    // which is one of the table's fields.
    for (const auto& [suffix, text] : values) Put(row, prefix + "_" + suffix, fitted ? text : Absent);
}

// The 26 label fields, one for each lbl_ column of the table. The captions come from UITexts,
// except the model name and the literal file name, date and time captions.
void PutLabels(ReportRow& row) {
    const std::pair<const char*, QString> labels[] = {
        {"lbl_File_Name", QStringLiteral("Filename:")},
        {"lbl_Instru_Name", VUModelName},
        {"lbl_Report_Type", UITexts[725]},
        {"lbl_Date", QStringLiteral("Print Date:")},
        {"lbl_Time", QStringLiteral("Print Time:")},
        {"lbl_Serial_Num", UITexts[892]},
        {"lbl_User_ID", UITexts[731]},
        {"lbl_Location", UITexts[732]},
        {"lbl_Peak_Temp", UITexts[733]},
        {"lbl_Low_Temp", UITexts[734]},
        {"lbl_Start_Time", UITexts[736]},
        {"lbl_Duration", UITexts[1334]},
        {"lbl_Stop_Time", UITexts[737]},
        {"lbl_Interval", UITexts[739]},
        {"lbl_Data_Points", UITexts[740]},
        {"lbl_Sensor_Type", UITexts[742]},
        {"lbl_Serial_Num2", UITexts[743]},
        {"lbl_Sensor_Peak", UITexts[744]},
        {"lbl_Sensor_Low", UITexts[745]},
        {"lbl_Peak_Stel", UITexts[746]},
        {"lbl_TWA", UITexts[747]},
        {"lbl_Average", UITexts[748]},
        {"lbl_Last_Zero", UITexts[749]},
        {"lbl_Last_Span", UITexts[750]},
        {"lbl_Comments", UITexts[751]},
        {"lbl_Alarm_Condition", UITexts[700]},
    };
    for (const auto& [field, value] : labels) Put(row, QString::fromLatin1(field), value);
}

// The print date and the print time come from one clock reading, so they cannot straddle midnight.
// Session_Num turns the 0-based index into a 1-based position: index 2 of 5 sessions prints "3",
// UITexts[574], then "5".
void PutSessionValues(ReportRow& row, const VUSessionHeader& h, const VUSessionPoints& points, int index) {
    QString description = UserDescription;
    // Trims a local copy, so the global UserDescription keeps its text.
    TrimOrBlank(description);
    const QString fileName = FileNameFromPath(CurrentDataFilePath);
    const QDateTime now = QDateTime::currentDateTime();
    const std::pair<const char*, QString> values[] = {
        {"User_Description", description},
        {"File_Name", fileName.isEmpty() ? QStringLiteral("Downloaded - Not Saved") : fileName},
        {"Current_Date", FormatDateTime(now, QStringLiteral("dddd, mmmm dd, yyyy"))},
        {"Current_Time", FormatDateTime(now, QStringLiteral("hh:nn AM/PM"))},
        {"Session_Num", UITexts[943] + " " + QString::number(index + 1) + UITexts[574] + QString::number(SessionCount)},
        {"Start_Time", VU_DateText(h.StartStamp, true, VURefDate)},
        {"Stop_Time", VU_DateText(h.EndStamp, true, VURefDate)},
        {"Session_Duration", FormatDurationTranslated(points.Duration)},
        {"Session_Interval", FormatMinutes(h.DatalogInterval)},
        {"Data_Points", Format(points.Count, " ###0")},
        {"Serial_Num", " " + QString::number(h.SerialNumber)},
        {"User_ID", " " + VU_StoredText(h.User, VUNameLength)},
        {"Location", " " + VU_StoredText(h.Location, VUNameLength)},
        {"Peak_Temp", FormatTemperatureCF(WordToSignedLimit(h.PeakTemperature))},
        {"Low_Temp", FormatTemperatureCF(WordToSignedLimit(h.LowTemperature))},
    };
    for (const auto& [field, value] : values) Put(row, QString::fromLatin1(field), value);
}

// The raw header values of one TOX sensor, gathered so both sensors go through PutTox. Readings
// are in tenths; tox1 selects VU_TwaCell's TOX1 text when the TWA is in alarm.
struct ToxGroup {
    QString prefix;
    bool fitted;
    QByteArray name, serial;
    qint32 peak, stel, twa, average;
    qint32 level, stelLevel, twaLevel;
    PackedTimestamp zero, span;
    bool decimalFlag;
    bool tox1;
};

// The values in the summary window's formats and marks.
void PutTox(ReportRow& row, const ToxGroup& t) {
    // The ppm format follows the decoded gas name and the decimal flag (see VU_ToxFormat). Peak,
    // STEL and TWA are marked against their own levels; the average is never marked.
    const QString format = VU_ToxFormat(DecodeSensorNameUpToNul(Stored(t.name)), t.decimalFlag);
    PutGroup(row, t.prefix, t.fitted,
             {{"Name", WithoutTrailingX(DecodeSensorNameUpToNul(Stored(t.name)))},
              {"Serial_Num", SerialOrNA(t.serial)},
              {"Peak", Reading(t.peak, 10, format, t.level)},
              {"Peak_STEL", Reading(t.stel, 10, format, t.stelLevel)},
              {"TWA", VU_TwaCell(t.twa, format, t.twaLevel, t.tox1).Text},
              {"Last_Zero", DateOnly(t.zero)},
              {"Last_Span", DateOnly(t.span)},
              {"Average", Reading(t.average, 10, format)}});
}

void PutSensors(ReportRow& row, const VUSessionHeader& h, const VUSessionPoints& points) {
    const VUFlagArray& f = h.SensorFlags;
    const QString o2 = QStringLiteral(" 0.0 %");
    PutGroup(row, "O2", VU_IsO2Installed(f),
             {{"Name", DecodeSensorNameUpToNul(Stored(h.O2Name))},
              {"Serial_Num", SerialOrNA(h.O2Serial)},
              {"Peak", Reading(h.O2Peak, 10, o2, h.O2HighAlarm)},
              {"Min", Reading(h.O2Low, 10, o2, h.O2LowAlarm, VUAlarmSide::Below)},
              {"Last_Zero", DateOnly(h.O2ZeroCal)}});
    // Methane switches both the group's name and VU_LELPeakCell to its methane scale.
    const bool methane = VU_IsCH4Enabled(f);
    PutGroup(row, "LEL", VU_IsLELInstalled(f),
             {{"Name", methane ? QStringLiteral("CH4") : QStringLiteral("LEL")},
              {"Serial_Num", SerialOrNA(h.LELSerial)},
              {"Peak", VU_LELPeakCell(h.LELPeak, h.LELAlarm, methane).Text},
              {"Last_Zero", DateOnly(h.LELZeroCal)},
              {"Last_Span", DateOnly(h.LELSpanCal)}});
    // TOX1 passes true and TOX2 false. The flag changes only the text of a TWA that is in alarm.
    PutTox(row, {"TOX1", VU_IsTOX1Installed(f), h.TOX1Name, h.TOX1Serial, h.TOX1Peak, h.TOX1STEL, h.TOX1TWA,
                 points.TOX1Average, h.TOX1Alarm, h.TOX1STELAlarm, h.TOX1TWAAlarm, h.TOX1ZeroCal, h.TOX1SpanCal,
                 VU_IsTOX1DecimalPoint(f), true});
    PutTox(row, {"TOX2", VU_IsTOX2Installed(f), h.TOX2Name, h.TOX2Serial, h.TOX2Peak, h.TOX2STEL, h.TOX2TWA,
                 points.TOX2Average, h.TOX2Alarm, h.TOX2STELAlarm, h.TOX2TWAAlarm, h.TOX2ZeroCal, h.TOX2SpanCal,
                 VU_IsTOX2DecimalPoint(f), false});
}

// A disk that is not ready or a path not found means the design file could not be reached, so the
// message names ReportsDir plus the design. A cancelled print shows nothing. Every other error
// shows its number and description in a critical box.
void ShowPrintError(const RuntimeError& error) {
    switch (error.Number) {
    case ErrorNumber::DiskNotReady:
    case ErrorNumber::PathNotFound: ShowMissingDesignMessage(ReportsDir + Design); break;
    case ReportError::NoPrinter: ShowNoPrinterMessage(error); break;
    case ReportError::PrintCancelled: break;
    default:
        MsgBox(UITexts[397] + Str(error.Number) + CrLf + UITexts[398] + error.Description + CrLf + CrLf +
                   UITexts[604] + CrLf + UITexts[605],
               Mb::Critical, VUModelName + UITexts[1187]);
    }
}

}  // namespace

// Built once, on the first call, as a function-local static and then shared. There are 70 fields:
// 26 labels, the long-binary logo, 16 session fields, 10 O2/LEL fields, 8 for each TOX sensor, and
// Comments. Text sizes bound what each field holds.
const ReportTable& VU_SummaryTable() {
    static const ReportTable table = [] {
        ReportTable t{Table, {}};
        const auto text = [&t](const QString& name, int size) { t.Fields.push_back({name, FieldType::Text, size}); };
        text("lbl_File_Name", 100);
        for (const char* label :
             {"lbl_Instru_Name", "lbl_Report_Type", "lbl_Date", "lbl_Time", "lbl_Serial_Num", "lbl_User_ID",
              "lbl_Location", "lbl_Peak_Temp", "lbl_Low_Temp", "lbl_Start_Time", "lbl_Duration", "lbl_Stop_Time",
              "lbl_Interval", "lbl_Data_Points", "lbl_Sensor_Type", "lbl_Serial_Num2", "lbl_Sensor_Peak",
              "lbl_Sensor_Low", "lbl_Peak_Stel", "lbl_TWA", "lbl_Average", "lbl_Last_Zero", "lbl_Last_Span",
              "lbl_Comments", "lbl_Alarm_Condition"})
            text(label, 25);
        // The row carries no User_Logo. StoreUserLogoInReportDb fills this field after the row is
        // written.
        t.Fields.push_back({"User_Logo", FieldType::LongBinary, 0});
        text("User_Description", 25);
        text("File_Name", 254);
        text("Current_Date", 35);
        text("Current_Time", 20);
        text("FW_Version", 20);
        text("Session_Num", 25);
        text("Start_Time", 50);
        text("Stop_Time", 50);
        for (const char* field : {"Session_Duration", "Session_Interval", "Data_Points"}) text(field, 25);
        text("Serial_Num", 10);
        text("User_ID", 16);
        text("Location", 16);
        text("Peak_Temp", 25);
        text("Low_Temp", 25);
        for (const auto& [field, size] : {std::pair{"O2_Name", 7}, {"O2_Serial_Num", 7}, {"O2_Peak", 10},
                                          {"O2_Min", 10}, {"O2_Last_Zero", 50}, {"LEL_Name", 7},
                                          {"LEL_Serial_Num", 7}, {"LEL_Peak", 10}, {"LEL_Last_Zero", 50},
                                          {"LEL_Last_Span", 50}})
            text(field, size);
        // Produces TOX1_Name through TOX2_Average with the same suffixes PutTox joins with an
        // underscore, so the table and the row agree.
        for (const QString tox : {"TOX1", "TOX2"})
            for (const auto& [suffix, size] : {std::pair{"_Name", 7}, {"_Serial_Num", 7}, {"_Peak", 10},
                                               {"_Peak_STEL", 10}, {"_TWA", 10}, {"_Last_Zero", 50},
                                               {"_Last_Span", 50}, {"_Average", 10}})
                text(tox + suffix, size);
        // Size 80 matches the 80 passed to PadPrintable in VU_SummaryRow.
        text("Comments", 80);
        return t;
    }();
    return table;
}

// The points (count, duration and TOX averages) are counted afresh from the given records on each
// call.
ReportRow VU_SummaryRow(const VUSessionHeader& header, const std::vector<VUDataloggerRecord>& records, int index) {
    const VUSessionPoints points = VU_CountSessionPoints(header, records);
    ReportRow row;
    PutLabels(row);
    PutSessionValues(row, header, points, index);
    PutSensors(row, header, points);
    Put(row, "Comments", PadPrintable(Stored(header.Comment), 80));
    return row;
}

// The WaitCursor shows busy from here until the function returns, on both the success path and the
// error path.
bool VU_SessionSummaryPrint(const VUSessionHeader& header, int index, const ReportOutput& output) {
    WaitCursor wait;
    try {
        const QString path = ReportDatabase::PathOf(DatabaseBase);
        {
            // The inner scope ends the ReportDatabase object's life before StoreUserLogoInReportDb
            // and RunReport use the same path.
            ReportDatabase database(path, {VU_SummaryTable()});
            database.AddRow(Table, VU_SummaryRow(header, VUDataloggerRecords, index));
        }
        // A logo that cannot be stored leaves the report without it; the print said so before it began.
        StoreUserLogoInReportDb(path, Table, UserLogo);
        // The title is the model name, UITexts[1186], the 1-based session position, UITexts[574]
        // and SessionCount.
        const QString title = VUModelName + UITexts[1186] + " " + QString::number(index + 1) + UITexts[574] +
                              QString::number(SessionCount);
        RunReport({title, ReportsDir + Design, path}, output);
        return true;
    } catch (const RuntimeError& error) {
        // Only RuntimeError is caught here; any other exception reaches the caller. After the
        // message the function returns false.
        ShowPrintError(error);
    }
    return false;
}

}  // namespace fenlor
