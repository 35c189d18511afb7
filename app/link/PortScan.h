#pragma once
#include <QString>
#include <functional>

namespace fenlor {

// A docked family's detector: probes one COM port; 1 when its model answered
// (it has then added the instrument with AddFoundDockedInstrument), anything
// else when none did. A run-time error it lets through (a port that cannot be
// opened, for one) ends that port's step: the scan reports it with
// ReportPortFailure and goes on with the next port. In AutoDownloadMode a
// detector shows no message box: its outcome goes to the results file.
using PortDetector = std::function<int(int port)>;

// Detectors run in this order on each port: Vexa 5, Vexa Ultra, Kiro Ultra.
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
