#pragma once
#include <QComboBox>
#include <QDialog>
#include <array>
#include <vector>

#include "views/SessionViews.h"

class QAction;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;
class QStatusBar;

namespace fenlor {

// The session list: tells the window when it is dropped down, so that only a
// pick from the open list loads a session.
class SessionComboBox : public QComboBox {
    Q_OBJECT
public:
    using QComboBox::QComboBox;
    void showPopup() override;
signals:
    void droppedDown();
};

// The session summary of a datalogger download or data file: the list of
// sessions, the header and sensor statistics of the session shown, its comment
// and the commands that open the table, graphs, alarms and printed summary.
// The window knows no instrument format: the family of the data shown fills
// its controls and answers its commands (SummaryFamilies.h).
class frmVexaSummary : public QDialog {
    Q_OBJECT
public:
    explicit frmVexaSummary(QWidget* parent = nullptr);

    // Status panel 1 (action 10 shows the text, 20 empties it) and panel 2
    // (10 shows the text and the panel, 20 empties and hides it).
    void UpdateACTIONPanel(int action, const QString& text);
    void UpdateALARMPanel(int action, const QString& text);
    void CommandBtnDisable();
    void CommandBtnEnable();

    // Take a sensor row out of the grid: hidden, green, one blank, no tool tips.
    void RemoveO2Controls();
    void RemoveLELControls();
    void RemoveHCControls();
    void RemoveTOX1Controls();
    void RemoveTOX2Controls();
    void RemoveTOX3Controls();
    // True shows TOX3 directly under TOX1 (the second gas of that sensor).
    void SwapTOX2AndTOX3FormPosition(bool swap);
    // Single-sensor models: the TOX1 row moves up into the O2 row's place.
    void KP_KVL_SetAvailableControls();
    // Stores the comment box into the session shown of the named model's family.
    void SaveComments(const QString& modelName);
    // Prepares the alarm summary window with the note that the peak shown was
    // reset in the instrument during the session.
    void LoadPEAKRESETInfo();
    void LoadFormTranslation();
    // After a change of language: the captions and the session shown.
    void ShowInNewLanguage();
    // The caption: model word, " Session Summary" and the data file's name when there is one.
    void UpdateCaption(const QString& modelName);

    // The display name of the model whose data is shown ("" when none).
    static QString ModelName();

    // Event handlers, public so that callers and tests can raise them as the
    // controls do.
    void cbo_DL_Sessions_DropDown();
    void cbo_DL_Sessions_Click();
    void CB_Click(int index);
    void mnuFileItem_Click(int index);
    void txt_Comments_GotFocus();

    // ---- Controls -------------------------------------------------------------
    QMenuBar* mnuBar = nullptr;
    QMenu* mnuFile = nullptr;
    std::array<QAction*, 10> mnuFileItem{};
    QMenu* mnuAlarmDisplay = nullptr;

    QStatusBar* stb_Main = nullptr;
    std::array<QLabel*, 4> stb_Panels{};  // 1 action, 2 alarm, 3 clock

    QGroupBox* fra_Session_Summary = nullptr;
    QGroupBox* fra_Selected_Session = nullptr;
    QGroupBox* fra_Session_Time = nullptr;
    QGroupBox* fra_Sensor_Information = nullptr;
    QGroupBox* fra_Command_Buttons = nullptr;

    SessionComboBox* cbo_DL_Sessions = nullptr;
    QLabel* lbl_Serial_Num = nullptr;
    QLabel* lbl_Serial_Num_Value = nullptr;
    QLabel* lbl_UserID = nullptr;
    QLineEdit* txt_User_ID = nullptr;
    QLabel* lbl_Location = nullptr;
    QLineEdit* txt_Location = nullptr;
    QLabel* lbl_Maximum = nullptr;
    QLineEdit* txt_Peak_Temp = nullptr;
    QLabel* lbl_Min = nullptr;
    QLineEdit* txt_Low_Temp = nullptr;
    QLabel* lbl_SW_Version = nullptr;
    QLineEdit* txt_SW_Version = nullptr;

    QLabel* lbl_Started = nullptr;
    QLineEdit* txt_Started = nullptr;
    QLabel* lbl_Completed = nullptr;
    QLineEdit* txt_Completed = nullptr;
    QLabel* lbl_Interval = nullptr;
    QLineEdit* txt_DL_Interval = nullptr;
    QLabel* lbl_Duration = nullptr;
    QLineEdit* txt_Duration = nullptr;
    QLabel* lbl_Data_Points = nullptr;
    QLineEdit* txt_Session_Data_Points = nullptr;

