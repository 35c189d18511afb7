#pragma once
#include <QDialog>
#include <array>

class QPushButton;
class QTextEdit;
class QTimer;

namespace fenlor {

// The QC station's question, set by the asking operation before it shows
// the window, and its answer.
inline QString QcMessageTitle;
inline QString QcMessageText;
inline bool QcMessageAlert = false;
inline int QcMessageAnswer = 0;

// A question with three answers; its text may blink to catch the operator.
class frmQCMessage : public QDialog {
    Q_OBJECT
public:
    explicit frmQCMessage(QWidget* parent = nullptr);

    void tmr_Alert_Timer();

    QTextEdit* txt_Message = nullptr;
    std::array<QPushButton*, 3> CB{};
    QTimer* tmr_Alert = nullptr;

private:
    void Answer(int value);
    void Paint(bool redBackground);
    int ticks_ = 0;
};

// The QC station's log: coloured lines that the QC dumps add before saving.
class frmQCDownloadDisplay : public QDialog {
    Q_OBJECT
public:
    explicit frmQCDownloadDisplay(QWidget* parent = nullptr);
    void DisplayData(const QString& text, quint32 colour);

    QTextEdit* rtb_Display = nullptr;
    QPushButton* CB_OK = nullptr;

    static constexpr int MaxChars = 16384;
    static constexpr int KeepChars = 8192;
};

}  // namespace fenlor
