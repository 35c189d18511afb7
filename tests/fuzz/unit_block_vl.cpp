// The Vexa Lite unit block (EEPROM block 1): the bytes after "ACK".
#include "FamilyChecks.h"
#include "families/vexalite_halvex/VexaLite_HVX3_Codec.h"

using namespace fenlor;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::RequireImageEncodesBack<HVX3VLUnitData>(fuzz::Input(data, size).Rest(), VL_DecodeUnitData, VL_EncodeUnitData);
    return 0;
}
