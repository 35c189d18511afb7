// The alarm-symbol switches dialog and the alarm legend, driven as a user
// drives them.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "core/Global.h"
#include "families/vexalite_halvex/VexaLite_HVX3.h"
#include "families/vexalite_halvex/VexaLite_HVX3_AlarmSymbols.h"
#include "families/vexalite_halvex/VexaLite_HVX3_Table.h"
#include "platform/Forms.h"
#include "platform/MSFlexGrid.h"
#include "support/Responders.h"
#include "core/AlarmSymbols.h"
#include "views/SessionViews.h"
#include "views/frmAlarmLegend.h"
#include "views/frmShowAlarmSymbols.h"
#include "views/frmVexaLiteDtable.h"

using namespace fenlor;

namespace {

// Indexes into the switches dialog's CB buttons, so the tests click OK, Select All and Unmark All
// by these names rather than by bare numbers.
enum : int { OK = 0, SelectAll = 1, UnmarkAll = 2 };

// Each test starts with English tables, every alarm-symbol switch on and TableDataReady set.
// TearDown puts the switches and flag back, unloads the three forms and clears the instrument
// type, so no test sees another's windows or data.
class AlarmSymbolsTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::LoadEnglishTables();
        ShowAllAlarmSymbols();
        // Set here so a test can tell whether a dialog marked the table stale: OK clears it and
        // the close box leaves it.
        TableDataReady = true;
    }
    void TearDown() override {
        ShowAllAlarmSymbols();
        TableDataReady = false;
        UnloadForm<frmShowAlarmSymbols>();
        UnloadForm<frmAlarmLegend>();
        UnloadForm<frmVexaLiteDtable>();
        CurrentInstrumentType = 0;
    }

    // Shows the switches dialog modally and lets `drive` act on it.
    static void WithSwitches(const std::function<void(frmShowAlarmSymbols&)>& drive) {
        // The responder runs while the dialog is up modally. The reference cast throws
        // std::bad_cast if another dialog appears, instead of handing drive a null.
        test::ModalResponderScope answer([&](QDialog& dialog) {
            drive(dynamic_cast<frmShowAlarmSymbols&>(dialog));
            return 0;
        });
        ShowModal(LoadedForm<frmShowAlarmSymbols>());
    }

    // Clicks a box on its tick mark, as a user does.
    static void Tick(QCheckBox* box) { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2)); }

    // Counts the switches that AlarmSymbolSwitches points to that are on. With every switch on but
    // STEL it gives 15; after Select All it gives 16.
    static int SwitchesOn() {
        int on = 0;
        for (bool* s : AlarmSymbolSwitches) on += *s ? 1 : 0;
        return on;
    }
};

// Unmark All clears only the boxes, which the loop checks first. OK then hides the dialog, leaves
// no switch on, clears TableDataReady so the next table is rebuilt, and unloads the form.
TEST_F(AlarmSymbolsTest, UnmarkAllAndOKSwitchEverySymbolOffAndMarkTheTableStale) {
    WithSwitches([](frmShowAlarmSymbols& d) {
        QTest::mouseClick(d.CB[UnmarkAll], Qt::LeftButton);
        for (QCheckBox* box : d.Boxes) EXPECT_FALSE(box->isChecked()) << box->objectName().toStdString();
        QTest::mouseClick(d.CB[OK], Qt::LeftButton);
        EXPECT_FALSE(d.isVisible());
    });
    EXPECT_EQ(SwitchesOn(), 0);
    EXPECT_FALSE(TableDataReady);
    EXPECT_FALSE(IsLoaded<frmShowAlarmSymbols>());
}

// The STEL box starts ticked, so one tick switches ShowSTELAlarm off at once. Closing the window
// keeps that switch as written and keeps TableDataReady, so the table built before stays valid.
TEST_F(AlarmSymbolsTest, TheCloseBoxKeepsTheTableButNotTheBoxesTheUserChanged) {
    WithSwitches([](frmShowAlarmSymbols& d) {
        Tick(d.findChild<QCheckBox*>("chk_Show_STEL_Alarm"));
        d.close();
    });
    EXPECT_FALSE(ShowSTELAlarm);
    EXPECT_EQ(SwitchesOn(), 15);
    EXPECT_TRUE(TableDataReady);
}

