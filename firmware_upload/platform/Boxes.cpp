/*
 * Shows message boxes and the open-file dialog, each replaceable by a responder function that
 * answers in its place. Dialogs tied to the instrument link share one record: a LinkedTurn lives
 * for each such call, records the dialog on screen and restores the outer one when done.
 * CloseLinkDialogs uses that record to reject the visible dialog and make every running linked
 * call return no answer. The message title is shared as well and is set by SetMessageTitle.
 */
#include "platform/Boxes.h"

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

// The dialogs that go with the instrument's link: the one on screen, how
// many calls have not returned, and whether the program has closed them.
struct LinkDialogs {
    QPointer<QDialog> showing;
    int open = 0;
    bool closed = false;
};

LinkDialogs& Linked() {
    static LinkDialogs dialogs;
    return dialogs;
}

// One dialog that goes with the link, for as long as its call runs.
class LinkedTurn {
public:
    // Starting a linked call clears any earlier close; the saved outer dialog goes back into the
    // record when this call ends, so nested calls hand the record back in order.
    LinkedTurn() : outer_(Linked().showing) {
        Linked().closed = false;
        ++Linked().open;
    }
    ~LinkedTurn() {
        --Linked().open;
        Linked().showing = outer_;
    }
    LinkedTurn(const LinkedTurn&) = delete;
    LinkedTurn& operator=(const LinkedTurn&) = delete;
    void Shows(QDialog& dialog) { Linked().showing = &dialog; }
    bool Closed() const { return Linked().closed; }

private:
    QPointer<QDialog> outer_;
};

QString& MessageTitle() {
    static QString title;
    return title;
}

QMessageBox::StandardButton Answer(const MsgBoxCall& call, LinkedTurn* turn) {
    // A responder answers without any box, so the turn records no dialog to reject.
    if (BoxResponder()) return BoxResponder()(call);
    const std::unique_ptr<QMessageBox> box = BoxFor(call);
    if (turn) turn->Shows(*box);
    return QMessageBox::StandardButton(box->exec());
}

}  // namespace

void SetMessageTitle(const QString& title) { MessageTitle() = title; }

std::unique_ptr<QMessageBox> BoxFor(const MsgBoxCall& call) {
    auto box =
        std::make_unique<QMessageBox>(call.icon, call.title, QString(), call.buttons, QApplication::activeWindow());
    // A message is text, whatever a reply or a file name puts in it.
    box->setTextFormat(Qt::PlainText);
    // The box shows the wrappable form of the text, and the text as written is passed along beside
    // it.
    const Wrappable shown = WrappableFor(call.text);
    box->setText(shown.text);
    CopyAsWritten(box.get(), shown, call.text);
    return box;
}

QMessageBox::StandardButton MsgBox(const QString& text, QMessageBox::StandardButtons buttons, QMessageBox::Icon icon) {
    return Answer({MessageTitle(), text, icon, buttons}, nullptr);
}

QMessageBox::StandardButton LinkedMsgBox(const QString& text, QMessageBox::StandardButtons buttons,
                                         QMessageBox::Icon icon) {
    LinkedTurn turn;
    const QMessageBox::StandardButton answer = Answer({MessageTitle(), text, icon, buttons, true}, &turn);
    // NoButton when CloseLinkDialogs ran while this call was open, whatever the box returned.
    return turn.Closed() ? QMessageBox::NoButton : answer;
}

void SetMsgBoxResponder(MsgBoxResponder responder) { BoxResponder() = std::move(responder); }

QString QtFileFilter(const QString& filter) {
    const QStringList parts = filter.split('|');
    QStringList entries;
    // Example: "Hex files|*.hex|All|*.*" becomes "Hex files (*.hex);;All (*.*)"; an unpaired last
    // part is dropped.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) entries << QString("%1 (%2)").arg(parts[i], parts[i + 1]);
    return entries.join(";;");
}

QString ShowOpenFileDialog(QWidget* parent, const QString& filter) {
    LinkedTurn turn;
    QString chosen;
    if (FileResponder()) {
        chosen = FileResponder()(filter);
    } else {
        QFileDialog dialog(parent, QString(), QString(), QtFileFilter(filter));
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
        turn.Shows(dialog);
        if (dialog.exec() == QDialog::Accepted) chosen = dialog.selectedFiles().value(0);
    }
    // Empty when the dialog was canceled or was closed through CloseLinkDialogs.
    return turn.Closed() ? QString() : chosen;
}

void CloseLinkDialogs() {
    // The flag is set even when no linked call is running; the next LinkedTurn clears it.
    Linked().closed = true;
    if (Linked().showing) Linked().showing->reject();
}

// True only while a linked call is still running after a close.
bool LinkDialogClosed() { return Linked().open > 0 && Linked().closed; }

bool LinkDialogOpen() { return Linked().open > 0; }

void SetFileDialogResponder(FileDialogResponder responder) { FileResponder() = std::move(responder); }

}  // namespace romsmith
