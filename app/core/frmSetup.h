#pragma once
#include <QDialog>
#include <array>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace fenlor {

class SerialPort;

// Scales the dialog's pauses between status lines (tests shorten them).
inline double SetupWaitScale = 1.0;

// The PC setup dialog: tests which of COM1 to COM8 open, lets the user choose
// the ports the search for docked instruments may use, and sets the Vexa
// Ultra baud rate and the firmware generations of the Vexa Ultra and the
// Vexa 5. Leaving it writes the settings file. When the settings file is
// missing or asks for a port test at start-up, the test runs by itself and
// the dialog closes on its own.
class frmSetup : public QDialog {
    Q_OBJECT
public:
    explicit frmSetup(QWidget* parent = nullptr);

    void LoadFormTranslation();
    // "Auto Detect Ports": opens each port in turn through the active serial
    // port object; every port that opens becomes available and selected.
    void TestAvailableComPorts();

    QGroupBox* fra_ComPorts = nullptr;
    std::array<QCheckBox*, 9> chk_Com_Port{};  // 1..8
    QGroupBox* fra_Baud_Rate = nullptr;
    std::array<QRadioButton*, 2> opt_Baud_Rate{};
    QGroupBox* fra_VU_Firmware = nullptr;
    std::array<QRadioButton*, 2> opt_VU_Firmware{};
    QGroupBox* fra_Vexa5_Firmware = nullptr;
    std::array<QRadioButton*, 2> opt_Vexa5_Firmware{};
    std::array<QPushButton*, 2> CB{};  // OK, Auto Detect Ports
    QLabel* lbl_Status = nullptr;
    int HelpContextID = 0;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildControls();
    void Form_Activate();
    void FillControls();
    void CountUserSelectedPorts();
    void MyExit();
    void CloseWithoutSaving();
    void Status(quint32 colour, const QString& text);
    void Wait(int milliseconds);
    void SetTestRunning(bool running);
    bool TestPortOpens(SerialPort& port, int number);
    SerialPort& TestPort();

    bool busy_ = false;
    bool closing_ = false;
    SerialPort* ownPort_ = nullptr;
};

// Shows the PC setup dialog modally; afterwards a PC without an infrared port
// takes the first available COM port above 3 as its infrared port, as it
// would at the next start.
void ShowComputerSetupDialog();

}  // namespace fenlor
