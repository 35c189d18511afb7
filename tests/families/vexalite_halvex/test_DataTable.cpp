// The Vexa Lite and Halvex 3 data table: the cells, times and alarm codes the
// builder makes of a session's records, and the grid the window shows.
#include <gtest/gtest.h>

#include "core/File_IO.h"
#include "core/Global.h"
#include "core/Utilities.h"
#include "families/vexalite_halvex/VexaLite_HVX3.h"
#include "families/vexalite_halvex/VexaLite_HVX3_AlarmSymbols.h"
#include "families/vexalite_halvex/VexaLite_HVX3_Table.h"
#include "platform/Format.h"
#include "platform/Forms.h"
#include "platform/MSFlexGrid.h"
#include "support/HVX3VLRecordLetters.h"
#include "support/Responders.h"
#include "core/AlarmSymbols.h"
#include "views/SessionViews.h"
#include "views/frmVexaLiteDtable.h"

using namespace fenlor;
using test::SetLetters;

namespace {

// These are the colour values the builder stores in TableCell::ForeColor, compared as raw
// integers: red sits in the lowest byte and blue in the third.
constexpr std::uint32_t Black = 0;
constexpr std::uint32_t Red = 255;
constexpr std::uint32_t Green = 0x8000;
constexpr std::uint32_t Blue = 0xFF0000;

// The parts go in seconds-first order, with the year as an offset from 1900 and the sixth part 0.
// PackTimestamp's result is dereferenced unchecked, so only a date it packs may be passed, such as
// the stop time 2005-03-05 13:00:00 below.
PackedTimestamp Stamp(int year, int month, int day, int hour, int minute, int second) {
    UnpackedTimestamp parts{quint8(second), quint8(minute), quint8(hour), quint8(day), quint8(month), 0,
                            quint8(year - 1900)};
    return *PackTimestamp(parts);
}

// A record with a value of its own in every member a table cell shows.
HVX3VLDataloggerRecord Readings(int session) {
    // The TOX1 and TOX3 peaks share the raw value 123. It shows as whole ppm 12 on CO and in
    // tenths as 12.3 on NO2.
    HVX3VLDataloggerRecord r;
    r.SessionNumber = qint16(session);
    // The word is 62 × 256 + 70 = 15942: the high byte gives the 6.2 V battery cell, and the low
    // byte the 70 °F cell.
    r.TempBatteryWord = (62 << 8) | 70;  // 6.2 V, 70 °F
    r.O2Min = 209;                       // the first O2 value
    // O2Max is below O2Min, so each cell shows the member it is built from rather than the larger
    // value: slot 2 shows 19.5 and slot 3 shows 20.9.
    r.O2Max = 195;
    r.O2Average = 200;
    r.LELPeak = 129;
    r.LELAverage = 50;
    // HC 999 and 1000 straddle the switch from ppm to per cent: 999 × 10 = 9990 ppm, while 1000 ×
    // 10 = 10000 ppm shows as 1.00%.
    r.HCPeak = 999;
    r.HCAverage = 1000;
    r.TOX1Peak = 123, r.TOX1Min = 10, r.TOX1Average = 55, r.TOX1STEL = 70, r.TOX1TWA = 40;
    r.TOX2Peak = 31, r.TOX2Min = 20, r.TOX2Average = 25, r.TOX2STEL = 28, r.TOX2TWA = 22;
    r.TOX3Peak = 123, r.TOX3Min = 11, r.TOX3Average = 12, r.TOX3STEL = 13, r.TOX3TWA = 14;
    r.CO2Peak = 15, r.CO2Min = 5, r.CO2Average = 7, r.CO2STEL = 9, r.CO2TWA = 8;
    // Clears the alarm letters, so the plain record carries no marks. BuildOne sets its own
    // letters on a copy.
    SetLetters(VexaLiteModel, r, QString());
    return r;
}

// A session logging every gas place its model has: CO on TOX1, H2S on TOX2,
// NO2 on TOX3; the Halvex 3 carries the HC group.
HVX3VLSessionHeader Header(int model, int points) {
    HVX3VLSessionHeader h;
    h.PointCount = points;
    h.RecordCount = qint16(points);
    h.UnitID = 1234;
    h.DataloggerInterval = 60;
    // Halvex sessions get 0x3F in the last sensor option byte and Vexa Lite sessions 0x0F. Tests
    // clear bits of it to leave channels out, for example 0x04 keeps TOX1 alone.
    h.SensorOptions = {0, 0, 0, quint8(model == Halvex3Model ? 0x3F : 0x0F)};
    // The point times are counted back from this stop stamp.
    h.StopStamp = Stamp(2005, 3, 5, 13, 0, 0);
    h.FirmwareText = QStringLiteral("2.00");
    if (model == Halvex3Model) h.AlarmFlags[1] = 0x20;  // the session logs HC
    h.O2GasName = QStringLiteral("O2");
    h.TOX1GasName = QStringLiteral("CO");
    h.TOX2GasName = QStringLiteral("H2S");
    h.TOX3GasName = QStringLiteral("NO2");
    h.CO2GasName = QStringLiteral("CO2");
    return h;
}

class DataTableTest : public ::testing::Test {
protected:
    // Every test starts with all mark switches on, no table marked ready and firmware version 1.5,
    // because the builder and the window read these globals.
    void SetUp() override {
        test::LoadEnglishTables();
        ShowAllAlarmSymbols();
        TableDataReady = false;
        FirmwareVersion = 1.5f;
    }
    // Restores the shared globals and unloads the window, so no test inherits a switch turned off,
    // a ready table or a loaded form.
    void TearDown() override {
        ShowAllAlarmSymbols();
        TableDataReady = false;
        UnloadForm<frmVexaLiteDtable>();
        SessionCount = 0;
        TotalRecordCount = 0;
        SessionPointCount = 0;
        SessionCaption.clear();
    }

