/*
 * Builds an export text for the session shown from the shared table model (TableDates, TableTimes,
 * TableRuntimes, TableColumnCells), laid out by a TableExportLayout. The text holds five header
 * lines and a blank line, a heading line, one line per point and, if asked, an alarm legend.
 * Groups whose Present flag is off are left out of both the headings and the point lines, so the
 * two keep the same columns. ExportSessionTable proposes a file name and gives WriteExportFile a
 * callback; WriteExportFile asks for the path, remembers its folder, calls the callback and writes
 * the text as ANSI. The callback runs ModelHoldsPoints first, because the point lines index the
 * arrays without bounds checks.
 */
#include "views/TableExport.h"

#include <algorithm>

#include "core/File_IO.h"
#include "core/Settings.h"
#include "core/UITexts.h"
#include "core/Utilities.h"
#include "core/frmMain.h"
#include "platform/AnsiText.h"
#include "platform/Dialogs.h"
#include "platform/Folders.h"
#include "platform/Forms.h"
#include "platform/SafeFile.h"
#include "platform/WaitCursor.h"
#include "views/SessionViews.h"
#include "views/frmKIRODtable.h"
#include "views/frmVexaLiteDtable.h"

namespace fenlor {

namespace {

const QString LineEnd = QStringLiteral("\r\n");

// Right-aligned in `width` characters behind one blank; a longer text whole.
// Written straight into the file: a long session makes many fields.
void AppendPadded(QString& file, QStringView text, int width) {
    // One blank always leads, then blanks fill up to the width: "12.5" at width 6 gives "   12.5",
    // and a text as long as the width or longer gets no extra blanks.
    file += QLatin1Char(' ');
    for (qsizetype blanks = width - text.size(); blanks > 0; --blanks) file += QLatin1Char(' ');
    file += text;
}

void AppendPointValue(QString& file, const ExportColumn& column, std::size_t index) {
    // When a reading holds a '*' anywhere, only its last character is dropped, so "5.2*" becomes
    // "5.2".
    QStringView text = TableColumnCells[std::size_t(column.Slot)][index].Text;
    // The reading without its alarm mark, as BareCellText gives it.
    if (column.Reading && text.contains(QLatin1Char('*'))) text.chop(1);
    AppendPadded(file, text, column.Width);
}

// A line of texts (labels, headings, the serial, the file name): any of them
// may hold the separator or a line break.
void AppendLine(QString& file, const QStringList& fields, const QString& separator) {
    QStringList written;
    // Each field goes through ExportField with the separator before the fields are joined, and no
    // separator follows the last one.
    for (const QString& field : fields) written << ExportField(field, separator);
    file += written.join(separator);
    file += LineEnd;
}

void AppendHeader(QString& file, const TableExportLayout& layout, const QString& serial, const QString& separator) {
    // Compact labels drop the blank after each label and use "Serial#:" instead of "Serial #:".
    const QString blank = layout.CompactLabels ? QString() : QStringLiteral(" ");
    const std::array<std::pair<const char*, QString>, 5> lines{{
        {"Type:", layout.TypeName},
        {layout.CompactLabels ? "Serial#:" : "Serial #:", serial},
        {"Filename:", FileNameFromPath(CurrentDataFilePath)},
        {"Start:", SessionStartedText},
        {"End:", SessionCompletedText},
    }};
    for (const auto& [label, value] : lines) AppendLine(file, {QLatin1String(label) + blank, value}, separator);
    file += LineEnd;
}

QStringList Headings(const TableExportLayout& layout) {
    // The first two headings stand over the date-and-time field and the run time, which
    // AppendPoints writes before the columns.
    QStringList headings{UITexts[408], UITexts[504]};
    for (const ExportGroup& group : layout.Groups)
        if (group.Present)
            for (const ExportColumn& column : group.Columns) headings << column.Heading;
    return headings;
}

// The model's cells a point line reads must exist for every point written.
bool ModelHoldsPoints(const TableExportLayout& layout, int points) {
    // Points use the indices IndexBase to points-1+IndexBase, so 100 points from base 1 need 101
    // entries; a negative count counts as 0.
    const auto needed = std::size_t(std::max(points, 0) + layout.IndexBase);
    if (TableRuntimes.size() < needed || TableTimes.size() < needed || TableDates.size() < needed) return false;
    // Every group is checked, present or not, and a slot outside 1..TableSlotCount fails before
    // TableColumnCells is indexed.
    for (const ExportGroup& group : layout.Groups)
        for (const ExportColumn& column : group.Columns)
            if (column.Slot < 1 || column.Slot > TableSlotCount ||
                TableColumnCells[std::size_t(column.Slot)].size() < needed)
                return false;
    return true;
}

// The length of a point line whose texts fit their fields.
qsizetype FittedLineLength(const TableExportLayout& layout) {
    // This is only an estimate for reserve: a text longer than its field makes the string grow and
    // does not change the output.
    qsizetype length = 9 + 8 + 1 + 1 + 9 + LineEnd.size();  // date and time, separator, run time
    // Each present column adds its separator, its leading blank and its width.
    for (const ExportGroup& group : layout.Groups)
        if (group.Present)
            for (const ExportColumn& column : group.Columns) length += 1 + 1 + column.Width;
    return length;
}

void AppendPoints(QString& file, const TableExportLayout& layout, const QString& separator) {
    const int points = SessionPointCount;
    // Reserving once keeps a long session from growing the string point by point.
    file.reserve(file.size() + points * FittedLineLength(layout) + 4096);
    for (int point = 0; point < points; ++point) {
        const auto index = std::size_t(point + layout.IndexBase);
        // The "N/A" is written back into the shared model's slot 1, the pump cells, so it stays
        // there after the export.
        if (layout.EmptyPumpBecomesNA && TableColumnCells[1][index].Text.isEmpty())
            TableColumnCells[1][index].Text = QStringLiteral("N/A");
        AppendPadded(file, QString(TableDates[index] + QLatin1Char(' ') + TableTimes[index]), 8);
        file += separator;
        // RuntimePadded puts a blank before the right-aligned run time. Otherwise rightJustified
        // aligns it in 8 with no blank, so "1:05" gives "    1:05", and a longer text stays whole.
        if (layout.RuntimePadded)
            AppendPadded(file, TableRuntimes[index], 8);
        else
            file += TableRuntimes[index].rightJustified(8);
        for (const ExportGroup& group : layout.Groups)
            if (group.Present)
                for (const ExportColumn& column : group.Columns) {
                    // The separator goes before each column, so a line never ends with one.
                    file += separator;
                    AppendPointValue(file, column, index);
                }
        file += LineEnd;
    }
}

QString ExportFilter(int fileExportType) {
    // Type 2 offers CSV and text files; every other type takes the filter of UIText 490.
    return fileExportType == 2 ? QStringLiteral("Excel Comma Delimited File (*.csv)|*.csv|Text File (*.txt)|*.txt")
                               : UITexts[490];
}

// Gives nullptr while the main window is not loaded.
QWidget* MainWindow() { return IsLoaded<frmMain>() ? &LoadedForm<frmMain>() : nullptr; }

void ShowExportComplete(const QString& typeName, const QString& path) {
    const QString gap = LineEnd + LineEnd;
    MsgBox(UITexts[494] + gap + UITexts[495] + path + gap + UITexts[496] + ExportFormatName(FileExportType),
           Mb::Information, typeName + " " + UITexts[497]);
}

// The shared alarm legend; the Kiro Ultra's leaves out the pump groups and
// the span calibration line.
void AppendAlarmLegend(QString& file, bool pumpsAndSpanCal) {
    // A line of 39 dashes goes under each title.
    const QString dashes(39, QLatin1Char('-'));
    const auto section = [&](const char* title, const std::vector<const char*>& entries) {
        file += LineEnd;
        file += QLatin1String(title) + LineEnd + dashes + LineEnd;
        for (const char* entry : entries) file += QString::fromUtf8(entry) + LineEnd;
    };
    file += LineEnd + QStringLiteral("Alarm Legend") + LineEnd + dashes + LineEnd;
    section("General Sensor Alarms",
            {"*: Ceiling-Low-Danger-STEL or TWA Alarm", "W: Warning Alarm", "T: High or Low Temperature Alarm",
             "R: Reading Overrange", "MX: Missing Sensor Alarm", "@: Sensor Needs Cal Alarm",
             "AO2L: 'Danger Ambient O2 Too Low' Alarm"});
    section("LEL/CH4 Conditions", {"O2LX: 'O2 to Low for LEL/CH4 to Operate' Alarm", "L: Leak Detection Mode",
                                   "ORX: LEL/CH4 Overrange", "LFX: LEL/CH4 Fault"});
    // Without pumps and span calibration, the two pump sections and the '!' entry are left out,
    // and the other sections stay.
    if (pumpsAndSpanCal) {
        section("Main Pump Alarms", {"P: Pump Attached", "PLF: Pump Low Flow Failure", "PF: Pump Failure"});
        section("Dilution Pump Alarms", {"DP: Pump On", "DPLF: Pump Low Flow Alarm", "DPF: Pump Failure"});
    }
    section("Battery Alarms", {"LB: Low Battery", "DB: Dead Battery Alarm", "DBS: Dead Battery Shutdown"});
    std::vector<const char*> miscellaneous{"N/A: Data Not Available"};
    if (pumpsAndSpanCal) miscellaneous.push_back("!: Data Logged During SPAN Cal");
    section("Miscellaneous", miscellaneous);
}

}  // namespace

ExportColumn PumpColumn() { return {UITexts[503], 1, 4, false}; }

std::vector<ExportColumn> TemperatureAndBatteryColumns() {
    // The Fahrenheit, Celsius and UIText 509 columns read slots 33, 34 and 35, each 4 wide.
    return {{QStringLiteral("°F"), 33, 4, false}, {QStringLiteral("°C"), 34, 4, false}, {UITexts[509], 35, 4, false}};
}

std::vector<ExportColumn> ToxExportColumns(const QString& gasName, int firstSlot, std::array<int, 5> widths,
                                           bool withMin) {
    // Slots run peak, min, STEL, average, TWA from firstSlot, but the columns are written peak,
    // min, average, STEL, TWA: with firstSlot 5, average reads slot 8 and STEL slot 7. Without
    // min, slot firstSlot+1 is skipped and the second width is unused.
    const auto [peak, min, avg, stel, twa] = widths;
    std::vector<ExportColumn> columns{{gasName + UITexts[508], firstSlot, peak}};
    if (withMin) columns.push_back({gasName + UITexts[505], firstSlot + 1, min});
    columns.push_back({gasName + UITexts[507], firstSlot + 3, avg});
    columns.push_back({gasName + QStringLiteral("_STEL"), firstSlot + 2, stel});
    columns.push_back({gasName + QStringLiteral("_TWA"), firstSlot + 4, twa});
    return columns;
}

QString ExportSeparator(int fileExportType) {
    // Type 1 uses tabs; every other type, 2 included, uses commas.
    return fileExportType == 1 ? QStringLiteral("\t") : QStringLiteral(",");
}

QString ExportFormatName(int fileExportType) { return UITexts[fileExportType == 1 ? 492 : 493]; }

QString TableExportText(const TableExportLayout& layout, const QString& serial, const QString& separator,
                        bool legend) {
    QString file;
    AppendHeader(file, layout, serial, separator);
    AppendLine(file, Headings(layout), separator);
    AppendPoints(file, layout, separator);
    // The legend written here is always frmVexaLiteDtable's, with the pump sections and the span
    // calibration line.
    if (legend) frmVexaLiteDtable::ExportAlarmLegend(file);
    return file;
}

void frmVexaLiteDtable::ExportAlarmLegend(QString& file) { AppendAlarmLegend(file, true); }

void frmKIRODtable::ExportAlarmLegend(QString& file) { AppendAlarmLegend(file, false); }

void ExportSessionTable(const TableExportLayout& layout, int model, const QString& serial, int sessionNumber) {
    // serialText, not serial, goes to both the name builder and the header.
    QString serialText = serial;
    // Session 3 gives the suffix "Session_3_Export".
    const QString suffix = QStringLiteral("Session_%1_Export").arg(sessionNumber);
    const QString proposed = BuildDefaultExportFileName(CurrentDataFilePath, suffix, model, serialText, GasNameTOX1);
    WriteExportFile(proposed, layout.TypeName, [&](const QString&) -> std::optional<QString> {
        // A table model that does not hold the session's points is not written
        // half: it is a failure like any other.
        if (!ModelHoldsPoints(layout, SessionPointCount)) return std::nullopt;
        return TableExportText(layout, serialText, ExportSeparator(FileExportType), ExportAlarmLegend);
    });
}

void WriteExportFile(const QString& proposed, const QString& typeName,
                     const std::function<std::optional<QString>(const QString& path)>& text) {
    const bool comma = FileExportType == 2;
    const QString path = ShowFileDialog(MainWindow(), WriteDirectory, UITexts[489],
                                        comma ? QStringLiteral("csv") : QStringLiteral("txt"),
                                        ExportFilter(FileExportType), 1, 0x806, 2, proposed);
    // An empty path means the dialog was left without a choice: nothing is written and
    // WriteDirectory stays as it was.
    if (path.isEmpty()) return;

    const WaitCursor wait;
    // The next dialog opens here, even when writing fails.
    const QString folder = DirectoryOfPath(path);
    // An empty folder stays empty instead of becoming a bare slash.
    WriteDirectory = folder.isEmpty() ? folder : WithTrailingSlash(folder);
    const std::optional<QString> contents = text(path);
    if (!contents) {
        // A callback that gives no text is shown as file error 75, and nothing is written.
        ShowFileErrorMessage(75);
        return;
    }
    int cause = 0;
    // The text is converted with ToAnsi; on failure, the cause that is reported is mapped through
    // FileErrorNumber for the message.
    if (!WriteFileSafely(path, ToAnsi(*contents), nullptr, &cause)) {
        ShowFileErrorMessage(FileErrorNumber(cause));
        return;
    }
    // The completion box shows only after a successful write.
    ShowExportComplete(typeName, path);
}

}  // namespace fenlor
