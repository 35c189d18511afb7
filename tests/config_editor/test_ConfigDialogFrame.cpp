// The configuration dialog's frame: the family contract, the closing
// commands and their result codes, the captions, tabs and buttons by family,
// the name lists, and every control under its name.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

#include "config_editor/ConfigTestFamily.h"
#include "core/Settings.h"
#include "core/UITexts.h"
#include "core/frmMain.h"
#include "platform/MSFlexGrid.h"
#include "platform/SpinButton.h"
#include "platform/WidgetColours.h"
#include "support/LongestValues.h"
#include "support/TextFit.h"

using namespace fenlor;
using namespace fenlor::test;

namespace {

// The colours the status label's text is compared against; Green is the half-intensity (0, 128,
// 0), so a status drawn in full-intensity green would not match.
const QColor Red(255, 0, 0);
const QColor Green(0, 128, 0);

// Reads the WindowText role, the role a QLabel paints its text with, so the tests check the colour
// the label actually draws rather than any other role of its palette.
QColor TextColour(const QLabel* label) { return label->palette().color(QPalette::WindowText); }

using ConfigDialogTest = ConfigDialogFixture;

}  // namespace

// ---- The family contract ----------------------------------------------------------

TEST_F(ConfigDialogTest, TheContractFillsWhileLoadingThenShowsGreenAndReadsBackTheResult) {
    // The result code and both click flags start nonzero, so the checks inside the fill can show
    // that the contract reset all three to 0 before it called the family's fill.
    ConfigFormResult = 99;
    TOX1PlusGasClickArmed = TOX2PlusGasClickArmed = 1;
    // The lambda runs as the family's fill. The form's FormIsLoading is expected false here, while
    // log.LoadingWhileFilling, checked after the run, is expected true, so the test holds both
    // states at once.
    UseFamily("Vexa 5", [](frmVexaConfig& form) {
        EXPECT_EQ(ConfigFormResult, 0);
        EXPECT_EQ(TOX1PlusGasClickArmed, 0);
        EXPECT_EQ(TOX2PlusGasClickArmed, 0);
        EXPECT_FALSE(form.FormIsLoading);
        form.ShowModifiedStatus();  // a fill's own edits turn it red
    });
    bool shown = false;
    // Run shows the dialog and calls the lambda once it is up; clicking CB[1] closes it and Run
    // returns the result code. Although the fill called ShowModifiedStatus, the shown dialog reads
    // text 907 in green, so the status is set again after the fill returns.
    const int result = Run([&](frmVexaConfig& form) {
        shown = form.isVisible();
        EXPECT_FALSE(LoadingConfigForm);
        EXPECT_EQ(form.lbl_Upload_Status->text(), UIText(907));
        EXPECT_EQ(TextColour(form.lbl_Upload_Status), Green);
        // Vexa 5 opens on tab 0; the test at the Features tab shows the one family that opens
        // elsewhere.
        EXPECT_EQ(form.sst_Config_Tabs->currentIndex(), 0);
        form.CB[1]->click();
    });
    EXPECT_TRUE(shown);
    // One fill per opening, and exactly one read-back carrying the same 10 that Run returned; once
    // the dialog has closed the form is no longer loaded.
    EXPECT_EQ(log.Fills, 1);
    EXPECT_TRUE(log.LoadingWhileFilling);
    EXPECT_EQ(result, 10);
    EXPECT_EQ(log.ReadBackResults, QList<int>({10}));
    EXPECT_FALSE(IsLoaded<frmVexaConfig>());
}

// The family names its channels before the dialog loads, so the captions
// built from the names are this instrument's from the first opening on.
TEST_F(ConfigDialogTest, TheFamilyNamesItsChannelsBeforeTheDialogLoads) {
    ConfigFamily family = TestFamily(records, log, false, {});
    // Starts true, so if the dialog never calls NameChannels the flag stays true and the check
    // below fails; a hook that runs after loading also leaves it true.
    bool loadedWhileNaming = true;
    family.NameChannels = [&loadedWhileNaming] {
        loadedWhileNaming = IsLoaded<frmVexaConfig>();
        GasNameTOX1 = "NO2";
        GasNameTOX2 = "Cl2";
        GasNameTOX3 = "HCN";
    };
    RegisterConfigFamily("Vexa 5", family);
    SelectInstrument(ModelOfName("Vexa 5"));
    QStringList captions;
    // The captions are read while the dialog is shown, after loading has used the three names set
    // by the hook.
    Run([&captions](frmVexaConfig& form) {
        captions << form.fra_TOX1Alarms->title() << form.fra_TOX2Alarms->title() << form.fra_TOX3Alarms->title()
                 << form.txt_Sensor_name_TOX1->text() << form.lbl_TOX2_Autocal->text();
        form.CB[2]->click();
    });
    EXPECT_FALSE(loadedWhileNaming);
    // Frame titles and the autocal label take the name plus " Sensor", while the sensor-name box
    // takes the bare name: "Cl2" becomes "Cl2 Sensor" but txt_Sensor_name_TOX1 reads "NO2".
    EXPECT_EQ(captions, (QStringList{"NO2 Sensor", "Cl2 Sensor", "HCN Sensor", "NO2", "Cl2 Sensor"}));
}

