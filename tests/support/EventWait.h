#pragma once
#include <functional>

namespace fenlor::test {

// Lets events run until `condition` holds or `timeoutMs` has passed on a
// monotonic clock, and says whether it holds. Between events the wait
// sleeps in the event loop instead of spinning; a condition that no event
// of this thread changes is looked at again every few milliseconds.
bool WaitUntil(const std::function<bool()>& condition, int timeoutMs);

}  // namespace fenlor::test
