// Runs one simulated infrared instrument until interrupted, for trying the
// program by hand:
//   fenlor-sim [unframed|framed|checksum|vexalite|halvex3] [--com N] [--irda FOLDER NAME]
// "vexalite" and "halvex3" are a Vexa Lite or Halvex 3 with a few logged
// sessions to download. It prints the pseudo-terminal to register as a COM
// port and every command it hears.
#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>

#include <memory>

#include "families/vexalite_halvex/VexaLiteImages.h"
#include "sim/lib/InfraredInstrument.h"
#include "sim/lib/VexaLiteInstrument.h"

using fenlor::sim::InfraredInstrument;
using fenlor::sim::WireProfile;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QTextStream out(stdout);

    WireProfile profile = WireProfile::Unframed;
    int familyModel = 0;  // 1 Vexa Lite, 3 Halvex 3: a family instrument with sessions
    int comPort = 7;
    QString irdaFolder, irdaName;
    while (!args.isEmpty()) {
        const QString arg = args.takeFirst();
        if (arg == "unframed") profile = WireProfile::Unframed;
        else if (arg == "framed") profile = WireProfile::Framed;
        else if (arg == "checksum") profile = WireProfile::FramedChecksum;
        else if (arg == "vexalite") familyModel = 1;
        else if (arg == "halvex3") familyModel = 3;
        else if (arg == "--com" && !args.isEmpty()) comPort = args.takeFirst().toInt();
        else if (arg == "--irda" && args.size() >= 2) {
            irdaFolder = args.takeFirst();
            irdaName = args.takeFirst();
        } else {
            out << "usage: fenlor-sim [unframed|framed|checksum|vexalite|halvex3] [--com N] [--irda FOLDER NAME]\n";
            return 2;
        }
    }

    std::unique_ptr<fenlor::sim::VexaLiteHalvexInstrument> family;
    std::unique_ptr<InfraredInstrument> plain;
    if (familyModel != 0) {
        family = std::make_unique<fenlor::sim::VexaLiteHalvexInstrument>(familyModel == 1 ? fenlor::test::VexaLite()
                                                                                         : fenlor::test::Halvex3());
    } else {
        plain = std::make_unique<InfraredInstrument>(profile);
    }
    InfraredInstrument& instrument = family ? family->line() : *plain;
    if (instrument.devicePath().isEmpty()) {
        out << "cannot open a pseudo-terminal\n";
        return 1;
    }
    out << "Start Fenlor with FENLOR_COMPORTS=" << comPort << "=" << instrument.devicePath() << "\n";
    if (!irdaFolder.isEmpty()) {
        if (!instrument.listenAsIrdaDevice(irdaFolder, irdaName)) {
            out << "cannot listen in " << irdaFolder << "\n";
            return 1;
        }
        out << "or with FENLOR_IRDA_DIR=" << irdaFolder << "\n";
    }
    out.flush();
    QObject::connect(&instrument, &InfraredInstrument::commandReceived, [&out](const QByteArray& body) {
        out << "heard " << body.left(3) << " " << body.mid(3).toHex(' ').toUpper() << "\n";
        out.flush();
    });
    return app.exec();
}
