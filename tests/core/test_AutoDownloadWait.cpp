// The results file of the scheduled automatic download and the wait for the
// set time, up to the point where the search-results window takes over.
#include <gtest/gtest.h>

#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTimer>

#include "core/AutoDownload.h"
#include "core/Global.h"
#include "core/Settings.h"
#include "core/frmFileSaveStatus.h"
#include "core/frmMain.h"
#include "platform/Forms.h"
#include "support/FullDisk.h"
#include "support/Responders.h"

using namespace fenlor;

namespace {

// Each test starts from a fresh temporary application folder, English tables and a schedule of 7,
// 30 and AutoDLAMPM 1. The clock is frozen at 19:29:58, which puts the start two seconds away; the
// tests expect the label to show that start as 07:30 PM.
class ScheduledDownloadTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The trailing slash matters because callers join the folder and the file name directly,
        // as AppDir + AutoDLResultsFileName does further down.
        AppDir = app.path() + "/";
        IniPath = app.file("Fenlor.ini");
        test::LoadEnglishTables();
        AutoDLHours = 7;
        AutoDLMinutes = 30;
        AutoDLAMPM = 1;
        // With the clock frozen, every time stamp the code writes reads 7:29:58 PM, so whole file
        // contents and label texts can be compared exactly.
        frmFileSaveStatus::SetClock([] { return QTime(19, 29, 58); });
    }
    // The clock goes back to its default (an empty function), both forms are unloaded and the
    // three globals are cleared. This lets the next test, or the next pass of a loop, start from
    // the same state.
    void TearDown() override {
        frmFileSaveStatus::SetClock({});
        UnloadForm<frmFileSaveStatus>();
        UnloadForm<frmMain>();
        AutoDownloadMode = false;
        MinimizeFenlor = false;
        SearchRequested = false;
    }

    test::TempAppDir app;
    // Message boxes are recorded here instead of being shown, so a failure path is checked by its
    // title and prompt.
    test::MsgBoxRecorder boxes;
};

}  // namespace

// Mode 0 throws away what the file held, so "old run" is gone, and mode 1 appends. Each entry is
// written as CRLF, then the text, then CRLF, which leaves a blank line between entries. The é is
// expected as the single byte 0xE9, not as two UTF-8 bytes.
TEST_F(ScheduledDownloadTest, EachEntryStandsBetweenLineEndsAndModeZeroStartsAnew) {
    WriteAutoDLResultsFile("old run", 0);
    WriteAutoDLResultsFile("Auto Download Selected at: 7:29:58 PM", 0);
    WriteAutoDLResultsFile("New Data file: C:/data/Zo\u00e9_5_1_2025.vx5", 1);
    EXPECT_EQ(app.read(AutoDLResultsFileName),
              "\r\nAuto Download Selected at: 7:29:58 PM\r\n\r\nNew Data file: C:/data/Zo\xe9_5_1_2025.vx5\r\n");
    EXPECT_TRUE(boxes.calls().isEmpty());
}

// A folder that does not exist gives one error box, and the call still returns so its caller can
// go on. No file is created anywhere.
TEST_F(ScheduledDownloadTest, AFailedWriteIsShownAndTheCallerGoesOn) {
    AppDir = app.path() + "/no such folder/";
    WriteAutoDLResultsFile("Auto Download Started at: 7:30:00 PM", 1);
    ASSERT_EQ(boxes.calls().size(), 1);
    EXPECT_EQ(boxes.calls()[0].title, "Error in WriteAutoDLResultsFile Function");
    EXPECT_TRUE(boxes.calls()[0].prompt.startsWith("Error: 68\r\n\r\nDescription: "))
        << "a folder that is gone is 68, as in every other file error";
    EXPECT_FALSE(QFile::exists(AppDir + AutoDLResultsFileName));
}

