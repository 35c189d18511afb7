#pragma once
#include <functional>

namespace fenlor::sim {

// The instruments' own pauses (the Vexa Ultra's pause before each block and
// before its second load ACK) run at the time scale of the program under
// test, so a test that runs the program's waits faster keeps the instrument
// in step with it. A pause a test sets itself is taken as given: it was
// chosen against the program's scaled waits. Without a source (fenlor-sim)
// the pauses run at their real length.
void SetTimeScaleSource(std::function<double()> source);
// `milliseconds` of the instrument's own time at the current scale.
int PacedMs(int milliseconds);

}  // namespace fenlor::sim
