// Grabs the program's windows offscreen into PNG files so that a reviewer can
// look at them: FENLOR_SCREENS_DIR names the folder (default: "screens" in the
// working folder).
#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QPixmap>

#include "core/Global.h"
#include "core/frmMain.h"
#include "link/frmFileSaveStatus.h"
#include "platform/Forms.h"
#include "platform/SingleInstance.h"
#include "support/Responders.h"

using namespace fenlor;

namespace {

QString ScreensDir() {
    QString dir = qEnvironmentVariable("FENLOR_SCREENS_DIR", QDir::current().filePath("screens"));
    QDir().mkpath(dir);
    return dir;
}

void Save(QWidget& window, const QString& name) {
    const QPixmap picture = window.grab();
    ASSERT_FALSE(picture.isNull());
    EXPECT_TRUE(picture.save(ScreensDir() + "/" + name + ".png"));
}

}  // namespace

TEST(Screens, MainAndStatusWindows) {
    test::TempAppDir app;
    test::MsgBoxRecorder boxes;
    ASSERT_TRUE(Main(""));
    frmMain& main = LoadedForm<frmMain>();
    main.resize(800, 500);
    Save(main, "frmMain");

    auto& status = LoadedForm<frmFileSaveStatus>();
    status.DisplayStatusLine(true, 0, "Please wait, Fenlor v8.35  Loading...");
    status.show();
    Save(status, "frmFileSaveStatus");
    UnloadForm<frmFileSaveStatus>();
    main.hide();
    UnloadForm<frmMain>();
    ReleaseSingleInstance();
}
