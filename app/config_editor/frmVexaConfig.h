#pragma once
#include <QDateTime>
#include <QDialog>
#include <QSet>
#include <array>
#include <functional>
#include <memory>
#include <optional>

#include "config_editor/ConfigFamilies.h"
#include "link/Instrument_IO_Config.h"

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTimer;

namespace fenlor {

class MSFlexGrid;
class NumericSpinner;
class SpinButton;

// ---- State shared with the family procedures ---------------------------------

// The dialog's outcome: 0 as the family set it before showing (also when the
// window is simply closed), 10 upload, 20 cancel, 30 turn the instrument off.
namespace ConfigResult {
constexpr quint8 Unchanged = 0;
constexpr quint8 Upload = 10;
constexpr quint8 Cancel = 20;
constexpr quint8 TurnOff = 30;
}  // namespace ConfigResult
inline quint8 ConfigFormResult = ConfigResult::Unchanged;
// The dual-gas choices' state; cleared with ConfigFormResult.
inline quint8 TOX1PlusGasClickArmed = 0;
inline quint8 TOX2PlusGasClickArmed = 0;
// True while a family fills the dialog; the option handlers then do nothing.
inline bool LoadingConfigForm = false;
// The longest calibration reminder interval the instrument takes, in days;
// the family sets it before showing the dialog.
inline int CalReminderIntervalMax = 30;
// The computer's clock that "Set to Computer Date/Time" copies; tests set it.
inline std::function<QDateTime()> ConfigComputerClock = [] { return QDateTime::currentDateTime(); };

// ---- The configuration dialog ---------------------------------------------------

// The one modal dialog in which the user edits the configuration of every
// family but the Kiro Ultra. The family fills it from its records (see
// ConfigFamilies.h); every edit is written at once into those records, and
// the family uploads them when the dialog closes with Upload. Loading it
// (constructing it) is its load event; each opening starts afresh.
class frmVexaConfig : public QDialog {
    Q_OBJECT
public:
    explicit frmVexaConfig(QWidget* parent = nullptr);
    ~frmVexaConfig() override;

    // The found instrument selected in the search results when the dialog
    // loaded: its model code and display name, the key of every rule that
    // differs by family.
    int SelectedModelCode = 0;
    QString SelectedInstrumentName;
    // The model code and display name of the instrument selected in the
    // search results now (0 and empty when none is).
    static int SelectedModel();
    static QString SelectedModelName();
    // True during the load event.
    bool FormIsLoading = false;
    // Step of the calibration reminder buttons: 1 or 10.
    int CalReminderStep = 1;
    // The user set the instrument clock.
    bool ClockEdited = false;

    // Captions from the text table; again after a change of language.
    void LoadFormTranslation();
    // LoadFormTranslation, then the family's values that hold translated words.
    void TranslateAfterLanguageChange();
    // The status line turns red: the configuration differs from the instrument's.
    void ShowModifiedStatus();
    // The status line green with the text the configuration came with.
    void ShowInstrumentStatus();
    // Hides again any control the family showed whose field the model's
    // records lack; runs once the family has filled the dialog.
    void HideLackingControls();
    void PrintCurrentConfiguration(int modelCode, const QString& modelName);

    // The user and location lists as the name-list routines fill and read them.
    NameListControls& UserList();
    NameListControls& LocationList();

    // ---- Alarm and calibration levels ----
    // Value raised to minVal, then lowered to maxVal; stored back and returned.
    double VerifyValue(double maxVal, double minVal, double& value);
    // Enables or disables a TOX slot's decimal-point box (2 TOX1, 3 TOX2,
    // 4 TOX3) by the size of its alarm level and the gas in the frame caption.
    void CLAMPCheck(int toxSensor, float alarmValue, const QString& formCaption);
    void SetO2SpinToolTips(const QString& toolTip, const QString& unusedToolTip);
    void SetTOX1SpinToolTips(const QString& toolTip, const QString& unusedToolTip);
    // Levels shown in any text box ("Disabled" in green for 0).
    void DisplayInitAlarmSetting(QLineEdit& box, qint32& level, const QString& sensorName, const QString& units,
                                 float resolution, const QString& format, quint32 colour);
    void DisplayAutoCalLevel(QLineEdit& box, qint32 level, const QString& sensorName, const QString& units,
                             float resolution, const QString& format, quint32 colour);
    void AlarmLevelIncrement(QLineEdit& box, qint32& level, float increment, float multiplier, int maxAlarm,
                             int minAlarm, const QString& format, const QString& alarmSymbol);
    void AlarmLevelDecrement(QLineEdit& box, qint32& level, float decrement, float multiplier, int maxAlarm,
                             int minAlarm, const QString& format, const QString& alarmSymbol);
    void AutoCalLevelIncrement(QLineEdit& box, const QString& sensorName, qint32& level, int increment,
                               float multiplier, qint32 maxLevel, qint32 minLevel, const QString& format,
                               const QString& alarmSymbol);
    void AutoCalLevelDecrement(QLineEdit& box, const QString& sensorName, qint32& level, int decrement,
                               float multiplier, qint32 maxLevel, qint32 minLevel, const QString& format,
                               const QString& alarmSymbol);

