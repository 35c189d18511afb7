#pragma once
// A simulated infrared instrument on a pseudo-terminal and the
// search-results window listing it, for the tests that drive a family's
// operations as a user does. `Instrument` is the family's simulator: it is
// made from an image and has line(), its InfraredInstrument.
#include <gtest/gtest.h>

#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <memory>

#include "core/Global.h"
#include "link/frmDownload.h"
#include "platform/Forms.h"
#include "support/OperationLog.h"
#include "support/Responders.h"
#include "views/SessionViews.h"
#include "views/frmVexaSummary.h"

namespace fenlor::test {

// Every status line the window shows, in order (a line shown again at once
// counts once).
class StatusLines {
public:
    explicit StatusLines(frmDownload& window) {
        connection_ = QObject::connect(&window, &frmDownload::StatusLineShown, [this](const QString& text) {
            if (lines.isEmpty() || lines.last() != text) lines << text;
        });
    }
    ~StatusLines() { QObject::disconnect(connection_); }
    StatusLines(const StatusLines&) = delete;
    StatusLines& operator=(const StatusLines&) = delete;
    QStringList lines;

private:
    QMetaObject::Connection connection_;
};

template <class Instrument>
class InfraredWindowTest : public ::testing::Test {
protected:
    static constexpr int SimPort = 9;

    void SetUp() override {
        AppDir = app.path() + "/";
        LoadEnglishTables();
        LinkTimeScale = 0.02;
        // The link's pauses (the settle, the moments around a mode command)
        // are only waited through here; their lengths are checked on the link.
        LinkPauseScale = 0.2;
        UseIrSock = false;
        QcEdition = false;
        WindowsName = "Windows_NT";  // no wake-up burst
        firstBox_ = int(boxes.calls().size());
        modalWindows.clear();
    }
    void TearDown() override {
        UnloadWindow();
        instrument.reset();
        LinkTimeScale = 1.0;
        LinkPauseScale = 1.0;
        CancelRequested = false;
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
    template <class Image>
    void Prepare(Image image, int listedModel) {
        instrument = std::make_unique<Instrument>(std::move(image));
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
    QList<QByteArray> Heard() const { return HeardLetters(instrument->line()); }
    // The hex text of every command with the given letters.
    QStringList HeardHex(const QByteArray& letters) const { return HeardHexOf(instrument->line(), letters); }
    // The boxes of the test's operation, after the connect's instructions.
    QList<MsgBoxCall> Boxes() const { return OperationBoxes(boxes.calls().mid(firstBox_)); }
    QStringList Prompts() const { return PromptsOf(Boxes()); }
    const MsgBoxCall* BoxTitled(const QString& title) const {
        for (qsizetype i = firstBox_; i < boxes.calls().size(); ++i)
            if (boxes.calls()[i].title == title) return &boxes.calls()[i];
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
    std::unique_ptr<Instrument> instrument;
    frmDownload* window = nullptr;

private:
    int firstBox_ = 0;  // boxes shown before the test began
};

}  // namespace fenlor::test
