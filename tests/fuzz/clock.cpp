// The real-time clock reply: the model (Halvex 3 when bit 0 of the first
// byte is set), then the bytes after "ACK".
#include "FamilyChecks.h"
#include "families/vexalite_halvex/VexaLite_HVX3_Codec.h"

using namespace fenlor;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input input(data, size);
    const int model = input.Byte() & 1 ? Halvex3Model : VexaLiteModel;
    InstrumentClockData clock;
    if (!HVX3_VL_DecodeRealTimeClock(fuzz::AcknowledgedReply(input.Rest()), model, clock)) return 0;
    HVX3_VL_ClockTraceLine(clock);
    HVX3_VL_EncodeInstrumentClock(model, clock);
    return 0;
}
