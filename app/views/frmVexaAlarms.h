#pragma once
#include <QDialog>

class QPushButton;

namespace fenlor {

// The alarm levels set in the instrument while the session shown was logged.
class frmVexaAlarms : public QDialog {
    Q_OBJECT
public:
    explicit frmVexaAlarms(QWidget* parent = nullptr);

    QPushButton* CB = nullptr;
};

}  // namespace fenlor
