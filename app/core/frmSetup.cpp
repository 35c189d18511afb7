/*
 * Lets the user choose which of COM1 to COM8 the program uses, plus the Vexa Ultra baud rate and
 * two firmware ranges, and can test which ports open. When shown, Form_Activate reads the settings
 * file and fills the controls; if there is no settings file or ComDetectOnStartUp is set, it tests
 * the ports, selects every one that opens, saves and closes by itself. The radio buttons write
 * their globals at once, while the port check boxes reach SelectedComPorts and AvailableComPorts
 * only through OK, which also writes the settings file. A busy_ flag, set during tests and control
 * filling, makes option clicks and the window's close do nothing.
 */
#include "core/frmSetup.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>
#include <utility>

#include "core/Global.h"
#include "core/Settings.h"
#include "core/UITexts.h"
#include "core/Utilities.h"
#include "platform/Dialogs.h"
#include "platform/RuntimeError.h"
#include "platform/SerialPort.h"
#include "platform/WaitCursor.h"
#include "platform/WidgetColours.h"

namespace fenlor {

namespace {

// Port check boxes run from index 1 up to this number; index 0 of chk_Com_Port is never made.
constexpr int MaxSetupPorts = 8;

// In Qt the ampersand makes the digit the check box's keyboard shortcut; callers append the colon
// or a reason.
QString PortName(int number) { return "COM&" + QString::number(number); }

// The check box's own caption: from the texts for COM1 to COM4.
QString PortCaption(int number) { return number <= 4 ? UITexts[277 + number] : PortName(number) + ":"; }

// Why a port did not open, in the words of its check box.
QString UnusableReason(const RuntimeError& error) {
    // Several error numbers share one text; any number not listed shows the error's own
    // description in parentheses.
    switch (error.Number) {
        case 68:
        case 8010: return UITexts[928];
        case 8002:
        case 8006: return UITexts[929];
        case 8005:
        case 8013:
        case 8019: return UITexts[927];
        case 8012: return UITexts[373];
        default: return "(" + error.Description + ")";
    }
}

// The option is added to the frame's layout, so the frame must already have one, as MakeFrame
// gives it.
QRadioButton* MakeOption(QGroupBox* frame, const QString& name) {
    auto* option = new QRadioButton(frame);
    option->setObjectName(name);
    frame->layout()->addWidget(option);
    return option;
}

QGroupBox* MakeFrame(QWidget* parent, const QString& name) {
    auto* frame = new QGroupBox(parent);
    frame->setObjectName(name);
    new QVBoxLayout(frame);
    return frame;
}

// Port lists keep a 0 in front, with the real ports from index 1 and a count that leaves the 0
// out: ports {1, 3} give list {0, 1, 3} and count 2. FillControls reads them from index 1 for this
// reason.
void SetPortList(QList<int>& list, int& count, const QList<int>& ports) {
    list = QList<int>{0} + ports;
    count = int(ports.size());
}

}  // namespace

// The wait cursor covers building and translating the controls; the help context is set only when
// the help file exists.
frmSetup::frmSetup(QWidget* parent) : QDialog(parent) {
    setObjectName("frmSetup");
    WaitCursor wait;
    BuildControls();
    LoadFormTranslation();
    if (HelpFileExists) HelpContextID = 1054;
    CenterForm(this);
}

void frmSetup::BuildControls() {
    auto* layout = new QVBoxLayout(this);
    auto* frames = new QHBoxLayout;
    layout->addLayout(frames);

    fra_ComPorts = new QGroupBox(this);
    fra_ComPorts->setObjectName("fra_ComPorts");
    auto* ports = new QGridLayout(fra_ComPorts);
    // Each box starts with the plain "COM&n:" caption, which LoadFormTranslation replaces only for
    // COM1 to COM4.
    for (int n = 1; n <= MaxSetupPorts; ++n) {
        chk_Com_Port[n] = new QCheckBox(fra_ComPorts);
        chk_Com_Port[n]->setObjectName(QStringLiteral("chk_Com_Port(%1)").arg(n));
        chk_Com_Port[n]->setText(PortName(n) + ":");
        // Row (n-1)%4, column (n-1)/4: COM1 to COM4 fill the first column, and COM6 goes to row 1,
        // column 1.
        ports->addWidget(chk_Com_Port[n], (n - 1) % 4, (n - 1) / 4);
    }
    frames->addWidget(fra_ComPorts);

    auto* options = new QVBoxLayout;
    fra_Baud_Rate = MakeFrame(this, "fra_Baud_Rate");
    fra_VU_Firmware = MakeFrame(this, "fra_VU_Firmware");
    fra_Vexa5_Firmware = MakeFrame(this, "fra_Vexa5_Firmware");
    for (int i = 0; i < 2; ++i) {
        opt_Baud_Rate[i] = MakeOption(fra_Baud_Rate, QStringLiteral("opt_Baud_Rate(%1)").arg(i));
        opt_VU_Firmware[i] = MakeOption(fra_VU_Firmware, QStringLiteral("opt_VU_Firmware(%1)").arg(i));
        opt_Vexa5_Firmware[i] = MakeOption(fra_Vexa5_Firmware, QStringLiteral("opt_Vexa5_Firmware(%1)").arg(i));
    }
    for (QGroupBox* frame : {fra_Baud_Rate, fra_VU_Firmware, fra_Vexa5_Firmware}) options->addWidget(frame);
    frames->addLayout(options);

    // The options change their settings only when the user clicks them and
    // the dialog is not busy testing ports or filling its controls.
    const auto onClick = [this](QRadioButton* option, auto change) {
        // clicked comes only from the user, not from setChecked, so FillControls' selections never
        // run these changes.
        connect(option, &QRadioButton::clicked, this, [this, change] {
            if (!busy_) change();
        });
    };
    onClick(opt_Baud_Rate[0], [] { VexaUltraBaudRate = "9600"; });
    onClick(opt_Baud_Rate[1], [] { VexaUltraBaudRate = "38400"; });
    // The comma operator sets the firmware flag before ApplyFirmwareBlockSizes is called.
    onClick(opt_VU_Firmware[0], [] { VUFirmwareBelow300 = true, ApplyFirmwareBlockSizes(); });
    onClick(opt_VU_Firmware[1], [] { VUFirmwareBelow300 = false, ApplyFirmwareBlockSizes(); });
    onClick(opt_Vexa5_Firmware[0], [] { V5FirmwareBelow148 = true, ApplyFirmwareBlockSizes(); });
    onClick(opt_Vexa5_Firmware[1], [] { V5FirmwareBelow148 = false, ApplyFirmwareBlockSizes(); });

    lbl_Status = new QLabel(this);
    lbl_Status->setObjectName("lbl_Status");
    layout->addWidget(lbl_Status);

    auto* buttons = new QHBoxLayout;
    for (int i = 0; i < 2; ++i) {
        CB[i] = new QPushButton(this);
        CB[i]->setObjectName(QStringLiteral("CB(%1)").arg(i));
        CB[i]->setAutoDefault(false);
        buttons->addWidget(CB[i]);
    }
    layout->addLayout(buttons);
    // OK first takes the port choices from the check boxes, then saves the settings file and
    // closes.
    connect(CB[0], &QPushButton::clicked, this, [this] {
        CountUserSelectedPorts();
        MyExit();
    });
    connect(CB[1], &QPushButton::clicked, this, [this] { TestAvailableComPorts(); });
}

void frmSetup::LoadFormTranslation() {
    setWindowTitle(UITexts[275]);
    fra_ComPorts->setTitle(UITexts[276]);
    // Only COM1 to COM4 have translated captions; COM5 to COM8 keep the ones from BuildControls.
    for (int n = 1; n <= 4; ++n) chk_Com_Port[n]->setText(PortCaption(n));
    fra_Baud_Rate->setTitle(UITexts[277]);
    opt_Baud_Rate[0]->setText(UITexts[282]);
    opt_Baud_Rate[1]->setText(UITexts[283]);
    fra_VU_Firmware->setTitle("Vexa Ultra Firmware Version");
    opt_VU_Firmware[0]->setText("< 3.0");
    opt_VU_Firmware[1]->setText("3.0 or greater");
    fra_Vexa5_Firmware->setTitle("Vexa 5" + UITexts[660]);
    opt_Vexa5_Firmware[0]->setText(UITexts[661]);
    opt_Vexa5_Firmware[1]->setText(UITexts[662]);
    CB[0]->setText(OkCaption);
    CB[1]->setText(UITexts[1218]);
}

void frmSetup::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Activation work runs once the dialog is on screen, not inside the show.
    QTimer::singleShot(0, this, [this] { Form_Activate(); });
}