TEST_F(ConfigDialogTest, EachClosingCommandGivesItsResultByFamily) {
    // One row per opening: the family to select, the action that closes the dialog, and the result
    // code Run and the read-back must both report.
    struct Case {
        const char* family;
        std::function<void(frmVexaConfig&)> close;
        int result;
    };
    const Case cases[] = {
        {"Vexa Lite", [](frmVexaConfig& f) { f.CB[1]->click(); }, 10},
        {"Dorrun", [](frmVexaConfig& f) { f.CB[1]->click(); }, 10},
        {"Vexa Lite", [](frmVexaConfig& f) { f.CB[2]->click(); }, 20},
        {"KiroPro", [](frmVexaConfig& f) { f.CB[2]->click(); }, 20},
        {"KiroPro", [](frmVexaConfig& f) { f.CB[10]->click(); }, 30},
        // The close box (and Escape) keep the result the family set.
        {"Halvex 3", [](frmVexaConfig& f) { f.close(); }, 0},
        {"Vexa 5", [](frmVexaConfig& f) { QTest::keyClick(&f, Qt::Key_Escape); }, 0},
        // File > Exit cancels for the multi-gas families only.
        {"Vexa Ultra", [](frmVexaConfig& f) { f.mnuFileItem[6]->trigger(); }, 20},
        {"Vexa 5", [](frmVexaConfig& f) { f.mnuFileItem[6]->trigger(); }, 20},
        {"Halvex 3", [](frmVexaConfig& f) { f.mnuFileItem[6]->trigger(); }, 20},
        {"Dorrun", [](frmVexaConfig& f) { f.mnuFileItem[6]->trigger(); }, 0},
        {"Sableon", [](frmVexaConfig& f) { f.mnuFileItem[6]->trigger(); }, 0},
        {"KiroVision IR", [](frmVexaConfig& f) { f.mnuFileItem[6]->trigger(); }, 0},
    };
    // Each case starts from an empty log, so ReadBackResults holds only this case's result, and
    // ends by restoring the registries, so the next UseFamily does not see this case's family.
    for (const Case& c : cases) {
        log = {};
        UseFamily(c.family);
        EXPECT_EQ(Run(c.close), c.result) << c.family;
        EXPECT_EQ(log.ReadBackResults, QList<int>({c.result})) << c.family;
        // Lets pending events run before the form is checked as unloaded, so an unload posted by
        // the close is counted.
        QCoreApplication::processEvents();
        EXPECT_FALSE(IsLoaded<frmVexaConfig>()) << c.family;
        RestoreFamilyRegistries();
    }
}