    // ---- Combustible display and the Halvex 3 HC sensor ----
    void DisplayHCPPMDisplaySetting(int hcPpmDisplay);
    void DisplayHCPPMToLELLinkSetting(qint32 setting);
    void PPM_LEL_CalGasSelectionEnableControls(bool enable);
    void LoadHCCalGasList();
    // "100% LEL = 5.00% by Vol.": the custom concentration for gas index 0,
    // otherwise the level given.
    void DisplayHCPPMByLELValue(QLineEdit& box, quint32 colour, int gasIndex, qint32 alarmLevel,
                                const QString& sensorName, float resolution, const QString& format);

    // ---- Calibration gas defaults ----
    // The factory calibration gas concentration of a gas (any case), in raw
    // units; 0 for a gas the table lacks.
    static float FindSensorCalGasDefault(const QString& sensorType);
    // Put back the factory alarm levels, or the calibration gas
    // concentrations, of the sensors shown, committing each spinner as a
    // user's edit would. A gas without a default keeps its level.
    void VU_RestoreAlarmDefaults();
    void VU_RestoreCalGasDefaults();

    // ---- Dual-gas sensors and TOX sensor options ----
    // The Vexa Lite TOX1 (TOX2) dual-gas record changes gas: its default and
    // user alarm sets, sensitivities, span factor and auto-calibration limits
    // are exchanged for the other gas's, and it is renamed.
    void SwapTOX1COPlusValues(const QString& newName);
    void SwapTOX2COPlusValues(const QString& newName);
    // Show the Kiro's clamp switch ticked for a value other than 0.
    void DisplayClampSetting(int value);
    void DisplayKDMCOmClampSetting(int value);

    // ---- Calibration history ----
    // "<gas> Sensor - <serial>" (the multi-gas families) and "<name> Sensor",
    // in the word order of the language.
    void DisplayCalHistoryCaption(QGroupBox& frame, const QString& sensorName, const QString& sensorSerial);
    void DisplayCalHistoryCaption2(QGroupBox& frame, const QString& sensorName);
    // A sensor's calibrations, one entry a row from row 1 under the bold
    // headings "Last Zero Cal." and "Last Span Cal.": zero calibrations in
    // column 0, span calibrations in column 1 (no span entries: the one
    // column of zero calibrations). An entry holding "N/A" shows "N/A". The
    // grid shows every column whole beside its vertical scroll bar.
    void DisplayCalHistory(MSFlexGrid& grid, const QStringList& zeroEntries, const QStringList& spanEntries);
    // The reminder interval box as the instrument holds it: the days in
    // black, or "Never" in green for 0 (the user's changes show in red).
    void ShowCalReminderInterval(qint32 days);
    // Shows the unit's last full calibration ("Last Full Cal: " and the date
    // and time, or "N/A" when the unit holds none); the box stays hidden for
    // a unit the family shows none for.
    void ShowLastFullCalibration(const QString& dateText);
    void ShowLastFullCalibration(const std::optional<QDateTime>& when);

    // ---- Sensor slots and the Dorrun's installed-sensor list ----
    // Each shows or hides a sensor's controls on every tab and resets its
    // name, serial, date and calibration texts.
    void EnableO2SensorDisplay();
    void DisableO2SensorDisplay();
    // The O2/LEL frame goes too when the O2 sensor is not shown either.
    void DisableLELSensorDisplay(bool o2Enabled);
    void DisableHCSensorDisplay();
    void EnableTOX1SensorDisplay();
    void DisableTOX1SensorDisplay();
    void DisableTOX2SensorDisplay();
    void DisableTOX3SensorDisplay();
    // Fills cbo_SensorSelection for the Dorrun (model 12); selects nothing.
    void LoadSensSelectList(int modelCode, const QString& flavour, qint32 sensorCode);
    // The TOX1 and TOX2 codes a list index stands for, written into the two
    // codes; true when either differs from what it was. Unknown indexes
    // change nothing.
    bool GetSensorTypeFromListIndex(int listIndex, qint32& tox1Code, qint32& tox2Code);
    // The list index of a sensor code at position 1 (TOX1) or 2 (TOX2); the
    // index already chosen for TOX1 (as text) when no rule applies. Indexes
    // 4 to 7 name sensors the list does not hold: selecting one selects none.
    int GetInstalledSensorTypeListIndex(int position, int sensorCode, const QString& tox1IndexText);