void frmSetup::Form_Activate() {
    WaitCursor wait;
    ReadIniFile();
    setWindowTitle(UITexts[275]);
    FillControls();
    // busy_ stays set while deciding whether to test; both paths clear it again unless the test
    // has already closed the dialog.
    busy_ = true;
    if (!QFileInfo::exists(IniPath) || ComDetectOnStartUp) {
        // The test selects every port that opens; the dialog then saves and
        // closes by itself.
        TestAvailableComPorts();
        // When the test found no usable port it has already closed the dialog without saving;
        // closing_ stops the automatic save below.
        if (closing_) return;
        busy_ = false;
        FillControls();
        // A pause of 2000 ms times SetupWaitScale leaves the test result on screen before saving
        // and closing.
        Wait(2000);
        MyExit();
        return;
    }
    CB[0]->setEnabled(true);
    busy_ = false;
}

void frmSetup::FillControls() {
    // Holds busy_ for the fill and restores its earlier value, so a fill during a test leaves the
    // dialog busy.
    const bool wasBusy = std::exchange(busy_, true);
    for (int n = 1; n <= MaxSetupPorts; ++n) chk_Com_Port[n]->setEnabled(false);
    for (int i = 1; i < AvailableComPorts.size(); ++i) {
        const int n = AvailableComPorts[i];
        // Numbers outside 1 to 8 have no check box and are skipped.
        if (n < 1 || n > MaxSetupPorts) continue;
        chk_Com_Port[n]->setEnabled(true);
        if (InfraredInstalled && InfraredPortName.contains(QString::number(n)))
            chk_Com_Port[n]->setText(PortName(n) + UITexts[299]);
    }
    // mid(1) drops the leading 0 of the list.
    for (int n = 1; n <= MaxSetupPorts; ++n) chk_Com_Port[n]->setChecked(SelectedComPorts.mid(1).contains(n));
    // Any baud string other than "9600" selects the second option.
    opt_Baud_Rate[VexaUltraBaudRate == "9600" ? 0 : 1]->setChecked(true);
    opt_VU_Firmware[VUFirmwareBelow300 ? 0 : 1]->setChecked(true);
    opt_Vexa5_Firmware[V5FirmwareBelow148 ? 0 : 1]->setChecked(true);
    busy_ = wasBusy;
}

