/*
 * Builds the data table of one Vexa Lite or Halvex 3 datalogger session and shows it a page at a
 * time. HVX3_VL_LoadDataTable rejects empty or oversized sessions and builds the model if none of
 * the right length is ready. It then lays out the grid columns, copies the first page in and shows
 * the window modally. HVX3_VL_BuildTableModel walks the session's records and fills the shared
 * arrays TableRuntimes, TableTimes, TableDates, SessionAlarmCodes and TableColumnCells through
 * PointCells, whose rules mark cells from the record's alarm letters. HVX3_VL_FillDataTablePage
 * copies a span of that model into the grid, in a slot order that must match the columns
 * LayOutGrid creates.
 */
#include "families/vexalite_halvex/VexaLite_HVX3_Table.h"

#include <QApplication>
#include <QDate>
#include <QStringBuilder>
#include <QPushButton>
#include <algorithm>
#include <bitset>
#include <functional>
#include <optional>
#include <unordered_map>

#include "core/File_IO.h"
#include "core/Global.h"
#include "core/UITexts.h"
#include "core/Utilities.h"
#include "families/vexalite_halvex/VexaLite_HVX3_AlarmSymbols.h"
#include "families/vexalite_halvex/VexaLite_HVX3_Codec.h"
#include "link/Instrument_IO_Codec.h"
#include "platform/Dialogs.h"
#include "platform/Format.h"
#include "platform/Forms.h"
#include "platform/MSFlexGrid.h"
#include "platform/RuntimeError.h"
#include "core/AlarmSymbols.h"
#include "views/SessionViews.h"
#include "views/frmVexaLiteDtable.h"

namespace fenlor {

namespace {

// The colour passed for the alarm-code column, the last column of every grid row.
constexpr std::uint32_t Red = 255;
// Passed to TimestampToDate with the session's stop stamp when the table's clock times are worked
// out.
constexpr int TimePivot = 90;

using Mark = void (*)(TableCell&);

// Every value text goes through here, so any padding the pattern adds is trimmed away.
QString TrimmedFormat(double value, const char* pattern) { return Format(value, QString::fromLatin1(pattern)).trimmed(); }

QString GasName(const QString& stored) { return DecodeSensorNameUpToNul(stored).trimmed(); }

// ---- Value texts -------------------------------------------------------------------

QString O2Text(qint32 value) { return TrimmedFormat(value / 10.0, "0.0"); }

// With ch4 the value is divided by 200 to one decimal; otherwise integer division by 10 drops the
// tenths, e.g. 257 gives 25 and shows "25".
QString LELText(qint32 value, bool ch4) {
    if (ch4) return TrimmedFormat(value / 200.0, "0.0");
    return TrimmedFormat(value / 10, "0");  // whole per cent, the fraction dropped
}

// The stored value is tens of ppm: 999 shows "9990", while 1500 is 15000 ppm and shows "1.50%".
QString HCText(qint32 value) {
    const double ppm = value * 10.0;
    if (ppm < 10000) return TrimmedFormat(ppm, "0");
    return TrimmedFormat(ppm / 10000, "0.00") + "%";
}

QString CO2Text(qint32 value) { return TrimmedFormat(value, "0.0"); }

// How one TOX channel shows its values: tenths, whole ppm for CO and H2S, or
// hundredths for a sensor whose serial is marked with an "X".
struct ToxFormat {
    // The default shows tenths, e.g. 57 as "5.7".
    double divisor = 10;
    const char* pattern = "0.0";

    QString text(qint32 value) const { return TrimmedFormat(value / divisor, pattern); }
};

// An "X" in the serial wins over the gas name: 1234 shows "12.34". A CO or H2S name divides by 10
// with no decimals shown.
ToxFormat ToxFormatOf(const QString& gasName, const QString& serial) {
    if (serial.contains(QLatin1Char('X'))) return {100, "0.00"};
    if (gasName.contains(QLatin1String("CO")) || gasName.contains(QLatin1String("H2S"))) return {10, "0"};
    return {};
}

// The texts of one number format, each worked out once a build: formatting is
// what building a table costs, and the thousands of points of a session repeat
// few distinct readings.
class FormatCache {
public:
    explicit FormatCache(std::function<QString(qint64)> format) : format_(std::move(format)) {}

