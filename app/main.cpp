#include <QApplication>

#include "core/Global.h"
#include "families/Families.h"
#include "desktop/OneLineBoxes.h"
#include "platform/Beep.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Fenlor");
    desktop::GuardOneLineBoxes(fenlor::Beep);
    fenlor::PlugInFamilies();
    // The program reads its command line as one text, as typed after its name.
    const QStringList arguments = QApplication::arguments().mid(1);
    if (!fenlor::Main(arguments.join(' '))) return 0;
    return app.exec();
}
