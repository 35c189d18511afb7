// The session summary window driven as a user drives it: shown modally by
// the Vexa Lite and Halvex 3 show routines, answered by the test responder.
#include <gtest/gtest.h>

#include <utility>

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>

#include "core/Global.h"
#include "core/Settings.h"
#include "core/UITexts.h"
#include "families/vexalite_halvex/VexaLite_HVX3_Summary.h"
#include "platform/Forms.h"
#include "support/HVX3VLSessionFixtures.h"
#include "support/Responders.h"
#include "views/SummaryFamilies.h"
#include "views/frmSessionAlarmSummary.h"
#include "views/frmVexaAlarms.h"
#include "views/frmVexaLiteDtable.h"
#include "views/frmVexaSummary.h"

using namespace fenlor;
using namespace fenlor::test;

namespace {

// A static_cast with no check. Callers must already know the dialog is the summary window, through
// an objectName test or a responder that only ever meets the summary.
frmVexaSummary& Summary(QDialog& dialog) { return static_cast<frmVexaSummary&>(dialog); }

// Runs the window's File > Exit, as a user closes it.
void Exit(frmVexaSummary& form) { form.mnuFileItem[9]->trigger(); }

// Picks a line of the session list the way the window receives it: the list
// drops down, then the choice changes the selection.
void PickFromList(frmVexaSummary& form, int line) {
    // Dropping the list first is what makes the index change count as a pick. A bare
    // setCurrentIndex loads nothing, as OnlyAPickFromTheDroppedListLoadsASession shows.
    form.cbo_DL_Sessions->showPopup();
    form.cbo_DL_Sessions->setCurrentIndex(line);
    form.cbo_DL_Sessions->hidePopup();
    // Lets queued signal handling finish, so the caller can read CurrentSessionIndex and the boxes
    // right after the pick.
    QApplication::processEvents();
}

// Enters the comment box as a click does, then types over its text.
void TypeComment(frmVexaSummary& form, const QString& text) {
    // Focus changes are only taken inside an active window, so the form is activated before focus
    // is moved.
    form.activateWindow();
    form.cbo_DL_Sessions->setFocus(Qt::MouseFocusReason);  // focus is elsewhere before the click
    QApplication::processEvents();
    // Moving focus from the session list into the comment box is what the window sees when a user
    // clicks into the box.
    form.txt_Comments->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    // If the window could not really take focus, a FocusIn event is sent by hand so the box still
    // runs its focus-in handling before typing.
    if (!form.txt_Comments->hasFocus()) {
        QFocusEvent focus(QEvent::FocusIn, Qt::MouseFocusReason);
        QApplication::sendEvent(form.txt_Comments, &focus);
        QApplication::processEvents();
    }
    // Each character arrives as a key event, unlike setText. The window's edit tracking therefore
    // fires, which the tests check through SessionCommentsModified.
    QTest::keyClicks(form.txt_Comments, text);
}

// Every test starts and ends from reset summary state. The windows a test may leave loaded are
// unloaded, so the next test builds fresh forms.
class VexaSummary : public ::testing::Test {
protected:
    void SetUp() override { ResetSummaryState(); }
    void TearDown() override {
        // State is reset again after the test, because the globals it changed are shared with
        // every later test.
        ResetSummaryState();
        UnloadForm<frmVexaSummary>();
        UnloadForm<frmSessionAlarmSummary>();
        UnloadForm<frmVexaAlarms>();
    }

    // Three Vexa Lite sessions USER1..USER3; the second one has alarms.
    void LoadVexaLite(int count = 3) {
        std::vector<HVX3VLSessionHeader> sessions;
        // Sessions are numbered 1..count. With a count of 1 there is no second session and so no
        // alarm.
        for (int n = 1; n <= count; ++n) sessions.push_back(MakeSession(VexaLiteModel, n));
        if (count >= 2) {
            sessions[1].AlarmFlags[3] = 0x03;  // z and a TOX1 ceiling alarm
        }
        // Replaces whatever sessions an earlier test left with these.
        LoadSessions(sessions);
    }