    // Grid headings.
    QLabel* lbl_Sensor = nullptr;
    QLabel* lbl_SerialNum = nullptr;
    QLabel* lbl_PEAK = nullptr;
    QLabel* lbl_LOW = nullptr;
    QLabel* lbl_PeakStel = nullptr;
    QLabel* lbl_TWA = nullptr;
    QLabel* lbl_Average = nullptr;
    QLabel* lbl_LastZero = nullptr;
    QLabel* lbl_LastSpan = nullptr;

    QLineEdit *txt_O2_Name = nullptr, *txt_O2_Serial_Num = nullptr, *txt_O2_Peak = nullptr, *txt_O2_Low = nullptr,
              *txt_O2_Ave = nullptr, *txt_O2_Last_Zero_Cal = nullptr;
    QLineEdit *txt_LEL_Name = nullptr, *txt_LEL_Serial_Num = nullptr, *txt_LEL_Peak = nullptr, *txt_LEL_Ave = nullptr,
              *txt_LEL_Last_Zero_Cal = nullptr, *txt_LEL_Last_Span_Cal = nullptr;
    QLineEdit *txt_LEL_PPM_Min = nullptr, *txt_LEL_PPM_Max = nullptr, *txt_LEL_PPM_Ave = nullptr;
    QLineEdit *txt_HC_Name = nullptr, *txt_HC_Serial_Num = nullptr, *txt_HC_Peak = nullptr, *txt_HC_Min = nullptr,
              *txt_HC_Peak_Stel = nullptr, *txt_HC_Twa = nullptr, *txt_HC_Ave = nullptr,
              *txt_HC_Last_Zero_Cal = nullptr, *txt_HC_Last_Span_Cal = nullptr;
    QLineEdit *txt_TOX1_Name = nullptr, *txt_TOX1_Serial_Num = nullptr, *txt_TOX1_Peak = nullptr,
              *txt_TOX1_Min = nullptr, *txt_TOX1_Peak_Stel = nullptr, *txt_TOX1_Twa = nullptr,
              *txt_TOX1_Ave = nullptr, *txt_TOX1_Last_Zero_Cal = nullptr, *txt_TOX1_Last_Span_Cal = nullptr;
    QLineEdit *txt_TOX2_Name = nullptr, *txt_TOX2_Serial_Num = nullptr, *txt_TOX2_Peak = nullptr,
              *txt_TOX2_Min = nullptr, *txt_TOX2_Peak_Stel = nullptr, *txt_TOX2_Twa = nullptr,
              *txt_TOX2_Ave = nullptr, *txt_TOX2_Last_Zero_Cal = nullptr, *txt_TOX2_Last_Span_Cal = nullptr;
    QLineEdit *txt_TOX3_Name = nullptr, *txt_TOX3_Serial_Num = nullptr, *txt_TOX3_Peak = nullptr,
              *txt_TOX3_Min = nullptr, *txt_TOX3_Peak_Stel = nullptr, *txt_TOX3_Twa = nullptr,
              *txt_TOX3_Ave = nullptr, *txt_TOX3_Last_Zero_Cal = nullptr, *txt_TOX3_Last_Span_Cal = nullptr;
    // Grey panels in the O2 row's STEL, TWA and span places (indices 3, 5, 9).
    std::array<QFrame*, 10> pnl_Sensor{};

    QLabel* lblWrapInfo = nullptr;
    QLabel* lbl_SessionInfo = nullptr;
    QLabel* lbl_HC_Cal_Gas_Type = nullptr;
    QLabel* lbl_HC_Cal_Gas_Ratio = nullptr;
    QLabel* lbl_Comments = nullptr;
    QLineEdit* txt_Comments = nullptr;
    QLabel* img_Instrument = nullptr;
    // Command buttons 0-6 and 8; there is no CB(7).
    std::array<QPushButton*, 9> CB{};

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

public slots:
    void reject() override;

private:
    void BuildControls();
    void Form_Load();
    void Form_Activate();
    // False when the window is to stay open.
    bool Form_Unload();
    void ApplyModelLayout(const QString& modelName);
    // Moves to another session of a 1-based or 0-based family (+1 or -1).
    void StepSession(int step);

    QLineEdit* NewBox(QWidget* parent, const QString& name, int left, int top, int width);
    std::vector<QLineEdit*> RowBoxes(const QString& row) const;
    void RemoveRow(const QString& row);
    void SetRowTop(const QString& row, int top);

    bool FormBusy = false;
    bool ListDroppedDown = false;
    bool Unloading = false;
    QWidget* canvas = nullptr;
};

}  // namespace fenlor