    // ---- Identity, users and locations ----
    // "Instrument -(SN#: 04711)" for a serial above 0.
    void DisplayRealSerialNum(qint32 serial);
    // Shows the unit's PIN number (read only: no field takes an edit of it).
    void ShowPinNumber(qint32 pin);
    void DisplayFirmwareVersion(float version, const QString& flavour);
    void DisplayOTPVersion(float version);
    // Checks the serial number typed into the box and stores it; a refused
    // entry is answered with a message and the stored number comes back
    // (false).
    bool SerialNumValidate(int modelCode, QLineEdit& box);
    void VU_EditUserName();
    void VU_EditLocation();
    void VU_NewUserName();
    void VU_NewLocation();

    // ---- Intervals, operating modes and instrument options ----
    void ShowDataloggerControls(bool visible);
    // "mm:ss" after one blank in the colour given; 0 shows "Disabled" in green.
    void DisplaySamplingInterval(qint32 seconds, quint32 colour);
    void DisplaySercurityBeepInterval(qint32 seconds, quint32 colour);
    void DisplayNoShutOffSetting(bool value);
    void DisplayVibPowerSaveModeSetting(bool value);
    void DisplayGasIndicatorSetting(bool value);
    void LoadAlarmToneList();

    // ---- Alarm option switches ----
    // Each ticks or clears its box, which writes the bit just read back.
    void DisplayAlarmLatchSetting(bool value);
    void DisplayOKModeAlarmLatchSetting(bool value);
    void DisplayCALDUELOCKOUTSetting(bool value);
    void DisplayDISABLEWARNINGALMSSetting(bool value);
    void DisplaySTELAlarmsSetting(bool value);
    void DisplayTWAAlarmsSetting(bool value);
    void DisplayPEAKAlarmsSetting(bool value);
    // TOX1 always shows the decimal-point frame; TOX2 and TOX3 only when set.
    void DisplayTOX1DecPTSetting(bool value);
    void DisplayTOX2DecPTSetting(bool value);
    void DisplayTOX3DecPTSetting(bool value);
    void DisableDecimalPTSettings();
    // Show or hide the STEL, TWA and peak-related alarm spinners of the
    // installed slots.
    void SetSTELAlarmsControls(bool show, bool tox1, bool tox2, bool tox3);
    void EnableTWAAlarmsControls(bool tox1, bool tox2, bool tox3);
    void DisableTWAAlarmsControls(bool tox1, bool tox2, bool tox3);
    void SetPEAKAlarmsControls(bool show, bool o2, bool lel, bool tox1, bool tox2, bool tox3);

    // ---- Instrument clock ----
    // " 03:07:09 PM" and " 05 Mar 2009 ".
    void DisplayTIMESetting(int hours, int minutes, int seconds, int amPmIndex);
    void DisplayDATESetting(int day, int month, int year);
    void ShowTimeDateControls(bool visible);
    // Copies the computer's clock into the instrument clock, which runs again.
    void VU_SetToCurrentTimeDate();
    // One tick of tmr_TimeDateUpdate: a running clock goes on by one second.
    void tmr_TimeDateUpdate_Timer();

    // ---- Sensor service dates ----
    // Shows a slot's service-due date (its year made four digits in place)
    // and its "Enabled" box.
    void Display_Init_Sensor_Due_Date(QLineEdit& dateBox, qint16& day, qint16& month, qint16& year,
                                      QCheckBox& enabledBox, qint16& enabled);

    // ---- Frame ----
    QMenuBar* mnuBar = nullptr;
    QMenu* mnuFile = nullptr;
    std::array<QAction*, 7> mnuFileItem{};
    QTabWidget* sst_Config_Tabs = nullptr;
    std::array<QPushButton*, 17> CB{};  // indexes 0 to 10 and 16
    QLabel* lbl_perByVolDesc = nullptr;
    QLabel* lbl_Upload_Status = nullptr;

