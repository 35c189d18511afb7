#include "link/frmDebug.h"

#include <QCloseEvent>
#include <QMenuBar>
#include <QScrollBar>
#include <QTextEdit>
#include <QTimer>

#include "core/Global.h"
#include "core/UITexts.h"
#include "platform/AnsiText.h"
#include "platform/Format.h"
#include "platform/Forms.h"
#include "platform/MenuBar.h"

namespace fenlor {

quint32 TraceColour(const QString& brackets) {
    const QChar first = brackets.isEmpty() ? QChar() : brackets.front();
    if (first == '[') return 0xFF0000;  // what is sent
    if (first == '(') return 128;       // connection results and resends
    if (first == '{') return 0x8000;    // connection and frame information
    if (first == '<') return 0x808080;  // state machine and receive details
    return 255;                         // errors and NAKs
}

void KeepLastCharacters(QTextEdit* box, int limit, int keep) {
    // The document counts one character more than its text holds.
    const int length = box->document()->characterCount() - 1;
    if (length < limit) return;
    // Cut from the front so that the kept lines keep their colours.
    QTextCursor head(box->document());
    head.setPosition(length - keep, QTextCursor::KeepAnchor);
    head.removeSelectedText();
    box->moveCursor(QTextCursor::End);
}

void TraceLine(const QString& data, const QString& brackets) {
    if (CommDetailsEnabled) LoadedForm<frmDebug>().DisplayData(data, brackets);
}

frmDebug::frmDebug(QWidget* parent) : QMainWindow(parent) {
    setObjectName("frmDebug");
    txtDebug = new QTextEdit(this);
    txtDebug->setObjectName("txtDebug");
    txtDebug->setReadOnly(true);
    setCentralWidget(txtDebug);
    setMenuBar(new MenuBar(this));
    mnuClear = menuBar()->addAction(QString());
    mnuClear->setObjectName("mnuClear");
    connect(mnuClear, &QAction::triggered, txtDebug, &QTextEdit::clear);
    Timer = new QTimer(this);
    Timer->setObjectName("Timer");
    Timer->setInterval(50);
    connect(Timer, &QTimer::timeout, this, [this] { Timer_Timer(); });
    LoadFormTranslation();
    resize(640, 360);
    Timer->start();
    Form_Activate();
}

void frmDebug::LoadFormTranslation() {
    setWindowTitle(UITexts[293]);
    mnuClear->setText(UITexts[294]);
}

void frmDebug::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    Form_Activate();
}

// The trace file is made afresh whenever the window is (re)loaded, and kept
// open while the details are merely hidden.
void frmDebug::Form_Activate() {
    if (traceFile_.isOpen()) return;
    traceFile_.setFileName(AppDir + "Communications_Details.dat");
    traceFile_.open(QIODevice::WriteOnly | QIODevice::Truncate);
}

void frmDebug::closeEvent(QCloseEvent* event) {
    traceFile_.close();
    CommDetailsEnabled = false;
    ReleaseFormSlot(this);
    event->accept();
}

void frmDebug::DisplayData(const QString& data, const QString& brackets) {
    const QString open = brackets.isEmpty() ? QString() : QString(brackets.front());
    const QString close = brackets.isEmpty() ? QString() : QString(brackets.back());
    const QString line = Format(double(stamp_), "0000000000") + ":" + open + data + close + "\r\n";
    if (traceFile_.isOpen()) {
        traceFile_.write(ToAnsi(line + "\r\n"));
        traceFile_.flush();
    }
    QTextCursor cursor(txtDebug->document());
    cursor.movePosition(QTextCursor::End);
    QTextCharFormat format;
    format.setForeground(BgrToColor(TraceColour(brackets)));
    cursor.insertText(QString(line).replace("\r\n", "\n"), format);
    KeepLastCharacters(txtDebug, MaxChars, KeepChars);
}

}  // namespace fenlor
