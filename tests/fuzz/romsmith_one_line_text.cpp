// What a one-line box of Romsmith holds of any text pasted or dropped into it.
#include "OneLineChecks.h"
#include "RomsmithPromise.h"
#include "platform/OneLineBoxes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CheckOneLineRule(data, size, romsmith::OneLineText, romsmith::Require);
    return 0;
}
