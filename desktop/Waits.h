#pragma once
#include <functional>

namespace desktop {

// How often a wait looks again at a condition that no event of this thread
// changes (one that another thread or process sets).
inline constexpr int LookAgainMs = 5;

// The one way a program waits on the window thread: it delivers events
// (timers, port data, clicks) until `done` holds or `milliseconds` have
// passed on a monotonic clock (a negative time: no limit), and sleeps in
// between instead of spinning. `done` is asked again after every event, so
// whatever an event changes (bytes in, Cancel pressed, a line lost) ends
// the wait at once; with `lookAgainMs` above 0 it is also asked that often
// when no event comes. True when `done` held.
bool WaitUntil(const std::function<bool()>& done, int milliseconds, int lookAgainMs = 0);

// Lets the window thread deliver events for this long.
void DelayMs(int milliseconds);

}  // namespace desktop
