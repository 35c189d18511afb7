// Romsmith's upload against the simulated KiroVision EX paced at 115200 baud:
// the whole upload against the wire time of its bytes (plus the window's two
// 100 ms turns), the least of three on the clock ("ratio_to_wire_and_turns"),
// and building the 486 pages against one copy of the image
// ("ratio_to_one_copy", by the least processor time of each).
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QPushButton>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "FlashImage.h"
#include "Targets.h"
#include "FlashUpload.h"
#include "VexaLink.h"
#include "Verdict.h"
#include "platform/Boxes.h"
#include "sim/kirovision/Carriers.h"
#include "sim/kirovision/KiroVisionInstrument.h"
#include "sim/kirovision/SampleImage.h"

using namespace romsmith;

namespace {

constexpr int kBaud = 115200;
constexpr double kTurnsSeconds = 0.2;

// Bytes on the wire for one upload, both ways.
constexpr int UploadWireBytes() {
    const int connect = 3 + 3 + 3 + 7;      // ENQ, ACK, VFL, ACK1.25
    const int pages = 486 * (133 + 5);      // WEP and ACK + echo
    const int program = 3 + 6;              // PFM, ACKBYE
    return connect + pages + program;
}

void BM_FullUploadPaced(benchmark::State& state) {
    Least seconds;
    for (auto _ : state) {
        QTemporaryDir dir;
        sim::PtyCarrier line;
        line.registerAsComPort(5);
        sim::KiroVisionInstrument instrument;
        instrument.attach(&line);
        instrument.setBaudRate(kBaud);
        sim::WriteInfraredPortRegistry(dir.filePath("registry.ini"), 5);
        qputenv("ROMSMITH_REGISTRY", dir.filePath("registry.ini").toUtf8());
        const QString image = dir.filePath("image.bin");
        QFile file(image);
        file.open(QIODevice::WriteOnly);
        file.write(sim::MakeSampleImage());
        file.close();

        QEventLoop upload;
        SetMsgBoxResponder([&](const MsgBoxCall& call) {
            if (call.text.startsWith("Flash Upload Completed!") || call.text.startsWith("Connection to"))
                QTimer::singleShot(0, &upload, &QEventLoop::quit);
            return call.buttons.testFlag(QMessageBox::Ok) ? QMessageBox::Ok : QMessageBox::Yes;
        });
        SetFileDialogResponder([&](const QString&) { return image; });
        TForm1 form;
        while (!form.VexaLink1->Socket().UseAnyDevice) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);

        QElapsedTimer clock;
        clock.start();
        form.Start->click();
        upload.exec();
        state.SetIterationTime(clock.nsecsElapsed() / 1e9);
        seconds.add(clock.nsecsElapsed() / 1e9);
        WorkDone(state, instrument.programmed(), QStringLiteral("the upload did not complete"));
    }
    const double wire = UploadWireBytes() * 10.0 / kBaud + kTurnsSeconds;
    state.counters["wire_and_turns_s"] = wire;
    state.counters["ratio_to_wire_and_turns"] = seconds.value() / wire;
}
BENCHMARK(BM_FullUploadPaced)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_BuildAllPages(benchmark::State& state) {
    QByteArray buffer(LoadBufferSize, '\0');
    buffer.replace(0, FlashImageSize, sim::MakeSampleImage());
    qsizetype pageBytes = 0;
    const AgainstBaseline least = LeastAgainstBaseline(
        state,
        Go{[&] { pageBytes = 0; },
           [&] {
               for (int offset = 0; offset < FlashImageSize; offset += FlashPageDataSize) {
                   const QByteArray page = BuildFlashPage(buffer, offset);
                   pageBytes += page.size();
                   benchmark::DoNotOptimize(page.constData());
               }
           },
           // 486 pages of 126 image bytes and a two-byte sum.
           [&] {
               WorkDone(state, pageBytes == 486 * 128,
                        QStringLiteral("the pages came to %1 bytes, not 486 of 128").arg(pageBytes));
           }},
        Go{Nothing,
           [&] {
               QByteArray copy(buffer.constData(), FlashImageSize);
               benchmark::DoNotOptimize(copy.data());
           },
           Nothing});
    ShowProcessorRatio(state, "ratio_to_one_copy", least);
}
BENCHMARK(BM_BuildAllPages)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return RunBenchmarksForVerdict(argc, argv);
}
