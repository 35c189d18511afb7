/*
 * Shows trace lines in a read-only, unwrapped text view. Lines added while the window is hidden
 * wait in a list and are appended as one block when it is shown or when Text is asked for, so Text
 * always returns every line in order.
 */
#include "DebugWindow.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace romsmith {

TForm2::TForm2(QWidget* parent) : QWidget(parent, Qt::Tool) {
    setObjectName("TForm2");
    setWindowTitle("Debug Window");
    resize(536, 348);
    Debug = new QPlainTextEdit(this);
    Debug->setObjectName("Debug");
    Debug->setReadOnly(true);
    Debug->setLineWrapMode(QPlainTextEdit::NoWrap);
    Debug->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Debug->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Debug);
}

void TForm2::AddLine(const QString& line) {
    if (isVisible()) Debug->appendPlainText(line);
    else waiting_ << line;
}

void TForm2::Clear() {
    // Both the waiting lines and the shown ones go, so a later show brings back nothing old.
    waiting_.clear();
    Debug->clear();
}

QString TForm2::Text() {
    Flush();
    return Debug->toPlainText();
}

void TForm2::showEvent(QShowEvent* event) {
    Flush();
    QWidget::showEvent(event);
}

void TForm2::Flush() {
    if (waiting_.isEmpty()) return;
    Debug->appendPlainText(waiting_.join('\n'));
    waiting_.clear();
}

}  // namespace romsmith
