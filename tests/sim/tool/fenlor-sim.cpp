// Runs one simulated instrument until interrupted, for trying the program by
// hand:
//   fenlor-sim [unframed|framed|checksum|vexalite|halvex3|dorrun|dorrun-nolog|dorrun-cleared|
//               sableon|sableon339|kiropro|kiropro740|kiroltd|kirovision-ex|kirovision-ir|
//               vexaultra|vexaultra9600|kiroultra|ozviultra]
//               [--com N] [--irda FOLDER NAME]
// The models hold the demonstration sessions of a working day and a whole
// configuration, with a running clock, and keep what Configure, Set Time
// and Clear write (see sim/lib/DemoInstruments.h): "vexalite" and
// "halvex3"; "dorrun" with its events ("dorrun-nolog" without datalogger,
// "dorrun-cleared" cleared);
// "sableon" a Sableon 3.90, "sableon339" one with firmware 3.39; "kiropro" a
// KiroPro 9.05 with a flavor, "kiropro740" an older one; "kiroltd" a KiroLtd
// with events only; "kirovision-ex" a KiroVision EX reading methane,
// "kirovision-ir" a KiroVision IR; "vexaultra" a docked Vexa Ultra at 38,400
// baud ("vexaultra9600" at 9,600); "kiroultra" a Kiro Ultra (CO) in its
// optical dock, "ozviultra" its O2 model. "unframed", "framed" and
// "checksum" answer on the line alone. An infrared instrument is COM4 unless
// --com says otherwise: a PC without an infrared port takes its first port
// above COM3 as one, so a first start of Fenlor makes COM4 the infrared port
// whatever other ports the PC has. A docked one is COM3, which the serial
// port search probes and which never becomes the infrared port. It prints
// the pseudo-terminal to register as that COM port and every command it hears.
#include <QCoreApplication>
#include <QTextStream>

#include <functional>
#include <map>
#include <memory>

#include "sim/lib/DemoInstruments.h"
#include "sim/lib/DorrunSableonInstrument.h"
#include "sim/lib/InfraredInstrument.h"
#include "sim/lib/KiroInstrument.h"
#include "sim/lib/KiroUltraInstrument.h"
#include "sim/lib/VexaLiteInstrument.h"
#include "sim/lib/VexaUltraInstrument.h"

using namespace fenlor::sim;

