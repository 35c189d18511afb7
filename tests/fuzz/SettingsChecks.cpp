#include "SettingsChecks.h"

#include "FuzzInput.h"
#include "Scratch.h"
#include "core/Global.h"
#include "core/Settings.h"

namespace fenlor::fuzz {

void StartWithScratchSettings() {
    StartApplication();
    DataDir = scratch::Folder();
    IniPath = DataDir + "Fenlor.ini";
    qputenv("FENLOR_REGISTRY", (DataDir + "registry.ini").toLocal8Bit());
}

// The file written is put in place by a scratch write rather than by the
// program's safe save, whose temporary file, rename and registry entry read
// nothing and would cost more than the reading itself.
void ReadSettingsAndRequireTheyReadBack(const QByteArray& bytes, const std::function<void()>& read) {
    scratch::Write(IniPath, bytes);
    read();
    const QByteArray written = SettingsFileBytes();
    scratch::Write(IniPath, written);
    read();
    Require(SettingsFileBytes() == written, "settings written read back the same");
}

}  // namespace fenlor::fuzz