// All switches go off first so the dialog opens with every box clear. Select All followed by OK
// must then turn all 16 on.
TEST_F(AlarmSymbolsTest, SelectAllSwitchesEverySymbolOn) {
    for (bool* s : AlarmSymbolSwitches) *s = false;
    WithSwitches([](frmShowAlarmSymbols& d) {
        for (QCheckBox* box : d.Boxes) EXPECT_FALSE(box->isChecked());
        QTest::mouseClick(d.CB[SelectAll], Qt::LeftButton);
        QTest::mouseClick(d.CB[OK], Qt::LeftButton);
    });
    EXPECT_EQ(SwitchesOn(), 16);
}

// Each row pairs a box's object name and caption with the global switch it drives. A box that
// showed another switch, or wrote to one, fails its own row.
TEST_F(AlarmSymbolsTest, EachBoxShowsAndWritesItsOwnSwitch) {
    const struct {
        const char* box;
        const char* caption;
        bool* on;
    } boxes[] = {
        {"chk_Show_Ceiling_Alarm", "Ceiling Alarms", &ShowCeilingAlarm},
        {"chk_Show_STEL_Alarm", "STEL Alarms", &ShowSTELAlarm},
        {"chk_Show_TWA_Alarm", "TWA Alarms", &ShowTWAAlarm},
        {"chk_Needs_Cal_Alarm", "Sensor Needs Cal Alarms", &ShowNeedsCalAlarm},
        {"chk_Show_Temp_Alarm", "Temperature Alarms", &ShowTempAlarm},
        {"chk_Show_Reading_Overrange_Alarm", "Reading Overrange Alarms", &ShowReadingOverrangeAlarm},
        {"chk_Missing_Sensor_Alarm", "Missing Sensor Alarms", &ShowMissingSensorAlarm},
        {"chk_Round_CO_Values", "Round CO Values", &RoundCOValues},
        {"chk_O2_to_Low_LEL_Alarm", "\"O2 to Low for LEL to Operate\" Alarms", &ShowO2TooLowForLELAlarm},
        {"chk_LEL_Detection_Alarm", "LEL Leak Detection Alarm", &ShowLELDetectionAlarm},
        {"chk_LEL_Overrange_Alarm", "LEL Overrange Alarm", &ShowLELOverrangeAlarm},
        {"chk_LEL_Fault_Alarm", "LEL Fault Alarm", &ShowLELFaultAlarm},
        {"chk_Low_Battery_Alarm", "Low Battery Alarm", &ShowLowBatteryAlarm},
        {"chk_Dead_Battery_Alarm", "Dead Battery Alarm", &ShowDeadBatteryAlarm},
        {"chk_Dead_Battery_Shutdown_Alarm", "Dead Battery Shutdown Alarm", &ShowDeadBatteryShutdownAlarm},
        {"chk_Points_Logged_During_Span_Cal_Alarm", "Point Logged During SPAN Cal", &ShowSpanCalPointsAlarm},
    };
    for (const auto& b : boxes) {
        SCOPED_TRACE(b.box);
        // Turns every switch back on before the row's own switch goes off, so each pass leaves
        // exactly one box unticked.
        ShowAllAlarmSymbols();
        *b.on = false;
        WithSwitches([&](frmShowAlarmSymbols& d) {
            EXPECT_EQ(d.windowTitle(), "Displayed Alarm Symbols");
            auto* box = d.findChild<QCheckBox*>(b.box);
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->text(), QString::fromUtf8(b.caption));
            EXPECT_FALSE(box->isChecked());
            // The switch follows each tick at once, before OK or the close box: off to on, then
            // back off, leaving 15 of the 16 on.
            Tick(box);
            EXPECT_TRUE(*b.on);
            Tick(box);
            EXPECT_FALSE(*b.on);
            EXPECT_EQ(SwitchesOn(), 15);
            d.close();
        });
    }
}

// ---- The switches and the data table --------------------------------------------------------

