// The serial port scan: the detectors in their order on the selected ports,
// and a scan of simulated docked instruments, with ports that are held by
// another program, answer garbage or vanish in the middle.
#include <gtest/gtest.h>

#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <memory>

#include "core/AutoDownload.h"
#include "core/Global.h"
#include "core/Settings.h"
#include "link/DockedTestFamily.h"
#include "link/PortScan.h"
#include "link/frmDownload.h"
#include "platform/Forms.h"
#include "platform/SerialPort.h"
#include "sim/lib/PseudoTerminal.h"
#include "support/Responders.h"

using namespace fenlor;
using Fault = sim::DockedInstrument::Fault;

namespace {

// Builds the 1-based port list the scan reads: index 0 holds a placeholder 0 and the count leaves
// it out, so {1, 2, 3} gives {0, 1, 2, 3} with a count of 3. An empty list gives {0} with a count
// of 0, which TearDown uses to clear the selection.
void SelectPorts(const QList<int>& ports) {
    SelectedComPorts = QList<int>{0} + ports;
    SelectedComPortCount = int(ports.size());
}

// Collects the text of every row of the instrument list, top to bottom, so a test can compare the
// whole visible list at once.
QStringList ListLines(const frmDownload& window) {
    QStringList lines;
    for (int i = 0; i < window.lst_Instruments->count(); ++i) lines << window.lst_Instruments->item(i)->text();
    return lines;
}

class PortScanTest : public ::testing::Test {
protected:
    // The form is loaded before Reset because Reset refreshes the buttons of the loaded form.
    // LinkTimeScale is set to 0.2 here and put back to 1.0 in TearDown.
    void SetUp() override {
        AppDir = app.path() + "/";
        test::LoadEnglishTables();
        LinkTimeScale = 0.2;
        window = &LoadedForm<frmDownload>();
        Reset();
    }
    // Puts the detection switches and the infrared settings back to their defaults. The table test
    // calls it before each case, so a switch turned off in one case does not carry into the next.
    static void Reset() {
        WindowsName = "Linux";
        InfraredInstalled = false;
        InfraredPortName.clear();
        Vexa5Detect = VexaUltraDetect = KiroUltraDetect = true;
        LoadedForm<frmDownload>().CommandBtnEnable();
    }
    // Undoes the globals that the tests change and restores the registries replaced by
    // RegisterPortDetector and the docked family.
    void TearDown() override {
        AutoDownloadMode = false;
        CancelRequested = false;
        test::RestoreFamilyRegistries();
        UnloadForm<frmDownload>();
        SelectPorts({});
        LinkTimeScale = 1.0;
    }

    // Detectors that note each call and find their model on the given ports.
    void PlantDetectors(QStringList& calls, const QList<int>& vexa5, const QList<int>& vexaUltra) {
        // The model, the name and the ports are captured by value, so each detector keeps them
        // after PlantDetectors returns. The calls list is captured by reference, so it must
        // outlive the scan. A detector returns 255 when its port is not listed; otherwise it
        // records the instrument and returns 1.
        const auto plant = [&calls](DetectorSlot slot, const QString& name, int model, QList<int> finds) {
            RegisterPortDetector(slot, [&calls, name, model, finds](int port) {
                calls << name + QString::number(port);
                if (!finds.contains(port)) return 255;
                AddFoundDockedInstrument(model, port, "38400,N,8,1");
                return 1;
            });
        };
        // The slots get models 5, 4 and 6. The KiroUltra detector finds nothing, so it only shows
        // up in the recorded calls.
        plant(DetectorSlot::Vexa5, "V5@", 5, vexa5);
        plant(DetectorSlot::VexaUltra, "VU@", 4, vexaUltra);
        plant(DetectorSlot::KiroUltra, "KU@", 6, {});
    }

    // Reads the automatic-download results file from the temporary directory, taking its bytes as
    // Latin-1.
    QString Results() const { return QString::fromLatin1(app.read(AutoDLResultsFileName)); }

    test::TempAppDir app;
    test::MsgBoxRecorder boxes;
    frmDownload* window = nullptr;
};

}  // namespace

