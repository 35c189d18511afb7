#pragma once
// A Vexa Lite or Halvex 3 on a pseudo-terminal and the search-results window
// listing it, for the tests that drive the family's operations as a user does.
#include <gtest/gtest.h>

#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <memory>

#include "core/Global.h"
#include "link/frmDownload.h"
#include "platform/Forms.h"
#include "sim/lib/VexaLiteInstrument.h"
#include "views/frmVexaSummary.h"
#include "support/Responders.h"

namespace fenlor::test {

class VexaLiteWindowTest : public ::testing::Test {
protected:
    static constexpr int SimPort = 9;

    void SetUp() override {
        AppDir = app.path() + "/";
        LoadEnglishTables();
        LinkTimeScale = 0.2;
        UseIrSock = false;
        QcEdition = false;
        WindowsName = "Windows_NT";  // no wake-up burst
    }
    void TearDown() override {
        UnloadWindow();
        instrument.reset();
        LinkTimeScale = 1.0;
    }

    void UnloadWindow() {
        // The summary a download left loaded goes without its unsaved-data question.
        SessionDataSaved = true;
        SessionCommentsModified = false;
        UnloadForm<frmVexaSummary>();
        if (window) window->WindowBusy = false;
        UnloadForm<frmDownload>();
        window = nullptr;
    }

    // The instrument answers on a COM port that the window lists as `listedModel`.
    void Prepare(sim::VexaLiteImage image, int listedModel) {
        instrument = std::make_unique<sim::VexaLiteHalvexInstrument>(std::move(image));
        instrument->line().registerAsComPort(SimPort);
        window = &LoadedForm<frmDownload>();
        FoundInstrumentCount = 1;
        FoundInstruments[1] = {listedModel, SimPort, "38400,N,8,1"};
        window->lst_Instruments->clear();
        window->lst_Instruments->addItem("instrument");
        window->lst_Instruments->setCurrentRow(0);
        window->CommandBtnEnable();
    }

    // Every end gives the buttons back, leaves no operation running and the link closed.
    void ExpectOperationEnded() const {
        EXPECT_TRUE(window->CBDownload->isEnabled());
        EXPECT_TRUE(window->CBSetTime->isEnabled());
        EXPECT_FALSE(window->WindowBusy);
        EXPECT_FALSE(OperationInProgress);
        EXPECT_FALSE(LinkConnected);
    }

    // What the instrument heard (keep-alives aside).
    QList<QByteArray> Heard() const {
        QList<QByteArray> heard = instrument->line().commandLetters();
        heard.removeAll("ENQ");
        return heard;
    }
    // The hex text of every command with the given letters.
    QStringList HeardHex(const QByteArray& letters) const {
        QStringList hex;
        for (const QByteArray& body : instrument->line().commands())
            if (body.startsWith(letters)) hex << QString::fromLatin1(body.toHex().toUpper());
        return hex;
    }
    // The boxes of the operation, after the connect's instructions.
    QList<MsgBoxCall> Boxes() const {
        QList<MsgBoxCall> shown = boxes.calls();
        if (!shown.isEmpty() && shown.front().prompt.startsWith("Use the following steps")) shown.removeFirst();
        return shown;
    }
    QStringList Prompts() const {
        QStringList prompts;
        for (const MsgBoxCall& box : Boxes()) prompts << box.prompt;
        return prompts;
    }
    const MsgBoxCall* BoxTitled(const QString& title) const {
        for (const MsgBoxCall& box : boxes.calls())
            if (box.title == title) return &box;
        return nullptr;
    }
    QString Status() const { return window->lbl_Inprogress->text(); }
    QColor StatusColour() const { return window->lbl_Inprogress->palette().color(QPalette::WindowText); }

    TempAppDir app;
    MsgBoxRecorder boxes;
    // A window the operation shows modally (the session summary after a
    // download) is put away at once, as if its modal loop had ended, and its
    // name kept; the test then reads what it showed.
    QStringList modalWindows;
    ModalResponderScope modals{[this](QDialog& dialog) {
        modalWindows << dialog.objectName();
        dialog.hide();
        return 0;
    }};
    std::unique_ptr<sim::VexaLiteHalvexInstrument> instrument;
    frmDownload* window = nullptr;
};

}  // namespace fenlor::test
