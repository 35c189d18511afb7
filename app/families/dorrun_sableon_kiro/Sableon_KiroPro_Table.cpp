/*
 * Builds and shows the data table of one logged session for the Dorrun and Sableon and for the
 * Kiro. A build walks the datalogger records of the chosen session and fills the shared per-point
 * arrays (run times, times, dates, alarm codes and the column cells, with their texts and marks);
 * a page fill then copies a range of those points into the grid of the table window. ShowTable
 * runs build, grid setup and first page fill in that order and shows the window modally. A build
 * is skipped when TableDataReady is set and the arrays already match the point count.
 * DR_SB_KP_AddTableCommands hands the matching set of calls to a summary family.
 */
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_Table.h"

#include <QApplication>
#include <QPushButton>

#include "core/AlarmSymbols.h"
#include "core/File_IO.h"
#include "core/UITexts.h"
#include "core/Utilities.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_Codec.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_KiroSensors.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_KiroSummary.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_Sensors.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_Summary.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_TableExport.h"
#include "platform/Dialogs.h"
#include "platform/Format.h"
#include "platform/Forms.h"
#include "platform/MSFlexGrid.h"
#include "platform/WidgetColours.h"
#include "views/SessionViews.h"
#include "views/SummaryFamilies.h"
#include "views/frmVexaLiteDtable.h"