TEST_F(PortScanTest, DetectorsRunInOrderAndEachPortYieldsOneInstrument) {
    struct Case {
        const char* name;
        QList<int> ports;
        std::function<void()> setting;
        QStringList calls;
    };
    // Vexa 5 finds port 1 and Vexa Ultra finds port 2. Once a port yields an instrument, its later
    // detectors are skipped: port 1 stops after V5@1, port 2 after VU@2, and port 3 runs all
    // three. With Vexa Ultra off, port 2 goes from V5 straight to KU. The infrared case skips port
    // 4, which is COM4.
    const Case cases[] = {
        {"all switches on", {1, 2, 3}, [] {}, {"V5@1", "V5@2", "VU@2", "V5@3", "VU@3", "KU@3"}},
        {"Vexa Ultra off", {1, 2}, [] { VexaUltraDetect = false; }, {"V5@1", "V5@2", "KU@2"}},
        {"all off", {1, 2}, [] { Vexa5Detect = VexaUltraDetect = KiroUltraDetect = false; }, {}},
        {"infrared port skipped", {4, 1},
         [] {
             InfraredInstalled = true;
             InfraredPortName = "COM4";
         },
         {"V5@1"}},
        {"no ports", {}, [] {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        QStringList calls;
        PlantDetectors(calls, {1}, {2});
        SelectPorts(c.ports);
        // The setting is applied after the ports are selected and before the click, so it governs
        // this scan only.
        c.setting();
        window->CBDetectAgain->click();
        EXPECT_EQ(calls, c.calls);
    }
}

TEST_F(PortScanTest, FoundInstrumentsAreListedInPortOrder) {
    QStringList calls;
    PlantDetectors(calls, {1}, {2});
    SelectPorts({1, 2, 3});
    window->CBDetectAgain->click();
    EXPECT_EQ(ListLines(*window), QStringList({"Vexa 5 on COM1:", "Vexa Ultra on COM2:"}));
    EXPECT_EQ(FoundInstrumentCount, 2);
    // FoundInstruments is indexed from 1 like the ports, so entry 2 is the second find: the Vexa
    // Ultra, model 4, on COM2.
    EXPECT_EQ(FoundInstruments[2].InstrumentType, 4);
    EXPECT_EQ(FoundInstruments[2].ComPort, 2);
    EXPECT_EQ(window->lst_Instruments->currentRow(), 0);
    EXPECT_TRUE(window->CBDownload->isEnabled());
    EXPECT_EQ(window->windowTitle(), "Search Results");
}

TEST_F(PortScanTest, CancelStopsBeforeTheNextDetectorAndPort) {
    QStringList calls;
    PlantDetectors(calls, {1}, {});
    // This replaces the planted Vexa 5 detector. After the cancel, neither the later detectors on
    // port 1 nor port 2 are called.
    RegisterPortDetector(DetectorSlot::Vexa5, [&](int port) {
        calls << "V5@" + QString::number(port);
        CancelRequested = true;  // the user presses Cancel while the first probe runs
        return 255;
    });
    SelectPorts({1, 2});
    window->CBDetectAgain->click();
    EXPECT_EQ(calls, QStringList({"V5@1"}));
    EXPECT_EQ(ListLines(*window), QStringList({"No Instruments Found"}));
}

TEST_F(PortScanTest, FailingPortsEndTheirStepAndTheScanGoesOn) {
    test::DockedTestFamily family;
    const auto first = test::DockedTestFamily::Instrument(1, "one");
    const auto busy = test::DockedTestFamily::Instrument(2, "two");
    sim::PseudoTerminal garbage;  // no instrument: it answers whatever it hears with noise
    garbage.registerAsComPort(3);
    // Every read on port 3 is answered with noise, so the detector's identity check fails there.
    QObject::connect(&garbage, &sim::PseudoTerminal::received, [&garbage] { garbage.write("\x13\x37?!"); });
    const auto vanishing = test::DockedTestFamily::Instrument(5, "five");
    vanishing->injectFault(Fault::DropLine);  // the adapter is pulled while the identity comes
    const auto last = test::DockedTestFamily::Instrument(6, "six");
    // Port 2 is opened here first, so the scan finds it already in use.
    SerialPort otherProgram;
    otherProgram.SetCommPort(2);
    otherProgram.SetPortOpen(true);

    // In automatic mode the outcome of each port goes to the results file instead of a message
    // box.
    AutoDownloadMode = true;
    SelectPorts({1, 2, 3, 5, 6});
    window->CBDetectAgain->click();

    // Every selected port is probed, including the held one and the ones that fail. The scan still
    // finds COM6 after the faults on COM2, COM3 and COM5.
    EXPECT_EQ(family.probedPorts, QList<int>({1, 2, 3, 5, 6}));
    EXPECT_EQ(ListLines(*window), QStringList({"Vexa 5 on COM1:", "Vexa 5 on COM6:"}));
    EXPECT_EQ(Results(),
              "\r\nVexa 5 FOUND on COM1: at 9600,N,8,1\r\n"
              "\r\nCOM2: Com Port Already Open or Not Available!, Verify selected Com Port is correct... "
              "(The port is in use by another device)\r\n"
              "\r\n No Vexa 5 Instruments FOUND on COM3:\r\n"
              "\r\n No Vexa 5 Instruments FOUND on COM5:\r\n"
              "\r\nVexa 5 FOUND on COM6: at 9600,N,8,1\r\n");
    EXPECT_TRUE(boxes.calls().isEmpty());  // nothing waits for a user during the automatic download
}

TEST_F(PortScanTest, PortHeldByAnotherProgramIsReportedInABoxOutsideTheAutomaticDownload) {
    test::DockedTestFamily family;
    const auto held = test::DockedTestFamily::Instrument(2, "two");
    SerialPort otherProgram;
    otherProgram.SetCommPort(2);
    otherProgram.SetPortOpen(true);
    SelectPorts({2});
    window->CBDetectAgain->click();
    // Outside automatic mode the held port gives exactly one box, and no results file is written.
    ASSERT_EQ(boxes.calls().size(), 1);
    EXPECT_EQ(boxes.calls()[0].title, "Communication Error");
    EXPECT_TRUE(boxes.calls()[0].prompt.startsWith("COM2: Com Port Already Open"));
    EXPECT_EQ(ListLines(*window), QStringList({"No Instruments Found"}));
    EXPECT_FALSE(QFile::exists(app.file(AutoDLResultsFileName)));
}
