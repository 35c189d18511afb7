#pragma once
// The refusal beeps the program sounds while a test holds one of these.
#include "platform/Beep.h"

namespace fenlor::test {

struct BeepCounter {
    BeepCounter() { SetBeepListener([this] { ++count; }); }
    ~BeepCounter() { SetBeepListener({}); }
    BeepCounter(const BeepCounter&) = delete;
    BeepCounter& operator=(const BeepCounter&) = delete;

    int count = 0;
};

}  // namespace fenlor::test
