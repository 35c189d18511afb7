#pragma once

namespace romsmith {

// Every protocol and window wait (reply time-outs, the 100 ms turns, the
// elapsed-time tick) is multiplied by this factor, so tests can run the
// program's own timing faster. 1 in the program.
void SetTimeScale(double factor);
double TimeScale();
int ScaledMs(int milliseconds);

// Lets the window thread deliver what is pending (timers, port data, paints).
void ProcessMessages();

}  // namespace romsmith
