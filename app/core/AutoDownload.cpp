#include "core/AutoDownload.h"

#include <QCoreApplication>
#include <QFile>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include "core/File_IO.h"
#include "core/Global.h"
#include "core/Settings.h"
#include "core/UITexts.h"
#include "core/frmFileSaveStatus.h"
#include "core/frmMain.h"
#include "platform/AnsiText.h"
#include "platform/Dialogs.h"
#include "platform/Forms.h"
#include "platform/SafeFile.h"

namespace fenlor {

namespace {

// The number shown when the old entries cannot be read back.
constexpr int FileAccessError = 75;

QString TimeNow() { return LongTimeText(frmFileSaveStatus::Now()); }

// Waits in the status window until its timer finds the set time or the user
// cancels; the main window cannot be used meanwhile.
void WaitForTheSetTime() {
    frmFileSaveStatus& status = LoadedForm<frmFileSaveStatus>();
    status.DisplayStatusLine(true, 0, AutoDownloadWaitText(frmFileSaveStatus::Now()));
    WriteAutoDLResultsFile(UITexts[1215] + TimeNow(), 0);
    status.cmd_Cancel->setVisible(true);
    status.tmr_Auto_Download->start();
    if (MinimizeFenlor) status.setWindowState(status.windowState() | Qt::WindowMinimized);
    const QPointer<frmFileSaveStatus> waiting(&status);
    ShowModal(status);
    if (!waiting) return;
    waiting->cmd_Cancel->setVisible(false);
    waiting->tmr_Auto_Download->stop();
}

}  // namespace

void WriteAutoDLResultsFile(const QString& text, int mode) {
    const QString path = AppDir + AutoDLResultsFileName;
    QByteArray contents;
    QString error;
    int number = FileAccessError;
    QFile old(path);
    if (mode != 0 && old.exists()) {
        if (old.open(QIODevice::ReadOnly)) contents = old.readAll();
        else error = old.errorString();
    }
    if (error.isEmpty()) {
        int systemError = 0;
        if (WriteFileSafely(path, contents + ToAnsi("\r\n" + text + "\r\n"), &error, &systemError)) return;
        // Numbered by its cause as every other file error is: a full disk is 61.
        number = FileErrorNumber(systemError);
    }
    MsgBox("Error: " + QString::number(number) + "\r\n\r\nDescription: " + error, Mb::Critical,
           "Error in WriteAutoDLResultsFile Function");
}

void StartAutoDownloadWait() {
    AutoDownloadMode = true;
    const QPointer<frmMain> main(&LoadedForm<frmMain>());
    if (MinimizeFenlor) {
        main->showMinimized();
        QCoreApplication::processEvents();
    }
    for (QMenu* menu : {main->mnuFile, main->mnuComputer, main->mnuInstrument}) menu->setEnabled(false);
    WaitForTheSetTime();
    if (!main) return;
    main->MenusEnabled();
    if (!AutoDownloadMode) {
        WriteAutoDLResultsFile(UITexts[1217] + TimeNow(), 1);
        return;
    }
    WriteAutoDLResultsFile(UITexts[1216] + TimeNow(), 1);
    main->AutoDetect();
}

}  // namespace fenlor
