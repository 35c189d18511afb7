#pragma once
// How the tests of a docked operation whose step fails pace the link, so
// that a busy machine cannot change what the program does.
#include <QObject>

#include "link/frmDownload.h"
#include "sim/lib/DockedInstrument.h"

namespace fenlor::test {

// The simulated instrument is served on the program's own thread: it hears
// a request and answers it only when the program's wait turns the event
// loop, and the answer needs a second turn to reach the program. A wait the
// time scale makes a few milliseconds long can pass before both turns come
// on a busy machine, and the program then rightly takes the instrument for
// silent. So the step runs at a twentieth of the link's times, which leaves
// every answered exchange a window such a machine still meets; where the
// step waits out the instrument's silence (tries for a block that never
// comes whole), at a hundredth from the instrument's first faulty answer on.
// Once the program has met the instrument's last fault, the link runs at
// its own times: the program ends the session with "EX", whose answer it
// awaits for a second or two, at a hundredth a matter of milliseconds.
inline void PaceFailedStep(sim::DockedInstrument& instrument, bool waitsOutSilence) {
    constexpr double StepScale = 0.05, SilenceScale = 0.01;
    LinkTimeScale = StepScale;
    if (waitsOutSilence)
        QObject::connect(&instrument, &sim::DockedInstrument::faultTaken, &instrument,
                         [] { LinkTimeScale = SilenceScale; });
    QObject::connect(&instrument, &sim::DockedInstrument::faultsOver, &instrument, [] { LinkTimeScale = 1.0; });
}

}  // namespace fenlor::test
