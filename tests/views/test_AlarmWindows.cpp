/*
 * Drives the session alarm summary window and the alarm settings window the way a user meets them.
 * Each test prepares the window, then shows it modally. A ModalResponderScope callback inspects
 * the open dialog and clicks its CB button, whose result ShowModal returns. The fixtures load the
 * English tables and unload the forms before and after every test, because the forms, the summary
 * mode and the language are global and would otherwise carry over. Summary tests cover line
 * colours, trimming past the length limit, the opening scroll position and the size for each mode.
 * Settings tests cover each level box's text and colour, which frames show, where the OK button
 * sits, and captions in English and French.
 */
#include <gtest/gtest.h>

#include "core/Global.h"
#include "core/Settings.h"
#include "core/UITexts.h"
#include "families/vexalite_halvex/VexaLite_HVX3.h"
#include "families/vexalite_halvex/VexaLite_HVX3_AlarmViews.h"
#include "platform/Dialogs.h"
#include "platform/Forms.h"
#include "platform/Twips.h"
#include "support/AlarmSessions.h"
#include "support/Responders.h"
#include "views/SessionViews.h"
#include "views/frmSessionAlarmSummary.h"
#include "views/frmVexaAlarms.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextEdit>
#include <functional>

using namespace fenlor;
using namespace fenlor::test;