    // Shows the Vexa Lite download; `drive` acts in the window as the user.
    void ShowVexaLite(const std::function<void(frmVexaSummary&)>& drive) {
        int shown = 0;
        // The responder answers every modal dialog with 0, and only the summary is driven. Any
        // other window that opens is returned from at once without being touched.
        ModalResponderScope modal([&](QDialog& dialog) {
            if (dialog.objectName() == "frmVexaSummary") {
                ++shown;
                drive(Summary(dialog));
            }
            return 0;
        });
        // Blocks in the summary's modal loop until `drive` has run and the responder returns.
        VL_ShowDownloadedSessions();
        // Checks that the show routine opened exactly one summary window.
        EXPECT_EQ(shown, 1);
    }

    // Records each message box in order and answers it from the queued answers. Tests read calls()
    // to see titles, prompts and buttons.
    MsgBoxRecorder boxes;
};

// ---- Opening, layout and caption -------------------------------------------------

TEST_F(VexaSummary, VexaLiteLayoutAndCaption) {
    LoadVexaLite();
    ShowVexaLite([&](frmVexaSummary& form) {
        // The open flag is set for as long as the window is shown, and cleared only after it
        // closes.
        EXPECT_TRUE(SummaryWindowOpen);
        EXPECT_EQ(form.windowTitle(), "Vexa Lite Session Summary");
        EXPECT_TRUE(form.txt_SW_Version->isVisible());
        EXPECT_TRUE(form.txt_TOX1_Peak->isVisible());
        EXPECT_FALSE(form.txt_HC_Peak->isVisible());
        EXPECT_FALSE(form.txt_TOX3_Peak->isVisible());
        // 80 matches the fixed width of the stored comment field checked in
        // SaveCommentsStoresAPrintableEightyCharacterField.
        EXPECT_EQ(form.txt_Comments->maxLength(), 80);
        EXPECT_FALSE(form.mnuFileItem[2]->isEnabled());  // no data file yet
        EXPECT_EQ(form.lbl_UserID->text(), "User ID:");
        EXPECT_EQ(form.lbl_Serial_Num->text(), "Unit ID #:");
        EXPECT_EQ(form.CB[1]->text(), "&Next >>");
        EXPECT_EQ(form.mnuFileItem[9]->text(), "E&xit");
        // The Vexa Lite layout has no button 7 at all, not just a hidden one.
        EXPECT_EQ(form.CB[7], nullptr);
        EXPECT_FALSE(form.mnuAlarmDisplay->menuAction()->isVisible());
        Exit(form);
        // Exit with no unsaved data closes the window without any question.
        EXPECT_FALSE(form.isVisible());
    });
    EXPECT_FALSE(SummaryWindowOpen);
}

TEST_F(VexaSummary, HalvexShowsTheHCAndTOX3RowsAndTheFileInTheCaption) {
    LoadSessions({MakeSession(Halvex3Model, 1)});
    // A current data file puts its file name into the caption and enables Save.
    CurrentDataFilePath = "/data/site/tank4.hx3";
    DataFileAvailable = true;
    ModalResponderScope modal([&](QDialog& dialog) {
        frmVexaSummary& form = Summary(dialog);
        EXPECT_EQ(form.windowTitle(), "Halvex 3 Session Summary - tank4.hx3");
        for (QLineEdit* box : {form.txt_HC_Name, form.txt_HC_Peak, form.txt_HC_Peak_Stel, form.txt_HC_Twa,
                               form.txt_HC_Last_Span_Cal, form.txt_TOX3_Name, form.txt_TOX3_Peak, form.txt_TOX3_Ave,
                               form.txt_TOX3_Last_Zero_Cal})
            EXPECT_TRUE(box->isVisible()) << box->objectName().toStdString();
        // The Min boxes stay hidden even in the Halvex layout that shows the other HC and TOX3
        // boxes.
        EXPECT_FALSE(form.txt_HC_Min->isVisible());
        EXPECT_FALSE(form.txt_TOX3_Min->isVisible());
        EXPECT_TRUE(form.mnuFileItem[2]->isEnabled());
        Exit(form);
        return 0;
    });
    HVX3_ShowDownloadedSessions();
    EXPECT_TRUE(CurrentDataFilePath.isEmpty());  // closing forgets the file
}

TEST_F(VexaSummary, StatusPanels) {
    LoadVexaLite(1);
    ShowVexaLite([&](frmVexaSummary& form) {
        // Code 10 writes the text. A later 30 leaves it unchanged, and 20 with a blank empties the
        // panel.
        form.UpdateACTIONPanel(10, "Working...");
        EXPECT_EQ(form.stb_Panels[1]->text(), "Working...");
        form.UpdateACTIONPanel(30, "ignored");
        EXPECT_EQ(form.stb_Panels[1]->text(), "Working...");
        form.UpdateACTIONPanel(20, " ");
        EXPECT_TRUE(form.stb_Panels[1]->text().isEmpty());
        // The alarm panel is shown for code 10 and hidden again for code 20.
        form.UpdateALARMPanel(10, "Alarm Condition ");
        EXPECT_TRUE(form.stb_Panels[2]->isVisible());
        form.UpdateALARMPanel(20, " ");
        EXPECT_FALSE(form.stb_Panels[2]->isVisible());
        // CommandBtnDisable turns off the command buttons and the File menu, and CommandBtnEnable
        // turns them back on.
        form.CommandBtnDisable();
        EXPECT_FALSE(form.CB[3]->isEnabled());
        EXPECT_FALSE(form.mnuFile->isEnabled());
        form.CommandBtnEnable();
        EXPECT_TRUE(form.CB[8]->isEnabled());
        Exit(form);
    });
}

// ---- Choosing the session ------------------------------------------------------------

TEST_F(VexaSummary, NextAndPreviousWrapAround) {
    LoadVexaLite();
    ShowVexaLite([&](frmVexaSummary& form) {
        struct Step {
            int button;
            int session;
        };
        // Next goes 1, 2, 3 and wraps to 1; Previous goes 3, 2, 1. This trace holds because the
        // loop starts on session 1 with 3 sessions.
        for (const Step& step : {Step{1, 2}, Step{1, 3}, Step{1, 1}, Step{2, 3}, Step{2, 2}, Step{2, 1}}) {
            // Both flags are set before each click, so the check below proves that every move
            // clears them.
            TableDataReady = GraphDataReady = true;
            form.CB[step.button]->click();
            EXPECT_EQ(CurrentSessionIndex, step.session);
            EXPECT_EQ(form.cbo_DL_Sessions->currentIndex(), step.session - 1);
            // The user ID box keeps a leading blank before the stored name.
            EXPECT_EQ(form.txt_User_ID->text(), QStringLiteral(" USER%1").arg(step.session));
            EXPECT_EQ(form.fra_Selected_Session->title(), QStringLiteral("Session %1 of 3").arg(step.session));
            EXPECT_FALSE(TableDataReady || GraphDataReady);
        }
        // Session 2 has alarms: the Details button and alarm panel come and go with it.
        form.CB[1]->click();
        EXPECT_TRUE(form.CB[0]->isVisible());
        EXPECT_TRUE(form.stb_Panels[2]->isVisible());
        form.CB[1]->click();
        EXPECT_FALSE(form.CB[0]->isVisible());
        Exit(form);
    });
}

TEST_F(VexaSummary, OneSessionShowsItselfAgain) {
    LoadVexaLite(1);
    ShowVexaLite([&](frmVexaSummary& form) {
        // With one session, both buttons wrap onto that session and reload it.
        form.CB[1]->click();
        EXPECT_EQ(CurrentSessionIndex, 1);
        form.CB[2]->click();
        EXPECT_EQ(CurrentSessionIndex, 1);
        EXPECT_EQ(form.txt_User_ID->text(), " USER1");
        Exit(form);
    });
}

TEST_F(VexaSummary, OnlyAPickFromTheDroppedListLoadsASession) {
    LoadVexaLite();
    ShowVexaLite([&](frmVexaSummary& form) {
        // A selection made without the list dropping down (code, keyboard) loads nothing.
        form.cbo_DL_Sessions->setCurrentIndex(2);
        EXPECT_EQ(CurrentSessionIndex, 1);
        EXPECT_EQ(form.txt_User_ID->text(), " USER1");

        // Set beforehand, so the pick is seen to clear it.
        TableDataReady = true;
        PickFromList(form, 1);
        EXPECT_EQ(CurrentSessionIndex, 2);
        EXPECT_EQ(form.txt_User_ID->text(), " USER2");
        EXPECT_FALSE(TableDataReady);

        // The drop-down counts once.
        form.cbo_DL_Sessions->setCurrentIndex(0);
        EXPECT_EQ(CurrentSessionIndex, 2);
        Exit(form);
    });
}

TEST_F(VexaSummary, ACommentSurvivesEveryChangeOfSession) {
    LoadVexaLite();
    ShowVexaLite([&](frmVexaSummary& form) {
        const std::vector<std::pair<QString, std::function<void()>>> moves{
            {"by Next", [&] { form.CB[1]->click(); }},
            {"by Previous", [&] { form.CB[2]->click(); }},
            {"by the list", [&] { PickFromList(form, 2); }},
        };
        for (const auto& [how, move] : moves) {
            // Each pass starts on session 1, because the pick at the end of the loop returns
            // there.
            const int left = CurrentSessionIndex;
            // Cleared so the check after typing proves it was the typing that set it.
            SessionCommentsModified = false;
            TypeComment(form, "Typed before moving " + how);
            EXPECT_TRUE(SessionCommentsModified) << how.toStdString();
            move();
            ASSERT_NE(CurrentSessionIndex, left) << how.toStdString();
            // HVX3VLSessions is read with the same 1-based session number that CurrentSessionIndex
            // holds.
            EXPECT_EQ(HVX3VLSessions[left].Comment.text().trimmed(), "Typed before moving " + how);
            EXPECT_NE(form.txt_Comments->text().trimmed(), "Typed before moving " + how);

            // Back to the session left: its comment is there.
            PickFromList(form, left - 1);
            EXPECT_EQ(form.txt_Comments->text().trimmed(), "Typed before moving " + how) << how.toStdString();
        }
        // Cleared so that Exit asks no comment question.
        SessionCommentsModified = false;
        Exit(form);
    });
}

TEST_F(VexaSummary, SaveCommentsStoresAPrintableEightyCharacterField) {
    LoadVexaLite(1);
    ShowVexaLite([&](frmVexaSummary& form) {
        // 16 characters of leading blank, tab and angle brackets, plus 70 x's, give 86 characters.
        // The stored field is still exactly 80.
        form.txt_Comments->setText(QString(" Leak\tat <pump> ") + QString(70, 'x'));
        form.SaveComments("Vexa Lite");
        const QString stored = HVX3VLSessions[1].Comment;
        EXPECT_EQ(stored.size(), 80);
        // The box holds the tab as the blank it shows.
        EXPECT_TRUE(stored.startsWith("Leak at pump xxx")) << stored.toStdString();
        form.txt_Comments->setText("short");
        form.SaveComments("Vexa Lite");
        // A short comment is padded with blanks to the full 80 characters.
        EXPECT_EQ(HVX3VLSessions[1].Comment.text(), QString("short").leftJustified(80));
        // A name without a family stores nothing.
        form.txt_Comments->setText("elsewhere");
        // The unknown name matches no family, so the comment from the call before stays stored.
        form.SaveComments("Unknown");
        EXPECT_EQ(HVX3VLSessions[1].Comment.text(), QString("short").leftJustified(80));
        Exit(form);
    });
}

// ---- Closing ----------------------------------------------------------------------------

TEST_F(VexaSummary, UnsavedDataIsAskedAboutFirst) {
    LoadVexaLite();
    // Unsaved data and changed comments together, to check that only one question is asked.
    SessionDataSaved = false;
    SessionCommentsModified = true;
    ShowVexaLite([&](frmVexaSummary& form) {
        form.CB[1]->click();
        // Queued before Exit, so the Unsaved Data box gets No and the window stays open.
        boxes.queueAnswers({Mb::No});
        Exit(form);
        EXPECT_TRUE(form.isVisible());
        ASSERT_EQ(boxes.calls().size(), 1);
        EXPECT_EQ(boxes.calls()[0].title, "Unsaved Data");
        EXPECT_EQ(boxes.calls()[0].prompt, UITexts[790]);
        EXPECT_EQ(boxes.calls()[0].buttons, Mb::YesNo | Mb::Question);
        EXPECT_EQ(CurrentSessionIndex, 2);  // a refused exit keeps the session
        EXPECT_TRUE(SummaryWindowOpen);

        boxes.queueAnswers({Mb::Yes});
        Exit(form);
        EXPECT_FALSE(form.isVisible());
        // A Yes to the data question closes the window without also asking about the comments.
        EXPECT_EQ(boxes.calls().size(), 2);  // the comment question is not asked as well
    });
    EXPECT_FALSE(SummaryWindowOpen);
}

TEST_F(VexaSummary, ChangedCommentsAreAskedAboutWhenTheDataIsSaved) {
    LoadVexaLite(1);
    ShowVexaLite([&](frmVexaSummary& form) {
        // Only the comments change here, so closing asks the Comments Updated question instead of
        // the data question.
        TypeComment(form, "new");
        boxes.queueAnswers({Mb::No});
        // close() goes through the same question as File > Exit; No keeps the window shown.
        form.close();
        EXPECT_TRUE(form.isVisible());
        ASSERT_EQ(boxes.calls().size(), 1);
        EXPECT_EQ(boxes.calls()[0].title, "Comments Updated");
        EXPECT_EQ(boxes.calls()[0].prompt, UITexts[792]);
        boxes.queueAnswers({Mb::Yes});
        QTest::keyClick(&form, Qt::Key_Escape);  // Escape asks the same
        EXPECT_FALSE(form.isVisible());
        EXPECT_EQ(boxes.calls().size(), 2);
    });
}

TEST_F(VexaSummary, ClosingWhileACommandRunsIsRefusedSilently) {
    LoadVexaLite(1);
    SessionDataSaved = false;
    // The responder is entered a second time for the alarm settings window while the summary's
    // click handler is still running, so both branches run during one show.
    ModalResponderScope modal([&](QDialog& dialog) {
        if (dialog.objectName() == "frmVexaSummary") {
            frmVexaSummary& form = Summary(dialog);
            // Button 6 opens the alarm settings window modally. Its branch below runs before this
            // click returns.
            form.CB[6]->click();
            EXPECT_TRUE(form.CB[6]->isEnabled());  // enabled again after the command
            EXPECT_TRUE(form.stb_Panels[1]->text().isEmpty());
            // SessionDataSaved is false, so Exit asks the Unsaved Data question; Yes lets it
            // close.
            boxes.queueAnswers({Mb::Yes});
            Exit(form);
            return 0;
        }
        // The alarm settings window is up: the summary is busy underneath.
        EXPECT_EQ(dialog.objectName(), "frmVexaAlarms");
        // The summary is still loaded underneath. LoadedForm returns it, since the responder was
        // not handed it here.
        frmVexaSummary& form = LoadedForm<frmVexaSummary>();
        EXPECT_EQ(form.stb_Panels[1]->text(), " Showing Vexa Lite Alarm Settings...");
        EXPECT_FALSE(form.CB[3]->isEnabled());
        // A close while the command runs keeps the window and shows no box.
        form.close();
        EXPECT_TRUE(form.isVisible());
        EXPECT_TRUE(boxes.calls().isEmpty());
        // Returning 1 after accept ends the alarm window's modal run. The summary's click handler
        // then finishes and enables its buttons again.
        dialog.accept();
        return 1;
    });
    VL_ShowDownloadedSessions();
    // The single box is the one asked by Exit after the command.
    EXPECT_EQ(boxes.calls().size(), 1);  // only the close after the command asked
}

// ---- Commands -----------------------------------------------------------------------------

TEST_F(VexaSummary, DetailsShowsTheAlarmSummary) {
    LoadVexaLite();
    int summaries = 0;
    ModalResponderScope modal([&](QDialog& dialog) {
        if (dialog.objectName() == "frmSessionAlarmSummary") {
            ++summaries;
            EXPECT_EQ(LoadedForm<frmVexaSummary>().stb_Panels[1]->text(), "Displaying Alarm Summary...");
            // The mode was set to 20 just before Details was clicked, so seeing 10 here shows that
            // Details sets the mode itself.
            EXPECT_EQ(AlarmSummaryMode, 10);
            dialog.accept();
            return 1;
        }
        frmVexaSummary& form = Summary(dialog);
        // Session 1 has no alarm; Next to session 2 brings the Details button up.
        EXPECT_FALSE(form.CB[0]->isVisible());  // session 1 has no alarm
        form.CB[1]->click();
        EXPECT_TRUE(form.CB[0]->isVisible());
        AlarmSummaryMode = 20;
        form.CB[0]->click();
        // The status panel is empty again once the alarm summary returns.
        EXPECT_TRUE(form.stb_Panels[1]->text().isEmpty());
        Exit(form);
        return 0;
    });
    VL_ShowDownloadedSessions();
    EXPECT_EQ(summaries, 1);
}

TEST_F(VexaSummary, TableNeedsAPoint) {
    std::vector<HVX3VLSessionHeader> sessions{MakeSession(VexaLiteModel, 1), MakeSession(VexaLiteModel, 2)};
    // The first session has no points, so Table is refused there.
    sessions[0].PointCount = 0;
    LoadSessions(sessions);
    ShowVexaLite([&](frmVexaSummary& form) {
        form.CB[3]->click();
        ASSERT_EQ(boxes.calls().size(), 1);
        EXPECT_EQ(boxes.calls()[0].prompt, "A minimum of 1 data point is required before showing the data table");
        EXPECT_EQ(boxes.calls()[0].title, "Data Table Error");
        EXPECT_EQ(boxes.calls()[0].buttons, Mb::Exclamation);
        EXPECT_TRUE(form.CB[3]->isEnabled());

        // With points, the family's table builder builds the table and shows it.
        form.CB[1]->click();
        // Cleared so the check after the click proves the table builder ran. The table window
        // itself is answered with 0 by the responder without being driven.
        TableDataReady = false;
        form.CB[3]->click();
        EXPECT_EQ(boxes.calls().size(), 1);
        EXPECT_TRUE(TableDataReady);
        Exit(form);
    });
}

TEST_F(VexaSummary, CommandsOfAFamilyRunThroughItsEntry) {
    LoadVexaLite(1);
    SummaryFamily* family = FindSummaryFamily("Vexa Lite");
    ASSERT_NE(family, nullptr);
    // The family entry is shared program state. A copy is kept so it can be put back after the
    // test.
    const SummaryFamily kept = *family;
    QStringList ran;
    family->ShowGraphs = [&] { ran << "graphs"; };
    family->PrintSummary = [&](int code) { ran << QStringLiteral("print %1").arg(code); };
    // The comma expression appends "save" first, then returns true as a successful save.
    family->SaveDataFile = [&] { return ran << "save", true; };
    ShowVexaLite([&](frmVexaSummary& form) {
        // Graphs and Print each store the typed comment before running, as the check after them
        // shows.
        TypeComment(form, "kept on print");
        form.CB[4]->click();
        form.CB[5]->click();
        EXPECT_EQ(HVX3VLSessions[1].Comment.text().trimmed(), "kept on print");
        // Save without a file: says so and disables Save.
        form.mnuFileItem[2]->setEnabled(true);
        form.mnuFileItem[2]->trigger();
        EXPECT_EQ(boxes.calls().back().prompt, UITexts[789]);
        EXPECT_FALSE(form.mnuFileItem[2]->isEnabled());
        // Save to the file: the data and comments count as saved.
        SessionDataSaved = false;
        // With a path set, the same menu item saves, marks data and comments as saved and puts the
        // file name in the caption.
        CurrentDataFilePath = "/data/a.vlt";
        form.mnuFileItem[2]->setEnabled(true);
        form.mnuFileItem[2]->trigger();
        EXPECT_TRUE(SessionDataSaved);
        EXPECT_FALSE(SessionCommentsModified);
        EXPECT_TRUE(DataFileAvailable);
        EXPECT_EQ(form.windowTitle(), "Vexa Lite Session Summary - a.vlt");
        Exit(form);
    });
    // The commands ran in click order, and Print passed code 1.
    EXPECT_EQ(ran, QStringList({"graphs", "print 1", "save"}));
    *family = kept;
}

TEST_F(VexaSummary, GraphsNeedTwoPointsAndUnwiredCommandsSaySo) {
    std::vector<HVX3VLSessionHeader> sessions{MakeSession(VexaLiteModel, 1)};
    // One point is enough for the table, but Graphs shows UITexts[786] instead.
    sessions[0].PointCount = 1;
    LoadSessions(sessions);
    ShowVexaLite([&](frmVexaSummary& form) {
        form.CB[4]->click();
        ASSERT_EQ(boxes.calls().size(), 1);
        EXPECT_EQ(boxes.calls()[0].prompt, UITexts[786]);
        EXPECT_EQ(boxes.calls()[0].title, UITexts[582]);
        // A failed save, a cancelled Save As or Open changes no flag.
        FileDialogScope cancelled;
        SessionDataSaved = false;
        // The folder does not exist, so the save fails with a Critical box and leaves
        // SessionDataSaved false.
        CurrentDataFilePath = "/no such folder/a.vlt";
        form.mnuFileItem[2]->setEnabled(true);
        form.mnuFileItem[2]->trigger();
        ASSERT_EQ(boxes.calls().size(), 2);
        EXPECT_EQ(boxes.calls()[1].buttons, Mb::Critical);
        form.mnuFileItem[3]->trigger();
        form.mnuFileItem[0]->trigger();
        // Both Save As and Open asked for a file and were cancelled.
        EXPECT_EQ(cancelled.requests.size(), 2);
        EXPECT_FALSE(SessionDataSaved);
        EXPECT_EQ(CurrentDataFilePath, "/no such folder/a.vlt");
        // Graph Options opens the graph options dialog.
        form.mnuFileItem[7]->trigger();
        EXPECT_EQ(boxes.calls().size(), 2);
        QWidget* options = nullptr;
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->objectName() == "frmGraphOptions" && window->isVisible()) options = window;
        ASSERT_NE(options, nullptr);
        options->close();
        // SessionDataSaved is still false, so Exit asks the Unsaved Data question.
        boxes.queueAnswers({Mb::Yes});
        Exit(form);
    });
}

