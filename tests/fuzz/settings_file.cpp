// The settings file "Fenlor.ini" (every setting starts from its default).
#include "FuzzInput.h"
#include "SettingsChecks.h"
#include "core/Settings.h"

using namespace fenlor;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::StartWithScratchSettings();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::ReadSettingsAndRequireTheyReadBack(fuzz::Input(data, size).Rest(), ReadIniFile);
    return 0;
}
