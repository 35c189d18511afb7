#pragma once
// The instruments fenlor-sim serves for trying the program without one: each
// model with a few sessions of an ordinary working day (named sensors,
// readings that drift and rise where the work meets gas, a few alarms, the
// temperature of the day) and headers that sum up exactly what their records
// hold; and a whole configuration: serial numbers, levels and intervals in
// their ranges, sensors calibrated some weeks before, and a clock that runs
// a little behind the PC's. Each keeps what Configure and Set Time write and
// forgets its sessions when cleared. The days lie just behind the day the
// simulator starts. The test fixtures stay as they are; these images are for
// people.
#include "sim/lib/DorrunSableonInstrument.h"
#include "sim/lib/KiroInstrument.h"
#include "sim/lib/VexaLiteInstrument.h"

namespace fenlor::sim {

class KiroUltraInstrument;
class VexaUltraInstrument;

namespace demo {

VexaLiteImage VexaLite();
VexaLiteImage Halvex3();
DorrunSableonImage Dorrun();
DorrunSableonImage Sableon(const QByteArray& firmware = "3.90");
// A KiroPro of the newer generation (firmware 9.05, with a flavor) or of the
// older one (7.40).
KiroImage KiroPro(bool newGeneration = true);
// The KiroLtd keeps no datalogger: its events alone.
KiroImage KiroLtd();
KiroImage KiroVisionEX();  // reading methane, % by volume
KiroImage KiroVisionIR();  // reading carbon dioxide
// The docked models are filled in place: their images live in the simulators.
void FillVexaUltra(VexaUltraInstrument& instrument);
void FillKiroUltra(KiroUltraInstrument& instrument);  // carbon monoxide
void FillOzviUltra(KiroUltraInstrument& instrument);  // oxygen

}  // namespace demo
}  // namespace fenlor::sim