    // try_emplace adds an empty entry only for a new value, so each value is formatted once. The
    // returned reference stays valid while later values are added, because unordered_map does not
    // move its elements on rehash.
    const QString& operator()(qint64 value) {
        const auto [place, added] = texts_.try_emplace(value);
        if (added) place->second = format_(value);
        return place->second;
    }

private:
    std::function<QString(qint64)> format_;
    std::unordered_map<qint64, QString> texts_;
};

// "hh:mm:ss" of a count of seconds, hours not wrapped at 24: the run time of a
// point, and its time of day as the seconds since midnight.
class ClockTexts {
public:
    // For example, 3725 seconds gives "01:" + "02:" + "05" = "01:02:05", and 90000 gives
    // "25:00:00" because hours are not taken modulo 24.
    QString operator()(qint64 seconds) {
        return colon_(seconds / 3600) % colon_(seconds / 60 % 60) % last_(seconds % 60);
    }

private:
    // Each pattern keeps its own cache, since the same number gives a different text with and
    // without the colon.
    FormatCache colon_{[](qint64 n) { return Format(double(n), "00:"); }};
    FormatCache last_{[](qint64 n) { return Format(double(n), "00"); }};
};

// "mm/dd/yy" of a day, by its Julian day number.
class DateTexts {
public:
    // The Julian day number is the cache key, so each calendar day is formatted once per build.
    const QString& operator()(const QDate& date) { return texts_(date.toJulianDay()); }

private:
    FormatCache texts_{[](qint64 day) {
        // The day is taken at midnight UTC, so only its date part reaches the "mm/dd/yy" text.
        return FormatDateTime(QDateTime(QDate::fromJulianDay(day), QTime(0, 0), Qt::UTC), QStringLiteral("mm/dd/yy"));
    }};
};

// ---- Cells ---------------------------------------------------------------------------

// The alarm letters of one record, for the rules to test.
class AlarmLetters {
public:
    // Characters at or above 128 are dropped, so no rule can match them.
    explicit AlarmLetters(const QString& letters) {
        for (QChar letter : letters)
            if (letter.unicode() < present_.size()) present_.set(letter.unicode());
    }
    // The cast through unsigned char keeps a negative char from turning into a huge index.
    bool has(char letter) const { return present_.test(std::size_t(static_cast<unsigned char>(letter))); }

private:
    std::bitset<128> present_;
};

// The cells of one point, and the alarm letters of its record.
class PointCells {
public:
    // Only a reference to the letters is kept, so they must outlive this object; in
    // HVX3_VL_BuildTableModel both live in the same loop pass.
    PointCells(int point, const AlarmLetters& letters) : point_(point), letters_(letters) {}

    // Cells are stored per column slot, then per point; point 0 is not written here because j
    // starts at 1.
    TableCell& operator[](int slot) { return TableColumnCells[std::size_t(slot)][std::size_t(point_)]; }

    // A reading: its text as a plain cell, or "N/A" when it holds none.
    void write(int slot, qint32 value, const QString& text) {
        // An unavailable reading shows "N/A" whatever text was worked out for it.
        if (HVX3_VL_IsReadingAvailable(value))
            writeText(slot, text);
        else
            notAvailable(slot);
    }
    // The mark is cleared so nothing is left over from a previous build of the same point.
    void writeText(int slot, const QString& text) {
        TableCell& cell = (*this)[slot];
        cell.Text = text;
        ClearCellMark(cell);
    }
    void notAvailable(int slot) {
        TableCell& cell = (*this)[slot];
        cell.Text = QStringLiteral("N/A");
        MarkCellNotAvailable(cell);
    }

    // The record carries `code` and its switch is on.
    bool applies(char code, bool shown = true) const { return shown && letters_.has(code); }
    // Text and mark are replaced outright, so when several rules hit one cell the last one applied
    // decides what it shows.
    void mark(int slot, const QString& text, Mark mark) {
        TableCell& cell = (*this)[slot];
        cell.Text = text;
        mark(cell);
    }
    // When the code applies, the cell gets `text` and the mark.
    void rule(int slot, char code, bool shown, const QString& text, Mark mark) {
        // Nothing changes when the code is absent or its switch is off, so an earlier text stands.
        if (applies(code, shown)) this->mark(slot, text, mark);
    }
    void rule(int slot, char code, const QString& text, Mark mark) { rule(slot, code, true, text, mark); }

    // An alarm on a reading: the value with an asterisk. A cell without a
    // reading never alarms.
    void alarm(int slot, char code, bool shown, qint32 value, const QString& text, Mark mark) {
        // The asterisk is added to the reading's own text, e.g. "12.5*".
        if (HVX3_VL_IsReadingAvailable(value) && applies(code, shown)) this->mark(slot, text + "*", mark);
    }

