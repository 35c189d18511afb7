/*
 * A frameless status window with a logo, one word-wrapped status line and a hidden Cancel button,
 * together with the twelve-hour clock helpers used by the automatic-download wait. Creating the
 * window sets StatusWindowOpen; closing it or calling Unload clears the flag and frees the form
 * slot. During the wait, tmr_Auto_Download ticks once a second and each tick rewrites the line
 * with the set time and the current time. When the hour, minute and AM/PM match, the tick stops
 * the timer, restores minimized windows and ends the modal wait as accepted; Cancel ends it as
 * rejected. The clock can be replaced through SetClock.
 */
#include "core/frmFileSaveStatus.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "core/Global.h"
#include "core/InstrumentTables.h"
#include "core/Settings.h"
#include "core/UITexts.h"
#include "core/Utilities.h"
#include "platform/Format.h"
#include "platform/Forms.h"
#include "platform/WidgetColours.h"

namespace fenlor {

namespace {

// A function-local static holds the replaceable clock; while it is empty, Now reads the system
// time.
std::function<QTime()>& clock() {
    static std::function<QTime()> current;
    return current;
}

// The company logo: drawn here, as the program ships no picture of its own.
QPixmap LogoPixmap() {
    QPixmap pixmap(96, 48);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(0, 70, 140));
    painter.setPen(Qt::NoPen);
    painter.drawRoundedRect(QRectF(2, 2, 92, 44), 8, 8);
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(18);
    painter.setFont(font);
    painter.drawText(pixmap.rect(), Qt::AlignCenter, QStringLiteral("Fenlor"));
    return pixmap;
}

}  // namespace

ClockTime12 ToClockTime12(const QTime& time) {
    ClockTime12 result;
    // Hours 12 to 23 are PM, and hour 0 maps to 12: 00:05 gives 12:05 AM, 12:00 gives 12 PM and
    // 13:30 gives 1:30 PM.
    result.amPm = time.hour() >= 12 ? 1 : 0;
    result.hour = time.hour() % 12 == 0 ? 12 : time.hour() % 12;
    result.minute = time.minute();
    return result;
}

QString LongTimeText(const QTime& time) {
    const ClockTime12 t = ToClockTime12(time);
    // The long form leaves the hour unpadded and pads minutes and seconds to two digits, as in
    // 9:05:03 AM.
    return QStringLiteral("%1:%2:%3 %4")
        .arg(t.hour)
        .arg(t.minute, 2, 10, QChar('0'))
        .arg(time.second(), 2, 10, QChar('0'))
        .arg(t.amPm ? "PM" : "AM");
}

QString MediumTimeText(const QTime& time) {
    const ClockTime12 t = ToClockTime12(time);
    // The medium form pads the hour as well, so 9:05 in the morning becomes 09:05 AM.
    return QStringLiteral("%1:%2 %3")
        .arg(t.hour, 2, 10, QChar('0'))
        .arg(t.minute, 2, 10, QChar('0'))
        .arg(t.amPm ? "PM" : "AM");
}