TEST_F(ConfigDialogTest, ClosingAfterAnEditKeepsTheEditButUploadsNothing) {
    // The stored level is in tenths: 195 shows as 19.5, and typing "18.0" must store 180.
    records.Sensors[ConfigSlot::O2].LowAlarm = 195;
    UseFamily("Vexa Lite", [this](frmVexaConfig& form) {
        ShowLevel(form.Sspn_O2_Low_Alarm, records.Sensors[ConfigSlot::O2], 195, 0, 20);
    });
    const int result = Run([](frmVexaConfig& form) {
        TypeAndLeave(form.Sspn_O2_Low_Alarm, "18.0");
        // Closing by the close box returns 0, yet the record below already holds 180, so leaving
        // the field writes the edit into the records while the zero result leaves the upload
        // undone.
        form.close();
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(records.Sensors[ConfigSlot::O2].LowAlarm, 180);
}

// A model with no registered family makes Run return 0 without showing anything, so the lambda
// never runs and no form is left loaded.
TEST_F(ConfigDialogTest, AModelWithoutAConfigurationFamilyOpensNothing) {
    // The Kiro Ultra has a dialog of its own.
    SelectInstrument(ModelOfName("Kiro Ultra"));
    bool shown = false;
    EXPECT_EQ(Run([&](frmVexaConfig&) { shown = true; }), 0);
    EXPECT_FALSE(shown);
    EXPECT_FALSE(IsLoaded<frmVexaConfig>());
}

TEST_F(ConfigDialogTest, TheMainWindowIsDisabledWhileTheDialogIsOpen) {
    // The main window is loaded first, so its enabled state can be read while the dialog is open
    // and again after it closes.
    frmMain& main = LoadedForm<frmMain>();
    UseFamily("Vexa Lite");
    Run([&](frmVexaConfig& form) {
        EXPECT_FALSE(main.isEnabled());
        form.CB[2]->click();
    });
    // The main window is enabled again only after pending events run, so the check follows
    // processEvents.
    QCoreApplication::processEvents();
    EXPECT_TRUE(main.isEnabled());
    UnloadForm<frmMain>();
}

TEST_F(ConfigDialogTest, TheSearchResultsConfigureButtonRunsTheFamilysOperation) {
    UseFamily("Halvex 3");
    frmDownload& results = LoadedForm<frmDownload>();
    results.CommandBtnEnable();
    // Registers under the code 3 a Configure operation that simply opens the configuration dialog,
    // so clicking the results form's Configure button goes through the same contract as Run.
    FamilyOperations operations;
    operations.Configure = [](frmDownload&, int) { LoadConfigurationForm(); };
    RegisterFamilyOperations(3, operations);
    // Answers the dialog as soon as it opens modally by clicking CB[1], so the test needs no user;
    // the read-back of 10 proves the whole path ran.
    ModalResponderScope responder([](QDialog& dialog) {
        static_cast<frmVexaConfig&>(dialog).CB[1]->click();
        return 0;
    });
    results.CBConfigure->click();
    EXPECT_EQ(log.ReadBackResults, QList<int>({10}));
}

// ---- Loading, captions and layout by family ------------------------------------------

TEST_F(ConfigDialogTest, CaptionsAndStatusTextFollowTheFamily) {
    // Families differ in whether the caption carries the serial number 4711, and Dorrun, Sableon
    // and KiroLtd show the plain "Upload Status" instead of naming the instrument; KiroLtd's
    // caption has no model name at all.
    const struct {
        const char* family;
        QString caption;
        QString status;
    } cases[] = {
        {"Vexa Ultra", "Vexa Ultra Configuration Settings", "Configuration from Vexa Ultra"},
        {"Vexa 5", "Vexa 5 Configuration Settings (Serial #: 4711)", "Configuration from Vexa 5"},
        {"Vexa Lite", "Vexa Lite Configuration Settings (Serial #: 4711)", "Configuration from Vexa Lite"},
        {"Halvex 3", "Halvex 3 Configuration Settings", "Configuration from Halvex 3"},
        {"Dorrun", "Dorrun Configuration Settings (Serial #: 4711)", "Upload Status"},
        {"Sableon", "Sableon Configuration Settings (Serial #: 4711)", "Upload Status"},
        {"KiroLtd", "Configuration Settings", "Upload Status"},
    };
    for (const auto& c : cases) {
        UseFamily(c.family);
        // Unloading before LoadedForm makes each case load a fresh form for its own family rather
        // than reuse the previous case's form.
        UnloadForm<frmVexaConfig>();
        frmVexaConfig& form = LoadedForm<frmVexaConfig>();
        EXPECT_EQ(form.windowTitle(), c.caption) << c.family;
        EXPECT_EQ(form.lbl_Upload_Status->text(), c.status) << c.family;
        EXPECT_EQ(TextColour(form.lbl_Upload_Status), Green) << c.family;
        EXPECT_EQ(form.SelectedInstrumentName, c.family);
        UnloadForm<frmVexaConfig>();
    }
}

// Checks the form as loaded, not as shown: tabs 0, 1, 2, 3 and 5 are visible for every family,
// tabs 4 and 6 only for the families that carry sensor and user settings, and tabs 7 and 8 never.
TEST_F(ConfigDialogTest, TabsAndButtonsShownByFamily) {
    const struct {
        const char* family;
        bool sensorAndUserTabs;
        bool currentSettings;
        bool tox3;
        bool dilution;
    } cases[] = {
        {"Vexa Ultra", true, true, false, false}, {"Vexa 5", true, false, true, false},
        {"Vexa Lite", true, false, false, false}, {"Halvex 3", true, false, true, true},
        {"Dorrun", false, false, false, false},    {"KiroPro", false, false, false, false},
        {"KiroVision EX", false, false, false, false},
    };
    for (const auto& c : cases) {
        UseFamily(c.family);
        UnloadForm<frmVexaConfig>();
        frmVexaConfig& form = LoadedForm<frmVexaConfig>();
        QTabWidget* tabs = form.sst_Config_Tabs;
        for (int tab : {0, 1, 2, 3, 5}) EXPECT_TRUE(tabs->isTabVisible(tab)) << c.family << tab;
        EXPECT_EQ(tabs->isTabVisible(4), c.sensorAndUserTabs) << c.family;
        EXPECT_EQ(tabs->isTabVisible(6), c.sensorAndUserTabs) << c.family;
        EXPECT_FALSE(tabs->isTabVisible(7));
        EXPECT_FALSE(tabs->isTabVisible(8));
        // After loading, the current tab is 2 for every family, while the opening test below sees
        // tab 0 for most families once shown, so the opening tab is chosen when the dialog is
        // shown.
        EXPECT_EQ(tabs->currentIndex(), 2) << "the tab of the dialog's design";
        EXPECT_EQ(!form.fra_CurrentDefaults->isHidden(), c.currentSettings) << c.family;
        EXPECT_EQ(!form.txt_Current_User->isHidden(), c.currentSettings) << c.family;
        EXPECT_EQ(!form.fra_TOX3Alarms->isHidden(), c.tox3) << c.family;
        EXPECT_EQ(!form.Sspn_TOX3_Autocal->isHidden(), c.tox3) << c.family;
        EXPECT_EQ(!form.fra_Dilution_Alarms->isHidden(), c.dilution) << c.family;
        for (int button : {0, 1, 2, 16}) EXPECT_FALSE(form.CB[button]->isHidden()) << c.family << button;
        // CB[10] is hidden for every family listed, though clicking it for KiroPro still closes
        // with result 30 in the closing-command table.
        EXPECT_TRUE(form.CB[10]->isHidden()) << c.family;
        EXPECT_TRUE(form.lbl_perByVolDesc->isHidden());
        UnloadForm<frmVexaConfig>();
    }
}

TEST_F(ConfigDialogTest, TheVexaUltraOpensOnTheFeaturesTabAndEveryOtherFamilyOnTheAlarmsTab) {
    for (const char* family : {"Vexa Ultra", "Vexa Lite", "Dorrun"}) {
        UseFamily(family);
        int tab = -1;
        Run([&](frmVexaConfig& form) {
            tab = form.sst_Config_Tabs->currentIndex();
            form.CB[2]->click();
        });
        // Only the Vexa Ultra is expected on tab 2; Vexa Lite and Dorrun open on tab 0.
        EXPECT_EQ(tab, QString(family) == "Vexa Ultra" ? 2 : 0) << family;
    }
}

// The serial-number pages are hidden at load and never shown: no key that
// walks the tabs reaches them, whatever tab it starts from.
TEST_F(ConfigDialogTest, TheSerialNumberPagesAreReachedByNoKey) {
    // Each key walks the tabs in its own way; Ctrl with Tab, Backtab, PageDown and PageUp are the
    // tab widget's own page keys, and Right moves along the tab bar.
    const struct {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } keys[] = {{"Ctrl+Tab", Qt::Key_Tab, Qt::ControlModifier},
                {"Ctrl+Shift+Tab", Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier},
                {"Ctrl+PgDn", Qt::Key_PageDown, Qt::ControlModifier},
                {"Ctrl+PgUp", Qt::Key_PageUp, Qt::ControlModifier},
                {"Right", Qt::Key_Right, Qt::NoModifier}};
    for (const char* family : {"Vexa 5", "Vexa Ultra", "Dorrun", "KiroPro"}) {
        UseFamily(family);
        int shown = 0;
        Run([&](frmVexaConfig& form) {
            ++shown;
            QTabWidget* tabs = form.sst_Config_Tabs;
            // While shown, the tab widget holds seven tabs and neither serial-number box is
            // visible.
            EXPECT_EQ(tabs->count(), 7) << family;
            EXPECT_FALSE(form.txt_Real_Serial_Number->isVisible());
            EXPECT_FALSE(form.txt_SCV_SerNum->isVisible());
            for (const auto& k : keys) {
                // Every key starts from tab 0, so one key's walk does not begin where the previous
                // one stopped.
                tabs->setCurrentIndex(0);
                for (int press = 0; press < 2 * 9; ++press) {
                    // Presses alternate between the tab bar and the tab widget, nine on each, more
                    // presses than there are tabs, so each walk passes every tab it can reach from
                    // either target.
                    QTest::keyClick(press % 2 ? static_cast<QWidget*>(tabs) : tabs->tabBar(), k.key, k.modifiers);
                    const QWidget* page = tabs->currentWidget();
                    ASSERT_NE(page, nullptr);
                    EXPECT_TRUE(tabs->isTabVisible(tabs->currentIndex())) << family << " " << k.name;
                    // "sst_Config_Tabs(7)" and "sst_Config_Tabs(8)" are the object names of the
                    // serial-number pages; the current page must never be one of them.
                    EXPECT_TRUE(page->objectName() != "sst_Config_Tabs(7)" &&
                                page->objectName() != "sst_Config_Tabs(8)")
                        << family << " " << k.name;
                }
            }
        });
    }
}

// Every tab the family shows is whole on the bar, and choosing any tab never
// scrolls the bar away from its first tab.
TEST_F(ConfigDialogTest, TheTabBarShowsEveryTabWholeFromTheFirst) {
    for (const char* family : {"Vexa Ultra", "Vexa 5", "Dorrun", "KiroVision EX"}) {
        UseFamily(family);
        int shown = 0;
        Run([&](frmVexaConfig& form) {
            ++shown;
            QTabWidget* tabs = form.sst_Config_Tabs;
            QTabBar* bar = tabs->tabBar();
            // For each visible tab in turn, that tab is chosen and events run so the bar lays out
            // and any scrolling happens before the positions are read.
            for (int chosen = 0; chosen < tabs->count(); ++chosen) {
                if (!tabs->isTabVisible(chosen)) continue;
                tabs->setCurrentIndex(chosen);
                QApplication::processEvents();
                int previousRight = -1;
                for (int tab = 0; tab < tabs->count(); ++tab) {
                    if (!tabs->isTabVisible(tab)) continue;
                    const QRect place = bar->tabRect(tab);
                    QString caption = bar->tabText(tab);
                    caption.remove('&');
                    // The first visible tab must begin at x = 0; if choosing a later tab had
                    // scrolled the bar, this left edge would be negative.
                    if (previousRight < 0) {
                        EXPECT_EQ(place.left(), 0) << family << " with tab " << chosen << " chosen";
                    }
                    // Right edges must increase from tab to tab and stay inside the bar's width,
                    // so no visible tab overlaps another or is cut off on the right.
                    EXPECT_GT(place.right(), previousRight) << family << " tab " << tab;
                    EXPECT_LE(place.right(), bar->width() - 1) << family << " tab " << tab << " with tab " << chosen;
                    // The '&' is removed first because it marks the mnemonic and is not drawn, so
                    // the measured caption is the width the text actually takes.
                    EXPECT_GE(place.width(), bar->fontMetrics().horizontalAdvance(caption)) << family << " tab " << tab;
                    previousRight = place.right();
                }
            }
        });
        // Proves the lambda ran; if the dialog never showed, none of the checks above would have
        // run and the test would otherwise pass.
        EXPECT_EQ(shown, 1) << "the dialog was not shown for the " << family;
    }
}

TEST_F(ConfigDialogTest, TabChangesSetTheHelpContext) {
    UseFamily("Vexa 5");
    frmVexaConfig& form = LoadedForm<frmVexaConfig>();
    for (int tab = 0; tab <= 6; ++tab) {
        form.sst_Config_Tabs->setCurrentIndex(tab);
        // Each tab sets its own help context: tab 0 gives 1018 and tab 6 gives 1024.
        EXPECT_EQ(form.sst_Config_Tabs->property("HelpContextID").toInt(), 1018 + tab);
    }
}

TEST_F(ConfigDialogTest, TranslationCaptionsTheCombustibleChannelByItsDisplay) {
    const struct {
        const char* family;
        bool ch4Flag;
        const char* word;
        int frame;
    } cases[] = {{"Vexa Lite", false, "LEL", 654}, {"Vexa Lite", true, "CH4", 677}, {"Dorrun", true, "LEL", 654},
                 {"KiroVision IR", true, "CH4", 677}, {"KiroPro", true, "LEL", 654}};
    for (const auto& c : cases) {
        records.OptionBytes = {};
        // Setting the CH4 mask in its option byte asks for the methane display; Vexa Lite and
        // KiroVision IR then caption the channel "CH4" with frame text 677, while Dorrun and
        // KiroPro keep "LEL" and 654 even with the flag set.
        if (c.ch4Flag) records.OptionBytes[records.CH4Byte] = records.CH4Mask;
        UseFamily(c.family);
        UnloadForm<frmVexaConfig>();
        frmVexaConfig& form = LoadedForm<frmVexaConfig>();
        const QString word = c.word;
        EXPECT_EQ(form.lbl_LEL_Ceiling_Alarm->text(), word + " Ceiling Alarm") << c.family;
        // The autocal label and the calibration-history frame put two spaces between the word and
        // "Sensor", and the expected texts keep both.
        EXPECT_EQ(form.lbl_LEL_Autocal->text(), word + "  Sensor") << c.family;
        EXPECT_EQ(form.fra_LELCalHistory->title(), word + "  Sensor");
        EXPECT_EQ(form.txt_Sensor_name_LEL->text(), word);
        EXPECT_EQ(form.fra_O2andLELAlarms->title(), UIText(c.frame)) << c.family;
        UnloadForm<frmVexaConfig>();
    }
}

TEST_F(ConfigDialogTest, TranslationWritesTheTableTextsAndGasNames) {
    UseFamily("Vexa 5");
    frmVexaConfig& form = LoadedForm<frmVexaConfig>();
    EXPECT_EQ(form.mnuFile->title(), "&File");
    EXPECT_EQ(form.mnuFileItem[4]->text(), "&Options...");
    EXPECT_EQ(form.sst_Config_Tabs->tabText(3), "Auto Calibration");
    EXPECT_EQ(form.CB[1]->text(), "&Upload...");
    EXPECT_EQ(form.CB[9]->text(), "&Defaults");
    EXPECT_EQ(form.CB[16]->text(), "&Export Dates");
    EXPECT_EQ(form.fra_TOX1Alarms->title(), "H2S Sensor");
    EXPECT_EQ(form.fra_TOX3Alarms->title(), "SO2 Sensor");
    EXPECT_EQ(form.lbl_TOX1_Autocal->text(), "H2S Sensor");
    EXPECT_EQ(form.lbl_TOX2_Ceiling_Alarm->text(), " Ceiling Alarm");
    EXPECT_EQ(form.lbl_O2_Low_Alarm->text(), "O2 Low");
    EXPECT_EQ(form.txt_Sensor_name_TOX2->text(), "CO");
    EXPECT_EQ(form.txt_Cal_Remind_Interval->text(), " 30 day(s)");
    EXPECT_EQ(form.opt_CH4_Enabled->text(), "%CH4 by Volume");
    EXPECT_EQ(form.chk_Tox1_SS_Due_Date_Enabled->text(), "Enabled");
    // Row 0, column 1 of the TOX2 history grid holds the column heading, which must read "Span
    // Cal.".
    form.grd_TOX2CalDates->SetRow(0);
    form.grd_TOX2CalDates->SetCol(1);
    EXPECT_EQ(form.grd_TOX2CalDates->Text(), "Span Cal.");
}

TEST_F(ConfigDialogTest, ALanguageChangeRecaptionsAndLetsTheFamilyRewriteItsValues) {
    UseFamily("Vexa Lite");
    frmVexaConfig& form = LoadedForm<frmVexaConfig>();
    // The language global is changed and the text table reloaded before
    // TranslateAfterLanguageChange, so the recaptioning reads the new texts; log.TranslateRan
    // shows that the family's own translation routine was called too.
    Language = "Francais";
    LoadUITexts();
    form.TranslateAfterLanguageChange();
    EXPECT_EQ(form.CB[2]->text(), UIText(314));
    // Captions built from several texts are composed from table entries: the ceiling label is
    // entry 568, a space, then entry 360.
    EXPECT_EQ(form.lbl_LEL_Ceiling_Alarm->text(), UIText(568) + " " + UIText(360));
    EXPECT_EQ(form.lbl_TOX1_Autocal->text(), UIText(351) + " H2S");
    EXPECT_TRUE(log.TranslateRan);
}

// ---- Commands that stay in the dialog ------------------------------------------------

TEST_F(ConfigDialogTest, PrintRunsTheReportAndExportRunsTheFamilysRoutine) {
    UseFamily("KiroVision EX");
    Run([](frmVexaConfig& form) {
        // Print shows a message box because the report file is missing, and the dialog stays
        // enabled and open afterwards.
        form.CB[0]->click();
        EXPECT_TRUE(form.isEnabled());
        form.CB[16]->click();
        form.mnuFileItem[4]->trigger();  // the options dialog, answered and gone
        EXPECT_TRUE(form.isVisible());
        form.CB[2]->click();
    });
    // The report's design is not in this test's reports folder.
    ASSERT_EQ(boxes.calls().size(), 1);
    EXPECT_EQ(boxes.calls()[0].title, "Fenlor Missing Files");
    EXPECT_TRUE(boxes.calls()[0].prompt.contains("VexaConfig.rpt file is missing."));
    EXPECT_TRUE(log.ExportRan);
}

TEST_F(ConfigDialogTest, AFamilyWithoutAnExportRoutineShowsNoExportButton) {
    ConfigFamily family = TestFamily(records, log, false, {});
    // An empty ExportCalibrationHistory routine is what hides CB[16]; every other member of the
    // family is left as the test family made it.
    family.ExportCalibrationHistory = {};
    RegisterConfigFamily("Dorrun", family);
    SelectInstrument(12);
    EXPECT_TRUE(LoadedForm<frmVexaConfig>().CB[16]->isHidden());
}

// ---- User and location lists ------------------------------------------------------------

TEST_F(ConfigDialogTest, UploadCopiesTheListsBackWithEachFamilysCounts) {
    // Each row gives the family's user and location list lengths and whether it shows the current
    // user and location.
    const struct {
        const char* family;
        int users;
        int locations;
        bool current;
    } cases[] = {{"Vexa 5", 11, 16, false}, {"Vexa Ultra", 10, 15, true}, {"Halvex 3", 15, 20, false}};
    for (const auto& c : cases) {
        records.UserNames.fill("");
        records.LocationNames.fill("");
        // The users fill every list slot, so no slot is empty and CB[7] stays disabled; the
        // locations leave the last slot, index locations - 1, empty, so CB[8] is enabled.
        for (int i = 0; i < c.users; ++i) records.UserNames[i] = QString("User %1").arg(i);
        for (int i = 0; i < c.locations - 1; ++i) records.LocationNames[i] = QString("Place %1").arg(i);
        // The slot just past each list holds "Boss" and "Plant"; for Vexa 5 users 0 to 10 are
        // "User 0" to "User 10" and slot 11 is "Boss", which the list of 11 entries does not show.
        records.UserNames[c.users] = "Boss";
        records.LocationNames[c.locations] = "Plant";
        // The model code passed to the fill routines is 4 for the family with current settings and
        // 1 otherwise; the lambda copies the counts because the loop's row goes out of scope
        // before Run.
        const auto users = c.users, locations = c.locations, model = c.current ? 4 : 1;
        UseFamily(c.family, [&, users, locations, model](frmVexaConfig& form) {
            FillUserList(form.UserList(), model, users, 15, records.UserNames);
            FillLocationList(form.LocationList(), model, locations, 15, records.LocationNames);
        });
        Run([&](frmVexaConfig& form) {
            EXPECT_EQ(form.cbo_UserList->count(), c.users);
            EXPECT_FALSE(form.CB[7]->isEnabled()) << "no empty user slot";
            EXPECT_TRUE(form.CB[8]->isEnabled()) << "an empty location slot";
            form.cbo_UserList->setItemText(2, "Renamed");
            if (c.current) {
                EXPECT_EQ(form.txt_Current_User->text(), "Boss");
                // Choosing location 3 and emitting activated, as a user's choice would, copies
                // "Place 3" into the current-location box, which the upload then stores in the
                // slot past the location list.
                form.cbo_LocationsList->setCurrentIndex(3);
                emit form.cbo_LocationsList->activated(3);
                EXPECT_EQ(form.txt_Current_Location->text(), "Place 3");
            }
            form.CB[1]->click();
        });
        // Upload copies the renamed entry back into the records; the location slot past the list
        // holds "Place 3" only for Vexa Ultra and keeps "Plant" for the others.
        EXPECT_EQ(records.UserNames[2], "Renamed") << c.family;
        EXPECT_EQ(records.UserNames[c.users], c.current ? "Boss" : "Boss") << c.family;
        EXPECT_EQ(records.LocationNames[c.locations], c.current ? "Place 3" : "Plant") << c.family;
        RestoreFamilyRegistries();
    }
}

TEST_F(ConfigDialogTest, ChoosingAUserOnlyMarksTheConfigurationModifiedWhereItIsStored) {
    records.UserNames[0] = "Ann";
    records.UserNames[1] = "Bob";
    for (const char* family : {"Vexa Ultra", "Vexa Lite"}) {
        UseFamily(family, [this](frmVexaConfig& form) {
            // The form's own SelectedModelCode is passed, so the list is filled the way this
            // family's model fills it.
            FillUserList(form.UserList(), form.SelectedModelCode, 2, 15, records.UserNames);
        });
        Run([&](frmVexaConfig& form) {
            form.cbo_UserList->setCurrentIndex(1);
            emit form.cbo_UserList->activated(1);
            // Only the Vexa Ultra stores the chosen user, so only there does choosing one change
            // the status to text 347; Vexa Lite keeps text 907.
            const bool stored = QString(family) == "Vexa Ultra";
            EXPECT_EQ(form.lbl_Upload_Status->text(), UIText(stored ? 347 : 907)) << family;
            form.CB[2]->click();
        });
    }
}

// ---- Every control, under its name ---------------------------------------------------------

TEST_F(ConfigDialogTest, EveryControlHasItsName) {
    // Halvex 3 is used because its tabs, the TOX3 and dilution controls included, are all shown.
    UseFamily("Halvex 3");
    frmVexaConfig& form = LoadedForm<frmVexaConfig>();
    const char* names[] = {
        "sst_Config_Tabs", "CB(0)", "CB(1)", "CB(2)", "CB(10)", "CB(16)", "lbl_perByVolDesc", "lbl_Upload_Status",
        "fra_O2andLELAlarms", "lbl_O2_Low_Alarm", "Sspn_O2_Low_Alarm", "lbl_O2_Ceiling_Alarm", "Sspn_O2_Ceiling_Alarm",
        "lbl_LEL_Ceiling_Alarm", "Sspn_LEL_Ceiling_Alarm", "lbl_LEL_Warning_Alarm", "Sspn_LEL_Warning_Alarm",
        "lbl_HC_Ceiling_Alarm", "Sspn_HC_Ceiling_Alarm", "chk_Enable_HC_PPM_Display", "fra_Dilution_Alarms",
        "lbl_Dilution_Low_Alarm", "Sspn_Dilution_Low_Alarm", "lbl_Dilution_Ceiling_Alarm",
        "Sspn_Dilution_Ceiling_Alarm", "fra_TOX1Alarms", "lbl_TOX1_Ceiling_Alarm", "Sspn_TOX1_Ceiling_Alarm",
        "lbl_TOX1_Warning_Alarm", "Sspn_TOX1_Warning_Alarm", "lbl_TOX1_Stel_Alarm", "Sspn_TOX1_Stel_Alarm",
        "lbl_TOX1_Twa_Alarm", "Sspn_TOX1_Twa_Alarm", "fra_TOX2Alarms", "Sspn_TOX2_Ceiling_Alarm",
        "Sspn_TOX2_Warning_Alarm", "Sspn_TOX2_Stel_Alarm", "Sspn_TOX2_Twa_Alarm", "fra_TOX3Alarms",
        "Sspn_TOX3_Ceiling_Alarm", "Sspn_TOX3_Stel_Alarm", "Sspn_TOX3_Twa_Alarm", "fra_CalFactors", "lbl_LEL_Autocal",
        "Sspn_LEL_Autocal", "lbl_HC_Autocal", "Sspn_HC_Autocal", "lbl_TOX1_Autocal", "Sspn_TOX1_Autocal",
        "Sspn_TOX2_Autocal", "lbl_TOX3_Autocal", "Sspn_TOX3_Autocal", "fra_Combustible_Sensor_Display",
        "opt_CH4_Enabled", "opt_LEL_Enabled", "chk_Link_HC_PPM_to_LEL_Scale", "fra_LEL_PPM_Ratio", "txt_PPM_Per_LEL",
        "spn_HC_Custom_Cal_Ratio", "spn_HC_Custom_Cal_Ratio_Dec1", "spn_HC_Custom_Cal_Ratio_Dec2", "fra_Users",
        "cbo_UserList", "fra_Locations", "cbo_LocationsList", "CB(4)", "CB(5)", "CB(6)", "CB(7)", "CB(8)",
        "lbl_InstalledSensor", "cbo_SensorSelection", "chkDisableWarningAlms", "chk_Enable_STEL_Alarms",
        "chk_Enable_TWA_Alarms", "chk_Enable_PEAK_Readings", "fra_InstrumentTimeDate", "lbl_FW_Version",
        "lbl_OTP_Version", "lbl_Unit_Serial_Number", "txt_Serial_Number", "lbl_Date", "txt_Date", "spn_Day",
        "spn_Month", "spn_Year", "lbl_Time", "txt_Time", "spn_Time_Hr", "spn_Time_Min", "fra_Datalogging",
        "lbl_DL_Interval", "txt_DL_interval", "spn_DL_Interval", "spn_DL_Interval_Sec", "fra_Security_Beep",
        "txt_Security", "spn_Security_Beep_Interval_Mins", "spn_Security_Beep_Interval_Seconds", "fra_Alarm_Options",
        "chk_Alarm_Latch_Enabled", "chk_Ok_Mode_Alarm_Latch_Enabled", "fra_Op_Mode", "opt_Oper_Mode_Tech",
        "opt_Oper_Mode_Basic", "opt_Oper_Mode_OK", "opt_Oper_Mode_Peak_Basic", "fra_TOX_Dec_Pts",
        "chk_TOX1_Dec_Pt_Enabled", "chk_TOX2_Dec_Pt_Enabled", "chk_TOX3_Dec_Pt_Enabled", "lbl_STEL_Period",
        "cbo_STELPeriod", "lbl_SBIM(1)", "chk_Vibrator_Installed", "chk_NoTurnOff", "chk_VibPowerSaveMode",
        "chk_Disable3ButtonCal", "chkStelTwaSilenceST", "chk_3YearLTD", "lbl_AlarmTone", "cboAlarmTone",
        "fra_Cal_Reminder_Interval", "chk_Cal_Due_Lockout_Enabled", "fra_Sensor_Info", "lbl_Sensor_Type",
        "lbl_Serial_Number", "lbl_Warranty_Exp", "lbl_SS_Due_Date", "txt_Sensor_name_O2", "txt_O2_Serial_Num",
        "txt_O2_Sensor_Exp_Date", "txt_O2_SS_Date", "spn_O2_SS_Due_Date_Day", "spn_O2_SS_Due_Date_Month",
        "spn_O2_SS_Due_Date_Year", "chk_O2_SS_Due_Date_Enabled", "txt_Sensor_name_LEL", "spn_LEL_SS_Due_Date_Day",
        "spn_LEL_SS_Date_Due_Month", "spn_LEL_SS_Date_Due_Year", "chk_LEL_SS_Due_Date_Enabled", "txt_TOX1_SS_Date",
        "chk_Tox1_SS_Due_Date_Enabled", "txt_TOX2_Sensor_Exp_Date", "chk_TOX2_SS_Due_Date_Enabled",
        "txt_Sensor_name_TOX3", "txt_TOX3_Serial_Num", "txt_TOX3_Sensor_Exp_Date", "txt_TOX3_SS_Date",
        "spn_TOX3_SS_Due_Date_Day", "chk_TOX3_SS_Due_Date_Enabled", "txt_Real_Serial_Number", "txt_SCV_SerNum",
        "CB(3)", "CB(9)", "chkSimpleClamp", "chkCOMinusClamp", "lblCOSHCrossSen", "cboCOSHCrossSen", "fra_TOX1_Plus",
        "opt_TOX1_Plus_Gas1", "opt_TOX1_Plus_Gas2", "fra_TOX2_Plus", "opt_TOX2_Plus_Gas1", "opt_TOX2_Plus_Gas2",
        "txt_Cal_Remind_Interval", "spn_Cal_Remind_Interval", "chk_IncrementBy10", "fra_ZeroCalReminder",
        "cbo_ZeroCalReminder", "fra_BumpTestReminder", "cbo_BumpTestReminder", "fra_O2CalHistory", "grd_O2CalDates",
        "fra_LELCalHistory", "grd_LELCalDates", "fra_HCCalHistory", "grd_HCCalDates", "fra_TOX1CalHistory",
        "grd_TOX1CalDates", "fra_TOX2CalHistory", "grd_TOX2CalDates", "fra_TOX3CalHistory", "grd_TOX3CalDates",
        "txt_Last_Full_Cal", "lblPinNum", "txtPinNum",
    };
    // Each control is looked up by its object name, array members included as "CB(0)" and
    // "lbl_SBIM(1)", so code that finds controls by name keeps working.
    for (const char* name : names) EXPECT_NE(Find<QWidget>(form, name), nullptr) << name;
    EXPECT_NE(form.findChild<QTimer*>("tmr_TimeDateUpdate"), nullptr);
    // Exactly 23 numeric spinners; adding or removing one changes this count.
    EXPECT_EQ(form.findChildren<NumericSpinner*>().size(), 23);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(form.mnuFileItem[i]->objectName(), QString("mnuFileItem(%1)").arg(i));
    EXPECT_EQ(form.mnuFileItem[4]->shortcut(), QKeySequence("Ctrl+Z"));
    // File items 0 to 3 are hidden and 4 to 6 visible; item 4, the options item, is on Ctrl+Z.
    for (int i : {0, 1, 2, 3}) EXPECT_FALSE(form.mnuFileItem[i]->isVisible());
    for (int i : {4, 5, 6}) EXPECT_TRUE(form.mnuFileItem[i]->isVisible());
    // Each history grid is 9 rows by 2 columns; the bump-test list has 181 entries, index 0
    // "Disabled" and index 180 "180".
    EXPECT_EQ(form.grd_O2CalDates->Rows(), 9);
    EXPECT_EQ(form.grd_O2CalDates->Cols(), 2);
    EXPECT_EQ(form.cbo_BumpTestReminder->count(), 181);
    EXPECT_EQ(form.cbo_BumpTestReminder->itemText(0), "Disabled");
    EXPECT_EQ(form.cbo_BumpTestReminder->itemText(180), "180");
}

// ---- Every text fits its box -----------------------------------------------------------------

namespace {

// The tabs the family shows, or of those only the tabs whose page holds one
// of `controls`.
QList<int> ShownTabs(frmVexaConfig& form, const QList<const QWidget*>& controls = {}) {
    QList<int> shown;
    QTabWidget* tabs = form.sst_Config_Tabs;
    for (int tab = 0; tab < tabs->count(); ++tab) {
        const QWidget* page = tabs->widget(tab);
        // isAncestorOf is true for a control at any depth under the page, so controls inside
        // frames on the page count as on it.
        const auto onPage = [page](const QWidget* control) { return page->isAncestorOf(control); };
        // An empty control list keeps every visible tab; otherwise a visible tab is kept only if
        // it holds at least one of the controls.
        if (tabs->isTabVisible(tab) && (controls.isEmpty() || std::any_of(controls.begin(), controls.end(), onPage)))
            shown << tab;
    }
    return shown;
}

// Every text of the tabs that is cut or drawn over another, each fault naming
// the tab it was seen on. The dialog opens with the instrument's names and
// numbers in the boxes they are edited in, which must show them whole.
QStringList TextsThatDoNotFitOnTabs(frmVexaConfig& form, const QList<int>& tabs) {
    QStringList misfits;
    // The chosen tab is saved and restored at the end, so checking other tabs leaves the dialog on
    // the tab the caller had.
    const int chosen = form.sst_Config_Tabs->currentIndex();
    for (int tab : tabs) {
        form.sst_Config_Tabs->setCurrentIndex(tab);
        QApplication::processEvents();  // the page shown lays out its controls
        // ShownWhole makes texts typed into edit boxes count as misfits when cut, as well as
        // captions, and each misfit is prefixed with its tab number.
        for (const QString& misfit : TextsThatDoNotFit(form, TypedText::ShownWhole))
            misfits << QString("tab %1: %2").arg(tab).arg(misfit);
    }
    form.sst_Config_Tabs->setCurrentIndex(chosen);
    return misfits;
}

}  // namespace

TEST_F(ConfigDialogTest, EveryTextFitsItsBoxInEnglishAndFrench) {
    // Gas names wider than the usual ones, so captions built from them are the longest the dialog
    // has to show.
    GasNameTOX1 = "H2S+";
    GasNameTOX2 = "CLO2";
    for (const char* language : {"English", "Francais"}) {
        Language = language;
        LoadUITexts();
        for (const char* family : {"Halvex 3", "Vexa Ultra", "KiroVision EX", "Dorrun"}) {
            // The CH4 flag is set again for each family, so the families that honour it show their
            // CH4 captions.
            records.OptionBytes[records.CH4Byte] = records.CH4Mask;
            UseFamily(family, [](frmVexaConfig& form) {
                // The widest values the spinners show.
                for (NumericSpinner* spinner : form.findChildren<NumericSpinner*>()) {
                    // Every spinner is given the widest value it shows: two decimals, four integer
                    // digits and the " ppm" unit.
                    spinner->SetDecimals(2);
                    spinner->SetUnitText(" ppm");
                    spinner->SetValue(1000.25);
                }
                // At 0 the O2 low-alarm spinner shows the zero text 411 instead of a number, so
                // that text is checked too.
                form.Sspn_O2_Low_Alarm->SetZeroText(UIText(411));
                form.Sspn_O2_Low_Alarm->SetValue(0);
                form.txt_PPM_Per_LEL->setText("100% LEL = 15.00% by Vol.");
                form.txt_Current_User->setText(Longest::Widest(15));
                form.cbo_UserList->addItem(Longest::Widest(15));
                form.lbl_perByVolDesc->setVisible(true);
                // The widest identity, interval and list texts.
                form.DisplayFirmwareVersion(10.25f, " B");
                form.DisplayOTPVersion(10.25f);
                form.DisplayRealSerialNum(Longest::SerialNumber);
                for (QLineEdit* serial : {form.txt_Serial_Number, form.txt_Real_Serial_Number, form.txt_SCV_SerNum})
                    serial->setText(Longest::Serial);
                form.DisplaySamplingInterval(3599, Bgr::Red);
                form.DisplaySercurityBeepInterval(0, Bgr::Red);
                form.DisplayTIMESetting(12, 59, 59, 1);
                form.LoadAlarmToneList();
                form.LoadSensSelectList(12, "", 0);
                for (QLineEdit* serial : {form.txt_O2_Serial_Num, form.txt_TOX3_Serial_Num}) serial->setText("999999X");
                // The calibration history captions, the reminder and the
                // captions a gas switch writes.
                for (QGroupBox* history : {form.fra_O2CalHistory, form.fra_LELCalHistory, form.fra_HCCalHistory,
                                           form.fra_TOX1CalHistory, form.fra_TOX2CalHistory, form.fra_TOX3CalHistory})
                    if (form.SelectedInstrumentName.startsWith("Vexa") || form.SelectedInstrumentName == "Halvex 3")
                        form.DisplayCalHistoryCaption(*history, "H2S+", "999999");
                    else
                        form.DisplayCalHistoryCaption2(*history, "H2S+ - " + Longest::Serial);
                form.txt_Cal_Remind_Interval->setText(" 180 " + UIText(104));
                form.lbl_TOX1_Ceiling_Alarm->setText("H2S+ " + UIText(349));
                form.lbl_TOX1_Stel_Alarm->setText("H2S+ " + UIText(361));
                form.lbl_TOX1_Twa_Alarm->setText("H2S+ " + UIText(362));
                form.chk_TOX1_Dec_Pt_Enabled->setText("Enabled for H2S+");
            });
            int shown = 0;
            Run([&](frmVexaConfig& form) {
                ++shown;
                // Collects the misfits on the given tabs and reports them, one per line, with the
                // language, family and what was shown.
                const auto expectFit = [&](const QList<int>& tabs, const QString& shown) {
                    const QStringList misfits = TextsThatDoNotFitOnTabs(form, tabs);
                    EXPECT_TRUE(misfits.isEmpty()) << language << " " << family << " " << shown.toStdString()
                                                   << ":\n  " << misfits.join("\n  ").toStdString();
                };
                // Every visible tab is checked once with the widest values set by the fill.
                expectFit(ShownTabs(form), "every tab");
                // Every month's name in the clock, service and warranty dates.
                const QList<const QWidget*> dates = {form.txt_Date, form.txt_O2_SS_Date, form.txt_LEL_SS_Date,
                                                     form.txt_TOX1_SS_Date, form.txt_TOX2_SS_Date,
                                                     form.txt_TOX3_SS_Date, form.txt_O2_Sensor_Exp_Date,
                                                     form.txt_TOX3_Sensor_Exp_Date};
                // The date boxes are then checked for each month; only tabs holding one of them
                // are revisited, since only their texts change.
                for (int month = 1; month <= 13; ++month) {
                    // The clock date is built by DisplayDATESetting and its text copied into each
                    // service-due box, so every box shows the same month's name.
                    form.DisplayDATESetting(28, month, 2053);
                    for (QLineEdit* due : {form.txt_O2_SS_Date, form.txt_LEL_SS_Date, form.txt_TOX1_SS_Date,
                                           form.txt_TOX2_SS_Date, form.txt_TOX3_SS_Date})
                        due->setText(form.txt_Date->text());
                    for (QLineEdit* expiry : {form.txt_O2_Sensor_Exp_Date, form.txt_TOX3_Sensor_Exp_Date})
                        expiry->setText(MonthNames[month - 1] + " 2053");
                    expectFit(ShownTabs(form, dates), "dated " + form.txt_Date->text());
                }
                form.CB[2]->click();
            });
            // Proves the dialog was shown; otherwise no fit was checked for this family and
            // language.
            EXPECT_EQ(shown, 1) << "the dialog was not shown for the " << family << " in " << language;
            // Restores the registries so the next family's UseFamily starts from the registered
            // families.
            RestoreFamilyRegistries();
        }
    }
}
