/*
 * Implements the test helpers: a message box recorder and a file dialog responder that install
 * themselves as process-wide responders, a check for labels whose text does not fit, and a small
 * file writer.
 */
#include "RomsmithTest.h"

#include <QFile>
#include <QLabel>
#include <QRegularExpression>

namespace romsmith::test {

BoxRecorder::BoxRecorder(Answer answer) {
    // The responder keeps this, which is why the destructor clears it before the recorder goes
    // away.
    SetMsgBoxResponder([this, answer = std::move(answer)](const MsgBoxCall& call) {
        calls_ << call;
        return answer ? answer(call) : FirstButton(call);
    });
}

QMessageBox::StandardButton BoxRecorder::FirstButton(const MsgBoxCall& call) {
    // Yes is returned when Ok is not offered, even if Yes is not among the box's buttons either.
    return call.buttons.testFlag(QMessageBox::Ok) ? QMessageBox::Ok : QMessageBox::Yes;
}

QStringList BoxRecorder::texts() const {
    QStringList all;
    for (const MsgBoxCall& call : calls_) all << call.text;
    return all;
}

FileDialogScope::FileDialogScope(std::function<QString()> answer) {
    SetFileDialogResponder([this, answer = std::move(answer)](const QString& filter) {
        // Each open is counted and its filter kept before the answer function runs.
        ++opened;
        filters << filter;
        return answer();
    });
}

QStringList LabelsCut(const QWidget& window) {
    // Wrapping labels break at whitespace and at zero-width spaces, so a long run given such
    // breaks is measured piece by piece.
    static const QRegularExpression breaks(QStringLiteral("[\\s\\x{200B}]+"));
    QStringList cut;
    for (const QLabel* label : window.findChildren<QLabel*>()) {
        if (!label->isVisibleTo(&window) || label->text().isEmpty()) continue;
        const QFontMetrics metrics(label->font());
        const int room = label->contentsRect().width();
        // A one-line label is measured line by line, so "Path:\nimage.bin" gives two pieces, each
        // checked against the room.
        const QStringList pieces = label->wordWrap() ? label->text().split(breaks, Qt::SkipEmptyParts)
                                                     : label->text().split(QLatin1Char('\n'));
        for (const QString& piece : pieces)
            if (metrics.horizontalAdvance(piece) > room)
                cut << QStringLiteral("%1: \"%2\" needs %3 px, has %4")
                           .arg(label->objectName(), piece).arg(metrics.horizontalAdvance(piece)).arg(room);
        // A wrapping label can also be cut by height: heightForWidth at the contents width is
        // compared with the contents height.
        if (label->wordWrap() && label->heightForWidth(room) > label->contentsRect().height())
            cut << QStringLiteral("%1: \"%2\" needs %3 px of height, has %4")
                       .arg(label->objectName(), label->text())
                       .arg(label->heightForWidth(room))
                       .arg(label->contentsRect().height());
    }
    return cut;
}

QString WriteFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    QFile file(path);
    // If the file cannot be opened, nothing is written but the path is still returned.
    if (file.open(QIODevice::WriteOnly)) file.write(bytes);
    return path;
}

}  // namespace romsmith::test
