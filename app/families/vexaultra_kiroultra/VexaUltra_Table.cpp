/*
 * Turns a session's datalogger records into the data table. VU_SessionRingWalk picks the session's
 * record slots from the ring. VU_BuildTableModel writes run times, times, dates and every reading
 * cell into the shared table model (TableRuntimes, TableTimes, TableDates, TableColumnCells).
 * VU_BuildDataTableHeader and VU_FillDataTablePage then lay that model into the grid a page at a
 * time. VU_LoadDataTable runs these in order and sets VUCurrentSession first, because the header
 * and the export layout read the session from there.
 */
#include "families/vexaultra_kiroultra/VexaUltra_Table.h"

#include "core/File_IO.h"
#include "core/Global.h"
#include "core/UITexts.h"
#include "core/Utilities.h"
#include "families/vexaultra_kiroultra/VexaUltra.h"
#include "families/vexaultra_kiroultra/VexaUltra_Link.h"
#include "families/vexaultra_kiroultra/VexaUltra_Sessions.h"
#include "link/Instrument_IO_Codec.h"
#include "platform/AnsiText.h"
#include "platform/Dialogs.h"
#include "platform/Format.h"
#include "platform/Forms.h"
#include "platform/MSFlexGrid.h"
#include "platform/WaitCursor.h"
#include "views/FileProgress.h"
#include "views/SessionViews.h"
#include "views/frmVexaLiteDtable.h"

#include <QPushButton>