TEST_F(VexaSummary, UnknownModelLeavesTheDesignLayout) {
    // LoadedForm builds the window without showing it, so no responder is needed.
    CurrentInstrumentType = 2;  // a code without a name
    frmVexaSummary& form = LoadedForm<frmVexaSummary>();
    EXPECT_EQ(form.windowTitle(), "Vexa Session Data");
    EXPECT_TRUE(form.txt_SW_Version->isHidden());
    SessionCount = 2;
    CurrentSessionIndex = 1;
    TableDataReady = true;
    // Without a family for this code, Next keeps the session yet still clears TableDataReady.
    form.CB[1]->click();
    EXPECT_EQ(CurrentSessionIndex, 1);
    EXPECT_FALSE(TableDataReady);
}

TEST_F(VexaSummary, LayoutOfTheOtherFamilies) {
    struct Case {
        int code;
        QString caption;
        bool version, user, tox3, tox1OnO2;
    };
    for (const Case& c : {Case{5, "Vexa 5 Session Summary", true, true, true, false},
                          Case{4, "Vexa Ultra Session Summary", false, true, false, false},
                          Case{9, "KiroPro/Ltd Session Summary", true, false, false, true},
                          Case{14, "KiroVision IR Session Summary", true, false, false, true},
                          Case{12, "Dorrun Session Summary", true, false, false, false}}) {
        CurrentInstrumentType = c.code;
        frmVexaSummary& form = LoadedForm<frmVexaSummary>();
        EXPECT_EQ(form.windowTitle(), c.caption);
        EXPECT_EQ(!form.txt_SW_Version->isHidden(), c.version) << c.code;
        EXPECT_EQ(!form.txt_User_ID->isHidden(), c.user) << c.code;
        EXPECT_EQ(!form.txt_TOX3_Peak->isHidden(), c.tox3) << c.code;
        EXPECT_TRUE(form.txt_TOX3_Min->isHidden());
        // tox1OnO2 holds when the TOX1 span-cal box shares its y with pnl_Sensor[9].
        EXPECT_EQ(form.txt_TOX1_Last_Span_Cal->y() == form.pnl_Sensor[9]->y(), c.tox1OnO2) << c.code;
        // Each case unloads the form, so the next code builds its own layout from the start.
        UnloadForm<frmVexaSummary>();
    }
}

