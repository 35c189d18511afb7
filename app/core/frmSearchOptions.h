#pragma once
#include <QDialog>
#include <QString>
#include <array>
#include <functional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace fenlor {

class SpinButton;

// The settings the options dialog edits, copied from the globals of the same
// names when it opens and back into them only by OK.
struct EditedOptions {
    bool VexaUltraDetect{};
    bool KiroUltraDetect{};
    bool Vexa5Detect{};
    int PrintSummaryType{};
    bool ShowPrintPreview{};
    QString UserLogo;
    QString UserDescription;
    int FileExportType{};
    bool ExportAlarmLegend{};
    bool SetKiroTimeDuringConfigurationUpload{};
    QString Language;
    int AutoDLHours{};
    int AutoDLMinutes{};
    int AutoDLAMPM{};
    QString AutoDLPrefix;
    bool MinimizeFenlor{};
    bool LaunchInfraredMonitor{};
    bool InfraredTransferMode{};
};

// The four languages the dialog offers, as the Language setting spells them.
inline const std::array<QString, 4> LanguageChoices{"English", "Portugues", "Espanol", "Francais"};

// The scheduled download's time as the dialog shows it: " 07:30:PM".
QString DownloadTimeText(int hours, int minutes, int amPm);

// The user's settings that are not about serial ports, edited on seven tabs.
// Controls write only into the editing copy; OK copies it into the settings,
// writes the settings file and, after a change of language, has every window
// that is there reload its texts. Cancel drops the copy.
class frmSearchOptions : public QDialog {
    Q_OBJECT
public:
    explicit frmSearchOptions(QWidget* parent = nullptr);

    void LoadFormTranslation();
    void LoadControls();
    void CopyCurrentSettingsForEditing();
    void CopyEditingSettingsToCurrent();
    void LoadNewImage();  // Browse
    void ClearImage();    // Clear

    // The scheduled download's spinners, one step each.
    void spn_DL_Hours_SpinUp();
    void spn_DL_Hours_SpinDown();
    void spn_DL_Min_SpinUp();
    void spn_DL_Min_SpinDown();

    QTabWidget* tbs_Options = nullptr;
    // Buttons: 0 OK, 1 Cancel, 3 Clear, 4 Browse; there is no CB(2).
    std::array<QPushButton*, 5> CB{};

    // Tab 0: detection.
    QGroupBox* fra_Detection = nullptr;
    QCheckBox* chk_Vexa5Detect = nullptr;
    QCheckBox* chk_VexaUltraDetect = nullptr;
    QCheckBox* chk_KiroUltraDetect = nullptr;

    // Tab 1: printing.
    QGroupBox* fra_Summary_Printing = nullptr;
    std::array<QRadioButton*, 2> opt_KIRO_Summary_Print{};
    QCheckBox* chk_Show_Print_Preview = nullptr;
    QGroupBox* fra_Reports_Options = nullptr;
    QLabel* lbl_Company_Logo = nullptr;
    QLabel* img_User_Logo = nullptr;
    QLabel* lbl_Company_Description = nullptr;
    QLineEdit* txt_Company_Description = nullptr;

    // Tab 2: data export (options 1 and 2; there is no option 0).
    QGroupBox* fra_Export_Format = nullptr;
    std::array<QRadioButton*, 3> opt_Data_Export_File_Format{};
    QCheckBox* chkExportAlarmLegend = nullptr;

    // Tab 3: Kiro Ultra.
    QCheckBox* chk_KIRO_Upload_Set_Time = nullptr;

    // Tab 4: language.
    QGroupBox* fra_Languages = nullptr;
    std::array<QRadioButton*, 4> opt_Language{};

    // Tab 5: scheduled download.
    QGroupBox* fra_Download_Time = nullptr;
    QLabel* lbl_Download_Time = nullptr;
    SpinButton* spn_DL_Hours = nullptr;
    SpinButton* spn_DL_Min = nullptr;
    QLabel* lbl_Prefix = nullptr;
    QLineEdit* txt_4_Letter_Prefix = nullptr;
    QCheckBox* chk_Minimize_Fenlor = nullptr;

    // Tab 6: infrared.
    QCheckBox* chk_INFRARED_LaunchMonitor = nullptr;
    QGroupBox* fra_Connection_Mode = nullptr;
    std::array<QRadioButton*, 2> opt_Connection_Mode{};

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildControls();
    QWidget* BuildDetectionTab();
    QWidget* BuildPrintingTab();
    QWidget* BuildExportTab();
    QWidget* BuildKiroTab();
    QWidget* BuildLanguageTab();
    QWidget* BuildAutoDownloadTab();
    QWidget* BuildInfraredTab();
    void ConnectEditing();
    void ConnectChoice(QRadioButton* option, std::function<void()> choose);
    void Form_Activate();
    void ShowDownloadTime();
    // Shows the logo file in the picture; false (with the message told) when
    // it is not a picture that can be loaded.
    bool ShowLogo(const QString& path);
    // `reason`: why the file could not be read; empty when it read but held no picture.
    void SayLogoCannotBeLoaded(const QString& reason);
    void CB_Click(int index);
    void ApplyLanguageChange();

    EditedOptions editing_;
    bool languageChanged_ = false;
};

// The Options entries of every window: the dialog, modally.
void ShowOptionsDialog();

}  // namespace fenlor
