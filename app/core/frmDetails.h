#pragma once
#include <QDialog>

class QLabel;
class QPushButton;

namespace fenlor {

// The properties of the instrument selected in the search-results window:
// its model and the port and port settings it is reached through.
class frmDetails : public QDialog {
    Q_OBJECT
public:
    explicit frmDetails(QWidget* parent = nullptr);

    void LoadFormTranslation();
    // Shows the selected found-instruments entry; nothing when none is selected.
    void LoadDetails();

    QLabel* lbl_Instrument_Type = nullptr;
    QLabel* lbl_Instrument_Type_Value = nullptr;
    QLabel* lbl_Port = nullptr;
    QLabel* lbl_Port_Value = nullptr;
    QLabel* lbl_Bits_Per_Second = nullptr;
    QLabel* lbl_Bits_Per_Second_Value = nullptr;
    QLabel* lbl_Parity = nullptr;
    QLabel* lbl_Parity_Value = nullptr;
    QLabel* lbl_Data_Bits = nullptr;
    QLabel* lbl_Data_Bits_Value = nullptr;
    QLabel* lbl_Stop_Bits = nullptr;
    QLabel* lbl_Stop_Bits_Value = nullptr;
    QLabel* img_Instrument = nullptr;
    QPushButton* CB = nullptr;

private:
    void ShowSerialRows(bool visible);
};

// A double click on the search-results list: the details of the selected
// instrument, modally, with the hourglass while they load.
void ShowInstrumentDetails();

}  // namespace fenlor