    // ---- Tab "Alarms" ----
    QGroupBox* fra_O2andLELAlarms = nullptr;
    QLabel* lbl_O2_Low_Alarm = nullptr;
    NumericSpinner* Sspn_O2_Low_Alarm = nullptr;
    QLabel* lbl_O2_Ceiling_Alarm = nullptr;
    NumericSpinner* Sspn_O2_Ceiling_Alarm = nullptr;
    QLabel* lbl_LEL_Ceiling_Alarm = nullptr;
    NumericSpinner* Sspn_LEL_Ceiling_Alarm = nullptr;
    QLabel* lbl_LEL_Warning_Alarm = nullptr;
    NumericSpinner* Sspn_LEL_Warning_Alarm = nullptr;
    QLabel* lbl_HC_Ceiling_Alarm = nullptr;
    NumericSpinner* Sspn_HC_Ceiling_Alarm = nullptr;
    QCheckBox* chk_Enable_HC_PPM_Display = nullptr;
    QGroupBox* fra_Dilution_Alarms = nullptr;
    QLabel* lbl_Dilution_Low_Alarm = nullptr;
    NumericSpinner* Sspn_Dilution_Low_Alarm = nullptr;
    QLabel* lbl_Dilution_Ceiling_Alarm = nullptr;
    NumericSpinner* Sspn_Dilution_Ceiling_Alarm = nullptr;
    QGroupBox* fra_TOX1Alarms = nullptr;
    QLabel* lbl_TOX1_Ceiling_Alarm = nullptr;
    NumericSpinner* Sspn_TOX1_Ceiling_Alarm = nullptr;
    QLabel* lbl_TOX1_Warning_Alarm = nullptr;
    NumericSpinner* Sspn_TOX1_Warning_Alarm = nullptr;
    QLabel* lbl_TOX1_Stel_Alarm = nullptr;
    NumericSpinner* Sspn_TOX1_Stel_Alarm = nullptr;
    QLabel* lbl_TOX1_Twa_Alarm = nullptr;
    NumericSpinner* Sspn_TOX1_Twa_Alarm = nullptr;
    QGroupBox* fra_TOX2Alarms = nullptr;
    QLabel* lbl_TOX2_Ceiling_Alarm = nullptr;
    NumericSpinner* Sspn_TOX2_Ceiling_Alarm = nullptr;
    QLabel* lbl_TOX2_Warning_Alarm = nullptr;
    NumericSpinner* Sspn_TOX2_Warning_Alarm = nullptr;
    QLabel* lbl_TOX2_Stel_Alarm = nullptr;
    NumericSpinner* Sspn_TOX2_Stel_Alarm = nullptr;
    QLabel* lbl_TOX2_Twa_Alarm = nullptr;
    NumericSpinner* Sspn_TOX2_Twa_Alarm = nullptr;
    QGroupBox* fra_TOX3Alarms = nullptr;
    QLabel* lbl_TOX3_Ceiling_Alarm = nullptr;
    NumericSpinner* Sspn_TOX3_Ceiling_Alarm = nullptr;
    QLabel* lbl_TOX3_Stel_Alarm = nullptr;
    NumericSpinner* Sspn_TOX3_Stel_Alarm = nullptr;
    QLabel* lbl_TOX3_Twa_Alarm = nullptr;
    NumericSpinner* Sspn_TOX3_Twa_Alarm = nullptr;
    QLabel* lbl_InstalledSensor = nullptr;
    QComboBox* cbo_SensorSelection = nullptr;
    QCheckBox* chkDisableWarningAlms = nullptr;
    QCheckBox* chk_Enable_STEL_Alarms = nullptr;
    QCheckBox* chk_Enable_TWA_Alarms = nullptr;
    QCheckBox* chk_Enable_PEAK_Readings = nullptr;

    // ---- Tab "Datalogger" ----
    QGroupBox* fra_InstrumentTimeDate = nullptr;
    QLabel* lbl_FW_Version = nullptr;
    QLabel* lbl_OTP_Version = nullptr;
    QLabel* lbl_Unit_Serial_Number = nullptr;
    QLineEdit* txt_Serial_Number = nullptr;
    QLabel* lbl_Date = nullptr;
    QLineEdit* txt_Date = nullptr;
    SpinButton* spn_Day = nullptr;
    SpinButton* spn_Month = nullptr;
    SpinButton* spn_Year = nullptr;
    QLabel* lbl_Time = nullptr;
    QLineEdit* txt_Time = nullptr;
    SpinButton* spn_Time_Hr = nullptr;
    SpinButton* spn_Time_Min = nullptr;
    QTimer* tmr_TimeDateUpdate = nullptr;
    QGroupBox* fra_Datalogging = nullptr;
    QLabel* lbl_DL_Interval = nullptr;
    QLineEdit* txt_DL_interval = nullptr;
    SpinButton* spn_DL_Interval = nullptr;
    SpinButton* spn_DL_Interval_Sec = nullptr;