void frmSetup::Status(quint32 colour, const QString& text) { ShowStatusText(lbl_Status, true, colour, text); }

// Every pause is scaled: with SetupWaitScale at 0.5, Wait(500) delays 250 ms; the product is
// truncated to whole milliseconds.
void frmSetup::Wait(int milliseconds) { DelayMs(int(milliseconds * SetupWaitScale)); }

// Uses the shared CommPort when there is one; otherwise one port owned by the dialog is made on
// first use and reused by later tests.
SerialPort& frmSetup::TestPort() {
    if (CommPort) return *CommPort;
    if (!ownPort_) ownPort_ = new SerialPort(this);
    return *ownPort_;
}

// Disables OK, the test button and the baud and Vexa 5 frames while running, and enables them
// again afterwards.
void frmSetup::SetTestRunning(bool running) {
    busy_ = running;
    for (QWidget* control : {static_cast<QWidget*>(CB[0]), static_cast<QWidget*>(CB[1]),
                             static_cast<QWidget*>(fra_Baud_Rate), static_cast<QWidget*>(fra_Vexa5_Firmware)})
        control->setEnabled(!running);
}

// Opens COM n, leaving it open; a port that cannot be opened gets the reason
// in its check box.
bool frmSetup::TestPortOpens(SerialPort& port, int number) {
    try {
        // The port is closed before its number changes, since the previous port's test left it
        // open.
        if (port.PortOpen()) port.SetPortOpen(false);
        port.SetCommPort(number);
        port.SetPortOpen(true);
        // Restores the plain caption, dropping any reason an earlier test wrote there.
        chk_Com_Port[number]->setText(PortCaption(number));
        return true;
    } catch (const RuntimeError& error) {
        chk_Com_Port[number]->setEnabled(false);
        chk_Com_Port[number]->setChecked(false);
        chk_Com_Port[number]->setText(PortName(number) + ":  " + UnusableReason(error));
        return false;
    }
}

