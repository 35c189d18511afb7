// Runs a simulated KiroVision EX on a pseudo-terminal for trying Romsmith by
// hand: it names the terminal COM5 in a registry file of its own, writes a
// sample image beside it and prints how to start Romsmith against it.
//   romsmith-sim [--paced] [--version 1.25]
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QTimer>
#include <csignal>
#include <cstdio>
#include <sys/socket.h>
#include <unistd.h>

#include "sim/kirovision/Carriers.h"
#include "sim/kirovision/KiroVisionInstrument.h"
#include "sim/kirovision/SampleImage.h"

using namespace romsmith::sim;

namespace {

// The write end of the pipe that carries a stop signal to the event loop.
int stopPipe = -1;

void OnStopSignal(int) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(stopPipe, &byte, 1);
}

// Ctrl-C and a kill end the event loop, so the temporary folder (registry
// file and sample image) is removed on the way out as after a normal end.
void QuitOnStopSignals(QCoreApplication& app) {
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, ends) != 0) return;
    stopPipe = ends[0];
    auto* notifier = new QSocketNotifier(ends[1], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, &QCoreApplication::quit);
    struct sigaction action = {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCommandLineParser options;
    options.addHelpOption();
    const QCommandLineOption paced("paced", "Answer at the pace of a 115200 baud line.");
    const QCommandLineOption version("version", "The instrument's flash version.", "text", "1.25");
    options.addOptions({paced, version});
    options.process(app);
    QuitOnStopSignals(app);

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
