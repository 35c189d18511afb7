// The PC setup dialog against COM ports that exist (pseudo-terminals), are held
// by another program, or are missing.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <memory>

#include "core/Global.h"
#include "core/Settings.h"
#include "core/frmSetup.h"
#include "platform/SerialPort.h"
#include "sim/lib/PseudoTerminal.h"
#include "support/Responders.h"

using namespace fenlor;

namespace {

// Number of COM port boxes the tests read. Boxes are indexed from 1, so chk_Com_Port[1] through
// chk_Com_Port[8] are COM1 to COM8.
constexpr int Ports = 8;

// What one COM port box shows the user. The defaulted operator== compares every field, so a whole
// list of boxes is checked with one EXPECT_EQ.
struct Box {
    QString caption;
    bool enabled;
    bool ticked;
    bool operator==(const Box&) const = default;
};
// Lets gtest print a Box in a failure message, for example "COM&2:  (Used) disabled"; an unticked
// box adds nothing after its state.
void PrintTo(const Box& box, std::ostream* out) {
    *out << box.caption.toStdString() << (box.enabled ? " enabled" : " disabled") << (box.ticked ? " ticked" : "");
}
// Reads box n the way the user sees it: caption, whether it can be clicked, and whether it is
// ticked.
Box Look(const frmSetup& setup, int n) {
    return {setup.chk_Com_Port[n]->text(), setup.chk_Com_Port[n]->isEnabled(), setup.chk_Com_Port[n]->isChecked()};
}

class PcSetupTest : public ::testing::Test {
protected:
    // Points the program's globals at the temporary folder and clears the open COM port and the
    // infrared port, so each test starts with no device known.
    void SetUp() override {
        AppDir = app.path() + "/";
        IniPath = app.file("Fenlor.ini");
        test::LoadEnglishTables();
        SetupWaitScale = 0;
        CommPort = nullptr;
        WindowsName = "Linux";
        InfraredInstalled = false;
        InfraredPortName.clear();
        // Every port missing unless a test puts a device behind it.
        QStringList missing;
        // Maps each of COM1 to COM8 to a path in the temporary folder that does not exist, such as
        // 3=<folder>/no-device-3, and joins them with commas into FENLOR_COMPORTS.
        for (int n = 1; n <= Ports; ++n) missing << QString("%1=%2/no-device-%1").arg(n).arg(app.path());
        qputenv("FENLOR_COMPORTS", missing.join(',').toUtf8());
    }
    // Destroys the pseudo-terminals, then puts back the FENLOR_COMPORTS value read when the
    // fixture was built, before SetUp changed it, and resets the globals that SetUp set.
    void TearDown() override {
        terminals.clear();
        qputenv("FENLOR_COMPORTS", oldComPorts);
        SetupWaitScale = 1.0;
        InfraredInstalled = false;
        InfraredPortName.clear();
    }

    // Registers a new pseudo-terminal as COM n. The fixture owns it, so the device lasts until
    // TearDown or until a test clears terminals.
    void PlugIn(int n) {
        terminals.push_back(std::make_unique<sim::PseudoTerminal>());
        terminals.back()->registerAsComPort(n);
    }
    void WriteSettings(const QByteArray& text = "[Language]\r\nLanguage=English\r\n") { app.write("Fenlor.ini", text); }
    QString Settings() const { return QString::fromLatin1(app.read("Fenlor.ini")); }

    // Shows the dialog; `user` drives it while it is open.
    void RunSetup(const std::function<void(frmSetup&)>& user) {
        // Runs in place of the modal loop. user is called only when the dialog is visible, so a
        // dialog that finished by itself before showing leaves it uncalled. The caption is kept
        // either way, and the dialog's own result is returned.
        test::ModalResponderScope modal([&](QDialog& dialog) {
            auto& setup = static_cast<frmSetup&>(dialog);
            if (setup.isVisible()) user(setup);
            shownCaption = setup.windowTitle();
            return dialog.result();
        });
        ShowComputerSetupDialog();
    }

