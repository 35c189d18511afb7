#pragma once
#include <QDialog>
#include <array>

class QCheckBox;
class QGroupBox;
class QPushButton;

namespace fenlor {

// "Displayed Alarm Symbols": the 16 switches that decide which alarm symbols
// the data tables and graphs show. Each box writes its switch as soon as it
// changes; OK also marks the table model stale, so the next data table is
// built again under the new switches. The close box leaves the model alone.
class frmShowAlarmSymbols : public QDialog {
    Q_OBJECT
public:
    static constexpr int SwitchCount = 16;

    explicit frmShowAlarmSymbols(QWidget* parent = nullptr);
    ~frmShowAlarmSymbols() override;

    // Each box from its switch.
    void SetControls();
    void SelectAllAlarms();
    void UnmarkAllAlamrs();

    QGroupBox* fra_Show_Alarm_Symbols = nullptr;
    std::array<QCheckBox*, SwitchCount> Boxes{};  // in the order of AlarmSymbolSwitches
    std::array<QPushButton*, 3> CB{};

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void CB_Click(int index);
};

}  // namespace fenlor
