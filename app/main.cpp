#include <QApplication>

#include "core/Global.h"
#include "families/Families.h"
#include "platform/OneLineBoxes.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Fenlor");
    fenlor::GuardOneLineBoxes();
    fenlor::PlugInFamilies();
    // The program reads its command line as one text, as typed after its name.
    const QStringList arguments = QApplication::arguments().mid(1);
    if (!fenlor::Main(arguments.join(' '))) return 0;
    return app.exec();
}
