// A ".hx3" data file, read whole; when it reads, its sessions' data tables.
#include "FamilyChecks.h"

using namespace fenlor;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::ReadFileAndBuildTables(Halvex3Model, fuzz::Input(data, size).Rest());
    return 0;
}
