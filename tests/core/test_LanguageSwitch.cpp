// A change of language in the options dialog while the main, search-results
// and summary windows are open: each reloads its texts (cells the French
// table lacks stay English) and the summary draws its session again.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>

#include "config_editor/frmVexaConfig.h"
#include "core/LanguageChange.h"
#include "core/Settings.h"
#include "core/UITexts.h"
#include "core/frmMain.h"
#include "core/frmMessageBox.h"
#include "core/frmSearchOptions.h"
#include "families/vexalite_halvex/VexaLite_HVX3_Summary.h"
#include "link/frmDownload.h"
#include "platform/Desktop.h"
#include "platform/Forms.h"
#include "support/HVX3VLSessionFixtures.h"
#include "support/Responders.h"
#include "views/frmVexaSummary.h"

using namespace fenlor;
using namespace fenlor::test;

namespace {

class LanguageSwitchTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetSummaryState();
        AppDir = app.path() + "/";
        IniPath = app.file("Fenlor.ini");
        HelpFileExists = false;
        SetDesktopResponder([](const DesktopRequest&) {});
        main = &LoadedForm<frmMain>();
        LoadedForm<frmDownload>().show();
        QApplication::processEvents();  // its activation
    }
    void TearDown() override {
        Language = "English";
        LoadUITexts();
        UnloadForm<frmVexaSummary>();
        UnloadForm<frmDownload>();
        delete main;  // without the shut-down of a real close
        SetDesktopResponder({});
    }

    // The captions the test follows in each window.
    struct Captions {
        QString mainFile, mainAbout, mainOptions, resultsCancel, resultsTitle, summaryLocation, summaryCombustible;
    };
    Captions Seen(frmVexaSummary& summary) const {
        frmDownload& results = LoadedForm<frmDownload>();
        return {main->mnuFile->title(),         main->mnuHelpItem[5]->text(),     main->mnuFileItem[2]->text(),
                results.CB_Cancel->text(),       results.windowTitle(),            summary.lbl_Location->text(),
                summary.txt_LEL_Name->text()};
    }

    TempAppDir app;
    MsgBoxRecorder boxes;
    frmMain* main = nullptr;
};

// Chooses the language option in the options dialog and presses OK.
struct ChooseLanguage {
    int option = 0;
    int shown = 0;
    bool operator()(QDialog& dialog) {
        auto* options = dynamic_cast<frmSearchOptions*>(&dialog);
        if (!options) return false;
        ++shown;
        options->opt_Language[option]->click();
        options->CB[0]->click();
        return true;
    }
};

}  // namespace

TEST_F(LanguageSwitchTest, OpenWindowsFollowTheLanguageAndBack) {
    // A Halvex 3 session whose combustible channel shows as methane: the
    // caption load alone would write "LEL" into that box.
    HVX3VLSessionHeader session = MakeSession(Halvex3Model, 1);
    session.SensorOptions[1] = 0x20;
    LoadSessions({session});

    ChooseLanguage choose;
    bool summaryShown = false;
    ModalResponderScope modal([&](QDialog& dialog) {
        if (choose(dialog) || dialog.objectName() != "frmVexaSummary") return 0;
        summaryShown = true;
        auto& summary = static_cast<frmVexaSummary&>(dialog);
        summary.lbl_Location->setText("stale");
        summary.txt_Comments->setText("Typed before French");

        // The summary's own File > Options.
        choose.option = 3;
        summary.mnuFileItem[5]->trigger();
        const Captions french = Seen(summary);
        EXPECT_EQ(french.mainFile, "&Fichier");
        EXPECT_EQ(french.mainAbout, "&A propos...");
        EXPECT_EQ(french.mainOptions, "O&ptions...");  // no French text: English
        EXPECT_EQ(french.resultsCancel, "&Annuler");
        EXPECT_EQ(french.resultsTitle, "Search Results");
        EXPECT_EQ(french.summaryLocation, "Location:");
        EXPECT_EQ(french.summaryCombustible, " CH4");
        EXPECT_EQ(summary.txt_Comments->text().trimmed(), "Typed before French");

        // The main window's Options entry, back to English; a comment typed
        // in between stays with the session drawn again.
        summary.txt_Comments->setText("Typed in French");
        choose.option = 0;
        main->mnuFileItem[2]->trigger();
        const Captions english = Seen(summary);
        EXPECT_EQ(english.mainFile, "&File");
        EXPECT_EQ(english.mainAbout, "&About Fenlor...");
        EXPECT_EQ(english.resultsCancel, "&Cancel");
        EXPECT_EQ(english.summaryCombustible, " CH4");
        EXPECT_EQ(summary.txt_Comments->text().trimmed(), "Typed in French");
        summary.mnuFileItem[9]->trigger();
        return 0;
    });
    HVX3_ShowDownloadedSessions();
    EXPECT_TRUE(summaryShown);
    EXPECT_EQ(choose.shown, 2);
    EXPECT_TRUE(main->isEnabled());
}

TEST_F(LanguageSwitchTest, AWindowClosedBeforeTheChangeIsLeftOut) {
    // The message box stays loaded between messages: its buttons change too.
    frmMessageBox& message = LoadedForm<frmMessageBox>();
    UnloadForm<frmDownload>();
    ChooseLanguage choose{3};
    ModalResponderScope modal([&](QDialog& dialog) { return choose(dialog) ? 0 : 0; });
    main->mnuContextItem[17]->trigger();  // the context menu's Options
    EXPECT_EQ(choose.shown, 1);
    EXPECT_EQ(main->mnuFile->title(), "&Fichier");
    EXPECT_EQ(message.CB[1]->text(), "&Annuler");
    UnloadForm<frmMessageBox>();
    // A window built afterwards has the new texts from the start.
    EXPECT_EQ(LoadedForm<frmDownload>().CB_Cancel->text(), "&Annuler");
}

TEST_F(LanguageSwitchTest, TheSearchResultsToolsEntryOpensTheDialogWhileTheWindowIsBusy) {
    frmDownload& results = LoadedForm<frmDownload>();
    bool busy = false;
    ModalResponderScope modal([&](QDialog& dialog) {
        if (auto* options = dynamic_cast<frmSearchOptions*>(&dialog)) {
            busy = results.WindowBusy;
            options->CB[1]->click();
        }
        return 0;
    });
    results.mnuFileItem[0]->trigger();
    EXPECT_TRUE(busy);
    EXPECT_FALSE(results.WindowBusy);
}

TEST_F(LanguageSwitchTest, TheConfigurationDialogReloadsItsCaptions) {
    frmVexaConfig& config = LoadedForm<frmVexaConfig>();
    config.CB[2]->setText("stale");
    ChooseLanguage choose{3};
    ModalResponderScope modal([&](QDialog& dialog) { return choose(dialog) ? 0 : 0; });
    config.mnuFileItem[4]->trigger();  // its File > Options
    EXPECT_EQ(choose.shown, 1);
    EXPECT_EQ(config.CB[2]->text(), UIText(314));
    UnloadForm<frmVexaConfig>();
}