namespace {

// Expected colours as the windows paint them; Green is the half-intensity green that 0x8000
// produces, not pure green.
const QColor Red(255, 0, 0);
const QColor Green(0, 128, 0);
const QColor Black(0, 0, 0);

// Finds a child widget by object name and casts it to the requested type, so tests can reach
// controls by the names the forms give them.
template <class W>
W* Control(QWidget& window, const char* name) {
    W* control = window.findChild<W*>(QString::fromLatin1(name));
    // A missing or wrongly typed control is recorded as a non-fatal failure tagged with its name,
    // and the null pointer is still returned.
    EXPECT_NE(control, nullptr) << name;
    return control;
}

// Bottom edge in parent coordinates, used to check that the OK button sits a fixed gap below the
// last visible frame.
int Bottom(const QWidget* w) { return w->y() + w->height(); }

// ---- Session alarm summary window ---------------------------------------------------

class AlarmSummaryWindowTest : public ::testing::Test {
protected:
    // English tables make the captions match the English literals; mode 10 is the summary mode,
    // and unloading first keeps text written by an earlier test out of this one.
    void SetUp() override {
        LoadEnglishTables();
        AlarmSummaryMode = 10;
        UnloadForm<frmSessionAlarmSummary>();
    }
    // The mode is restored because the mode tests set it to 20 before showing the window.
    void TearDown() override {
        UnloadForm<frmSessionAlarmSummary>();
        AlarmSummaryMode = 10;
    }
};

TEST_F(AlarmSummaryWindowTest, DisplayDataAppendsEachLineInItsColour) {
    auto& form = LoadedForm<frmSessionAlarmSummary>();
    // The colour integers keep red in the low byte: 255 gives (255,0,0), 0x8000 gives (0,128,0)
    // and 0xFF0000 gives (0,0,255).
    form.DisplayData("first", 255);
    form.DisplayData("second", 0x8000);
    form.DisplayData("third", 0xFF0000);
    const QList<ColouredLine> expected = {{"first", Red}, {"second", Green}, {"third", QColor(0, 0, 255)}};
    EXPECT_EQ(LinesOf(*form.rtb_Session_Alarms), expected);
    // The stored text ends every line with CR LF, the last line included.
    EXPECT_EQ(form.BoxText(), "first\r\nsecond\r\nthird\r\n");
    // The caret stays at the end, so the next DisplayData call appends below the last line.
    EXPECT_TRUE(form.rtb_Session_Alarms->textCursor().atEnd());
}

TEST_F(AlarmSummaryWindowTest, PastTheLimitOnlyTheLastPartIsKeptWithoutColour) {
    auto& form = LoadedForm<frmSessionAlarmSummary>();
    // Lines of 98 characters and CR LF: the 164th passes 16,384 characters
    // (it would be the 166th with one character a line end).
    const QString line(95, QChar('x'));
    QString expected;
    int firstTrim = -1;
    for (int i = 0; i < 200; ++i) {
        // A three-digit index makes every line unique and exactly 98 characters long, so any
        // trimmed text can be compared character for character.
        const QString text = QString::number(i).rightJustified(3, '0') + line;
        form.DisplayData(text, 255);
        expected += text + "\r\n";
        // The expectation is trimmed the same way the box is: after i = 163 the text holds 164 ×
        // 100 = 16,400 characters, and only the last 8,192 are kept.
        if (expected.size() > frmSessionAlarmSummary::MaxTextLength) {
            expected = expected.right(frmSessionAlarmSummary::KeptTextLength);
            if (firstTrim < 0) firstTrim = i;
            // With 100-character lines this branch runs only at i = 163 within 200 lines; reaching
            // the limit again from 8,192 would take 82 more lines.
            EXPECT_EQ(form.BoxText().size(), 8192) << i;
            // The kept part, the line just written included, lost its red.
            for (const ColouredLine& kept : LinesOf(*form.rtb_Session_Alarms)) ASSERT_NE(kept.colour, Red) << i;
        }
        // ASSERT stops the loop at the first mismatch instead of reporting the same drift for
        // every later line.
        ASSERT_EQ(form.BoxText(), expected) << i;
    }
    EXPECT_EQ(firstTrim, 163);
    // What the box shows: each CR LF one line break.
    EXPECT_EQ(form.rtb_Session_Alarms->toPlainText(), QString(expected).replace("\r\n", "\n"));
    // The caret is back at the end after a trim, so later lines still append.
    EXPECT_TRUE(form.rtb_Session_Alarms->textCursor().atEnd());

    // A line written after a trim has its own colour again.
    form.DisplayData("after", 0x8000);
    // The last coloured line is compared with its colour, which shows that the trim cleared colour
    // only from the text it kept.
    EXPECT_EQ(LinesOf(*form.rtb_Session_Alarms).last(), (ColouredLine{"after", Green}));
}

// The families write their summary line by line with the caret at the end;
// the reader starts at the first heading however long the summary is.
TEST_F(AlarmSummaryWindowTest, OpensAtItsFirstLine) {
    // A red heading is followed by 60 lines of colour 0, which makes the summary taller than the
    // box so that the scroll position matters.
    auto& form = LoadedForm<frmSessionAlarmSummary>();
    form.DisplayData("O2 Alarms", 255);
    for (int i = 0; i < 60; ++i) form.DisplayData("line " + QString::number(i), 0);

    bool shown = false;
    // The callback runs while the dialog is modal; its return value becomes the modal result.
    ModalResponderScope scope([&](QDialog& dialog) {
        shown = true;
        auto* box = Control<QTextEdit>(dialog, "rtb_Session_Alarms");
        const QScrollBar* bar = box->verticalScrollBar();
        // Guards the test itself: with no scroll range, a scroll bar at its minimum would prove
        // nothing.
        EXPECT_GT(bar->maximum(), 0) << "the summary is longer than the box";
        EXPECT_EQ(bar->value(), bar->minimum());
        // The text block under the box's top-left corner is the heading, so the view is scrolled
        // to the first line even though the caret was left at the end.
        EXPECT_EQ(box->cursorForPosition(QPoint(2, 2)).block().text(), "O2 Alarms");
        Control<QPushButton>(dialog, "CB")->click();
        return dialog.result();
    });
    ShowModal(form);
    // Fails if the modal dialog never opened, because the checks inside the callback would then
    // never have run.
    EXPECT_TRUE(shown);
}

// One expected layout per summary mode; every size is in twips and is converted with TwipsToPixels
// before comparing.
struct ModeCase {
    int mode;
    const char* caption;
    int height, boxHeight, buttonTop;  // twips
};

class AlarmSummaryModeTest : public AlarmSummaryWindowTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(AlarmSummaryModeTest, WindowOpensSizedAndNamedForItsMode) {
    const ModeCase& m = GetParam();
    // The summary fill prepares the text while the window is in the other
    // mode; the mode it is shown in decides its size.
    AlarmSummaryMode = m.mode == 10 ? 20 : 10;
    // For example, for mode 20 the text is written while the mode is 10, and the window must still
    // open at the mode-20 size.
    LoadedForm<frmSessionAlarmSummary>().DisplayData("note", 255);
    AlarmSummaryMode = m.mode;