TEST_F(VexaSummary, ZeroBasedFamiliesWrapFromTheLastSessionToSessionZero) {
    std::vector<int> shown;
    SummaryFamily family;
    family.ZeroBasedSessions = true;
    family.ShowSession = [&] { shown.push_back(CurrentSessionIndex); };
    // Replaces the program's Vexa Ultra entry, which the registry restore puts back at the end.
    RegisterSummaryFamily("Vexa Ultra", family);
    CurrentInstrumentType = 4;
    SessionCount = 3;
    CurrentSessionIndex = 0;
    frmVexaSummary& form = LoadedForm<frmVexaSummary>();
    form.cbo_DL_Sessions->addItems({"a", "b", "c"});
    // With 3 sessions from index 0: Next gives 1, 2, then wraps to 0, and Previous gives 2.
    for (int button : {1, 1, 1, 2}) form.CB[button]->click();
    EXPECT_EQ(shown, std::vector<int>({1, 2, 0, 2}));
    EXPECT_EQ(form.cbo_DL_Sessions->currentIndex(), 2);
    PickFromList(form, 0);
    EXPECT_EQ(CurrentSessionIndex, 0);
    // The program's own Vexa Ultra family again, for the tests after this one.
    RestoreFamilyRegistries();
}

TEST_F(VexaSummary, RemoveAndSwapMembers) {
    LoadSessions({MakeSession(Halvex3Model, 1)});
    // Fills the session list for the Halvex before the form is loaded and changed directly.
    HVX3_VL_LoadSessionList("Halvex 3");
    frmVexaSummary& form = LoadedForm<frmVexaSummary>();
    form.RemoveO2Controls();
    EXPECT_TRUE(form.pnl_Sensor[3]->isHidden());
    EXPECT_TRUE(form.txt_O2_Last_Zero_Cal->toolTip().isEmpty());
    // Removing hides the panel and clears the tooltip, but the panel keeps its object name.
    EXPECT_EQ(form.pnl_Sensor[3]->objectName(), "pnl_Sensor(3)");
    form.RemoveHCControls();
    EXPECT_TRUE(form.lbl_HC_Cal_Gas_Ratio->isHidden());
    EXPECT_EQ(TextColour(form.txt_HC_Twa), Green);
    form.SwapTOX2AndTOX3FormPosition(true);
    // 1980 / 15 is 132 and 1680 / 15 is 112. Swapping with true puts TOX2's name at 132 and TOX3's
    // span-cal box at 112, and false puts TOX2's TWA back at 112.
    EXPECT_EQ(form.txt_TOX2_Name->y(), 1980 / 15);
    EXPECT_EQ(form.txt_TOX3_Last_Span_Cal->y(), 1680 / 15);
    form.SwapTOX2AndTOX3FormPosition(false);
    EXPECT_EQ(form.txt_TOX2_Twa->y(), 1680 / 15);
}

