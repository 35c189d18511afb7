/*
 * Turns a Vexa 5 session's datalogger records into the shared table model and shows it in the data
 * table window. V5_LoadDataTable sets V5CurrentSession and SessionPointCount. V5_BuildTableModel
 * then fills TableRuntimes, TableTimes, TableDates, SessionAlarmCodes and TableColumnCells point
 * by point through WritePoint. WritePoint's PointCells helper writes each reading and overlays
 * alarm texts and marks taken from the point's alarm letters. V5_BuildDataTableHeader lays out the
 * grid, and V5_FillDataTablePage copies one page of the model into it, so the model must be built
 * before any page is filled. The grid's column order and the export layout both follow the dual
 * sensor's slot in the session.
 */
#include "families/vexa5/Vexa5_Table.h"

#include "core/AlarmSymbols.h"
#include "core/File_IO.h"
#include "core/Global.h"
#include "core/UITexts.h"
#include "core/Utilities.h"
#include "families/vexa5/Vexa5.h"
#include "families/vexa5/Vexa5_AlarmSymbols.h"
#include "families/vexa5/Vexa5_Scaling.h"
#include "link/Instrument_IO_Codec.h"
#include "platform/Dialogs.h"
#include "platform/Format.h"
#include "platform/Forms.h"
#include "platform/MSFlexGrid.h"
#include "platform/WaitCursor.h"
#include "views/SessionViews.h"
#include "views/frmVexaLiteDtable.h"

#include <QPushButton>

namespace fenlor {

namespace {

using Mark = void (*)(TableCell&);

constexpr std::uint32_t Red = 255;

// Two digits and a colon per field; hours are never cut or wrapped.
QString ClockText(qint64 seconds) {
    // For example, 3725 s gives 3725 / 3600 = 1, 3725 / 60 = 62 and 62 % 60 = 2, and 3725 % 60 =
    // 5, so the text is "01:02:05".
    return Format(double(seconds / 3600), "00:") + Format(double(seconds / 60 % 60), "00:") +
           Format(double(seconds % 60), "00");
}

// Writes the cells of one point, that is, one index within each TableColumnCells slot. It keeps
// references to the session and the letter string, so it must not outlive either; in WritePoint
// the letters are the point's SessionAlarmCodes entry.
class PointCells {
public:
    PointCells(const V5SessionHeader& session, int point, const QString& letters)
        : session_(session), point_(std::size_t(point)), letters_(letters) {}

    TableCell& operator[](int slot) { return TableColumnCells[std::size_t(slot)][point_]; }

    // An alarm letter counts only while its display switch is on. With an empty letter string, as
    // for sessions that log no alarm letters, nothing is ever marked.
    bool has(char letter, bool shown = true) const { return shown && letters_.contains(QLatin1Char(letter)); }

