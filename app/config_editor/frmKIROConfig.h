#pragma once
#include <QByteArray>
#include <QDialog>
#include <QString>
#include <array>
#include <functional>
#include <optional>

#include "desktop/OneLineBoxes.h"

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace fenlor {

class SpinButton;

// The Kiro Ultra's own configuration dialog. The family hands it the record it
// edits (a copy of the configuration read), field by field, and what it needs
// of the family; every edit is written at once into that record. Filling the
// controls runs no edit handler, so a configuration shown and not touched is
// the configuration read.
struct KIROConfigBinding {
    // The fields edited; levels and the auto-calibration level in tenths,
    // intervals in seconds.
    QByteArray* UnitID = nullptr;  // 32 characters
    quint8* SensorCode = nullptr;  // 170 selects the second gas list
    const QByteArray* OffName = nullptr;
    quint16* TwaAlarm = nullptr;  // FFFFh: the O2 model
    qint32* DataLogInterval = nullptr;
    qint32* BeepInterval = nullptr;
    quint8* OptionFlags = nullptr;  // bit 0 decimal point, 2 alarm latch, 3 off-display name
    quint8* OptionFlags2 = nullptr;  // bit 2: sensor type changed here
    quint8* SensorTypeIndex = nullptr;
    quint8* OperatingMode = nullptr;  // 0 Technician, 1 Basic, 2 OK
    quint16* StelAlarm = nullptr;
    quint16* CeilingAlarm = nullptr;
    quint16* SerialNumber = nullptr;
    quint16* SensorSetupWord1 = nullptr;
    std::array<quint8, 4>* SensorSetupBytes = nullptr;
    quint16* SensorSetupWord2 = nullptr;
    quint16* AutoCalLevel = nullptr;
    const std::array<quint8, 4>* ZeroCalTime = nullptr;
    const std::array<quint8, 4>* SpanCalTime = nullptr;

    // "date  time" of a calibration time value.
    std::function<QString(const std::array<quint8, 4>&)> FormatTime;
    // The name an off-display name field holds.
    std::function<QString(const QByteArray&)> DecodeOffName;
    // What the instrument ID and the off-display name keep of what is typed
    // into their boxes, as the family encodes them.
    desktop::FieldRule UnitIDField;
    desktop::FieldRule OffNameField;
    // Sets the security beep bit and encodes the off-display name box's text
    // into the record, before an upload, a print or a save.
    std::function<void(const QString& offNameText)> Prepare;
    // File > Open: reads a file into the record; the file's name when read.
    std::function<std::optional<QString>(QWidget* parent)> OpenFile;
    // File > Save As: the file's name when saved.
    std::function<std::optional<QString>(QWidget* parent)> SaveFile;
    // Prints the configuration the dialog shows.
    std::function<void(const class frmKIROConfig& form)> Print;
    // The configuration came from a file (the last-calibration frame hidden).
    bool FromFile = false;
};

class frmKIROConfig : public QDialog {
    Q_OBJECT
public:
    static constexpr int UploadResult = 10;
    static constexpr int CancelResult = 20;

    explicit frmKIROConfig(KIROConfigBinding binding, QWidget* parent = nullptr);

    // 10 Upload, 20 Cancel or Exit, also when the window closed any other way.
    int Result() const { return result_; }
    bool IsO2Model() const;
    QString ModelName() const;
    // The gas shown: "O2" or the sensor type chosen.
    QString GasName() const { return gasName_; }
    // The off-display name box's text, which Prepare encodes.
    QString OffNameText() const { return offNameText_; }

    void LoadFormTranslation();
    void KU_LoadConfigurationForm();
    bool KU_ConfirmHcnUpload();

    QTabWidget* sst_KIROConfiguration;
    QLineEdit* txt_Displayed_Config_From;
    QGroupBox* fra_CommandButtons;
    std::array<QPushButton*, 4> CB{};  // 0 Upload, 1 Print, 3 Cancel

    QGroupBox* fra_Sensor_Information;
    QLabel* lbl_SensorType;
    QComboBox* cbo_SensorType;
    QLabel* lbl_TOX1_Ceiling_Alarm;
    QLineEdit* txt_TOX1_Ceiling_Alarm;
    SpinButton* spn_TOX1_Ceiling_Alarm;
    SpinButton* spn_TOX1_Ceiling_Alarm_Dec;
    QLabel* lbl_TOX1_Stel_Alarm;
    QLineEdit* txt_TOX1_Stel_Alarm;
    SpinButton* spn_TOX1_Stel_Alarm;
    SpinButton* spn_TOX1_Stel_Alarm_Dec;
    QLabel* lbl_TOX1_Twa_Alarm;
    QLineEdit* txt_TOX1_Twa_Alarm;
    SpinButton* spn_TOX1_Twa_Alarm;
    SpinButton* spn_TOX1_Twa_Alarm_Dec;

    QGroupBox* fra_Datalogger;
    QLabel* lbl_DL_Interval;
    QLineEdit* txt_DL_interval;
    SpinButton* spn_DL_Interval;
    SpinButton* spn_DL_Interval_Sec;
    QLabel* lbl_SerialNumber;
    QLineEdit* txt_Unit_Serial_Num;
    QGroupBox* fra_Instrument;
    QGroupBox* fra_InstrumentID;
    QLineEdit* txt_Unit_ID;
    QGroupBox* fra_DisplayName;
    QRadioButton* opt_Offname_Enabled;
    QRadioButton* opt_Offname_Disabled;
    QLineEdit* txt_Offname;

    QGroupBox* fra_Oper_Mode;
    QRadioButton* opt_Oper_Mode_Tech;
    QRadioButton* opt_Oper_Mode_Basic;
    QRadioButton* opt_Oper_Mode_OK;
    QGroupBox* fra_Alarm_Latch;
    QRadioButton* opt_Alarm_Latch_Enabled;
    QRadioButton* opt_Alarm_Latch_Disabled;
    QGroupBox* fra_Tox1_Dec_Pt;
    QRadioButton* opt_TOX1_Dec_Pt_Enabled;
    QRadioButton* opt_TOX1_Dec_Pt_Disabled;
    QGroupBox* fra_Security_Beep_Interval;
    QLineEdit* txt_Security_Beep_Interval;
    SpinButton* spn_Security_Beep_Interval;
    SpinButton* spn_Security_Beep_Interval_Sec;

    QGroupBox* fra_AutoCal;
    QLabel* lbl_TOX1_Autocal;
    QLineEdit* txt_TOX1_Autocal;
    SpinButton* spn_TOX1_AutoCal;
    SpinButton* spn_TOX1_AutoCal_Dec_Pt;
    QGroupBox* fra_Last_Cal;
    QLabel* lbl_TOX1_Last_Zero;
    QLineEdit* txt_TOX1_Zero_Cal;
    QLabel* lbl_TOX1_Last_Span;
    QLineEdit* txt_TOX1_Last_Span;

    std::array<QAction*, 7> mnu_FileItem{};

private:
    void BuildSensorPage();
    void BuildDataloggerPage();
    void BuildFeaturesPage();
    void BuildCalibrationPage();
    void BuildCommands();
    void ConnectEvents();
    void ConnectTypingRules();
    void ConnectSpinEvents();
    void ConnectLevelSpin(SpinButton* spin, quint16* field, std::function<int(int, bool)> rule, QLineEdit* box);
    void ConnectIntervalSpin(SpinButton* spin, qint32* field, std::function<int(int, bool)> rule, QLineEdit* box,
                             bool disabledWhenZero);

    void FillO2();
    void FillTox();
    void FillCommon();
    void SetAlarmLabels(bool gasFirst);
    QString LevelText(int tenths, bool spun) const;
    void MarkModified();

    void cbo_SensorType_Click(int index);
    void ApplySensorDefaults(int index);
    void txt_Unit_ID_Change();
    void txt_Unit_Serial_Num_Change();
    void txt_Offname_Change();
    void CB_Click(int index);
    bool Upload_Checks();
    void mnu_FileItem_Click(int index);
    void SetBit(quint8* field, int bit, bool on);

    KIROConfigBinding b_;
    int result_ = CancelResult;
    QString gasName_;
    QString offNameText_;
};

}  // namespace fenlor