TEST_F(VexaSummary, AutomaticDownloadClosesTheWindowByItself) {
    TempAppDir folder;
    // The unattended run's results file goes beside the program, here the
    // test's own folder rather than wherever the test runs from.
    const QString appDir = std::exchange(AppDir, folder.path() + "/");
    LoadVexaLite(1);
    // The automatic mode settings that make the window run unattended and close itself.
    AutoDownloadMode = true;
    WriteDirectory = folder.path();
    AutoDLPrefix = "PFX";
    SessionListFilled = true;
    bool closedItself = false;
    ModalResponderScope modal([&](QDialog& dialog) {
        // The responder does nothing but wait up to ten seconds for the window to hide on its own.
        closedItself = QTest::qWaitFor([&] { return !dialog.isVisible(); }, 10000);
        return 0;
    });
    VL_ShowDownloadedSessions();
    AppDir = appDir;
    EXPECT_TRUE(closedItself);
    // After closing itself, the window has cleared the list flag, shown no box and written its
    // results file into AppDir.
    EXPECT_FALSE(SessionListFilled);
    EXPECT_FALSE(SummaryWindowOpen);
    EXPECT_TRUE(boxes.calls().isEmpty());
    EXPECT_TRUE(QFile::exists(folder.file("AutoDL_Results.txt")));
}

}  // namespace

