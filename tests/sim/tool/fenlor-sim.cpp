// Runs one simulated infrared instrument until interrupted, for trying the
// program by hand:
//   fenlor-sim [unframed|framed|checksum|vexalite|halvex3|dorrun|dorrun-nolog|dorrun-cleared|
//               sableon|sableon339|kiropro|kiropro740|kiroltd|kirovision-ex|kirovision-ir|
//               vexaultra|vexaultra9600]
//               [--com N] [--irda FOLDER NAME]
// "vexalite" and "halvex3" are a Vexa Lite or Halvex 3 with a few logged
// sessions to download; "dorrun" a Dorrun with four sensors, two sessions and
// events ("dorrun-nolog" without datalogger, "dorrun-cleared" cleared);
// "sableon" a Sableon 3.90, "sableon339" one with firmware 3.39; "kiropro" a KiroPro 9.05 with a flavor,
// "kiropro740" an older one, "kiroltd" a KiroLtd 6.90 with events only,
// "kirovision-ex" a KiroVision EX reading methane, "kirovision-ir" a
// KiroVision IR; "vexaultra" a docked Vexa Ultra with three sessions at
// 38,400 baud ("vexaultra9600" at 9,600). It prints the pseudo-terminal to
// register as a COM port and every command it hears.
#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>

#include <memory>
#include <optional>

#include "families/dorrun_sableon_kiro/DorrunSableonImages.h"
#include "families/vexalite_halvex/VexaLiteImages.h"
#include "sim/lib/DorrunSableonInstrument.h"
#include "sim/lib/InfraredInstrument.h"
#include "sim/lib/KiroInstrument.h"
#include "sim/lib/VexaLiteInstrument.h"
#include "sim/lib/VexaUltraInstrument.h"

using fenlor::sim::InfraredInstrument;
using fenlor::sim::VexaUltraInstrument;
using fenlor::sim::WireProfile;

namespace {

// Three sessions of an hour, a minute apart, the second interleaved with
// the third.
void AddVexaUltraSessions(VexaUltraInstrument& vu) {
    constexpr quint32 Start = 0x38CAD49D;
    for (int n = 1; n <= 3; ++n)
        vu.setHeader(n - 1, VexaUltraInstrument::Header(n, 4321, 60, Start + quint32(120 * n), Start + quint32(3720 * n)));
    const int next = vu.placeSession(1, 0, 60);
    vu.placeSession(2, next, 30, 2);
    vu.placeSession(3, next + 1, 30, 2);
}

// Runs a docked Vexa Ultra until interrupted.
int RunVexaUltra(QCoreApplication& app, QTextStream& out, int comPort, int baud) {
    VexaUltraInstrument vu;
    vu.setBaud(baud);
    AddVexaUltraSessions(vu);
    if (vu.base().devicePath().isEmpty()) {
        out << "cannot open a pseudo-terminal\n";
        return 1;
    }
    out << "Start Fenlor with FENLOR_COMPORTS=" << comPort << "=" << vu.base().devicePath() << "\n";
    out.flush();
    QObject::connect(&vu.base(), &fenlor::sim::DockedInstrument::transferDone, [&out](const QByteArray& letters) {
        out << "answered " << letters << "\n";
        out.flush();
    });
    return app.exec();
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QTextStream out(stdout);

    WireProfile profile = WireProfile::Unframed;
    int familyModel = 0;  // 1 Vexa Lite, 3 Halvex 3: a family instrument with sessions
    std::optional<fenlor::sim::DorrunSableonImage> dorrunSableon;
    std::optional<fenlor::sim::KiroImage> kiro;
    int comPort = 7;
    int vexaUltraBaud = 0;
    QString irdaFolder, irdaName;
    while (!args.isEmpty()) {
        const QString arg = args.takeFirst();
        if (arg == "unframed") profile = WireProfile::Unframed;
        else if (arg == "framed") profile = WireProfile::Framed;
        else if (arg == "checksum") profile = WireProfile::FramedChecksum;
        else if (arg == "vexalite") familyModel = 1;
        else if (arg == "halvex3") familyModel = 3;
        else if (arg == "dorrun") dorrunSableon = fenlor::test::Dorrun();
        else if (arg == "dorrun-nolog") {
            dorrunSableon = fenlor::test::Dorrun();
            dorrunSableon->checkAnswer = QByteArray("Not a Datalogger Instrument");
        } else if (arg == "dorrun-cleared") {
            dorrunSableon = fenlor::test::Dorrun();
            dorrunSableon->sessionCountWord = 0;
            dorrunSableon->events.clear();
        } else if (arg == "sableon") dorrunSableon = fenlor::test::Sableon("3.90");
        else if (arg == "sableon339") dorrunSableon = fenlor::test::Sableon("3.39");
        else if (arg == "kiropro") kiro = fenlor::sim::KiroPro905();
        else if (arg == "kiropro740") kiro = fenlor::sim::KiroPro740();
        else if (arg == "kiroltd") kiro = fenlor::sim::KiroLtd690();
        else if (arg == "kirovision-ex") kiro = fenlor::sim::KiroVisionEXMethane();
        else if (arg == "kirovision-ir") kiro = fenlor::sim::KiroVisionIR();
        else if (arg == "vexaultra") vexaUltraBaud = 38400;
        else if (arg == "vexaultra9600") vexaUltraBaud = 9600;
        else if (arg == "--com" && !args.isEmpty()) comPort = args.takeFirst().toInt();
        else if (arg == "--irda" && args.size() >= 2) {
            irdaFolder = args.takeFirst();
            irdaName = args.takeFirst();
        } else {
            out << "usage: fenlor-sim [unframed|framed|checksum|vexalite|halvex3|dorrun|dorrun-nolog|dorrun-cleared|"
                   "sableon|sableon339|kiropro|kiropro740|kiroltd|kirovision-ex|kirovision-ir|vexaultra|"
                   "vexaultra9600] [--com N] [--irda FOLDER NAME]\n";
            return 2;
        }
    }
    if (vexaUltraBaud > 0) return RunVexaUltra(app, out, comPort, vexaUltraBaud);

    std::unique_ptr<fenlor::sim::VexaLiteHalvexInstrument> family;
    std::unique_ptr<fenlor::sim::DorrunSableonInstrument> drsbInstrument;
    std::unique_ptr<fenlor::sim::KiroInstrument> kiroInstrument;
    std::unique_ptr<InfraredInstrument> plain;
    if (kiro) {
        kiroInstrument = std::make_unique<fenlor::sim::KiroInstrument>(*kiro);
    } else if (dorrunSableon) {
        drsbInstrument = std::make_unique<fenlor::sim::DorrunSableonInstrument>(*dorrunSableon);
    } else if (familyModel != 0) {
        family = std::make_unique<fenlor::sim::VexaLiteHalvexInstrument>(familyModel == 1 ? fenlor::test::VexaLite()
                                                                                         : fenlor::test::Halvex3());
    } else {
        plain = std::make_unique<InfraredInstrument>(profile);
    }
    InfraredInstrument& instrument = kiroInstrument   ? kiroInstrument->line()
                                     : drsbInstrument ? drsbInstrument->line()
                                     : family         ? family->line()
                                                      : *plain;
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