    test::TempAppDir app;
    test::MsgBoxRecorder boxes;
    QByteArray oldComPorts = qgetenv("FENLOR_COMPORTS");
    std::vector<std::unique_ptr<sim::PseudoTerminal>> terminals;
    QString shownCaption;
};

}  // namespace

TEST_F(PcSetupTest, PortTestFindsThePortsThatOpenAndOkKeepsTheTickedOnes) {
    PlugIn(1);
    PlugIn(2);
    PlugIn(5);
    SerialPort otherProgram;  // holds COM2
    otherProgram.SetCommPort(2);
    otherProgram.SetPortOpen(true);
    WriteSettings();
    QList<Box> seen;
    RunSetup([&](frmSetup& setup) {
        EXPECT_EQ(setup.windowTitle(), "PC Setup");
        // CB[1] runs the port test, and the boxes are read after it, when the ports that opened
        // show ticked.
        setup.CB[1]->click();
        for (int n = 1; n <= Ports; ++n) seen << Look(setup, n);
        EXPECT_EQ(setup.lbl_Status->text(), " Finished Detecting Ports");
        setup.chk_Com_Port[5]->click();  // the user leaves COM5 out of the search
        setup.CB[0]->click();
    });
    const QList<Box> expected{
        {"COM&1:", true, true},           {"COM&2:  (Used)", false, false},
        {"COM&3:  (Unavailable)", false, false}, {"COM&4:  (Unavailable)", false, false},
        {"COM&5:", true, true},           {"COM&6:  (Unavailable)", false, false},
        {"COM&7:  (Unavailable)", false, false}, {"COM&8:  (Unavailable)", false, false},
    };
    EXPECT_EQ(seen, expected);
    // Both lists begin with 0 before the port numbers, while the file writes only the count: one
    // selected (COM1) and two available (COM1 and COM5). COM2, which is held, is in neither.
    EXPECT_EQ(SelectedComPorts, QList<int>({0, 1}));
    EXPECT_EQ(AvailableComPorts, QList<int>({0, 1, 5}));
    EXPECT_TRUE(Settings().contains("[Communications]\r\nSelectedComPorts= 1 \r\nCOM1Selected=Selected\r\n"
                                    "AvailableComPorts= 2 \r\nCOM1Available=Available\r\nCOM5Available=Available\r\n"))
        << Settings().toStdString();
    EXPECT_TRUE(boxes.calls().isEmpty());
}

TEST_F(PcSetupTest, MissingSettingsOrDetectAtStartUpTestsThePortsAndSavesByItself) {
    for (const bool fileMissing : {true, false}) {
        SCOPED_TRACE(fileMissing ? "no settings file" : "ComDetectOnStartUp");
        // COM3 is the only device in each round. The COM7Selected in the second round's file is
        // not kept, since only COM3 ends up selected.
        PlugIn(3);
        if (fileMissing) QFile::remove(IniPath);
        else WriteSettings("[Communications]\r\nComDetectOnStartUp=False\r\nCOM7Selected=Selected\r\n");
        bool userSawIt = false;
        RunSetup([&](frmSetup&) { userSawIt = true; });
        EXPECT_FALSE(userSawIt);  // it closed by itself
        EXPECT_EQ(shownCaption, "PC Setup");
        EXPECT_EQ(SelectedComPorts, QList<int>({0, 3}));
        EXPECT_TRUE(Settings().contains("SelectedComPorts= 1 \r\nCOM3Selected=Selected\r\nAvailableComPorts= 1 \r\n"));
        EXPECT_FALSE(Settings().contains("ComDetectOnStartUp"));
        // Unplugs COM3 so the next round plugs in a fresh one.
        terminals.clear();
    }
}

