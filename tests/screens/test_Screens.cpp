// The main window, the setup dialog and the status window show each text
// whole, over no other; the Halvex 3 session windows and the previews of its
// printed table and summary are grabbed for a reviewer (see ScreenCheck.h).
#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QPixmap>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <utility>

#include "ScreenCheck.h"
#include "core/Global.h"
#include "core/frmMain.h"
#include "core/frmFileSaveStatus.h"
#include "core/frmSetup.h"
#include "platform/Forms.h"
#include "platform/SingleInstance.h"
#include "families/vexalite_halvex/VexaLite_HVX3_Summary.h"
#include "support/HVX3VLSessionFixtures.h"
#include "support/Responders.h"
#include "views/frmVexaLiteDtable.h"
#include "views/frmVexaSummary.h"

using namespace fenlor;

TEST(Screens, MainAndStatusWindows) {
    test::TempAppDir app;
    app.write("Fenlor.ini", "");  // a PC set up already
    test::MsgBoxRecorder boxes;
    ASSERT_TRUE(Main(""));
    frmMain& main = LoadedForm<frmMain>();
    main.resize(800, 500);
    test::CheckScreen(main, "frmMain");
    {
        test::ModalResponderScope modal([](QDialog& dialog) {
            test::CheckScreen(dialog, dialog.objectName());
            dialog.reject();
            return 0;
        });
        ShowComputerSetupDialog();
    }

    auto& status = LoadedForm<frmFileSaveStatus>();
    status.DisplayStatusLine(true, 0, "Please wait, Fenlor v8.35  Loading...");
    status.show();
    test::CheckScreen(status, "frmFileSaveStatus");
    UnloadForm<frmFileSaveStatus>();
    main.hide();
    UnloadForm<frmMain>();
    ReleaseSingleInstance();
}

// The session windows of a Halvex 3 session with alarms: summary, alarm
// summary, alarm settings, the data table with its printed table's preview,
// the graphs and the printed summary's preview.
TEST(Screens, SessionWindows) {
    test::TempAppDir app;
    test::MsgBoxRecorder boxes;
    test::ResetSummaryState();
    HVX3VLDatalogger data;
    HVX3VLSessionHeader session = test::MakeSession(Halvex3Model, 1);
    session.AlarmFlags2 = {0, 0, 0, 0x41};  // an alarm, TOX1 ceiling
    session.SessionAlarmByte = 0x04;        // TOX1 needs calibration
    session.PointCount = 30;
    session.RecordCount = 30;
    data.Sessions = {session, test::MakeSession(Halvex3Model, 2)};
    data.Sessions[1].PointCount = 0;
    for (int n = 1; n <= 30; ++n) {
        HVX3VLDataloggerRecord record;
        record.SessionNumber = 1;
        record.TempBatteryWord = 0x5A48;
        record.O2Min = 209 - n % 3;
        record.O2Max = 209;
        record.O2Average = 208;
        record.TOX1Peak = n * 3;
        if (n > 20) record.AlarmFlags2 = {0, 0, 0, 0x41};
        data.Records.push_back(record);
    }
    ASSERT_TRUE(HVX3_VL_StoreDatalogger(data));
    const QString dataDir = std::exchange(DataDir, app.path() + "/");
    const QString reportsDir = std::exchange(ReportsDir, qEnvironmentVariable("FENLOR_BIN_DIR") + "/Reports/");
    QStringList grabbed;
    test::ModalResponderScope modal([&](QDialog& dialog) {
        // The printed table's preview and the printed summary's are told apart by their titles.
        const bool tablePreview = qobject_cast<QPrintPreviewDialog*>(&dialog) &&
                                  dialog.windowTitle().contains("Session Data Table");
        test::SaveScreen(dialog, tablePreview ? QStringLiteral("TablePreview") : dialog.objectName());
        grabbed << dialog.objectName();
        if (auto* table = qobject_cast<frmVexaLiteDtable*>(&dialog)) table->CB[1]->click();
        if (auto* summary = qobject_cast<frmVexaSummary*>(&dialog)) {
            summary->CB[0]->click();
            summary->CB[6]->click();
            summary->CB[3]->click();
            summary->CB[4]->click();
            summary->CB[5]->click();
            summary->mnuFileItem[9]->trigger();
        } else {
            dialog.hide();
        }
        return 0;
    });
    HVX3_ShowDownloadedSessions();
    DataDir = dataDir;
    ReportsDir = reportsDir;
    EXPECT_EQ(grabbed, QStringList({"frmVexaSummary", "frmSessionAlarmSummary", "frmVexaAlarms", "frmVexaLiteDtable",
                                    "ReportPreview", "frmVexaLiteGraphs", "ReportPreview"}));
}
