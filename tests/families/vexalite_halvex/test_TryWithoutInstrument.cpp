// Trying the program as a new user does, with the simulated Vexa Lite on a
// pseudo-terminal that FENLOR_COMPORTS names COM7 and an empty settings file:
// the Vexa Lite entry first asks for an infrared port; PC setup finds COM7,
// which then serves as the infrared port, and the download runs.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <memory>

#include "core/Global.h"
#include "core/Settings.h"
#include "core/frmMain.h"
#include "core/frmSetup.h"
#include "families/vexalite_halvex/VexaLiteImages.h"
#include "link/frmDownload.h"
#include "platform/Forms.h"
#include "platform/SingleInstance.h"
#include "support/Responders.h"
#include "views/SessionViews.h"

using namespace fenlor;

namespace {

constexpr int SimPort = 7;

class TryWithoutInstrument : public ::testing::Test {
protected:
    void SetUp() override {
        QStringList missing;
        for (int n = 1; n <= 8; ++n) missing << QString("%1=%2/no-device-%1").arg(n).arg(app.path());
        qputenv("FENLOR_COMPORTS", missing.join(',').toUtf8());
        instrument.line().registerAsComPort(SimPort);
        app.write("Fenlor.ini", "");
        SetupWaitScale = 0;
        LinkTimeScale = 0.05;
        LinkPauseScale = 0.2;  // the link's pauses are only waited through
    }
    void TearDown() override {
        SessionDataSaved = true;
        if (IsLoaded<frmDownload>()) LoadedForm<frmDownload>().WindowBusy = false;
        UnloadForm<frmDownload>();
        UnloadForm<frmMain>();
        ReleaseSingleInstance();
        qputenv("FENLOR_COMPORTS", oldComPorts);
        SetupWaitScale = 1.0;
        LinkTimeScale = 1.0;
        LinkPauseScale = 1.0;
        InfraredInstalled = false;
        InfraredPortName.clear();
    }

    QByteArray oldComPorts = qgetenv("FENLOR_COMPORTS");
    test::TempAppDir app;
    sim::VexaLiteHalvexInstrument instrument{test::VexaLite()};
};

}  // namespace

TEST_F(TryWithoutInstrument, PcSetupFindsTheSimulatedPortAndTheVexaLiteIsDownloaded) {
    test::MsgBoxRecorder boxes;
    QStringList modalWindows;
    test::ModalResponderScope user([&](QDialog& dialog) {
        modalWindows << dialog.objectName();
        if (auto* setup = qobject_cast<frmSetup*>(&dialog)) {
            setup->CB[1]->click();  // Auto Detect Ports
            setup->CB[0]->click();  // OK
        } else {
            dialog.hide();  // the session summary of the download
        }
        return 0;
    });
    ASSERT_TRUE(Main(""));
    frmMain& main = LoadedForm<frmMain>();
    EXPECT_FALSE(InfraredInstalled);

    main.mnuVexaItem[0]->trigger();  // Vexa Lite
    ASSERT_EQ(boxes.calls().size(), 1);
    EXPECT_EQ(boxes.calls()[0].prompt,
              "An installed Infrared port with drivers is required for communication with instrument!");
    EXPECT_FALSE(IsLoaded<frmDownload>());

    main.mnuComputerItem->trigger();
    EXPECT_EQ(SelectedComPorts, QList<int>({0, SimPort}));
    EXPECT_EQ(InfraredPortName, "COM7");

    main.mnuVexaItem[0]->trigger();
    ASSERT_TRUE(IsLoaded<frmDownload>());
    frmDownload& window = LoadedForm<frmDownload>();
    QApplication::processEvents();
    EXPECT_EQ(window.lst_Instruments->item(0)->text(), "Vexa Lite on COM7:");
    window.CBDownload->click();
    EXPECT_EQ(modalWindows, QStringList({"frmSetup", "frmVexaSummary"}));
    EXPECT_EQ(SessionCount, 3);
    ASSERT_EQ(boxes.calls().size(), 2);  // after the first, only the connection steps
    EXPECT_TRUE(boxes.calls()[1].prompt.startsWith("Use the following steps"));
}