    // ---- Tab "Features" ----
    QGroupBox* fra_Security_Beep = nullptr;
    QLineEdit* txt_Security = nullptr;
    SpinButton* spn_Security_Beep_Interval_Mins = nullptr;
    SpinButton* spn_Security_Beep_Interval_Seconds = nullptr;
    QGroupBox* fra_Alarm_Options = nullptr;
    QCheckBox* chk_Alarm_Latch_Enabled = nullptr;
    QCheckBox* chk_Ok_Mode_Alarm_Latch_Enabled = nullptr;
    QGroupBox* fra_Op_Mode = nullptr;
    QRadioButton* opt_Oper_Mode_Tech = nullptr;
    QRadioButton* opt_Oper_Mode_Basic = nullptr;
    QRadioButton* opt_Oper_Mode_OK = nullptr;
    QRadioButton* opt_Oper_Mode_Peak_Basic = nullptr;
    QGroupBox* fra_TOX_Dec_Pts = nullptr;
    QCheckBox* chk_TOX1_Dec_Pt_Enabled = nullptr;
    QCheckBox* chk_TOX2_Dec_Pt_Enabled = nullptr;
    QCheckBox* chk_TOX3_Dec_Pt_Enabled = nullptr;
    QLabel* lbl_STEL_Period = nullptr;
    QComboBox* cbo_STELPeriod = nullptr;
    std::array<QLabel*, 2> lbl_SBIM{};  // index 1: "min(s)"
    QCheckBox* chk_Vibrator_Installed = nullptr;
    QCheckBox* chk_NoTurnOff = nullptr;
    QCheckBox* chk_VibPowerSaveMode = nullptr;
    QCheckBox* chk_Disable3ButtonCal = nullptr;
    QCheckBox* chkStelTwaSilenceST = nullptr;
    QCheckBox* chk_3YearLTD = nullptr;
    QCheckBox* chkSimpleClamp = nullptr;
    QCheckBox* chkCOMinusClamp = nullptr;
    QLabel* lbl_AlarmTone = nullptr;
    QComboBox* cboAlarmTone = nullptr;
    QLabel* lblCOSHCrossSen = nullptr;
    QComboBox* cboCOSHCrossSen = nullptr;
    QLabel* lblPinNum = nullptr;
    QLineEdit* txtPinNum = nullptr;

    // ---- Tab "Auto Calibration" ----
    QGroupBox* fra_CalFactors = nullptr;
    QLabel* lbl_LEL_Autocal = nullptr;
    NumericSpinner* Sspn_LEL_Autocal = nullptr;
    QLabel* lbl_HC_Autocal = nullptr;
    NumericSpinner* Sspn_HC_Autocal = nullptr;
    QLabel* lbl_TOX1_Autocal = nullptr;
    NumericSpinner* Sspn_TOX1_Autocal = nullptr;
    QLabel* lbl_TOX2_Autocal = nullptr;
    NumericSpinner* Sspn_TOX2_Autocal = nullptr;
    QLabel* lbl_TOX3_Autocal = nullptr;
    NumericSpinner* Sspn_TOX3_Autocal = nullptr;
    QGroupBox* fra_TOX1_Plus = nullptr;
    QRadioButton* opt_TOX1_Plus_Gas1 = nullptr;
    QRadioButton* opt_TOX1_Plus_Gas2 = nullptr;
    QGroupBox* fra_TOX2_Plus = nullptr;
    QRadioButton* opt_TOX2_Plus_Gas1 = nullptr;
    QRadioButton* opt_TOX2_Plus_Gas2 = nullptr;
    QGroupBox* fra_Combustible_Sensor_Display = nullptr;
    QRadioButton* opt_CH4_Enabled = nullptr;
    QRadioButton* opt_LEL_Enabled = nullptr;
    QCheckBox* chk_Link_HC_PPM_to_LEL_Scale = nullptr;
    QGroupBox* fra_LEL_PPM_Ratio = nullptr;
    QComboBox* cbo_HC_Cal_Gases = nullptr;
    QLineEdit* txt_PPM_Per_LEL = nullptr;
    SpinButton* spn_HC_Custom_Cal_Ratio = nullptr;
    SpinButton* spn_HC_Custom_Cal_Ratio_Dec1 = nullptr;
    SpinButton* spn_HC_Custom_Cal_Ratio_Dec2 = nullptr;
    QGroupBox* fra_Cal_Reminder_Interval = nullptr;
    QLineEdit* txt_Cal_Remind_Interval = nullptr;
    SpinButton* spn_Cal_Remind_Interval = nullptr;
    QCheckBox* chk_IncrementBy10 = nullptr;
    QCheckBox* chk_Cal_Due_Lockout_Enabled = nullptr;
    QGroupBox* fra_ZeroCalReminder = nullptr;
    QComboBox* cbo_ZeroCalReminder = nullptr;
    QGroupBox* fra_BumpTestReminder = nullptr;
    QComboBox* cbo_BumpTestReminder = nullptr;

