// The command line on any text: a QC keyword sets the QC mode (and a
// settings file named after it that exists becomes the settings file, one
// that does not is refused with a message); without one, the debug keyword
// alone counts. "%SCRATCH%" in an input stands for a folder that holds a
// settings file, so that the seeds can name one that exists.
#include <QFileInfo>

#include "FuzzInput.h"
#include "Scratch.h"
#include "core/Global.h"
#include "platform/Dialogs.h"

using namespace fenlor;

namespace {
int boxes = 0;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::StartApplication();
    scratch::Write(scratch::Folder() + "Fenlor.ini", "[Settings]\r\n");
    SetMsgBoxResponder([](const MsgBoxCall&) {
        ++boxes;
        return int(Mb::OK);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QString commandLine = QString::fromLocal8Bit(fuzz::Input(data, size).Rest());
    commandLine.replace(QStringLiteral("%SCRATCH%"), scratch::Folder());
    const QString iniBefore = IniPath = QStringLiteral("/opt/fenlor/Fenlor.ini");
    boxes = 0;
    const bool carryOn = ParseCommandLine(commandLine);
    fuzz::Require(carryOn == (boxes == 0), "the command line is refused with a message, and only then");
    if (QcMode == QLatin1String("NONE")) {
        fuzz::Require(carryOn && QcIniPath.isEmpty() && IniPath == iniBefore, "no QC keyword keeps the settings file");
        fuzz::Require(DebugMode == commandLine.toUpper().contains(DebugKeyword), "the debug keyword alone counts");
        return 0;
    }
    fuzz::Require(commandLine.toUpper().contains(QcMode) && !DebugMode, "a QC keyword on the line sets the QC mode");
    if (!QcIniPath.isEmpty())
        fuzz::Require(IniPath == QcIniPath && QFileInfo(QcIniPath).isFile(), "a settings file named is one that exists");
    else if (carryOn)
        fuzz::Require(IniPath == iniBefore, "a bare keyword keeps the settings file");
    return 0;
}
