// A sensor block of either model: the bytes after "ACK".
#include "FamilyChecks.h"
#include "families/vexalite_halvex/VexaLite_HVX3_Codec.h"

using namespace fenlor;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::RequireImageEncodesBack<HVX3VLSensorData>(fuzz::Input(data, size).Rest(), HVX3_VL_DecodeSensorData,
                                                    HVX3_VL_EncodeSensorData);
    return 0;
}