    // Stores one session of `records` (session number 1) and makes it the one shown.
    void Store(int model, HVX3VLSessionHeader header, std::vector<HVX3VLDataloggerRecord> records) {
        // Keeps the header's record count equal to the records passed, whatever Header set.
        header.RecordCount = qint16(records.size());
        HVX3VLDatalogger data{{header}, std::move(records)};
        // A fatal gtest assertion returns only from the helper it is in, so a failed store here
        // lets the calling test run on.
        ASSERT_TRUE(HVX3_VL_StoreDatalogger(data));
        CurrentInstrumentType = model;
        CurrentSessionIndex = 1;
        // The builder takes the point count from the global SessionPointCount, not from the
        // header. This is why tests that fake a count set that global after Store.
        SessionPointCount = header.PointCount;
    }

    // The cells of a one-point session whose record carries `letters`.
    void BuildOne(int model, const QString& letters, HVX3VLDataloggerRecord r = Readings(1)) {
        // r is taken by value, so the letters set here never reach the caller's record.
        SetLetters(model, r, letters);
        Store(model, Header(model, 1), {r});
        HVX3_VL_BuildTableModel(model, HVX3VLSessions[1], HVX3VLDataloggerRecords, 1);
    }

    static const TableCell& Cell(int slot, int point = 1) {
        // Cells are indexed by slot and then by point, counting points from 1.
        return TableColumnCells[std::size_t(slot)][std::size_t(point)];
    }

