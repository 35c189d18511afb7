#pragma once
// The controls of one sensor place of the configuration dialog, as the
// multi-gas families fill them, and the one order in which a level spinner
// is filled.
#include <QChar>
#include <QString>
#include <functional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace fenlor {

class frmVexaConfig;
class MSFlexGrid;
class NumericSpinner;

// A place's row of the Sensor Info tab and its calibration history (places
// as ConfigSlot numbers them, O2 to TOX3).
struct ConfigSensorRow {
    QLineEdit* name;
    QLineEdit* serial;
    QLineEdit* expiry;
    QLineEdit* dueDate;
    QCheckBox* dueEnabled;
    QGroupBox* historyFrame;
    MSFlexGrid* historyGrid;
};
ConfigSensorRow ConfigSensorRowOf(frmVexaConfig& form, int slot);

// A toxic place's level spinners, auto-calibration and options; TOX3 has no
// dual-gas frame (its frame and buttons are null).
struct ConfigToxControls {
    NumericSpinner* ceiling;
    NumericSpinner* stel;
    NumericSpinner* twa;
    NumericSpinner* autocal;
    QLabel* autocalLabel;
    QCheckBox* decimalPoint;
    QGroupBox* plusFrame;
    QRadioButton* gas1;
    QRadioButton* gas2;
};
ConfigToxControls ConfigToxControlsOf(frmVexaConfig& form, int slot);

// How a spinner shows its record's levels.
struct LevelScale {
    QString unit;
    int decimals;
    double step;
};

// One spinner filled: closed to the user, its tool tip, its unit, decimals,
// step, limits and value shown at once (the value kept exactly as the
// instrument holds it: the spinner neither rounds nor clamps a value the
// program sets), open again.
void FillLevelSpinner(NumericSpinner* spinner, const LevelScale& scale, double value, double max, double min);

// The Save dialog of the calibration history export ("Save As", text
// files); the path chosen, empty when cancelled.
QString ChooseCalibrationExportFile();

// The export of a multi-gas family's calibration history: asks for the file
// and writes `text` of the separator, a tab for the export setting 1 and a
// comma otherwise. A file that cannot be written is reported by its cause
// and leaves an old one as it was; "Export Complete!", titled `modelPrefix`
// and the export's name, follows only a written file.
void ExportCalibrationHistoryFile(const QString& modelPrefix, const std::function<QString(QChar)>& text);

}  // namespace fenlor
