#pragma once
#include <QDialog>
#include <QTime>
#include <functional>

class QLabel;
class QPushButton;
class QTimer;

namespace fenlor {

// The status window is loaded; others write its status line only while set.
inline bool StatusWindowOpen = false;

// A borderless window with one status line: the splash line at start-up, the
// closing lines at shut-down, the wait of the scheduled automatic download,
// and a status display while data files are converted or saved.
class frmFileSaveStatus : public QDialog {
    Q_OBJECT
public:
    explicit frmFileSaveStatus(QWidget* parent = nullptr);

    void DisplayStatusLine(bool visible, quint32 colour, const QString& text);

    // One tick of the automatic-download wait (also run by its timer).
    void tmr_Auto_Download_Timer();

    // The clock the automatic download reads (tests set their own).
    static void SetClock(std::function<QTime()> clock);
    static QTime Now();

    QLabel* lbl_Status = nullptr;
    QLabel* img_Logo = nullptr;
    QPushButton* cmd_Cancel = nullptr;
    QTimer* tmr_Auto_Download = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void Form_Activate();
    void cmd_Cancel_Click();
    void Unload(int result);
};

// Hour, minute and AM/PM of a time on the 12-hour clock ("07:30 PM").
struct ClockTime12 {
    int hour = 12;    // 1..12
    int minute = 0;   // 0..59
    int amPm = 0;     // 0 AM, 1 PM
    bool operator==(const ClockTime12&) const = default;
};
ClockTime12 ToClockTime12(const QTime& time);

// "10:15:03 AM" and "07:30 PM": the fixed English forms, whatever the locale.
QString LongTimeText(const QTime& time);
QString MediumTimeText(const QTime& time);

// "Auto-Download begins at  07:30 PM    Current Time: 10:15:03 AM".
QString AutoDownloadWaitText(const QTime& now);

}  // namespace fenlor
