#pragma once
#include <QString>
#include <functional>

namespace fenlor {

// The port detectors' registry: how the scan reaches the docked families.
// A docked family registers one detector in its slot; the scan runs the slots
// on each port in the order Vexa 5, Vexa Ultra, Kiro Ultra, each only while
// its detection switch is on and nothing was found on that port yet. A
// detector probes one COM port and returns 1 when its model answered (it has
// then added the instrument with AddFoundDockedInstrument) and anything else,
// 255 by custom, when none did (after ReportNoDockedInstrument). A run-time
// error it lets through (a port that cannot be opened, a line that goes)
// ends that port's step: the scan reports it with ReportPortFailure and goes
// on. In AutoDownloadMode a detector shows no message box: its outcome goes
// to the results file. An empty slot finds nothing, as a switched-off one.
using PortDetector = std::function<int(int port)>;
enum class DetectorSlot { Vexa5 = 0, VexaUltra = 1, KiroUltra = 2 };
void RegisterPortDetector(DetectorSlot slot, PortDetector detector);
void ClearPortDetectors();

// Scans the selected COM ports for docked instruments and lists what it finds
// in the search-results window.
void ScanSerialPortsForInstruments();

// What a detector does on finding its model: the found-instruments entry
// {model, port, settings}, the line "<model> on COMn:" in the search-results
// list (green) and, in AutoDownloadMode, "<model> FOUND on COMn: at
// <settings>" in the results file. A full found list takes nothing more.
void AddFoundDockedInstrument(int model, int port, const QString& settings);

// What a detector does when its model did not answer: in AutoDownloadMode
// " No <model> Instruments FOUND on COMn:" goes to the results file.
void ReportNoDockedInstrument(const QString& modelName, int port);

// A port the scan could not use: the reason goes to the results file in
// AutoDownloadMode and to a message box otherwise.
void ReportPortFailure(int port, const QString& description);

}  // namespace fenlor