// Nothing is plugged in, so every port is missing. The test expects one message box, the settings
// file unchanged byte for byte, and no available port.
TEST_F(PcSetupTest, NoPortAndNoInfraredSwitchesToOffLineWithoutSaving) {
    WriteSettings();
    const QByteArray before = app.read("Fenlor.ini");
    RunSetup([](frmSetup& setup) { setup.CB[1]->click(); });
    ASSERT_EQ(boxes.calls().size(), 1);
    EXPECT_EQ(boxes.calls()[0].prompt,
              "No available COM/INFRARED ports were detected, the program is switching to OFF LINE mode.\r\n\r\n"
              "The program needs at least one available COM or Infrared port to download/configure an\r\n"
              "instrument.  Port detection details can be found from the Computer item in main menu.");
    EXPECT_EQ(boxes.calls()[0].title, "Fenlor");
    EXPECT_EQ(app.read("Fenlor.ini"), before);
    EXPECT_EQ(AvailableComPortCount, 0);
}

// COM2 lies below COM3, so COM6 is the first port found above it and becomes the infrared port,
// while COM7 stays a plain port.
TEST_F(PcSetupTest, InfraredPortKeepsItsBoxAndAPcWithoutOneTakesTheFirstAboveThree) {
    PlugIn(2);
    PlugIn(6);
    PlugIn(7);
    WriteSettings();
    RunSetup([](frmSetup& setup) {
        setup.CB[1]->click();
        EXPECT_EQ(setup.chk_Com_Port[6]->text(), "COM&6:");  // no infrared port known yet
        setup.CB[0]->click();
    });
    EXPECT_TRUE(InfraredInstalled);
    EXPECT_EQ(InfraredPortName, "COM6");

    // In the second run, COM6 carries the infrared caption and is still enabled and ticked.
    RunSetup([](frmSetup& setup) {
        EXPECT_EQ(Look(setup, 6), (Box{"COM&6: (Infrared Port)", true, true}));
        EXPECT_EQ(Look(setup, 7), (Box{"COM&7:", true, true}));
        setup.CB[0]->click();
    });
    EXPECT_EQ(InfraredPortName, "COM6");
}

TEST_F(PcSetupTest, OptionsSetTheDockedFamiliesSwitchesButNotWhileTheTestRuns) {
    PlugIn(1);
    // A stored baud rate of 38400 shows as the second baud option.
    WriteSettings("[Vexa Ultra]\r\nVexaUltraBaudRate=38400\r\n");
    RunSetup([](frmSetup& setup) {
        EXPECT_TRUE(setup.opt_Baud_Rate[1]->isChecked());
        EXPECT_TRUE(setup.opt_VU_Firmware[1]->isChecked());
        // A click while the ports are being tested changes nothing, and the
        // options show the settings again when the test ends.
        QTimer::singleShot(0, &setup, [&setup] { setup.opt_VU_Firmware[0]->click(); });
        // The click queued above fires from the event loop during the port test this starts.
        // VUFirmwareBelow300 staying false and option 1 staying checked show that the click was
        // ignored.
        setup.CB[1]->click();
        EXPECT_FALSE(VUFirmwareBelow300);
        EXPECT_TRUE(setup.opt_VU_Firmware[1]->isChecked());
        EXPECT_EQ(VU_BlockSizes, (BlockSizesRecord{70, 254}));

        // Clicked outside the port test, the options take effect at once: the block sizes change
        // before OK.
        setup.opt_VU_Firmware[0]->click();
        setup.opt_Vexa5_Firmware[0]->click();
        setup.opt_Baud_Rate[0]->click();
        EXPECT_EQ(VU_BlockSizes, (BlockSizesRecord{56, 226}));
        EXPECT_EQ(V5_BlockSizes, (BlockSizesRecord{82, 242}));
        setup.CB[0]->click();
    });
    // OK keeps the 9600 rate of the first baud option and writes both firmware flags as True.
    EXPECT_EQ(VexaUltraBaudRate, "9600");
    const QString written = Settings();
    EXPECT_TRUE(written.contains("VexaUltraBaudRate=9600\r\n"));
    EXPECT_TRUE(written.contains("Vexa5FirmwareLessThan1.48=True\r\n"));
    EXPECT_TRUE(written.contains("VexaUltraFirmwareLessThan3.00=True\r\n"));
}
