// The graph options dialog opened from the summary's File menu slot and
// driven through its named controls.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <functional>

#include "core/AlarmSymbols.h"
#include "core/Global.h"
#include "core/GraphOptions.h"
#include "core/Settings.h"
#include "core/UITexts.h"
#include "families/vexalite_halvex/VexaLite_HVX3.h"
#include "graphs/frmGraphOptions.h"
#include "platform/Forms.h"
#include "support/HVX3VLSessionFixtures.h"
#include "support/Beeps.h"
#include "support/Responders.h"
#include "views/SessionViews.h"
#include "views/SummaryFamilies.h"

using namespace fenlor;
using test::MsgBoxRecorder;

namespace {

using R = GraphOptionsRecord;

// SetUp builds a fresh run. It loads the English text tables and points the settings file into a
// temporary folder. It resets the graph options to defaults and selects a VexaLite model with a
// session. The gas names are fixed so frame titles such as "NO2 Graph" are predictable.
class GraphOptionsDialog : public ::testing::Test {
protected:
    void SetUp() override {
        test::LoadEnglishTables();
        // AppDir and IniPath both point into the temporary folder, so whatever the dialog writes
        // is what Ini() reads back.
        AppDir = app.path() + "/";
        IniPath = app.file("Fenlor.ini");
        // GraphOptions is a global that tests change, so every test starts from the defaults.
        GraphOptions = DefaultGraphOptions();
        ShowAllAlarmSymbols();
        CurrentInstrumentType = VexaLiteModel;
        HVX3VLCurrentSession = test::MakeSession(VexaLiteModel);
        GasNameO2 = "O2";
        GasNameTOX1 = "NO2";
        GasNameTOX2 = "SO2";
        GasNameTOX3 = "NH3";
    }
    void TearDown() override {
        // The dialog is unloaded and the globals the tests change go back to instrument type 0,
        // English and the default graph options.
        UnloadForm<frmGraphOptions>();
        CurrentInstrumentType = 0;
        Language = "English";
        GraphOptions = DefaultGraphOptions();
    }

    // Opens the dialog as the summary's File > Graph Options does and hands
    // it to `drive` while it is up.
    void Open(const std::function<void(frmGraphOptions&)>& drive) {
        // The responder runs drive while the dialog is modal and counts how many dialogs were
        // shown. Returning 0 ends the modal call.
        int shown = 0;
        test::ModalResponderScope modal([&](QDialog& dialog) {
            EXPECT_EQ(dialog.objectName(), "frmGraphOptions");
            ++shown;
            drive(static_cast<frmGraphOptions&>(dialog));
            return 0;
        });
        // The hook that the summary's File menu calls must be installed. ASSERT stops Open here if
        // it is missing.
        ASSERT_TRUE(ShowGraphOptionsDialog);
        ShowGraphOptionsDialog();
        // Exactly one modal dialog, the graph options, may appear per call.
        EXPECT_EQ(shown, 1);
    }

    // A control that is missing is reported by its object name. The null pointer is still
    // returned, so the caller's next use of it fails too.
    template <class W>
    static W* Control(frmGraphOptions& form, const QString& name) {
        W* control = form.findChild<W*>(name);
        EXPECT_NE(control, nullptr) << name.toStdString();
        return control;
    }
    static QCheckBox* Box(frmGraphOptions& form, const QString& name) { return Control<QCheckBox>(form, name); }
    // isHidden reads the control's own hidden flag. isVisible would be false for every control on
    // a tab page not currently shown.
    static bool Shown(QWidget* control) { return !control->isHidden(); }

    // "CB(0)" is the OK button; the Cancel test below clicks "CB(1)".
    static void Ok(frmGraphOptions& form) { Control<QPushButton>(form, "CB(0)")->click(); }

    // The file is read as raw bytes, so expectations can match its CRLF line endings exactly.
    QByteArray Ini() const { return app.read("Fenlor.ini"); }

