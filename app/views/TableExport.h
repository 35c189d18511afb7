#pragma once
#include <functional>
#include <optional>
#include <QString>
#include <array>
#include <vector>

namespace fenlor {

// ---- The data table's export files ---------------------------------------------
//
// The Export button of the data table writes the whole table model of the
// session shown (not only the page in the grid) to a tab- or comma-separated
// text file: five header lines, an empty line, the column headings, one line
// per point and, when the ExportAlarmLegend setting says so, the alarm legend.
// What differs between the families is described by a TableExportLayout that
// each family hands over through its summary registry entry
// (SummaryFamily::TableExportLayout); the steps, the texts and the file are
// the same for all.

// One column of point values: the cell of a table-model slot, right-aligned
// in a field of `Width` characters behind one blank; a longer text is written
// whole behind the blank.
struct ExportColumn {
    QString Heading;
    int Slot = 0;
    int Width = 0;
    // A reading is written without its alarm mark ("12.5*" as "12.5"); pump,
    // temperature and battery texts are written as they are.
    bool Reading = true;
};

// Columns that appear together, when the session has what they show.
struct ExportGroup {
    bool Present = true;
    std::vector<ExportColumn> Columns;
};

// A family's export of the session shown. Every line starts with the date
// and time of the point and its run time; the groups follow in their order.
struct TableExportLayout {
    QString TypeName;  // the model named in the first line and in the message
    // Header labels without the blank after the colon ("Type:" instead of "Type: ").
    bool CompactLabels = false;
    // The run time padded to 8 behind a blank, instead of right-aligned to 8.
    bool RuntimePadded = false;
    // Table-model index of the first point (0 or 1, as the family's builder uses).
    int IndexBase = 1;
    // An empty pump cell (slot 1) gets the text "N/A" in the table model
    // itself before its line is written, so the grid shows it too.
    bool EmptyPumpBecomesNA = false;
    std::vector<ExportGroup> Groups;
};

// The pump column (slot 1, width 4, written as it is).
ExportColumn PumpColumn();
// "°F", "°C" and "Batt (V)": slots 33 to 35, width 4, written as they are.
std::vector<ExportColumn> TemperatureAndBatteryColumns();
// A toxic-gas style group's columns from its first slot (peak; then min, STEL,
// avg, TWA in the next slots), written in the order peak, min, avg, STEL, TWA
// with the widths given in that order; without the minimum when `withMin` is
// false (its width is then not used).
std::vector<ExportColumn> ToxExportColumns(const QString& gasName, int firstSlot, std::array<int, 5> widths,
                                           bool withMin = true);

// Field separator and format name of a FileExportType (1 tab, else comma).
QString ExportSeparator(int fileExportType);
QString ExportFormatName(int fileExportType);

// The export file's text, lines ending in CR LF: header (serial as given,
// the file name of CurrentDataFilePath, SessionStartedText,
// SessionCompletedText), headings, points 1 to SessionPointCount of the table
// model and, when `legend`, the alarm legend.
QString TableExportText(const TableExportLayout& layout, const QString& serial, const QString& separator,
                        bool legend);

// The whole export of the session shown: the save dialog (proposing
// "<data file>_Session_<n>_Export" or the model, serial and time), the
// Windows-1252 file written through a temporary file, and the closing
// message. `sessionNumber` is the session as the user counts it. A cancel
// does nothing; a failure shows the export error box for its cause and leaves
// any old file as it was. Never touches the unsaved-data flag.
void ExportSessionTable(const TableExportLayout& layout, int model, const QString& serial, int sessionNumber);

// The steps every export file shares: the save dialog proposing `proposed`
// (comma or tab by FileExportType), the text for the path chosen (nullopt:
// it cannot be made, reported as a failed export) written through a
// temporary file, and the
// closing message naming `typeName`. A cancel does nothing; a failure shows
// the export error box for its cause and leaves any old file as it was.
void WriteExportFile(const QString& proposed, const QString& typeName,
                     const std::function<std::optional<QString>(const QString& path)>& text);

}  // namespace fenlor
