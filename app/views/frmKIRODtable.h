#pragma once
#include <QDialog>
#include <array>
#include <functional>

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

    // The Export button: the export the family registered, or the note that
    // there is none.
    void TableFileExport();
    // The Print button: the printed table of the model shown (TablePrint.h).
    // An error the print lets through is shown titled with the model's name.
    void PrintTable();
    // Appends the Kiro Ultra's alarm legend to an export file's text: the
    // shared legend without the pump groups and the span calibration line.
    static void ExportAlarmLegend(QString& file);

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
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // Closed (not hidden by Back), the window is unloaded: the next table is built anew.
    void closeEvent(QCloseEvent* event) override;

private:
    void CB_Click(int index);
    void LayOut();

    QString modelName_;
};

// What the Export button runs: the export of the session shown, given by the
// family whose table the window shows, from its registration file. It writes
// the file and reports its own failures. Empty: the button says the export
// is not available.
void RegisterKiroTableExport(std::function<void()> exportTable);

}  // namespace fenlor