    // app owns the temporary folder for the fixture's lifetime. boxes records every message box
    // raised meanwhile.
    test::TempAppDir app;
    MsgBoxRecorder boxes;
};

// ---- Fitting the dialog to the model -----------------------------------------------------------

TEST_F(GraphOptionsDialog, AVexaLiteSessionShowsItsGasesAndKeepsTheSwitchesItLacks) {
    // Both minimum switches are set beforehand so the test can show the dialog leaves them alone.
    GraphOptions.ShowTOX1Min = true;
    GraphOptions.ShowLELMin = true;
    Open([&](frmGraphOptions& form) {
        EXPECT_EQ(form.windowTitle(), "Graph Options");
        for (const char* gas : {"O2", "LEL", "TOX1", "TOX2"}) {
            EXPECT_TRUE(Shown(Control<QGroupBox>(form, QString("fra_%1_Displayed_Data").arg(gas)))) << gas;
            EXPECT_TRUE(Shown(Control<QGroupBox>(form, QString("fra_%1_User_Defined").arg(gas)))) << gas;
        }
        for (const char* gas : {"HC", "TOX3"}) {
            EXPECT_FALSE(Shown(Control<QGroupBox>(form, QString("fra_%1_Displayed_Data").arg(gas)))) << gas;
            EXPECT_FALSE(Shown(Control<QGroupBox>(form, QString("fra_%1_User_Defined").arg(gas)))) << gas;
        }
        EXPECT_EQ(Control<QGroupBox>(form, "fra_O2_Displayed_Data")->title(), "O2 Graph");
        EXPECT_EQ(Control<QGroupBox>(form, "fra_LEL_User_Defined")->title(), "LEL Graph");
        EXPECT_EQ(Control<QGroupBox>(form, "fra_TOX1_Displayed_Data")->title(), "NO2 Graph");
        // The family logs no minimum: the boxes show unchecked and cannot change...
        for (const char* name : {"chk_LEL_MINGraph", "chk_TOX1_MINGraph", "chk_TOX2_MINGraph", "chk_TOX3_MINGraph"}) {
            EXPECT_FALSE(Box(form, name)->isEnabled()) << name;
            EXPECT_FALSE(Box(form, name)->isChecked()) << name;
        }
        // For this family the O2 box named for minimum data is captioned "Max Data" and stays
        // usable.
        EXPECT_EQ(Box(form, "chk_O2MinData")->text(), "Max Data");
        EXPECT_TRUE(Box(form, "chk_O2MinData")->isEnabled());
        Ok(form);
    });
    // ...but the stored switches are the user's and stay.
    EXPECT_TRUE(GraphOptions.ShowTOX1Min);
    EXPECT_TRUE(GraphOptions.ShowLELMin);
    // OK wrote the kept switch to the settings file as "True".
    EXPECT_TRUE(Ini().contains("ShowTOX1Min=True\r\n"));
}

// A Halvex3 shows all six gas frames. With the methane bit set, the LEL displayed-data frame reads
// "CH4 Graph", while the HC and TOX3 user-defined frames keep their gas names.
TEST_F(GraphOptionsDialog, AHalvexReadingMethaneCaptionsItsCombustibleFramesCH4) {
    CurrentInstrumentType = Halvex3Model;
    HVX3VLCurrentSession = test::MakeSession(Halvex3Model);
    HVX3VLCurrentSession.SensorOptions[1] |= 0x20;  // methane
    Open([&](frmGraphOptions& form) {
        for (const char* gas : {"O2", "LEL", "HC", "TOX1", "TOX2", "TOX3"})
            EXPECT_TRUE(Shown(Control<QGroupBox>(form, QString("fra_%1_Displayed_Data").arg(gas)))) << gas;
        EXPECT_EQ(Control<QGroupBox>(form, "fra_LEL_Displayed_Data")->title(), "CH4 Graph");
        EXPECT_EQ(Control<QGroupBox>(form, "fra_HC_User_Defined")->title(), "HC Graph");
        EXPECT_EQ(Control<QGroupBox>(form, "fra_TOX3_User_Defined")->title(), "NH3 Graph");
    });
}

// In English the gas comes first ("O2 Graph"). In French the frame title is UITexts[173] followed
// by the gas name.
TEST_F(GraphOptionsDialog, OtherLanguagesPutTheGraphWordFirst) {
    Language = "Francais";
    Open([&](frmGraphOptions& form) {
        EXPECT_EQ(Control<QGroupBox>(form, "fra_O2_Displayed_Data")->title(), UITexts[173] + " O2");
    });
}

// Model 10 hides every gas frame, yet the general radio buttons still reflect the stored values. A
// line thickness of 3 checks button 2, so those buttons are numbered from thickness 1, while
// colour 0 and comments 2 check the same-numbered buttons.
TEST_F(GraphOptionsDialog, AModelWithoutGraphsShowsNoGasButTheStoredGeneralOptions) {
    CurrentInstrumentType = 10;
    GraphOptions.LineThickness = 3;
    GraphOptions.GraphColor = 0;
    GraphOptions.GraphCommentsDisplay = 2;
    Open([&](frmGraphOptions& form) {
        for (const char* gas : {"O2", "LEL", "HC", "TOX1", "TOX2", "TOX3"})
            EXPECT_FALSE(Shown(Control<QGroupBox>(form, QString("fra_%1_Displayed_Data").arg(gas)))) << gas;
        EXPECT_TRUE(Control<QRadioButton>(form, "opt_LineThickness(2)")->isChecked());
        EXPECT_TRUE(Control<QRadioButton>(form, "opt_GraphColor(0)")->isChecked());
        EXPECT_TRUE(Control<QRadioButton>(form, "opt_Comments(2)")->isChecked());
    });
}

// No button matches these values. Line thickness buttons 0 to 4 stand for 1 to 5, grid style
// buttons run 1 to 3 and tick style buttons 0 to 2, so 0, 0 and 7 leave every button unchecked.
TEST_F(GraphOptionsDialog, ValuesOutOfTheirRangeSelectNoOption) {
    GraphOptions.LineThickness = 0;
    GraphOptions.GridStyle = 0;
    GraphOptions.TickStyle = 7;
    Open([&](frmGraphOptions& form) {
        for (int i = 0; i < 5; ++i)
            EXPECT_FALSE(Control<QRadioButton>(form, QString("opt_LineThickness(%1)").arg(i))->isChecked()) << i;
        for (int i = 1; i <= 3; ++i)
            EXPECT_FALSE(Control<QRadioButton>(form, QString("opt_GridStyle(%1)").arg(i))->isChecked()) << i;
        for (int i = 0; i < 3; ++i)
            EXPECT_FALSE(Control<QRadioButton>(form, QString("opt_TickStyle(%1)").arg(i))->isChecked()) << i;
    });
}

// Scaling button 0 is the highest point, 1 the alarm setting and 2 user-defined. Only user-defined
// enables the limit boxes. With the grid off, its style buttons keep their checked state but are
// disabled.
TEST_F(GraphOptionsDialog, ScalingAndGridChoicesEnableWhatTheyGovern) {
    GraphOptions.HighPoint = true;
    GraphOptions.UserDefined = true;
    GraphOptions.ShowGrid = false;
    GraphOptions.TickStyle = 2;
    Open([&](frmGraphOptions& form) {
        // Both flags set: the highest point wins and the limits are shut.
        EXPECT_TRUE(Control<QRadioButton>(form, "opt_Scaling(0)")->isChecked());
        // WorkingGraphOptions is the dialog's own copy. It already shows the conflict resolved,
        // with UserDefined cleared before anything is saved.
        EXPECT_FALSE(form.WorkingGraphOptions.UserDefined);
        EXPECT_FALSE(Control<QLineEdit>(form, "txt_O2_Graph_Max")->isEnabled());
        Control<QRadioButton>(form, "opt_Scaling(2)")->click();
        EXPECT_TRUE(form.WorkingGraphOptions.UserDefined);
        EXPECT_FALSE(form.WorkingGraphOptions.HighPoint);
        EXPECT_TRUE(Control<QLineEdit>(form, "txt_TOX3_Graph_Tick_Interval")->isEnabled());
        Control<QRadioButton>(form, "opt_Scaling(1)")->click();
        EXPECT_FALSE(form.WorkingGraphOptions.UserDefined || form.WorkingGraphOptions.HighPoint);
        EXPECT_FALSE(Control<QLineEdit>(form, "txt_TOX3_Graph_Tick_Interval")->isEnabled());

        // Without the grid its styles keep their values but cannot change.
        QRadioButton* outside = Control<QRadioButton>(form, "opt_TickStyle(2)");
        EXPECT_TRUE(outside->isChecked());
        EXPECT_FALSE(outside->isEnabled());
        EXPECT_FALSE(Control<QRadioButton>(form, "opt_GridLineStyle(3)")->isEnabled());
        // This click turns ShowGrid from false to true, which enables the grid style buttons.
        Control<QCheckBox>(form, "chk_Display_Grid")->click();
        EXPECT_TRUE(form.WorkingGraphOptions.ShowGrid);
        EXPECT_TRUE(Control<QRadioButton>(form, "opt_GridStyle(1)")->isEnabled());
        Control<QRadioButton>(form, "opt_GridLineStyle(3)")->click();
        Control<QRadioButton>(form, "opt_LineThickness(4)")->click();
        EXPECT_EQ(form.WorkingGraphOptions.GridLineStyle, 3);
        // Line thickness button 4 stores 5, one more than its index.
        EXPECT_EQ(form.WorkingGraphOptions.LineThickness, 5);
        Ok(form);
    });
    // After OK the scale is written as a word, and the alarm-setting choice made last is the one
    // saved.
    EXPECT_TRUE(Ini().contains("GraphScale=AlarmSetting\r\n"));
    EXPECT_TRUE(Ini().contains("ShowGrid=True\r\n"));
}

// ---- Check boxes --------------------------------------------------------------------------------

TEST_F(GraphOptionsDialog, TemperatureScalesAndHCUnitsExcludeEachOther) {
    // Fahrenheit and Celsius for the same gas exclude each other, and unchecking one does not
    // check the other back on. The two HC unit boxes act like radio buttons: clicking the checked
    // one leaves it checked.
    Open([&](frmGraphOptions& form) {
        QCheckBox* f = Box(form, "chk_TOX2_TemperatureF");
        QCheckBox* c = Box(form, "chk_TOX2_Temperature_Celsius");
        c->click();
        f->click();
        EXPECT_TRUE(f->isChecked());
        EXPECT_FALSE(c->isChecked());
        EXPECT_TRUE(form.WorkingGraphOptions.ShowTOX2FahrenheitTemperature);
        EXPECT_FALSE(form.WorkingGraphOptions.ShowTOX2CelsiusTemperature);
        f->click();  // unchecking one leaves the other off
        EXPECT_FALSE(c->isChecked());
        EXPECT_FALSE(form.WorkingGraphOptions.ShowTOX2FahrenheitTemperature);

        QCheckBox* volume = Box(form, "chk_HC_Graph_Percent_By_Volume(0)");
        QCheckBox* ppm = Box(form, "chk_HC_Graph_Percent_By_Volume(1)");
        EXPECT_TRUE(ppm->isChecked());
        volume->click();
        EXPECT_TRUE(form.WorkingGraphOptions.ViewHCDataByVolume);
        EXPECT_FALSE(ppm->isChecked());
        volume->click();  // unchecking changes nothing
        EXPECT_TRUE(form.WorkingGraphOptions.ViewHCDataByVolume);
        ppm->click();
        EXPECT_FALSE(form.WorkingGraphOptions.ViewHCDataByVolume);

        // The two TOX averages are separate switches.
        Box(form, "chk_TOX1_Average")->click();
        EXPECT_TRUE(form.WorkingGraphOptions.ShowTOX1Average);
        EXPECT_FALSE(form.WorkingGraphOptions.ShowTOX2Average);
        Ok(form);
    });
    EXPECT_TRUE(Ini().contains("ViewHCDataByVolume=False\r\n"));
    // This also checks the key order, with ShowTOX1STEL written directly after ShowTOX1Average.
    EXPECT_TRUE(Ini().contains("ShowTOX1Average=True\r\nShowTOX1STEL"));
    EXPECT_TRUE(Ini().contains("ShowTOX2Average=False\r\n"));
}

// ---- Limit boxes --------------------------------------------------------------------------------

struct LimitCase {
    // edited is the box under test and text is what it is given. refusal is the UI text index of
    // the expected message. stored is the field's value afterwards: the default 20, 0 or 10 when
    // refused.
    frmGraphOptions::Limit edited;
    const char* text;
    const char* other;  // the gas's other box of the Max/Min pair
    int refusal;        // UI text of the message, 0 when accepted
    int stored;

