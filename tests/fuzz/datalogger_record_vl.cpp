// One Vexa Lite datalogger record: the logged groups (bits of the first byte,
// as LayoutOfBits reads them), then the record's bytes.
#include "FamilyChecks.h"

using namespace fenlor;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input input(data, size);
    fuzz::DecodeRecordAndKeepIt(VexaLiteModel, input);
    return 0;
}
