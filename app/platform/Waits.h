#pragma once
#include <functional>

namespace fenlor {

// The one way the program waits on the window thread: it delivers events
// (timers, port data, clicks) until `done` holds or `milliseconds` have
// passed on a monotonic clock (a negative time: no limit), and sleeps in
// between instead of spinning. `done` is asked again after every event, so
// whatever an event changes (bytes in, Cancel pressed, a line lost) ends
// the wait at once. True when `done` held.
bool WaitUntil(const std::function<bool()>& done, int milliseconds);

}  // namespace fenlor
