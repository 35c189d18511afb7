#pragma once
#include <QDialog>
#include <array>
#include <initializer_list>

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

    // The frame, labels and boxes of TOX channel 1, 2 or 3.
    struct ToxControls {
        QGroupBox* frame;
        QLabel *ceilingLabel, *stelLabel, *twaLabel;
        QLineEdit *ceiling, *stel, *twa;
    };
    ToxControls ToxChannel(int channel) const;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void Form_Load();
    void CB_Click();
    bool loaded_ = false;
};

// ---- Pieces the multi-gas families' fillers share ----------------------------------

// One alarm level: 0 means the alarm is switched off; `text` is how a set
// level shows in the family's own scaling.
struct AlarmLevelText {
    qint32 level = 0;
    QString text;
};

// A set level in black, or `disabledText` in red for a level of 0.
void ShowAlarmLevel(QLineEdit* box, const AlarmLevelText& level, const QString& disabledText);
// The boxes of a sensor the session lacks: " N/A" in green.
void ShowAlarmsNotAvailable(std::initializer_list<QLineEdit*> boxes);
// The window ends under `frame`.
void FitAlarmWindowToFrame(frmVexaAlarms& form, const QGroupBox* frame);

// The O2 boxes of the first frame and its caption; hidden, " N/A", when the
// session has no O2 sensor.
void FillO2AlarmLevels(frmVexaAlarms& form, bool installed, const QString& gas, const AlarmLevelText& low,
                       const AlarmLevelText& high, const QString& disabledText);
// The combustible box of the first frame (named "LEL" or "CH4"), the frame
// caption joined to the O2 one; hidden, " N/A", without the sensor. The
// window fits the frame, a disabled level too when `fitWhenDisabled`.
void FillCombustibleAlarmLevel(frmVexaAlarms& form, bool installed, const QString& name, const QString& o2Gas,
                               const AlarmLevelText& ceiling, const QString& disabledText, bool fitWhenDisabled);

// A TOX channel's ceiling, STEL and TWA levels under its gas name.
struct ToxAlarmLevels {
    QString gas;
    AlarmLevelText ceiling, stel, twa;
};
// The frame of TOX channel 1, 2 or 3 named by its gas; hidden, its boxes
// " N/A", without the sensor.
void FillToxAlarmLevels(frmVexaAlarms& form, int channel, bool installed, const ToxAlarmLevels& levels,
                        const QString& disabledText);

}  // namespace fenlor
