// What a one-line box of Fenlor holds of any text pasted or dropped into it.
#include "FuzzInput.h"
#include "OneLineChecks.h"
#include "platform/OneLineBoxes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CheckOneLineRule(data, size, fenlor::OneLineText, fenlor::fuzz::Require);
    return 0;
}