    // ---- Tab "Sensor Info" ----
    QGroupBox* fra_Sensor_Info = nullptr;
    QLabel* lbl_Sensor_Type = nullptr;
    QLabel* lbl_Serial_Number = nullptr;
    QLabel* lbl_Warranty_Exp = nullptr;
    QLabel* lbl_SS_Due_Date = nullptr;
    QLineEdit* txt_Sensor_name_O2 = nullptr;
    QLineEdit* txt_O2_Serial_Num = nullptr;
    QLineEdit* txt_O2_Sensor_Exp_Date = nullptr;
    QLineEdit* txt_O2_SS_Date = nullptr;
    SpinButton* spn_O2_SS_Due_Date_Day = nullptr;
    SpinButton* spn_O2_SS_Due_Date_Month = nullptr;
    SpinButton* spn_O2_SS_Due_Date_Year = nullptr;
    QCheckBox* chk_O2_SS_Due_Date_Enabled = nullptr;
    QLineEdit* txt_Sensor_name_LEL = nullptr;
    QLineEdit* txt_LEL_Serial_Num = nullptr;
    QLineEdit* txt_LEL_Sensor_Exp_Date = nullptr;
    QLineEdit* txt_LEL_SS_Date = nullptr;
    SpinButton* spn_LEL_SS_Due_Date_Day = nullptr;
    SpinButton* spn_LEL_SS_Date_Due_Month = nullptr;
    SpinButton* spn_LEL_SS_Date_Due_Year = nullptr;
    QCheckBox* chk_LEL_SS_Due_Date_Enabled = nullptr;
    QLineEdit* txt_Sensor_name_TOX1 = nullptr;
    QLineEdit* txt_TOX1_Serial_Num = nullptr;
    QLineEdit* txt_TOX1_Sensor_Exp_Date = nullptr;
    QLineEdit* txt_TOX1_SS_Date = nullptr;
    SpinButton* spn_TOX1_SS_Due_Date_Day = nullptr;
    SpinButton* spn_TOX1_SS_Due_Date_Month = nullptr;
    SpinButton* spn_TOX1_SS_Due_Date_Year = nullptr;
    QCheckBox* chk_Tox1_SS_Due_Date_Enabled = nullptr;
    QLineEdit* txt_Sensor_name_TOX2 = nullptr;
    QLineEdit* txt_TOX2_Serial_Num = nullptr;
    QLineEdit* txt_TOX2_Sensor_Exp_Date = nullptr;
    QLineEdit* txt_TOX2_SS_Date = nullptr;
    SpinButton* spn_TOX2_SS_Due_Date_Day = nullptr;
    SpinButton* spn_TOX2_SS_Due_Date_Month = nullptr;
    SpinButton* spn_TOX2_SS_Due_Date_Year = nullptr;
    QCheckBox* chk_TOX2_SS_Due_Date_Enabled = nullptr;
    QLineEdit* txt_Sensor_name_TOX3 = nullptr;
    QLineEdit* txt_TOX3_Serial_Num = nullptr;
    QLineEdit* txt_TOX3_Sensor_Exp_Date = nullptr;
    QLineEdit* txt_TOX3_SS_Date = nullptr;
    SpinButton* spn_TOX3_SS_Due_Date_Day = nullptr;
    SpinButton* spn_TOX3_SS_Due_Date_Month = nullptr;
    SpinButton* spn_TOX3_SS_Due_Date_Year = nullptr;
    QCheckBox* chk_TOX3_SS_Due_Date_Enabled = nullptr;

    // ---- Tab "Calibration History" ----
    QGroupBox* fra_O2CalHistory = nullptr;
    MSFlexGrid* grd_O2CalDates = nullptr;
    QGroupBox* fra_LELCalHistory = nullptr;
    MSFlexGrid* grd_LELCalDates = nullptr;
    QGroupBox* fra_HCCalHistory = nullptr;
    MSFlexGrid* grd_HCCalDates = nullptr;
    QGroupBox* fra_TOX1CalHistory = nullptr;
    MSFlexGrid* grd_TOX1CalDates = nullptr;
    QGroupBox* fra_TOX2CalHistory = nullptr;
    MSFlexGrid* grd_TOX2CalDates = nullptr;
    QGroupBox* fra_TOX3CalHistory = nullptr;
    MSFlexGrid* grd_TOX3CalDates = nullptr;
    QLineEdit* txt_Last_Full_Cal = nullptr;

    // ---- Tab "User / Locations" ----
    QGroupBox* fra_Users = nullptr;
    QComboBox* cbo_UserList = nullptr;
    QGroupBox* fra_Locations = nullptr;
    QComboBox* cbo_LocationsList = nullptr;
    QGroupBox* fra_CurrentDefaults = nullptr;
    QLabel* lbl_Current_User = nullptr;
    QLineEdit* txt_Current_User = nullptr;
    QLabel* lbl_Current_Location = nullptr;
    QLineEdit* txt_Current_Location = nullptr;

    // ---- Hidden tabs 7 and 8 ----
    QLineEdit* txt_Real_Serial_Number = nullptr;
    QLineEdit* txt_SCV_SerNum = nullptr;

