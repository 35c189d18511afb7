#pragma once
#include <QDialog>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace fenlor {

// The alarm levels set in the instrument while the session shown was logged,
// read-only. When it is first shown it hands the filling to the family of the
// data in memory (CurrentInstrumentType) and names the model in its caption.
class frmVexaAlarms : public QDialog {
    Q_OBJECT
public:
    explicit frmVexaAlarms(QWidget* parent = nullptr);

    void LoadFormTranslation();

    QGroupBox* fra_O2LELAlarms = nullptr;
    QGroupBox* fra_TOX1Alarms = nullptr;
    QGroupBox* fra_TOX2Alarms = nullptr;
    QGroupBox* fra_TOX3Alarms = nullptr;

    QLabel* lbl_O2High = nullptr;
    QLabel* lbl_O2Low = nullptr;
    QLabel* lbl_LELCeiling = nullptr;
    QLabel* lbl_HC_Ceiling = nullptr;
    QLabel* lbl_HC_STEL = nullptr;
    QLabel* lbl_HC_Twa = nullptr;
    QLineEdit* txt_O2_High = nullptr;
    QLineEdit* txt_O2_Low = nullptr;
    QLineEdit* txt_LEL_Ceiling = nullptr;
    QLineEdit* txt_HC_Ceiling = nullptr;
    QLineEdit* txt_HC_Stel = nullptr;
    QLineEdit* txt_HC_Twa = nullptr;

    QLabel* lbl_TOX1Ceiling = nullptr;
    QLabel* lbl_TOX1Warning = nullptr;
    QLabel* lbl_TOX1Stel = nullptr;
    QLabel* lbl_TOX1Twa = nullptr;
    QLineEdit* txt_TOX1_Ceiling = nullptr;
    QLineEdit* txt_TOX1_Warning = nullptr;
    QLineEdit* txt_TOX1_Stel = nullptr;
    QLineEdit* txt_TOX1_Twa = nullptr;

    QLabel* lbl_TOX2Ceiling = nullptr;
    QLabel* lbl_TOX2Warning = nullptr;
    QLabel* lbl_TOX2Stel = nullptr;
    QLabel* lbl_TOX2Twa = nullptr;
    QLineEdit* txt_TOX2_Ceiling = nullptr;
    QLineEdit* txt_TOX2_Warning = nullptr;
    QLineEdit* txt_TOX2_Stel = nullptr;
    QLineEdit* txt_TOX2_Twa = nullptr;

    QLabel* lbl_TOX3Ceiling = nullptr;
    QLabel* lbl_TOX3Warning = nullptr;
    QLabel* lbl_TOX3Stel = nullptr;
    QLabel* lbl_TOX3Twa = nullptr;
    QLineEdit* txt_TOX3_Ceiling = nullptr;
    QLineEdit* txt_TOX3_Warning = nullptr;
    QLineEdit* txt_TOX3_Stel = nullptr;
    QLineEdit* txt_TOX3_Twa = nullptr;

    QPushButton* CB = nullptr;
    // The help topic of the window, set when the help file exists.
    int HelpContextID = 0;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void Form_Load();
    void CB_Click();
    bool loaded_ = false;
};

}  // namespace fenlor