    // Asks for the table of session 1 and gives the message boxes shown
    // instead of the window.
    static QList<MsgBoxCall> RefusedTableBoxes(const QString& modelName) {
        // Records the message boxes and answers any dialog by noting it, so a window opened
        // despite the refusal fails the check below.
        test::MsgBoxRecorder boxes;
        bool shown = false;
        test::ModalResponderScope answer([&](QDialog&) {
            shown = true;
            return 0;
        });
        HVX3_VL_LoadDataTable(modelName, HVX3VLSessions[1], HVX3VLDataloggerRecords, 1);
        EXPECT_FALSE(shown);
        EXPECT_FALSE(IsLoaded<frmVexaLiteDtable>());
        return boxes.calls();
    }
};

// ---- Marks -------------------------------------------------------------------------------

struct MarkCase {
    const char* name;
    int model;
    const char* letters;
    bool* shown;  // the switch that governs the mark; nullptr when none does
    // The builder slot where the mark lands, as Cell reads it.
    int slot;
    const char* text;
    std::uint32_t colour;
    const char* symbol;
    // Whether the cell counts as an alarm. The leak mark and the attached or dilution pump marks
    // do not, whatever their colour.
    bool alarm;
};

class CellMarkTest : public DataTableTest, public ::testing::WithParamInterface<MarkCase> {};

TEST_P(CellMarkTest, MarksTheCellWhileItsSwitchIsOnAndShowsThePlainReadingOtherwise) {
    const MarkCase& c = GetParam();
    BuildOne(c.model, QString());
    // The cell built with no letters is the plain reading the marked cell must return to once its
    // switch is off.
    const TableCell plain = Cell(c.slot);

    BuildOne(c.model, QString::fromLatin1(c.letters));
    const TableCell marked = Cell(c.slot);
    EXPECT_EQ(marked.Text, QString::fromUtf8(c.text));
    EXPECT_EQ(marked.ForeColor, c.colour);
    EXPECT_EQ(marked.Symbol, QString::fromUtf8(c.symbol));
    EXPECT_EQ(marked.Alarm, c.alarm);

    // Only switched marks are tried with the switch off, and TearDown turns all switches back on.
    if (c.shown) {
        *c.shown = false;
        BuildOne(c.model, QString::fromLatin1(c.letters));
        EXPECT_EQ(Cell(c.slot), plain) << "the mark ignores its switch";
    }
}

// Readings of the fixture: O2 20.9 (first) / 19.5 / 20.0, LEL 12, HC 9990 and
// 1.00%, CO 12 / 1 / 6 avg / 7 STEL / 4 TWA, H2S 3 / 2 / 3 / 3 / 2,
// NO2 12.3 / 1.1 / 1.2 STEL 1.3 / TWA 1.4, CO2 15.0 ..., 6.2 V.
const MarkCase kMarks[] = {
    {"O2FirstCeiling", 3, "A", &ShowCeilingAlarm, 3, "20.9*", Red, "*", true},
    {"O2SecondCeiling", 3, "A", &ShowCeilingAlarm, 2, "19.5*", Red, "*", true},
    {"O2AverageNeverMarked", 3, "ABDE", nullptr, 4, "20.0", Black, "", false},
    {"O2AlarmD", 3, "B", nullptr, 2, "D", Red, "D", true},
    {"O2Temperature", 3, "D", &ShowTempAlarm, 3, "T", Red, "T", true},
    {"O2AmbientTooLow", 3, ")", nullptr, 2, "AO2L", Red, "AO2L", true},
    {"O2Missing", 3, "E", &ShowMissingSensorAlarm, 2, "MX", Red, "MX", true},
    {"VexaLiteO2Ceiling", 1, "A", &ShowCeilingAlarm, 3, "20.9*", Red, "*", true},
    {"LELCeiling", 3, "F", &ShowCeilingAlarm, 5, "12*", Red, "*", true},
    {"LELAlarmD", 3, "G", nullptr, 5, "D", Red, "D", true},
    {"LELTemperature", 3, "I", &ShowTempAlarm, 5, "T", Red, "T", true},
    {"LELO2TooLow", 3, "M", &ShowO2TooLowForLELAlarm, 5, "O2LX", Red, "O2LX", true},
    {"LELMissing", 3, "J", &ShowMissingSensorAlarm, 5, "MX", Red, "MX", true},
    {"LELFault", 3, "H", &ShowLELFaultAlarm, 5, "LFX", Red, "LFX", true},
    {"LELOverrange", 3, "K", &ShowLELOverrangeAlarm, 5, "ORX", Red, "ORX", true},
    {"LELLeak", 3, "L", &ShowLELDetectionAlarm, 5, "L 12%v", Red, "L", false},
    {"LELDeadBattery", 3, "a", &ShowDeadBatteryAlarm, 7, "DB", Red, "DB", true},
    {"LELShutdown", 3, "b", &ShowDeadBatteryShutdownAlarm, 5, "DBS", Red, "DBS", true},
    {"VexaLiteLELFault", 1, "H", &ShowLELFaultAlarm, 5, "LFX", Red, "LFX", true},
    {"HCCeiling", 3, "!", &ShowCeilingAlarm, 8, "9990*", Red, "*", true},
    {"HCOverrange", 3, "K", &ShowLELOverrangeAlarm, 8, "ORX", Red, "ORX", true},
    {"HCNoLeakMark", 3, "L", nullptr, 8, "9990", Black, "", false},
    {"HCAverageDeadBattery", 3, "a", &ShowDeadBatteryAlarm, 12, "DB", Red, "DB", true},
    {"TOX1PeakCeiling", 3, "N", &ShowCeilingAlarm, 13, "12*", Red, "*", true},
    {"TOX1MinCeiling", 3, "N", &ShowCeilingAlarm, 14, "1*", Red, "*", true},
    {"TOX1STEL", 3, "C", &ShowSTELAlarm, 15, "7*", Red, "*", true},
    {"TOX1TWA", 3, "d", &ShowTWAAlarm, 17, "4*", Red, "*", true},
    {"TOX1AlarmD", 3, "O", nullptr, 14, "D", Red, "D", true},
    {"TOX1Overrange", 3, "P", &ShowReadingOverrangeAlarm, 13, "R 12", Red, "R", true},
    {"TOX1Temperature", 3, "Q", &ShowTempAlarm, 13, "T", Red, "T", true},
    {"TOX1Missing", 3, "R", &ShowMissingSensorAlarm, 14, "MX", Red, "MX", true},
    {"VexaLiteTOX1STEL", 1, "C", &ShowSTELAlarm, 15, "7*", Red, "*", true},
    {"TOX2Ceiling", 3, "S", &ShowCeilingAlarm, 18, "3*", Red, "*", true},
    {"TOX2STEL", 3, "c", &ShowSTELAlarm, 20, "3*", Red, "*", true},
    {"TOX2TWA", 3, "e", &ShowTWAAlarm, 22, "2*", Red, "*", true},
    {"TOX2Overrange", 3, "U", &ShowReadingOverrangeAlarm, 19, "R 2", Red, "R", true},
    {"TOX3Ceiling", 3, "g", &ShowCeilingAlarm, 23, "12.3*", Red, "*", true},
    {"TOX3STEL", 3, "l", &ShowSTELAlarm, 25, "1.3*", Red, "*", true},
    {"TOX3TWA", 3, "m", &ShowTWAAlarm, 27, "1.4*", Red, "*", true},
    {"TOX3Missing", 3, "k", &ShowMissingSensorAlarm, 23, "MX", Red, "MX", true},
    {"CO2Ceiling", 3, "s", &ShowCeilingAlarm, 28, "15.0*", Red, "*", true},
    {"CO2STEL", 3, "#", &ShowSTELAlarm, 30, "9.0*", Red, "*", true},
    {"CO2TWA", 3, "$", &ShowTWAAlarm, 32, "8.0*", Red, "*", true},
    {"CO2Temperature", 3, "v", &ShowTempAlarm, 29, "T", Red, "T", true},
    {"LowBattery", 3, "Z", &ShowLowBatteryAlarm, 35, "LB 6.2", Red, "LB", true},
    {"DeadBattery", 3, "a", &ShowDeadBatteryAlarm, 35, "DB 6.2", Red, "DB", true},
    {"BatteryShutdown", 3, "b", &ShowDeadBatteryShutdownAlarm, 35, "DBS", Red, "DBS", true},
    {"TemperatureNeverMarked", 3, "DIQ", nullptr, 33, "70", Black, "", false},
    {"PumpLowFlow", 3, "Y", nullptr, 1, "PLF", Red, "PLF", true},
    {"PumpFailure", 3, "-", nullptr, 1, "PF", Red, "PF", true},
    {"DilutionPump", 3, "^", nullptr, 1, "DP", Green, "P", false},
    {"DilutionPumpLowFlow", 3, "&", nullptr, 1, "DPLF", Red, "PLF", true},
    {"DilutionPumpFailure", 3, "=", nullptr, 1, "DPF", Red, "DPF", true},
    {"PumpFailureLast", 3, "Y-", nullptr, 1, "PF", Red, "PF", true},
    {"VexaLitePumpAttached", 1, "X", nullptr, 1, "P", Green, "P", false},
    {"PumpIdle", 3, "", nullptr, 1, "", Black, "", false},
};

// Some rows check combinations. "Y-" shows PF when low flow and failure both apply. "ABDE" and
// "DIQ" show that the O2 average and temperature cells ignore letters that mark their neighbours.
// "" leaves the pump cell empty.
INSTANTIATE_TEST_SUITE_P(Marks, CellMarkTest, ::testing::ValuesIn(kMarks),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Values ----------------------------------------------------------------------------------

TEST_F(DataTableTest, FormatsEachChannelByItsOwnRule) {
    HVX3VLDataloggerRecord r = Readings(1);
    // With the top bit set and a low byte of 246, the word reads as −10 °F, and the Celsius cell
    // shows 5 × (−10 − 32) / 9 ≈ −23.33, printed as −23.3. The 62 above them still reads 6.2 V.
    r.TempBatteryWord = 0x8000 | (62 << 8) | 246;  // -10 °F
    BuildOne(Halvex3Model, QString(), r);
    EXPECT_EQ(Cell(8).Text, "9990");   // HC 999: ppm
    EXPECT_EQ(Cell(12).Text, "1.00%"); // HC 1000: per cent
    EXPECT_EQ(Cell(5).Text, "12");     // LEL 129: whole per cent, fraction dropped
    EXPECT_EQ(Cell(13).Text, "12");    // CO: whole ppm
    EXPECT_EQ(Cell(16).Text, "6");     // CO 5.5 rounds away from zero
    EXPECT_EQ(Cell(23).Text, "12.3");  // NO2: tenths
    EXPECT_EQ(Cell(33).Text, "-10");
    EXPECT_EQ(Cell(34).Text, "-23.3");
    EXPECT_EQ(Cell(35).Text, "6.2");
    // The three HC slots between the peak in 8 and the average in 12 hold no text.
    for (int slot : {9, 10, 11}) EXPECT_EQ(Cell(slot).Text, "") << slot;
}

TEST_F(DataTableTest, ShowsMethaneInPerCentByVolume) {
    HVX3VLSessionHeader h = Header(Halvex3Model, 1);
    h.SensorOptions[1] = 0x20;  // the Halvex 3 shows CH4
    HVX3VLDataloggerRecord r = Readings(1);
    // Letter L is the leak mark: it puts "L " before the LEL peak and "%v" after it.
    SetLetters(Halvex3Model, r, "L");
    Store(Halvex3Model, h, {r});
    HVX3_VL_BuildTableModel(Halvex3Model, HVX3VLSessions[1], HVX3VLDataloggerRecords, 1);
    EXPECT_EQ(Cell(7).Text, "0.3");      // 50 / 200
    EXPECT_EQ(Cell(5).Text, "L 0.6%v");  // 129 / 200, with the leak mark
}

TEST_F(DataTableTest, TakesHundredthsFromAnXSerialWhateverTheGas) {
    HVX3VLSessionHeader h = Header(Halvex3Model, 1);
    // Only TOX1 has the X serial, so only its cells change: 123 / 100 = 1.23, while TOX2 keeps 31
    // / 10 shown as 3.
    h.TOX1SerialNumber = QStringLiteral("12345X");
    Store(Halvex3Model, h, {Readings(1)});
    HVX3_VL_BuildTableModel(Halvex3Model, HVX3VLSessions[1], HVX3VLDataloggerRecords, 1);
    EXPECT_EQ(Cell(13).Text, "1.23");
    EXPECT_EQ(Cell(18).Text, "3");  // TOX2 keeps its own whole-ppm rule
}

TEST_F(DataTableTest, NoReadingIsNotAvailableAndNeverAlarms) {
    HVX3VLDataloggerRecord r = Readings(1);
    r.O2Min = -999;
    r.TOX1Peak = -999;
    // -999 is the no-reading value, while -998 is a reading: -998 / 10 = -99.8 drops its fraction
    // to -99 in slot 5.
    r.LELPeak = -998;  // still a reading
    BuildOne(Halvex3Model, "AN", r);
    // Letters A and N would mark the O2 and TOX1 ceilings, but the no-reading cells stay a blue
    // N/A with no alarm. The O2 max cell holds a reading, so it still takes its mark, 19.5*.
    for (int slot : {3, 13}) {
        EXPECT_EQ(Cell(slot).Text, "N/A") << slot;
        EXPECT_EQ(Cell(slot).ForeColor, Blue) << slot;
        EXPECT_EQ(Cell(slot).Symbol, "N/A") << slot;
        EXPECT_FALSE(Cell(slot).Alarm) << slot;
    }
    EXPECT_EQ(Cell(2).Text, "19.5*");
    EXPECT_EQ(Cell(5).Text, "-99");
}

TEST_F(DataTableTest, AbsentChannelsAreNotAvailableInEverySlot) {
    HVX3VLSessionHeader h = Header(VexaLiteModel, 1);
    h.SensorOptions[3] = 0x04;  // TOX1 alone
    Store(VexaLiteModel, h, {Readings(1)});
    HVX3_VL_BuildTableModel(VexaLiteModel, HVX3VLSessions[1], HVX3VLDataloggerRecords, 1);
    // Every slot of an absent channel becomes the same blue N/A cell with no alarm, while slot 13,
    // TOX1's peak, keeps its reading 12.
    for (int slot : {2, 3, 4, 5, 7, 8, 9, 10, 11, 12, 18, 19, 20, 21, 22, 23, 27, 28, 32})
        EXPECT_EQ(Cell(slot), (TableCell{"N/A", Blue, "N/A", false})) << slot;
    EXPECT_EQ(Cell(13).Text, "12");
    // The absent TOX2 shows as TOX2 in the current session's gas name, while the present TOX1
    // keeps CO in the global GasNameTOX1.
    EXPECT_EQ(HVX3VLCurrentSession.TOX2GasName.text().trimmed(), "TOX2");
    EXPECT_EQ(GasNameTOX1, "CO");
}

TEST_F(DataTableTest, MarksAPeakResetAfterAPointWithoutHCButNeverOnTheFirstPoint) {
    HVX3VLDataloggerRecord first = Readings(1), second = Readings(1), third = Readings(1);
    // A missing HC average on point 1 makes point 2 show RESET in green, counted as an alarm.
    // Point 3, whose previous point had a reading, shows 1.00% again.
    first.HCAverage = -999;
    Store(Halvex3Model, Header(Halvex3Model, 3), {first, second, third});
    HVX3_VL_BuildTableModel(Halvex3Model, HVX3VLSessions[1], HVX3VLDataloggerRecords, 1);
    EXPECT_EQ(Cell(12, 1).Text, "N/A");
    EXPECT_EQ(Cell(12, 2).Text, "RESET");
    EXPECT_EQ(Cell(12, 2).ForeColor, Green);
    EXPECT_TRUE(Cell(12, 2).Alarm);
    EXPECT_EQ(Cell(12, 3).Text, "1.00%");

    // In a one-point session, point 1 has no previous point, so it never shows RESET.
    HVX3VLDataloggerRecord only = Readings(1);
    BuildOne(Halvex3Model, QString(), only);
    EXPECT_EQ(Cell(12, 1).Text, "1.00%");
}

TEST_F(DataTableTest, TestsTheLettersNotTheHexDigitsOfTheAlarmCodes) {
    HVX3VLDataloggerRecord r = Readings(1);
    SetLetters(Halvex3Model, r, "zAB");
    r.AlarmFlagsText = "0000000C";  // a hex digit that is also the TOX1 STEL letter
    Store(Halvex3Model, Header(Halvex3Model, 1), {r});
    HVX3_VL_BuildTableModel(Halvex3Model, HVX3VLSessions[1], HVX3VLDataloggerRecords, 1);
    // The alarm-code text is the letters, then each upper-cased flag text after one blank.
    EXPECT_EQ(SessionAlarmCodes[1], "zAB " + r.AlarmFlagsText.toUpper() + " " + r.AlarmFlags2Text.toUpper());
    EXPECT_EQ(Cell(2).Text, "D");  // B after A
    // The C in the hex flag text does not act as the TOX1 STEL letter: only the letters set
    // through SetLetters mark cells.
    EXPECT_EQ(Cell(15).Text, "7");  // no TOX1 STEL mark
}

TEST_F(DataTableTest, TheVexaLiteCodesCarryOneHexText) {
    HVX3VLDataloggerRecord r = Readings(1);
    BuildOne(VexaLiteModel, "zC", r);
    // A Vexa Lite record has one flag text, so its codes hold exactly one blank: the letters, a
    // blank, then the hex text.
    EXPECT_EQ(SessionAlarmCodes[1].count(' '), 1);
    EXPECT_TRUE(SessionAlarmCodes[1].startsWith("zC "));
}

// ---- A full page ------------------------------------------------------------------------------

QString Trimmed(double value, const char* pattern) { return Format(value, QString::fromLatin1(pattern)).trimmed(); }

// Mirrors the HC rule: raw × 10 ppm, shown whole below 10000 ppm and otherwise as per cent with
// two decimals. For example, 999 gives "9990" and 1000 gives 10000 / 10000, "1.00%".
QString HCReading(qint32 value) {
    const double ppm = value * 10.0;
    return ppm < 10000 ? Trimmed(ppm, "0") : Trimmed(ppm / 10000, "0.00") + "%";
}

// Two-digit fields with no wrap of the hours, so 150000 s gives "41:40:00".
QString Clock(qint64 seconds) {
    return QString("%1:%2:%3").arg(seconds / 3600, 2, 10, QChar('0')).arg(seconds / 60 % 60, 2, 10, QChar('0'))
        .arg(seconds % 60, 2, 10, QChar('0'));
}

// A full page whose readings repeat across points and channels (the same raw
// value is whole ppm on CO and H2S, tenths on NO2, tenths of a per cent on
// O2), some points in alarm, the HC average missing now and then: every cell
// shows its own point's text and colour.
TEST_F(DataTableTest, AFullPageShowsEveryPointsOwnTextsAndColours) {
    // The last runtime, 41:40:00, is 150000 s, which at 300 s per point makes the page 500 points.
    constexpr int Points = TablePageSize;
    HVX3VLSessionHeader h = Header(Halvex3Model, Points);
    h.DataloggerInterval = 300;  // the page spans two midnights
    std::vector<HVX3VLDataloggerRecord> records;
    for (int i = 0; i < Points; ++i) {
        HVX3VLDataloggerRecord r = Readings(1);
        // v runs from −5 to 205 without a simple pattern: i = 0 gives −5, i = 1 gives 32, and i =
        // 6 gives 222 mod 211 − 5 = 6.
        const qint32 v = (i * 37) % 211 - 5;
        // The voltage cycles over 5.0 to 6.2 V and the temperature over 60 to 68 °F, at different
        // rates.
        r.TempBatteryWord = ((50 + i % 13) << 8) | (60 + i % 9);
        r.O2Min = v, r.O2Max = v + 1, r.O2Average = v + 2;
        r.LELPeak = v * 3, r.LELAverage = v;
        // The HC average is missing for i = 3, 53, 103, and so on, so points j = 4, 54, and so on
        // show N/A, and the point after each shows RESET.
        r.HCPeak = v * 50, r.HCAverage = i % 50 == 3 ? -999 : v * 9;
        r.TOX1Peak = v, r.TOX1Min = v + 1, r.TOX1Average = v + 2, r.TOX1STEL = v + 3, r.TOX1TWA = v + 4;
        r.TOX2Peak = v, r.TOX2Min = v + 1, r.TOX2Average = v + 2, r.TOX2STEL = v + 3, r.TOX2TWA = v + 4;
        r.TOX3Peak = v, r.TOX3Min = v + 1, r.TOX3Average = v + 2, r.TOX3STEL = v + 3, r.TOX3TWA = v + 4;
        // Every seventh point from the first carries N, the TOX1 ceiling letter, matching the
        // check on (j − 1) mod 7 below.
        SetLetters(Halvex3Model, r, i % 7 == 0 ? "N" : "");
        records.push_back(r);
    }
    Store(Halvex3Model, h, records);
    // The assertion stops the test here, since the checks below mean nothing if the build is
    // refused.
    ASSERT_TRUE(HVX3_VL_BuildTableModel(Halvex3Model, HVX3VLSessions[1], HVX3VLDataloggerRecords, 1));

    // The same stop time as Header's StopStamp, in UTC.
    const QDateTime stop = QDateTime(QDate(2005, 3, 5), QTime(13, 0), Qt::UTC);
    for (int j = 1; j <= Points; ++j) {
        SCOPED_TRACE(j);
        const HVX3VLDataloggerRecord& r = records[std::size_t(j - 1)];
        const auto expect = [&](int slot, const QString& text, std::uint32_t colour) {
            EXPECT_EQ(Cell(slot, j).Text, text) << "slot " << slot;
            EXPECT_EQ(Cell(slot, j).ForeColor, colour) << "slot " << slot;
        };
        // tox reads the TOX1 members for every base, because all three TOX channels got the same
        // values. Only CO at slot 13 carries the ceiling mark, on its peak and min cells.
        const auto tox = [&](int base, const char* pattern, double divisor, bool alarmed) {
            const QString peak = Trimmed(r.TOX1Peak / divisor, pattern), min = Trimmed(r.TOX1Min / divisor, pattern);
            expect(base, alarmed ? peak + "*" : peak, alarmed ? Red : Black);
            expect(base + 1, alarmed ? min + "*" : min, alarmed ? Red : Black);
            expect(base + 2, Trimmed(r.TOX1STEL / divisor, pattern), Black);
            expect(base + 3, Trimmed(r.TOX1Average / divisor, pattern), Black);
            expect(base + 4, Trimmed(r.TOX1TWA / divisor, pattern), Black);
        };
        expect(3, Trimmed(r.O2Min / 10.0, "0.0"), Black);
        expect(2, Trimmed(r.O2Max / 10.0, "0.0"), Black);
        expect(4, Trimmed(r.O2Average / 10.0, "0.0"), Black);
        // Integer division by 10 drops the LEL fraction toward zero: −15 / 10 gives −1.
        expect(5, Trimmed(r.LELPeak / 10, "0"), Black);
        expect(7, Trimmed(r.LELAverage / 10, "0"), Black);
        expect(8, HCReading(r.HCPeak), Black);
        // −999 counts as no reading and −998 would not, hence the test below −998.
        if (r.HCAverage < -998)
            expect(12, "N/A", Blue);
        else if (j > 1 && records[std::size_t(j - 2)].HCAverage < -998)
            expect(12, "RESET", Green);
        else
            expect(12, HCReading(r.HCAverage), Black);
        const bool ceiling = (j - 1) % 7 == 0;
        tox(13, "0", 10, ceiling);    // CO
        tox(18, "0", 10, false);      // H2S
        tox(23, "0.0", 10, false);    // NO2
        // The low byte is °F and the high byte is tenths of a volt. Celsius is 5 × (F − 32) / 9 to
        // one decimal, so 60 °F gives 15.6.
        const int fahrenheit = r.TempBatteryWord & 0xFF;
        expect(33, QString::number(fahrenheit), Black);
        expect(34, Trimmed(5.0 * (fahrenheit - 32) / 9, "0.0"), Black);
        expect(35, Trimmed((r.TempBatteryWord >> 8) / 10.0, "0.0"), Black);

        // Point j runs j × 300 s from the start. Its clock time lies (Points + 1 − j) intervals
        // before the stop, so the last point is one interval before 13:00.
        EXPECT_EQ(TableRuntimes[std::size_t(j)], Clock(j * 300LL));
        const QDateTime at = stop.addSecs(-qint64(Points + 1 - j) * 300);
        EXPECT_EQ(TableTimes[std::size_t(j)], FormatDateTime(at, "hh:mm:ss"));
        EXPECT_EQ(TableDates[std::size_t(j)], FormatDateTime(at, "mm/dd/yy"));
    }
    // The first point lies 500 × 300 s = 41 h 40 min before 13:00 on 5 March, which is 19:20 on 3
    // March.
    EXPECT_EQ(TableDates[1], "03/03/05");
    EXPECT_EQ(TableRuntimes[Points], "41:40:00");
}

// ---- A damaged point count ---------------------------------------------------------------------

class DamagedPointCountTest : public DataTableTest, public ::testing::WithParamInterface<qint64> {};

TEST_P(DamagedPointCountTest, IsRefusedWithAMessageAndNoWindow) {
    // Three valid points are stored first. The damaged count is then forced into
    // SessionPointCount, the global the builder reads.
    Store(VexaLiteModel, Header(VexaLiteModel, 3), {Readings(1), Readings(1), Readings(1)});
    SessionPointCount = int(GetParam());  // as a damaged file would have left it
    EXPECT_FALSE(HVX3_VL_BuildTableModel(VexaLiteModel, HVX3VLSessions[1], HVX3VLDataloggerRecords, 1));
    EXPECT_FALSE(TableDataReady);
    // The table arrays must not grow to the damaged size: at most TableMaxPoints entries plus one,
    // as a two-point table holds three runtimes.
    EXPECT_LE(TableRuntimes.size(), std::size_t(TableMaxPoints) + 1);

    // Loading refuses with exactly one critical box that quotes the count as given, negative or
    // not, and opens no window.
    const QList<MsgBoxCall> boxes = RefusedTableBoxes("Vexa Lite");
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0].prompt,
              QString("The session reports %1 data points, more than its datalogger can hold.  The session data may "
                      "be corrupt, and the Data Table CANNOT be displayed.")
                  .arg(GetParam()));
    EXPECT_EQ(boxes[0].title, "Data Table Error");
    EXPECT_EQ(boxes[0].buttons, Mb::Critical);
    EXPECT_LE(TableRuntimes.size(), std::size_t(TableMaxPoints) + 1);
}

