#pragma once
#include <QDialog>
#include <array>

#include "core/GraphOptions.h"
#include "graphs/GraphFamilies.h"

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace fenlor {

// "Graph Options": what the session graphs draw and how they look. It edits
// a working copy of GraphOptions; OK forces a peak series on every graph the
// user left empty, stores the copy, writes the settings file and tells the
// graph windows to redraw (GraphOptions.Changed). Cancel drops the copy and
// clears Changed; the close box drops the copy and leaves Changed alone.
class frmGraphOptions : public QDialog {
    Q_OBJECT
public:
    // The check boxes of one gas, in the order SetControls fills them.
    enum Box : int { Peak, Second, Average, STEL, TWA, Fahrenheit, Celsius, Voltage };
    static constexpr int BoxCount = 8;
    // Its three limit boxes.
    enum Limit : int { Max, Min, Ticks };
    static constexpr int LimitCount = 3;

    struct GasControls {
        QGroupBox* fra_Displayed_Data = nullptr;
        QGroupBox* fra_Temperture = nullptr;
        QGroupBox* fra_User_Defined = nullptr;
        std::array<QCheckBox*, BoxCount> boxes{};  // null where the gas has no such series
        std::array<QLineEdit*, LimitCount> limits{};
    };

    explicit frmGraphOptions(QWidget* parent = nullptr);
    ~frmGraphOptions() override;

    void LoadFormTranslation();
    // Fits the dialog to the model in memory and shows the working copy.
    void SetControls();
    // Checks a limit box the user edited, as leaving it does: a refused value
    // says why, keeps the box edited and is not stored. True when nothing
    // was refused.
    bool ValidateLimitBox(int gas, Limit limit);

    GraphOptionsRecord WorkingGraphOptions;
    // One per limit box: gas * LimitCount + limit.
    std::array<bool, GraphSlot::Count * LimitCount> LimitBoxEdited{};
    int HelpContextID = 0;

    QTabWidget* sst_Graph_Options = nullptr;
    QGroupBox* fra_Graph_Data = nullptr;
    std::array<GasControls, GraphSlot::Count> Gases;
    std::array<QCheckBox*, 2> chk_HC_Graph_Percent_By_Volume{};  // 0 % by volume, 1 ppm
    QGroupBox* fra_Commnets = nullptr;
    std::array<QRadioButton*, 3> opt_Comments{};
    QGroupBox* fra_Graph_Scaling = nullptr;
    std::array<QRadioButton*, 3> opt_Scaling{};
    QCheckBox* chk_Display_Grid = nullptr;
    QGroupBox* fra_Grid_Style = nullptr;
    std::array<QRadioButton*, 4> opt_GridStyle{};  // 1..3
    QGroupBox* fra_Tick_Style = nullptr;
    std::array<QRadioButton*, 3> opt_TickStyle{};
    QGroupBox* fra_Line_Style = nullptr;
    std::array<QRadioButton*, 5> opt_GridLineStyle{};
    QGroupBox* fra_Line_Thickness = nullptr;
    std::array<QRadioButton*, 5> opt_LineThickness{};
    QGroupBox* fra_Graph_Color = nullptr;
    std::array<QRadioButton*, 2> opt_GraphColor{};
    std::array<QPushButton*, 2> CB{};

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildGraphDataTab();
    void BuildScalingTab();
    void BuildGridTab();
    void BuildThicknessTab();
    void BuildColorTab();
    void ConnectHandlers();
    void ApplyLayout(const GraphOptionsLayout& layout);
    void EnableLimits(bool enabled);
    void EnableGridChoices(bool enabled);
    void CB_Click(int index);

    QButtonGroup* comments_ = nullptr;
    QButtonGroup* scaling_ = nullptr;
    QButtonGroup* gridStyle_ = nullptr;
    QButtonGroup* tickStyle_ = nullptr;
    QButtonGroup* gridLineStyle_ = nullptr;
    QButtonGroup* lineThickness_ = nullptr;
    QButtonGroup* graphColor_ = nullptr;
};

// Sets the peak series of every gas whose other series are all off, so that
// each graph draws at least one series. A gas's minimum counts only for the
// TOX gases.
void ForcePeakSeries(GraphOptionsRecord& options);

// Opens the dialog modally.
void OpenGraphOptionsDialog();

}  // namespace fenlor
