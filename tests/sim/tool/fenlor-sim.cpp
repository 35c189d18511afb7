// Runs one simulated infrared instrument until interrupted, for trying the
// program by hand:
//   fenlor-sim [unframed|framed|checksum] [--com N] [--irda FOLDER NAME]
// It prints the pseudo-terminal to register as a COM port and every command
// it hears.
#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>

#include "sim/lib/InfraredInstrument.h"

using fenlor::sim::InfraredInstrument;
using fenlor::sim::WireProfile;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QTextStream out(stdout);

    WireProfile profile = WireProfile::Unframed;
    int comPort = 7;
    QString irdaFolder, irdaName;
    while (!args.isEmpty()) {
        const QString arg = args.takeFirst();
        if (arg == "unframed") profile = WireProfile::Unframed;
        else if (arg == "framed") profile = WireProfile::Framed;
        else if (arg == "checksum") profile = WireProfile::FramedChecksum;
        else if (arg == "--com" && !args.isEmpty()) comPort = args.takeFirst().toInt();
        else if (arg == "--irda" && args.size() >= 2) {
            irdaFolder = args.takeFirst();
            irdaName = args.takeFirst();
        } else {
            out << "usage: fenlor-sim [unframed|framed|checksum] [--com N] [--irda FOLDER NAME]\n";
            return 2;
        }
    }

    InfraredInstrument instrument(profile);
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
