/*
 * Turns the shared table model (TableRuntimes, TableTimes and the value columns of
 * TableColumnCells) into the text of the Kiro Ultra table export. KU_TableFileExport reads the O2
 * flag, the gas name and the serial from the summary window when it is loaded, and proposes a file
 * name. It then passes WriteExportFile a callback that builds the text with KU_TableExportText.
 * That function first checks that every exported column holds SessionPointCount points. It then
 * writes the file-name line, a blank line, the headings, a blank line, one line per point and,
 * when asked, the alarm legend.
 */
#include "families/vexaultra_kiroultra/KiroUltra_TableExport.h"

#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>

#include "core/File_IO.h"
#include "core/Global.h"
#include "core/Settings.h"
#include "core/UITexts.h"
#include "core/Utilities.h"
#include "families/vexaultra_kiroultra/KiroUltra_Codec.h"
#include "platform/Format.h"
#include "platform/Forms.h"
#include "views/SessionViews.h"
#include "views/TableExport.h"
#include "views/frmKIRODtable.h"
#include "views/frmVexaLiteDtable.h"
#include "views/frmVexaSummary.h"

namespace fenlor {

namespace {

// Indexes into TableColumnCells; the export reads only these four value columns of the model.
constexpr int ReadingSlot = 13, StelSlot = 15, AverageSlot = 16, TwaSlot = 17;
// Every line, including the blank separator lines, ends in CR LF.
const QString LineEnd = QStringLiteral("\r\n");

// A cell as exported: an alarm mark ends the text and is left out.
QString CellValue(int slot, std::size_t point) {
    // Any '*' in the cell drops the text's last character, so "12.5*" is written as "12.5".
    QString text = TableColumnCells[std::size_t(slot)][point].Text;
    if (text.contains(QLatin1Char('*'))) text.chop(1);
    return text;
}

// A reading in a comma-delimited line: one decimal, when it is a number.
QString OneDecimal(const QString& text) {
    // Accepts optional blanks, a sign, and digits with an optional fraction or a bare ".5" form. A
    // match is trimmed and reformatted; anything else, such as a non-numeric cell, passes through
    // unchanged.
    static const QRegularExpression number(QStringLiteral(R"(^ *[+-]?(\d+(\.\d*)?|\.\d+) *$)"));
    return number.match(text).hasMatch() ? Format(text.trimmed().toDouble(), QStringLiteral("####0.0")) : text;
}

// A line of either form: tab-joined plain text, or comma-joined quoted values.
void AppendLine(QString& file, const QStringList& values, bool comma) {
    // ExportField receives the separator and the comma flag for every value, so heading, file-name
    // and point lines are all quoted or escaped the same way.
    const QString separator = comma ? QStringLiteral(",") : QStringLiteral("\t");
    QStringList fields;
    for (const QString& value : values) fields << ExportField(value, separator, comma);
    file += fields.join(separator);
    file += LineEnd;
}

QStringList Headings(bool oxygen, const QString& gasName) {
    // The headings line up with the values by position. For other models the three extra headings
    // sit over the Average, STEL and TWA columns in ExportedSlots' order.
    QStringList headings{UITexts[504], UITexts[502], gasName + UITexts[508]};
    if (!oxygen) headings << UITexts[510] << UITexts[361] << UITexts[362];
    return headings;
}

// The value columns in the order they are written; the O2 model has only its reading.
std::vector<int> ExportedSlots(bool oxygen) {
    if (oxygen) return {ReadingSlot};
    return {ReadingSlot, AverageSlot, StelSlot, TwaSlot};
}

QStringList TabPoint(bool oxygen, std::size_t i) {
    // Only the O2 tab line is padded. The run time and time are right-justified to 8, and the
    // reading to 4 after four blanks, which keeps the columns aligned; other models write the
    // values unpadded.
    if (oxygen)
        return {TableRuntimes[i].rightJustified(8), QStringLiteral(" ") + TableTimes[i].rightJustified(8),
                QStringLiteral("    ") + CellValue(ReadingSlot, i).rightJustified(4)};
    QStringList values{TableRuntimes[i], TableTimes[i]};
    for (const int slot : ExportedSlots(oxygen)) values << CellValue(slot, i);
    return values;
}

QStringList CommaPoint(bool oxygen, std::size_t i) {
    QStringList values{TableRuntimes[i], TableTimes[i]};
    for (const int slot : ExportedSlots(oxygen)) values << OneDecimal(CellValue(slot, i));
    return values;
}

bool ModelHoldsPoints(bool oxygen, int points) {
    // A negative point count counts as 0, so the check passes and no point lines are written.
    const auto needed = std::size_t(std::max(points, 0));
    // Every vector the export loop indexes must reach the point count; one short column rejects
    // the whole export rather than letting the loop read past it.
    if (TableRuntimes.size() < needed || TableTimes.size() < needed) return false;
    for (const int slot : ExportedSlots(oxygen))
        if (TableColumnCells[std::size_t(slot)].size() < needed) return false;
    return true;
}

QString ShownSerial() {
    // Without the summary window the serial is empty, and BuildDefaultExportFileName gets a blank
    // serial.
    return IsLoaded<frmVexaSummary>() ? LoadedForm<frmVexaSummary>().lbl_Serial_Num_Value->text().trimmed() : QString();
}

}  // namespace

QString KU_ShownGasName(bool oxygen) {
    // With no summary window the gas name is empty, so the reading heading is UITexts[508] alone.
    if (!IsLoaded<frmVexaSummary>()) return QString();
    const frmVexaSummary& summary = LoadedForm<frmVexaSummary>();
    return (oxygen ? summary.txt_O2_Name : summary.txt_TOX1_Name)->text().trimmed();
}

std::optional<QString> KU_TableExportText(bool oxygen, const QString& gasName, const QString& fileName,
                                          int fileExportType, bool legend) {
    // The count is read once, so the size check and the loop below use the same number.
    const int points = SessionPointCount;
    if (!ModelHoldsPoints(oxygen, points)) return std::nullopt;
    // Only setting 2 gives the comma form; every other value of the setting gives tab lines.
    const bool comma = fileExportType == 2;
    QString file;
    AppendLine(file, {QStringLiteral("Filename: "), fileName}, comma);
    file += LineEnd;
    AppendLine(file, Headings(oxygen, gasName), comma);
    file += LineEnd;
    for (int point = 0; point < points; ++point) {
        const auto i = std::size_t(point);
        AppendLine(file, comma ? CommaPoint(oxygen, i) : TabPoint(oxygen, i), comma);
    }
    // The legend is appended after the last point line, in the same text.
    if (legend) frmKIRODtable::ExportAlarmLegend(file);
    return file;
}

void KU_TableFileExport() {
    const bool oxygen = KUIsO2Model != 0;
    const QString gasName = KU_ShownGasName(oxygen);
    QString serial = ShownSerial();
    // CurrentSessionIndex counts from 0, so index 0 proposes "..._Session_1_Export".
    const QString suffix = QStringLiteral("Session_%1_Export").arg(CurrentSessionIndex + 1);
    const QString proposed = BuildDefaultExportFileName(CurrentDataFilePath, suffix, KUModelCode, serial, gasName);
    // The callback ignores the path it is handed. The file-name line always names the data file
    // from CurrentDataFilePath, and a nullopt result comes from the model check.
    WriteExportFile(proposed, KUModelName, [&](const QString&) {
        return KU_TableExportText(oxygen, gasName, FileNameFromPath(CurrentDataFilePath), FileExportType,
                                  ExportAlarmLegend);
    });
}

}  // namespace fenlor
