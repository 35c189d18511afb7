/*
 * Exercises the search results window with one planted find: a Vexa 5, model 5, on COM3 in entry 1
 * of FoundInstruments. The per-model operations registered with RegisterFamilyOperations run from
 * the buttons and toolbar keys while the window is marked busy. The window restores its controls
 * afterwards and rereads the "FAF.ABC" switches. File opening is dispatched by file ending to the
 * main form's readers. A search with no detectors, and a long message in the window's own box, are
 * also checked.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>

#include "core/Global.h"
#include "core/InstrumentTables.h"
#include "core/Settings.h"
#include "core/UITexts.h"
#include "core/frmMain.h"
#include "core/frmMessageBox.h"
#include "link/frmDownload.h"
#include "platform/Forms.h"
#include "support/Responders.h"
#include "support/TextFit.h"

using namespace fenlor;

namespace {

class SearchResultsWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        AppDir = app.path() + "/";
        test::LoadEnglishTables();
        // FunctionAvailability is emptied here and in TearDown, so switches read from "FAF.ABC" in
        // one test do not reach the next.
        FunctionAvailability = {};
        SelectedComPorts = {0};
        SelectedComPortCount = 0;
        window = &LoadedForm<frmDownload>();
        FoundInstrumentCount = 1;
        // The fields are the model, the port and the line settings; the later checks read them as
        // InstrumentType 5 and ComPort 3.
        FoundInstruments[1] = {5, 3, "38400,N,8,1"};
        window->lst_Instruments->addItem("Vexa 5 on COM3:");
        window->lst_Instruments->setCurrentRow(0);
        window->CommandBtnEnable();
    }
    void TearDown() override {
        test::RestoreFamilyRegistries();
        // Busy is cleared before unloading, since the window refuses to close while an operation
        // runs.
        window->WindowBusy = false;
        UnloadForm<frmDownload>();
        FunctionAvailability = {};
        SelectedComPorts = {0};
        SelectedComPortCount = 0;
    }
    test::TempAppDir app;
    test::MsgBoxRecorder boxes;
    frmDownload* window = nullptr;
};

}  // namespace

TEST_F(SearchResultsWindowTest, OperationRunsInsideTheFrame) {
    // Downloading is switched off before the click, yet the download still runs. The switch only
    // shows in the controls once the operation has ended.
    app.write("FAF.ABC", "DownloadingEnabled=false\r\n");
    bool ran = false;
    FamilyOperations ops;
    // The operation itself checks the window's state while it runs: busy, both buttons disabled,
    // Cancel shown, File menu hidden, and the Download toolbar key disabled.
    ops.Download = [&](frmDownload& w, int model) {
        ran = true;
        EXPECT_EQ(model, 5);
        EXPECT_TRUE(w.WindowBusy);
        EXPECT_FALSE(w.CBDownload->isEnabled());
        EXPECT_FALSE(w.CBDetectAgain->isEnabled());
        EXPECT_FALSE(w.CB_Cancel->isHidden());
        EXPECT_FALSE(w.mnuFile->menuAction()->isVisible());
        EXPECT_FALSE(w.ToolbarButton("Download")->isEnabled());
        EXPECT_FALSE(w.close());  // no closing while an operation runs
    };
    RegisterFamilyOperations(5, ops);
    window->CBDownload->click();
    EXPECT_TRUE(ran);
    EXPECT_FALSE(window->WindowBusy);
    EXPECT_TRUE(window->CB_Cancel->isHidden());
    EXPECT_TRUE(window->mnuFile->menuAction()->isVisible());
    // "FAF.ABC" is read again after the operation.
    EXPECT_FALSE(window->CBDownload->isEnabled());
    EXPECT_FALSE(window->ToolbarButton("Download")->isVisible());
    EXPECT_TRUE(window->CBConfigure->isEnabled());
    EXPECT_TRUE(IsLoaded<frmDownload>());
}

TEST_F(SearchResultsWindowTest, ModelWithoutItsFamilySaysSo) {
    // Only Download is registered for model 5, so Configure finds no operation. It gives one box
    // naming the model and leaves its button enabled.
    FamilyOperations downloadOnly;
    downloadOnly.Download = [](frmDownload&, int) {};
    RegisterFamilyOperations(5, downloadOnly);
    window->CBConfigure->click();
    ASSERT_EQ(boxes.calls().size(), 1);
    EXPECT_TRUE(boxes.calls()[0].prompt.contains("Vexa 5"));
    EXPECT_TRUE(window->CBConfigure->isEnabled());
}

TEST_F(SearchResultsWindowTest, ToolbarKeysRunTheirOperations) {
    QStringList ran;
    FamilyOperations ops;
    ops.Download = [&](frmDownload&, int) { ran << "Download"; };
    ops.Configure = [&](frmDownload&, int) { ran << "Configure"; };
    ops.SetTime = [&](frmDownload&, int) { ran << "SetTime"; };
    ops.Clear = [&](frmDownload&, int) { ran << "Clear"; };
    RegisterFamilyOperations(5, ops);
    // The keys are found by their labels, so "Configuration" and "Set Time" must reach Configure
    // and SetTime in this order.
    for (const char* key : {"Download", "Configuration", "Set Time", "Clear"}) window->ToolbarButton(key)->trigger();
    EXPECT_EQ(ran, QStringList({"Download", "Configure", "SetTime", "Clear"}));
    EXPECT_EQ(window->ToolbarButton("Download")->toolTip(), "Download");
    EXPECT_EQ(window->ToolbarButton("Setup")->toolTip(), "Setup");
}

TEST_F(SearchResultsWindowTest, ActivationAppliesTheFunctionSwitches) {
    // The values are written in two different cases, "FALSE" and "False", and both must switch
    // their function off.
    app.write("FAF.ABC", "SearchEnabled=FALSE\r\nComputerSetupEnabled=False\r\n");
    window->show();
    // Pending events are run twice after show, so the activation handling has happened before the
    // checks.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_FALSE(window->CBDetectAgain->isEnabled());
    EXPECT_FALSE(window->CBComputerSetup->isEnabled());
    EXPECT_FALSE(window->ToolbarButton("Search")->isVisible());
    EXPECT_TRUE(window->CBDownload->isEnabled());
}

TEST_F(SearchResultsWindowTest, EachFileReachesItsReaderAndTheFoundInstrumentStays) {
    frmMain* main = &LoadedForm<frmMain>();
    // Each reader records its ending and path, then overwrites entry 1. The window is expected to
    // hold the found instrument as it was afterwards.
    const QStringList endings{".VX5", ".VLT", ".VXU", ".FNL", ".HX3", ".DRR", ".SB1", ".KXP", ".KXL", ".KVL", ".KIR"};
    QStringList opened;
    for (const QString& ending : endings)
        frmMain::RegisterDataFileReader(ending, [&opened, ending](const QString& path) {
            opened << ending + " " + path;
            FoundInstruments[1].InstrumentType = 1;  // a reader that strays into the entry
        });
    // The paths end in lower case and contain a space, so each reader must still be picked for its
    // upper-case ending.
    for (const QString& ending : endings) window->FileOpen("/data/Site A" + ending.toLower());
    // No reader is registered for ".txt", so the count of opened files stays at one per ending.
    window->FileOpen("/data/notes.txt");
    delete main;
    ASSERT_EQ(opened.size(), endings.size());
    for (int i = 0; i < endings.size(); ++i) EXPECT_EQ(opened[i], endings[i] + " /data/Site A" + endings[i].toLower());
    EXPECT_EQ(FoundInstruments[1].InstrumentType, 5);
    EXPECT_EQ(FoundInstruments[1].ComPort, 3);
    EXPECT_TRUE(window->CBDownload->isEnabled());
    EXPECT_TRUE(window->mnuFile->isEnabled());
}

TEST_F(SearchResultsWindowTest, SearchWithoutDetectorsFindsNothing) {
    // One port is selected, COM2, with no detector planted, so the scan can only report nothing.
    SelectedComPortCount = 1;
    SelectedComPorts = {0, 2};
    window->CBDetectAgain->click();
    ASSERT_EQ(window->lst_Instruments->count(), 1);
    EXPECT_EQ(window->lst_Instruments->item(0)->text(), "No Instruments Found");
    EXPECT_EQ(window->CBDetectAgain->text(), "&Search Again");
    EXPECT_FALSE(window->CBDownload->isEnabled());
    EXPECT_TRUE(window->CBDetectAgain->isEnabled());
    EXPECT_EQ(FoundInstrumentCount, 0);
}

// The window's own message box, as it shows with no test to answer it,
// holds a whole refused command wrapped within it: no line is cut and
// nothing needs scrolling.
TEST_F(SearchResultsWindowTest, ItsMessageBoxWrapsAWholeCommand) {
    // The 512 letters after the command contain no space, so the box cannot break them at a word
    // and must wrap inside the run.
    const QString text = "Retry attempts Failed on the following command: 57414501FF" + QString(512, QChar('A'));
    window->ShowMessageBox(text);
    ASSERT_EQ(boxes.calls().size(), 1);
    frmMessageBox& box = LoadedForm<frmMessageBox>();
    box.show();
    QCoreApplication::processEvents();
    // The box shows the message after one leading space.
    EXPECT_EQ(box.txt_Message->toPlainText(), " " + text);
    // Gathers every text that does not fit and every button off the screen, and prints them all if
    // any is found.
    const QStringList faults = test::TextsThatDoNotFit(box) + test::ButtonsOffScreen(box);
    EXPECT_TRUE(faults.isEmpty()) << faults.join("\n").toStdString();
    UnloadForm<frmMessageBox>();
}
