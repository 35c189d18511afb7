#pragma once
#include <QDialog>
#include <array>

class QAction;
class QGroupBox;
class QLabel;
class QPushButton;

namespace fenlor {

class MSFlexGrid;

// The single-sensor data table of a Kiro Ultra (or Ozvi Ultra) session: the
// whole session in one grid, no paging. The family's table builder fills the
// grid and the labels and shows the window; Back only hides it, so the
// summary window's table button can show it again unchanged.
class frmKIRODtable : public QDialog {
    Q_OBJECT
public:
    explicit frmKIRODtable(QWidget* parent = nullptr);

    void LoadFormTranslation();
    // The caption: "<model> Session Data Table  - <session caption>".
    void SetCaption(const QString& modelName, const QString& sessionCaption);

    QGroupBox* fra_Data_Table = nullptr;
    MSFlexGrid* grd_Sessions = nullptr;
    QLabel* lbl_AlarmCondiction = nullptr;
    QLabel* lbl_Num_Of_Records = nullptr;
    QLabel* lbl_Num_Of_Records_Value = nullptr;
    QLabel* lbl_TWA_AVE_Warning = nullptr;
    QGroupBox* fra_CB_Buttons = nullptr;
    std::array<QPushButton*, 3> CB{};
    QAction* mnuOptions = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;
    // Closed (not hidden by Back), the window is unloaded: the next table is built anew.
    void closeEvent(QCloseEvent* event) override;

private:
    void CB_Click(int index);
    void LayOut();
};

}  // namespace fenlor