namespace fenlor {

namespace {

// Text colour of the alarm code column, the last column of every row.
constexpr std::uint32_t RedText = 255;

frmVexaLiteDtable& TableWindow() { return LoadedForm<frmVexaLiteDtable>(); }

// Run time as "hh:mm:ss", the hours as wide as they need. Every point has
// one, so the usual case is spelt out directly; a negative time (a damaged
// interval) keeps the general picture's signs.
QString Clock(qint64 seconds) {
    // C++ division truncates toward zero, so every part of a negative time is zero or negative:
    // -90 gives hours 0, minutes -1, seconds -30.
    if (seconds < 0)
        return Format(seconds / 3600, "00") + ":" + Format((seconds / 60) % 60, "00") + ":" +
               Format(seconds % 60, "00");
    // The width of 2 is a minimum: 3725 gives "01:02:05", and 360000 gives "100:00:00".
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
        .arg((seconds / 60) % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

// Run time, time of day (12-hour, with AM/PM) and date of every point,
// counted back one interval a point from the session's end.
void FillPointTimes(int points, qint64 interval, const std::optional<QDateTime>& stop) {
    // Run times count up from point 1, but times of day are stored in reverse at k = points + 1 -
    // n. With 3 points and a 60 s interval, point 3 gets stop - 60 s and point 1 gets stop - 180
    // s, while point 1's run time is "00:00:60" spelt as "00:01:00".
    for (int n = 1; n <= points; ++n) {
        TableRuntimes[std::size_t(n)] = Clock(n * interval);
        const std::size_t k = std::size_t(points + 1 - n);
        // Without a stop time, or with an interval of zero or less, no time can be counted back,
        // so every time and date is "N/A".
        if (stop && interval > 0) {
            const QDateTime at = stop->addSecs(-n * interval);
            TableTimes[k] = at.toString(QStringLiteral("hh:mm:ss AP"));
            TableDates[k] = at.toString(QStringLiteral("MM/dd/yy"));
        } else {
            TableTimes[k] = TableDates[k] = QStringLiteral("N/A");
        }
    }
}

// The symbol goes after any text already in the cell, and the mark is applied after it, so later
// marks override earlier colours.
void Append(TableCell& cell, const QString& symbol, void (*mark)(TableCell&)) {
    cell.Text += symbol;
    mark(cell);
}

// A reading that is no value, or the family's overrange; nullopt for a reading.
std::optional<QString> Unreadable(TableCell& cell, qint32 value, const QString& overrange,
                                  void (*overrangeMark)(TableCell&)) {
    // The mark is cleared first so a cell reused from an earlier build keeps no old colour; a
    // returned text tells the caller to skip formatting.
    ClearCellMark(cell);
    if (value < -998) {
        cell.Text = QStringLiteral("N/A");
        MarkCellNotAvailable(cell);
        return cell.Text;
    }
    if (value == -998) {
        cell.Text = overrange;
        overrangeMark(cell);
        return cell.Text;
    }
    return std::nullopt;
}

// Used when the sensor is not fitted; each listed cell gets "N/A" and the not-available mark.
void NotInstalled(std::initializer_list<TableCell*> cells) {
    for (TableCell* cell : cells) {
        cell->Text = QStringLiteral("N/A");
        MarkCellNotAvailable(*cell);
    }
}

// The calibration marks a sensor's cells take from the record's letters.
void CalibrationMarks(std::initializer_list<TableCell*> cells, const QString& letters, QChar needsCal) {
    for (TableCell* cell : cells) {
        // The needs-cal and span-cal marks can stack on one cell, each gated by its own show
        // switch and each applied to every listed cell.
        if (ShowNeedsCalAlarm && letters.contains(needsCal)) Append(*cell, QString(QChar(0xA9)), MarkCellNeedsCal);
        if (ShowSpanCalPointsAlarm && letters.contains('+')) Append(*cell, "!", MarkCellSpanCalData);
    }
}

// A reading at or above its danger level ("*"), else its warning level ("W").
void LevelMarks(TableCell& cell, qint32 value, qint32 danger, qint32 warning) {
    // Readings below -998 get no level mark; a level of 0 means that alarm is off, and danger
    // wins, so a cell never gets both "*" and "W".
    if (!ShowCeilingAlarm || value < -998) return;
    if (danger != 0 && value >= danger)
        Append(cell, "*", MarkCellCeilingAlarm);
    else if (warning != 0 && value >= warning)
        Append(cell, "W", MarkCellWarning);
}

// ---- Dorrun and Sableon cells ------------------------------------------------------------

TableCell& Cell(int slot, int n) { return TableColumnCells[std::size_t(slot)][std::size_t(n)]; }

void O2Cells(const DRSBSessionHeader& h, const DRSBDataloggerRecord& r, const QString& letters, int n) {
    TableCell& min = Cell(2, n);
    TableCell& max = Cell(3, n);
    // Returning the void call ends the function once both cells read "N/A".
    if (!DR_SB_IsO2Installed(h.SensorFlags)) return NotInstalled({&min, &max});
    for (const auto& [cell, value] : {std::pair{&min, r.O2Min}, std::pair{&max, r.O2Max}}) {
        if (Unreadable(*cell, value, "R", MarkCellOverrange)) continue;
        // O2 is logged in tenths of a percent: 209 shows as "20.9".
        cell->Text = Format(value / 10.0, "0.0");
        // Unlike the other gases, O2 takes "*" at or below its low alarm and "W" at or above its
        // high alarm; with both levels crossed both symbols are appended.
        if (ShowCeilingAlarm && h.O2LowAlarm != 0 && value <= h.O2LowAlarm) Append(*cell, "*", MarkCellCeilingAlarm);
        if (ShowCeilingAlarm && h.O2HighAlarm != 0 && value >= h.O2HighAlarm) Append(*cell, "W", MarkCellWarning);
    }
    CalibrationMarks({&min, &max}, letters, 'n');
}

void LELCells(const DRSBSessionHeader& h, const DRSBDataloggerRecord& r, const QString& letters, int n) {
    TableCell& peak = Cell(5, n);
    TableCell& min = Cell(6, n);
    if (!DR_SB_IsLELInstalled(h.SensorFlags)) return NotInstalled({&peak, &min});
    for (const auto& [cell, value] : {std::pair{&peak, r.LELPeak}, std::pair{&min, r.LELMin}}) {
        if (Unreadable(*cell, value, "ORX", MarkCellLELOverrange)) continue;
        // Integer division drops the last digit before formatting: 57 shows as "5", not "6".
        cell->Text = Format(value / 10, "0");
        LevelMarks(*cell, value, h.LELDangerAlarm, h.LELWarningAlarm);
    }
    CalibrationMarks({&peak, &min}, letters, 'o');
}

// peakSlot is the first of a TOX sensor's column cells: min is the next slot and average three on.
// display is a reference into the session header, so the header must outlive every copy of the
// slot.
struct ToxSlot {
    int peakSlot;
    bool installed;
    const SensorDisplayFormat& display;
    qint32 peak, min, average, danger, warning;
    QChar needsCal;
};

void ToxCells(const ToxSlot& t, const QString& letters, int n) {
    TableCell& peak = Cell(t.peakSlot, n);
    TableCell& min = Cell(t.peakSlot + 1, n);
    TableCell& average = Cell(t.peakSlot + 3, n);
    if (!t.installed) return NotInstalled({&peak, &min, &average});
    const auto put = [&](TableCell& cell, qint32 value, bool levels) {
        if (Unreadable(cell, value, "R", MarkCellOverrange)) return;
        // A display scale of 0 would divide by zero, so such a reading shows "N/A" instead.
        if (t.display.Scale == 0) {
            cell.Text = QStringLiteral("N/A");
            MarkCellNotAvailable(cell);
            return;
        }
        // The raw value is divided by the display's scale and formatted with the display's own
        // number format.
        cell.Text = Format(value / double(t.display.Scale), t.display.NumberFormat).trimmed();
        if (levels) LevelMarks(cell, value, t.danger, t.warning);
    };
    put(peak, t.peak, true);
    put(min, t.min, true);
    // Averages get no level marks; only peak and min are compared with danger and warning.
    put(average, t.average, false);
    CalibrationMarks({&peak, &min, &average}, letters, t.needsCal);
}

void PumpCell(const QString& letters, int n) {
    TableCell& pump = Cell(1, n);
    pump.Text.clear();
    ClearCellMark(pump);
    // 'Y' is tested after 'X', so when both letters are present the cell shows "PLF" with the
    // low-flow mark.
    if (letters.contains('X')) {
        pump.Text = QStringLiteral("P");
        MarkCellPumpAttached(pump);
    }
    if (letters.contains('Y')) {
        pump.Text = QStringLiteral("PLF");
        MarkCellPumpLowFlow(pump);
    }
}

// The low byte is the temperature in °F, bit 15 makes it negative, and bits 8–14 are the battery
// in tenths of a volt. Word 9288 gives 72 °F, 22.2 °C and battery "3.6".
void TemperatureAndBatteryCells(qint32 word, int n) {
    int fahrenheit = word & 0xFF;
    if (word & 0x8000) fahrenheit -= 256;
    Cell(33, n).Text = Format(fahrenheit, "0");
    Cell(34, n).Text = Format(5.0 * (fahrenheit - 32) / 9.0, "0.0");
    TableCell& battery = Cell(35, n);
    battery.Text = Format(((word >> 8) & 0x7F) / 10.0, " 0.0").trimmed();
    ClearCellMark(battery);
}

// ---- Kiro cells -----------------------------------------------------------------------------

void KiroCells(const KPSessionHeader& h, const KPDataloggerRecord& r, const QString& letters, int divisor, int n) {
    // Kiro readings use the same column slots as the Dorrun's first TOX sensor.
    TableCell& peak = Cell(13, n);
    TableCell& min = Cell(14, n);
    TableCell& average = Cell(16, n);
    const auto number = [&](TableCell& cell, qint32 value) {
        ClearCellMark(cell);
        // Only values below -998 count as no value here; -998 gets no overrange mark and is
        // formatted like any reading.
        if (value < -998 || h.Display.Scale == 0) {
            cell.Text = QStringLiteral("N/A");
            MarkCellNotAvailable(cell);
            return false;
        }
        // The raw value is divided first by the methane divisor and then by the display scale.
        cell.Text = Format(value / double(divisor) / h.Display.Scale, h.Display.NumberFormat).trimmed();
        return true;
    };
    for (const auto& [cell, value] : {std::pair{&peak, r.PeakValue}, std::pair{&min, r.MinValue}}) {
        // Kiro level marks come from the record's letters, not from thresholds: 'N' gives "*",
        // otherwise '}' gives "W".
        if (!number(*cell, value) || !ShowCeilingAlarm) continue;
        if (letters.contains('N'))
            Append(*cell, "*", MarkCellCeilingAlarm);
        else if (letters.contains('}'))
            Append(*cell, "W", MarkCellWarning);
    }
    number(average, r.AverageValue);
    CalibrationMarks({&peak, &min, &average}, letters, 'p');
    for (TableCell* cell : {&peak, &min, &average}) {
        // The battery letter read depends on the generation: new instruments mark 'Z' as low
        // battery, others mark 'b' as dead-battery shutdown.
        if (h.NewGeneration && letters.contains('Z')) Append(*cell, "LB", MarkCellLowBattery);
        if (!h.NewGeneration && letters.contains('b')) Append(*cell, "DBS", MarkCellDeadBatteryShutdown);
    }
}

// ---- The grid ---------------------------------------------------------------------------------

// Writes the page: point number, run time, date and time, the cells of
// `sensorSlots` (text, colour, alarm as bold), the degree cells and battery of the
// Dorrun, then the alarm codes in red.
void FillPage(int first, int count, const std::vector<int>& sensorSlots, bool withTemperatures) {
    MSFlexGrid& grid = *TableWindow().grd_Sessions;
    // The flag is raised only for the duration of the fill, and redraw stays off until every row
    // is written.
    GridFillInProgress = true;
    grid.SetRedraw(false);
    // The arrays are sized points + 1 with index 0 unused, so the last index is the last point.
    const int lastPoint = int(TableRuntimes.size()) - 1;
    const int rows = std::min(count, grid.Rows() - 1);
    // Grid row i shows point first + i: first 100 with count 50 shows points 101 to 150, stopping
    // early at the last point or the grid's last row.
    for (int i = 1; i <= rows && first + i <= lastPoint; ++i) {
        const std::size_t n = std::size_t(first + i);
        int col = 0;
        const auto put = [&](const QString& text, std::uint32_t colour, bool bold) {
            grid.SetColAlignment(col, MSFlexGrid::RightCenter);
            grid.SetCol(col++);
            grid.SetText(text);
            grid.SetCellForeColor(colour);
            grid.SetCellFontBold(bold);
        };
        grid.SetRow(i);
        put(QString::number(n), 0, true);
        put(TableRuntimes[n], 0, false);
        put(TableDates[n] + " " + TableTimes[n], 0, false);
        // Each column takes its cell's colour, and a cell flagged as an alarm is shown bold.
        for (int slot : sensorSlots) put(Cell(slot, int(n)).Text, Cell(slot, int(n)).ForeColor, Cell(slot, int(n)).Alarm);
        if (withTemperatures) {
            // The two temperature columns get a degree sign appended.
            for (int slot : {33, 34}) put(Cell(slot, int(n)).Text + "°", Cell(slot, int(n)).ForeColor, false);
            put(Cell(35, int(n)).Text, Cell(35, int(n)).ForeColor, false);
        }
        put(SessionAlarmCodes[n], RedText, false);
    }
    grid.SetRedraw(true);
    grid.SetTopRow(1);
    grid.Refresh();
    GridFillInProgress = false;
}

// Lays out the first page and shows the window; refused without points.
template <typename Build, typename Setup, typename Fill>
void ShowTable(int points, Build build, Setup setup, Fill fill) {
    // A session with no points shows an error box and no window.
    if (points <= 0) {
        MsgBox(UITexts[1095], Mb::Critical, UITexts[1096]);
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // A built model is reused only while it is flagged ready and sized for this point count;
    // otherwise the build runs again.
    const bool ready = TableDataReady && TableRuntimes.size() == std::size_t(points) + 1;
    if (!ready) build();
    frmVexaLiteDtable& window = TableWindow();
    // More points than a page enables CB[5]; fewer disables CB[3] and CB[4]; exactly a page leaves
    // all three unchanged.
    if (points > TablePageSize) window.CB[5]->setEnabled(true);
    if (points < TablePageSize) {
        window.CB[3]->setEnabled(false);
        window.CB[4]->setEnabled(false);
    }
    setup();
    const int rows = std::min(points, TablePageSize);
    // One header row plus up to a page of points.
    TableGridRows = rows + 1;
    window.grd_Sessions->SetRows(TableGridRows);
    fill(0, rows);
    TableFirstRecord = 0;
    window.HighlightRecord(1, 1);
    PauseMs(100);
    QApplication::restoreOverrideCursor();
    // The modal show blocks until the window closes; the window is then unloaded.
    ShowModal(window);
    UnloadForm<frmVexaLiteDtable>();
}

// The point count a session's table is sized for: what the store can hold.
int TablePoints(qint32 points, qint64 capacity) {
    // A count the store can hold is kept; otherwise it is clamped to 0..capacity, so a negative
    // count becomes 0 and ShowTable refuses it.
    return TablePointCountFits(points, capacity) ? points : std::clamp<int>(points, 0, int(capacity));
}

}  // namespace

// ---- Dorrun and Sableon ---------------------------------------------------------------------

void DR_SB_BuildTableModel(int model, DRSBSessionHeader& header, const std::vector<DRSBDataloggerRecord>& records,
                           qint32 totalRecords, int sessionIndex) {
    // The ready flag stays cleared while the arrays are rebuilt and is set again only after the
    // last record.
    TableDataReady = false;
    const int points = TablePoints(header.PointsReceived, DRSBMaxRecords);
    // The TOX displays must be set before the cells are filled, because ToxCells scales by the
    // displays held in the header.
    DR_SB_SetToxDisplays(model, header);
    ResetTableModel(points);
    FillPointTimes(points, header.Interval, DR_SB_StampToDate(header.StopTime, true));
    // TOX1 cells start at slot 13 and TOX2 at slot 18; their readings are zeros here and are
    // copied in per record.
    const ToxSlot tox1{13, DR_SB_IsTOX1Installed(header.SensorFlags), header.TOX1Display, 0, 0, 0,
                       header.TOX1DangerAlarm, header.TOX1WarningAlarm, 'p'};
    const ToxSlot tox2{18, DR_SB_IsTOX2Installed(header.SensorFlags), header.TOX2Display, 0, 0, 0,
                       header.TOX2DangerAlarm, header.TOX2WarningAlarm, 'q'};
    // Records are read from index 1, and the total is clamped so the loop never reads past the
    // vector's end.
    const int last = std::clamp<int>(totalRecords, 0, int(records.size()) - 1);
    int n = 0;
    for (int i = 1; i <= last && n < points; ++i) {
        const DRSBDataloggerRecord& r = records[std::size_t(i)];
        // The loop stops at the first record of a later session, so records must be stored in
        // ascending session order.
        if (r.SessionIndex > sessionIndex) break;
        if (r.SessionIndex != sessionIndex) continue;
        // n counts only this session's records and never exceeds the table's point count.
        ++n;
        const QString letters = DR_SB_GetRecordAlarmSymbols(r.Status);
        SessionAlarmCodes[std::size_t(n)] = letters;
        PumpCell(letters, n);
        TemperatureAndBatteryCells(r.TemperatureBattery, n);
        O2Cells(header, r, letters, n);
        LELCells(header, r, letters, n);
        ToxSlot t1 = tox1;
        t1.peak = r.TOX1Peak, t1.min = r.TOX1Min, t1.average = r.TOX1Average;
        ToxCells(t1, letters, n);
        ToxSlot t2 = tox2;
        t2.peak = r.TOX2Peak, t2.min = r.TOX2Min, t2.average = r.TOX2Average;
        ToxCells(t2, letters, n);
    }
    TableDataReady = true;
}

void DR_SB_SetupDataTableGrid(const DRSBSessionHeader& h) {
    GasNameO2 = QStringLiteral("O2");
    GasNameLEL = UITexts[360];
    // A column for a sensor that is not fitted keeps a width of 1 instead of its full width.
    const auto shown = [](bool present, int width) { return present ? width : 1; };
    const bool o2 = DR_SB_IsO2Installed(h.SensorFlags), lel = DR_SB_IsLELInstalled(h.SensorFlags);
    const bool tox1 = DR_SB_IsTOX1Installed(h.SensorFlags), tox2 = DR_SB_IsTOX2Installed(h.SensorFlags);
    LayOutTableGrid({{QString(), 500},
                {UITexts[504], 800},
                {UITexts[502], 1600},
                {UITexts[503], 600},
                {GasNameO2 + " " + UITexts[572], shown(o2, 800)},
                {GasNameO2 + " " + UITexts[571], shown(o2, 800)},
                {GasNameLEL + " " + UITexts[583], shown(lel, 900)},
                {GasNameLEL + " " + UITexts[571], shown(lel, 900)},
                {GasNameTOX1 + " " + UITexts[583], shown(tox1, 900)},
                {GasNameTOX1 + " " + UITexts[571], shown(tox1, 900)},
                {GasNameTOX1 + " " + UITexts[573], shown(tox1, 900)},
                {GasNameTOX2 + " " + UITexts[583], shown(tox2, 900)},
                {GasNameTOX2 + " " + UITexts[571], shown(tox2, 900)},
                {GasNameTOX2 + " " + UITexts[573], shown(tox2, 900)},
                {QStringLiteral("°F"), 500},
                {QStringLiteral("°C"), 500},
                {UITexts[509], 800},
                {UITexts[1093], 2}},
               MSFlexGrid::LeftCenter);
}

void DR_SB_FillDataTablePage(int first, int count) {
    // The slot order follows the column headers set up above, so slot 3 comes before slot 2 in the
    // O2 columns.
    FillPage(first, count, {1, 3, 2, 5, 6, 13, 14, 16, 18, 19, 21}, true);
}

void DR_SB_LoadDataTable(int model, DRSBSessionHeader& header, int sessionIndex) {
    ShowTable(
        TablePoints(header.PointsReceived, DRSBMaxRecords),
        [&] { DR_SB_BuildTableModel(model, header, DRSBDataloggerRecords, DRSBTotalRecordCount, sessionIndex); },
        [&] { DR_SB_SetupDataTableGrid(header); }, DR_SB_FillDataTablePage);
}

// ---- Kiro -----------------------------------------------------------------------------------

void KP_KVL_KVR_BuildTableModel(int model, KPSessionHeader& header, const std::vector<KPDataloggerRecord>& records,
                                qint32 totalRecords, int sessionIndex) {
    TableDataReady = false;
    const int points = TablePoints(header.PointCount, KPMaxRecords);
    KP_KVL_KVR_SetSessionDisplay(model, header);
    // A methane divisor other than 1 names the gas "CH4"; otherwise the sensor type's name is
    // used, trimmed.
    GasNameTOX1 = KP_KVL_KVR_MethaneDivisor(model, header.OptionBytes) != 1
                      ? QStringLiteral("CH4")
                      : KP_KVL_KVR_GetSensorGasName(header.SensorType).trimmed();
    const int divisor = KP_KVL_KVR_MethaneDivisor(model, header.OptionBytes);
    ResetTableModel(points);
    FillPointTimes(points, header.Interval,
                   header.StopTime.isValid() ? std::optional<QDateTime>(header.StopTime) : std::nullopt);
    const int last = std::clamp<int>(totalRecords, 0, int(records.size()) - 1);
    int n = 0;
    for (int i = 1; i <= last && n < points; ++i) {
        const KPDataloggerRecord& r = records[std::size_t(i)];
        if (r.Session > sessionIndex) break;
        if (r.Session != sessionIndex) continue;
        ++n;
        const QString letters = KP_KVL_KVR_GetRecordAlarmSymbols(r.Status, header.NewGeneration);
        SessionAlarmCodes[std::size_t(n)] = letters;
        KiroCells(header, r, letters, divisor, n);
    }
    TableDataReady = true;
}

void KP_KVL_KVR_SetupDataTableGrid() {
    // The gas name in these headers is set by the build, which runs first in ShowTable; when a
    // ready model skips the build, the name kept from the last build is used.
    LayOutTableGrid({{QString(), 500},
                {UITexts[504], 800},
                {UITexts[502], 1600},
                {GasNameTOX1 + " " + UITexts[583], 900},
                {GasNameTOX1 + " " + UITexts[571], 900},
                {GasNameTOX1 + " " + UITexts[573], 900},
                {UITexts[1093], 2}},
               MSFlexGrid::LeftTop);
}

void KP_KVL_KVR_FillDataTablePage(int first, int count) { FillPage(first, count, {13, 14, 16}, false); }

void KP_KVL_KVR_LoadDataTable(int model, KPSessionHeader& header, int sessionIndex) {
    ShowTable(
        TablePoints(header.PointCount, KPMaxRecords),
        [&] { KP_KVL_KVR_BuildTableModel(model, header, KPDataloggerRecords, KPTotalRecordCount, sessionIndex); },
        KP_KVL_KVR_SetupDataTableGrid, KP_KVL_KVR_FillDataTablePage);
}

}  // namespace fenlor

namespace fenlor {

void DR_SB_KP_AddTableCommands(SummaryFamily& family, int model) {
    // The Dorrun and Sableon calls capture the model given here, while the Kiro calls read
    // CurrentInstrumentType at the moment the table is shown.
    if (model == DorrunModel || model == SableonModel) {
        family.ShowDataTable = [model] {
            // The table is shown only when the current session index lies between 1 and
            // SessionCount.
            if (CurrentSessionIndex >= 1 && CurrentSessionIndex <= SessionCount)
                DR_SB_LoadDataTable(model, DRSBSessions[CurrentSessionIndex], CurrentSessionIndex);
        };
        // The first argument is ignored, and the page is filled from the arrays of the last build.
        family.FillTablePage = [](int, int first, int count) { DR_SB_FillDataTablePage(first, count); };
        family.ExportLayout = DR_SB_TableExportLayout;
        return;
    }
    family.ShowDataTable = [] {
        if (CurrentSessionIndex >= 1 && CurrentSessionIndex <= SessionCount)
            KP_KVL_KVR_LoadDataTable(CurrentInstrumentType, KPSessions[CurrentSessionIndex], CurrentSessionIndex);
    };
    family.FillTablePage = [](int, int first, int count) { KP_KVL_KVR_FillDataTablePage(first, count); };
    family.ExportLayout = KP_KVL_KVR_TableExportLayout;
}

}  // namespace fenlor