void frmSetup::TestAvailableComPorts() {
    SetTestRunning(true);
    WaitCursor wait;
    Status(Bgr::Black, UITexts[920]);
    Wait(250);
    QList<int> usable;
    SerialPort& port = TestPort();
    for (int n = 1; n <= MaxSetupPorts; ++n) {
        // Each usable port shows a green line, then the black testing line, 500 ms each before
        // scaling.
        if (!TestPortOpens(port, n)) continue;
        Status(Bgr::Green, " COM" + QString::number(n) + ":" + UITexts[921]);
        Wait(500);
        Status(Bgr::Black, UITexts[920]);
        Wait(500);
        usable << n;
    }
    // Closes the last port that TestPortOpens left open.
    port.SetPortOpen(false);
    SetPortList(AvailableComPorts, AvailableComPortCount, usable);
    // Both lists become the usable ports, so a test selects every port that opens and drops the
    // user's earlier choices.
    SetPortList(SelectedComPorts, SelectedComPortCount, usable);
    Status(Bgr::Green, UITexts[922]);
    Wait(500);
    // With no usable port and no infrared, the dialog closes without writing the settings file.
    if (usable.isEmpty() && !InfraredInstalled) {
        Status(Bgr::Red, UITexts[923]);
        MsgBox(UITexts[924] + "\r\n\r\n" + UITexts[925] + "\r\n" + UITexts[926], Mb::Information, ProgramTitle);
        CloseWithoutSaving();
        return;
    }
    SetTestRunning(false);
    FillControls();
}

void frmSetup::CountUserSelectedPorts() {
    QList<int> selected, available;
    for (int n = 1; n <= MaxSetupPorts; ++n) {
        if (chk_Com_Port[n]->isChecked()) selected << n;
        // A port counts as available when its check box is enabled, as FillControls and the last
        // test left it.
        if (chk_Com_Port[n]->isEnabled()) available << n;
    }
    SetPortList(SelectedComPorts, SelectedComPortCount, selected);
    SetPortList(AvailableComPorts, AvailableComPortCount, available);
}

void frmSetup::MyExit() {
    QString error;
    // A failed write is only reported; the dialog still closes.
    if (!WriteIniFile(&error))
        MsgBox(QStringLiteral("The settings could not be saved to %1.\r\n\r\n%2").arg(IniPath, error), Mb::Critical,
               ProgramTitle);
    lbl_Status->clear();
    CloseWithoutSaving();
}

void frmSetup::CloseWithoutSaving() {
    // Clears busy_ and sets closing_, which Form_Activate checks after its test; accept ends the
    // modal run.
    busy_ = false;
    closing_ = true;
    accept();
}

void frmSetup::closeEvent(QCloseEvent* event) {
    // While a test or fill runs, the window's close is refused.
    if (busy_) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void ShowComputerSetupDialog() {
    frmSetup dialog(QApplication::activeWindow());
    ShowModal(dialog);
    // Runs after the dialog closes, whichever way it closed.
    TakeFallbackInfraredPort();
}

}  // namespace fenlor
