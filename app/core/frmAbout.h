#pragma once
#include <QDialog>
#include <array>

class QGroupBox;
class QLabel;
class QPushButton;
class QTabWidget;

namespace fenlor {

// The About box: the program and its version, the instrument models, links
// to the maker's web pages, and the facts of this computer's system and
// infrared port.
class frmAbout : public QDialog {
    Q_OBJECT
public:
    explicit frmAbout(QWidget* parent = nullptr);

    // The models whose pictures the Program tab shows, in order.
    static constexpr std::array<int, 9> PictureModels{3, 5, 1, 4, 6, 9, 8, 12, 13};

    QTabWidget* sst_About_Info = nullptr;
    QPushButton* CB = nullptr;

    // Tab 0: the program.
    QLabel* lbl_ProgramName = nullptr;
    QLabel* lbl_Revision = nullptr;
    QLabel* lbl_WebSite = nullptr;
    QLabel* lbl_UpdateWebSite = nullptr;
    QLabel* lbl_Tech_Support = nullptr;
    QLabel* lbl_Notice = nullptr;
    std::array<QLabel*, PictureModels.size()> img_Instrument{};
    QLabel* img_Parent_Logo = nullptr;

    // Tab 1: the system.
    QGroupBox* fra_Windows = nullptr;
    QLabel* lbl_Windows = nullptr;
    QLabel* lbl_Windows_Value = nullptr;
    QLabel* lbl_Version_Number = nullptr;
    QLabel* lbl_Version_Number_Value = nullptr;
    QLabel* lbl_Service_Pack = nullptr;
    QLabel* lbl_Service_Pack_Value = nullptr;
    QLabel* lbl_Build = nullptr;
    QLabel* lbl_Build_Value = nullptr;
    QGroupBox* fra_Infrared = nullptr;
    QLabel* lbl_Installed = nullptr;
    QLabel* lbl_Installed_Value = nullptr;
    QLabel* lbl_IR_Port = nullptr;
    QLabel* lbl_IR_Port_Value = nullptr;
    QLabel* lbl_IrSock_Error = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    QWidget* BuildProgramTab();
    QWidget* BuildSystemTab();
    void Form_Load();
    void ShowProgramFacts();
    void ShowSystemFacts();
};

// The Help menu's About entry: the box, modally.
void ShowAboutBox();

}  // namespace fenlor