    // The alarm and calibration spinners, in the order of the alarm table.
    enum Level : int {
        O2Low, O2Ceiling, DilutionLow, DilutionCeiling, LELWarning, LELCeiling, LELAutocal, HCCeiling, HCAutocal,
        TOX1Warning, TOX1Ceiling, TOX1Stel, TOX1Twa, TOX1Autocal, TOX2Warning, TOX2Ceiling, TOX2Stel, TOX2Twa,
        TOX2Autocal, TOX3Ceiling, TOX3Stel, TOX3Twa, TOX3Autocal, LevelCount
    };
    NumericSpinner* LevelSpinner(Level level) const;
    // What leaving a level spinner does: writes its value into the family's
    // record and moves the partner spinner's limit.
    void CommitLevel(Level level);

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class NameList;
    struct NameListKind;
    // A sensor's service-due date box, its day, month and year arrows and its
    // "Enabled" box.
    struct ServiceDueRow {
        QLineEdit* box;
        SpinButton* day;
        SpinButton* month;
        SpinButton* year;
        QCheckBox* enabled;
    };

    void BuildFrame();
    void BuildAlarmsTab(QWidget* page);
    void BuildDataloggerTab(QWidget* page);
    void BuildFeaturesTab(QWidget* page);
    void BuildAutoCalibrationTab(QWidget* page);
    void BuildSensorInfoTab(QWidget* page);
    void BuildCalibrationHistoryTab(QWidget* page);
    void BuildUserLocationsTab(QWidget* page);
    void BuildHiddenTabs(QWidget* serialTab, QWidget* serviceTab);
    void ConnectEvents();
    void ConnectOptionEvents();
    void ConnectIdentityEvents();
    void ConnectClockEvents();
    void ConnectDualGasEvents();
    void ConnectCalibrationEvents();
    void ShowControl(QWidget* control, bool visible);
    // Hides, for good, the controls whose field the model's records lack.
    void HideWhatTheModelLacks();
    bool Lacks(QWidget* control) const;

    void Form_Load();
    void ShowFamilyLayout();
    void UnloadOnce();
    void CB_Click(int index);
    void mnuFileItem_Click(int index);
    void sst_Config_Tabs_Click(int index);
    void CopyListsBack();
    void CheckInstalledSensorChange();
    void NameList_Click(QComboBox* list, QLineEdit* currentBox);
    bool CommitFocusedEntry();

    // Family helpers.
    const ConfigFamily* Family() const;
    const ConfigSensor* Sensor(int slot) const;
    bool IsName(std::initializer_list<const char*> names) const;
    bool IsMultiGas() const;
    bool IsDorrunSableon() const;
    bool IsKiro() const;
    int KiroSensorType() const;
    bool CombustibleShownAsCH4() const;
    QString CombustibleWord() const;
    QString CaptionSerialSuffix() const;
    // "<gas> Sensor", in the word order of the language.
    static QString SensorCaption(const QString& gasName);
    void SetOptionBit(int byteIndex, quint8 mask, bool set);
    // Marks the configuration modified when `changed`; true when it did.
    bool MarkIf(bool changed);

    // Sensor slots.
    void ShowSlot(int slot, bool visible);
    void cbo_SensorSelection_Click();

    // Identity and name lists.
    // What leaving an identity box does; false when its entry was refused.
    bool LeaveIdentityBox(QLineEdit* box);
    bool txt_Serial_Number_Validate();
    bool SerialCopy_LostFocus(QLineEdit* copy);
    void CurrentName_LostFocus(QLineEdit* box);
    bool RefuseIdentity(QLineEdit& box, const QString& storedText, const QString& message, int buttons,
                        const QString& title);
    QString StoredSerialText() const;
    NameListKind NameKind(bool users) const;
    int NameSlotCount(bool users) const;
    void EditName(bool users);
    void NewName(bool users);
    QString AskForName(bool users, const QString& caption, const QString& text);
    void UpdateListFull(bool users);