class SwitchesAndTableTest : public AlarmSymbolsTest {
protected:
    // Builds one Vexa Lite session with one record: TOX1 fitted as NO2, a peak of 123 and an alarm
    // flag. TableDataReady is cleared after the base SetUp, so the first ShownPeak builds the
    // table from this data.
    void SetUp() override {
        AlarmSymbolsTest::SetUp();
        TableDataReady = false;
        HVX3VLSessionHeader h;
        h.PointCount = 1;
        h.RecordCount = 1;
        h.DataloggerInterval = 60;
        h.SensorOptions[3] = 0x04;  // TOX1
        h.TOX1GasName = QStringLiteral("NO2");
        h.FirmwareText = QStringLiteral("2.00");
        HVX3VLDataloggerRecord r;
        r.SessionNumber = 1;
        r.TOX1Peak = 123;
        r.AlarmFlags[3] = 0x02;  // the TOX1 ceiling letter of the Vexa Lite
        ASSERT_TRUE(HVX3_VL_StoreDatalogger({{h}, {r}}));
        // A precondition: the record's alarm symbols must contain the letter before any table is
        // built, or the marked peak the tests expect has nothing to come from.
        ASSERT_TRUE(HVX3_VL_RecordAlarmSymbols(VexaLiteModel, r).contains('N'));
        CurrentInstrumentType = VexaLiteModel;
        CurrentSessionIndex = 1;
        SessionPointCount = 1;
    }

    // The TOX1 peak as the table shows it.
    static QString ShownPeak() {
        // Loads the data table, which shows modally. The responder reads the text in row 1, column
        // 9, the TOX1 peak cell, while the dialog is up.
        QString peak;
        test::ModalResponderScope answer([&](QDialog& dialog) {
            MSFlexGrid& grid = *dynamic_cast<frmVexaLiteDtable&>(dialog).grd_Sessions;
            grid.SetRow(1);
            grid.SetCol(9);
            peak = grid.Text();
            return 0;
        });
        // The stored peak of 123 comes out as "12.3". An asterisk follows it when the symbols are
        // on, giving "12.3*".
        HVX3_VL_LoadDataTable("Vexa Lite", HVX3VLSessions[1], HVX3VLDataloggerRecords, 1);
        return peak;
    }
};

// OK cleared TableDataReady, so the second load rebuilds under the switches, now all off. The same
// peak then shows as "12.3" with no asterisk.
TEST_F(SwitchesAndTableTest, AfterOKTheNextTableIsBuiltUnderTheNewSwitches) {
    EXPECT_EQ(ShownPeak(), "12.3*");
    WithSwitches([](frmShowAlarmSymbols& d) {
        QTest::mouseClick(d.CB[UnmarkAll], Qt::LeftButton);
        QTest::mouseClick(d.CB[OK], Qt::LeftButton);
    });
    EXPECT_EQ(ShownPeak(), "12.3");
}

// Unmark All was clicked, but the close box kept TableDataReady, so the second load shows the
// table built before, still "12.3*".
TEST_F(SwitchesAndTableTest, AfterTheCloseBoxTheTableBuiltBeforeIsShown) {
    EXPECT_EQ(ShownPeak(), "12.3*");
    WithSwitches([](frmShowAlarmSymbols& d) {
        QTest::mouseClick(d.CB[UnmarkAll], Qt::LeftButton);
        d.close();
    });
    EXPECT_EQ(ShownPeak(), "12.3*");
}

// ---- The legend ----------------------------------------------------------------------------------

class LegendCaptionTest : public AlarmSymbolsTest, public ::testing::WithParamInterface<std::pair<int, const char*>> {};

// Reads the legend's window title while it is up modally, with CurrentInstrumentType set to the
// parameter's code.
TEST_P(LegendCaptionTest, NamesTheModelOfTheDataShown) {
    CurrentInstrumentType = GetParam().first;
    QString caption;
    test::ModalResponderScope answer([&](QDialog& dialog) {
        caption = dialog.windowTitle();
        return 0;
    });
    ShowModal(LoadedForm<frmAlarmLegend>());
    EXPECT_EQ(caption, GetParam().second);
}