// The counts run from one above the store to the int maximum, and include negatives down to the
// int minimum.
INSTANTIATE_TEST_SUITE_P(Counts, DamagedPointCountTest,
                         ::testing::Values(2'000'000'000, 2'147'483'647, HVX3VLMaxRecords + 1, -5, -2'147'483'647 - 1));

TEST_F(DataTableTest, AFullStoreIsStillShown) {
    // Exactly HVX3VLMaxRecords points, the most a store holds, still opens the window and fills
    // the last point's cell.
    std::vector<HVX3VLDataloggerRecord> records(std::size_t(HVX3VLMaxRecords), Readings(1));
    Store(VexaLiteModel, Header(VexaLiteModel, HVX3VLMaxRecords), records);
    bool shown = false;
    test::ModalResponderScope answer([&](QDialog&) {
        shown = true;
        return 0;
    });
    HVX3_VL_LoadDataTable("Vexa Lite", HVX3VLSessions[1], HVX3VLDataloggerRecords, 1);
    EXPECT_TRUE(shown);
    EXPECT_EQ(Cell(4, HVX3VLMaxRecords).Text, "20.0");
}

// ---- Times and the walk over the records --------------------------------------------------

TEST_F(DataTableTest, CountsTimesBackFromTheStopAndRunTimesFromTheStart) {
    Store(VexaLiteModel, Header(VexaLiteModel, 3), {Readings(1), Readings(1), Readings(1)});
    HVX3_VL_BuildTableModel(VexaLiteModel, HVX3VLSessions[1], HVX3VLDataloggerRecords, 1);
    // The runtime of point j is j × 60 s, so the first point already shows one interval.
    EXPECT_EQ(TableRuntimes[1], "00:01:00");
    EXPECT_EQ(TableRuntimes[3], "00:03:00");
    EXPECT_EQ(TableTimes[1], "12:57:00");  // stop - 3 intervals
    EXPECT_EQ(TableTimes[3], "12:59:00");  // stop - 1 interval
    EXPECT_EQ(TableDates[2], "03/05/05");
    // A successful build marks the table ready, and a later load keeps the built cells.
    EXPECT_TRUE(TableDataReady);
}

TEST_F(DataTableTest, KeepsEveryHourOfALongRunTime) {
    HVX3VLSessionHeader h = Header(VexaLiteModel, 2);
    // An interval of 100 hours makes point 2 run 200 hours, so the hours field grows to three
    // digits.
    h.DataloggerInterval = 100 * 3600;
    Store(VexaLiteModel, h, {Readings(1), Readings(1)});
    HVX3_VL_BuildTableModel(VexaLiteModel, HVX3VLSessions[1], HVX3VLDataloggerRecords, 1);
    EXPECT_EQ(TableRuntimes[2], "200:00:00");
}

TEST_F(DataTableTest, AnInvalidStopStampGivesTimesNotAvailable) {
    HVX3VLSessionHeader h = Header(VexaLiteModel, 1);
    // A stop stamp of all zero parts gives N/A for every point's time and date.
    h.StopStamp = {0, 0, 0, 0};
    Store(VexaLiteModel, h, {Readings(1)});
    HVX3_VL_BuildTableModel(VexaLiteModel, HVX3VLSessions[1], HVX3VLDataloggerRecords, 1);
    EXPECT_EQ(TableTimes[1], "N/A");
    EXPECT_EQ(TableDates[1], "N/A");
}

TEST_F(DataTableTest, TakesOnlyTheRecordsOfTheSessionShown) {
    // Two sessions share one record list. Session 1 owns a and b, and session 2 owns c through its
    // SessionNumber of 2, so building session 2 must skip the first session's records.
    HVX3VLSessionHeader one = Header(VexaLiteModel, 2), two = Header(VexaLiteModel, 1);
    one.RecordCount = 2;
    two.RecordCount = 1;
    HVX3VLDataloggerRecord a = Readings(1), b = Readings(1), c = Readings(2);
    a.O2Average = 101, b.O2Average = 102, c.O2Average = 203;
    ASSERT_TRUE(HVX3_VL_StoreDatalogger({{one, two}, {a, b, c}}));
    SessionPointCount = 1;
    HVX3_VL_BuildTableModel(VexaLiteModel, HVX3VLSessions[2], HVX3VLDataloggerRecords, 2);
    // c's O2 average 203 shows as 20.3, where a or b would show 10.1 or 10.2.
    EXPECT_EQ(Cell(4).Text, "20.3");
}

TEST_F(DataTableTest, LeavesOutRecordsBeyondThePointCountAndEmptyCellsWhereRecordsAreMissing) {
    // Three records against a point count of 2: the table keeps two points, and TableRuntimes
    // holds three entries.
    Store(VexaLiteModel, Header(VexaLiteModel, 2), {Readings(1), Readings(1), Readings(1)});
    SessionPointCount = 2;
    HVX3_VL_BuildTableModel(VexaLiteModel, HVX3VLSessions[1], HVX3VLDataloggerRecords, 1);
    EXPECT_EQ(TableRuntimes.size(), 3u);
    EXPECT_EQ(Cell(4, 2).Text, "20.0");

    // A count of 5 over three records leaves the cells and runtimes of points 4 and 5 empty,
    // rather than refusing the table.
    SessionPointCount = 5;
    HVX3_VL_BuildTableModel(VexaLiteModel, HVX3VLSessions[1], HVX3VLDataloggerRecords, 1);
    EXPECT_EQ(Cell(4, 3).Text, "20.0");
    EXPECT_EQ(Cell(4, 4).Text, "");
    EXPECT_EQ(TableRuntimes[5], "");
}

// ---- The window's grid ------------------------------------------------------------------------

struct GridView {
    // What ReadGrid copies: the column count, the row-0 headings, the row-1 texts, colours and
    // boldness, and each column's width.
    int cols = 0;
    QStringList headings;
    QStringList row1;
    QList<std::uint32_t> colours;
    QList<bool> bold;
    QList<int> widths;
};

// The grid reports the current cell, so row and column are set before Text, CellForeColor and
// CellFontBold. Row 0 gives the heading and row 1 the first point. A dialog that is not the
// data-table window fails the check and yields an empty view.
GridView ReadGrid(QDialog& dialog) {
    auto* window = dynamic_cast<frmVexaLiteDtable*>(&dialog);
    EXPECT_NE(window, nullptr);
    GridView view;
    if (!window) return view;
    MSFlexGrid& g = *window->grd_Sessions;
    view.cols = g.Cols();
    for (int c = 0; c < g.Cols(); ++c) {
        g.SetRow(0);
        g.SetCol(c);
        view.headings << g.Text();
        view.widths << g.ColWidth(c);
        g.SetRow(1);
        view.row1 << g.Text();
        view.colours << g.CellForeColor();
        view.bold << g.CellFontBold();
    }
    return view;
}

TEST_F(DataTableTest, TheHalvex3GridShowsItsColumnsAndTheCellsAsBuilt) {
    HVX3VLDataloggerRecord r = Readings(1);
    SetLetters(Halvex3Model, r, "zNY");
    Store(Halvex3Model, Header(Halvex3Model, 1), {r});
    GridView view;
    {
        // The responder runs while the modal window is up, so the grid is read there. Its scope
        // ends before the checks.
        test::ModalResponderScope answer([&](QDialog& dialog) {
            view = ReadGrid(dialog);
            return 0;
        });
        HVX3_VL_LoadDataTable("Halvex 3", HVX3VLSessions[1], HVX3VLDataloggerRecords, 1);
    }
    // The Halvex 3 grid has 33 columns, numbered apart from the builder slots. For example, slot
    // 13, TOX1's peak, sits in column 14, and slot 33, °F, in column 29.
    ASSERT_EQ(view.cols, 33);
    EXPECT_EQ(view.headings[1], "Runtime");
    EXPECT_EQ(view.headings[4], "O2 Max");
    EXPECT_EQ(view.headings[7], "LEL Peak");
    EXPECT_EQ(view.headings[9], "HC Peak");
    EXPECT_EQ(view.headings[11], "HC Avg");
    EXPECT_EQ(view.headings[14], "CO Peak");
    EXPECT_EQ(view.headings[24], "NO2 Peak");
    EXPECT_EQ(view.headings[29], "°F");
    EXPECT_EQ(view.headings[32], "Alarm Codes");
    // A width of 1 hides a column while keeping it in the grid.
    EXPECT_EQ(view.widths[10], 1);     // HC Min hidden
    EXPECT_EQ(view.widths[17], 1080);  // CO STEL, wide enough for its longest text
    EXPECT_EQ(view.row1[0], "1");
    EXPECT_TRUE(view.bold[0]);
    EXPECT_EQ(view.row1[1], "00:01:00");
    // Letter Y gives PLF in the pump column. N makes the CO peak a red, bold 12*, and the codes
    // column, starting "zNY ", is red.
    EXPECT_EQ(view.row1[3], "PLF");
    EXPECT_EQ(view.row1[4], "20.9");  // first O2 value under Max
    EXPECT_EQ(view.row1[14], "12*");
    EXPECT_EQ(view.colours[14], Red);
    EXPECT_TRUE(view.bold[14]);
    EXPECT_EQ(view.row1[16], "6");
    EXPECT_FALSE(view.bold[16]);
    EXPECT_EQ(view.row1[29], "70°");
    EXPECT_EQ(view.row1[31], "6.2");
    EXPECT_TRUE(view.row1[32].startsWith("zNY "));
    EXPECT_EQ(view.colours[32], Red);
    EXPECT_FALSE(GridFillInProgress);
}

TEST_F(DataTableTest, TheVexaLiteGridHidesTheColumnsOfAbsentChannels) {
    HVX3VLSessionHeader h = Header(VexaLiteModel, 1);
    h.SensorOptions[3] = 0x07;  // no TOX2
    h.SensorOptions[1] = 0x08;  // CH4, flash 1.22 on
    // Raised from the 1.5 of SetUp together with the CH4 bit. With both set, the LEL peak heading
    // reads CH4 Peak.
    FirmwareVersion = 1.22f;
    Store(VexaLiteModel, h, {Readings(1)});
    GridView view;
    {
        test::ModalResponderScope answer([&](QDialog& dialog) {
            view = ReadGrid(dialog);
            return 0;
        });
        HVX3_VL_LoadDataTable("Vexa Lite", HVX3VLSessions[1], HVX3VLDataloggerRecords, 1);
    }
    // The Vexa Lite grid has 23 columns, and the absent TOX2's columns stay in place, hidden at
    // width 1 and holding a blue N/A.
    ASSERT_EQ(view.cols, 23);
    EXPECT_EQ(view.headings[7], "CH4 Peak");
    EXPECT_EQ(view.headings[14], "TOX2 Peak");
    EXPECT_EQ(view.widths[14], 1);
    EXPECT_EQ(view.widths[9], 1080);
    EXPECT_EQ(view.row1[14], "N/A");
    EXPECT_EQ(view.colours[14], Blue);
    EXPECT_EQ(view.row1[19], "70°");
    EXPECT_EQ(view.headings[22], "Alarm Codes");
}

TEST_F(DataTableTest, ASessionWithoutPointsIsRefusedWithoutAWindow) {
    // A session of 0 points and no records is refused with one critical box, and no window opens.
    Store(VexaLiteModel, Header(VexaLiteModel, 0), {});
    const QList<MsgBoxCall> boxes = RefusedTableBoxes("Vexa Lite");
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0].prompt, "No Data Records in Session.  The Data Table CANNOT be displayed.");
    EXPECT_EQ(boxes[0].title, "Data Table Error");
    EXPECT_EQ(boxes[0].buttons, Mb::Critical);
}

