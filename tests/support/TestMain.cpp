#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <gtest/gtest.h>

#include "core/Utilities.h"
#include "families/Families.h"
#include "link/frmDownload.h"
#include "desktop/OneLineBoxes.h"
#include "platform/Beep.h"
#include "sim/lib/TimeScale.h"

namespace {

// A window a test unloaded is deleted before the next test begins, so the
// next test never finds it among the open windows.
class DeleteUnloadedWindows : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

}  // namespace

int main(int argc, char** argv) {
    // Windows are real but drawn offscreen; nothing needs a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName("Fenlor");
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new DeleteUnloadedWindows);
    fenlor::PlugInFamilies();
    desktop::GuardOneLineBoxes(fenlor::Beep);
    // The simulated instruments keep pace with the program's scaled waits.
    fenlor::sim::SetTimeScaleSource([] { return fenlor::LinkTimeScale; });
    // The program's fixed pauses (a status line left up a moment) are only
    // waited through here; the tests of PauseMs check their length.
    fenlor::PauseScale = 0.05;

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
        ADD_FAILURE() << "a modal window was left for a user to answer: " << modal->objectName().toStdString() << " \""
                      << modal->windowTitle().toStdString() << "\"";
        if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
        else modal->close();
    });
    watchdog.start(2000);
    return RUN_ALL_TESTS();
}
