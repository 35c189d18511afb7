// Runs a simulated KiroVision EX on a pseudo-terminal for trying Romsmith by
// hand: it names the terminal COM5 in a registry file of its own, writes a
// sample image beside it and prints how to start Romsmith against it.
//   romsmith-sim [--paced] [--version 1.25]
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

#include "sim/kirovision/Carriers.h"
#include "sim/kirovision/KiroVisionInstrument.h"
#include "sim/kirovision/SampleImage.h"

using namespace romsmith::sim;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCommandLineParser options;
    options.addHelpOption();
    const QCommandLineOption paced("paced", "Answer at the pace of a 115200 baud line.");
    const QCommandLineOption version("version", "The instrument's flash version.", "text", "1.25");
    options.addOptions({paced, version});
    options.process(app);

    constexpr int kPort = 5;
    QTemporaryDir folder;
    PtyCarrier line;
    KiroVisionInstrument instrument;
    instrument.attach(&line);
    instrument.setFlashVersion(options.value(version).toLatin1());
    if (options.isSet(paced)) instrument.setBaudRate(115200);

    const QString registry = folder.filePath("registry.ini");
    const QString image = folder.filePath("sample.bin");
    QFile sample(image);
    if (!line.isOpen() || !WriteInfraredPortRegistry(registry, kPort) || !sample.open(QIODevice::WriteOnly) ||
        sample.write(MakeSampleImage("1.31", 13)) != KiroVisionInstrument::ImageFileSize) {
        std::fprintf(stderr, "romsmith-sim: cannot set up the simulated instrument\n");
        return 1;
    }
    sample.close();

    std::printf("Simulated KiroVision EX, flash version %s, on %s (COM%d).\n",
                qPrintable(options.value(version)), qPrintable(line.devicePath()), kPort);
    std::printf("Start Romsmith with:\n  ROMSMITH_COMPORTS=%d=%s ROMSMITH_REGISTRY=%s scripts/run.sh romsmith\n", kPort,
                qPrintable(line.devicePath()), qPrintable(registry));
    std::printf("A sample image to upload (version 1.31): %s\n", qPrintable(image));
    std::fflush(stdout);

    QObject::connect(&instrument, &KiroVisionInstrument::commandHeard, [&instrument](const QByteArray& letters) {
        if (letters == "WEP" && instrument.pagesHeard().size() % 100 != 1) return;
        if (letters == "WEP") std::printf("page %d\n", instrument.pagesHeard().back());
        else std::printf("%s\n", letters.constData());
        std::fflush(stdout);
        if (letters != "PFM") return;
        // The command is handled once this report returns.
        QTimer::singleShot(0, &instrument, [&instrument] {
            std::printf(instrument.programmed() ? "programmed: flash version now %s\n" : "image refused (%s kept)\n",
                        instrument.flashVersion().constData());
            std::fflush(stdout);
        });
    });
    return app.exec();
}
