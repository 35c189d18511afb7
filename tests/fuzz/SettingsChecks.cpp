#include "SettingsChecks.h"

#include <QFile>

#include "FuzzInput.h"
#include "Scratch.h"
#include "core/Global.h"
#include "core/Settings.h"

namespace fenlor::fuzz {

namespace {

QByteArray WrittenSettings() {
    Require(WriteIniFile(), "the settings file can be written");
    QFile file(IniPath);
    Require(file.open(QIODevice::ReadOnly), "the settings file written can be opened");
    return file.readAll();
}

}  // namespace

void StartWithScratchSettings() {
    StartApplication();
    DataDir = scratch::Folder();
    IniPath = DataDir + "Fenlor.ini";
    qputenv("FENLOR_REGISTRY", (DataDir + "registry.ini").toLocal8Bit());
}

void ReadSettingsAndRequireTheyReadBack(const QByteArray& bytes, const std::function<void()>& read) {
    scratch::Write(IniPath, bytes);
    read();
    const QByteArray written = WrittenSettings();
    read();
    Require(WrittenSettings() == written, "settings written read back the same");
}

}  // namespace fenlor::fuzz