    // The printed case shows the box and its text, so a failing row is identifiable.
    friend void PrintTo(const LimitCase& c, std::ostream* os) { *os << c.edited << " \"" << c.text << "\""; }
};

// Mixing the fixture with a parameter interface gives each row Open and the message box recorder.
class LimitBoxes : public GraphOptionsDialog, public ::testing::WithParamInterface<LimitCase> {};

// The value a box leaves: refused with its message, the box still marked
// edited and nothing stored; or stored as a whole number, halves to even.
TEST_P(LimitBoxes, AreCheckedOnLeavingThemAsTheyWouldBeStored) {
    const LimitCase& c = GetParam();
    Open([&](frmGraphOptions& form) {
        // User-defined scaling enables the limit boxes before they are filled.
        Control<QRadioButton>(form, "opt_Scaling(2)")->click();
        const auto box = [&](frmGraphOptions::Limit limit) { return form.Gases[GraphSlot::TOX1].limits[limit]; };
        const frmGraphOptions::Limit other = c.edited == frmGraphOptions::Min ? frmGraphOptions::Max : frmGraphOptions::Min;
        // The tick interval has no partner box, so only Max and Min set the other box of their
        // pair.
        if (c.edited != frmGraphOptions::Ticks) box(other)->setText(c.other);
        // The flags are cleared after the partner is filled, so only the next setText marks a box
        // edited. That box is the only one ValidateLimitBox will check.
        form.LimitBoxEdited.fill(false);
        box(c.edited)->setText(c.text);
        const bool accepted = form.ValidateLimitBox(GraphSlot::TOX1, c.edited);
        // This picks the TOX1 field by the Limit value used as an index into the array. It relies
        // on Max, Min and Ticks being 0, 1 and 2.
        const int field = form.WorkingGraphOptions.*(std::array{&R::TOX1GraphMax, &R::TOX1GraphMin,
                                                                &R::TOX1GraphTickInterval}[c.edited]);
        // The edited flags form one flat array, indexed by the gas slot times LimitCount plus the
        // box.
        const bool edited = form.LimitBoxEdited[std::size_t(GraphSlot::TOX1 * frmGraphOptions::LimitCount + c.edited)];
        // When a value is accepted, no message appears, the value is stored and the edited flag is
        // cleared. When it is refused, one information box titled "Graph Scaling Error" appears,
        // the field keeps its old value and the flag stays set.
        if (c.refusal == 0) {
            EXPECT_TRUE(accepted);
            EXPECT_TRUE(boxes.calls().isEmpty());
            EXPECT_EQ(field, c.stored);
            EXPECT_FALSE(edited);
        } else {
            EXPECT_FALSE(accepted);
            ASSERT_EQ(boxes.calls().size(), 1);
            EXPECT_EQ(boxes.calls()[0].prompt, UITexts[c.refusal]);
            EXPECT_EQ(boxes.calls()[0].title, "Graph Scaling Error");
            EXPECT_EQ(boxes.calls()[0].buttons, Mb::Information);
            EXPECT_EQ(field, c.stored);
            EXPECT_TRUE(edited);
        }
    });
}

constexpr auto Max = frmGraphOptions::Max;
constexpr auto Min = frmGraphOptions::Min;
constexpr auto Ticks = frmGraphOptions::Ticks;

INSTANTIATE_TEST_SUITE_P(
    Values, LimitBoxes,
    ::testing::Values(LimitCase{Max, "5", "5", 174, 20}, LimitCase{Max, "5", "6", 174, 20},
                      LimitCase{Max, "5.4", "5", 174, 20}, LimitCase{Max, "5.6", "5", 0, 6},
                      LimitCase{Max, "12.5", "0", 0, 12}, LimitCase{Max, "13.5", "0", 0, 14},
                      LimitCase{Max, "ten", "0", 176, 20}, LimitCase{Max, "1,5", "0", 176, 20},
                      LimitCase{Max, "8", "abc", 0, 8},  // a Min that is no number counts as 0
                      LimitCase{Min, "5", "5", 177, 0}, LimitCase{Min, "-2.5", "5", 0, -2},
                      LimitCase{Min, ".5", "5", 178, 0}, LimitCase{Ticks, "0", "", 0, 0},
                      LimitCase{Ticks, "30", "", 0, 30}, LimitCase{Ticks, "31", "", 179, 10},
                      LimitCase{Ticks, "-1", "", 179, 10}, LimitCase{Ticks, "x", "", 180, 10}));

// The text is set before the flags are cleared, so the box counts as unedited. Validation passes
// without a message and the stored maximum stays at its default of 20.
TEST_F(GraphOptionsDialog, ABoxNeverEditedIsNotChecked) {
    Open([&](frmGraphOptions& form) {
        QLineEdit* max = Control<QLineEdit>(form, "txt_LEL_Graph_Max");
        max->setText("nonsense");
        form.LimitBoxEdited.fill(false);
        EXPECT_TRUE(form.ValidateLimitBox(GraphSlot::LEL, frmGraphOptions::Max));
        EXPECT_TRUE(boxes.calls().isEmpty());
        EXPECT_EQ(form.WorkingGraphOptions.LELGraphMax, 20);
    });
}

// Focus changes only reach an active window with the box shown. So the window is activated and tab
// page 1 selected before real focus moves drive validation.
TEST_F(GraphOptionsDialog, LeavingAnEditedBoxChecksIt) {
    Open([&](frmGraphOptions& form) {
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        form.sst_Graph_Options->setCurrentIndex(1);
        Control<QRadioButton>(form, "opt_Scaling(2)")->click();
        QLineEdit* max = Control<QLineEdit>(form, "txt_O2_Graph_Max");
        max->setFocus(Qt::TabFocusReason);
        // Letters are no part of a number: the box refuses them as they are typed.
        test::BeepCounter beeps;
        QTest::keyClicks(max, "1abc-");
        // "a", "b" and "c" are refused with a beep each, while "1" and "-" are accepted. The box
        // is left holding "1-", which is no number.
        EXPECT_EQ(beeps.count, 3);
        EXPECT_EQ(max->text(), "1-");
        // Moving focus out of the Max box validates it, raising the not-a-number message (176).
        Control<QLineEdit>(form, "txt_O2_Graph_Min")->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(boxes.calls().size(), 1);
        EXPECT_EQ(boxes.calls()[0].prompt, UITexts[176]);
        // OK checks the box again and stays open while it is refused.
        Ok(form);
        // OK validates the box again, shows a second message and leaves the dialog open.
        EXPECT_EQ(boxes.calls().size(), 2);
        EXPECT_TRUE(form.isVisible());
        max->setText("25");
        Ok(form);
        EXPECT_FALSE(form.isVisible());
    });
    // Once "25" is accepted, OK closes the dialog and copies the working options, user-defined
    // scaling included, into GraphOptions.
    EXPECT_EQ(GraphOptions.O2GraphMax, 25);
    EXPECT_TRUE(GraphOptions.UserDefined);
}

// ---- OK, Cancel and the close box ------------------------------------------------------------

struct ForcingCase {
    // set switches on some series for a gas. peak names the peak switch checked afterwards, and
    // peakAfter is its expected state.
    const char* name;
    std::function<void(R&)> set;
    bool R::*peak;
    bool peakAfter;

