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
};

// The title every message box carries (the application's title).
void SetMessageTitle(const QString& title);

// Shows a modal box and returns the button pressed. With a responder
// installed (tests), the responder answers instead and no box appears.
QMessageBox::StandardButton MsgBox(const QString& text, QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                   QMessageBox::Icon icon = QMessageBox::NoIcon);
using MsgBoxResponder = std::function<QMessageBox::StandardButton(const MsgBoxCall&)>;
void SetMsgBoxResponder(MsgBoxResponder responder);
// The box MsgBox shows with no responder: its text wraps within the
// screen, a long run of characters included.
std::unique_ptr<QMessageBox> BoxFor(const MsgBoxCall& call);

// The file-open dialog: the chosen path, or an empty text when cancelled.
// `filter` is in the "Binary File|*.bin" form (names and patterns in pairs).
QString ShowOpenFileDialog(QWidget* parent, const QString& filter);
// Ends the file dialog that is showing as if cancelled, when what it was
// opened for has gone (the instrument's link); nothing when none shows.
void CloseOpenFileDialog();
// With a responder installed (tests), the responder answers instead and no
// dialog appears.
using FileDialogResponder = std::function<QString(const QString& filter)>;
void SetFileDialogResponder(FileDialogResponder responder);
// Whether the program has closed the dialog now showing: a responder that
// lets events run, holding the dialog open, asks it.
bool OpenFileDialogClosed();

// "Binary File|*.bin" -> "Binary File (*.bin)".
QString QtFileFilter(const QString& filter);

}  // namespace romsmith