    // The reading's text as a plain cell; a cell without a reading keeps "N/A".
    bool reading(int slot, V5Gas gas, qint32 raw) {
        // Returns false without touching the cell, so the "N/A" text and mark set by NotAvailable
        // stay, and callers skip the suffixes for that cell.
        if (!V5_HasReading(gas, raw)) return false;
        TableCell& cell = (*this)[slot];
        cell.Text = V5_ReadingText(session_, gas, raw);
        ClearCellMark(cell);
        return true;
    }
    // Suffixes stack on one cell: a point with both the needs-cal and the ceiling letter shows the
    // reading followed by "©*".
    void append(int slot, char letter, bool shown, const char* suffix, Mark mark) {
        if (!has(letter, shown)) return;
        TableCell& cell = (*this)[slot];
        cell.Text += QString::fromUtf8(suffix);
        mark(cell);
    }
    // Overwrites the whole text, dropping earlier suffixes; when several letters apply to a cell,
    // the last replace called wins.
    void replace(int slot, char letter, bool shown, const QString& text, Mark mark) {
        if (!has(letter, shown)) return;
        TableCell& cell = (*this)[slot];
        cell.Text = text;
        mark(cell);
    }
    QString value(V5Gas gas, qint32 raw) const { return V5_ReadingText(session_, gas, raw); }

private:
    const V5SessionHeader& session_;
    std::size_t point_;
    const QString& letters_;
};

// Resets every reading slot of the point to "N/A" with its mark before anything is written, so
// sensors that are not installed, and readings V5_HasReading rejects, show N/A. Slots 1 and 33-35
// are absent because WritePump and WriteTemperatureAndBattery always write them.
void NotAvailable(int point) {
    for (int slot : {2, 3, 4, 5, 7, 13, 15, 16, 17, 18, 20, 21, 22, 23, 25, 26, 27}) {
        TableCell& cell = TableColumnCells[std::size_t(slot)][std::size_t(point)];
        cell.Text = QStringLiteral("N/A");
        MarkCellNotAvailable(cell);
    }
}

void WritePump(PointCells& c) {
    TableCell& pump = c[1];
    pump.Text = QStringLiteral(" ");
    ClearCellMark(pump);
    // 'Y' is checked after 'X', so a point carrying both shows "PLF".
    c.replace(1, 'X', true, QStringLiteral("P"), MarkCellPumpAttached);
    c.replace(1, 'Y', true, QStringLiteral("PLF"), MarkCellPumpLowFlow);
}

void WriteO2(PointCells& c, const V5DataloggerRecord& r) {
    // Slots 2, 3 and 4 hold low, peak and average; the average takes only the needs-cal suffix,
    // and the ceiling '*' goes on low and peak.
    const std::pair<int, qint32> cells[] = {{2, r.O2Low}, {3, r.O2Peak}, {4, r.O2Average}};
    for (const auto& [slot, raw] : cells) {
        if (!c.reading(slot, V5Gas::O2, raw)) continue;
        c.append(slot, 'n', ShowNeedsCalAlarm, "©", MarkCellNeedsCal);
        if (slot != 4) c.append(slot, 'A', ShowCeilingAlarm, "*", MarkCellCeilingAlarm);
    }
    // Fault texts go on low and peak only, applied in the order D, R, T, MX, so a missing-sensor
    // letter 'E' overrides the rest. 'B' and 'f' ignore the display switches. The R and T texts
    // format the cell's raw value even when that cell had no reading.
    for (const auto& [slot, raw] : {cells[0], cells[1]}) {
        c.replace(slot, 'B', true, QStringLiteral("D"), MarkCellAlarmD);
        c.replace(slot, 'f', true, "R " + c.value(V5Gas::O2, raw), MarkCellOverrange);
        c.replace(slot, 'D', ShowTempAlarm, "T " + c.value(V5Gas::O2, raw), MarkCellTemperatureAlarm);
        c.replace(slot, 'E', ShowMissingSensorAlarm, QStringLiteral("MX"), MarkCellMissingSensor);
    }
}

void WriteLEL(PointCells& c, const V5DataloggerRecord& r) {
    // Slot 5 is the peak and slot 7 the average. Both take the needs-cal suffix from 'o'; only the
    // peak takes the ceiling '*'.
    if (c.reading(5, V5Gas::LEL, r.LELPeak)) {
        c.append(5, 'o', ShowNeedsCalAlarm, "©", MarkCellNeedsCal);
        c.append(5, 'F', ShowCeilingAlarm, "*", MarkCellCeilingAlarm);
    }
    if (c.reading(7, V5Gas::LEL, r.LELAverage)) c.append(7, 'o', ShowNeedsCalAlarm, "©", MarkCellNeedsCal);
    // Only the peak cell gets fault texts, and the last applicable of G, I, M, J, H, K, L wins.
    // The temperature text divides the raw peak by 10 as integers (raw 57 gives "T 5"), while the
    // leak text shows the raw value, as in "L 57%v".
    c.replace(5, 'G', true, QStringLiteral("D"), MarkCellAlarmD);
    c.replace(5, 'I', ShowTempAlarm, "T " + QString::number(r.LELPeak / 10), MarkCellTemperatureAlarm);
    c.replace(5, 'M', ShowO2TooLowForLELAlarm, QStringLiteral("O2LX"), MarkCellO2TooLowForLEL);
    c.replace(5, 'J', ShowMissingSensorAlarm, QStringLiteral("MX"), MarkCellMissingSensor);
    c.replace(5, 'H', ShowLELFaultAlarm, QStringLiteral("LFX"), MarkCellLELFault);
    c.replace(5, 'K', ShowLELOverrangeAlarm, QStringLiteral("ORX"), MarkCellLELOverrange);
    c.replace(5, 'L', ShowLELDetectionAlarm, "L " + QString::number(r.LELPeak) + "%v", MarkCellLeakDetection);
}

// The letters of one TOX sensor in the roles needs cal, ceiling, STEL, TWA,
// downscale, overrange, temperature, missing sensor.
struct ToxLetters {
    char needsCal, ceiling, stel, twa, downscale, overrange, temperature, missing;
};

struct ToxReadings {
    qint32 peak, stel, twa, average;
};

// A group starting at base uses peak base, STEL base+2, average base+3 and TWA base+4 (TOX1: 13,
// 15, 16, 17); base+1 is left alone. Every reading cell takes the needs-cal suffix and, except the
// average, its own alarm '*'. Fault texts replace only the peak, with the missing-sensor text
// winning.
void WriteTox(PointCells& c, V5Gas gas, int base, const ToxLetters& l, const ToxReadings& v) {
    const int peak = base, stel = base + 2, average = base + 3, twa = base + 4;
    const struct {
        int slot;
        qint32 raw;
        char alarm;
        bool shown;
        Mark mark;
    } cells[] = {{peak, v.peak, l.ceiling, ShowCeilingAlarm, MarkCellCeilingAlarm},
                 {stel, v.stel, l.stel, ShowSTELAlarm, MarkCellSTELAlarm},
                 {twa, v.twa, l.twa, ShowTWAAlarm, MarkCellTWAAlarm},
                 {average, v.average, 0, false, nullptr}};
    for (const auto& cell : cells) {
        if (!c.reading(cell.slot, gas, cell.raw)) continue;
        c.append(cell.slot, l.needsCal, ShowNeedsCalAlarm, "©", MarkCellNeedsCal);
        if (cell.mark) c.append(cell.slot, cell.alarm, cell.shown, "*", cell.mark);
    }
    // Formatted from the peak's raw value whether or not the peak had a reading, so the R and T
    // texts still show a number.
    const QString value = c.value(gas, v.peak);
    c.replace(peak, l.downscale, true, QStringLiteral("D"), MarkCellAlarmD);
    c.replace(peak, l.overrange, true, "R " + value, MarkCellOverrange);
    c.replace(peak, l.temperature, ShowTempAlarm, "T " + value, MarkCellTemperatureAlarm);
    c.replace(peak, l.missing, ShowMissingSensorAlarm, QStringLiteral("MX"), MarkCellMissingSensor);
}

// Slot 33 holds whole degrees F and 34 Celsius to one decimal (68 F gives 5 * 36 / 9 = 20.0). Slot
// 35 holds the volts. Low and dead battery prefixes stack with dead outermost, e.g. "DB LB 3.4",
// and a dead-battery shutdown letter replaces the lot with "DBS".
void WriteTemperatureAndBattery(PointCells& c, qint32 word) {
    const int fahrenheit = V5_RecordFahrenheit(word);
    c[33].Text = QString::number(fahrenheit);
    c[34].Text = Format(5.0 * (fahrenheit - 32) / 9.0, "0.0");
    TableCell& battery = c[35];
    battery.Text = Format(V5_RecordBatteryVolts(word), " 0.0").trimmed();
    if (c.has('Z', ShowLowBatteryAlarm)) {
        battery.Text = "LB " + battery.Text;
        MarkCellLowBattery(battery);
    }
    if (c.has('a', ShowDeadBatteryAlarm)) {
        battery.Text = "DB " + battery.Text;
        MarkCellDeadBattery(battery);
    }
    c.replace(35, 'b', ShowDeadBatteryShutdownAlarm, QStringLiteral("DBS"), MarkCellDeadBatteryShutdown);
}

// NotAvailable runs first so that each installed sensor then overwrites only its own slots. TOX3
// is written whenever V5_DualToxSlot is non-zero, whatever the TOX flags say.
void WritePoint(const V5SessionHeader& s, int point, const V5DataloggerRecord& r, const QString& letters) {
    PointCells c(s, point, letters);
    NotAvailable(point);
    WritePump(c);
    if (V5_IsO2Installed(s.SensorFlags)) WriteO2(c, r);
    if (V5_IsLELInstalled(s.SensorFlags)) WriteLEL(c, r);
    if (V5_IsTOX1Installed(s.SensorFlags))
        WriteTox(c, V5Gas::TOX1, 13, {'p', 'N', 'C', 'd', 'O', 'P', 'Q', 'R'},
                 {r.TOX1Peak, r.TOX1STEL, r.TOX1TWA, r.TOX1Average});
    if (V5_IsTOX2Installed(s.SensorFlags))
        WriteTox(c, V5Gas::TOX2, 18, {'q', 'S', 'c', 'e', 'T', 'U', 'V', 'W'},
                 {r.TOX2Peak, r.TOX2STEL, r.TOX2TWA, r.TOX2Average});
    if (V5_DualToxSlot(s) != 0)
        WriteTox(c, V5Gas::TOX3, 23, {'r', 'g', 'l', 'm', 'h', 'i', 'j', 'k'},
                 {r.TOX3Peak, r.TOX3STEL, r.TOX3TWA, r.TOX3Average});
    WriteTemperatureAndBattery(c, r.TempBatteryWord);
}

// The TOX groups in the grid's order: the dual sensor's gas comes second
// when it sits in slot 1.
std::array<V5Gas, 2> LaterToxGroups(const V5SessionHeader& s) {
    // The header, the page filler and, by the same rule, the export all use this order, so columns
    // and slots stay in step.
    if (V5_DualToxSlot(s) == 1) return {V5Gas::TOX3, V5Gas::TOX2};
    return {V5Gas::TOX2, V5Gas::TOX3};
}

// Any gas other than TOX1 or TOX2 maps to 23, the TOX3 group.
int ToxBaseSlot(V5Gas gas) { return gas == V5Gas::TOX1 ? 13 : gas == V5Gas::TOX2 ? 18 : 23; }

frmVexaLiteDtable& TableWindow() { return LoadedForm<frmVexaLiteDtable>(); }

}  // namespace

// The low byte is read unsigned and 256 is subtracted when bit 15 is set: word 0x80F6 gives 0xF6 =
// 246, and 246 - 256 = -10 F.
int V5_RecordFahrenheit(qint32 word) {
    const int low = word & 0xFF;
    return (word & 0x8000) ? low - 256 : low;
}

// Word 0x2200 gives (0x22 & 0x7F) = 34 tenths, so 3.4 V; bit 15, the temperature sign, is masked
// out.
double V5_RecordBatteryVolts(qint32 word) { return ((word >> 8) & 0x7F) / 10.0; }

void V5_BuildTableModel(const V5SessionHeader& header, const std::vector<V5DataloggerRecord>& records) {
    // Stays false until every point has been written.
    TableDataReady = false;
    // A negative PointCount is treated as zero points.
    const int points = std::max(0, header.PointCount);
    ResetTableModel(points);
    const bool lettered = V5_LogsAlarmLetters(header);
    const std::optional<QDateTime> end = TimestampToDate(header.EndStamp, true, 90, V5RefDate);
    const qint64 interval = header.Interval;
    int k = 0;
    // records[0] is skipped. Only records whose SessionIndex equals the header's ListIndex count,
    // and the scan stops after PointCount of them, so extra records are ignored.
    for (std::size_t i = 1; i < records.size() && k < points; ++i) {
        const V5DataloggerRecord& r = records[i];
        if (r.SessionIndex != header.ListIndex) continue;
        ++k;
        // Point k's run time is k intervals, but its clock time and date go to row points + 1 - k,
        // at end minus k intervals. With 3 points and 60 s, run time 1 is "00:01:00", row 3 holds
        // end - 60 s and row 1 holds end - 180 s.
        TableRuntimes[std::size_t(k)] = ClockText(k * interval);
        const std::size_t row = std::size_t(points + 1 - k);
        if (end) {
            const QDateTime at = end->addSecs(-k * interval);
            TableTimes[row] = ClockText(at.time().msecsSinceStartOfDay() / 1000);
            TableDates[row] = FormatDateTime(at, QStringLiteral("mm/dd/yy"));
        } else {
            // Without a usable end stamp, every time and date of the session reads "N/A".
            TableTimes[row] = TableDates[row] = QStringLiteral("N/A");
        }
        // Sessions that log no alarm letters get an empty string, so PointCells marks nothing for
        // them.
        SessionAlarmCodes[std::size_t(k)] = lettered ? V5_GetRecordAlarmSymbols(r) : QString();
        WritePoint(header, k, r, SessionAlarmCodes[std::size_t(k)]);
    }
    TableDataReady = true;
}

QString V5_TableToxName(V5Gas gas) {
    switch (gas) {
        case V5Gas::TOX2: return QStringLiteral("TOX2");
        case V5Gas::TOX3: return QStringLiteral("TOX3");
        // Any gas other than TOX2 and TOX3 is named "TOX1".
        default: return QStringLiteral("TOX1");
    }
}

void V5_BuildDataTableHeader(const V5SessionHeader& s) {
    // A group whose sensor is absent keeps its columns at width 1 instead of being removed. The
    // count stays at 9 + 3 * 4 + 4 = 25, so V5_FillDataTablePage can write by fixed column
    // numbers.
    const auto shown = [](bool present, int width) { return present ? width : 1; };
    const bool o2 = V5_IsO2Installed(s.SensorFlags), lel = V5_IsLELInstalled(s.SensorFlags);
    const bool dual = V5_DualToxSlot(s) != 0, tox2 = V5_IsTOX2Installed(s.SensorFlags);
    const QString o2Name = V5_GasName(s, V5Gas::O2);
    const QString lelName = V5_ReadsMethane(s) ? QStringLiteral("CH4") : UIText(360);
    std::vector<TableGridColumn> columns = {
        {QString(), 500},
        {UIText(504), 800},
        {UIText(502), 800},
        {UIText(503), 800},
        {o2Name + " " + UIText(571), shown(o2, 800)},
        {o2Name + " " + UIText(572), shown(o2, 800)},
        {o2Name + " " + UIText(573), shown(o2, 800)},
        {lel ? lelName + " " + UIText(583) : QString(), shown(lel, 1000)},
        {lel ? lelName + " " + UIText(573) : QString(), shown(lel, 1000)},
    };
    const auto toxColumns = [&](V5Gas gas, bool present) {
        for (int text : {583, 573, 361, 362})
            columns.push_back({V5_TableToxName(gas) + " " + UIText(text), shown(present, 1000)});
    };
    const auto later = LaterToxGroups(s);
    toxColumns(V5Gas::TOX1, V5_IsTOX1Installed(s.SensorFlags));
    // The second group shows when TOX2 is installed or the dual sensor sits in slot 1 (it is then
    // TOX3). The third shows only with both a dual sensor and TOX2.
    toxColumns(later[0], tox2 || V5_DualToxSlot(s) == 1);
    toxColumns(later[1], dual && tox2);
    columns.push_back({QStringLiteral("°F"), 600});
    columns.push_back({QStringLiteral("°C"), 600});
    columns.push_back({UIText(509), 800});
    columns.push_back({UIText(1093), 4});

    LayOutTableGrid(columns, MSFlexGrid::LeftTop);
}

// Grid row i shows point first + i: the point number in bold, run time, clock time, 18 reading
// slots, both temperatures with a degree sign, battery, and the alarm letters in Red. Redraw stays
// off while cells are written, and GridFillInProgress is set for the whole fill.
void V5_FillDataTablePage(int first, int rows) {
    MSFlexGrid& grid = *TableWindow().grd_Sessions;
    GridFillInProgress = true;
    grid.SetRedraw(false);
    // Each TOX group is read as peak, average, STEL, TWA (base, +3, +2, +4), matching the header's
    // four texts. The later groups follow V5CurrentSession, which must already be the session in
    // the model.
    std::vector<int> order = {1, 2, 3, 4, 5, 7, 13, 16, 15, 17};
    for (V5Gas gas : LaterToxGroups(V5CurrentSession)) {
        const int base = ToxBaseSlot(gas);
        order.insert(order.end(), {base, base + 3, base + 2, base + 4});
    }
    const int lastPoint = int(TableRuntimes.size()) - 1;
    // Stops at the grid's data rows (one row is the heading) or at the last index of
    // TableRuntimes, whichever comes first. With first 500 and entries up to point 620, only rows
    // 1 to 120 are filled.
    const int count = std::min(rows, grid.Rows() - 1);
    for (int i = 1; i <= count && first + i <= lastPoint; ++i) {
        const std::size_t n = std::size_t(first + i);
        const auto put = [&](int col, const QString& text, std::uint32_t colour, bool bold) {
            WriteTableGridCell(grid, col, text, colour, bold);
        };
        grid.SetRow(i);
        put(0, QString::number(n), 0, true);
        put(1, TableRuntimes[n], 0, false);
        put(2, TableTimes[n], 0, false);
        int col = 3;
        for (int slot : order) {
            const TableCell& cell = TableColumnCells[std::size_t(slot)][n];
            put(col++, cell.Text, cell.ForeColor, false);
        }
        for (int slot : {33, 34}) {
            const TableCell& cell = TableColumnCells[std::size_t(slot)][n];
            put(col++, cell.Text + "°", cell.ForeColor, false);
        }
        const TableCell& battery = TableColumnCells[35][n];
        put(col++, battery.Text, battery.ForeColor, false);
        put(col, SessionAlarmCodes[n], Red, false);
    }
    // Scrolls back to the first data row before redraw is switched on again.
    grid.SetTopRow(1);
    grid.SetRedraw(true);
    grid.Refresh();
    GridFillInProgress = false;
}

// Every group is listed; each carries its sensor's presence flag beside its columns. TOX1 uses
// narrower widths than TOX2 and TOX3.
TableExportLayout V5_TableExportLayout() {
    const V5SessionHeader& s = V5CurrentSession;
    const QString o2 = V5_GasName(s, V5Gas::O2);
    const QString lel = V5_ReadsMethane(s) ? QStringLiteral("CH4") : UIText(360);
    const auto tox = [&](V5Gas gas, std::array<int, 5> widths) {
        return ToxExportColumns(V5_TableToxName(gas), ToxBaseSlot(gas), widths, false);
    };
    const ExportGroup tox2{V5_IsTOX2Installed(s.SensorFlags), tox(V5Gas::TOX2, {8, 0, 7, 8, 7})};
    const ExportGroup tox3{V5_DualToxSlot(s) != 0, tox(V5Gas::TOX3, {8, 0, 7, 8, 7})};
    // Swaps the last two TOX groups by the same rule as the grid, so the export's order matches
    // the table.
    const bool tox3First = V5_DualToxSlot(s) == 1;
    TableExportLayout layout;
    layout.TypeName = QStringLiteral("Vexa 5");
    layout.Groups = {
        {true, {PumpColumn()}},
        {V5_IsO2Installed(s.SensorFlags),
         {{o2 + UIText(505), 2, 6}, {o2 + UIText(506), 3, 6}, {o2 + UIText(507), 4, 6}}},
        {V5_IsLELInstalled(s.SensorFlags), {{lel + UIText(508), 5, 9}, {lel + UIText(507), 7, 8}}},
        {V5_IsTOX1Installed(s.SensorFlags), tox(V5Gas::TOX1, {7, 0, 6, 7, 7})},
        tox3First ? tox3 : tox2,
        tox3First ? tox2 : tox3,
        {true, TemperatureAndBatteryColumns()},
    };
    return layout;
}

void V5_LoadDataTable(const V5SessionHeader& header, const std::vector<V5DataloggerRecord>& records) {
    const int points = header.PointCount;
    // A session without points gets an error box and returns without opening the window.
    if (points < 1) {
        MsgBox(UIText(1095), Mb::Critical, UIText(1096));
        return;
    }
    {
        // The wait cursor lives only in this block, so it is gone before the modal window opens.
        WaitCursor wait;
        // Set first because the page filler and the export read V5CurrentSession rather than the
        // argument.
        V5CurrentSession = header;
        SessionPointCount = points;
        V5_BuildTableModel(header, records);
        frmVexaLiteDtable& window = TableWindow();
        // Enabled only when the points do not fit in one page of TablePageSize rows.
        window.CB[5]->setEnabled(points > TablePageSize);
        V5_BuildDataTableHeader(header);
        const int rows = std::min(points, TablePageSize);
        // One grid row more than the data rows, for the heading row.
        TableGridRows = rows + 1;
        window.grd_Sessions->SetRows(TableGridRows);
        V5_FillDataTablePage(0, rows);
        TableFirstRecord = 0;
        window.HighlightRecord(1, 1);
    }
    ShowModal(TableWindow());
    // The form is unloaded once the modal window has closed.
    UnloadForm<frmVexaLiteDtable>();
}

}  // namespace fenlor