    friend void PrintTo(const ForcingCase& c, std::ostream* os) { *os << c.name; }
};

class OkForcesAPeak : public ::testing::TestWithParam<ForcingCase> {};

TEST_P(OkForcesAPeak, OnlyOnGraphsLeftWithoutASeries) {
    // All six peaks are cleared first, so each row's set alone decides whether a gas has a series.
    R options;
    for (bool R::*peak : {&R::ShowO2Peak, &R::ShowLELPeak, &R::ShowHCPeak, &R::ShowTOX1Peak, &R::ShowTOX2Peak,
                          &R::ShowTOX3Peak})
        options.*peak = false;
    GetParam().set(options);
    const R before = options;
    // A minimum counts as a series for TOX1 but not for LEL or HC. A gas left with nothing, like
    // TOX2 in the first row, gets its peak back.
    ForcePeakSeries(options);
    EXPECT_EQ(options.*GetParam().peak, GetParam().peakAfter);
    // The expected value is the snapshot with the result's peak switches copied in. So the
    // equality fails only if some field other than a peak changed.
    R expected = before;
    for (bool R::*peak : {&R::ShowO2Peak, &R::ShowLELPeak, &R::ShowHCPeak, &R::ShowTOX1Peak, &R::ShowTOX2Peak,
                          &R::ShowTOX3Peak})
        expected.*peak = options.*peak;
    EXPECT_TRUE(options == expected) << "only peaks change";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OkForcesAPeak,
    ::testing::Values(ForcingCase{"NothingOnTOX2", [](R&) {}, &R::ShowTOX2Peak, true},
                      ForcingCase{"OnlyLELMin", [](R& o) { o.ShowLELMin = true; }, &R::ShowLELPeak, true},
                      ForcingCase{"OnlyHCMin", [](R& o) { o.ShowHCMin = true; }, &R::ShowHCPeak, true},
                      ForcingCase{"OnlyTOX1Min", [](R& o) { o.ShowTOX1Min = true; }, &R::ShowTOX1Peak, false},
                      ForcingCase{"OnlyO2Max", [](R& o) { o.ShowO2MaxData = true; }, &R::ShowO2Peak, false},
                      ForcingCase{"OnlyTOX3Celsius", [](R& o) { o.ShowTOX3CelsiusTemperature = true; },
                                  &R::ShowTOX3Peak, false},
                      ForcingCase{"OnlyLELVoltage", [](R& o) { o.ShowLELVoltage = true; }, &R::ShowLELPeak, false},
                      ForcingCase{"OnlyTOX2TWA", [](R& o) { o.ShowTOX2TWA = true; }, &R::ShowTOX2Peak, false}),
    [](const ::testing::TestParamInfo<ForcingCase>& info) { return info.param.name; });

// Unchecking the TOX2 peak leaves TOX2 with no series, so OK turns it back on. The file shows the
// peak as True, the [Graph] section starts with ShowO2Peak, and Changed is set for a redraw.
TEST_F(GraphOptionsDialog, OkWithoutEditsRewritesTheSettingsAndAsksForARedraw) {
    GraphOptions.Changed = false;
    Open([&](frmGraphOptions& form) {
        Box(form, "chk_TOX2_PEAKGraph")->click();  // every TOX2 series off
        Ok(form);
        EXPECT_FALSE(form.isVisible());
    });
    EXPECT_TRUE(GraphOptions.Changed);
    EXPECT_TRUE(Ini().contains("[Graph]\r\nShowO2Peak=True\r\n"));
    EXPECT_TRUE(Ini().contains("ShowTOX2Peak=True\r\n"));
    EXPECT_TRUE(boxes.calls().isEmpty());
}

// The baseline file is written first. The close box leaves Changed as it was, at true, while
// Cancel clears it. Neither keeps the O2 average edit or touches the file.
TEST_F(GraphOptionsDialog, CancelAndTheCloseBoxDropTheEdits) {
    ASSERT_TRUE(WriteIniFile());
    const QByteArray stored = Ini();
    GraphOptions.Changed = true;
    Open([&](frmGraphOptions& form) {
        Box(form, "chk_O2_Average")->click();
        form.close();
    });
    EXPECT_TRUE(GraphOptions.Changed);
    EXPECT_FALSE(GraphOptions.ShowO2Average);
    Open([&](frmGraphOptions& form) {
        Box(form, "chk_O2_Average")->click();
        Control<QPushButton>(form, "CB(1)")->click();
    });
    EXPECT_FALSE(GraphOptions.Changed);
    EXPECT_FALSE(GraphOptions.ShowO2Average);
    EXPECT_EQ(Ini(), stored);
}

// The file holds ShowTOX1STEL true while memory holds false. The dialog's box follows the
// in-memory copy, yet GraphOptions is reloaded from the file when the dialog opens. Non-graph
// settings such as ShowTempAlarm and AutoDLHours keep their in-memory values.
TEST_F(GraphOptionsDialog, OpeningReadsOnlyTheGraphSettings) {
    GraphOptions.ShowTOX1STEL = true;
    ASSERT_TRUE(WriteIniFile());
    GraphOptions.ShowTOX1STEL = false;  // the copy edited is the one in memory
    ShowTempAlarm = false;
    AutoDLHours = 7;
    Open([&](frmGraphOptions& form) {
        EXPECT_FALSE(Box(form, "chk_TOX1_STELGraph")->isChecked());
        EXPECT_TRUE(GraphOptions.ShowTOX1STEL);
    });
    EXPECT_FALSE(ShowTempAlarm);
    EXPECT_EQ(AutoDLHours, 7);
}

// IniPath points into a folder that does not exist, so writing on OK fails. The failure is
// reported with a single critical message box.
TEST_F(GraphOptionsDialog, ASettingsFileThatCannotBeWrittenIsReported) {
    IniPath = app.file("no such folder/Fenlor.ini");
    Open([&](frmGraphOptions& form) {
        Box(form, "chk_O2_Average")->click();
        Ok(form);
    });
    ASSERT_EQ(boxes.calls().size(), 1);
    EXPECT_EQ(boxes.calls()[0].buttons, Mb::Critical);
    EXPECT_TRUE(boxes.calls()[0].prompt.contains("could not be saved"));
    EXPECT_TRUE(GraphOptions.ShowO2Average);  // the choice holds for this run
}

}  // namespace