// Each model code maps to its own title. Codes 4 and 6 get the plain "Alarm Legend" with no model
// name.
INSTANTIATE_TEST_SUITE_P(Models, LegendCaptionTest,
                         ::testing::Values(std::pair{1, "Vexa Lite Alarm Legend"},
                                           std::pair{3, "Halvex 3 Alarm Legend"},
                                           std::pair{5, "Vexa 5 Alarm Legend"},
                                           std::pair{8, "Sableon Alarm Legend"},
                                           std::pair{9, "KiroPro Alarm Legend"},
                                           std::pair{10, "KiroLtd Alarm Legend"},
                                           std::pair{12, "Dorrun Alarm Legend"},
                                           std::pair{13, "KiroVision EX Alarm Legend"},
                                           std::pair{14, "KiroVision IR Alarm Legend"},
                                           std::pair{4, "Alarm Legend"}, std::pair{6, "Alarm Legend"}));

// The legend's labels are looked up by array name and index, a symbol beside its definition. Every
// symbol must be in bold, and index 6 of the general alarms is "W:".
TEST_F(AlarmSymbolsTest, TheLegendPairsEachSymbolWithItsDefinition) {
    frmAlarmLegend& legend = LoadedForm<frmAlarmLegend>();
    const struct {
        const char* array;
        int index;
        const char* symbol;
        const char* definition;
    } entries[] = {
        {"lbl_General_Sensor_Alarms", 0, "*", " Ceiling, Low, STEL or TWA  Alarm"},
        {"lbl_General_Sensor_Alarms", 1, "\u00A9", " Sensor Needs Cal Alarm"},
        {"lbl_General_Sensor_Alarms", 6, "W:", " Warning Alarm"},
        {"lbl_General_Sensor_Alarms", 5, "AO2L:", "  'Danger Ambient O2 Too Low' Alarm"},
        {"lbl_LEL_Alarms", 0, "O2LX:", " 'O2 to Low for LEL/CH4 to Operate' Alarm"},
        {"lbl_LEL_Alarms", 3, "LFX:", " LEL/CH4 Fault"},
        {"lbl_Main_PUMP_Alarms", 2, "PF:", " Pump Failure"},
        {"lbl_Dil_PUMP_Alarms", 0, "DP:", " Pump On"},
        {"lbl_Dil_PUMP_Alarms", 1, "DPLF:", " Pump Low Flow Alarm"},
        {"lbl_BATTERY_Alarms", 2, "DBS:", " Dead Battery Shutdown Alarm"},
        {"lbl_MISC_Alarms", 0, "N/A:", " Data Not Available"},
        {"lbl_MISC_Alarms", 1, " ! : ", " Data Logged During SPAN Cal"},
    };
    for (const auto& e : entries) {
        SCOPED_TRACE(std::string(e.array) + std::to_string(e.index));
        ASSERT_NE(legend.Symbol(e.array, e.index), nullptr);
        ASSERT_NE(legend.Definition(e.array, e.index), nullptr);
        EXPECT_EQ(legend.Symbol(e.array, e.index)->text(), QString::fromUtf8(e.symbol));
        EXPECT_EQ(legend.Definition(e.array, e.index)->text(), QString::fromUtf8(e.definition));
        EXPECT_TRUE(legend.Symbol(e.array, e.index)->font().bold());
    }
    EXPECT_EQ(legend.fra_O2_Alarm_Legend->title(), "General Sensor Alarms");
    EXPECT_EQ(legend.fra_Battery_Alarms->title(), "Battery Alarms");
    // The general alarms from the top: 0, 6, 2, 3, 4, 1, 5.
    const int order[] = {0, 6, 2, 3, 4, 1, 5};
    // Each symbol in order must sit strictly above the next. For example, symbol 0 sits above 6
    // and 6 above 2, so index 6 is second from the top and index 1 sixth.
    for (int i = 1; i < 7; ++i)
        EXPECT_LT(legend.Symbol("lbl_General_Sensor_Alarms", order[i - 1])->y(),
                  legend.Symbol("lbl_General_Sensor_Alarms", order[i])->y());
}

}  // namespace
