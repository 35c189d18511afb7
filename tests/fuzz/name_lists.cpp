// The user and location lists: the bytes after "ACK".
#include "FamilyChecks.h"
#include "families/vexalite_halvex/VexaLite_HVX3_Codec.h"

using namespace fenlor;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    HVX3VLNameLists lists;
    if (!HVX3_VL_DecodeUserLocationLists(lists, fuzz::AcknowledgedReply(fuzz::Input(data, size).Rest()))) return 0;
    HVX3_VL_ListsTraceLines(lists);
    // The upload image of the lists: fifteen characters a name, 35 names.
    fuzz::Require(HVX3_VL_EncodeUserLocationLists(lists).size() == 1050, "the lists upload whole");
    return 0;
}
