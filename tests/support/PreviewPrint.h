#pragma once
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QTimer>
#include <QToolBar>

namespace fenlor::test {

// Presses the Print button of a print preview's toolbar, found as a user
// finds it, by its caption. The program's own printer dialog is answered by
// the test's printer dialog responder; should the preview open a printer
// dialog of its own instead, it is closed at once, so the test fails rather
// than wait on it. False when there is no such button or the preview showed
// a printer dialog of its own.
inline bool PressPreviewPrint(QPrintPreviewDialog& preview) {
    const QString caption = QCoreApplication::translate("QPrintPreviewDialog", "Print");
    QAction* print = nullptr;
    for (QAction* action : preview.findChild<QToolBar*>()->actions())
        if (action->text() == caption) print = action;
    if (!print) return false;
    bool foreignDialog = false;
    QTimer watchdog;
    QObject::connect(&watchdog, &QTimer::timeout, [&foreignDialog] {
        if (auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget())) {
            foreignDialog = true;
            dialog->reject();
        }
    });
    watchdog.start(10);
    print->trigger();
    return !foreignDialog;
}

}  // namespace fenlor::test
