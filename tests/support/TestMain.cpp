#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    // Windows are real but drawn offscreen; nothing needs a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName("Fenlor");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
