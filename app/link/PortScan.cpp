#include "link/PortScan.h"

#include <QAction>
#include <QListWidget>
#include <QPushButton>
#include <array>

#include "core/Global.h"
#include "core/Settings.h"
#include "core/UITexts.h"
#include "core/Utilities.h"
#include "link/frmDownload.h"
#include "platform/Format.h"
#include "platform/Forms.h"

namespace fenlor {

namespace {
std::array<PortDetector, 3>& detectors() {
    static std::array<PortDetector, 3> table;
    return table;
}
}  // namespace

void RegisterPortDetector(DetectorSlot slot, PortDetector detector) {
    detectors()[int(slot)] = std::move(detector);
}

void ScanSerialPortsForInstruments() {
    frmDownload& window = LoadedForm<frmDownload>();
    CancelRequested = false;
    window.CB_Cancel->setVisible(true);
    window.setWindowTitle(UITexts[917]);
    for (QPushButton* b : {window.CBDetectAgain, window.CBComputerSetup, window.CBClearInstrument, window.CBSetTime,
                           window.CBDownload, window.CBConfigure})
        b->setEnabled(false);
    window.FileMenuDisabled();
    FoundInstrumentCount = 0;

    const bool switches[] = {Vexa5Detect, VexaUltraDetect, KiroUltraDetect};
    for (int i = 1; i <= SelectedComPortCount && i < SelectedComPorts.size(); ++i) {
        const int port = SelectedComPorts[i];
        if (IsInfraredComPort(port) || CancelRequested) continue;
        for (int slot = 0; slot < 3; ++slot) {
            if (CancelRequested) break;
            if (!switches[slot] || !detectors()[slot]) continue;
            if (detectors()[slot](port) == 1) break;
        }
    }

    window.CB_Cancel->setVisible(false);
    window.DisplayStatusLine(true, 0x8000, UITexts[918]);
    window.setWindowTitle(UITexts[936]);
    window.FileMenuEnabled();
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
