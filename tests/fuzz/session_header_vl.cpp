// A Vexa Lite session header: the bytes after "ACK".
#include "FamilyChecks.h"
#include "families/vexalite_halvex/VexaLite_HVX3_Codec.h"

using namespace fenlor;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    HVX3VLSessionHeader header;
    if (VL_DecodeSessionHeader(header, fuzz::AcknowledgedReply(fuzz::Input(data, size).Rest())))
        fuzz::RequireHeaderKept(VexaLiteModel, header);
    return 0;
}
