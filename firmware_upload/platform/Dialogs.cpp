#include "platform/Dialogs.h"

#include <QApplication>
#include <QFileDialog>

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

QString& MessageTitle() {
    static QString title;
    return title;
}

}  // namespace

void SetMessageTitle(const QString& title) { MessageTitle() = title; }

QMessageBox::StandardButton MsgBox(const QString& text, QMessageBox::StandardButtons buttons, QMessageBox::Icon icon) {
    const MsgBoxCall call{MessageTitle(), text, icon, buttons};
    if (BoxResponder()) return BoxResponder()(call);
    QMessageBox box(call.icon, call.title, call.text, call.buttons, QApplication::activeWindow());
    return QMessageBox::StandardButton(box.exec());
}

void SetMsgBoxResponder(MsgBoxResponder responder) { BoxResponder() = std::move(responder); }

QString QtFileFilter(const QString& filter) {
    const QStringList parts = filter.split('|');
    QStringList entries;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) entries << QString("%1 (%2)").arg(parts[i], parts[i + 1]);
    return entries.join(";;");
}

QString ShowOpenFileDialog(QWidget* parent, const QString& filter) {
    if (FileResponder()) return FileResponder()(filter);
    return QFileDialog::getOpenFileName(parent, QString(), QString(), QtFileFilter(filter));
}

void SetFileDialogResponder(FileDialogResponder responder) { FileResponder() = std::move(responder); }

}  // namespace romsmith