    int point() const { return point_; }

private:
    int point_;
    const AlarmLetters& letters_;
};

// The letters of one gas group of the TOX kind, in the order of its rules.
struct ToxCodes {
    // The codes are listed in the order WriteToxGroup applies them, which sets which one wins on a
    // cell.
    char ceiling, stel, twa, alarmD, overrange, temperature, missing;
};

// One gas group's values, as the record logs them.
struct ToxValues {
    qint32 peak, min, average, stel, twa;
};

void WriteToxGroup(PointCells& cells, int base, const ToxCodes& codes, const ToxValues& v, FormatCache& text) {
    // These slot offsets fix the grid order: FillDataTablePage reads base, base+1, base+3, base+2,
    // base+4, i.e. peak, min, average, STEL, TWA.
    const int peakSlot = base, minSlot = base + 1, stelSlot = base + 2, averageSlot = base + 3, twaSlot = base + 4;
    // The texts are held as references into the cache. They stay valid across the later text()
    // calls and are reused for the alarm and overrange texts.
    const QString& peak = text(v.peak);
    const QString& min = text(v.min);
    const QString& stel = text(v.stel);
    const QString& twa = text(v.twa);
    cells.write(peakSlot, v.peak, peak);
    cells.write(minSlot, v.min, min);
    // The average gets no alarm rule and none of the marks below.
    cells.write(averageSlot, v.average, text(v.average));
    cells.write(stelSlot, v.stel, stel);
    cells.write(twaSlot, v.twa, twa);
    // Ceiling alarms on peak and min share one code; STEL and TWA each have their own.
    cells.alarm(peakSlot, codes.ceiling, ShowCeilingAlarm, v.peak, peak, MarkCellCeilingAlarm);
    cells.alarm(minSlot, codes.ceiling, ShowCeilingAlarm, v.min, min, MarkCellCeilingAlarm);
    cells.alarm(stelSlot, codes.stel, ShowSTELAlarm, v.stel, stel, MarkCellSTELAlarm);
    cells.alarm(twaSlot, codes.twa, ShowTWAAlarm, v.twa, twa, MarkCellTWAAlarm);
    // After the alarms, only the peak and min cells go through D, overrange, temperature and
    // missing-sensor, in that order; a later rule that applies replaces an earlier one's text.
    for (const auto& [slot, valueText] : {std::pair<int, const QString&>{peakSlot, peak}, {minSlot, min}}) {
        cells.rule(slot, codes.alarmD, QStringLiteral("D"), MarkCellAlarmD);
        if (cells.applies(codes.overrange, ShowReadingOverrangeAlarm))
            cells.mark(slot, "R " + valueText, MarkCellOverrange);
        cells.rule(slot, codes.temperature, ShowTempAlarm, QStringLiteral("T"), MarkCellTemperatureAlarm);
        cells.rule(slot, codes.missing, ShowMissingSensorAlarm, QStringLiteral("MX"), MarkCellMissingSensor);
    }
}

// The combustible conditions that mark the LEL peak and the HC peak alike.
void CombustibleMarks(PointCells& cells, int slot) {
    // The order is D, T, O2LX, MX, LFX, ORX, so when several codes are present the last of them
    // shows.
    cells.rule(slot, 'G', QStringLiteral("D"), MarkCellAlarmD);
    cells.rule(slot, 'I', ShowTempAlarm, QStringLiteral("T"), MarkCellTemperatureAlarm);
    cells.rule(slot, 'M', ShowO2TooLowForLELAlarm, QStringLiteral("O2LX"), MarkCellO2TooLowForLEL);
    cells.rule(slot, 'J', ShowMissingSensorAlarm, QStringLiteral("MX"), MarkCellMissingSensor);
    cells.rule(slot, 'H', ShowLELFaultAlarm, QStringLiteral("LFX"), MarkCellLELFault);
    cells.rule(slot, 'K', ShowLELOverrangeAlarm, QStringLiteral("ORX"), MarkCellLELOverrange);
}

// Called last on the combustible cells, so a dead-battery condition replaces any text set before
// it.
void BatteryMarks(PointCells& cells, int slot) {
    cells.rule(slot, 'a', ShowDeadBatteryAlarm, QStringLiteral("DB"), MarkCellDeadBattery);
    cells.rule(slot, 'b', ShowDeadBatteryShutdownAlarm, QStringLiteral("DBS"), MarkCellDeadBatteryShutdown);
}

// How the session shows its values, with the texts worked out so far.
struct SessionFormats {
    // The combustible and TOX caches wrap formats chosen from this session's header; the ToxFormat
    // values are copied into their lambdas.
    SessionFormats(const HVX3VLRecordLayout& layout, bool ch4, const ToxFormat& tox1, const ToxFormat& tox2,
                   const ToxFormat& tox3)
        : layout(layout),
          lel([ch4](qint32 v) { return LELText(v, ch4); }),
          tox1([tox1](qint32 v) { return tox1.text(v); }),
          tox2([tox2](qint32 v) { return tox2.text(v); }),
          tox3([tox3](qint32 v) { return tox3.text(v); }) {}

