/*
 * Starts the Qt application, sets the message title, and shows the main form until the event loop
 * ends.
 */
#include <QApplication>

#include "FlashUpload.h"
#include "platform/Boxes.h"
#include "desktop/OneLineBoxes.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Romsmith");
    desktop::GuardOneLineBoxes();
    romsmith::SetMessageTitle("KiroVision EX Flash Utility");
    romsmith::TForm1 form;
    form.show();
    return app.exec();
}