    bool shown = false;
    ModalResponderScope scope([&](QDialog& dialog) {
        shown = true;
        EXPECT_EQ(dialog.objectName(), "frmSessionAlarmSummary");
        EXPECT_EQ(dialog.windowTitle(), m.caption);
        EXPECT_EQ(dialog.height(), TwipsToPixels(m.height));
        // The width is the same 5520 twips in both modes; only the heights and the button's top
        // change.
        EXPECT_EQ(dialog.width(), TwipsToPixels(5520));
        auto* box = Control<QTextEdit>(dialog, "rtb_Session_Alarms");
        auto* ok = Control<QPushButton>(dialog, "CB");
        EXPECT_EQ(box->height(), TwipsToPixels(m.boxHeight));
        EXPECT_EQ(ok->y(), TwipsToPixels(m.buttonTop));
        EXPECT_EQ(ok->text(), OkCaption);
        EXPECT_TRUE(box->isReadOnly());
        // The stored CR LF appears as a single newline in the shown text.
        EXPECT_EQ(box->toPlainText(), "note\n");
        ok->click();
        return dialog.result();
    });
    // Clicking OK yields Accepted as the modal result.
    EXPECT_EQ(ShowModal(LoadedForm<frmSessionAlarmSummary>()), QDialog::Accepted);
    EXPECT_TRUE(shown);
    EXPECT_FALSE(IsLoaded<frmSessionAlarmSummary>()) << "OK unloads the window";
}

// Each instantiated test is named after its mode number, for example "10" or "20".
INSTANTIATE_TEST_SUITE_P(Modes, AlarmSummaryModeTest,
                         ::testing::Values(ModeCase{10, "Session Alarm Summary", 5700, 4800, 4900},
                                           ModeCase{20, "Peak Reset Information", 2000, 1200, 1300}),
                         [](const auto& info) { return std::to_string(info.param.mode); });

// Uses the family's own summary fill rather than DisplayData, so it checks what a logged O2
// session actually produces.
TEST_F(AlarmSummaryWindowTest, FamilySummaryIsShownAsPrepared) {
    HVX3VLAlarmTexts texts;
    // Makes a Vexa Lite session that logged O2 the current session, which the summary fill then
    // reads.
    ShowAlarmTestSession(VexaLiteModel, AlarmTestSession(Logged::O2), "zA");
    HVX3_VL_ShowSessionAlarmSummary("Vexa Lite", texts);
    QStringList seen;
    ModalResponderScope scope([&](QDialog& dialog) {
        for (const ColouredLine& line : LinesOf(*Control<QTextEdit>(dialog, "rtb_Session_Alarms")))
            seen << line.text;
        Control<QPushButton>(dialog, "CB")->click();
        return dialog.result();
    });
    ShowModal(LoadedForm<frmSessionAlarmSummary>());
    EXPECT_TRUE(seen.contains("O2 Ceiling or Low Alarm(*)"));
    // The first line is the O2 heading, compared exactly as the family writes it.
    EXPECT_EQ(seen.first(), "O2  Alarms");
}

// ---- Alarm settings window ------------------------------------------------------------------

class AlarmSettingsWindowTest : public ::testing::Test {
protected:
    // A fixed firmware version keeps the settings from depending on whatever value an earlier test
    // left behind.
    void SetUp() override {
        LoadEnglishTables();
        FirmwareVersion = 2.0f;
        UnloadForm<frmVexaAlarms>();
    }
    void TearDown() override {
        UnloadForm<frmVexaAlarms>();
        // The tables are reloaded because the language tests switch the texts to French.
        LoadEnglishTables();
    }

