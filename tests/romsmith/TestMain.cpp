#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <gtest/gtest.h>

#include "desktop/OneLineBoxes.h"

int main(int argc, char** argv) {
    // Windows are real but drawn offscreen; nothing needs a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // No test may find a real infrared folder or registry of the machine.
    qunsetenv("ROMSMITH_IRDA_DIR");
    qputenv("ROMSMITH_REGISTRY", "/nonexistent/romsmith-registry.ini");
    QApplication app(argc, argv);
    QApplication::setApplicationName("Romsmith");
    ::testing::InitGoogleTest(&argc, argv);
    desktop::GuardOneLineBoxes();

    // A dialog that reached a real modal loop (no test answered it) would
    // wait for a user forever: fail the test and close the dialog instead.
    // Only a dialog still up at the next look counts, so a test that holds
    // a box open a moment on purpose is never taken for one left waiting.
    QTimer watchdog;
    QPointer<QWidget> seen;
    QObject::connect(&watchdog, &QTimer::timeout, [&seen] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal != seen) {
            seen = modal;
            return;
        }
        seen = nullptr;
        ADD_FAILURE() << "a modal window was left for a user to answer: \"" << modal->windowTitle().toStdString() << "\"";
        if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
        else modal->close();
    });
    watchdog.start(2000);
    return RUN_ALL_TESTS();
}
