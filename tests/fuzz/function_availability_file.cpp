// The function-availability file "FAF.ABC".
#include "FuzzInput.h"
#include "Scratch.h"
#include "core/Settings.h"

using namespace fenlor;

namespace {
// Set once in LLVMFuzzerInitialize, so each run overwrites the same scratch file.
QString path;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::StartApplication();
    path = scratch::Folder() + "FAF.ABC";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The reader takes a path, not bytes, so the input is written to the file first; only a crash
    // counts.
    scratch::Write(path, fuzz::Input(data, size).Rest());
    ReadFunctionAvailabilityFile(path);
    return 0;
}
