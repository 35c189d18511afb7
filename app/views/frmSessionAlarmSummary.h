#pragma once
#include <QDialog>

class QPushButton;
class QTextEdit;

namespace fenlor {

// Coloured lines of a session alarm summary (or the peak-reset note).
class frmSessionAlarmSummary : public QDialog {
    Q_OBJECT
public:
    explicit frmSessionAlarmSummary(QWidget* parent = nullptr);

    // Appends the text and a line break in the colour (&HBBGGRR).
    void DisplayData(const QString& text, quint32 colour);

    QTextEdit* rtb_Session_Alarms = nullptr;
    QPushButton* CB = nullptr;
};

}  // namespace fenlor