namespace {

constexpr int InfraredComPort = 4;
constexpr int DockedComPort = 3;

// A running simulated instrument: what it prints once it listens.
struct Running {
    std::shared_ptr<QObject> instrument;
    InfraredInstrument* line = nullptr;  // an infrared instrument's line
    QString devicePath;
};

using Maker = std::function<Running(QTextStream& out)>;

template <class Instrument, class Image>
Running Infrared(Image image) {
    auto instrument = std::make_shared<Instrument>(std::move(image));
    InfraredInstrument* line = &instrument->line();
    return {std::shared_ptr<QObject>(instrument, line), line, line->devicePath()};
}

Running Plain(WireProfile profile) {
    auto line = std::make_shared<InfraredInstrument>(profile);
    return {line, line.get(), line->devicePath()};
}

Running VexaUltra(QTextStream& out, int baud) {
    auto instrument = std::make_shared<VexaUltraInstrument>();
    instrument->setBaud(baud);
    demo::FillVexaUltra(*instrument);
    QObject::connect(&instrument->base(), &DockedInstrument::transferDone, [&out](const QByteArray& letters) {
        out << "answered " << letters << "\n";
        out.flush();
    });
    return {instrument, nullptr, instrument->base().devicePath()};
}

Running KiroUltra(QTextStream& out, bool oxygen) {
    auto instrument = std::make_shared<KiroUltraInstrument>();
    oxygen ? demo::FillOzviUltra(*instrument) : demo::FillKiroUltra(*instrument);
    QObject::connect(instrument.get(), &KiroUltraInstrument::commandHeard, [&out](int command) {
        out << "heard command " << command << "\n";
        out.flush();
    });
    return {instrument, nullptr, instrument->base().devicePath()};
}

DorrunSableonImage DorrunWithoutDatalogger() {
    DorrunSableonImage image = demo::Dorrun();
    image.checkAnswer = QByteArray("Not a Datalogger Instrument");
    return image;
}

DorrunSableonImage ClearedDorrun() {
    DorrunSableonImage image = demo::Dorrun();
    image.sessionCountWord = 0;
    image.events.clear();
    return image;
}

// The models by name, each with the COM port it takes unless told.
const std::map<QString, std::pair<Maker, int>>& Models() {
    using Family = VexaLiteHalvexInstrument;
    using Drsb = DorrunSableonInstrument;
    static const std::map<QString, std::pair<Maker, int>> models = {
        {"unframed", {[](QTextStream&) { return Plain(WireProfile::Unframed); }, InfraredComPort}},
        {"framed", {[](QTextStream&) { return Plain(WireProfile::Framed); }, InfraredComPort}},
        {"checksum", {[](QTextStream&) { return Plain(WireProfile::FramedChecksum); }, InfraredComPort}},
        {"vexalite", {[](QTextStream&) { return Infrared<Family>(demo::VexaLite()); }, InfraredComPort}},
        {"halvex3", {[](QTextStream&) { return Infrared<Family>(demo::Halvex3()); }, InfraredComPort}},
        {"dorrun", {[](QTextStream&) { return Infrared<Drsb>(demo::Dorrun()); }, InfraredComPort}},
        {"dorrun-nolog", {[](QTextStream&) { return Infrared<Drsb>(DorrunWithoutDatalogger()); }, InfraredComPort}},
        {"dorrun-cleared", {[](QTextStream&) { return Infrared<Drsb>(ClearedDorrun()); }, InfraredComPort}},
        {"sableon", {[](QTextStream&) { return Infrared<Drsb>(demo::Sableon()); }, InfraredComPort}},
        {"sableon339", {[](QTextStream&) { return Infrared<Drsb>(demo::Sableon("3.39")); }, InfraredComPort}},
        {"kiropro", {[](QTextStream&) { return Infrared<KiroInstrument>(demo::KiroPro()); }, InfraredComPort}},
        {"kiropro740", {[](QTextStream&) { return Infrared<KiroInstrument>(demo::KiroPro(false)); }, InfraredComPort}},
        {"kiroltd", {[](QTextStream&) { return Infrared<KiroInstrument>(demo::KiroLtd()); }, InfraredComPort}},
        {"kirovision-ex",
         {[](QTextStream&) { return Infrared<KiroInstrument>(demo::KiroVisionEX()); }, InfraredComPort}},
        {"kirovision-ir",
         {[](QTextStream&) { return Infrared<KiroInstrument>(demo::KiroVisionIR()); }, InfraredComPort}},
        {"vexaultra", {[](QTextStream& out) { return VexaUltra(out, 38400); }, DockedComPort}},
        {"vexaultra9600", {[](QTextStream& out) { return VexaUltra(out, 9600); }, DockedComPort}},
        {"kiroultra", {[](QTextStream& out) { return KiroUltra(out, false); }, DockedComPort}},
        {"ozviultra", {[](QTextStream& out) { return KiroUltra(out, true); }, DockedComPort}},
    };
    return models;
}

int Usage(QTextStream& out) {
    out << "usage: fenlor-sim [";
    QStringList names;
    for (const auto& entry : Models()) names << entry.first;
    out << names.join('|') << "] [--com N] [--irda FOLDER NAME]\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QTextStream out(stdout);

    QString model = "unframed";
    int comPort = 0;
    QString irdaFolder, irdaName;
    while (!args.isEmpty()) {
        const QString arg = args.takeFirst();
        if (Models().count(arg)) model = arg;
        else if (arg == "--com" && !args.isEmpty()) comPort = args.takeFirst().toInt();
        else if (arg == "--irda" && args.size() >= 2) {
            irdaFolder = args.takeFirst();
            irdaName = args.takeFirst();
        } else {
            return Usage(out);
        }
    }
    const auto& [make, defaultPort] = Models().at(model);
    if (comPort <= 0) comPort = defaultPort;
    const Running running = make(out);
    if (running.devicePath.isEmpty()) {
        out << "cannot open a pseudo-terminal\n";
        return 1;
    }
    out << "Start Fenlor with FENLOR_COMPORTS=" << comPort << "=" << running.devicePath << "\n";
    if (!irdaFolder.isEmpty()) {
        if (!running.line || !running.line->listenAsIrdaDevice(irdaFolder, irdaName)) {
            out << "cannot listen in " << irdaFolder << "\n";
            return 1;
        }
        out << "or with FENLOR_IRDA_DIR=" << irdaFolder << "\n";
    }
    out.flush();
    if (running.line)
        QObject::connect(running.line, &InfraredInstrument::commandReceived, [&out](const QByteArray& body) {
            out << "heard " << body.left(3) << " " << body.mid(3).toHex(' ').toUpper() << "\n";
            out.flush();
        });
    return app.exec();
}
