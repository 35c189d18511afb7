#include "RomsmithTest.h"

#include <QFile>

namespace romsmith::test {

BoxRecorder::BoxRecorder(Answer answer) {
    SetMsgBoxResponder([this, answer = std::move(answer)](const MsgBoxCall& call) {
        calls_ << call;
        return answer ? answer(call) : FirstButton(call);
    });
}

QMessageBox::StandardButton BoxRecorder::FirstButton(const MsgBoxCall& call) {
    return call.buttons.testFlag(QMessageBox::Ok) ? QMessageBox::Ok : QMessageBox::Yes;
}

QStringList BoxRecorder::texts() const {
    QStringList all;
    for (const MsgBoxCall& call : calls_) all << call.text;
    return all;
}

FileDialogScope::FileDialogScope(std::function<QString()> answer) {
    SetFileDialogResponder([this, answer = std::move(answer)](const QString& filter) {
        ++opened;
        filters << filter;
        return answer();
    });
}

QString WriteFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) file.write(bytes);
    return path;
}

}  // namespace romsmith::test
