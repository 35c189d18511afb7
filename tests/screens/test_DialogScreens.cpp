// The search results, the options dialog (every tab), the About box (both
// tabs), the instrument details, the message box and a name editor show each
// text whole, over no other (see ScreenCheck.h for the pictures saved on the way).
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTabWidget>

#include "ScreenCheck.h"
#include "core/Global.h"
#include "core/SearchResultsWindow.h"
#include "core/UITexts.h"
#include "core/frmAbout.h"
#include "core/frmDetails.h"
#include "core/OneLineEditors.h"
#include "core/frmMessageBox.h"
#include "core/frmSearchOptions.h"
#include "link/frmDownload.h"
#include "platform/Forms.h"
#include "support/Responders.h"

using namespace fenlor;

namespace {

// Makes each tab current in turn before the check, so every page is laid out and saved under the
// given name with the tab's index, as "frmAbout_tab0" and "frmAbout_tab1".
void CheckEveryTab(QWidget& window, QTabWidget* tabs, const QString& name) {
    for (int tab = 0; tab < tabs->count(); ++tab) {
        tabs->setCurrentIndex(tab);
        test::CheckScreen(window, QStringLiteral("%1_tab%2").arg(name).arg(tab));
    }
}

}  // namespace

TEST(Screens, SmallDialogs) {
    test::TempAppDir app;
    test::MsgBoxRecorder boxes;
    test::LoadEnglishTables();
    AppDir = app.path() + "/";
    VersionString = "V" + ProgramVersion;
    // One instrument is found and held at index 1, matching the count of 1, so the download form
    // shows a single listed line.
    FoundInstrumentCount = 1;
    FoundInstruments[1] = {5, 2, "38400,N,8,1"};
    SearchResultsWindow.ListOneInstrument("Vexa 5 on COM2:", true);
    test::CheckScreen(LoadedForm<frmDownload>(), "frmDownload");

    // Every dialog the calls below open passes through this responder: it checks the dialog's
    // screen, then ends it (the options dialog by CB[1], the details by closing, the message box
    // by CB[0]). Any other dialog is left as it is. It always returns 0.
    test::ModalResponderScope modal([](QDialog& dialog) {
        if (auto* options = dynamic_cast<frmSearchOptions*>(&dialog)) {
            CheckEveryTab(*options, options->tbs_Options, "frmSearchOptions");
            options->CB[1]->click();
        } else if (auto* details = dynamic_cast<frmDetails*>(&dialog)) {
            test::CheckScreen(*details, "frmDetails");
            details->close();
        } else if (auto* message = dynamic_cast<frmMessageBox*>(&dialog)) {
            test::CheckScreen(*message, "frmMessageBox");
            message->CB[0]->click();
        }
        return 0;
    });
    // Neither call returns until the responder above has checked and ended the dialog it opens.
    ShowOptionsDialog();
    ShowInstrumentDetails();

    frmAbout about;
    about.show();
    CheckEveryTab(about, about.sst_About_Info, "frmAbout");
    about.close();

    frmEditUserName editor(5, nullptr);
    editor.show();
    test::CheckScreen(editor, "frmEditUserName");
    editor.close();

    SetMsgBoxResponder({});
    LoadedForm<frmMessageBox>().ShowMessage(nullptr, ProgramTitle, " TimeOut - Retrying Command - Retry# 10");
    UnloadForm<frmMessageBox>();
    UnloadForm<frmDownload>();
    // Set back to zero so the instrument found here does not carry into later tests.
    FoundInstrumentCount = 0;
}