TEST_F(DataTableTest, AReadyTableKeepsTheMarksOfItsFirstBuild) {
    HVX3VLDataloggerRecord r = Readings(1);
    SetLetters(Halvex3Model, r, "N");
    Store(Halvex3Model, Header(Halvex3Model, 1), {r});
    QString shown;
    test::ModalResponderScope answer([&](QDialog& dialog) {
        shown = ReadGrid(dialog).row1[14];
        return 0;
    });
    HVX3_VL_LoadDataTable("Halvex 3", HVX3VLSessions[1], HVX3VLDataloggerRecords, 1);
    EXPECT_EQ(shown, "12*");

    // While the table is marked ready, turning the ceiling switch off does not rebuild it, so the
    // window still shows 12*.
    ShowCeilingAlarm = false;
    HVX3_VL_LoadDataTable("Halvex 3", HVX3VLSessions[1], HVX3VLDataloggerRecords, 1);
    EXPECT_EQ(shown, "12*");

    // Clearing TableDataReady forces a rebuild, which now leaves the mark off.
    TableDataReady = false;
    HVX3_VL_LoadDataTable("Halvex 3", HVX3VLSessions[1], HVX3VLDataloggerRecords, 1);
    EXPECT_EQ(shown, "12");
}

TEST_F(DataTableTest, AReadyTableOfAnotherLengthIsBuiltAgain) {
    Store(VexaLiteModel, Header(VexaLiteModel, 2), {Readings(1), Readings(1)});
    // ResetTableModel(1) with TableDataReady set gives a ready table of one point against a
    // two-point session. Loading must rebuild it: three grid rows, the heading row and two points.
    ResetTableModel(1);
    TableDataReady = true;
    int rows = 0;
    test::ModalResponderScope answer([&](QDialog& dialog) {
        rows = dynamic_cast<frmVexaLiteDtable&>(dialog).grd_Sessions->Rows();
        return 0;
    });
    HVX3_VL_LoadDataTable("Vexa Lite", HVX3VLSessions[1], HVX3VLDataloggerRecords, 1);
    EXPECT_EQ(rows, 3);
    EXPECT_EQ(Cell(4, 2).Text, "20.0");
}

}  // namespace
