/*
 * Shows message boxes and the file-open dialog, or hands each request to a test responder when one
 * is installed. The responders, the message title and the file dialog now showing live in
 * function-local statics that every call shares. ShowOpenFileDialog records its dialog while
 * exec() runs, so that CloseOpenFileDialog can reject it from elsewhere. The closed flag makes
 * even an accepted choice count as cancelled.
 */
#include "platform/Dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QPointer>

#include "platform/FittedText.h"

namespace romsmith {

namespace {

MsgBoxResponder& BoxResponder() {
    static MsgBoxResponder responder;
    return responder;
}

FileDialogResponder& FileResponder() {
    static FileDialogResponder responder;
    return responder;
}

// The file dialog showing, and whether the program has closed it.
struct OpenFileDialog {
    QPointer<QFileDialog> dialog;
    bool closed = false;
};

OpenFileDialog& Showing() {
    static OpenFileDialog showing;
    return showing;
}

QString& MessageTitle() {
    static QString title;
    return title;
}

}  // namespace

void SetMessageTitle(const QString& title) { MessageTitle() = title; }

std::unique_ptr<QMessageBox> BoxFor(const MsgBoxCall& call) {
    return std::make_unique<QMessageBox>(call.icon, call.title, WrappableText(call.text), call.buttons,
                                         QApplication::activeWindow());
}

QMessageBox::StandardButton MsgBox(const QString& text, QMessageBox::StandardButtons buttons, QMessageBox::Icon icon) {
    const MsgBoxCall call{MessageTitle(), text, icon, buttons};
    if (BoxResponder()) return BoxResponder()(call);
    // The box is built with standard buttons, so exec() returns the standard button pressed.
    return QMessageBox::StandardButton(BoxFor(call)->exec());
}

void SetMsgBoxResponder(MsgBoxResponder responder) { BoxResponder() = std::move(responder); }

QString QtFileFilter(const QString& filter) {
    const QStringList parts = filter.split('|');
    QStringList entries;
    // Names and patterns pair up and a trailing odd part is dropped: "A|*.a|B" gives "A (*.a)".
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) entries << QString("%1 (%2)").arg(parts[i], parts[i + 1]);
    return entries.join(";;");
}

QString ShowOpenFileDialog(QWidget* parent, const QString& filter) {
    // Cleared first, so a close meant for an earlier dialog cannot cancel this one; a responder
    // reads it through OpenFileDialogClosed.
    Showing().closed = false;
    if (FileResponder()) return FileResponder()(filter);
    QFileDialog dialog(parent, QString(), QString(), QtFileFilter(filter));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    Showing().dialog = &dialog;
    // A close during exec() wins even when the user accepted.
    const bool chosen = dialog.exec() == QDialog::Accepted && !Showing().closed;
    // Cleared before the dialog on the stack is destroyed, so a later close finds nothing to
    // reject.
    Showing().dialog = nullptr;
    return chosen ? dialog.selectedFiles().value(0) : QString();
}

void CloseOpenFileDialog() {
    Showing().closed = true;
    if (Showing().dialog) Showing().dialog->reject();
}

bool OpenFileDialogClosed() { return Showing().closed; }

void SetFileDialogResponder(FileDialogResponder responder) { FileResponder() = std::move(responder); }

}  // namespace romsmith
