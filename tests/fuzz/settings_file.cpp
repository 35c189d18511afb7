// The settings file "Fenlor.ini" (every setting starts from its default).
#include "FuzzInput.h"
#include "core/Global.h"
#include "core/Settings.h"

using namespace fenlor;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::StartApplication();
    DataDir = fuzz::ScratchFolder();
    IniPath = DataDir + "Fenlor.ini";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::WriteScratchFile(IniPath, fuzz::Input(data, size).Rest());
    ReadIniFile();
    return 0;
}
