#include "RomsmithTest.h"

#include <QCoreApplication>
#include <QFile>
#include <QDeadlineTimer>
#include <QTimer>

namespace romsmith::test {

BoxRecorder::BoxRecorder(Answer answer) {
    SetMsgBoxResponder([this, answer = std::move(answer)](const MsgBoxCall& call) {
        calls_ << call;
        if (answer) return answer(call);
        return call.buttons.testFlag(QMessageBox::Ok) ? QMessageBox::Ok : QMessageBox::Yes;
    });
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

void Pump(int milliseconds) {
    const QDeadlineTimer deadline(milliseconds);
    QTimer wake;  // whatever else comes, the wait wakes up at its end
    wake.setSingleShot(true);
    wake.setTimerType(Qt::PreciseTimer);
    while (!deadline.hasExpired()) {
        wake.start(int(qMax<qint64>(1, deadline.remainingTime())));
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
}

QString WriteFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) file.write(bytes);
    return path;
}

}  // namespace romsmith::test
