#pragma once
#include <QDialog>
#include <QList>

class QGroupBox;
class QLabel;

namespace fenlor {

// "Alarm Legend": what each alarm symbol of the data tables means, under the
// name of the model shown. Closed with its close box.
class frmAlarmLegend : public QDialog {
    Q_OBJECT
public:
    explicit frmAlarmLegend(QWidget* parent = nullptr);
    ~frmAlarmLegend() override;

    // The symbols of the legend.
    void SetControls();
    // The caption, the frame titles and the definitions in the user's language.
    void LoadFormTranslation();

    QGroupBox* fra_O2_Alarm_Legend = nullptr;
    QGroupBox* fra_LEL_Alarm_Legend = nullptr;
    QGroupBox* fra_Main_Pump_Alarms = nullptr;
    QGroupBox* fra_Dilution_Pump_Alarms = nullptr;
    QGroupBox* fra_Battery_Alarms = nullptr;
    QGroupBox* fra_MISC_Alarm_Legend = nullptr;

    // A symbol label and its definition label, found as "<array>(<index>)".
    QLabel* Symbol(const QString& array, int index) const;
    QLabel* Definition(const QString& array, int index) const;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QLabel* Label(const QString& name) const;
};

}  // namespace fenlor