frmFileSaveStatus::frmFileSaveStatus(QWidget* parent) : QDialog(parent, Qt::FramelessWindowHint | Qt::Dialog) {
    setObjectName("frmFileSaveStatus");
    setWindowTitle(ProgramTitle);
    resize(420, 110);

    img_Logo = new QLabel(this);
    img_Logo->setObjectName("img_Logo");
    img_Logo->setPixmap(LogoPixmap());

    lbl_Status = new QLabel(this);
    lbl_Status->setObjectName("lbl_Status");
    lbl_Status->setWordWrap(true);
    lbl_Status->setAlignment(Qt::AlignCenter);

    cmd_Cancel = new QPushButton(this);
    cmd_Cancel->setObjectName("cmd_Cancel");
    cmd_Cancel->setVisible(false);
    connect(cmd_Cancel, &QPushButton::clicked, this, [this] { cmd_Cancel_Click(); });

    tmr_Auto_Download = new QTimer(this);
    tmr_Auto_Download->setObjectName("tmr_Auto_Download");
    // One tick a second; the timer is only created here, not started.
    tmr_Auto_Download->setInterval(1000);
    connect(tmr_Auto_Download, &QTimer::timeout, this, [this] { tmr_Auto_Download_Timer(); });

    auto* top = new QHBoxLayout;
    top->addWidget(img_Logo);
    top->addWidget(lbl_Status, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(cmd_Cancel, 0, Qt::AlignHCenter);

    CenterForm(this);
    // In automatic-download mode with MinimizeFenlor set, the window starts out minimized.
    if (AutoDownloadMode && MinimizeFenlor) setWindowState(windowState() | Qt::WindowMinimized);
    StatusWindowOpen = true;
}

void frmFileSaveStatus::closeEvent(QCloseEvent* event) {
    QDialog::closeEvent(event);
    // A close that the base class refused leaves the window counted as open.
    if (!event->isAccepted()) return;
    StatusWindowOpen = false;
    ReleaseFormSlot(this);
}

void frmFileSaveStatus::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    Form_Activate();
}

void frmFileSaveStatus::Form_Activate() {
    cmd_Cancel->setText(CancelCaption);
    if (AutoDownloadMode) CenterForm(this);  // the layout keeps the button centred under the text
}

void frmFileSaveStatus::DisplayStatusLine(bool visible, quint32 colour, const QString& text) {
    ShowStatusText(lbl_Status, visible, colour, text);
}

void frmFileSaveStatus::cmd_Cancel_Click() {
    // AutoDownloadMode is cleared first, so the rest of the program sees the wait as cancelled,
    // and the window then ends with the rejected result.
    AutoDownloadMode = false;
    Unload(QDialog::Rejected);
}

// Ends a modal wait with the result and unloads the window at once.
void frmFileSaveStatus::Unload(int result) {
    // The timer stops first so no tick runs on a window that is being deleted; deleteLater defers
    // the deletion until control returns to the event loop.
    tmr_Auto_Download->stop();
    done(result);
    StatusWindowOpen = false;
    ReleaseFormSlot(this);
    deleteLater();
}

QString AutoDownloadWaitText(const QTime& now) {
    const QString setTime =
        Format(AutoDLHours, " 00:") + Format(AutoDLMinutes, "00 ") + AmPmNames[AutoDLAMPM == 1 ? 1 : 0];
    return UITexts[295] + setTime + UITexts[296] + LongTimeText(now);
}

void frmFileSaveStatus::tmr_Auto_Download_Timer() {
    const QTime now = Now();
    // Any AutoDLAMPM value other than 1 counts as AM.
    const int amPm = AutoDLAMPM == 1 ? 1 : 0;
    DisplayStatusLine(true, 0, AutoDownloadWaitText(now));
    // Compared as numbers, not as locale-dependent texts.
    const ClockTime12 target{int(AutoDLHours), int(AutoDLMinutes), amPm};
    // Seconds are ignored, so the first tick within the set minute fires; a set time of 7:30 PM
    // matches anywhere from 19:30:00 to 19:30:59.
    if (ToClockTime12(now) != target) return;
    // The timer stops before the pause, so that if the pause lets events run, a further tick
    // cannot start the hand-off a second time.
    tmr_Auto_Download->stop();
    DisplayStatusLine(true, 0, UITexts[297]);
    PauseMs(1500);
    if (AutoDownloadMode) {
        // Both this window and the main window, found by its object name, are brought back from
        // minimized before the wait ends.
        setWindowState(windowState() & ~Qt::WindowMinimized);
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->objectName() == "frmMain") window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    }
    Unload(QDialog::Accepted);
}

void frmFileSaveStatus::SetClock(std::function<QTime()> clockFunction) { clock() = std::move(clockFunction); }

QTime frmFileSaveStatus::Now() { return clock() ? clock()() : QTime::currentTime(); }

}  // namespace fenlor