    HVX3VLRecordLayout layout;
    FormatCache o2{O2Text};
    FormatCache lel;
    FormatCache hc{HCText};
    FormatCache tox1, tox2, tox3;
    FormatCache co2{CO2Text};
    FormatCache fahrenheit{[](qint32 f) { return TrimmedFormat(f, "0"); }};
    // Celsius is worked out from the Fahrenheit reading, e.g. 77 gives 5 × 45 / 9 = 25 and shows
    // "25.0".
    FormatCache celsius{[](qint32 f) { return TrimmedFormat(5.0 * (f - 32) / 9, "0.0"); }};
    // The value is tenths of a volt, so 37 shows "3.7"; the pattern's leading blank is trimmed
    // away.
    FormatCache volts{[](qint32 tenths) { return TrimmedFormat(tenths / 10.0, " 0.0"); }};
};

// Slots: 1 pump, 2 to 4 O2, 5 and 7 combustible, 8 to 12 HC, 13, 18, 23 and 28 start a TOX-style
// group of five, 33 °F, 34 °C, 35 battery.
void WritePointCells(PointCells& cells, const HVX3VLDataloggerRecord& r, SessionFormats& f) {
    const int j = cells.point();

    // The pump cell starts blank; of the codes below, the last one present sets its text.
    cells.writeText(1, QString());
    cells.rule(1, 'X', QStringLiteral("P"), MarkCellPumpAttached);
    cells.rule(1, '^', QStringLiteral("DP"), MarkCellPumpAttached);
    cells.rule(1, '&', QStringLiteral("DPLF"), MarkCellPumpLowFlow);
    cells.rule(1, 'Y', QStringLiteral("PLF"), MarkCellPumpLowFlow);
    cells.rule(1, '=', QStringLiteral("DPF"), MarkCellDilutionPumpFailure);
    cells.rule(1, '-', QStringLiteral("PF"), MarkCellPumpFailure);

    // Temperature and battery voltage are both decoded from the one TempBatteryWord.
    const qint32 fahrenheit = HVX3_VL_RecordTemperature(r.TempBatteryWord);
    cells.writeText(33, f.fahrenheit(fahrenheit));
    cells.writeText(34, f.celsius(fahrenheit));
    const QString& volts = f.volts(HVX3_VL_RecordBatteryTenths(r.TempBatteryWord));
    cells.writeText(35, volts);
    // Low battery, then dead battery, then shutdown: each more severe condition replaces the text
    // of the one before.
    if (cells.applies('Z', ShowLowBatteryAlarm)) cells.mark(35, "LB " + volts, MarkCellLowBattery);
    if (cells.applies('a', ShowDeadBatteryAlarm)) cells.mark(35, "DB " + volts, MarkCellDeadBattery);
    cells.rule(35, 'b', ShowDeadBatteryShutdownAlarm, QStringLiteral("DBS"), MarkCellDeadBatteryShutdown);

    if (f.layout.O2) {
        // The maximum column takes the record's first O2 value, the minimum its second.
        const QString& first = f.o2(r.O2Min);
        const QString& second = f.o2(r.O2Max);
        // FillDataTablePage puts slot 3 before slot 2, so this value lands in the first O2 column.
        cells.write(3, r.O2Min, first);
        cells.write(2, r.O2Max, second);
        cells.write(4, r.O2Average, f.o2(r.O2Average));
        // Both O2 cells alarm on the same code 'A'.
        cells.alarm(2, 'A', ShowCeilingAlarm, r.O2Max, second, MarkCellCeilingAlarm);
        cells.alarm(3, 'A', ShowCeilingAlarm, r.O2Min, first, MarkCellCeilingAlarm);
        for (int slot : {2, 3}) {
            cells.rule(slot, 'B', QStringLiteral("D"), MarkCellAlarmD);
            cells.rule(slot, 'D', ShowTempAlarm, QStringLiteral("T"), MarkCellTemperatureAlarm);
            cells.rule(slot, ')', QStringLiteral("AO2L"), MarkCellAmbientO2TooLow);
            cells.rule(slot, 'E', ShowMissingSensorAlarm, QStringLiteral("MX"), MarkCellMissingSensor);
        }
    } else {
        // An absent O2 sensor shows "N/A" in all three of its cells.
        for (int slot = 2; slot <= 4; ++slot) cells.notAvailable(slot);
    }

    if (f.layout.LEL) {
        const QString& peak = f.lel(r.LELPeak);
        cells.write(5, r.LELPeak, peak);
        cells.write(7, r.LELAverage, f.lel(r.LELAverage));
        cells.alarm(5, 'F', ShowCeilingAlarm, r.LELPeak, peak, MarkCellCeilingAlarm);
        CombustibleMarks(cells, 5);
        // The leak text is the peak text with "%v" added, e.g. "L 25%v"; the battery rules below
        // can still replace it.
        if (cells.applies('L', ShowLELDetectionAlarm)) cells.mark(5, "L " + peak + "%v", MarkCellLeakDetection);
        BatteryMarks(cells, 5);
        BatteryMarks(cells, 7);
    } else {
        cells.notAvailable(5);
        cells.notAvailable(7);
    }

    if (f.layout.HC) {
        // The HC group logs its peak first and its average third.
        const QString& peak = f.hc(r.HCPeak);
        cells.write(8, r.HCPeak, peak);
        cells.write(12, r.HCAverage, f.hc(r.HCAverage));
        // The HC group logs no min, STEL or TWA; these slots stay blank and LayOutGrid gives their
        // columns a width of 1.
        for (int slot : {9, 10, 11}) cells.writeText(slot, QString());
        cells.alarm(8, '!', ShowCeilingAlarm, r.HCPeak, peak, MarkCellCeilingAlarm);
        // A value after a point without one: the peak was reset.
        if (j > 1 && HVX3_VL_IsReadingAvailable(r.HCAverage) &&
            TableColumnCells[12][std::size_t(j - 1)].Text == QLatin1String("N/A"))
            MarkCellPeakReset(cells[12]);
        CombustibleMarks(cells, 8);
        BatteryMarks(cells, 8);
        BatteryMarks(cells, 12);
    } else {
        for (int slot = 8; slot <= 12; ++slot) cells.notAvailable(slot);
    }

    // An absent group shows "N/A" in all five of its slots.
    const auto tox = [&](bool present, int base, const ToxCodes& codes, const ToxValues& values, FormatCache& text) {
        if (present)
            WriteToxGroup(cells, base, codes, values, text);
        else
            for (int slot = base; slot < base + 5; ++slot) cells.notAvailable(slot);
    };
    tox(f.layout.TOX1, 13, {'N', 'C', 'd', 'O', 'P', 'Q', 'R'},
        {r.TOX1Peak, r.TOX1Min, r.TOX1Average, r.TOX1STEL, r.TOX1TWA}, f.tox1);
    tox(f.layout.TOX2, 18, {'S', 'c', 'e', 'T', 'U', 'V', 'W'},
        {r.TOX2Peak, r.TOX2Min, r.TOX2Average, r.TOX2STEL, r.TOX2TWA}, f.tox2);
    tox(f.layout.TOX3, 23, {'g', 'l', 'm', 'h', 'i', 'j', 'k'},
        {r.TOX3Peak, r.TOX3Min, r.TOX3Average, r.TOX3STEL, r.TOX3TWA}, f.tox3);
    // CO2 fills slots 28 to 32, but FillDataTablePage copies no slot between 27 and 33 into the
    // grid.
    tox(f.layout.CO2, 28, {'s', '#', '$', 't', 'u', 'v', 'w'},
        {r.CO2Peak, r.CO2Min, r.CO2Average, r.CO2STEL, r.CO2TWA}, f.co2);
}

// Sets the display names of the session's channels; an absent group's name
// field reads as its place.
void SetChannelNames(int model, const HVX3VLRecordLayout& layout) {
    // Edits HVX3VLCurrentSession, the copy of the header, so the caller's header is untouched;
    // HVX3_VL_BuildTableModel copies the header in before calling this.
    HVX3VLSessionHeader& s = HVX3VLCurrentSession;
    // An absent group is renamed to its place, e.g. "TOX1". ToxFormatOf then reads that name,
    // which holds neither "CO" nor "H2S".
    if (!layout.HC) s.HCGasName = QStringLiteral("HC");
    if (!layout.TOX1) s.TOX1GasName = QStringLiteral("TOX1");
    if (!layout.TOX2) s.TOX2GasName = QStringLiteral("TOX2");
    if (!layout.TOX3) s.TOX3GasName = QStringLiteral("TOX3");
    if (!layout.CO2) s.CO2GasName = QStringLiteral("CO2");
    if (layout.O2) GasNameO2 = GasName(s.O2GasName);
    if (layout.HC) GasNameHC = QStringLiteral("HC");
    if (layout.TOX1) GasNameTOX1 = GasName(s.TOX1GasName);
    if (layout.TOX2) GasNameTOX2 = GasName(s.TOX2GasName);
    // TOX3 and CO2 names are set only for the Halvex 3; the Vexa Lite leaves those globals as they
    // were.
    if (model == Halvex3Model && layout.TOX3) GasNameTOX3 = GasName(s.TOX3GasName);
    if (model == Halvex3Model && layout.CO2) GasNameCO2 = GasName(s.CO2GasName);
}

frmVexaLiteDtable& TableWindow() { return LoadedForm<frmVexaLiteDtable>(); }

// A point count no datalogger gives: the session's header is damaged.
QString DamagedPointCountText(qint64 points) {
    return QStringLiteral("The session reports %1 data points, more than its datalogger can hold.  The session data "
                          "may be corrupt, and the Data Table CANNOT be displayed.")
        .arg(points);
}

// ---- Grid layout ---------------------------------------------------------------------

// Column widths in twips wherever the design's, drawn for a narrower font,
// cut a text at ours: each holds the longest text of its column, from the
// point numbers and run times of 10 000 points a word's longest interval
// apart to readings as large as a signed word with their marks, in bold where
// they alarm, and headings with four-letter gas names.
constexpr int PointWidth = 660;
constexpr int RuntimeWidth = 1290;
constexpr int TimeWidth = 870;
constexpr int O2Width = 870;
constexpr int LELWidth = 960;
constexpr int ToxWidth = 1080;
constexpr int FahrenheitWidth = 600;
constexpr int CelsiusWidth = 750;

// Column count and order must match FillDataTablePage: 23 columns for the Vexa Lite and 33 for the
// Halvex 3.
void LayOutGrid(int model) {
    const bool hvx3 = model == Halvex3Model;
    const HVX3VLSessionHeader& s = HVX3VLCurrentSession;
    const HVX3VLRecordLayout layout = HVX3_VL_GetRecordLayout(model, s, false);
    // Unlike SetChannelNames, every name is taken from the header here, whether or not its group
    // is present.
    GasNameO2 = GasName(s.O2GasName);
    GasNameHC = QStringLiteral("HC");
    GasNameTOX1 = GasName(s.TOX1GasName);
    GasNameTOX2 = GasName(s.TOX2GasName);
    if (hvx3) GasNameTOX3 = GasName(s.TOX3GasName);
    const QString lelName = HVX3_VL_IsCH4Enabled(model, s.SensorOptions) ? QStringLiteral("CH4") : UITexts[360];

    // An absent channel's column is kept but given a width of 1, so column numbers do not shift
    // between sessions.
    const auto shown = [](bool present, int width) { return present ? width : 1; };
    std::vector<TableGridColumn> columns = {
        {QString(), PointWidth},
        {UITexts[504], RuntimeWidth},
        {UITexts[502], TimeWidth},
        {UITexts[503], 600},
        {GasNameO2 + " " + UITexts[572], shown(layout.O2, O2Width)},
        {GasNameO2 + " " + UITexts[571], shown(layout.O2, O2Width)},
        {GasNameO2 + " " + UITexts[573], shown(layout.O2, O2Width)},
        {lelName + " " + UITexts[583], shown(layout.LEL, LELWidth)},
        {lelName + " " + UITexts[573], shown(layout.LEL, LELWidth)},
    };
    // Only the Halvex 3 has HC columns. Its min, STEL and TWA columns always have width 1,
    // matching the blank slots 9 to 11.
    if (hvx3) {
        columns.push_back({"HC " + UITexts[583], shown(layout.HC, 900)});
        columns.push_back({"HC  " + UITexts[571], 1});
        columns.push_back({"HC " + UITexts[573], shown(layout.HC, 900)});
        columns.push_back({"HC  " + UITexts[361], 1});
        columns.push_back({"HC  " + UITexts[362], 1});
    }
    const auto toxColumns = [&](const QString& name, bool present) {
        for (int text : {583, 571, 573, 361, 362})
            columns.push_back({name + " " + UITexts[text], shown(present, ToxWidth)});
    };
    toxColumns(GasNameTOX1, layout.TOX1);
    toxColumns(GasNameTOX2, layout.TOX2);
    if (hvx3) toxColumns(GasNameTOX3, layout.TOX3);
    // The temperature and battery columns come after all gas columns, in the same order
    // FillDataTablePage writes slots 33, 34 and 35.
    columns.push_back({QStringLiteral("°F"), FahrenheitWidth});
    columns.push_back({QStringLiteral("°C"), CelsiusWidth});
    columns.push_back({UITexts[509], 800});
    columns.push_back({UITexts[1093], 2});

    LayOutTableGrid(columns, MSFlexGrid::LeftTop);
}

}  // namespace

void VL_SetupDataTableGrid() { LayOutGrid(VexaLiteModel); }
void HVX3_SetupDataTableGrid() { LayOutGrid(Halvex3Model); }

// ---- Building the model ----------------------------------------------------------------

bool HVX3_VL_TablePointCountFits(qint64 pointCount) { return TablePointCountFits(pointCount, HVX3VLMaxRecords); }

bool HVX3_VL_BuildTableModel(int model, const HVX3VLSessionHeader& header, const HVX3VLRecordStore& records,
                             int sessionIndex) {
    // Cleared first, so an early return or a failed build leaves no model marked as ready.
    TableDataReady = false;
    if (!HVX3_VL_TablePointCountFits(SessionPointCount)) return false;
    const bool hvx3 = model == Halvex3Model;
    const int points = SessionPointCount;
    GridFillInProgress = true;
    // The header is copied before SetChannelNames and the formats read it, because both work on
    // this copy.
    HVX3VLCurrentSession = header;

    const HVX3VLRecordLayout layout = HVX3_VL_GetRecordLayout(model, header, false);
    SetChannelNames(model, layout);
    const HVX3VLSessionHeader& s = HVX3VLCurrentSession;
    SessionFormats formats(layout, HVX3_VL_IsCH4Enabled(model, header.SensorOptions),
                           ToxFormatOf(GasName(s.TOX1GasName), s.TOX1SerialNumber),
                           ToxFormatOf(GasName(s.TOX2GasName), s.TOX2SerialNumber),
                           ToxFormatOf(GasName(s.TOX3GasName), s.TOX3SerialNumber));
    ClockTexts clock;
    DateTexts dates;

    ResetTableModel(points);
    const std::optional<QDateTime> stop = TimestampToDate(header.StopStamp, true, TimePivot, VLHVX3RefDate);
    const qint64 interval = header.DataloggerInterval;
    // Records are numbered from 1; the count is clamped to the store's capacity and never goes
    // below 0.
    const int last = std::clamp<int>(TotalRecordCount, 0, HVX3VLMaxRecords);

    int j = 0;
    // The loop stops at the session's point count or at the first record of a later session.
    // Records of earlier sessions are skipped, so the store is read as ordered by session number.
    for (int i = 1; i <= last && j < points; ++i) {
        const HVX3VLDataloggerRecord& r = records[std::size_t(i)];
        if (r.SessionNumber > sessionIndex) break;
        if (r.SessionNumber != sessionIndex) continue;
        ++j;
        // The run time counts whole intervals, so point 1 is at one interval, e.g. 60 seconds
        // gives "00:01:00".
        TableRuntimes[std::size_t(j)] = clock(j * interval);
        // Clock times are counted back from the stop stamp and stored in reverse order. With 3
        // points 60 s apart, j = 1 gives stop − 60 s at index 3, and j = 3 gives stop − 180 s at
        // index 1, so the earliest time is at index 1.
        const int k = points + 1 - j;
        if (stop) {
            const QDateTime at = stop->addSecs(-j * interval);
            TableTimes[std::size_t(k)] = clock(at.time().msecsSinceStartOfDay() / 1000);
            TableDates[std::size_t(k)] = dates(at.date());
        } else {
            TableTimes[std::size_t(k)] = QStringLiteral("N/A");
            TableDates[std::size_t(k)] = QStringLiteral("N/A");
        }
        // Only the decoded symbols drive the cell rules; the upper-cased flag texts are added only
        // to the alarm-code column, and for the Halvex 3 the second flag text as well.
        const QString codes = HVX3_VL_RecordAlarmSymbols(model, r);
        const QString flags = codes % u' ' % r.AlarmFlagsText.toUpper();
        SessionAlarmCodes[std::size_t(j)] = hvx3 ? flags % u' ' % r.AlarmFlags2Text.toUpper() : flags;
        const AlarmLetters letters(codes);
        PointCells cells(j, letters);
        WritePointCells(cells, r, formats);
    }
    // Set only after every point is written.
    TableDataReady = true;
    return true;
}

// ---- The window -------------------------------------------------------------------------

void HVX3_VL_LoadDataTable(const QString& modelName, const HVX3VLSessionHeader& header,
                           const HVX3VLRecordStore& records, int sessionIndex) {
    const int model = HVX3_VL_ModelOfName(modelName);
    const int points = SessionPointCount;
    // An empty session gets an error box and no window.
    if (points == 0) {
        MsgBox(UITexts[1095], Mb::Critical, UITexts[1096]);
        return;
    }
    if (!HVX3_VL_TablePointCountFits(points)) {
        MsgBox(DamagedPointCountText(points), Mb::Critical, UITexts[1096]);
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        // A model built for a session of another length cannot be the one shown.
        const bool ready = TableDataReady && TableRuntimes.size() == std::size_t(points) + 1;
        if (!ready) HVX3_VL_BuildTableModel(model, header, records, sessionIndex);

        // A new table starts on its first page.
        TableFirstRecord = 0;
        frmVexaLiteDtable& window = TableWindow();
        // Enabled only when the session has more than one page. When the count is exactly one
        // page, neither this nor the branch below changes the buttons.
        if (points > TablePageSize) window.CB[5]->setEnabled(true);
        if (points < TablePageSize) {
            window.CB[3]->setEnabled(false);
            window.CB[4]->setEnabled(false);
        }
        if (model == Halvex3Model)
            HVX3_SetupDataTableGrid();
        else
            VL_SetupDataTableGrid();
        // One page at most, plus one grid row for the headings.
        const int rows = std::min(points, TablePageSize);
        TableGridRows = rows + 1;
        window.grd_Sessions->SetRows(TableGridRows);
        HVX3_VL_FillDataTablePage(model, 0, rows);
        // Set again after the fill, so the window opens with the first page as the current one.
        TableFirstRecord = 0;
        GridFillInProgress = false;
        window.HighlightRecord(1, 1);  // writing the page moved the current cell
    } catch (const RuntimeError& error) {
        // The table is not shown half built; the next request builds it anew.
        TableDataReady = false;
        GridFillInProgress = false;
        UnloadForm<frmVexaLiteDtable>();
        QApplication::restoreOverrideCursor();
        MsgBox(ErrorReportText(error.Number, error.Description), Mb::Critical, modelName + UITexts[488]);
        return;
    }

    PauseMs(100);
    QApplication::restoreOverrideCursor();
    // Blocks until the window is closed, then unloads it.
    ShowModal(TableWindow());
    UnloadForm<frmVexaLiteDtable>();
}

// Writes points first+1 to first+count into grid rows 1 onward, limited to the grid's rows and to
// the points in the model.
void HVX3_VL_FillDataTablePage(int model, int first, int count) {
    const bool hvx3 = model == Halvex3Model;
    MSFlexGrid& grid = *TableWindow().grd_Sessions;
    GridFillInProgress = true;
    grid.SetRedraw(false);

    // Slot order per point: pump, then each group as peak, min, average, STEL, TWA; O2's pair is 3
    // then 2.
    std::vector<int> slotOrder = {1, 3, 2, 4, 5, 7};
    if (hvx3) slotOrder.insert(slotOrder.end(), {8, 9, 12, 10, 11});
    slotOrder.insert(slotOrder.end(), {13, 14, 16, 15, 17, 18, 19, 21, 20, 22});
    if (hvx3) slotOrder.insert(slotOrder.end(), {23, 24, 26, 25, 27});

    // The last point index; index 0 of TableRuntimes is unused.
    const int lastPoint = int(TableRuntimes.size()) - 1;
    const int rows = std::min(count, grid.Rows() - 1);
    for (int i = 1; i <= rows; ++i) {
        const int n = first + i;
        // A page that runs past the last point stops early; rows beyond it are not written.
        if (n > lastPoint) break;
        const auto put = [&](int col, const QString& text, std::uint32_t colour, bool bold) {
            WriteTableGridCell(grid, col, text, colour, bold);
        };
        grid.SetRow(i);
        put(0, QString::number(n), 0, true);
        put(1, TableRuntimes[std::size_t(n)], 0, false);
        // TableTimes is indexed by the same n as the run time, so row n shows the clock time
        // stored at n by the reversed indexing in HVX3_VL_BuildTableModel.
        put(2, TableTimes[std::size_t(n)], 0, false);
        int col = 3;
        for (int slot : slotOrder) {
            const TableCell& cell = TableColumnCells[std::size_t(slot)][std::size_t(n)];
            // Cells that alarm are written in bold with their mark's colour.
            put(col++, cell.Text, cell.ForeColor, cell.Alarm);
        }
        for (int slot : {33, 34}) {
            const TableCell& cell = TableColumnCells[std::size_t(slot)][std::size_t(n)];
            // The degree sign is added here, so the model keeps the bare number.
            put(col++, cell.Text + "°", cell.ForeColor, false);
        }
        const TableCell& battery = TableColumnCells[35][std::size_t(n)];
        put(col++, battery.Text, battery.ForeColor, false);
        put(col, SessionAlarmCodes[std::size_t(n)], Red, false);
    }

    // Redraw stays off while cells are written and is turned back on with a single refresh at the
    // end.
    grid.SetTopRow(1);
    grid.SetRedraw(true);
    grid.Refresh();
    GridFillInProgress = false;
}

}  // namespace fenlor
