// A ".vlt" data file, read whole; when it reads, its sessions' data tables.
#include "FamilyChecks.h"

using namespace fenlor;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::ReadFileAndBuildTables(VexaLiteModel, fuzz::Input(data, size).Rest());
    return 0;
}