    // Shows the window for the session as the user opens it, lets `inspect`
    // look at it, and closes it with its OK button.
    void ShowSettings(int model, const HVX3VLSessionHeader& header,
                      const std::function<void(frmVexaAlarms&)>& inspect) {
        // Makes the session the current one that the settings window reads when it is shown.
        ShowAlarmTestSession(model, header, QString());
        bool shown = false;
        ModalResponderScope scope([&](QDialog& dialog) {
            shown = true;
            // The reference dynamic_cast throws std::bad_cast if the modal dialog is not the
            // settings window.
            auto& form = dynamic_cast<frmVexaAlarms&>(dialog);
            inspect(form);
            Control<QPushButton>(form, "CB")->click();
            return dialog.result();
        });
        EXPECT_EQ(ShowModal(LoadedForm<frmVexaAlarms>()), QDialog::Accepted);
        EXPECT_TRUE(shown);
        EXPECT_FALSE(IsLoaded<frmVexaAlarms>());
    }
};

// One level box to check: set changes the header after the baseline values are applied, and box,
// text and colour name the control and what it must show.
struct LevelCase {
    const char* name;
    int model;
    std::function<void(HVX3VLSessionHeader&)> set;
    const char* box;
    const char* text;
    QColor colour;
};

// Lets gtest print a case by its name when a check fails, since the std::function member cannot be
// printed.
void PrintTo(const LevelCase& c, std::ostream* os) { *os << c.name; }

class AlarmLevelTest : public AlarmSettingsWindowTest, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(AlarmLevelTest, LevelShowsAsTheUserReadsIt) {
    const LevelCase& c = GetParam();
    HVX3VLSessionHeader header = AlarmTestSession(Logged::O2 | Logged::LEL | Logged::TOX1 | Logged::TOX2 |
                                                  Logged::TOX3);
    // Baseline levels, with worked results from the cases below: O2 235 shows " 23.5%", LEL 100
    // shows " 10%", HC 50 shows " 500 ppm", TOX ceiling 350 shows " 35.0 ppm", and TOX TWA 25
    // shows " 2.5 ppm".
    header.O2LowAlarm = 195;
    header.O2HighAlarm = 235;
    header.LELCeilingAlarm = 100;
    header.HCCeilingAlarm = 50;
    header.TOX1CeilingAlarm = header.TOX2CeilingAlarm = header.TOX3CeilingAlarm = 350;
    header.TOX1STELAlarm = header.TOX2STELAlarm = header.TOX3STELAlarm = 200;
    header.TOX1TWAAlarm = header.TOX2TWAAlarm = header.TOX3TWAAlarm = 25;
    // Applied after the baseline so that each case changes only the value it is about.
    c.set(header);
    ShowSettings(c.model, header, [&](frmVexaAlarms& form) {
        auto* box = Control<QLineEdit>(form, c.box);
        EXPECT_TRUE(box->isVisible());
        EXPECT_TRUE(box->isReadOnly());
        EXPECT_EQ(box->text(), c.text);
        EXPECT_EQ(box->palette().color(QPalette::Text), c.colour);
    });
}

// The case that leaves the baseline header unchanged.
auto Keep = [](HVX3VLSessionHeader&) {};

// Further worked cases: LEL 105 rounds to " 11%"; setting the serial a case names moves that one
// channel to hundredths (350 to " 3.50 ppm", 25 to " 0.25 ppm"); the CH4 option bits show LEL 100
// as " 0.5%"; zero or negative levels read "Disabled" in red.
INSTANTIATE_TEST_SUITE_P(
    Levels, AlarmLevelTest,
    ::testing::Values(
        LevelCase{"O2High", VexaLiteModel, Keep, "txt_O2_High", " 23.5%", Black},
        LevelCase{"O2Low", Halvex3Model, Keep, "txt_O2_Low", " 19.5%", Black},
        LevelCase{"O2HighOff", VexaLiteModel, [](auto& h) { h.O2HighAlarm = 0; }, "txt_O2_High", "Disabled", Red},
        LevelCase{"LEL", VexaLiteModel, Keep, "txt_LEL_Ceiling", " 10%", Black},
        LevelCase{"LELRounds", Halvex3Model, [](auto& h) { h.LELCeilingAlarm = 105; }, "txt_LEL_Ceiling", " 11%",
                  Black},
        LevelCase{"CH4Halvex3", Halvex3Model, [](auto& h) { h.SensorOptions[1] = 0x20; }, "txt_LEL_Ceiling", " 0.5%",
                  Black},
        LevelCase{"CH4VexaLite", VexaLiteModel, [](auto& h) { h.SensorOptions[1] = 0x08; }, "txt_LEL_Ceiling",
                  " 0.5%", Black},
        LevelCase{"LELOff", Halvex3Model, [](auto& h) { h.LELCeilingAlarm = 0; }, "txt_LEL_Ceiling", "Disabled", Red},
        LevelCase{"HC", Halvex3Model, Keep, "txt_HC_Ceiling", " 500 ppm", Black},
        LevelCase{"HCOff", Halvex3Model, [](auto& h) { h.HCCeilingAlarm = 0; }, "txt_HC_Ceiling", "Disabled", Red},
        LevelCase{"HCNegative", Halvex3Model, [](auto& h) { h.HCCeilingAlarm = -5; }, "txt_HC_Ceiling", "Disabled",
                  Red},
        LevelCase{"TOX1Tenths", VexaLiteModel, Keep, "txt_TOX1_Ceiling", " 35.0 ppm", Black},
        LevelCase{"TOX1Hundredths", VexaLiteModel, [](auto& h) { h.TOX1SerialNumber = QStringLiteral("T1000X"); },
                  "txt_TOX1_Ceiling", " 3.50 ppm", Black},
        LevelCase{"TOX1StelOff", VexaLiteModel, [](auto& h) { h.TOX1STELAlarm = 0; }, "txt_TOX1_Stel", "Disabled",
                  Red},
        LevelCase{"TOX1Twa", Halvex3Model, Keep, "txt_TOX1_Twa", " 2.5 ppm", Black},
        // Each channel reads its own serial.
        LevelCase{"TOX2OwnSerial", Halvex3Model, [](auto& h) { h.TOX1SerialNumber = QStringLiteral("T1000X"); },
                  "txt_TOX2_Stel", " 20.0 ppm", Black},
        LevelCase{"TOX2Hundredths", Halvex3Model, [](auto& h) { h.TOX2SerialNumber = QStringLiteral("T2000X"); },
                  "txt_TOX2_Stel", " 2.00 ppm", Black},
        LevelCase{"TOX3Hundredths", Halvex3Model, [](auto& h) { h.TOX3SerialNumber = QStringLiteral("X30003"); },
                  "txt_TOX3_Twa", " 0.25 ppm", Black},
        LevelCase{"TOX3Off", Halvex3Model, [](auto& h) { h.TOX3CeilingAlarm = 0; }, "txt_TOX3_Ceiling", "Disabled",
                  Red}),
    [](const auto& info) { return std::string(info.param.name); });

// With only O2 and LEL logged on a Vexa Lite, every HC control and all three TOX frames are
// hidden, and the window ends under the O2/LEL frame.
TEST_F(AlarmSettingsWindowTest, VexaLiteWithO2AndLELEndsUnderItsOnlyFrame) {
    ShowSettings(VexaLiteModel, AlarmTestSession(Logged::O2 | Logged::LEL), [](frmVexaAlarms& form) {
        auto* frame = Control<QGroupBox>(form, "fra_O2LELAlarms");
        auto* ok = Control<QPushButton>(form, "CB");
        EXPECT_TRUE(frame->isVisible());
        EXPECT_EQ(frame->title(), " O2  Alarms/LEL Alarms");
        EXPECT_EQ(Control<QLabel>(form, "lbl_O2Low")->text(), "O2 Low");
        EXPECT_EQ(Control<QLabel>(form, "lbl_O2High")->text(), "O2 High");
        EXPECT_EQ(Control<QLabel>(form, "lbl_LELCeiling")->text(), " LEL Ceiling");
        for (const char* hidden : {"lbl_HC_Ceiling", "txt_HC_Ceiling", "lbl_HC_STEL", "txt_HC_Stel", "txt_HC_Twa",
                                   "fra_TOX1Alarms", "fra_TOX2Alarms", "fra_TOX3Alarms"})
            EXPECT_FALSE(Control<QWidget>(form, hidden)->isVisible()) << hidden;
        // The OK button sits 200 twips below the last visible frame, and the window is 600 twips
        // taller than the button's bottom edge.
        EXPECT_EQ(ok->y(), Bottom(frame) + TwipsToPixels(200));
        EXPECT_EQ(form.height(), Bottom(frame) + ok->height() + TwipsToPixels(600));
        EXPECT_EQ(ok->text(), OkCaption);
        EXPECT_EQ(form.windowTitle(), " Vexa Lite Session Alarm Settings");
    });
}

// TOX2 keeps its fixed position of 3245 twips even with TOX1 hidden, so an empty band remains
// where TOX1 would be.
TEST_F(AlarmSettingsWindowTest, TOX2WithoutTOX1KeepsItsPlaceBelowAnEmptyBand) {
    ShowSettings(VexaLiteModel, AlarmTestSession(Logged::O2 | Logged::LEL | Logged::TOX2), [](frmVexaAlarms& form) {
        auto* tox1 = Control<QGroupBox>(form, "fra_TOX1Alarms");
        auto* tox2 = Control<QGroupBox>(form, "fra_TOX2Alarms");
        auto* ok = Control<QPushButton>(form, "CB");
        EXPECT_FALSE(tox1->isVisible());
        EXPECT_TRUE(tox2->isVisible());
        EXPECT_EQ(tox2->y(), TwipsToPixels(3245));
        EXPECT_EQ(tox2->title(), "H2S Alarms");
        EXPECT_EQ(Control<QLabel>(form, "lbl_TOX2Ceiling")->text(), " Ceiling");
        EXPECT_EQ(Control<QLabel>(form, "lbl_TOX2Stel")->text(), "STEL");
        EXPECT_EQ(Control<QLabel>(form, "lbl_TOX2Twa")->text(), "TWA");
        EXPECT_FALSE(Control<QWidget>(form, "txt_TOX2_Warning")->isVisible());
        EXPECT_FALSE(Control<QWidget>(form, "lbl_TOX2Warning")->isVisible());
        // The hidden TOX1 channel's box still holds " N/A".
        EXPECT_EQ(Control<QLineEdit>(form, "txt_TOX1_Ceiling")->text(), " N/A");
        EXPECT_EQ(ok->y(), Bottom(tox2) + TwipsToPixels(200));
        EXPECT_EQ(form.height(), Bottom(tox2) + ok->height() + TwipsToPixels(600));
    });
}

// A Halvex 3 adds HC to the first frame and shows only the HC ceiling; the TOX frames are titled
// CO and NO2, and the TOX3 labels carry the gas name.
TEST_F(AlarmSettingsWindowTest, Halvex3WithEveryChannelNamesTheGasesAndEndsUnderTOX3) {
    ShowSettings(Halvex3Model, AlarmTestSession(Logged::O2 | Logged::LEL | Logged::TOX1 | Logged::TOX2 | Logged::TOX3),
                 [](frmVexaAlarms& form) {
                     EXPECT_EQ(Control<QGroupBox>(form, "fra_O2LELAlarms")->title(),
                               " O2  Alarms/LEL Alarms/HC Alarms");
                     EXPECT_TRUE(Control<QWidget>(form, "txt_HC_Ceiling")->isVisible());
                     EXPECT_FALSE(Control<QWidget>(form, "txt_HC_Stel")->isVisible());
                     EXPECT_EQ(Control<QGroupBox>(form, "fra_TOX1Alarms")->title(), "CO Alarms");
                     auto* tox3 = Control<QGroupBox>(form, "fra_TOX3Alarms");
                     EXPECT_TRUE(tox3->isVisible());
                     EXPECT_EQ(tox3->title(), "NO2 Alarms");
                     EXPECT_EQ(Control<QLabel>(form, "lbl_TOX3Ceiling")->text(), "NO2 Ceiling");
                     EXPECT_EQ(Control<QLabel>(form, "lbl_TOX3Stel")->text(), "NO2 STEL");
                     EXPECT_EQ(Control<QLabel>(form, "lbl_TOX3Twa")->text(), "NO2 TWA");
                     auto* ok = Control<QPushButton>(form, "CB");
                     EXPECT_EQ(ok->y(), Bottom(tox3) + TwipsToPixels(200));
                     EXPECT_EQ(form.height(), Bottom(tox3) + ok->height() + TwipsToPixels(600));
                     EXPECT_EQ(form.windowTitle(), " Halvex 3 Session Alarm Settings");
                 });
}

TEST_F(AlarmSettingsWindowTest, AbsentChannelsShowNotAvailableInGreen) {
    // A combustible-only Vexa Lite: the O2 boxes stay in the frame, marked N/A.
    ShowSettings(VexaLiteModel, AlarmTestSession(Logged::LEL), [](frmVexaAlarms& form) {
        // With no O2 logged, the frame title names only LEL, although the O2 boxes stay visible
        // inside it.
        EXPECT_EQ(Control<QGroupBox>(form, "fra_O2LELAlarms")->title(), " LEL Alarms");
        for (const char* name : {"txt_O2_Low", "txt_O2_High", "txt_TOX1_Ceiling", "txt_TOX1_Stel", "txt_TOX1_Twa",
                                 "txt_TOX2_Ceiling", "txt_TOX3_Ceiling"}) {
            auto* box = Control<QLineEdit>(form, name);
            EXPECT_EQ(box->text(), " N/A") << name;
            EXPECT_EQ(box->palette().color(QPalette::Text), Green) << name;
        }
        // HC is not shown on a Vexa Lite even when its other channels are absent.
        EXPECT_FALSE(Control<QWidget>(form, "txt_HC_Ceiling")->isVisible());
    });
}

// With neither O2 nor LEL logged, the first frame is hidden and the OK button moves up to sit
// under TOX1.
TEST_F(AlarmSettingsWindowTest, SessionWithoutO2OrLELHidesTheirFrame) {
    ShowSettings(VexaLiteModel, AlarmTestSession(Logged::TOX1), [](frmVexaAlarms& form) {
        EXPECT_FALSE(Control<QWidget>(form, "fra_O2LELAlarms")->isVisible());
        auto* tox1 = Control<QGroupBox>(form, "fra_TOX1Alarms");
        EXPECT_TRUE(tox1->isVisible());
        EXPECT_EQ(Control<QPushButton>(form, "CB")->y(), Bottom(tox1) + TwipsToPixels(200));
    });
}

// The texts are switched to French by setting Language and reloading; the expected strings are
// built from UIText so the test does not depend on the French wording.
TEST_F(AlarmSettingsWindowTest, OtherLanguagesPutTheWordsBeforeTheGasNames) {
    Language = "FRANCAIS";
    LoadUITexts();
    const QString alarms = UIText(940);
    ShowSettings(Halvex3Model, AlarmTestSession(Logged::O2 | Logged::LEL | Logged::TOX1 | Logged::TOX3),
                 [&](frmVexaAlarms& form) {
                     // O2 labels read the same in every language.
                     EXPECT_EQ(Control<QLabel>(form, "lbl_O2Low")->text(), "O2" + UIText(937));
                     // In other languages the word for alarms comes first and the gases follow,
                     // joined by slashes; this Halvex 3 title names O2 and HC.
                     EXPECT_EQ(Control<QGroupBox>(form, "fra_O2LELAlarms")->title(), " " + alarms + " O2/HC");
                     EXPECT_EQ(Control<QGroupBox>(form, "fra_TOX1Alarms")->title(), alarms + " CO");
                     // The TOX1 ceiling label has no gas name, while each TOX3 label below adds "
                     // NO2" after the translated word.
                     EXPECT_EQ(Control<QLabel>(form, "lbl_TOX1Ceiling")->text(), UIText(939));
                     EXPECT_EQ(Control<QGroupBox>(form, "fra_TOX3Alarms")->title(), alarms + " NO2");
                     EXPECT_EQ(Control<QLabel>(form, "lbl_TOX3Ceiling")->text(), UIText(939) + " NO2");
                     EXPECT_EQ(Control<QLabel>(form, "lbl_TOX3Stel")->text(), UIText(361) + " NO2");
                     EXPECT_EQ(Control<QLabel>(form, "lbl_TOX3Twa")->text(), UIText(362) + " NO2");
                 });
}

TEST_F(AlarmSettingsWindowTest, OtherLanguagesCombustibleCaption) {
    Language = "FRANCAIS";
    LoadUITexts();
    const QString alarms = UIText(940);
    // Each ShowSettings call shows and unloads the window, so the two sessions in this test are
    // shown independently.
    ShowSettings(VexaLiteModel, AlarmTestSession(Logged::O2 | Logged::LEL), [&](frmVexaAlarms& form) {
        EXPECT_EQ(Control<QGroupBox>(form, "fra_O2LELAlarms")->title(), " " + alarms + " O2/LEL");
    });
    ShowSettings(VexaLiteModel, AlarmTestSession(Logged::LEL), [&](frmVexaAlarms& form) {
        EXPECT_EQ(Control<QGroupBox>(form, "fra_O2LELAlarms")->title(), " " + alarms + " LEL");
    });
}

TEST_F(AlarmSettingsWindowTest, ModelComesFromTheDataShownNotTheSelectedInstrument) {
    // The search results now list a Vexa Lite, but the data shown is a Halvex 3's.
    FoundInstruments[1].InstrumentType = VexaLiteModel;
    FoundInstrumentCount = 1;
    // The title and the HC box follow the Halvex 3 session data, not the Vexa Lite that is listed.
    ShowSettings(Halvex3Model, AlarmTestSession(Logged::O2 | Logged::LEL), [](frmVexaAlarms& form) {
        EXPECT_EQ(form.windowTitle(), " Halvex 3 Session Alarm Settings");
        EXPECT_TRUE(Control<QWidget>(form, "txt_HC_Ceiling")->isVisible());
    });
    // Cleared so that later tests see no found instrument.
    FoundInstruments[1] = {};
    FoundInstrumentCount = 0;
}

}  // namespace
