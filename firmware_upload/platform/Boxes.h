#pragma once
#include <QMessageBox>
#include <QString>
#include <functional>
#include <memory>

class QWidget;

namespace romsmith {

// One message box as the program asked for it.
struct MsgBoxCall {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    bool goesWithLink = false;  // asked about the instrument on line (LinkedMsgBox)
};

// The title every message box carries (the application's title).
void SetMessageTitle(const QString& title);

// Shows a modal box and returns the button pressed. With a responder
// installed (tests), the responder answers instead and no box appears.
QMessageBox::StandardButton MsgBox(const QString& text, QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                   QMessageBox::Icon icon = QMessageBox::NoIcon);
// A box about a choice made for the instrument on line: it goes with the
// link (CloseLinkDialogs) and then answers QMessageBox::NoButton, whatever
// was pressed.
QMessageBox::StandardButton LinkedMsgBox(const QString& text, QMessageBox::StandardButtons buttons,
                                         QMessageBox::Icon icon);
using MsgBoxResponder = std::function<QMessageBox::StandardButton(const MsgBoxCall&)>;
void SetMsgBoxResponder(MsgBoxResponder responder);
// The box MsgBox shows with no responder: its text wraps within the
// screen, a long run of characters included.
std::unique_ptr<QMessageBox> BoxFor(const MsgBoxCall& call);

// The file-open dialog: the chosen path, or an empty text when cancelled.
// `filter` is in the "Binary File|*.bin" form (names and patterns in pairs).
// It goes with the link as a linked box does, and then chooses nothing.
QString ShowOpenFileDialog(QWidget* parent, const QString& filter);
// With a responder installed (tests), the responder answers instead and no
// dialog appears.
using FileDialogResponder = std::function<QString(const QString& filter)>;
void SetFileDialogResponder(FileDialogResponder responder);

// Ends the file dialog or linked box that is showing as if cancelled, when
// the instrument's link it was opened for has gone; nothing when none shows.
void CloseLinkDialogs();
// Whether the program has closed the linked dialog now showing: a responder
// that lets events run, holding its dialog open, asks it.
bool LinkDialogClosed();
// Whether a linked dialog is still open: its call has not returned.
bool LinkDialogOpen();

// "Binary File|*.bin" -> "Binary File (*.bin)".
QString QtFileFilter(const QString& filter);

}  // namespace romsmith
