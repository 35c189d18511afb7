// A raw reply on the serial infrared path, as the instrument sends it.
#include "FamilyChecks.h"
#include "families/vexalite_halvex/VexaLite_HVX3_Codec.h"

using namespace fenlor;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString raw = QString::fromLatin1(fuzz::Input(data, size).Rest());
    const QString hex = RawReplyToHex(raw);
    HexMessageToRaw(hex);
    if (hex != raw)
        fuzz::Require(HexToText(hex.mid(3)) == raw.mid(3), "a raw reply turned into hex turns back into itself");
    return 0;
}