// An entry added to the results on a full disk says there is no room (61, as
// every other file error says it) and leaves the entries before it whole. A
// disk that is really full and a file that may grow no more (where the test
// cannot mount one) both leave no room for the entry.
TEST_F(ScheduledDownloadTest, AnEntryOnAFullDiskIsShownAndTheEarlierOnesStay) {
    // The earlier entry is written while the disk still has room, so there is something on disk to
    // preserve.
    test::FullDisk disk;
    const QByteArray earlier = "\r\nAuto Download Selected at: 7:29:58 PM\r\n";
    disk.write(AutoDLResultsFileName, earlier);
    AppDir = disk.folder() + "/";
    {
        // The disk is filled only while `full` lives, which is the one failing write inside this
        // block.
        const auto full = disk.fill();
        WriteAutoDLResultsFile("Auto Download Started at: 7:30:00 PM", 1);
    }
    ASSERT_EQ(boxes.calls().size(), 1);
    EXPECT_EQ(boxes.calls()[0].title, "Error in WriteAutoDLResultsFile Function");
    EXPECT_EQ(boxes.calls()[0].prompt, "Error: 61\r\n\r\nDescription: " + disk.noSpaceReason());
    // The earlier entry must survive byte for byte, and the file must be the only thing in the
    // folder.
    EXPECT_EQ(disk.read(AutoDLResultsFileName), earlier);
    EXPECT_EQ(disk.entries(), QStringList{AutoDLResultsFileName});
}

// The wait runs twice, once normally and once minimised. Each pass loads its own main form and
// unloads it at the end.
TEST_F(ScheduledDownloadTest, CancelDuringTheWaitLogsItAndScansNothing) {
    for (const bool minimise : {false, true}) {
        SCOPED_TRACE(minimise ? "minimised" : "normal");
        MinimizeFenlor = minimise;
        frmMain& main = LoadedForm<frmMain>();
        main.show();
        struct Seen {
            QString text;
            bool cancelShown = false, ticking = false, menusOff = false, helpOn = false, minimised = false;
        } seen;
        // The responder runs when the status dialog opens modally. It records the dialog's state
        // and the main form's state at that moment, then cancels.
        test::ModalResponderScope user([&](QDialog& dialog) {
            auto& status = static_cast<frmFileSaveStatus&>(dialog);
            // All three working menus must be off while Help stays on. The minimised flag needs
            // both the main form and the status dialog to be minimised.
            seen = {status.lbl_Status->text(),      status.cmd_Cancel->isVisible(),
                    status.tmr_Auto_Download->isActive(),
                    !main.mnuFile->isEnabled() && !main.mnuInstrument->isEnabled() && !main.mnuComputer->isEnabled(),
                    main.mnuHelp->isEnabled(),      main.isMinimized() && status.isMinimized()};
            status.cmd_Cancel->click();
            // The returned 0 is the result handed back for the modal dialog.
            return 0;
        });
        // The call returns only after the responder has closed the dialog, so every check below
        // sees the state after Cancel.
        StartAutoDownloadWait();
        // The spacing is part of the expected text: two spaces after "at" and four before "Current
        // Time". The scheduled time is zero-padded; the current time is not.
        EXPECT_EQ(seen.text, "Auto-Download begins at  07:30 PM    Current Time: 7:29:58 PM");
        EXPECT_TRUE(seen.cancelShown);
        EXPECT_TRUE(seen.ticking);
        EXPECT_TRUE(seen.menusOff);
        EXPECT_TRUE(seen.helpOn);
        EXPECT_EQ(seen.minimised, minimise);
        // The results hold the Selected entry and then the CANCELLED entry. The frozen clock gives
        // both the same time.
        EXPECT_EQ(app.read(AutoDLResultsFileName),
                  "\r\nAuto Download Selected at: 7:29:58 PM\r\n\r\nAuto Download CANCELLED at: 7:29:58 PM\r\n");
        // After a cancel, automatic mode is off, no search is requested, the menus are enabled
        // again and the status form is unloaded.
        EXPECT_FALSE(AutoDownloadMode);
        EXPECT_FALSE(SearchRequested);
        EXPECT_TRUE(main.mnuInstrument->isEnabled());
        EXPECT_FALSE(IsLoaded<frmFileSaveStatus>());
        UnloadForm<frmMain>();
    }
}
