#pragma once
#include <functional>

namespace romsmith {

// Lets the window thread deliver events while `condition` holds, for at most
// `timeoutMs` (-1: no limit). It sleeps until an event comes instead of
// spinning. True when the condition ended, false when the time ran out.
bool PumpWhile(const std::function<bool()>& condition, int timeoutMs);

// Lets the window thread deliver events for this long.
void DelayMs(int milliseconds);

}  // namespace romsmith
