#pragma once
#include <functional>

namespace romsmith {

// How often a wait looks again at a condition that no event of this thread
// changes (one that another thread sets).
inline constexpr int LookAgainMs = 5;

// Lets the window thread deliver events while `condition` holds, for at most
// `timeoutMs` (-1: no limit). It sleeps until an event comes instead of
// spinning; with `lookAgainMs` above 0 the condition is also looked at that
// often when no event comes. True when the condition ended, false when the
// time ran out.
bool PumpWhile(const std::function<bool()>& condition, int timeoutMs, int lookAgainMs = 0);

// Lets the window thread deliver events for this long.
void DelayMs(int milliseconds);

}  // namespace romsmith
