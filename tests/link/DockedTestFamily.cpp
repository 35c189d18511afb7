/*
 * A test-only docked family: the constructor registers its detector in the Vexa 5 slot, a download
 * operation and a summary save hook, and the destructor takes them back. Detect and Download share
 * the member port_, which they point CommPort at, open, query through AskForBlock and close again.
 * Detect adds each instrument that answers to the found list, and Download later reads that
 * entry's port and settings. Download keeps the log bytes, sets the session globals and shows the
 * summary modally, whose save writes those bytes unless failingSaves says otherwise.
 */
#include "link/DockedTestFamily.h"

#include "core/AutoDownload.h"
#include "core/Global.h"
#include "core/InstrumentTables.h"
#include "core/UITexts.h"
#include "link/Instrument_IO_Serial.h"
#include "link/PortScan.h"
#include "link/frmDownload.h"
#include "platform/Dialogs.h"
#include "platform/Forms.h"
#include "platform/SafeFile.h"
#include "support/Responders.h"
#include "views/SessionViews.h"
#include "views/SummaryFamilies.h"
#include "views/frmVexaSummary.h"

namespace fenlor::test {

namespace {
// Detect compares the identity bytes it receives with this, and Instrument sets it as the reply to
// "ID", so simulated instruments always match.
const QByteArray Identity = "DOCK";
QString ModelName() { return GetInstrumentName(DockedTestFamily::Model); }
}  // namespace

DockedTestFamily::DockedTestFamily() {
    // The lambda captures this, so the family must outlive any scan that uses the slot.
    RegisterPortDetector(DetectorSlot::Vexa5, [this](int comPort) { return Detect(comPort); });
    // The scan meets no other docked family.
    RegisterPortDetector(DetectorSlot::VexaUltra, {});
    RegisterPortDetector(DetectorSlot::KiroUltra, {});
    FamilyOperations operations;
    // The int argument is ignored. The selected entry was added by Detect, so the port and
    // settings are the ones detection used.
    operations.Download = [this](frmDownload& window, int) {
        const FoundInstrument& entry = FoundInstruments[window.SelectedEntry()];
        Download(entry.ComPort, entry.PortSettings);
    };
    RegisterFamilyOperations(Model, operations);
    SummaryFamily summary;
    summary.ShowSession = [] {};
    // Each call while failingSaves is positive uses up one failure and writes nothing. With
    // failingSaves = 1 the first save fails and the second writes. Only successful writes are
    // added to savedFiles.
    summary.SaveDataFile = [this] {
        if (failingSaves > 0) {
            --failingSaves;
            return false;
        }
        if (!WriteFileSafely(CurrentDataFilePath, downloaded_)) return false;
        savedFiles << CurrentDataFilePath;
        return true;
    };
    RegisterSummaryFamily(ModelName(), summary);
}

DockedTestFamily::~DockedTestFamily() {
    // Detect and Download leave CommPort pointing at port_, so it is cleared before port_ is
    // destroyed.
    CommPort = nullptr;
    RegisterSummaryFamily(ModelName(), {});
    RestoreFamilyRegistries();
}

std::unique_ptr<sim::DockedInstrument> DockedTestFamily::Instrument(int comPort, const QByteArray& log) {
    auto instrument = std::make_unique<sim::DockedInstrument>();
    instrument->registerAsComPort(comPort);
    instrument->setReplyBlocks("ID", {Identity});
    // Truncating leftJustified makes the log exactly LogLength bytes: "first" (5 bytes) gains 11
    // NUL bytes, and anything longer than 16 bytes is cut.
    instrument->setReplyBlocks("DL", {log.leftJustified(LogLength, '\0', true)});
    return instrument;
}

bool DockedTestFamily::AskForBlock(const QByteArray& letters, int length, QByteArray& block) {
    SendSerialBytes(sim::DockedInstrument::Request(letters));
    QByteArray ack;
    // A timeout or any byte other than the single ack ends the exchange before any block is read.
    if (ReceiveSerialBytes(ack, 1, polls) != SerialReceived || ack != QByteArray(1, SerialAck)) return false;
    int tries = polls;
    return ReceiveCheckedSerialBlock(ModelName(), block, length, tries) == 1;
}

int DockedTestFamily::Detect(int comPort) {
    // Every probed port is recorded, whether or not an instrument answers.
    probedPorts << comPort;
    CommPort = &port_;
    port_.SetCommPort(comPort);
    port_.SetSettings("9600,N,8,1");
    port_.SetPortOpen(true);  // a port that will not open is the scan's to report
    QByteArray block;
    // The identity is compared only when the block arrived, because && short-circuits.
    const bool found = AskForBlock("ID", IdLength, block) && block.mid(6, IdLength) == Identity;
    port_.SetPortOpen(false);
    if (!found) {
        ReportNoDockedInstrument(ModelName(), comPort);
        // 255 is this detector's not-found result and 1 its found result.
        return 255;
    }
    // The stored settings are "9600,N,8,1", which Download reuses through the found entry.
    AddFoundDockedInstrument(Model, comPort, port_.Settings());
    return 1;
}

void DockedTestFamily::Download(int comPort, const QString& settings) {
    CommPort = &port_;
    port_.SetCommPort(comPort);
    port_.SetSettings(settings);
    port_.SetPortOpen(true);
    QByteArray block;
    const bool received = AskForBlock("DL", LogLength, block);
    port_.SetPortOpen(false);
    if (!received) {
        // A failed receive is written to the results file only in auto-download mode; otherwise it
        // returns silently.
        if (AutoDownloadMode) WriteAutoDLResultsFile(ModelName() + UITexts[676], 1);
        return;
    }
    // Only these LogLength bytes are kept, and the summary's save writes exactly them.
    downloaded_ = block.mid(6, LogLength);
    // The session globals are set before the summary opens, so it sees one unsaved session of this
    // model.
    CurrentInstrumentType = Model;
    SessionCount = 1;
    CurrentSessionIndex = 1;
    SessionDataSaved = false;
    // This call returns only after the summary closes, so any save it triggered has already
    // happened.
    ShowModal(LoadedForm<frmVexaSummary>());
}

}  // namespace fenlor::test
