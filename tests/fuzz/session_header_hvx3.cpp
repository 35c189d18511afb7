// A Halvex 3 session header: the instrument's flash version in tenths (from
// 1.6 on the header carries the HC group), then the bytes after "ACK".
#include "FamilyChecks.h"
#include "families/vexalite_halvex/VexaLite_HVX3_Codec.h"

using namespace fenlor;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input input(data, size);
    const double flash = input.Byte() / 10.0;
    const QString reply = fuzz::AcknowledgedReply(input.Rest());
    HVX3_PeekSessionStructureVersion(reply);
    HVX3VLSessionHeader header;
    if (HVX3_DecodeSessionHeader(flash, header, reply)) fuzz::RequireHeaderKept(Halvex3Model, header);
    return 0;
}
