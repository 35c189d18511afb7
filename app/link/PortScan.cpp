/*
 * Scans the user's selected serial ports for docked instruments. On each port it runs up to three
 * detectors registered with RegisterPortDetector; settings switches turn each one on or off, and
 * empty slots are skipped. Found instruments are kept in FoundInstruments and listed in the
 * results window, and a port that fails is reported. The window's buttons and menus are locked
 * while the scan runs and are set again afterwards, depending on whether anything was found.
 */
#include "link/PortScan.h"

#include <QAction>
#include <QListWidget>
#include <QPushButton>
#include <array>

#include "core/AutoDownload.h"
#include "core/Global.h"
#include "core/InstrumentTables.h"
#include "core/Settings.h"
#include "core/UITexts.h"
#include "core/Utilities.h"
#include "link/frmDownload.h"
#include "platform/Dialogs.h"
#include "platform/Format.h"
#include "platform/Forms.h"
#include "platform/RuntimeError.h"

namespace fenlor {

namespace {
// One slot per DetectorSlot value, in the order Vexa5, VexaUltra, KiroUltra that ScanPort's
// switches follow.
std::array<PortDetector, 3>& detectors() {
    static std::array<PortDetector, 3> table;
    return table;
}

// Port 3 gives "COM3:".
QString PortName(int port) { return "COM" + QString::number(port) + ":"; }

enum class Probe { Found, NotFound, PortFailed };

// A detector's run on one port; whatever fails inside it (a port that will
// not open, or goes) ends that port's step.
Probe RunDetector(const PortDetector& detector, int port) {
    try {
        return detector(port) == 1 ? Probe::Found : Probe::NotFound;
    } catch (const RuntimeError& error) {
        ReportPortFailure(port, error.Description);
        return Probe::PortFailed;
    }
}

// A port's scan stops at the first detector that finds an instrument or whose port fails. Only
// NotFound moves on to the next slot, and Cancel is checked before each detector runs.
void ScanPort(int port) {
    const bool switches[] = {Vexa5Detect, VexaUltraDetect, KiroUltraDetect};
    for (int slot = 0; slot < 3; ++slot) {
        if (CancelRequested) return;
        if (!switches[slot] || !detectors()[slot]) continue;
        if (RunDetector(detectors()[slot], port) != Probe::NotFound) return;
    }
}
}  // namespace

void RegisterPortDetector(DetectorSlot slot, PortDetector detector) {
    detectors()[int(slot)] = std::move(detector);
}

void ClearPortDetectors() { detectors() = {}; }

void AddFoundDockedInstrument(int model, int port, const QString& settings) {
    // Once the table is full, further instruments are dropped without any message.
    if (FoundInstrumentCount >= MaxFoundInstruments) return;
    // The pre-increment leaves index 0 unused. The first find goes to FoundInstruments[1] and list
    // row 0.
    FoundInstruments[++FoundInstrumentCount] = {model, port, settings};
    // The docked models' list names ("Kiro/Ozvi Ultra" for both of its models).
    const QString name = InstrumentTypeNames[std::size_t(model)];
    frmDownload& window = LoadedForm<frmDownload>();
    window.SetListColour(0x8000);
    window.lst_Instruments->insertItem(FoundInstrumentCount - 1, name + UITexts[985] + PortName(port));
    if (AutoDownloadMode) WriteAutoDLResultsFile(name + UITexts[986] + PortName(port) + UITexts[984] + settings, 1);
}

void ReportNoDockedInstrument(const QString& modelName, int port) {
    if (AutoDownloadMode) WriteAutoDLResultsFile(UITexts[987] + modelName + UITexts[988] + PortName(port), 1);
}

void ReportPortFailure(int port, const QString& description) {
    const QString text = PortName(port) + " " + UITexts[989] + " (" + description + ")";
    // The status line is shown only when the window is loaded. The box or the results-file line is
    // written either way.
    if (IsLoaded<frmDownload>()) LoadedForm<frmDownload>().DisplayStatusLine(true, 255, " " + text);
    if (AutoDownloadMode) WriteAutoDLResultsFile(text, 1);
    else MsgBox(text, Mb::Critical, UITexts[966]);
}

void ScanSerialPortsForInstruments() {
    frmDownload& window = LoadedForm<frmDownload>();
    // Clears any earlier Cancel so that it cannot end this scan at once.
    CancelRequested = false;
    window.CB_Cancel->setVisible(true);
    window.setWindowTitle(UITexts[917]);
    for (QPushButton* b : {window.CBDetectAgain, window.CBComputerSetup, window.CBClearInstrument, window.CBSetTime,
                           window.CBDownload, window.CBConfigure})
        b->setEnabled(false);
    window.FileMenuDisabled();
    FoundInstrumentCount = 0;

    // SelectedComPorts is indexed from 1. The loop stops at whichever limit comes first, the count
    // or the array's size.
    for (int i = 1; i <= SelectedComPortCount && i < SelectedComPorts.size(); ++i) {
        const int port = SelectedComPorts[i];
        if (IsInfraredComPort(port) || CancelRequested) continue;
        ScanPort(port);
    }

    window.CB_Cancel->setVisible(false);
    window.DisplayStatusLine(true, 0x8000, UITexts[918]);
    window.setWindowTitle(UITexts[936]);
    window.FileMenuEnabled();
    // With at least one find, the first row is selected. With none, the list holds only the
    // not-found text, and only Detect Again and Computer Setup stay enabled.
    if (FoundInstrumentCount >= 1) {
        window.lst_Instruments->setCurrentRow(0);
        window.SetListColour(0x8000);
        window.CommandBtnEnable();
        window.mnuFileItem[4]->setEnabled(true);
    } else {
        window.CBDetectAgain->setEnabled(true);
        window.CBComputerSetup->setEnabled(true);
        for (QPushButton* b : {window.CBClearInstrument, window.CBSetTime, window.CBDownload, window.CBConfigure})
            b->setEnabled(false);
        window.mnuFileItem[4]->setEnabled(false);
        window.SetListColour(255);
        window.lst_Instruments->clear();
        window.lst_Instruments->addItem(UITexts[919]);
    }
}

}  // namespace fenlor
