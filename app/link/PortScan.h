#pragma once
#include <functional>

namespace fenlor {

// A docked family's detector: probes one COM port; 1 when its model answered
// (it has then added the instrument to the found list), 255 when none did.
using PortDetector = std::function<int(int port)>;

// Detectors run in this order on each port: Vexa 5, Vexa Ultra, Kiro Ultra.
enum class DetectorSlot { Vexa5 = 0, VexaUltra = 1, KiroUltra = 2 };
void RegisterPortDetector(DetectorSlot slot, PortDetector detector);

// Scans the selected COM ports for docked instruments and lists what it finds
// in the search-results window.
void ScanSerialPortsForInstruments();

}  // namespace fenlor

