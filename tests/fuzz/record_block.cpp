// A block reply of the record stage: bit 7 of the first byte the model
// (Halvex 3 when set), its other bits the logged groups; then the bytes after
// "ACK" (the record count and the records).
#include "FamilyChecks.h"
#include "families/vexalite_halvex/VexaLite_HVX3_Codec.h"

using namespace fenlor;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input input(data, size);
    const quint8 control = input.Byte();
    const int model = control & 0x80 ? Halvex3Model : VexaLiteModel;
    const auto records =
        HVX3_VL_DecodeRecordBlock(model, fuzz::AcknowledgedReply(input.Rest()), 1, fuzz::LayoutOfBits(control));
    if (records) fuzz::Require(!records->empty() && records->size() <= 255, "a block holds 1 to 255 records");
    return 0;
}