TEST_F(VexaSummary, PeakResetNoteAndThenTheAlarmSummary) {
    std::vector<HVX3VLSessionHeader> sessions{MakeSession(VexaLiteModel, 1)};
    sessions[0].SensorOptions[1] |= 0x10;  // the peak was reset during the session
    sessions[0].AlarmFlags = {0, 0, 0, 0x03};
    LoadSessions(sessions);
    QStringList captions, texts;
    ModalResponderScope modal([&](QDialog& dialog) {
        // Each alarm summary window is recorded and then closed with its own button.
        if (auto* note = qobject_cast<frmSessionAlarmSummary*>(&dialog)) {
            captions << note->windowTitle();
            texts << note->rtb_Session_Alarms->toPlainText();
            note->CB->click();
            return 0;
        }
        auto& form = Summary(dialog);
        // isVisibleTo is used because the responder runs before the dialog itself counts as shown.
        EXPECT_TRUE(form.CB[8]->isVisibleTo(&form));
        // Button 8 shows the peak reset note, then button 0 shows the alarm summary, in that
        // order.
        form.CB[8]->click();
        form.CB[0]->click();
        Exit(form);
        return 0;
    });
    VL_ShowDownloadedSessions();
    // Two windows came up in click order: the note first, then the alarm summary with different
    // text.
    ASSERT_EQ(captions.size(), 2);
    EXPECT_EQ(captions[0], "Peak Reset Information");
    EXPECT_EQ(texts[0].trimmed(), UITexts[1269].trimmed());
    EXPECT_EQ(captions[1], "Session Alarm Summary");
    EXPECT_NE(texts[1], texts[0]);
}
