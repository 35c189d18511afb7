#pragma once
#include <QDialog>

class QPushButton;
class QTextEdit;

namespace fenlor {

// Coloured lines of a session alarm summary (or the peak-reset note), shown
// modally from the session summary window. AlarmSummaryMode chooses the
// window's size and caption.
class frmSessionAlarmSummary : public QDialog {
    Q_OBJECT
public:
    explicit frmSessionAlarmSummary(QWidget* parent = nullptr);

    // Appends the text and a line break (CR LF) in the colour (&HBBGGRR).
    // Past MaxTextLength characters only the last KeptTextLength are kept,
    // as plain text.
    void DisplayData(const QString& text, quint32 colour);
    // The text of the box, each line ended by CR LF as written.
    QString BoxText() const;

    // Caption by AlarmSummaryMode (10 the alarm summary, 20 the peak-reset
    // note, any other mode keeps it) and the button's caption.
    void LoadFormTranslation();

    static constexpr int MaxTextLength = 16384;
    static constexpr int KeptTextLength = 8192;

    QTextEdit* rtb_Session_Alarms = nullptr;
    QPushButton* CB = nullptr;
    // The help topic of the window, set when the help file exists.
    int HelpContextID = 0;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void Form_Load();
    void CB_Click();
};

}  // namespace fenlor