namespace fenlor {

namespace {

using Mark = void (*)(TableCell&);

// A raw reading below this has no value, and WriteReading then leaves its cell as the "N/A" that
// WritePoint set first.
constexpr qint32 NoReadingBelow = -998;
constexpr int SessionPivotYear = 90;

// The slots the table fills, in the grid's order after the times.
constexpr int ReadingSlots[] = {2, 3, 5, 13, 16, 15, 17, 18, 21, 20, 22};

bool IsStartRecord(qint32 word) { return (word & VUStartRecordKind) == VUStartRecordKind; }

// Two digits and a colon per field; hours are never cut or wrapped.
QString ClockText(qint64 seconds) {
    // Integer division runs before the conversion, so 3725 seconds give 1, 62 % 60 = 2 and 5,
    // shown as "01:02:05".
    return Format(double(seconds / 3600), "00:") + Format(double(seconds / 60 % 60), "00:") +
           Format(double(seconds % 60), "00");
}

TableCell& CellOf(int slot, int point) { return TableColumnCells[std::size_t(slot)][std::size_t(point)]; }

// A reading's cell: "N/A" without a reading; else its value, with "*" and
// the alarm mark when the raw reading passes a level other than 0.
void WriteReading(int slot, int point, qint32 raw, const QString& text, bool alarm, Mark mark) {
    // Returning here keeps the "N/A" text and the not-available mark that WritePoint put on every
    // reading slot.
    if (raw < NoReadingBelow) return;
    TableCell& cell = CellOf(slot, point);
    cell.Text = text;
    ClearCellMark(cell);
    if (!alarm) return;
    cell.Text += QLatin1Char('*');
    mark(cell);
}

QString Tenths(qint32 raw, const QString& format) { return Format(raw / 10.0, format).trimmed(); }

// A level of 0 means no alarm is set; otherwise the test is strict, so a reading equal to the
// level does not alarm.
bool Above(qint32 raw, qint32 level) { return level != 0 && raw > level; }

void WriteO2(int p, const VUSessionHeader& s, const VUDataloggerRecord& r) {
    const auto format = [](qint32 raw) { return raw >= 0 ? QStringLiteral("00.0") : QStringLiteral("0.0"); };
    // Word 2 is the minimum, alarming below the low level, and word 1 the maximum, alarming above
    // the high level.
    const qint32 min = r.Readings[2], max = r.Readings[1];
    WriteReading(2, p, min, Tenths(min, format(min)), s.O2LowAlarm != 0 && min < s.O2LowAlarm, MarkCellCeilingAlarm);
    WriteReading(3, p, max, Tenths(max, format(max)), Above(max, s.O2HighAlarm), MarkCellCeilingAlarm);
}

void WriteLEL(int p, const VUSessionHeader& s, const VUDataloggerRecord& r, bool methane) {
    const qint32 peak = r.Readings[3];
    // For methane the raw peak is divided by 200 to one decimal, so 300 gives "1.5". Otherwise it
    // is tenths rounded half up to whole %LEL, so 125 gives 13.
    const QString text = methane ? Format(peak / 200.0, "0.0").trimmed() : QString::number((peak + 5) / 10);
    WriteReading(5, p, peak, text, Above(peak, s.LELAlarm), MarkCellCeilingAlarm);
}

// One toxic sensor. Its table slots run peak at peakSlot, STEL at +2, average at +3 and TWA at +4,
// and the three levels are compared with the raw words.
struct ToxChannel {
    int peakSlot;
    int firstReading;  // peak; average, STEL and TWA two, three and four words on
    qint32 ceiling, stel, twa;
    bool decimals;
};

void WriteTox(int p, const VUDataloggerRecord& r, const ToxChannel& c) {
    const QString format = c.decimals ? QStringLiteral("0.0") : QStringLiteral("0");
    const auto reading = [&](int offset) { return r.Readings[std::size_t(c.firstReading + offset)]; };
    WriteReading(c.peakSlot, p, reading(0), Tenths(reading(0), format), Above(reading(0), c.ceiling),
                 MarkCellCeilingAlarm);
    WriteReading(c.peakSlot + 2, p, reading(3), Tenths(reading(3), format), Above(reading(3), c.stel),
                 MarkCellSTELAlarm);
    WriteReading(c.peakSlot + 4, p, reading(4), Tenths(reading(4), format), Above(reading(4), c.twa),
                 MarkCellTWAAlarm);
    WriteReading(c.peakSlot + 3, p, reading(2), Tenths(reading(2), format), false, MarkCellCeilingAlarm);
}

void WriteTemperatureAndBattery(int p, const VUDataloggerRecord& r) {
    // Always written, whatever sensors are installed. Celsius comes from the whole Fahrenheit
    // value, 77 giving "25.0", and battery tenths of 72 give "7.2".
    const int fahrenheit = VU_RecordTemperatureF(r);
    CellOf(33, p).Text = QString::number(fahrenheit);
    CellOf(34, p).Text = Format(5.0 * (fahrenheit - 32) / 9.0, "0.0");
    CellOf(35, p).Text = Format(VU_RecordBatteryTenths(r) / 10.0, " 0.0").trimmed();
}

void WritePoint(int p, const VUSessionHeader& s, const VUDataloggerRecord& r) {
    // Every reading slot starts as "N/A" with the not-available mark. Only installed sensors with
    // a reading not below -998 overwrite it.
    for (int slot : ReadingSlots) {
        TableCell& cell = CellOf(slot, p);
        cell.Text = QStringLiteral("N/A");
        MarkCellNotAvailable(cell);
    }
    const VUFlagArray& f = s.SensorFlags;
    if (VU_IsO2Installed(f)) WriteO2(p, s, r);
    if (VU_IsLELInstalled(f)) WriteLEL(p, s, r, VU_IsCH4Enabled(f));
    // TOX1 fills slots 13, 15, 16 and 17 from words 4, 7, 6 and 8; TOX2 fills slots 18, 20, 21 and
    // 22 from words 9, 12, 11 and 13.
    if (VU_IsTOX1Installed(f))
        WriteTox(p, r, {13, 4, s.TOX1Alarm, s.TOX1STELAlarm, s.TOX1TWAAlarm, VU_IsTOX1DecimalPoint(f)});
    if (VU_IsTOX2Installed(f))
        WriteTox(p, r, {18, 9, s.TOX2Alarm, s.TOX2STELAlarm, s.TOX2TWAAlarm, VU_IsTOX2DecimalPoint(f)});
    WriteTemperatureAndBattery(p, r);
}

frmVexaLiteDtable& TableWindow() { return LoadedForm<frmVexaLiteDtable>(); }

void ReportNoRecords() {
    MsgBox(UITexts[1095], Mb::Critical, UITexts[1096]);
    ShowSummaryAction(10, " " + UITexts[1095]);
}

}  // namespace

// The start record must match exactly: the masked number with the start bits. The walk steps round
// the ring from the next slot, wrapping, and visits every other slot at most once; with 5 records
// and the start at 3 it looks at 4, 0, 1 and 2. An empty walk means no data record followed, or
// maxPoints was 0.
std::optional<std::vector<int>> VU_SessionRingWalk(const VUSessionHeader& header,
                                                   const std::vector<VUDataloggerRecord>& records, int maxPoints) {
    const int size = int(records.size());
    const qint32 number = header.SessionNumber & VUSessionNumberMask;
    int start = 0;
    while (start < size && records[std::size_t(start)].RecordWord != (number | VUStartRecordKind)) ++start;
    if (start == size) return std::nullopt;
    std::vector<int> walk;
    bool begun = false;
    for (int step = 1; step < size && int(walk.size()) < maxPoints; ++step) {
        const int slot = (start + step) % size;
        const qint32 word = records[std::size_t(slot)].RecordWord;
        const bool ours = (word & VUSessionNumberMask) == number;
        // Start records met before the first data record are skipped; after that, a start record
        // of any session ends the walk.
        if (begun && IsStartRecord(word)) break;
        if (!ours || IsStartRecord(word)) continue;
        begun = true;
        walk.push_back(slot);
    }
    return walk;
}

VUTableNames VU_TableNames(const VUSessionHeader& header) {
    const bool methane = VU_IsLELInstalled(header.SensorFlags) && VU_IsCH4Enabled(header.SensorFlags);
    return {DecodeSensorNameUpToNul(FromAnsi(header.O2Name)), methane ? QStringLiteral("CH4") : UITexts[360],
            QStringLiteral("TOX1"), QStringLiteral("TOX2")};
}

void VU_BuildTableModel(const VUSessionHeader& header, const std::vector<VUDataloggerRecord>& records,
                        const std::vector<int>& walk) {
    const int points = int(walk.size());
    ResetTableModel(points);
    SessionPointCount = points;
    // Without a usable end stamp, every point's time and date read "N/A"; run times are still
    // written.
    const std::optional<QDateTime> end = TimestampToDate(header.EndStamp, true, SessionPivotYear, VURefDate);
    const qint64 interval = header.DatalogInterval;
    for (int w = 0; w < points; ++w) {
        const auto k = std::size_t(w);
        // Point w ran (w + 1) intervals, so with a 60 s interval the first point shows "00:01:00".
        TableRuntimes[k] = ClockText((w + 1) * interval);
        if (end) {
            // The last point lies one interval before the end: 3 points at 60 s sit at end - 180,
            // end - 120 and end - 60 seconds.
            const QDateTime at = end->addSecs(-(points - w) * interval);
            TableTimes[k] = ClockText(at.time().msecsSinceStartOfDay() / 1000);
            TableDates[k] = FormatDateTime(at, QStringLiteral("mm/dd/yy"));
        } else {
            TableTimes[k] = TableDates[k] = QStringLiteral("N/A");
        }
        WritePoint(w, header, records[std::size_t(walk[k])]);
    }
    TableDataReady = true;
}

bool VU_BuildDataTableHeader() {
    const VUSessionHeader& s = VUCurrentSession;
    const VUTableNames names = VU_TableNames(s);
    // Columns of absent sensors stay in the grid at width 1, so every slot keeps a fixed column
    // for the page filler.
    const auto shown = [](bool present) { return present ? 1000 : 1; };
    const bool o2 = VU_IsO2Installed(s.SensorFlags), lel = VU_IsLELInstalled(s.SensorFlags);
    const bool tox1 = VU_IsTOX1Installed(s.SensorFlags), tox2 = VU_IsTOX2Installed(s.SensorFlags);
    std::vector<TableGridColumn> columns = {
        {QString(), 500},
        {UITexts[504], 800},
        {UITexts[502], 800},
        {names.O2 + " " + UITexts[571], shown(o2)},
        {names.O2 + " " + UITexts[572], shown(o2)},
        {lel ? names.LEL + " " + UITexts[583] : QString(), shown(lel)},
    };
    // Each TOX adds four headings in the order of its slots in ReadingSlots, giving 17 columns in
    // all.
    for (const auto& [gas, present] : {std::pair{names.TOX1, tox1}, std::pair{names.TOX2, tox2}})
        for (int text : {583, 573, 361, 362}) columns.push_back({gas + " " + UITexts[text], shown(present)});
    columns.push_back({QStringLiteral("°F"), 500});
    columns.push_back({QStringLiteral("°C"), 500});
    columns.push_back({UITexts[509], 700});
    LayOutTableGrid(columns, MSFlexGrid::LeftTop);
    return true;
}

void VU_FillDataTablePage(int first, int rows) {
    MSFlexGrid& grid = *TableWindow().grd_Sessions;
    GridFillInProgress = true;
    grid.SetRedraw(false);
    const int points = int(TableRuntimes.size()) - 1;
    // Capped by the grid's data rows, one fewer than its rows because row 0 holds the headings.
    const int count = std::min(rows, grid.Rows() - 1);
    for (int i = 0; i < count && first + i < points; ++i) {
        const int p = first + i;
        const auto put = [&](int col, const QString& text, std::uint32_t colour, bool bold) {
            WriteTableGridCell(grid, col, text, colour, bold);
        };
        grid.SetRow(i + 1);
        put(0, QString::number(p + 1), 0, true);
        put(1, TableRuntimes[std::size_t(p)], 0, false);
        put(2, TableTimes[std::size_t(p)], 0, false);
        int col = 3;
        // Columns 3 to 13 follow ReadingSlots, then °F and °C take a degree sign, and battery
        // lands in column 16.
        for (int slot : ReadingSlots) put(col++, CellOf(slot, p).Text, CellOf(slot, p).ForeColor, false);
        for (int slot : {33, 34}) put(col++, CellOf(slot, p).Text + "°", CellOf(slot, p).ForeColor, false);
        put(col, CellOf(35, p).Text, CellOf(35, p).ForeColor, false);
    }
    grid.SetTopRow(1);
    grid.SetRedraw(true);
    grid.Refresh();
    GridFillInProgress = false;
}

void VU_LoadDataTable(const VUSessionHeader& header, const std::vector<VUDataloggerRecord>& records) {
    // Saved because VU_BuildTableModel overwrites SessionPointCount; the summary's count also caps
    // the walk.
    const int summaryPoints = SessionPointCount;
    {
        WaitCursor wait;
        const std::optional<std::vector<int>> walk = VU_SessionRingWalk(header, records, SessionPointCount);
        if (!walk || walk->empty()) {
            ReportNoRecords();
            return;
        }
        GridFillInProgress = true;
        // Must come before VU_BuildDataTableHeader, which reads the session only from
        // VUCurrentSession, as do the export layout and the print.
        VUCurrentSession = header;
        VU_BuildTableModel(header, records, *walk);
        ShowSummaryAction(10, UITexts[1124]);
        const int points = SessionPointCount;
        frmVexaLiteDtable& window = TableWindow();
        if (points > TablePageSize) window.CB[5]->setEnabled(true);
        VU_BuildDataTableHeader();
        const int rows = std::min(points, TablePageSize);
        TableGridRows = rows + 1;
        window.grd_Sessions->SetRows(TableGridRows);
        VU_FillDataTablePage(0, rows);
        TableFirstRecord = 0;
        GridFillInProgress = false;
        window.HighlightRecord(1, 1);
        ShowSummaryAction(10, " 100" + UITexts[1098]);
    }
    ShowModal(TableWindow());
    UnloadForm<frmVexaLiteDtable>();
    SessionPointCount = summaryPoints;
}

TableExportLayout VU_TableExportLayout() {
    const VUSessionHeader& s = VUCurrentSession;
    const VUTableNames names = VU_TableNames(s);
    TableExportLayout layout;
    layout.TypeName = VUModelName;
    layout.IndexBase = 0;
    // A group is exported only when its sensor is installed; temperature and battery always are.
    // The slots 2, 3, 5, 13 and 18 are the table model's.
    layout.Groups = {
        {VU_IsO2Installed(s.SensorFlags), {{names.O2 + UITexts[505], 2, 6}, {names.O2 + UITexts[506], 3, 6}}},
        {VU_IsLELInstalled(s.SensorFlags), {{names.LEL + UITexts[508], 5, 9}}},
        {VU_IsTOX1Installed(s.SensorFlags), ToxExportColumns(names.TOX1, 13, {7, 0, 6, 7, 7}, false)},
        {VU_IsTOX2Installed(s.SensorFlags), ToxExportColumns(names.TOX2, 18, {8, 0, 7, 8, 7}, false)},
        {true, TemperatureAndBatteryColumns()},
    };
    return layout;
}

}  // namespace fenlor