    // Intervals, modes and switches.
    enum class Interval { Datalogger, SecurityBeep };
    enum class IntervalArrow { MinutesDown, MinutesUp, SecondsDown, SecondsUp };
    void StepInterval(Interval interval, IntervalArrow arrow);
    void OperatingMode_Click(int pattern);
    void cboAlarmTone_Click(int index);
    void cbo_STELPeriod_Click(int index);
    enum class Switch {
        AlarmLatch, OkModeLatch, CalDueLockout, SilenceWarnings, StelAlarms, TwaAlarms, PeakReadings,
        TOX1DecimalPoint, TOX2DecimalPoint, TOX3DecimalPoint, Vibrator, NoTurnOff, VibPowerSave,
        Disable3ButtonCal, StelTwaSilence, GasIndicator, SimpleClamp, COMinusClamp, Count
    };
    QCheckBox* SwitchBox(Switch which) const;
    bool HasSwitch(Switch which) const;
    // Ticks or clears the box and runs its click, as a family's setting does.
    void SetSwitch(Switch which, bool on);
    void Switch_Click(Switch which, bool on);
    bool WriteSwitch(Switch which, bool on);
    void ShowStelTwaControls(Switch which, bool on);
    // Shows or hides the controls of each group whose sensor is installed.
    using InstalledGroup = std::pair<bool, std::initializer_list<QWidget*>>;
    void ShowInstalledGroups(bool show, std::initializer_list<InstalledGroup> groups);
    bool IsTOXInstalled(int slot) const;

    // Instrument clock.
    bool HasClock() const;
    bool ClockIsReal() const;
    void MakeClockReal();
    void AdvanceClockOneSecond();
    enum class ClockArrow { HourUp, HourDown, MinuteUp, MinuteDown, DayUp, DayDown, MonthUp, MonthDown,
                            YearUp, YearDown };
    void ClockSpin(ClockArrow arrow);
    void RedrawClock();
    static QString DateText(int day, int month, int year);

    // Service dates.
    ServiceDueRow ServiceDueRowOf(int slot) const;
    bool HasServiceDue(int slot) const;
    enum class DatePart { Day, Month, Year };
    void ServiceDueSpin(int slot, DatePart part, bool up);
    void ServiceDueEnabled_Click(int slot, bool on);

    // Levels.
    static double AsShown(double value, const QString& format);
    struct LevelTarget;
    LevelTarget TargetOf(Level level) const;
    // A raw level as the target's spinner shows it.
    static double ShownValue(const LevelTarget& target, double raw);
    // The spinner shows the level its record holds.
    void ShowStoredLevel(Level level);
    // Sets the spinner and commits it; true when the stored level changed.
    bool RestoreLevel(Level level, double shown);
    bool RestoreRawLevel(Level level, const qint32* raw);
    float TOXCalGasDefault(int slot) const;
    // The spinner has a record field to write for the model shown.
    bool LevelWrites(Level level) const;
    void ChainPartnerLimit(Level level, const LevelTarget& target);
    void CheckDecimalPoint(Level level, const LevelTarget& target);
    void StepAlarmLevel(QLineEdit& box, qint32& level, double change, float multiplier, int maxAlarm, int minAlarm,
                        const QString& format, const QString& alarmSymbol);
    void StepAutoCalLevel(QLineEdit& box, const QString& sensorName, qint32& level, qint64 change, float multiplier,
                          qint32 maxLevel, qint32 minLevel, const QString& format, const QString& alarmSymbol);

    // Combustible display.
    void opt_CH4_Enabled_Click();
    void opt_LEL_Enabled_Click();
    void SwitchCombustibleDisplay(bool asCH4);
    void ShowMultiGasCombustible(const ConfigSensor& lel, bool asCH4);
    void ShowKiroCombustible(const ConfigSensor& sensor, bool asCH4);
    void chk_Enable_HC_PPM_Display_Click(bool checked);
    void chk_Link_HC_PPM_to_LEL_Scale_Click(bool checked);
    void cbo_HC_Cal_Gases_Click(int index);
    qint32 CustomCalGasRatio() const;
    void StepCustomCalRatio(int step, int lowerThreshold, bool up);

    // Dual-gas sensors.
    bool HasGasSwitch(int slot) const;
    bool SlotTakesChlorine(int slot) const;
    void PlusGas_Click(int slot, int gas);
    bool SwitchGas(int slot, int gas);
    void SwitchVexaLiteCOPlus(int slot, int gas);
    void SwapCOPlusValues(int slot, const QString& newName);
    void RedrawGasSlot(int slot);
    void SelectPlusGasButton(int slot);
    void cboCOSHCrossSen_Click(int index);

    // Calibration history and reminders.
    void CalHistory_DblClick(int slot, int row, int col);
    void StepCalReminder(bool up);
    void cbo_ZeroCalReminder_Click(int index);
    void cbo_BumpTestReminder_Click(int index);

    std::array<NumericSpinner*, LevelCount> levelSpinners_{};
    // The slots whose gas the user switched: their captions name the new gas
    // whenever the dialog is captioned again.
    std::array<bool, ConfigSlot::Count> gasSwitched_{};
    std::unique_ptr<NameList> userList_;
    std::unique_ptr<NameList> locationList_;
    QSet<QWidget*> lacking_;
    // A refused identity entry shows a message box, which takes the focus
    // from the box: that second leave must not check it again.
    bool validatingIdentity_ = false;
    bool unloaded_ = false;
};

}  // namespace fenlor
