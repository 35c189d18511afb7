/*
 * Two QC station dialogs. frmQCMessage reads its title, text and alert flag from the QcMessage
 * globals while it is built, so the asker must set them first. Each of its three buttons stores 0,
 * 10 or 20 in QcMessageAnswer and accepts the dialog. With the alert flag set, a 500 ms timer
 * flashes the text and then clears the flag. frmQCDownloadDisplay appends coloured lines to a
 * read-only log.
 */
#include "link/frmQCMessage.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

#include "core/InstrumentTables.h"
#include "core/frmMain.h"
#include "link/frmDebug.h"
#include "link/frmDownload.h"
#include "platform/Format.h"
#include "platform/Forms.h"

namespace fenlor {

frmQCMessage::frmQCMessage(QWidget* parent) : QDialog(parent) {
    setObjectName("frmQCMessage");
    setWindowTitle(QcMessageTitle);
    txt_Message = new QTextEdit(this);
    txt_Message->setObjectName("txt_Message");
    txt_Message->setReadOnly(true);
    txt_Message->setPlainText(QcMessageText);
    // Paint needs only txt_Message, so it can run before the buttons exist; with the alert on, the
    // text starts as red on white.
    Paint(false);
    const char* captions[] = {"Less Than 1.50", "1.50 to 2.99", "3.00 or Greater"};
    const int answers[] = {0, 10, 20};
    auto* buttons = new QHBoxLayout;
    for (int i = 0; i < 3; ++i) {
        CB[i] = new QPushButton(captions[i], this);
        CB[i]->setObjectName(QStringLiteral("CB(%1)").arg(i));
        // Copied for each button, so that each lambda keeps its own answer rather than the loop
        // index.
        const int answer = answers[i];
        connect(CB[i], &QPushButton::clicked, this, [this, answer] { Answer(answer); });
        buttons->addWidget(CB[i]);
    }
    // Enter picks the middle range, answer 10.
    CB[1]->setDefault(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(txt_Message);
    layout->addLayout(buttons);
    tmr_Alert = new QTimer(this);
    tmr_Alert->setInterval(500);
    connect(tmr_Alert, &QTimer::timeout, this, [this] { tmr_Alert_Timer(); });
    if (QcMessageAlert) tmr_Alert->start();
}

void frmQCMessage::Paint(bool redBackground) {
    // Once the timer has ticked, ticks_ stays above 0, so the alert colours remain after the flag
    // is cleared.
    if (!QcMessageAlert && ticks_ == 0) {
        txt_Message->setStyleSheet(QStringLiteral("color:%1;").arg(BgrToColor(0x800000).name()));
        return;
    }
    txt_Message->setStyleSheet(redBackground ? "background:#ff0000; color:#ffffff;" : "background:#ffffff; color:#ff0000;");
}

void frmQCMessage::tmr_Alert_Timer() {
    ++ticks_;
    Paint(ticks_ % 2 == 1);
    // Odd ticks paint a red background and even ticks a white one, so the sixth tick, after three
    // seconds, leaves red text on white. Clearing the flag keeps a later window from flashing
    // unless the asker sets it again.
    if (ticks_ >= 6) {
        tmr_Alert->stop();
        QcMessageAlert = false;
    }
}

void frmQCMessage::Answer(int value) {
    QcMessageAnswer = value;
    accept();
}

frmQCDownloadDisplay::frmQCDownloadDisplay(QWidget* parent) : QDialog(parent) {
    setObjectName("frmQCDownloadDisplay");
    setWindowTitle(QStringLiteral("QC Data"));
    rtb_Display = new QTextEdit(this);
    rtb_Display->setObjectName("rtb_Display");
    rtb_Display->setReadOnly(true);
    CB_OK = new QPushButton("&OK", this);
    CB_OK->setObjectName("CB_OK");
    connect(CB_OK, &QPushButton::clicked, this, [this] { close(); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(rtb_Display);
    layout->addWidget(CB_OK, 0, Qt::AlignRight);
    resize(600, 400);
    // 25 twips (about 2 pixels) right of the main window's edge, below the
    // search results' top.
    if (IsLoaded<frmMain>() && IsLoaded<frmDownload>())
        move(LoadedForm<frmMain>().x() + 2, LoadedForm<frmDownload>().y() + 2);
    if (IsLoaded<frmDownload>()) SetFormIconForType(this, LoadedForm<frmDownload>().SelectedModel());
}

void frmQCDownloadDisplay::DisplayData(const QString& text, quint32 colour) {
    // This cursor is separate from the one the user moves, so each line goes at the end with its
    // own colour.
    QTextCursor cursor(rtb_Display->document());
    cursor.movePosition(QTextCursor::End);
    QTextCharFormat format;
    format.setForeground(BgrToColor(colour));
    cursor.insertText(text + "\n", format);
    KeepLastCharacters(rtb_Display, MaxChars, KeepChars);
}

}  // namespace fenlor
